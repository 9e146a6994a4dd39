#include "platform/office/Word.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/WordFile.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace office {

namespace {

const char* const kNoMember = "The requested member of the collection does not exist.";

// The built-in document properties Word lists after those of every host.
const char* const kWordBuiltInProperties[] = {
    "Content Type",
    "Content Status",
    "Language",
    "Document Version",
};

// The fields Word maps a data source's columns onto (MappedDataFields).
const char* const kMappedFields[] = {
    "Unique Identifier",
    "Courtesy Title",
    "First Name",
    "Middle Name",
    "Last Name",
    "Suffix",
    "Nickname",
    "Job Title",
    "Company",
    "Address 1",
    "Address 2",
    "City",
    "State",
    "Postal Code",
    "Country or Region",
    "Business Phone",
    "Business Fax",
    "Home Phone",
    "Home Fax",
    "E-mail Address",
    "Web Page",
    "Spouse Courtesy Title",
    "Spouse First Name",
    "Spouse Middle Name",
    "Spouse Last Name",
    "Spouse Nickname",
    "Rubi First Name",
    "Rubi Last Name",
    "Address 3",
    "Department",
};

// Word's dialogs the session knows: the WdWordDialog number and the command
// the dialog runs (the constant's name without "wdDialog").
struct DialogEntry {
    long number;
    const char* command;
};
const DialogEntry kDialogs[] = {
    {79, "FileNew"},          {80, "FileOpen"},        {84, "FileSaveAs"},     {86, "FileSummaryInfo"},
    {88, "FilePrint"},        {112, "EditFind"},       {117, "EditReplace"},   {129, "TableInsertTable"},
    {159, "InsertBreak"},     {162, "InsertSymbol"},   {163, "InsertPicture"}, {174, "FormatFont"},
    {175, "FormatParagraph"}, {178, "FilePageSetup"},  {180, "FormatStyle"},   {189, "FormatBordersAndShading"},
    {215, "ToolsMacro"},      {228, "ToolsWordCount"}, {896, "EditGoTo"},      {974, "ToolsOptions"},
};

// Word's sixteen categories of a table of authorities: seven named, the
// rest numbered until the user names them.
const char* const kAuthorityCategories[] = {"Cases",     "Statutes",    "Other Authorities",        "Rules",
                                            "Treatises", "Regulations", "Constitutional Provisions"};

const char* const kReadability[] = {"Words",
                                    "Characters",
                                    "Paragraphs",
                                    "Sentences",
                                    "Sentences per Paragraph",
                                    "Words per Sentence",
                                    "Characters per Word",
                                    "Passive Sentences",
                                    "Flesch Reading Ease",
                                    "Flesch-Kincaid Grade Level"};

const char* const kFonts[] = {"Arial",  "Calibri",         "Cambria", "Courier New", "Symbol",
                              "Tahoma", "Times New Roman", "Verdana", "Wingdings"};

WordItemsPtr newItems(const std::string& typeName, long missingError = 5941) {
    return std::make_shared<WordItems>(typeName, missingError);
}

// The file name of a Windows path.
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isTemplatePath(const std::string& path) {
    const std::string leaf = fileNameOf(path);
    const auto dot = leaf.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = leaf.substr(dot);
    return vb::textEquals(ext, ".dotx") || vb::textEquals(ext, ".dotm") || vb::textEquals(ext, ".dot");
}

void registerCollection(vb::Object& obj, const std::string& name, vb::ObjectPtr collection) {
    obj.RegisterMember(
        name, vb::CallType::Get, [collection](std::vector<vb::Variant>&) { return vb::Variant(collection); }, 0, 0);
}

}  // namespace

// ---- items and collections -----------------------------------------------------------

vb::Variant WordItem::get(const std::string& property) const {
    for (const auto& [name, value] : m_props)
        if (vb::textEquals(name, property)) return value;
    throw vb::Error(438);
}

