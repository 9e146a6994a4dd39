#include "src/enumerators/word/CWord.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/office/CommandBars.h"
#include "platform/office/Word.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Nothing.h"

namespace quorvix {

namespace {

using office::WordDocument;
using office::WordItem;
using office::WordItems;
using office::WordTemplate;

// What a typed variable holding Nothing gives when a member is read from it.
using vb::notNothing;

// A property read by name (late bound).
vb::Variant byName(const vb::ObjectPtr& obj, const std::string& member) {
    return vb::CallByName(obj, member, vb::VbGet);
}

// A Word collection read from its parent, held as the collection's class.
std::shared_ptr<WordItems> asItems(const vb::Variant& value) {
    return notNothing(vb::argumentAs<WordItems>(value));
}

// The object held as a member of one of Word's classes (Set shp = vobj; 13
// when it is none) and read from.
std::shared_ptr<WordItem> asItem(const vb::ObjectPtr& obj) {
    return notNothing(vb::argumentAs<WordItem>(obj));
}

bool isOneOf(const std::string& typeName, std::initializer_list<std::string_view> names) {
    for (auto name : names)
        if (typeName == name) return true;
    return false;
}

// The four name readers' shape: the read for the object's type, left at its
// first error (On Error GoTo); then, when it gave nothing, the same property
// by name under On Error Resume Next; "" when neither gives one. Nothing of
// either read reaches the caller.
std::string readName(const vb::ObjectPtr& obj, const std::string& property,
                     const std::function<std::string(const std::string& typeName)>& typedRead) {
    std::string result;
    vb::trapSilent([&] { result = typedRead(obj ? obj->TypeName() : "Nothing"); });
    if (result.empty()) vb::ResumeNext()([&] { result = vb::CStr(byName(obj, property)); });
    return result;
}

// A collection getter's body, the argument checked by the caller: any error
// inside leaves it with no object.
vb::Variant orNothing(const std::function<vb::Variant()>& read) {
    vb::Variant result(nullptr);
    vb::trapSilent([&] { result = read(); });
    return result;
}

}  // namespace

CWord::CWord() {
    // Every member is callable by name with exactly its arguments.
    auto one = [this](const char* name, vb::Variant (CWord::*fn)(const vb::Variant&) const) {
        RegisterMember(
            name, vb::CallType::Method, [this, fn](std::vector<vb::Variant>& a) { return (this->*fn)(a[0]); }, 1, 1);
    };
    auto text = [this](const char* name, std::string (CWord::*fn)(const vb::Variant&) const) {
        RegisterMember(
            name, vb::CallType::Method,
            [this, fn](std::vector<vb::Variant>& a) { return vb::Variant((this->*fn)(a[0])); }, 1, 1);
    };
    one("Document", &CWord::Document);
    one("Template", &CWord::Template);
    text("ObjectName", &CWord::ObjectName);
    text("ObjectFullName", &CWord::ObjectFullName);
    text("ObjectCodeName", &CWord::ObjectCodeName);
    text("ObjectNameLocal", &CWord::ObjectNameLocal);
    RegisterMember(
        "ObjectCount", vb::CallType::Method,
        [this](std::vector<vb::Variant>& a) { return vb::Variant(ObjectCount(a[0], a[1])); }, 2, 2);
    one("Shapes", &CWord::Shapes);
    one("Bookmarks", &CWord::Bookmarks);
    one("DocumentBuiltInDocumentProperties", &CWord::DocumentBuiltInDocumentProperties);
    one("TemplateBuiltInDocumentProperties", &CWord::TemplateBuiltInDocumentProperties);
    one("DocumentCustomDocumentProperties", &CWord::DocumentCustomDocumentProperties);
    one("TemplateCustomDocumentProperties", &CWord::TemplateCustomDocumentProperties);
    one("CommandBars", &CWord::CommandBars);
    one("FormFields", &CWord::FormFields);
    one("Hyperlinks", &CWord::Hyperlinks);
    one("DocumentListTemplates", &CWord::DocumentListTemplates);
    one("ReadabilityStatistics", &CWord::ReadabilityStatistics);
    one("SmartTags", &CWord::SmartTags);
    one("Styles", &CWord::Styles);
    one("StyleSheets", &CWord::StyleSheets);
    one("Subdocuments", &CWord::Subdocuments);
    one("TablesOfAuthoritiesCategories", &CWord::TablesOfAuthoritiesCategories);
    one("Variables", &CWord::Variables);
    one("MailMergeDataFields", &CWord::MailMergeDataFields);
    one("MailMergeFieldNames", &CWord::MailMergeFieldNames);
    one("MailMergeMappedDataFields", &CWord::MailMergeMappedDataFields);
    one("AutoTextEntries", &CWord::AutoTextEntries);
    one("TemplateListTemplates", &CWord::TemplateListTemplates);
}

vb::Variant CWord::Document(const vb::Variant& vobj) const {
    return vb::argumentAs<WordDocument>(vobj);
}

vb::Variant CWord::Template(const vb::Variant& vobj) const {
    return vb::argumentAs<WordTemplate>(vobj);
}

// ---- names ---------------------------------------------------------------------------

std::string CWord::ObjectName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return readName(obj, "Name", [&](const std::string& typeName) -> std::string {
        // The classes of Word's library that have a Name.
        if (isOneOf(typeName, {"Document", "Template", "Shape", "Hyperlink", "Bookmark", "FormField", "ListTemplate",
                               "ReadabilityStatistic", "Subdocument", "TableOfAuthoritiesCategory", "Variable",
                               "MailMergeDataField", "MailMergeDataSource", "MailMergeFieldName", "AutoTextEntry"}))
            return asItem(obj)->Name();
        return vb::CStr(byName(obj, "Name"));
    });
}

