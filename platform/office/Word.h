#pragma once
// Word's object model as the add-in reads it: the open documents and the
// templates, each read from its Open XML file (.docx, .docm, .dotx, .dotm),
// and the application's own collections (dialogs, fonts, languages ...).
//
// The add-in calls most of these members by name (late bound), so every
// object registers the members the real one has, and only those: asking a
// Section for "Name" raises 438 as Word's would, which is how the add-in
// learns that a kind of object has no name. Collections are 1-based; an item
// is found by number or by name (letter case ignored). What Word raises:
//   5941  a collection has no such member (number or name)
//   4160  Documents(name) names no open document ("Bad file name.")
//   4248  ActiveDocument while no document is open
//   5825  Variables(name) names no variable ("Object has been deleted.")
//   5     a document property collection has no such property
//   5174  opening a file that is not there (the path named)
//   5792  opening a file that cannot be read: not a zip, a part missing or
//         not well-formed XML (the file named); the session goes on as it was
// Nothing is ever written back to a user's file: the files are only read.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace office {

class Application;
class CommandBars;

// One member of a Word collection (Bookmark, Style, Variable, Field ...): a
// TypeName and the properties the real class has, each callable by name.
class WordItem : public vb::Object {
public:
    explicit WordItem(std::string typeName) : m_typeName(std::move(typeName)) {}
    std::string TypeName() const override { return m_typeName; }

    // Name, and Style's NameLocal; 438 for a kind without that property.
    std::string Name() const { return vb::CStr(get("Name")); }
    std::string NameLocal() const { return vb::CStr(get("NameLocal")); }
    // Any property by name (438 when the kind lacks it).
    vb::Variant get(const std::string& property) const;
    bool has(const std::string& property) const;

    // ---- ours ------------------------------------------------------------------
    // Sets a property and makes it callable by name (read-only, as the add-in
    // never writes them).
    WordItem& set(const std::string& property, vb::Variant value);
    // The properties in the order they were set (for printing).
    const std::vector<std::pair<std::string, vb::Variant>>& properties() const { return m_props; }

private:
    std::string m_typeName;
    std::vector<std::pair<std::string, vb::Variant>> m_props;
};
using WordItemPtr = std::shared_ptr<WordItem>;

// A Word collection: Count, Item(number or name); iterable in order.
class WordItems : public vb::Object {
public:
    // missingError: what Item raises for a member that is not there.
    explicit WordItems(std::string typeName, long missingError = 5941);
    std::string TypeName() const override { return m_typeName; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // A number is 1-based; text is matched against Name without regard to case.
    WordItemPtr Item(const vb::Variant& index) const;
    std::vector<WordItemPtr>::const_iterator begin() const { return m_items.begin(); }
    std::vector<WordItemPtr>::const_iterator end() const { return m_items.end(); }

    // ---- ours ------------------------------------------------------------------
    // A new item of the collection's item kind with its Name set (when given).
    WordItem& add(const std::string& itemType, const std::string& name = {});
    WordItem& add(const std::string& itemType, const std::string& name, bool withName);
    void adopt(WordItemPtr item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }

private:
    std::string m_typeName;
    long m_missingError;
    std::vector<WordItemPtr> m_items;
};
using WordItemsPtr = std::shared_ptr<WordItems>;

// Word's strings collections (FontNames, LandscapeFontNames ...): Count and
// Item(i) giving the text.
class WordStrings : public vb::Object {
public:
    WordStrings(std::string typeName, std::vector<std::string> items);
    std::string TypeName() const override { return m_typeName; }
    long Count() const { return static_cast<long>(m_items.size()); }
    const std::string& Item(long index) const;

private:
    std::string m_typeName;
    std::vector<std::string> m_items;
};

// Office's DocumentProperties: BuiltInDocumentProperties lists every built-in
// property whether the file gives it a value or not; reading the Value of one
// without a value raises -2147467259, as Office's does.
class WordDocumentProperties : public WordItems {
public:
    explicit WordDocumentProperties(bool builtIn);
    // ours: sets (or adds, for custom ones) a property's value; type is
    // Office's msoPropertyType (1 number, 2 Boolean, 3 date, 4 string, 5 float).
    // The property is found by name through an index, so that a document of
    // tens of thousands of custom properties loads in time linear in them.
    void setValue(const std::string& name, vb::Variant value, long type);

private:
    // The properties by name (letter case aside), the first of a name; kept
    // for the first m_indexed items, which only grow between two calls (a
    // collection emptied since is indexed again).
    std::unordered_map<std::string, WordItem*, vb::TextHash, vb::TextEqual> m_byName;
    std::size_t m_indexed = 0;
};

// A template: one opened with its file (AutoTextEntries from its glossary),
// or Normal.
class WordTemplate : public WordItem {
public:
    WordTemplate(std::string name, std::string fullName);
    std::string FullName() const { return vb::CStr(get("FullName")); }
    const std::shared_ptr<WordDocumentProperties>& BuiltInDocumentProperties() const { return m_builtIn; }
    const std::shared_ptr<WordDocumentProperties>& CustomDocumentProperties() const { return m_custom; }
    const WordItemsPtr& AutoTextEntries() const { return m_autoText; }
    const WordItemsPtr& ListTemplates() const { return m_listTemplates; }

private:
    std::shared_ptr<WordDocumentProperties> m_builtIn;
    std::shared_ptr<WordDocumentProperties> m_custom;
    WordItemsPtr m_autoText, m_listTemplates;
};
using WordTemplatePtr = std::shared_ptr<WordTemplate>;

// An open document.
class WordDocument : public WordItem {
public:
    WordDocument(std::string name, std::string fullName, std::shared_ptr<office::CommandBars> bars);
    std::string FullName() const { return vb::CStr(get("FullName")); }
    std::string CodeName() const { return vb::CStr(get("CodeName")); }

