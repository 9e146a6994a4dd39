// frmObjectName: the tree and list model shared by the three hosts (node kinds,
// the list each kind gives, the list's fill operations, the environment
// branch).

#include "src/picker/frmObjectName.h"

#include <utility>

#include "platform/ui/Constants.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Object.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"

namespace quorvix {

namespace {

using picker::kHourglass;
using picker::source;

constexpr int kDefaultPointer = 0;

vb::ObjectPtr getObject(const vb::ObjectPtr& object, const std::string& member) {
    return vb::CallByName(object, member, vb::VbGet).object();
}

// A dotted path of members read one after the other ("AutoCorrect.Entries").
vb::ObjectPtr getPath(vb::ObjectPtr object, const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto dot = path.find('.', start);
        object = getObject(object, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return object;
}

// The items of a host collection in order (For Each over Count and Item), for
// Office's collections, which count from 1.
std::vector<vb::Variant> itemsOf(const vb::Variant& collection) {
    std::vector<vb::Variant> out;
    if (!collection.isObject()) return out;
    const auto object = collection.object();
    if (!object) return out;
    const long count = vb::CLng(vb::CallByName(object, "Count", vb::VbGet));
    for (long i = 1; i <= count; ++i) out.push_back(vb::CallByName(object, "Item", vb::VbGet, {vb::Variant(i)}));
    return out;
}

template <class T>
std::vector<vb::Variant> itemsOf(const vb::Collection<T>& collection) {
    std::vector<vb::Variant> out;
    for (long i = 1; i <= collection.Count(); ++i) out.push_back(vb::Variant(collection.Item(i)));
    return out;
}

}  // namespace

vb::ObjectPtr keyedObject(const vb::Collection<vb::ObjectPtr>& items, const std::string& key) {
    return items.Item(key);
}

vb::ObjectPtr frmObjectName::hostApp() const {
    const auto& g = basGlobal::globals();
    switch (mHostMode) {
        case hostAccess:
            return g.HostAccessApp;
        case hostExcel:
            return g.HostExcelApp;
        case hostWord:
            return g.HostWordApp;
        default:
            return {};
    }
}

vb::Variant frmObjectName::enumerate(const std::string& member, const vb::ObjectPtr& object) const {
    return vb::CallByName(mEnumerator, member, vb::VbMethod, {vb::Variant(object)});
}

vb::Ptr<ui::Node> frmObjectName::AddCollectionNode(const std::string& name, long kind, vb::Ptr<ui::Node> parent) {
    vb::Ptr<ui::Node> node = nullptr;
    vb::trapSilent([&] {
        ui::Node& added = parent ? tvObjects.Nodes().Add(*parent, ui::tvwChild, name, name)
                                 : tvObjects.Nodes().Add({}, {}, name, name);
        added.Tag(vb::Variant(kind));
        FormatCollectionNode(added);
        node = &added;
    });
    return node;
}

void frmObjectName::FormatCollectionNode(ui::Node& node) {
    node.ForeColor(CollectionForeColor);
}

void frmObjectName::clearListSelection() {
    if (auto item = lvNames.SelectedItem()) item->Selected(false);
}

void frmObjectName::tvObjects_NodeClick(vb::Ptr<ui::Node> node) {
    vb::trapReport(source("tvObjects_NodeClick"), basErrHandler::reporter(), [&] {
        if (node && node == mListedNode) {
            clearListSelection();
        } else if (node) {
            if (IsCollectionNode(*node)) mIntelleSenseArmed = false;
            const long kind = vb::CLng(node->Tag());
            if (kind == nkControls || kind == nkFields) {
                clearListSelection();
            } else {
                mListedNode = tvObjects.SelectedItem();
                GetList(node);
                clearListSelection();
            }
        }
        SetConstantButtonEnabled();
    });
}

void frmObjectName::GetList(vb::Ptr<ui::Node> node) {
    if (!node) return;
    vb::trapReport(source("GetList"), basErrHandler::reporter(), [&] {
        lvNames.ListItems().Clear();
        const long kind = vb::CLng(node->Tag());
        const bool access = mHostMode == hostAccess, excel = mHostMode == hostExcel, word = mHostMode == hostWord;
        const std::string parentKey = node->Parent() ? node->Parent()->Key() : std::string();
        auto fromApp = [&](const std::string& path, const std::string& typeName, long mask) {
            ListObjects(vb::Variant(getPath(hostApp(), path)), typeName, true, mask);
        };
        // A collection of the parent document (Word) or workbook / sheet (Excel),
        // read through the enumerator.
        auto fromParent = [&](const vb::Collection<vb::ObjectPtr>& parents, const std::string& member,
                              const std::string& typeName, long mask) {
            ListObjects(enumerate(member, keyedObject(parents, parentKey)), typeName, true, mask);
        };
        switch (kind) {
            case nkCommandBars:
                fromApp("CommandBars", "CommandBar", maskName);
                break;
            case nkAddIns:
                if (excel || word) fromApp("AddIns", "AddIn", maskName);
                break;
            case nkRecentFiles:
                if (excel || word) fromApp("RecentFiles", "RecentFile", maskName);
                break;
            case nkStyles:
                if (excel) fromParent(mWorkbooks, "WorkbookStyles", "Style", maskName);
                if (word) fromParent(mDocuments, "Styles", "Style", maskNameLocal);
                break;
            case nkBuiltInDocumentProperties:
                if (excel)
                    fromParent(mWorkbooks, "WorkbookBuiltinDocumentProperties", "BuiltinDocumentProperty", maskName);
                if (word)
                    fromParent(mDocuments, "DocumentBuiltInDocumentProperties", "BuiltInDocumentProperty", maskName);
                break;
            case nkCustomDocumentProperties:
                if (excel)
                    fromParent(mWorkbooks, "WorkbookCustomDocumentProperties", "CustomDocumentProperty", maskName);
                if (word)
                    fromParent(mDocuments, "DocumentCustomDocumentProperties", "CustomDocumentProperty", maskName);
                break;
            case nkShapes:
            case nkHyperlinks: {
                const bool shapes = kind == nkShapes;
                const std::string typeName = shapes ? "Shape" : "Hyperlink";
                if (excel) {
                    // Under a chart sheet the parent is a chart, which the worksheets
                    // do not hold: its shapes and hyperlinks come from the chart's
                    // own members.
                    if (mCharts.contains(parentKey))
                        fromParent(mCharts, shapes ? "ChartShapes" : "ChartHyperlinks", typeName, maskName);
                    else
                        fromParent(mWorksheets, shapes ? "WorksheetShapes" : "WorksheetHyperlinks", typeName, maskName);
                }
                if (word) fromParent(mDocuments, shapes ? "Shapes" : "Hyperlinks", typeName, maskName);
                break;
            }
            case nkSmartTags:
                if (excel) fromParent(mWorksheets, "WorksheetSmartTags", "SmartTag", maskName);
                if (word) fromParent(mDocuments, "SmartTags", "SmartTag", maskName);
                break;
            case nkReferences:
                if (access) fromApp("References", "Reference", maskName);
                break;
            case nkAllForms:
                ListObjects(itemsOf(mFormNames), "Form", true, maskName);
                break;
            case nkAccessForm:
                if (!HiddenMode) GetFormControls(node->Text());
                break;
            case nkAllTables:
                ListObjects(itemsOf(mTableNames), "Table", true, maskName);
                break;
            case nkAccessTable:
                if (mIsADP)
                    GetTableFields(node->Text());
                else
                    GetMDBTableFields(node->Text());
                break;
            case nkAllQueries:
                ListObjects(itemsOf(mQueryNames), "Query", true, maskName);
                break;
            case nkAccessQuery:
                if (HiddenMode) break;
                if (mIsADP) {
                    // "AllQueries_<id>": the view's numeric id is the second part.
                    const std::string& key = node->Key();
                    const auto bar = key.find(KeyDelimiter);
                    const auto next = key.find(KeyDelimiter, bar + 1);
                    GetADPQueryFields(vb::CLng(vb::Variant(key.substr(bar + 1, next - bar - 1))));
                } else {
                    GetMDBQueryFields(node->Text());
                }
                break;
            case nkAllReports:
                ListObjects(itemsOf(mReportNames), "Report", true, maskName);
                break;
            case nkAccessReport:
                if (!HiddenMode) GetReportControls(node->Text());
                break;
            // Access's own collections and DAO's count from 0, which a walk
            // over Count and Item from 1 would miss: accessNames reads each
            // from its own first index.
            case nkAllMacros:
                ListObjects(accessNames(kind), "Macro", true, maskName);
                break;
            case nkAllModules:
                ListObjects(accessNames(kind), "Module", true, maskName);
                break;
            case nkAllDataAccessPages:
                ListObjects(accessNames(kind), "DataAccessPage", true, maskName);
                break;
            case nkCurrentProjectProperties:
                if (access) ListObjects(accessNames(kind), "CurrentProject Property", true, maskName);
                break;
            case nkCurrentDbProperties:
                if (access) ListObjects(accessNames(kind), "Database Property", true, maskName);
                break;
            case nkWorkbooks:
                if (excel) fromApp("Workbooks", "Workbook", maskName);
                break;
            case nkWorkbook:
                if (excel) ListWorkbookObjectsNames(keyedObject(mWorkbooks, node->Key()));
                break;
            case nkWorksheets:
                if (excel) fromParent(mWorkbooks, "WorkbookWorksheets", "Worksheet", maskName);
                break;
            case nkWorksheet:
                if (excel) ListWorksheetObjectsNames(keyedObject(mWorksheets, node->Key()));
                break;
            case nkCharts:
                if (excel) fromParent(mWorkbooks, "WorkbookCharts", "Chart", maskName);
                break;
            case nkChart:
                if (excel) ListChartObjectsNames(keyedObject(mCharts, node->Key()));
                break;
            case nkWorkbookNames:
                if (excel) fromParent(mWorkbooks, "WorkbookNames", "Named Range", maskName);
                break;
            case nkWorksheetNames:
                if (excel) fromParent(mWorksheets, "WorksheetNames", "Worksheet-specific Named Range", maskName);
                break;
            case nkCustomViews:
                if (excel) fromParent(mWorkbooks, "WorkbookCustomViews", "CustomView", maskName);
                break;
            case nkChartObjects:
                if (excel) fromParent(mWorksheets, "WorksheetChartObjects", "ChartObject", maskName);
                break;
            case nkDocuments:
                if (word) fromApp("Documents", "Document", maskName);
                break;
            case nkDocument:
                if (word) ListDocumentNames(keyedObject(mDocuments, node->Key()));
                break;
            case nkTemplates:
                if (word) fromApp("Templates", "Template", maskName);
                break;
            case nkTemplate:
                if (word) ListTemplateNames(keyedObject(mTemplates, node->Key()));
                break;
            case nkDocumentCommandBars:
                if (word) fromParent(mDocuments, "CommandBars", "CommandBar", maskName);
                break;
            case nkStyleSheets:
                if (word) fromParent(mDocuments, "StyleSheets", "StyleSheet", maskName | maskFullName);
                break;
            case nkTemplateBuiltInDocumentProperties:
                if (word)
                    fromParent(mTemplates, "TemplateBuiltInDocumentProperties", "BuiltInDocumentProperty", maskName);
                break;
            case nkTemplateCustomDocumentProperties:
                if (word)
                    fromParent(mTemplates, "TemplateCustomDocumentProperties", "CustomDocumentProperty", maskName);
                break;
            case nkAutoCaptions:
                if (word) fromApp("AutoCaptions", "AutoCaption", maskName);
                break;
            case nkCaptionLabels:
                if (word) fromApp("CaptionLabels", "CaptionLabel", maskName);
                break;
            case nkCustomDictionaries:
                if (word) fromApp("CustomDictionaries", "CustomDictionary", maskName);
                break;
            case nkDialogs:
                if (word) ListDialogs();
                break;
            case nkFileConverters:
                if (word) fromApp("FileConverters", "FileConverter", maskName);
                break;
            case nkLanguages:
                if (word) fromApp("Languages", "Language", maskNameLocal);
                break;
            case nkTasks:
                if (word) fromApp("Tasks", "Task", maskName);
                break;
            case nkAutoCorrectEntries:
                if (word) fromApp("AutoCorrect.Entries", "AutoCorrectEntry", maskName);
                break;
            case nkFirstLetterExceptions:
                if (word) fromApp("AutoCorrect.FirstLetterExceptions", "AutoCorrect.FirstLetterException", maskName);
                break;
            case nkOtherCorrectionsExceptions:
                if (word)
                    fromApp("AutoCorrect.OtherCorrectionsExceptions", "AutoCorrect.OtherCorrectionsException",
                            maskName);
                break;
            case nkTwoInitialCapsExceptions:
                if (word)
                    fromApp("AutoCorrect.TwoInitialCapsExceptions", "AutoCorrect.TwoInitialCapsException", maskName);
                break;
            case nkHangulAndAlphabetExceptions:
                if (word)
                    fromApp("AutoCorrect.HangulAndAlphabetExceptions", "AutoCorrect.HangulAndAlphabetException",
                            maskName);
                break;
            case nkFontNames:
                if (word) ListFontNames(vb::Variant(getObject(hostApp(), "FontNames")), "FontName");
                break;
            case nkLandscapeFontNames:
                if (word) ListFontNames(vb::Variant(getObject(hostApp(), "LandscapeFontNames")), "LandscapeFontName");
                break;
            case nkPortraitFontNames:
                if (word) ListFontNames(vb::Variant(getObject(hostApp(), "PortraitFontNames")), "PortraitFontName");
                break;
            case nkCustomLabels:
                if (word) fromApp("MailingLabel.CustomLabels", "MailingLabel.CustomLabel", maskName);
                break;
            case nkEmailSignatureEntries:
                if (word)
                    fromApp("EmailOptions.EmailSignature.EmailSignatureEntries",
                            "EmailOptions.EmailSignature.EmailSignatureEntrie", maskName);
                break;
            case nkBookmarks:
                if (word) fromParent(mDocuments, "Bookmarks", "Bookmark", maskName);
                break;
            case nkFormFields:
                if (word) fromParent(mDocuments, "FormFields", "FormField", maskName);
                break;
            case nkDocumentListTemplates:
                if (word) fromParent(mDocuments, "DocumentListTemplates", "ListTemplate", maskName);
                break;
            case nkTemplateListTemplates:
                if (word) fromParent(mTemplates, "TemplateListTemplates", "ListTemplates", maskName);
                break;
            case nkReadabilityStatistics:
                if (word) fromParent(mDocuments, "ReadabilityStatistics", "ReadabilityStatistic", maskName);
                break;
            case nkSubdocuments:
                if (word) fromParent(mDocuments, "Subdocuments", "Subdocument", maskName);
                break;
            case nkTablesOfAuthoritiesCategories:
                if (word)
                    fromParent(mDocuments, "TablesOfAuthoritiesCategories", "TablesOfAuthoritiesCategory", maskName);
                break;
            case nkVariables:
                if (word) fromParent(mDocuments, "Variables", "Variable", maskName);
                break;
            case nkMailMergeDataFields:
                if (word) fromParent(mDocuments, "MailMergeDataFields", "MailMergeDataField", maskName);
                break;
            case nkMailMergeFieldNames:
                if (word) fromParent(mDocuments, "MailMergeFieldNames", "MailMergeFieldName", maskName);
                break;
            case nkMappedDataFields:
                if (word) fromParent(mDocuments, "MailMergeMappedDataFields", "MailMergeFieldName", maskName);
                break;
            case nkAutoTextEntries:
                if (word) fromParent(mTemplates, "AutoTextEntries", "AutoTextEntry", maskName);
                break;
            case nkEnviron:
                ListEnvironmentVariables();
                break;
            default:
                // Query tables (kind 37), and the "Controls" and "Fields" marker
                // nodes, list nothing of their own.
                break;
        }
    });
}

void frmObjectName::ListObjects(const vb::Variant& items, const std::string& typeName, bool clearFirst, long mask) {
    std::vector<vb::Variant> list;
    bool read = vb::trapReport(source("ListObjects"), basErrHandler::reporter(), [&] { list = itemsOf(items); });
    if (!read) {
        if (clearFirst) lvNames.ListItems().Clear();
        return;
    }
    ListObjects(list, typeName, clearFirst, mask);
}

void frmObjectName::ListObjects(const std::vector<vb::Variant>& items, const std::string& typeName, bool clearFirst,
                                long mask) {
    ui::Screen().MousePointer(kHourglass);
    vb::trapReport(source("ListObjects"), basErrHandler::reporter(), [&] {
        if (clearFirst) lvNames.ListItems().Clear();
        for (const auto& item : items) {
            if (mask & maskName) {
                const std::string name = GetObjectName(item, maskName);
                // The clipboard's temporary objects ("~TMPCLP...") are Access's own.
                if (!vb::Like(name, "~TMPCLP*")) AddListItem(name, typeName + ".Name: " + name);
            }
            if (mask & maskFullName) {
                const std::string name = GetObjectName(item, maskFullName);
                AddListItem(name, typeName + ".FullName: " + name);
            }
            if (mask & maskNameLocal) {
                const std::string name = GetObjectName(item, maskNameLocal);
                AddListItem(name, typeName + ".NameLocal: " + name);
            }
        }
    });
    ui::Screen().MousePointer(kDefaultPointer);
}

std::string frmObjectName::GetObjectName(const vb::Variant& item, long which) {
    std::string name;
    vb::trapReport(source("GetObjectName"), basErrHandler::reporter(), [&] {
        // The Access name lists hold plain names.
        if (vb::TypeName(item) == "String") {
            name = vb::CStr(item);
            return;
        }
        const auto object = item.object();
        if (which == maskName) {
            name = mHostMode == hostAccess ? vb::CStr(vb::CallByName(object, "Name", vb::VbGet))
                                           : vb::CStr(enumerate("ObjectName", object));
        } else if (which == maskFullName) {
            name = mHostMode == hostAccess ? vb::CStr(vb::CallByName(object, "FullName", vb::VbGet))
                                           : vb::CStr(enumerate("ObjectFullName", object));
        } else if (which == maskNameLocal && mHostMode == hostWord) {
            name = vb::CStr(enumerate("ObjectNameLocal", object));
        }
    });
    return name;
}

void frmObjectName::AddListItem(const std::string& name, const std::string& toolTip) {
    if (name.empty()) return;
    // A name already listed (35602, the key is taken) keeps its first entry.
    vb::trapSilent([&] { lvNames.ListItems().Add({}, "key:" + name, name).ToolTipText(toolTip); });
}

void frmObjectName::AddEnvironmentVariablesNode() {
    vb::trapReport(source("AddEnvironmentVariablesNode"), basErrHandler::reporter(), [&] {
        ui::Node& node = tvObjects.Nodes().Add({}, {}, "Environ", "Environ");
        FormatCollectionNode(node);
        node.Tag(vb::Variant(static_cast<long>(nkEnviron)));
    });
}

void frmObjectName::ListEnvironmentVariables() {
    ui::Screen().MousePointer(kHourglass);
    vb::trapReport(source("ListEnvironmentVariables"), basErrHandler::reporter(), [&] {
        lvNames.ListItems().Clear();
        for (long i = 1;; ++i) {
            const std::string entry = vb::Environ(i);
            if (entry.empty()) break;
            AddListItem(entry.substr(0, entry.find('=')), entry);
        }
    });
    ui::Screen().MousePointer(kDefaultPointer);
}

bool frmObjectName::MemberNodeSelected() const {
    vb::Ptr<const ui::Node> node = tvObjects.SelectedItem();
    return node && !IsCollectionNode(*node);
}

void frmObjectName::SetConstantButtonEnabled() {
    // A builder that opened the picker keeps its own setting of the button.
    if (mParentForm) return;
    vb::trapSilent([&] {
        bool enabled = MemberNodeSelected();
        if (ui::Screen().ActiveControl() != &tvObjects) {
            const auto item = lvNames.SelectedItem();
            enabled = enabled || (item && item->Selected());
        }
        if (cmdConstant.Enabled() != enabled) cmdConstant.Enabled(enabled);
    });
}

}  // namespace quorvix
