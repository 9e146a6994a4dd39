#pragma once
// CWord: the Word enumerator's one creatable class ("Dravelin.CWord"). The
// object-name picker creates it by ProgID when its host is Word and calls its
// members by name (any letter case, as IDispatch matches names): the names of
// a document's objects, how many items a named collection of a document or
// template holds, and the collections themselves. It keeps no state.
//
// Reads go through Word's typed classes (office::WordDocument, WordTemplate,
// WordItem) where Word's own object library has the member, and by member
// name otherwise (SmartTags, StyleSheets, MappedDataFields, objects of
// classes not named here). An argument declared as a Document or Template
// refuses any other object with 13 before the member runs; past that, no
// member raises: a name it cannot read is "", a count 0, a collection Nothing.

#include <string>

#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace quorvix {

class CWord : public vb::Object {
public:
    CWord();
    std::string TypeName() const override { return "CWord"; }

    // Hand their argument back, typed (13 for another class).
    vb::Variant Document(const vb::Variant& vobj) const;
    vb::Variant Template(const vb::Variant& vobj) const;

    // The object's Name, FullName, CodeName and NameLocal: through its class
    // where the class has the property, else (and when that read gives
    // nothing) by name; "" when neither read gives one.
    std::string ObjectName(const vb::Variant& vobj) const;
    std::string ObjectFullName(const vb::Variant& vobj) const;
    std::string ObjectCodeName(const vb::Variant& vobj) const;
    std::string ObjectNameLocal(const vb::Variant& vobj) const;

    // The number of items of the collection the picker names (its node
    // names: "Shapes", "AutoTextEntries" ...; matched exactly) of a document
    // or template; 0 for a name not known, a collection the object lacks, or
    // any failure.
    long ObjectCount(const vb::Variant& vstrObjectName, const vb::Variant& vobjDocument) const;

    // The collection getters, in the picker's order of nodes: Nothing when
    // the collection cannot be read.
    vb::Variant Shapes(const vb::Variant& vobjDocument) const;
    vb::Variant Bookmarks(const vb::Variant& vobjDocument) const;
    vb::Variant DocumentBuiltInDocumentProperties(const vb::Variant& vobjDocument) const;
    vb::Variant TemplateBuiltInDocumentProperties(const vb::Variant& vobjTemplate) const;
    vb::Variant DocumentCustomDocumentProperties(const vb::Variant& vobjDocument) const;
    vb::Variant TemplateCustomDocumentProperties(const vb::Variant& vobjTemplate) const;
    vb::Variant CommandBars(const vb::Variant& vobjDocument) const;
    vb::Variant FormFields(const vb::Variant& vobjDocument) const;
    vb::Variant Hyperlinks(const vb::Variant& vobjDocument) const;
    vb::Variant DocumentListTemplates(const vb::Variant& vobjDocument) const;
    vb::Variant ReadabilityStatistics(const vb::Variant& vobjDocument) const;
    vb::Variant SmartTags(const vb::Variant& vobjDocument) const;
    vb::Variant Styles(const vb::Variant& vobjDocument) const;
    vb::Variant StyleSheets(const vb::Variant& vobjDocument) const;
    vb::Variant Subdocuments(const vb::Variant& vobjDocument) const;
    vb::Variant TablesOfAuthoritiesCategories(const vb::Variant& vobjDocument) const;
    vb::Variant Variables(const vb::Variant& vobjDocument) const;
    vb::Variant MailMergeDataFields(const vb::Variant& vobjDocument) const;
    vb::Variant MailMergeFieldNames(const vb::Variant& vobjDocument) const;
    vb::Variant MailMergeMappedDataFields(const vb::Variant& vobjDocument) const;
    vb::Variant AutoTextEntries(const vb::Variant& vobjTemplate) const;
    vb::Variant TemplateListTemplates(const vb::Variant& vobjTemplate) const;
};

}  // namespace quorvix