bool WordItem::has(const std::string& property) const {
    for (const auto& p : m_props)
        if (vb::textEquals(p.first, property)) return true;
    return false;
}

WordItem& WordItem::set(const std::string& property, vb::Variant value) {
    bool found = false;
    for (auto& p : m_props) {
        if (vb::textEquals(p.first, property)) {
            p.second = value;
            found = true;
        }
    }
    if (!found) m_props.emplace_back(property, value);
    // The member reads the current value, so a later set is seen.
    RegisterMember(
        property, vb::CallType::Get, [this, property](std::vector<vb::Variant>&) { return get(property); }, 0, 0);
    return *this;
}

WordItems::WordItems(std::string typeName, long missingError)
    : m_typeName(std::move(typeName)), m_missingError(missingError) {
    RegisterMember(
        "Count", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(Count()); }, 0, 0);
    RegisterMember(
        "Item", vb::CallType::Method, [this](std::vector<vb::Variant>& a) { return vb::Variant(Item(a[0])); }, 1, 1);
}

WordItemPtr WordItems::Item(const vb::Variant& index) const {
    if (index.isString()) {
        // Styles have no Name: Word finds them by the name it shows.
        for (const auto& item : m_items) {
            const char* key = item->has("Name") ? "Name" : item->has("NameLocal") ? "NameLocal" : nullptr;
            if (key && vb::textEquals(vb::CStr(item->get(key)), index.str())) return item;
        }
        throw vb::Error(m_missingError, m_missingError == 5941 ? kNoMember : "");
    }
    const long i = vb::CLng(index);
    if (i < 1 || i > Count()) throw vb::Error(m_missingError == 4160 ? 5941 : m_missingError, kNoMember);
    return m_items[static_cast<std::size_t>(i - 1)];
}

WordItem& WordItems::add(const std::string& itemType, const std::string& name) {
    return add(itemType, name, true);
}

WordItem& WordItems::add(const std::string& itemType, const std::string& name, bool withName) {
    auto item = std::make_shared<WordItem>(itemType);
    if (withName) item->set("Name", name);
    m_items.push_back(item);
    return *item;
}

WordStrings::WordStrings(std::string typeName, std::vector<std::string> items)
    : m_typeName(std::move(typeName)), m_items(std::move(items)) {
    RegisterMember(
        "Count", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(Count()); }, 0, 0);
    RegisterMember(
        "Item", vb::CallType::Method, [this](std::vector<vb::Variant>& a) { return vb::Variant(Item(vb::CLng(a[0]))); },
        1, 1);
}

const std::string& WordStrings::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(5941, kNoMember);
    return m_items[static_cast<std::size_t>(index - 1)];
}

WordDocumentProperties::WordDocumentProperties(bool builtIn) : WordItems("DocumentProperties", 5) {
    if (!builtIn) return;
    std::vector<const char*> names(std::begin(kBuiltInDocumentProperties), std::end(kBuiltInDocumentProperties));
    names.insert(names.end(), std::begin(kWordBuiltInProperties), std::end(kWordBuiltInProperties));
    for (const char* name : names) {
        auto& p = add("DocumentProperty", name).set("Type", 4L);
        // Until the file gives it a value (setValue registers the plain getter).
        p.RegisterMember(
            "Value", vb::CallType::Get,
            [](std::vector<vb::Variant>&) -> vb::Variant {
                throw vb::Error(-2147467259, "Automation error\nUnspecified error");
            },
            0, 0);
    }
}

void WordDocumentProperties::setValue(const std::string& name, vb::Variant value, long type) {
    const auto count = static_cast<std::size_t>(Count());
    if (count < m_indexed) {
        m_byName.clear();
        m_indexed = 0;
    }
    for (auto item = begin() + static_cast<std::ptrdiff_t>(m_indexed); item != end(); ++item)
        m_byName.emplace((*item)->Name(), item->get());
    m_indexed = count;
    if (const auto found = m_byName.find(name); found != m_byName.end()) {
        found->second->set("Value", std::move(value)).set("Type", type);
        return;
    }
    auto& added = add("DocumentProperty", name);
    added.set("Value", std::move(value)).set("Type", type);
    m_byName.emplace(name, &added);
    ++m_indexed;
}

