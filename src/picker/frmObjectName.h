#pragma once
// frmObjectName: the object-name picker. It shows the objects of the host
// document (Access, Excel or Word) as a tree of collection and member nodes,
// and the names that belong to the selected node in a list.
//
// The tree's model: every node keeps its kind (ObjectNodeKind) in its Tag; a
// collection node is told from a member node by its fore colour alone
// (CollectionForeColor), never by its kind, because the search and the
// builders test it that way too. Keys are joined with KeyDelimiter; shortcut
// files store node keys, so their form must not change. A list item's key is
// "key:" followed by its name, which keeps one entry per name.
//
// Excel and Word objects are read through the enumerator libraries, created by
// ProgID and called by member name (mEnumerator); Access objects are read by
// name on the host's own objects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"
#include "src/model/StatementPlace.h"

namespace quorvix {

class clsHtmlHelpForForm;

// The kind of a picker tree node (its Tag). One numbering for the three hosts;
// 9 and 36 are not used.
enum ObjectNodeKind : long {
    nkCommandBars = 0,
    nkAddIns = 1,
    nkRecentFiles = 2,
    nkStyles = 3,
    nkBuiltInDocumentProperties = 4,
    nkCustomDocumentProperties = 5,
    nkShapes = 6,
    nkHyperlinks = 7,
    nkSmartTags = 8,
    nkReferences = 10,
    nkAllForms = 11,
    nkAccessForm = 12,
    nkAllTables = 13,
    nkAccessTable = 14,
    nkAllQueries = 15,
    nkAccessQuery = 16,
    nkAllReports = 17,
    nkAccessReport = 18,
    nkAllMacros = 19,
    nkAllModules = 20,
    nkAllDataAccessPages = 21,
    nkCurrentProjectProperties = 22,
    nkCurrentDbProperties = 23,
    nkControls = 24,
    nkFields = 25,
    nkWorkbooks = 26,
    nkWorkbook = 27,
    nkWorksheets = 28,
    nkWorksheet = 29,
    nkCharts = 30,
    nkChart = 31,
    nkWorkbookNames = 32,
    nkWorksheetNames = 33,
    nkCustomViews = 34,
    nkChartObjects = 35,
    nkQueryTables = 37,
    nkDocuments = 38,
    nkDocument = 39,
    nkTemplates = 40,
    nkTemplate = 41,
    nkDocumentCommandBars = 42,
    nkStyleSheets = 43,
    nkTemplateBuiltInDocumentProperties = 44,
    nkTemplateCustomDocumentProperties = 45,
    nkAutoCaptions = 46,
    nkCaptionLabels = 47,
    nkCustomDictionaries = 48,
    nkDialogs = 49,
    nkFileConverters = 50,
    nkLanguages = 51,
    nkTasks = 52,
    nkAutoCorrectEntries = 53,
    nkFirstLetterExceptions = 54,
    nkOtherCorrectionsExceptions = 55,
    nkTwoInitialCapsExceptions = 56,
    nkHangulAndAlphabetExceptions = 57,
    nkFontNames = 58,
    nkLandscapeFontNames = 59,
    nkPortraitFontNames = 60,
    nkCustomLabels = 61,
    nkEmailSignatureEntries = 62,
    nkBookmarks = 63,
    nkFormFields = 64,
    nkDocumentListTemplates = 65,
    nkTemplateListTemplates = 66,
    nkReadabilityStatistics = 67,
    nkSubdocuments = 68,
    nkTablesOfAuthoritiesCategories = 69,
    nkVariables = 70,
    nkMailMergeDataFields = 71,
    nkMailMergeFieldNames = 72,
    nkMappedDataFields = 73,
    nkAutoTextEntries = 74,
    nkEnviron = 75,
};

// Host modes of the picker.
enum PickerHostMode : long { hostNone = 0, hostAccess = 1, hostExcel = 2, hostWord = 3 };

// ListObjects' mask: which names of each item are listed.
enum ObjectNameMask : long { maskName = 1, maskFullName = 2, maskNameLocal = 4 };

namespace picker {
// What the picker's files share: the error reporter's source for one of its
// procedures, and the hourglass mouse pointer shown while a tree is built.
inline std::string source(const std::string& procedure) {
    return "frmObjectName." + procedure;
}
inline constexpr int kHourglass = 11;
}  // namespace picker

class frmObjectName : public ui::Form {
public:
    frmObjectName();

    static constexpr const char* KeyDelimiter = "_";
    static constexpr long CollectionForeColor = 0x161616;

    // ---- the window ----------------------------------------------------------------
    // The builder that receives the picked name; only the first Set counts.
    const vb::ObjectPtr& ParentForm() const { return mParentForm; }
    void ParentForm(const vb::ObjectPtr& parent) {
        if (!mParentForm) mParentForm = parent;
    }
    void Form_Load();
    void Form_Unload();
    void tmrPopUpWindow_Timer();
    // Binds the enumerator of ProgID progId (library file libraryFile in the
    // add-in's folder); false after the missing-library message.
    bool BindEnumerator(const std::string& progId, const std::string& libraryFile, const std::string& hostWord);
    // Registers the library file of the add-in's folder with the system's
    // registration program and waits for it (bounded); true when it ended
    // with success.
    static bool RegisterDll(const std::string& fileName);
    static constexpr unsigned long kRegistrationWaitMs = 30000;
    static std::string SystemFolderGet();
    static std::string UseTipText();

