#pragma once
// An Access database as the add-in reads it: one SQLite file whose tables and
// views are the database's tables and queries, seen through DAO
// (CurrentDb.TableDefs / QueryDefs / Fields / Properties). ADOX and ADODB
// read the same file (AccessAdo.h).
//
// The file is opened read-only unless a caller asks to write: reading a
// user's database never changes it. Table and view names go into SQL only as
// bound parameters (the pragma table functions take them) or as quoted
// identifiers (quoteIdentifier), never spliced in as they are.
//
// Type codes: SQLite keeps the type a column was declared with; the DAO type
// is read from that name the way Access's own DDL spells its types (COUNTER,
// TEXT(50), MEMO, YESNO, CURRENCY, DATETIME ...), falling back on SQLite's
// affinity rules for other names. An INTEGER PRIMARY KEY (SQLite's row id)
// or a COUNTER column is an auto-number field (Attributes has dbAutoIncrField).
// DAO's collections are 0-based and raise 3265 for a name or index they lack.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

struct sqlite3;

namespace office {

// DAO's DataTypeEnum and FieldAttributeEnum, the members the add-in reads.
namespace dao {
inline constexpr int dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
                     dbDate = 8, dbBinary = 9, dbText = 10, dbLongBinary = 11, dbMemo = 12, dbGUID = 15, dbBigInt = 16,
                     dbDecimal = 20;
inline constexpr long dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16;
inline constexpr long dbSystemObject = -2147483646;
inline constexpr int dbQSelect = 0;
}  // namespace dao

// A column as the file's catalogue describes it.
struct ColumnInfo {
    std::string name;
    std::string declaredType;  // as written in CREATE TABLE ("" when none)
    bool autoNumber = false;
    bool required = false;
};

// A table or view, in the order the file's catalogue lists them.
struct RelationInfo {
    std::string name;
    bool isView = false;
    std::string sql;  // the CREATE statement
};

// Rows a query gave back, with its column names.
struct QueryResult {
    std::vector<std::string> names;
    std::vector<std::vector<vb::Variant>> rows;
};

// The open SQLite file behind a database. Shared by every DAO, ADOX and ADO
// object made from it; closed when the last one goes.
class DatabaseFile {
public:
    // Opens the file. Errors (the host's): 7866 when there is no such file,
    // 2239 when it is not a database (not SQLite, or damaged), 3045 when
    // another program holds it locked (opened exclusively), each naming the
    // file.
    static std::shared_ptr<DatabaseFile> open(const std::string& path, bool writable = false);
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    const std::string& path() const { return m_path; }
    bool writable() const { return m_writable; }

    // Tables and views; SQLite's own internal tables are left out.
    std::vector<RelationInfo> relations() const;
    // Whether a table or view has that name (letter case counts, as in relations()).
    bool hasRelation(const std::string& name) const;
    // The schema's version: a list made of relations() holds while it is
    // the same (it changes with every change of the schema, from this
    // connection or another).
    long long schemaVersion() const;
    // The columns of a table or view in their order; 3265 when there is none
    // of that name, 3078 for a view whose SQL names a table that is not
    // there, 3061 for one naming a column that is not there (the query is
    // listed; reading it fails: cannotRunQuery).
    std::vector<ColumnInfo> columns(const std::string& relation) const;
    // Runs one statement with its parameters bound (?1, ?2 ...). A failure
    // raises Access's error for it (fail: 3078, 3061, 3027 ...; errorNumber
    // instead when it is not 3000, ADO's own), in Access's words; a damaged
    // file raises 2239, a locked one 3045.
    QueryResult query(const std::string& sql, const std::vector<vb::Variant>& params = {},
                      long errorNumber = 3000) const;
    // Runs statements that change the file; 3027 when it was opened read-only.
    void execute(const std::string& sql, const std::vector<vb::Variant>& params = {});

    // "name" with embedded quotes doubled: the only way a name goes into SQL text.
    static std::string quoteIdentifier(std::string_view name);