// ---- templates and documents ----------------------------------------------------------

WordTemplate::WordTemplate(std::string name, std::string fullName)
    : WordItem("Template"),
      m_builtIn(std::make_shared<WordDocumentProperties>(true)),
      m_custom(std::make_shared<WordDocumentProperties>(false)),
      m_autoText(newItems("AutoTextEntries")),
      m_listTemplates(newItems("ListTemplates")) {
    set("Name", std::move(name));
    set("FullName", std::move(fullName));
    const std::string full = FullName();
    const auto slash = full.find_last_of('\\');
    set("Path", slash == std::string::npos ? std::string() : full.substr(0, slash));
    registerCollection(*this, "BuiltInDocumentProperties", m_builtIn);
    registerCollection(*this, "CustomDocumentProperties", m_custom);
    registerCollection(*this, "AutoTextEntries", m_autoText);
    registerCollection(*this, "ListTemplates", m_listTemplates);
}

WordDocument::WordDocument(std::string name, std::string fullName, std::shared_ptr<office::CommandBars> bars)
    : WordItem("Document"),
      m_builtIn(std::make_shared<WordDocumentProperties>(true)),
      m_custom(std::make_shared<WordDocumentProperties>(false)),
      m_bars(bars) {
    set("Name", std::move(name));
    set("FullName", std::move(fullName));
    const std::string full = FullName();
    const auto slash = full.find_last_of('\\');
    set("Path", slash == std::string::npos ? std::string() : full.substr(0, slash));
    // The document's own module in its VBA project.
    set("CodeName", "ThisDocument");
    set("Saved", true);
    const std::pair<const char*, long> kinds[] = {
        {"Bookmarks", 5941},
        {"Fields", 5941},
        {"FormFields", 5941},
        {"Hyperlinks", 5941},
        {"Shapes", 5941},
        {"InlineShapes", 5941},
        {"Styles", 5941},
        {"Sections", 5941},
        {"Tables", 5941},
        {"Comments", 5941},
        {"Variables", 5825},
        {"ListTemplates", 5941},
        {"Subdocuments", 5941},
        {"SmartTags", 5941},
        {"StyleSheets", 5941},
        {"ReadabilityStatistics", 5941},
        {"TablesOfAuthoritiesCategories", 5941},
    };
    for (const auto& [kind, missing] : kinds) {
        auto c = newItems(kind, missing);
        m_c[kind] = c;
        m_order.push_back(kind);
        registerCollection(*this, kind, c);
    }
    int n = 0;
    for (const char* category : kAuthorityCategories) {
        ++n;
        m_c["TablesOfAuthoritiesCategories"]->add("TableOfAuthoritiesCategory", category).set("Index", n);
    }
    for (++n; n <= 16; ++n)
        m_c["TablesOfAuthoritiesCategories"]->add("TableOfAuthoritiesCategory", std::to_string(n)).set("Index", n);
    for (const char* statistic : kReadability) m_c["ReadabilityStatistics"]->add("ReadabilityStatistic", statistic);

    registerCollection(*this, "BuiltInDocumentProperties", m_builtIn);
    registerCollection(*this, "CustomDocumentProperties", m_custom);
    if (bars) registerCollection(*this, "CommandBars", bars);

    m_dataSource = std::make_shared<WordItem>("MailMergeDataSource");
    m_mailMerge = std::make_shared<WordItem>("MailMerge");
    m_mailMerge->set("MainDocumentType", -1L);  // wdNotAMergeDocument
    m_mailMerge->set("DataSource", m_dataSource);
    setDataSource("", {}, {});
    registerCollection(*this, "MailMerge", m_mailMerge);
    RegisterMember(
        "AttachedTemplate", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(m_template); }, 0,
        0);
}