    // ---- inserting a picked name ---------------------------------------------------
    struct CaretPosition {
        long StartLine = 0, StartColumn = 0, EndLine = 0, EndColumn = 0;
        bool operator==(const CaretPosition&) const = default;
    };
    void cmdOK_Click();
    void txtUse_Validate(bool& cancel);
    void cmdConstant_Click();
    void SetIntelleSense(bool armed);
    void ImplementIntellesense(bool& done);
    // The statement at the caret of the active code pane (caretCodeRead);
    // empty without one.
    CaretCode caretCodeHere() const;
    // When the text written for the name holds a character no module can
    // hold (outside a string), says so, shows the picker again and returns
    // true.
    bool NameRefusedInNotation(const std::string& name, const std::string& text);
    void tmrIntelleSense_Timer();
    CaretPosition CaretPositionGet() const;
    bool CaretPositionUnchanged(const CaretPosition& saved) const;
    // The notations of the "Use" box: opener i goes with closer i.
    static const std::vector<std::string>& Openers();
    static const std::vector<std::string>& Closers();
    // A name between an opener and a closer: each quote the opener puts it
    // inside has its own quote character doubled in the name (" in a VBA
    // string, again in a quoted text inside one; ' in an SQL literal), so that
    // the code stays valid VBA and the string's text valid SQL. Where the
    // name stands in a VBA string, what the string cannot hold is joined on
    // as an expression (" & ChrW(931) & "). inLiteral: written into a string
    // literal of the code, as that literal's text.
    static std::string NameInNotation(const std::string& name, std::string opener, std::string closer,
                                      bool inLiteral = false);

    // ---- tree and list --------------------------------------------------------
    // A collection node: a root (parent nullptr) or the last child of parent,
    // with Key = Text = name. Nothing (nullptr) when it could not be added.
    vb::Ptr<ui::Node> AddCollectionNode(const std::string& name, long kind, vb::Ptr<ui::Node> parent);
    void FormatCollectionNode(ui::Node& node);
    static bool IsCollectionNode(const ui::Node& node) { return node.ForeColor() == CollectionForeColor; }
    void tvObjects_NodeClick(vb::Ptr<ui::Node> node);
    void GetList(vb::Ptr<ui::Node> node);
    // Lists the names of items (a host collection, or plain names), mask
    // ObjectNameMask bits.
    void ListObjects(const vb::Variant& items, const std::string& typeName, bool clearFirst, long mask);
    void ListObjects(const std::vector<vb::Variant>& items, const std::string& typeName, bool clearFirst, long mask);
    std::string GetObjectName(const vb::Variant& item, long which);
    void AddListItem(const std::string& name, const std::string& toolTip);
    void AddEnvironmentVariablesNode();
    void ListEnvironmentVariables();
    void SetConstantButtonEnabled();
    bool MemberNodeSelected() const;

    // ---- Access tree -----------------------------------------------------------
    void getAccessObjects();
    void GetProjectObjects();
    void GetMDBTables();
    void GetTables();
    void GetMDBQueries();
    void GetADPQueries();
    void GetForms();
    void GetReports();
    void GetMacros();
    void GetModules();
    void GetDataAccessPages();
    // The names of an Access collection the list shows (kinds 10, 19 to 23).
    std::vector<vb::Variant> accessNames(long kind) const;

    // ---- Access list fillers (each given the node's Text, or a view's id) -------
    void GetFormControls(const std::string& formName);
    void GetReportControls(const std::string& reportName);
    void GetTableFields(const std::string& tableName);
    // The open forms (reports), and those their subform controls show, keyed
    // by name; the first one of a name wins.
    vb::Collection<vb::ObjectPtr> GetOpenForms();
    vb::Collection<vb::ObjectPtr> GetOpenReports();
    // The table of that name the tree lists (nullptr when none).
    vb::ObjectPtr listedTable(const std::string& tableName) const;
    void GetMDBTableFields(const std::string& tableName);
    void GetADPQueryFields(long objectId);
    void GetMDBQueryFields(const std::string& queryName);

    // ---- Excel tree -------------------------------------------------------------
    void GetExcelTree();
    void GetWorkbooks(ui::Node& booksNode);
    void GetWorkbookObjects(const vb::ObjectPtr& book, ui::Node& bookNode);
    void GetWorksheets(const vb::ObjectPtr& book, ui::Node& sheetsNode);
    void GetWorksheetObjects(const vb::ObjectPtr& sheet, ui::Node& sheetNode);
    void GetCharts(const vb::ObjectPtr& book, ui::Node& chartsNode);
    void GetChartObjects(const vb::ObjectPtr& chart, ui::Node& chartNode);

