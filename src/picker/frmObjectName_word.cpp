// frmObjectName's Word tree: the open documents and the loaded templates with
// their collections, then the application's collections. A document's or
// template's collections are read through the Word enumerator by member name.

#include <string>
#include <utility>
#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Object.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

using picker::kHourglass;
using picker::source;

vb::ObjectPtr wordApp() {
    return basGlobal::globals().HostWordApp;
}

// A dotted member path of the application ("AutoCorrect.Entries").
vb::ObjectPtr appPath(const std::string& path) {
    vb::ObjectPtr object = wordApp();
    std::size_t start = 0;
    for (;;) {
        const auto dot = path.find('.', start);
        // For "AutoCorrect.Entries" the first pass finds the dot at 11 and reads "AutoCorrect";
        // start becomes 12, and the second pass finds no dot and reads "Entries" to the end. Every
        // part must yield an object, because the next part is read from it. A failing part raises
        // its error to the caller.
        object = vb::CallByName(object, path.substr(start, dot == std::string::npos ? dot : dot - start), vb::VbGet)
                     .object();
        if (dot == std::string::npos) return object;
        start = dot + 1;
    }
}

// An error while reading the count is not caught here. GetWordTree relies on that to leave out
// collections the host does not have.
long countOf(const vb::ObjectPtr& collection) {
    return vb::CLng(vb::CallByName(collection, "Count", vb::VbGet));
}

// The index starts at 1, as Word's collections do, so loops run from 1 up to and including the
// count.
vb::ObjectPtr itemOf(const vb::ObjectPtr& collection, long index) {
    return vb::CallByName(collection, "Item", vb::VbMethod, {vb::Variant(index)}).object();
}

// One row of the application's part of the tree: where to read the count, the text of the node,
// and the kind handed to AddCollectionNode.
struct AppNode {
    const char* path;  // nullptr: always there
    const char* text;
    long kind;
};

}  // namespace

// Documents are added before the application's rows, and that order matters: GetTemplates looks
// for keys already taken by document nodes. Last of all the active document is selected and its
// names are listed. The enumerator must be bound before this runs.
void frmObjectName::GetWordTree() {
    static const std::vector<AppNode> appNodes = {
        {"Templates", "Templates", nkTemplates},
        {"AddIns", "AddIns", nkAddIns},
        {"RecentFiles", "RecentFiles", nkRecentFiles},
        {"CommandBars", "CommandBars", nkCommandBars},
        {nullptr, "AutoCaptions", nkAutoCaptions},
        {"CaptionLabels", "CaptionLabels", nkCaptionLabels},
        {"CustomDictionaries", "CustomDictionaries", nkCustomDictionaries},
        {nullptr, "Dialogs", nkDialogs},
        {"FileConverters", "FileConverters", nkFileConverters},
        {"Languages", "Languages", nkLanguages},
        {"Tasks", "Tasks", nkTasks},
        {"AutoCorrect.Entries", "AutoCorrect.Entries", nkAutoCorrectEntries},
        {"AutoCorrect.FirstLetterExceptions", "AutoCorrect.FirstLetterExceptions", nkFirstLetterExceptions},
        {"AutoCorrect.TwoInitialCapsExceptions", "AutoCorrect.TwoInitialCapsExceptions", nkTwoInitialCapsExceptions},
        {"AutoCorrect.OtherCorrectionsExceptions", "AutoCorrect.OtherCorrectionsExceptions",
         nkOtherCorrectionsExceptions},
        {"AutoCorrect.HangulAndAlphabetExceptions", "AutoCorrect.HangulAndAlphabetExceptions",
         nkHangulAndAlphabetExceptions},
        {"FontNames", "FontNames", nkFontNames},
        {"LandscapeFontNames", "LandscapeFontNames", nkLandscapeFontNames},
        {"PortraitFontNames", "PortraitFontNames", nkPortraitFontNames},
        {"MailingLabel.CustomLabels", "MailingLabel.CustomLabels", nkCustomLabels},
        {"EmailOptions.EmailSignature.EmailSignatureEntries", "EmailOptions.EmailSignature.EmailSignatureEntries",
         nkEmailSignatureEntries},
    };
    // Each step fails on its own, so an error in one part of the tree leaves the rest to be built.
    vb::ResumeNext step;
    step([&] { ui::Screen().MousePointer(kHourglass); });
    // The stored objects are dropped together with the nodes that refer to them, so a rebuilt tree
    // does not meet entries of the old one.
    mDocuments = {};
    mTemplates = {};
    step([&] { tvObjects.Nodes().Clear(); });
    step([&] { lvNames.ListItems().Clear(); });
    // Stays null if the node cannot be added, and the steps that fill it are then skipped.
    vb::Ptr<ui::Node> documents = nullptr;
    step([&] { documents = &tvObjects.Nodes().Add({}, {}, "Documents", "Documents"); });
    if (documents) {
        step([&] { GetDocuments(*documents); });
        step([&] { FormatCollectionNode(*documents); });
        step([&] { documents->Tag(vb::Variant(static_cast<long>(nkDocuments))); });
    }
    for (const auto& row : appNodes) {
        // A collection the host version lacks (its count cannot be read)
        // gets no node.
        step([&] {
            // The null test has to come first, since a std::string cannot be made from a null
            // path. Rows without a path get their node unconditionally; for the others an empty
            // collection is left out just like an absent one.
            if (row.path && countOf(appPath(row.path)) <= 0) return;
            vb::Ptr<ui::Node> node = AddCollectionNode(row.text, row.kind, nullptr);
            // Templates is the only application row whose children are built at once.
            if (node && row.kind == nkTemplates) GetTemplates(*node);
        });
    }
    step([&] {
        // Word raises an error for ActiveDocument when no document is open, so the count is
        // checked first.
        if (countOf(appPath("Documents")) <= 0) return;
        const auto active = vb::CallByName(wordApp(), "ActiveDocument", vb::VbGet).object();
        // Works because GetDocuments uses the full name as the node key. The handler is then
        // called directly to fill the names list for that node.
        ui::Node& node = tvObjects.Nodes().Item(vb::CStr(enumerate("ObjectFullName", active)));
        tvObjects.SelectedItem(&node);
        node.EnsureVisible();
        node.Expanded(true);
        tvObjects_NodeClick(&node);
    });
    ui::Screen().MousePointer(0);
}