std::shared_ptr<office::CommandBars> WordDocument::CommandBars() const {
    if (!m_bars) throw vb::Error(438);
    return m_bars;
}

void WordDocument::setAttachedTemplate(WordTemplatePtr t) {
    m_template = std::move(t);
}

void WordDocument::setDataSource(const std::string& name, const std::vector<std::string>& columns,
                                 const std::map<std::string, std::string>& mapped) {
    auto dataFields = newItems("MailMergeDataFields");
    auto fieldNames = newItems("MailMergeFieldNames");
    auto mappedFields = newItems("MappedDataFields");
    int n = 0;
    for (const auto& column : columns) {
        dataFields->add("MailMergeDataField", column).set("Index", ++n);
        fieldNames->add("MailMergeFieldName", column).set("Index", n);
    }
    n = 0;
    // Word maps its fields only onto a data source: a document that has none
    // has none of them either.
    if (!name.empty())
        for (const char* field : kMappedFields) {
            auto it = mapped.find(field);
            mappedFields->add("MappedDataField", field)
                .set("Index", ++n)
                .set("DataFieldName", it == mapped.end() ? std::string() : it->second);
        }
    m_dataSource->set("Name", name);
    m_dataSource->set("DataFields", dataFields);
    m_dataSource->set("FieldNames", fieldNames);
    m_dataSource->set("MappedDataFields", mappedFields);
    if (!name.empty()) m_mailMerge->set("MainDocumentType", 0L);  // wdFormLetters
}

// ---- the session ------------------------------------------------------------------------