    // ---- Word tree --------------------------------------------------------------
    void GetWordTree();
    void GetDocuments(ui::Node& documentsNode);
    void GetTemplates(ui::Node& templatesNode);
    void GetDocumentObjects(const vb::ObjectPtr& document, ui::Node& documentNode);
    void GetTemplateObjects(const vb::ObjectPtr& templ, ui::Node& templateNode);
    void AddCountedNode(const vb::ObjectPtr& object, ui::Node& parent, long kind, const std::string& countName,
                        const std::string& text);

    // ---- Excel and Word member fillers ------------------------------------------
    void ListWorkbookObjectsNames(const vb::ObjectPtr& workbook);
    void ListWorksheetObjectsNames(const vb::ObjectPtr& worksheet);
    void ListChartObjectsNames(const vb::ObjectPtr& chart);
    void ListDocumentNames(const vb::ObjectPtr& document);
    void ListTemplateNames(const vb::ObjectPtr& templ);
    void ListDialogs();
    void ListFontNames(const vb::Variant& fontNames, const std::string& typeName);

    // ---- controls -----------------------------------------------------------------
    ui::TreeView& tvObjects = add<ui::TreeView>("tvObjects");
    ui::ListView& lvNames =
        add<ui::ListView>("lvNames", [](ui::ListView& c) { c.ColumnHeaders().Add({}, {}, "Name"); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("Insert");
        c.Default(true);
    });
    ui::TextBox& txtUse = add<ui::TextBox>("txtUse");
    ui::CommandButton& cmdConstant =
        add<ui::CommandButton>("cmdConstant", [](ui::CommandButton& c) { c.Caption("Constant"); });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Close");
        c.Cancel(true);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) { c.Caption("Help"); });
    ui::TimerControl& tmrPopUpWindow =
        add<ui::TimerControl>("tmrPopUpWindow", [](ui::TimerControl& c) { c.Interval(100); });
    ui::TimerControl& tmrIntelleSense =
        add<ui::TimerControl>("tmrIntelleSense", [](ui::TimerControl& c) { c.Interval(0); });

    // ---- state (module-level variables: they outlive an Unload) ------------------
    bool HiddenMode = false;
    long mHostMode = hostNone;
    vb::ObjectPtr mEnumerator;
    vb::ObjectPtr mCurrentProject;
    bool mIsADP = false;
    vb::ObjectPtr mCatalog;
    vb::Collection<std::string> mTableNames, mQueryNames, mFormNames, mReportNames;
    // The tables listed, by name: a table's fields are read from its own
    // object, not looked up among every table of the database again.
    std::map<std::string, vb::ObjectPtr> mTableObjects;
    vb::Collection<vb::ObjectPtr> mWorkbooks, mWorksheets, mCharts, mDocuments, mTemplates;
    vb::Ptr<ui::Node> mListedNode = nullptr;
    bool mIntelleSenseArmed = false;
    bool mTopMost = false;
    std::string mPrefix, mSuffix;
    CaretPosition mChainCaret;
    std::string mChainParentText, mChainParentInserted, mChainChildText;
    bool mChainParentIsCollection = false;
    bool mChainInLiteral = false;  // the first insert went into a string literal
    long mChainParentKind = 0;
    std::shared_ptr<clsHtmlHelpForForm> mHelp;

private:
    vb::ObjectPtr mParentForm;
    void registerMembers();
    // A collection node under a member, made when the enumerator's count
    // member gives more than 0.
    struct CountedNode {
        const char* count;
        const char* text;
        long kind;
    };
    void addAccessMembers(const std::string& collection, long collectionKind, long memberKind,
                          const std::vector<std::string>& names, vb::Collection<std::string>& list, const char* marker,
                          long markerKind);
    void addAccessItem(const std::string& name);
    void listWordNames(const vb::ObjectPtr& object, const std::string& procedure);
    void listAccessControls(const std::string& name, bool report);
    void addOpenSubdocuments(const vb::ObjectPtr& document, bool report, vb::Collection<vb::ObjectPtr>& open);
    void addCountedNodes(const vb::ObjectPtr& object, ui::Node& parent, const std::vector<CountedNode>& rows);
    ui::Node& addChild(ui::Node& parent, const std::string& key, const std::string& text);
    // addChild with a key no node has yet: the key, with the delimiter added
    // while it is taken.
    ui::Node& addFreeChild(ui::Node& parent, const std::string& key, const std::string& text);
    // A filler's own list item, added even when its text is empty.
    void addOwnItem(const std::string& text, const std::string& toolTip);
    long enumCount(const std::string& member, const vb::ObjectPtr& object) const;
    // The host application object of the current host mode (Nothing in mode 0).
    vb::ObjectPtr hostApp() const;
    // A member of the enumerator, called by name with one object.
    vb::Variant enumerate(const std::string& member, const vb::ObjectPtr& object) const;
    void clearListSelection();
};

// The object held under key in a keyed collection, or Nothing.
vb::ObjectPtr keyedObject(const vb::Collection<vb::ObjectPtr>& items, const std::string& key);

}  // namespace quorvix
