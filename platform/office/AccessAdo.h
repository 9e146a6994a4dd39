#pragma once
// ADODB and ADOX over an Access database's file (AccessDatabase.h): the
// Connection that CurrentProject.Connection gives, Recordsets opened on it,
// and the ADOX Catalog whose ActiveConnection is set to it.
//
// ADOX lists tables and views alike (Type "TABLE", "VIEW", "SYSTEM TABLE" for
// Access's MSys tables), with their Columns in column order and ADO type
// codes. A Recordset reads all its rows when it opens (the forward-only,
// read-only cursor the add-in asks for); opening it as a table (adCmdTable)
// quotes the name. A data project's connection also answers the catalogue
// query of its server (sysobjects) from the file's own catalogue.
//
// Errors as ADO raises them: 3001 for a missing or wrong connection, 3021 a
// field read at BOF/EOF, 3704 on a closed recordset, 3705 opening an open one,
// 3709 a catalogue without a connection, -2147217900 for SQL the database
// refuses (with its message), 3265 for a missing item.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/AccessDatabase.h"
#include "platform/vb/Object.h"

namespace office {

// CursorTypeEnum, LockTypeEnum and CommandTypeEnum members the add-in sends.
namespace ado {
inline constexpr long adOpenForwardOnly = 0, adOpenKeyset = 1;
inline constexpr long adLockReadOnly = 1, adLockOptimistic = 3;
inline constexpr long adCmdText = 1, adCmdTable = 2, adCmdUnknown = 8, adCmdTableDirect = 512;
inline constexpr long adStateClosed = 0, adStateOpen = 1;
}  // namespace ado

class AdoRecordset;

class AdoConnection : public vb::Object {
public:
    // dataProject: the connection of an Access data project (its provider
    // is the server's, and the server's catalogue views answer).
    AdoConnection(std::shared_ptr<DatabaseFile> file, bool dataProject);
    std::string TypeName() const override { return "Connection"; }
    std::string Provider() const;
    std::string ConnectionString() const;
    long State() const { return m_file ? ado::adStateOpen : ado::adStateClosed; }
    void Close() { m_file.reset(); }
    // Runs the SQL and returns its rows in an open recordset.
    std::shared_ptr<AdoRecordset> Execute(const std::string& sql);

    // ---- ours -----------------------------------------------------------------
    // The open file; 3709 once the connection is closed.
    const std::shared_ptr<DatabaseFile>& file() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<DatabaseFile> m_file;
    bool m_dataProject;
};

// The rows a recordset holds and where it stands; its Fields read the current row.
struct AdoRows {
    QueryResult result;
    std::size_t position = 0;
    bool open = false;
};

class AdoField : public vb::Object {
public:
    AdoField(std::shared_ptr<AdoRows> rows, std::size_t column) : m_rows(std::move(rows)), m_column(column) {
        bindMembers();
    }
    std::string TypeName() const override { return "Field"; }
    const std::string& Name() const { return m_rows->result.names[m_column]; }
    // The current row's value; 3021 at BOF or EOF.
    vb::Variant Value() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<AdoRows> m_rows;
    std::size_t m_column;
};
using AdoFields = NamedItems<AdoField>;

class AdoRecordset : public vb::Object {
public:
    AdoRecordset() { bindMembers(); }
    std::string TypeName() const override { return "Recordset"; }
    const std::string& Source() const { return m_source; }
    // 3705 while open.
    void Source(const std::string& source);
    // Source "" takes the Source set before. CursorType and LockType are
    // taken as given: the rows are read at once and never written back.
    void Open(const std::string& source, const std::shared_ptr<AdoConnection>& connection,
              long cursorType = ado::adOpenForwardOnly, long lockType = ado::adLockReadOnly,
              long options = ado::adCmdUnknown);
    void Close();
    long State() const { return m_rows->open ? ado::adStateOpen : ado::adStateClosed; }
    // EOF (C's <cstdio> takes that name for a macro).
    bool Eof() const;
    bool BOF() const;
    long RecordCount() const;
    void MoveNext();
    void MoveFirst();
    std::shared_ptr<AdoFields> Fields() const;

    // ---- ours -----------------------------------------------------------------
    void openResult(std::string source, QueryResult result);

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    void requireOpen() const;
    std::string m_source;
    std::shared_ptr<AdoRows> m_rows = std::make_shared<AdoRows>();
};

// ---- ADOX --------------------------------------------------------------------------
class AdoxColumn : public vb::Object {
public:
    explicit AdoxColumn(const ColumnInfo& column)
        : m_name(column.name), m_type(adoTypeOfDao(daoTypeOf(column))), m_autoIncrement(column.autoNumber) {
        bindMembers();
    }
    std::string TypeName() const override { return "Column"; }
    const std::string& Name() const { return m_name; }
    int Type() const { return m_type; }
    // Properties("AutoIncrement").
    bool AutoIncrement() const { return m_autoIncrement; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::string m_name;
    int m_type;
    bool m_autoIncrement;
};
using AdoxColumns = NamedItems<AdoxColumn>;

class AdoxTable : public vb::Object {
public:
    AdoxTable(std::shared_ptr<DatabaseFile> file, const RelationInfo& relation);
    std::string TypeName() const override { return "Table"; }
    const std::string& Name() const { return m_name; }
    // "TABLE", "VIEW" or "SYSTEM TABLE".
    const std::string& Type() const { return m_type; }
    std::shared_ptr<AdoxColumns> Columns() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<DatabaseFile> m_file;
    std::string m_name, m_type;
};
using AdoxTables = NamedItems<AdoxTable>;

class AdoxCatalog : public vb::Object {
public:
    AdoxCatalog() { bindMembers(); }
    std::string TypeName() const override { return "Catalog"; }
    // 3001 for Nothing or a closed connection.
    void ActiveConnection(const std::shared_ptr<AdoConnection>& connection);
    const std::shared_ptr<AdoConnection>& ActiveConnection() const { return m_connection; }
    // 3709 before ActiveConnection is set.
    std::shared_ptr<AdoxTables> Tables() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<AdoConnection> m_connection;
    // Tables as last made, while the connection and the schema stay as they
    // were: code asks Tables(name) once per table, and a list of thousands
    // of tables is not made again each time.
    mutable std::shared_ptr<AdoxTables> m_tables;
    mutable long long m_tablesVersion = -1;
};

// The classes CreateObject makes of ADO and ADOX ("ADODB.Recordset",
// "ADOX.Catalog"), with their makers, for the host to register.
std::vector<std::pair<std::string, std::function<std::shared_ptr<vb::Object>()>>> adoClasses();

}  // namespace office