std::string CWord::ObjectFullName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return readName(obj, "FullName", [&](const std::string& typeName) -> std::string {
        if (typeName == "Document") return vb::argumentAs<WordDocument>(obj)->FullName();
        if (typeName == "Template") return vb::argumentAs<WordTemplate>(obj)->FullName();
        return vb::CStr(byName(obj, "FullName"));
    });
}

std::string CWord::ObjectCodeName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return readName(obj, "CodeName", [&](const std::string& typeName) -> std::string {
        if (typeName == "Document") return vb::argumentAs<WordDocument>(obj)->CodeName();
        return vb::CStr(byName(obj, "CodeName"));
    });
}

std::string CWord::ObjectNameLocal(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return readName(obj, "NameLocal", [&](const std::string& typeName) -> std::string {
        if (typeName == "Style") return asItem(obj)->NameLocal();
        return vb::CStr(byName(obj, "NameLocal"));
    });
}

// ---- counts --------------------------------------------------------------------------

namespace {

// The count behind ObjectCount; any error reaches ObjectCount's trap.
long countOf(const std::string& name, const vb::ObjectPtr& obj) {
    // Held as a document, as a template, or as neither: a read from the
    // kind the object is not held as fails (Nothing.Shapes).
    std::shared_ptr<WordDocument> doc;
    std::shared_ptr<WordTemplate> tpl;
    const std::string typeName = obj ? obj->TypeName() : "Nothing";
    if (typeName == "Document") doc = vb::argumentAs<WordDocument>(obj);
    if (typeName == "Template") tpl = vb::argumentAs<WordTemplate>(obj);
    auto countByName = [](const vb::Variant& collection) { return vb::CLng(byName(collection.object(), "Count")); };

    if (name == "Shapes") return notNothing(doc)->Shapes()->Count();
    if (name == "Hyperlinks") return notNothing(doc)->Hyperlinks()->Count();
    if (name == "Bookmarks") return notNothing(doc)->Bookmarks()->Count();
    if (name == "FormFields") return notNothing(doc)->FormFields()->Count();
    if (name == "ListTemplates")
        return typeName == "Document" ? notNothing(doc)->ListTemplates()->Count()
                                      : notNothing(tpl)->ListTemplates()->Count();
    if (name == "ReadabilityStatistics") return notNothing(doc)->ReadabilityStatistics()->Count();
    if (name == "Subdocuments") return notNothing(doc)->Subdocuments()->Count();
    if (name == "TablesOfAuthoritiesCategories") return notNothing(doc)->TablesOfAuthoritiesCategories()->Count();
    if (name == "Variables") return notNothing(doc)->Variables()->Count();
    if (name == "Styles") return notNothing(doc)->Styles()->Count();
    if (name == "MailMergeDataFields")
        return asItems(notNothing(doc)->MailMergeDataSource()->get("DataFields"))->Count();
    if (name == "MailMergeFieldNames")
        return asItems(notNothing(doc)->MailMergeDataSource()->get("FieldNames"))->Count();
    if (name == "MappedDataFields")
        return countByName(
            byName(byName(byName(obj, "MailMerge").object(), "DataSource").object(), "MappedDataFields"));
    if (name == "AutoTextEntries") return notNothing(tpl)->AutoTextEntries()->Count();
    if (name == "BuiltInDocumentProperties")
        return countByName(doc ? vb::Variant(doc->BuiltInDocumentProperties())
                               : vb::Variant(notNothing(tpl)->BuiltInDocumentProperties()));
    if (name == "CustomDocumentProperties")
        return countByName(doc ? vb::Variant(doc->CustomDocumentProperties())
                               : vb::Variant(notNothing(tpl)->CustomDocumentProperties()));
    if (name == "CommandBars") return notNothing(doc)->CommandBars()->Count();
    if (name == "SmartTags") return countByName(byName(obj, "SmartTags"));
    if (name == "StyleSheets") return countByName(byName(obj, "StyleSheets"));
    return 0;  // a name not in the list
}

}  // namespace