    const WordItemsPtr& Bookmarks() const { return m_c.at("Bookmarks"); }
    const WordItemsPtr& Fields() const { return m_c.at("Fields"); }
    const WordItemsPtr& FormFields() const { return m_c.at("FormFields"); }
    const WordItemsPtr& Hyperlinks() const { return m_c.at("Hyperlinks"); }
    const WordItemsPtr& Shapes() const { return m_c.at("Shapes"); }
    const WordItemsPtr& InlineShapes() const { return m_c.at("InlineShapes"); }
    const WordItemsPtr& Styles() const { return m_c.at("Styles"); }
    const WordItemsPtr& Sections() const { return m_c.at("Sections"); }
    const WordItemsPtr& Tables() const { return m_c.at("Tables"); }
    const WordItemsPtr& Comments() const { return m_c.at("Comments"); }
    const WordItemsPtr& Variables() const { return m_c.at("Variables"); }
    const WordItemsPtr& ListTemplates() const { return m_c.at("ListTemplates"); }
    const WordItemsPtr& Subdocuments() const { return m_c.at("Subdocuments"); }
    const WordItemsPtr& SmartTags() const { return m_c.at("SmartTags"); }
    const WordItemsPtr& StyleSheets() const { return m_c.at("StyleSheets"); }
    const WordItemsPtr& ReadabilityStatistics() const { return m_c.at("ReadabilityStatistics"); }
    const WordItemsPtr& TablesOfAuthoritiesCategories() const { return m_c.at("TablesOfAuthoritiesCategories"); }
    const std::shared_ptr<WordDocumentProperties>& BuiltInDocumentProperties() const { return m_builtIn; }
    const std::shared_ptr<WordDocumentProperties>& CustomDocumentProperties() const { return m_custom; }
    // MailMerge.DataSource with Name, DataFields, FieldNames, MappedDataFields.
    const WordItemPtr& MailMerge() const { return m_mailMerge; }
    const WordItemPtr& MailMergeDataSource() const { return m_dataSource; }
    WordTemplatePtr AttachedTemplate() const { return m_template; }
    // The command bars Word shows the document with; 438 for a document made
    // without any (as by name).
    std::shared_ptr<office::CommandBars> CommandBars() const;

    // ---- ours ------------------------------------------------------------------
    void setAttachedTemplate(WordTemplatePtr t);
    // The data source's file and its columns ("" and none: no data source).
    void setDataSource(const std::string& name, const std::vector<std::string>& columns,
                       const std::map<std::string, std::string>& mapped);
    // Every collection of the document by its property name, in a fixed order.
    const std::vector<std::string>& collectionNames() const { return m_order; }
    const WordItemsPtr& collection(const std::string& name) const { return m_c.at(name); }

private:
    std::map<std::string, WordItemsPtr> m_c;
    std::vector<std::string> m_order;
    std::shared_ptr<WordDocumentProperties> m_builtIn;
    std::shared_ptr<WordDocumentProperties> m_custom;
    WordItemPtr m_mailMerge, m_dataSource;
    WordTemplatePtr m_template;
    std::shared_ptr<office::CommandBars> m_bars;
};
using WordDocumentPtr = std::shared_ptr<WordDocument>;

// Word's part of an Application: what Word holds in a session. The
// Application registers these members by name when its host is Word.
class WordSession {
public:
    explicit WordSession(office::Application& app);
    WordSession(const WordSession&) = delete;
    WordSession& operator=(const WordSession&) = delete;

    const WordItemsPtr& Documents() const { return m_documents; }
    // 4248 while no document is open.
    WordDocumentPtr ActiveDocument() const;
    const WordItemsPtr& Templates() const { return m_templates; }
    const WordTemplatePtr& NormalTemplate() const { return m_normal; }
    // Dialogs(wdDialog number).CommandName; 5941 for a number Word lacks.
    const WordItemsPtr& Dialogs() const { return m_dialogs; }
    WordItemPtr Dialog(long index) const;
    const WordItemsPtr& RecentFiles() const { return m_recent; }
    // Every application collection by its property name (Documents,
    // AddIns, FontNames ... and AutoCorrect's lists), for printing.
    std::vector<std::pair<std::string, vb::ObjectPtr>> collections() const;

    // Documents.Open: reads the file at a Windows path of the session's
    // drives and makes it the active document; a template file opens as a
    // document and joins Templates too. 5174 when the file is not there,
    // 5792 naming the file when it cannot be read. Opening an open document
    // again activates it.
    WordDocumentPtr Open(const std::string& path);
    // The files Word holds open, by Windows path: each document, the
    // template it is attached to and its mail merge's data source.
    std::vector<std::string> filesNamed() const;

private:
    WordTemplatePtr templateFor(const std::string& path);
    office::Application& m_app;
    WordItemsPtr m_documents, m_templates, m_dialogs, m_recent;
    WordDocumentPtr m_active;
    WordTemplatePtr m_normal;
    std::vector<std::pair<std::string, vb::ObjectPtr>> m_appCollections;
};

}  // namespace office