WordSession::WordSession(office::Application& app)
    : m_app(app),
      m_documents(newItems("Documents", 4160)),
      m_templates(newItems("Templates")),
      m_dialogs(newItems("Dialogs")),
      m_recent(newItems("RecentFiles")) {
    m_normal = std::make_shared<WordTemplate>("Normal.dotm",
                                              "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Templates\\Normal.dotm");
    m_templates->adopt(m_normal);
    for (const auto& d : kDialogs)
        m_dialogs->add("Dialog", "", false).set("Type", d.number).set("CommandName", d.command);

    auto addins = newItems("AddIns");
    auto autoCaptions = newItems("AutoCaptions");
    for (const char* kind : {"Microsoft Word Document", "Microsoft Word Table", "Microsoft Excel Worksheet",
                             "Microsoft Excel Chart", "Bitmap Image"})
        autoCaptions->add("AutoCaption", kind).set("AutoInsert", false);
    auto captionLabels = newItems("CaptionLabels");
    for (const char* label : {"Equation", "Figure", "Table"}) captionLabels->add("CaptionLabel", label);
    auto dictionaries = newItems("Dictionaries");
    dictionaries->add("Dictionary", "CUSTOM.DIC").set("Path", "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\UProof");
    auto converters = newItems("FileConverters");
    converters->add("FileConverter", "Recover Text from Any File").set("FormatName", "Recover Text from Any File");
    converters->add("FileConverter", "Rich Text Format").set("FormatName", "Rich Text Format");
    converters->add("FileConverter", "Plain Text").set("FormatName", "Plain Text");
    auto languages = newItems("Languages");
    const std::pair<const char*, long> kLanguages[] = {{"English (U.S.)", 1033},
                                                       {"English (U.K.)", 2057},
                                                       {"French (France)", 1036},
                                                       {"German (Germany)", 1031},
                                                       {"Spanish (Spain)", 3082}};
    for (const auto& [name, id] : kLanguages) languages->add("Language", name).set("NameLocal", name).set("ID", id);
    auto tasks = newItems("Tasks");
    tasks->add("Task", "Microsoft Word");
    auto entries = newItems("AutoCorrectEntries");
    const std::pair<const char*, const char*> kEntries[] = {{"(c)", "\xC2\xA9"},      {"(r)", "\xC2\xAE"},
                                                            {"(tm)", "\xE2\x84\xA2"}, {"adn", "and"},
                                                            {"recieve", "receive"},   {"teh", "the"}};
    for (const auto& [name, value] : kEntries) entries->add("AutoCorrectEntry", name).set("Value", value);
    auto firstLetter = newItems("FirstLetterExceptions");
    for (const char* e : {"a.", "abbr.", "approx.", "e.g.", "etc.", "i.e.", "no.", "vs."})
        firstLetter->add("FirstLetterException", e);
    auto twoCaps = newItems("TwoInitialCapsExceptions");
    auto otherCorrections = newItems("OtherCorrectionsExceptions");
    auto hangul = newItems("HangulAndAlphabetExceptions");
    auto autoCorrect = std::make_shared<WordItem>("AutoCorrect");
    autoCorrect->set("Entries", entries)
        .set("FirstLetterExceptions", firstLetter)
        .set("TwoInitialCapsExceptions", twoCaps)
        .set("OtherCorrectionsExceptions", otherCorrections)
        .set("HangulAndAlphabetExceptions", hangul);
    const std::vector<std::string> fonts(std::begin(kFonts), std::end(kFonts));
    auto fontNames = std::make_shared<WordStrings>("FontNames", fonts);
    auto landscape = std::make_shared<WordStrings>("FontNames", fonts);
    auto portrait = std::make_shared<WordStrings>("FontNames", fonts);
    auto customLabels = newItems("CustomLabels");
    auto mailingLabel = std::make_shared<WordItem>("MailingLabel");
    mailingLabel->set("CustomLabels", customLabels);
    auto signatureEntries = newItems("EmailSignatureEntries");
    auto signature = std::make_shared<WordItem>("EmailSignature");
    signature->set("EmailSignatureEntries", signatureEntries);
    auto emailOptions = std::make_shared<WordItem>("EmailOptions");
    emailOptions->set("EmailSignature", signature);

    m_appCollections = {
        {"Documents", m_documents},
        {"Templates", m_templates},
        {"AddIns", addins},
        {"RecentFiles", m_recent},
        {"AutoCaptions", autoCaptions},
        {"CaptionLabels", captionLabels},
        {"CustomDictionaries", dictionaries},
        {"Dialogs", m_dialogs},
        {"FileConverters", converters},
        {"Languages", languages},
        {"Tasks", tasks},
        {"AutoCorrect.Entries", entries},
        {"AutoCorrect.FirstLetterExceptions", firstLetter},
        {"AutoCorrect.TwoInitialCapsExceptions", twoCaps},
        {"AutoCorrect.OtherCorrectionsExceptions", otherCorrections},
        {"AutoCorrect.HangulAndAlphabetExceptions", hangul},
        {"FontNames", fontNames},
        {"LandscapeFontNames", landscape},
        {"PortraitFontNames", portrait},
        {"MailingLabel.CustomLabels", customLabels},
        {"EmailOptions.EmailSignature.EmailSignatureEntries", signatureEntries},
    };
    for (const auto& [name, collection] : m_appCollections)
        if (name.find('.') == std::string::npos && name != "Dialogs") registerCollection(app, name, collection);
    registerCollection(app, "AutoCorrect", autoCorrect);
    registerCollection(app, "MailingLabel", mailingLabel);
    registerCollection(app, "EmailOptions", emailOptions);
    registerCollection(app, "NormalTemplate", m_normal);
    // Dialogs is a collection, and Dialogs(n) its item: VB sends both through
    // the one property.
    app.RegisterMember(
        "Dialogs", vb::CallType::Get,
        [this](std::vector<vb::Variant>& a) {
            if (vb::IsMissing(a[0])) return vb::Variant(m_dialogs);
            return vb::Variant(Dialog(vb::CLng(a[0])));
        },
        0, 1);
    app.RegisterMember(
        "ActiveDocument", vb::CallType::Get,
        [this](std::vector<vb::Variant>&) { return vb::Variant(ActiveDocument()); }, 0, 0);
    app.RegisterMember(
        "CommandBars", vb::CallType::Get, [&app](std::vector<vb::Variant>&) { return vb::Variant(app.CommandBars()); },
        0, 0);
}