// One trap surrounds the whole loop, so an error in one document is reported and ends the listing
// there; documents added before it stay in the tree.
void frmObjectName::GetDocuments(ui::Node& documentsNode) {
    vb::trapReport(source("GetDocuments"), basErrHandler::reporter(), [&] {
        const auto documents = appPath("Documents");
        const long count = countOf(documents);
        for (long i = 1; i <= count; ++i) {
            const auto document = itemOf(documents, i);
            const std::string name = vb::CStr(enumerate("Objectname", document));
            const std::string fullName = vb::CStr(enumerate("ObjectFullName", document));
            ui::Node& node = addChild(documentsNode, fullName, name);
            GetDocumentObjects(document, node);
            node.Bold(true);
            node.Tag(vb::Variant(static_cast<long>(nkDocument)));
            // Stored under the same key as the node, so the node's key also finds the document
            // object.
            mDocuments.Add(document, fullName);
        }
    });
}

void frmObjectName::GetTemplates(ui::Node& templatesNode) {
    vb::trapReport(source("GetTemplates"), basErrHandler::reporter(), [&] {
        const auto templates = appPath("Templates");
        const long count = countOf(templates);
        for (long i = 1; i <= count; ++i) {
            const auto templ = itemOf(templates, i);
            const std::string name = vb::CStr(enumerate("Objectname", templ));
            const std::string fullName = vb::CStr(enumerate("ObjectFullName", templ));
            // A template that is also open as a document has the document
            // node's key: it is keyed under "Templates" instead, so that it
            // and the templates after it are still listed. Every other
            // template keeps its full name as key (shortcut files store keys).
            std::string key = fullName;
            if (tvObjects.Nodes().find(key)) key = std::string("Templates") + KeyDelimiter + fullName;
            // If the prefixed key is taken as well, the template is passed over, because adding a
            // node with a key in use would fail and end the loop for the templates after it.
            if (tvObjects.Nodes().find(key)) continue;
            ui::Node& node = addChild(templatesNode, key, name);
            GetTemplateObjects(templ, node);
            node.Bold(true);
            node.Tag(vb::Variant(static_cast<long>(nkTemplate)));
            // Uses the key the node really got, which may be the prefixed one, and not the full
            // name. Otherwise a template that is also open as a document could not be found from
            // its node.
            mTemplates.Add(templ, key);
        }
    });
}