long CWord::ObjectCount(const vb::Variant& vstrObjectName, const vb::Variant& vobjDocument) const {
    const std::string name = vb::CStr(vstrObjectName);
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjDocument);
    long count = 0;
    vb::trapSilent([&] { count = countOf(name, obj); });
    return count;
}

// ---- collections ---------------------------------------------------------------------

vb::Variant CWord::Shapes(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Shapes()); });
}

vb::Variant CWord::Bookmarks(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Bookmarks()); });
}

vb::Variant CWord::DocumentBuiltInDocumentProperties(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->BuiltInDocumentProperties()); });
}

vb::Variant CWord::TemplateBuiltInDocumentProperties(const vb::Variant& vobjTemplate) const {
    auto tpl = vb::argumentAs<WordTemplate>(vobjTemplate);
    return orNothing([&] { return vb::Variant(notNothing(tpl)->BuiltInDocumentProperties()); });
}

vb::Variant CWord::DocumentCustomDocumentProperties(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->CustomDocumentProperties()); });
}

vb::Variant CWord::TemplateCustomDocumentProperties(const vb::Variant& vobjTemplate) const {
    auto tpl = vb::argumentAs<WordTemplate>(vobjTemplate);
    return orNothing([&] { return vb::Variant(notNothing(tpl)->CustomDocumentProperties()); });
}

vb::Variant CWord::CommandBars(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->CommandBars()); });
}

vb::Variant CWord::FormFields(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->FormFields()); });
}

vb::Variant CWord::Hyperlinks(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Hyperlinks()); });
}

vb::Variant CWord::DocumentListTemplates(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->ListTemplates()); });
}

vb::Variant CWord::ReadabilityStatistics(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->ReadabilityStatistics()); });
}

vb::Variant CWord::SmartTags(const vb::Variant& vobjDocument) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjDocument);
    return orNothing([&] { return byName(obj, "SmartTags"); });
}

vb::Variant CWord::Styles(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Styles()); });
}

vb::Variant CWord::StyleSheets(const vb::Variant& vobjDocument) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjDocument);
    return orNothing([&] { return byName(obj, "StyleSheets"); });
}

vb::Variant CWord::Subdocuments(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Subdocuments()); });
}

vb::Variant CWord::TablesOfAuthoritiesCategories(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->TablesOfAuthoritiesCategories()); });
}

vb::Variant CWord::Variables(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(notNothing(doc)->Variables()); });
}

vb::Variant CWord::MailMergeDataFields(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(asItems(notNothing(doc)->MailMergeDataSource()->get("DataFields"))); });
}

vb::Variant CWord::MailMergeFieldNames(const vb::Variant& vobjDocument) const {
    auto doc = vb::argumentAs<WordDocument>(vobjDocument);
    return orNothing([&] { return vb::Variant(asItems(notNothing(doc)->MailMergeDataSource()->get("FieldNames"))); });
}

vb::Variant CWord::MailMergeMappedDataFields(const vb::Variant& vobjDocument) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjDocument);
    return orNothing(
        [&] { return byName(byName(byName(obj, "MailMerge").object(), "DataSource").object(), "MappedDataFields"); });
}

vb::Variant CWord::AutoTextEntries(const vb::Variant& vobjTemplate) const {
    auto tpl = vb::argumentAs<WordTemplate>(vobjTemplate);
    return orNothing([&] { return vb::Variant(notNothing(tpl)->AutoTextEntries()); });
}

vb::Variant CWord::TemplateListTemplates(const vb::Variant& vobjTemplate) const {
    auto tpl = vb::argumentAs<WordTemplate>(vobjTemplate);
    return orNothing([&] { return vb::Variant(notNothing(tpl)->ListTemplates()); });
}

}  // namespace quorvix