WordItemPtr WordSession::Dialog(long index) const {
    for (const auto& d : *m_dialogs)
        if (vb::CLng(d->get("Type")) == index) return d;
    throw vb::Error(5941, kNoMember);
}

WordDocumentPtr WordSession::ActiveDocument() const {
    if (!m_active) throw vb::Error(4248, "This command is not available because no document is open.");
    return m_active;
}

std::vector<std::pair<std::string, vb::ObjectPtr>> WordSession::collections() const {
    return m_appCollections;
}

WordTemplatePtr WordSession::templateFor(const std::string& path) {
    for (const auto& t : *m_templates)
        if (vb::textEquals(vb::CStr(t->get("FullName")), path)) return std::static_pointer_cast<WordTemplate>(t);
    return nullptr;
}

WordDocumentPtr WordSession::Open(const std::string& path) {
    for (const auto& d : *m_documents) {
        if (vb::textEquals(vb::CStr(d->get("FullName")), path)) {
            m_active = std::static_pointer_cast<WordDocument>(d);
            return m_active;
        }
    }
    const WordFile file = readWordFile(path);
    auto doc = std::make_shared<WordDocument>(fileNameOf(path), path, m_app.CommandBars());
    fillDocument(*doc, file);
    if (isTemplatePath(path)) {
        auto t = templateFor(path);
        if (!t) {
            t = std::make_shared<WordTemplate>(fileNameOf(path), path);
            fillTemplate(*t, file);
        }
        doc->setAttachedTemplate(t);
    } else {
        doc->setAttachedTemplate(m_normal);
        // The template the document names, when the session can read it;
        // Word falls back on Normal when it cannot.
        const std::string& attached = file.attachedTemplate;
        if (!attached.empty() && !vb::textEquals(attached, path)) {
            if (auto t = templateFor(attached)) {
                doc->setAttachedTemplate(t);
            } else {
                try {
                    const WordFile templateFile = readWordFile(attached);
                    t = std::make_shared<WordTemplate>(fileNameOf(attached), attached);
                    fillTemplate(*t, templateFile);
                    doc->setAttachedTemplate(t);
                } catch (const vb::Error&) {
                }
            }
        }
    }
    // Templates: Normal first, then each template in use, once.
    m_templates->clear();
    std::vector<WordTemplatePtr> seen{m_normal};
    for (const auto& d : *m_documents) {
        auto t = std::static_pointer_cast<WordDocument>(d)->AttachedTemplate();
        if (t && std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
    }
    if (auto t = doc->AttachedTemplate(); t && std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
    m_documents->adopt(doc);
    for (const auto& t : seen) m_templates->adopt(t);
    const std::string folder = path.substr(0, path.size() - fileNameOf(path).size());
    m_recent->add("RecentFile", fileNameOf(path))
        .set("Path", folder.empty() ? folder : folder.substr(0, folder.size() - 1));
    m_active = doc;
    m_app.documentsChanged();
    return doc;
}

std::vector<std::string> WordSession::filesNamed() const {
    std::vector<std::string> files;
    for (const auto& d : *m_documents) {
        const auto& doc = static_cast<const WordDocument&>(*d);
        files.push_back(doc.FullName());
        if (const auto t = doc.AttachedTemplate()) files.push_back(t->FullName());
        files.push_back(vb::CStr(doc.MailMergeDataSource()->get("Name")));
    }
    return files;
}

}  // namespace office
