// `--host word FILE...`: the editor runs inside Word with the documents and
// templates FILE... open, the last one active. `host` prints the documents
// with their collections and properties (of the styles, those the document
// defines), the templates with their AutoText entries.

#include <ostream>

#include "host/OfficeHost.h"
#include "platform/office/Application.h"
#include "platform/office/Word.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBProject.h"

namespace vbehost {
namespace {

// What one line says of an item: its name, else its plain properties (a
// field's code, a section's number ...).
std::string label(const office::WordItem& item) {
    if (item.has("Name")) return item.Name();
    if (item.has("NameLocal")) return item.NameLocal();
    std::string text;
    for (const auto& [name, value] : item.properties()) {
        if (value.isObject() || value.isArray()) continue;
        text += (text.empty() ? "" : ", ") + name + "=" + vb::CStr(value);
    }
    return text;
}

void printWordItems(std::ostream& out, const std::string& title, const office::WordItems& items, int depth) {
    if (items.Count() == 0) return;
    out << hostIndent(depth) << title << '\n';
    for (const auto& item : items) out << hostIndent(depth + 1) << label(*item) << '\n';
}

// The styles the document defines; the built-in ones it leaves as Word
// has them are only counted.
void printStyles(std::ostream& out, const office::WordItems& styles, int depth) {
    out << hostIndent(depth) << "Styles\n";
    long unused = 0;
    for (const auto& style : styles) {
        if (vb::CBool(style->get("InUse")))
            out << hostIndent(depth + 1) << style->NameLocal() << '\n';
        else
            ++unused;
    }
    if (unused > 0) out << hostIndent(depth + 1) << "(" << unused << " more built-in styles not in use)\n";
}

void printProperties(std::ostream& out, const std::string& title, const office::WordDocumentProperties& props,
                     int depth) {
    bool any = false;
    for (const auto& p : props) {
        if (!p->has("Value")) continue;
        if (!any) out << hostIndent(depth) << title << '\n';
        any = true;
        out << hostIndent(depth + 1) << p->Name() << " = " << vb::CStr(p->get("Value")) << '\n';
    }
}

void printWord(const office::Application& app, std::ostream& out) {
    auto& word = app.word();
    out << app.Name() << '\n';
    out << hostIndent(1) << "Documents\n";
    for (const auto& item : *word.Documents()) {
        const auto& doc = static_cast<const office::WordDocument&>(*item);
        out << hostIndent(2) << doc.Name() << '\t' << doc.FullName() << '\n';
        if (auto t = doc.AttachedTemplate()) out << hostIndent(3) << "AttachedTemplate " << t->Name() << '\n';
        for (const auto& name : doc.collectionNames()) {
            // Word's fixed lists say nothing of the document.
            if (name == "ReadabilityStatistics" || name == "TablesOfAuthoritiesCategories") continue;
            if (name == "Styles") {
                printStyles(out, *doc.Styles(), 3);
                continue;
            }
            printWordItems(out, name, *doc.collection(name), 3);
        }
        printProperties(out, "BuiltInDocumentProperties", *doc.BuiltInDocumentProperties(), 3);
        printProperties(out, "CustomDocumentProperties", *doc.CustomDocumentProperties(), 3);
        const auto& source = doc.MailMergeDataSource();
        if (!source->Name().empty()) {
            out << hostIndent(3) << "MailMerge.DataSource " << source->Name() << '\n';
            printWordItems(out, "DataFields",
                           static_cast<const office::WordItems&>(*source->get("DataFields").object()), 4);
        }
    }
    out << hostIndent(1) << "Templates\n";
    for (const auto& item : *word.Templates()) {
        const auto& t = static_cast<const office::WordTemplate&>(*item);
        out << hostIndent(2) << t.Name() << '\t' << t.FullName() << '\n';
        printWordItems(out, "AutoTextEntries", *t.AutoTextEntries(), 3);
    }
    if (word.Documents()->Count() > 0)
        out << hostIndent(1) << "ActiveDocument " << word.ActiveDocument()->Name() << '\n';
}

std::shared_ptr<office::Application> openWord(const std::vector<std::string>& files) {
    auto app = std::make_shared<office::Application>(office::OfficeHost::Word);
    openEachDocument(files, [&](const std::string& file) { app->word().Open(file); });
    return app;
}

// The session's first project plays the active document's, with the
// document's own module.
void wordProjectOpened(office::Application& app, vbide::VBProject& project, bool first) {
    if (!first || app.word().Documents()->Count() == 0) return;
    addHostDocument(project, "ThisDocument");
    // Word keeps its code in the document's own VBA project, which this
    // editor does not write.
    project.setDocumentModuleHome(
        unwrittenDocumentModules({"ThisDocument"}, app.word().ActiveDocument()->FullName(), "a document"));
}

const OfficeHostKindEntry wordKind({"word", "Word", openWord, printWord, wordProjectOpened, nullptr});

}  // namespace
}  // namespace vbehost