// The fifteen rows of the table carry the member name that is both counted and shown. The three
// mail merge collections lie deeper in the object model, so they have a short name for the count
// and key, and a dotted path as text.
void frmObjectName::GetDocumentObjects(const vb::ObjectPtr& document, ui::Node& documentNode) {
    static const std::vector<std::pair<const char*, long>> rows = {
        {"Bookmarks", nkBookmarks},
        {"CommandBars", nkDocumentCommandBars},
        {"BuiltInDocumentProperties", nkBuiltInDocumentProperties},
        {"CustomDocumentProperties", nkCustomDocumentProperties},
        {"FormFields", nkFormFields},
        {"Hyperlinks", nkHyperlinks},
        {"ListTemplates", nkDocumentListTemplates},
        {"ReadabilityStatistics", nkReadabilityStatistics},
        {"Shapes", nkShapes},
        {"SmartTags", nkSmartTags},
        {"Styles", nkStyles},
        {"StyleSheets", nkStyleSheets},
        {"Subdocuments", nkSubdocuments},
        {"TablesOfAuthoritiesCategories", nkTablesOfAuthoritiesCategories},
        {"Variables", nkVariables},
    };
    vb::ResumeReporting step(source("GetDocumentObjects"), basErrHandler::reporter());
    // Numbers the steps for the error report: 1 to 15 are the table rows in order, 16 to 18 the
    // mail merge collections. Inserting a row shifts the numbers after it.
    long line = 0;
    for (const auto& row : rows)
        step(++line, [&] { AddCountedNode(document, documentNode, row.second, row.first, ""); });
    step(++line, [&] {
        AddCountedNode(document, documentNode, nkMailMergeDataFields, "MailMergeDataFields",
                       "MailMerge.DataSource.DataFields");
    });
    step(++line, [&] {
        AddCountedNode(document, documentNode, nkMailMergeFieldNames, "MailMergeFieldNames",
                       "MailMerge.DataSource.FieldNames");
    });
    step(++line, [&] {
        AddCountedNode(document, documentNode, nkMappedDataFields, "MappedDataFields",
                       "MailMerge.DataSource.MappedDataFields");
    });
}

// Works like GetDocumentObjects, but with kinds of its own for the collections that documents have
// too, so that a node's tag tells whether it belongs to a document or a template.
void frmObjectName::GetTemplateObjects(const vb::ObjectPtr& templ, ui::Node& templateNode) {
    static const std::vector<std::pair<const char*, long>> rows = {
        {"AutoTextEntries", nkAutoTextEntries},
        {"BuiltInDocumentProperties", nkTemplateBuiltInDocumentProperties},
        {"CustomDocumentProperties", nkTemplateCustomDocumentProperties},
        {"ListTemplates", nkTemplateListTemplates},
    };
    vb::ResumeReporting step(source("GetTemplateObjects"), basErrHandler::reporter());
    long line = 0;
    for (const auto& row : rows) step(++line, [&] { AddCountedNode(templ, templateNode, row.second, row.first, ""); });
}

// Adds a child node only if the enumerator counts at least one item. A member the object does not
// have, or whose count fails, simply gets no node and no report.
void frmObjectName::AddCountedNode(const vb::ObjectPtr& object, ui::Node& parent, long kind,
                                   const std::string& countName, const std::string& text) {
    vb::trapSilent([&] {
        const long count = vb::CLng(
            vb::CallByName(mEnumerator, "ObjectCount", vb::VbMethod, {vb::Variant(countName), vb::Variant(object)}));
        if (count <= 0) return;
        // The parent's key in front keeps the same collection of two documents apart: Bookmarks
        // under "C:\A.docx" is keyed by that name, KeyDelimiter and "Bookmarks". An empty text
        // means that the count name is shown.
        ui::Node& node = addChild(parent, parent.Key() + KeyDelimiter + countName, text.empty() ? countName : text);
        FormatCollectionNode(node);
        node.Tag(vb::Variant(kind));
    });
}