    // ---- ours -----------------------------------------------------------------
    // Makes the catalogue of a data project (sysobjects, syscolumns) in this
    // connection's temporary schema, answered from the file's own catalogue;
    // syscolumns is read again each time (a view whose columns cannot be read
    // has none there). Nothing is written to the file.
    void addDataProjectCatalogue();

private:
    DatabaseFile(std::string path, bool writable) : m_path(std::move(path)), m_writable(writable) {}
    [[noreturn]] void fail(int code, long errorNumber) const;
    // The catalogue as last read, kept while the schema is unchanged: the
    // columns of each of a thousand tables are read without reading the
    // thousand tables' catalogue each time.
    struct Catalogue {
        long long version = -1;  // the schema's version it was read at
        std::vector<RelationInfo> relations;
        std::unordered_set<std::string> names;
    };
    const Catalogue& catalogue() const;
    std::string m_path;
    bool m_writable;
    sqlite3* m_db = nullptr;
    mutable std::unique_ptr<Catalogue> m_catalogue;
};

// Whether the error is the engine's for a query that cannot run (a table,
// column or function its SQL names is not there): the query is still listed.
bool cannotRunQuery(const vb::Error& e);

// A file as Access names it to VB code and in its messages: its Windows path
// when it lies on one of the session's drives (Machine::windowsNameOf), else
// the path as given.
std::string windowsNameOf(const std::string& path);

// The DAO type of a column, and the ADO type of a DAO type.
int daoTypeOf(const ColumnInfo& column);
long daoAttributesOf(const ColumnInfo& column);
// DAO's Size of a column: the characters (bytes) its declaration allows for
// a text (binary) field, 255 when it names none; the storage of a number,
// date or GUID; 0 for a memo or long binary field, whose size has no bound.
long daoSizeOf(const ColumnInfo& column);
int adoTypeOfDao(int daoType);

// A list of named items as DAO and ADOX keep them: 0-based, by name without
// regard to case, 3265 for a name or index that is not there.
template <class T>
class NamedItems : public vb::Object {
public:
    NamedItems(std::string typeName, std::vector<std::shared_ptr<T>> items)
        : m_typeName(std::move(typeName)), m_items(std::move(items)) {
        RegisterMember(
            "Count", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(Count()); }, 0, 0);
        RegisterMember(
            "Item", vb::CallType::Get,
            [this](std::vector<vb::Variant>& args) {
                if (args[0].isString()) return vb::Variant(Item(args[0].str()));
                return vb::Variant(Item(static_cast<long>(vb::CLng(args[0]))));
            },
            1, 1);
    }
    std::string TypeName() const override { return m_typeName; }
    long Count() const { return static_cast<long>(m_items.size()); }
    std::shared_ptr<T> Item(long index) const {
        if (index < 0 || index >= Count()) missing();
        return m_items[static_cast<std::size_t>(index)];
    }
    std::shared_ptr<T> Item(const std::string& name) const {
        for (const auto& item : m_items)
            if (sameName(item->Name(), name)) return item;
        missing();
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    [[noreturn]] static void missing();
    static bool sameName(const std::string& a, const std::string& b);
    std::string m_typeName;
    std::vector<std::shared_ptr<T>> m_items;
};

[[noreturn]] void raiseItemNotFound();
bool namesEqual(const std::string& a, const std::string& b);

template <class T>
void NamedItems<T>::missing() {
    raiseItemNotFound();
}
template <class T>
bool NamedItems<T>::sameName(const std::string& a, const std::string& b) {
    return namesEqual(a, b);
}

// ---- DAO -------------------------------------------------------------------------
// A built-in property of a DAO object, as its Properties collection lists it:
// Type is the DAO type of the property's data (dbText for a String, dbBoolean,
// dbInteger, dbLong). A Database, TableDef, QueryDef or Field lists the
// properties this database knows (the object's members of the same names),
// read when Properties is called; the list is 0-based like every DAO
// collection. DAO holds more properties than these, so the positions are
// the stand-in's own: code finds a property by its name.
class DaoProperty : public vb::Object {
public:
    DaoProperty(std::string name, vb::Variant value, int type)
        : m_name(std::move(name)), m_value(std::move(value)), m_type(type) {
        bindMembers();
    }
    std::string TypeName() const override { return "Property"; }
    const std::string& Name() const { return m_name; }
    const vb::Variant& Value() const { return m_value; }
    int Type() const { return m_type; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::string m_name;
    vb::Variant m_value;
    int m_type;
};
using DaoProperties = NamedItems<DaoProperty>;

class DaoField : public vb::Object {
public:
    // ordinalPosition: the column's place in its table or query, from 0.
    DaoField(const ColumnInfo& column, int ordinalPosition)
        : m_name(column.name),
          m_type(daoTypeOf(column)),
          m_size(daoSizeOf(column)),
          m_attributes(daoAttributesOf(column)),
          m_required(column.required),
          m_ordinalPosition(ordinalPosition) {
        bindMembers();
    }
    std::string TypeName() const override { return "Field"; }
    const std::string& Name() const { return m_name; }
    int Type() const { return m_type; }
    long Size() const { return m_size; }
    long Attributes() const { return m_attributes; }
    bool Required() const { return m_required; }
    int OrdinalPosition() const { return m_ordinalPosition; }
    // Name, Type, Size, Attributes, Required, OrdinalPosition.
    std::shared_ptr<DaoProperties> Properties() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::string m_name;
    int m_type;
    long m_size;
    long m_attributes;
    bool m_required;
    int m_ordinalPosition;
};
using DaoFields = NamedItems<DaoField>;

class DaoTableDef : public vb::Object {
public:
    DaoTableDef(std::shared_ptr<DatabaseFile> file, std::string name)
        : m_file(std::move(file)), m_name(std::move(name)) {
        bindMembers();
    }
    std::string TypeName() const override { return "TableDef"; }
    const std::string& Name() const { return m_name; }
    // dbSystemObject for Access's system tables (MSys...), else 0.
    long Attributes() const;
    // Whether the table's design can change: the database was opened for
    // writing.
    bool Updatable() const { return m_file->writable(); }
    // The rows the table holds now.
    long RecordCount() const;
    std::shared_ptr<DaoFields> Fields() const;
    // Name, Updatable, Attributes, RecordCount.
    std::shared_ptr<DaoProperties> Properties() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<DatabaseFile> m_file;
    std::string m_name;
};
using DaoTableDefs = NamedItems<DaoTableDef>;

class DaoQueryDef : public vb::Object {
public:
    DaoQueryDef(std::shared_ptr<DatabaseFile> file, std::string name, std::string sql)
        : m_file(std::move(file)), m_name(std::move(name)), m_sql(std::move(sql)) {
        bindMembers();
    }
    std::string TypeName() const override { return "QueryDef"; }
    const std::string& Name() const { return m_name; }
    // A view is a select query (dbQSelect); pass-through queries (112, 144)
    // do not exist in a file database.
    int Type() const { return dao::dbQSelect; }
    // The view's SELECT statement.
    std::string SQL() const;
    std::shared_ptr<DaoFields> Fields() const;
    // Name, Type, SQL.
    std::shared_ptr<DaoProperties> Properties() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<DatabaseFile> m_file;
    std::string m_name, m_sql;
};
using DaoQueryDefs = NamedItems<DaoQueryDef>;

// CurrentDb: a new object for each call, as Access gives, over the same file.
class DaoDatabase : public vb::Object {
public:
    explicit DaoDatabase(std::shared_ptr<DatabaseFile> file) : m_file(std::move(file)) { bindMembers(); }
    std::string TypeName() const override { return "Database"; }
    // The full path of the file.
    const std::string& Name() const { return m_file->path(); }
    bool Updatable() const { return m_file->writable(); }
    std::shared_ptr<DaoTableDefs> TableDefs() const;
    std::shared_ptr<DaoQueryDefs> QueryDefs() const;
    // Name, Connect, Transactions, Updatable, CollatingOrder, QueryTimeout,
    // Version, RecordsAffected.
    std::shared_ptr<DaoProperties> Properties() const;
    const std::shared_ptr<DatabaseFile>& file() const { return m_file; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<DatabaseFile> m_file;
};

}  // namespace office