// Both names are read before either is added, so if one cannot be read the list stays empty. The
// procedure argument serves only to name the caller in the error report.
void frmObjectName::listWordNames(const vb::ObjectPtr& object, const std::string& procedure) {
    vb::trapReport(source(procedure), basErrHandler::reporter(), [&] {
        lvNames.ListItems().Clear();
        const std::string fullName = vb::CStr(enumerate("ObjectFullName", object));
        const std::string codeName = vb::CStr(enumerate("ObjectCodeName", object));
        // The same text twice keeps its first entry.
        if (!fullName.empty()) vb::trapSilent([&] { addOwnItem(fullName, "FullName: " + fullName); });
        if (!codeName.empty()) vb::trapSilent([&] { addOwnItem(codeName, "CodeName: " + codeName); });
    });
}

void frmObjectName::ListDocumentNames(const vb::ObjectPtr& document) {
    listWordNames(document, "ListDocumentNames");
}

void frmObjectName::ListTemplateNames(const vb::ObjectPtr& templ) {
    listWordNames(templ, "ListTemplateNames");
}

// The pointer is restored in a step of its own after the trapped block, so it is reached even when
// the enumeration is absent or reading it fails.
void frmObjectName::ListDialogs() {
    vb::ResumeReporting step(source("ListDialogs"), basErrHandler::reporter());
    step(1, [&] { ui::Screen().MousePointer(kHourglass); });
    step(2, [&] { lvNames.ListItems().Clear(); });
    // The dialogs are numbered by the library's WdWordDialog constants;
    // without the scanned enumeration the list stays empty. Nothing here is
    // reported, and no dialog is ever shown.
    vb::trapSilent([&] {
        const auto& enums = basGlobal::symbolTables().gLibEnums;
        if (!enums) return;
        const auto wordDialogs = enums->Item("WdWordDialog");
        for (const auto& constant : wordDialogs->Items()) {
            // A trap for each constant: a dialog that cannot be fetched, or whose command is
            // listed already, loses only its own entry.
            vb::trapSilent([&] {
                const long value = vb::CLng(vb::Variant(constant->Value()));
                // These two values are passed over before Word is asked for the dialog at all. The
                // test must stay ahead of the Dialogs call.
                if (value == 615 || value == 624) return;
                const auto dialog = vb::CallByName(wordApp(), "Dialogs", vb::VbGet, {vb::Variant(value)}).object();
                const std::string command = vb::CStr(vb::CallByName(dialog, "CommandName", vb::VbGet));
                if (command.empty()) return;
                addOwnItem(command, "CommandName: " + command);
            });
        }
    });
    step(3, [&] { ui::Screen().MousePointer(0); });
}

// Takes a Variant because the caller may have no collection to offer. Anything that is not an
// object, or is a null one, leaves the list cleared and empty.
void frmObjectName::ListFontNames(const vb::Variant& fontNames, const std::string& typeName) {
    vb::ResumeReporting step(source("ListFontNames"), basErrHandler::reporter());
    step(1, [&] { lvNames.ListItems().Clear(); });
    if (!fontNames.isObject() || !fontNames.object()) return;
    const auto names = fontNames.object();
    // Starts at zero so that a count that cannot be read, once reported, makes the loop run no
    // times.
    long count = 0;
    step(2, [&] { count = countOf(names); });
    for (long i = 1; i <= count; ++i) {
        step(3, [&] {
            // The items are read as text, not as objects, which is why itemOf is not used here. A
            // font that cannot be read is reported as step 3 and the loop goes on with the next.
            // With the type name "FontNames", the font "Arial" is listed as "FontNames: Arial".
            const std::string name = vb::CStr(vb::CallByName(names, "Item", vb::VbMethod, {vb::Variant(i)}));
            if (name.empty()) return;
            // A font listed already keeps its first entry.
            vb::trapSilent([&] { addOwnItem(name, typeName + ": " + name); });
        });
    }
}

}  // namespace quorvix
