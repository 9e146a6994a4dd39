#include "platform/office/AccessDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"

namespace office {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The type name without its size ("TEXT(50)" -> "TEXT", "DOUBLE PRECISION" -> "DOUBLE").
std::string baseTypeName(const std::string& declared) {
    std::string name = upper(declared);
    const auto end = name.find_first_of("( ");
    if (end != std::string::npos) name.resize(end);
    return name;
}

// What every SQLite file starts with.
bool hasSqliteHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16);
}

// Reads the catalogue once, the engine's result code: a connection that may
// write plays a journal left by a failed write back at its first read.
int catalogueRead(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// A change to the database goes into the file in place, the engine keeping
// the pages it changes as they were in its journal beside it (the file's name
// and "-journal") until the change is whole. A write that fails part-way (a
// full disk) leaves that journal: the database is as it was only once the
// journal is played back, which a connection that may write does when it
// first reads, and a read-only one cannot do (it refuses the file). So a
// journal of the engine's (its header's magic number) is played back before
// the file is opened. Any other file of that name is the user's, never a
// journal (while Access holds the database open nobody else writes one:
// CurrentProject::open): the engine would take it for one, refuse the
// database read-only and remove the file at its first write. The database is
// then read as it stands, that file unread, and changes are refused while
// the file is there. Returns whether such a file stands there.
bool playBackFailedWrite(const std::string& path) {
    static constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(path + "-journal", std::ios::binary);
    if (!in) return false;
    char header[sizeof kJournalMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() != sizeof header || std::memcmp(header, kJournalMagic, sizeof header) != 0) return true;
    in.close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
        catalogueRead(db);
    sqlite3_close_v2(db);
    return false;
}

// The file as an SQLite URI that reads it as it stands ("immutable": no
// journal looked for, no lock taken), the characters a URI gives a meaning
// escaped.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

vb::Variant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return vb::Variant(static_cast<long long>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return vb::Variant(sqlite3_column_double(statement, column));
        case SQLITE_NULL:
            return vb::Variant(vb::Null);
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return vb::Variant(std::string(bytes ? bytes : "", bytes ? static_cast<std::size_t>(size) : 0));
        }
    }
}

int bindValue(sqlite3_stmt* statement, int index, const vb::Variant& value) {
    switch (value.varType()) {
        case vb::vbEmpty:
        case vb::vbNull:
            return sqlite3_bind_null(statement, index);
        case vb::vbBoolean:
        case vb::vbByte:
        case vb::vbInteger:
        case vb::vbLong:
            return sqlite3_bind_int64(statement, index, vb::CLng(value));
        case vb::vbSingle:
        case vb::vbDouble:
        case vb::vbCurrency:
        case vb::vbDate:
            return sqlite3_bind_double(statement, index, vb::CDbl(value));
        default: {
            const std::string text = vb::CStr(value);
            return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
}

}  // namespace

std::string windowsNameOf(const std::string& path) {
    auto* machine = platform::Machine::tryCurrent();
    return machine ? machine->windowsNameOf(path) : path;
}

// ---- the file --------------------------------------------------------------------

std::shared_ptr<DatabaseFile> DatabaseFile::open(const std::string& path, bool writable) {
    std::shared_ptr<DatabaseFile> file(new DatabaseFile(path, writable));
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        throw vb::Error(7866,
                        "Microsoft Access can't open the database because it is missing, or opened "
                        "exclusively by another user: '" +
                            windowsNameOf(path) + "'.");
    // SQLite treats an empty file as an empty database and reads the header
    // only when first asked; checking it here names the file at once.
    if (!hasSqliteHeader(path)) file->fail(SQLITE_NOTADB, 2239);
    // Access opens a read-only database file for reading only, and every
    // change to it is refused; the file's attributes are the session's, which
    // SQLite does not see. A hidden or system database is written in place.
    if (writable) {
        try {
            vb::checkFileToWrite(path, true, false);
        } catch (const vb::Error& e) {
            throw vb::Error(3027, "Cannot update. Database or object is read-only. (" + e.Description() + ")");
        }
    }
    const bool userFileBeside = playBackFailedWrite(path);
    if (userFileBeside) {
        // Another program's journal while it writes is no user's file: that
        // program holds the database locked, which a reader meets (3045).
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) rc = catalogueRead(reader);
        sqlite3_close_v2(reader);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) file->fail(rc, 2239);
        if (writable)
            throw vb::Error(3027, "Cannot update. Database or object is read-only. (File already exists: '" +
                                      windowsNameOf(path + "-journal") + "')");
    }
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX |
                      (userFileBeside ? SQLITE_OPEN_URI : 0);
    const int rc =
        sqlite3_open_v2(userFileBeside ? immutableUri(path).c_str() : path.c_str(), &file->m_db, flags, nullptr);
    if (rc != SQLITE_OK) file->fail(rc, 2239);
    // Reading the catalogue once finds a damaged file now rather than later.
    file->query("SELECT count(*) FROM sqlite_master", {}, 2239);
    return file;
}

DatabaseFile::~DatabaseFile() {
    sqlite3_close_v2(m_db);
}

// What Access says of a failure SQLite reports: the one place SQLite's
// result codes and messages become Access's errors, so that none of SQLite's
// own text reaches the user. A file another program holds locked is in use
// (Access's 3045), never damaged; SQL the engine cannot run is said as the
// engine says it of a query (a missing table 3078, a name that is no column
// is a parameter nobody gave: 3061). errorNumber: the caller's number for
// what the engine refuses (ADO's keeps its own), 2239 while the file is
// being opened (what is not a lock is then damage).
void DatabaseFile::fail(int code, long errorNumber) const {
    const std::string file = windowsNameOf(m_path);
    const int primary = code & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw vb::Error(3045, "Could not use '" + file +
                                  "'; file already in use. Another program holds the database open exclusively: "
                                  "close it there, then open the database again.");
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || errorNumber == 2239)
        throw vb::Error(2239,
                        "The database '" + file + "' needs to be repaired or isn't a Microsoft Access database file.");
    const std::string said = m_db ? sqlite3_errmsg(m_db) : "";
    // A write or read the system refused names the database, in the words
    // the system's error has ("Disk full: 'C:\db\Shop.sqlite'").
    auto failedFile = [&] {
        const int error = m_db ? sqlite3_system_errno(m_db) : 0;
        return error != 0 ? vb::fileError(std::error_code(error, std::generic_category()), m_path).Description()
                          : "'" + file + "'";
    };
    auto named = [&](std::string_view prefix) -> std::optional<std::string> {
        if (said.rfind(prefix, 0) != 0) return std::nullopt;
        std::string name = said.substr(prefix.size());
        if (name.rfind("main.", 0) == 0) name.erase(0, 5);
        return name;
    };
    long number = 3000;
    std::string text;
    switch (primary) {
        case SQLITE_READONLY:
            number = 3027;
            text = "Cannot update. Database or object is read-only.";
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            number = 3051;
            text = "The Microsoft Jet database engine cannot open the file '" + file +
                   "'. It is already opened exclusively by another user, or you need permission to view its data.";
            break;
        case SQLITE_IOERR:
            number = 3043;
            text = "Disk or network error. (" + failedFile() + ")";
            break;
        case SQLITE_FULL:
            number = 3035;
            text = "System resource exceeded. (" + failedFile() + ")";
            break;
        case SQLITE_NOMEM:
        case SQLITE_TOOBIG:
            number = 3035;
            text = "System resource exceeded.";
            break;
        default:
            if (const auto table = named("no such table: ")) {
                number = 3078;
                text = "The Microsoft Jet database engine cannot find the input table or query '" + *table +
                       "'. Make sure it exists and that its name is spelled correctly.";
            } else if (named("no such column: ")) {
                number = 3061;
                text = "Too few parameters. Expected 1.";
            } else if (const auto function = named("no such function: ")) {
                number = 3085;
                text = "Undefined function '" + *function + "' in expression.";
            } else if (said.find("syntax error") != std::string::npos) {
                number = 3129;
                text = "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.";
            } else {
                number = 3000;
                text = "Reserved error (" + std::to_string(code) + "); there is no message for this error.";
            }
            break;
    }
    throw vb::Error(errorNumber == 3000 ? number : errorNumber, text);
}

bool cannotRunQuery(const vb::Error& e) {
    return e.Number() == 3078 || e.Number() == 3061 || e.Number() == 3085;
}

std::string DatabaseFile::quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

QueryResult DatabaseFile::query(const std::string& sql, const std::vector<vb::Variant>& params,
                                long errorNumber) const {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()) + 1, &raw, &tail);
    Statement statement(raw);
    if (rc != SQLITE_OK) fail(rc, errorNumber);
    if (!statement) return {};  // only blanks or a comment
    for (std::size_t i = 0; i < params.size(); ++i) {
        rc = bindValue(statement.get(), static_cast<int>(i) + 1, params[i]);
        if (rc != SQLITE_OK) fail(rc, errorNumber);
    }
    QueryResult result;
    const int columns = sqlite3_column_count(statement.get());
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(statement.get(), c);
        result.names.emplace_back(name ? name : "");
    }
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::vector<vb::Variant> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(columnValue(statement.get(), c));
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(rc, errorNumber);
    return result;
}

void DatabaseFile::execute(const std::string& sql, const std::vector<vb::Variant>& params) {
    if (!m_writable) throw vb::Error(3027, "Cannot update. Database or object is read-only.");
    try {
        query(sql, params);
    } catch (const vb::Error&) {
        // A write that failed part-way is played back at once where the disk
        // lets it (this connection does so on its next read), so that the
        // session goes on with the database as it was.
        catalogueRead(m_db);
        throw;
    }
}

const DatabaseFile::Catalogue& DatabaseFile::catalogue() const {
    // The schema's version changes with every change of the schema, from
    // this connection or another: the catalogue is read again only then.
    const auto version = query("PRAGMA schema_version");
    const long long now = version.rows.empty() ? -1 : static_cast<long long>(vb::CDbl(version.rows.front().front()));
    if (m_catalogue && m_catalogue->version == now) return *m_catalogue;
    // Catalogue order (rowid) is the order the tables were made in.
    const auto result = query(
        "SELECT name, type, coalesce(sql, '') FROM sqlite_master "
        "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    auto made = std::make_unique<Catalogue>();
    made->version = now;
    for (const auto& row : result.rows) {
        made->relations.push_back({vb::CStr(row[0]), vb::CStr(row[1]) == "view", vb::CStr(row[2])});
        made->names.insert(made->relations.back().name);
    }
    m_catalogue = std::move(made);
    return *m_catalogue;
}

std::vector<RelationInfo> DatabaseFile::relations() const {
    return catalogue().relations;
}

long long DatabaseFile::schemaVersion() const {
    return catalogue().version;
}

bool DatabaseFile::hasRelation(const std::string& name) const {
    return catalogue().names.count(name) != 0;
}

std::vector<ColumnInfo> DatabaseFile::columns(const std::string& relation) const {
    if (!hasRelation(relation)) raiseItemNotFound();
    // The table function takes the name as a bound parameter.
    // A query whose SQL names a table or column that is not there is kept
    // and listed; it fails when it is opened, as the engine says then.
    const auto result =
        query("SELECT name, coalesce(type, ''), pk, \"notnull\", hidden FROM pragma_table_xinfo(?1) ORDER BY cid",
              {vb::Variant(relation)});
    int keyColumns = 0;
    for (const auto& row : result.rows) keyColumns += vb::CLng(row[2]) > 0 ? 1 : 0;
    std::vector<ColumnInfo> out;
    for (const auto& row : result.rows) {
        if (vb::CLng(row[4]) == 1) continue;  // a hidden column of a virtual table
        ColumnInfo column;
        column.name = vb::CStr(row[0]);
        column.declaredType = vb::CStr(row[1]);
        const std::string type = upper(column.declaredType);
        // Only a lone key column declared exactly INTEGER is the row id, which
        // SQLite numbers itself.
        const bool rowId = keyColumns == 1 && vb::CLng(row[2]) == 1 && type == "INTEGER";
        column.autoNumber = rowId || baseTypeName(type) == "COUNTER" || baseTypeName(type) == "AUTOINCREMENT";
        column.required = vb::CLng(row[3]) != 0;
        out.push_back(std::move(column));
    }
    return out;
}

void DatabaseFile::addDataProjectCatalogue() {
    // The temporary schema belongs to this connection alone, also on a file
    // opened read-only. Type: U user table, V view (a file has no procedures).
    query(
        "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS "
        "SELECT name AS Name, rowid AS id, CASE type WHEN 'view' THEN 'V' ELSE 'U' END AS Type, "
        "CASE type WHEN 'view' THEN 'V ' ELSE 'U ' END AS xtype, 0 AS Category, 1 AS uid "
        "FROM main.sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    // The columns of each table and view, under the id sysobjects gives it,
    // in their order (colid from 1). A view naming a table that is not there
    // cannot be read: it has no columns here, and the others are all listed
    // (one query over every relation's columns would fail as a whole).
    query("DROP TABLE IF EXISTS temp.syscolumns");
    query("CREATE TEMP TABLE syscolumns (Name TEXT, id INTEGER, colid INTEGER)");
    const auto ids = query(
        "SELECT name, rowid FROM main.sqlite_master "
        "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    for (const auto& row : ids.rows) {
        std::vector<ColumnInfo> readable;
        try {
            readable = columns(vb::CStr(row[0]));
        } catch (const vb::Error& e) {
            if (!cannotRunQuery(e)) throw;
        }
        long colid = 0;
        for (const auto& column : readable)
            query("INSERT INTO temp.syscolumns VALUES (?1, ?2, ?3)", {vb::Variant(column.name), row[1], ++colid});
    }
}

// ---- types -------------------------------------------------------------------------

int daoTypeOf(const ColumnInfo& column) {
    if (column.autoNumber) return dao::dbLong;
    const std::string declared = upper(column.declaredType);
    const std::string name = baseTypeName(declared);
    struct Named {
        const char* name;
        int type;
    };
    static constexpr Named names[] = {
        {"BIT", dao::dbBoolean},
        {"BOOLEAN", dao::dbBoolean},
        {"YESNO", dao::dbBoolean},
        {"LOGICAL", dao::dbBoolean},
        {"BYTE", dao::dbByte},
        {"TINYINT", dao::dbByte},
        {"SMALLINT", dao::dbInteger},
        {"SHORT", dao::dbInteger},
        {"INTEGER2", dao::dbInteger},
        {"INT", dao::dbLong},
        {"INTEGER", dao::dbLong},
        {"LONG", dao::dbLong},
        {"INTEGER4", dao::dbLong},
        {"BIGINT", dao::dbBigInt},
        {"MONEY", dao::dbCurrency},
        {"CURRENCY", dao::dbCurrency},
        {"REAL", dao::dbSingle},
        {"SINGLE", dao::dbSingle},
        {"FLOAT4", dao::dbSingle},
        {"DOUBLE", dao::dbDouble},
        {"FLOAT", dao::dbDouble},
        {"FLOAT8", dao::dbDouble},
        {"NUMBER", dao::dbDouble},
        {"DATE", dao::dbDate},
        {"DATETIME", dao::dbDate},
        {"TIME", dao::dbDate},
        {"TIMESTAMP", dao::dbDate},
        {"DECIMAL", dao::dbDecimal},
        {"NUMERIC", dao::dbDecimal},
        {"MEMO", dao::dbMemo},
        {"LONGTEXT", dao::dbMemo},
        {"LONGCHAR", dao::dbMemo},
        {"NOTE", dao::dbMemo},
        {"NTEXT", dao::dbMemo},
        {"CLOB", dao::dbMemo},
        {"TEXT", dao::dbText},
        {"CHAR", dao::dbText},
        {"VARCHAR", dao::dbText},
        {"NVARCHAR", dao::dbText},
        {"NCHAR", dao::dbText},
        {"STRING", dao::dbText},
        {"BINARY", dao::dbBinary},
        {"VARBINARY", dao::dbBinary},
        {"BLOB", dao::dbLongBinary},
        {"OLEOBJECT", dao::dbLongBinary},
        {"LONGBINARY", dao::dbLongBinary},
        {"IMAGE", dao::dbLongBinary},
        {"GUID", dao::dbGUID},
        {"UNIQUEIDENTIFIER", dao::dbGUID},
    };
    for (const auto& n : names)
        if (name == n.name) return n.type;
    // Other names: SQLite's affinity rules, in its order.
    if (contains(declared, "INT")) return dao::dbLong;
    if (contains(declared, "CHAR") || contains(declared, "CLOB") || contains(declared, "TEXT")) return dao::dbText;
    if (declared.empty() || contains(declared, "BLOB")) return dao::dbLongBinary;
    if (contains(declared, "REAL") || contains(declared, "FLOA") || contains(declared, "DOUB")) return dao::dbDouble;
    return dao::dbDecimal;
}

long daoAttributesOf(const ColumnInfo& column) {
    if (column.autoNumber) return dao::dbFixedField | dao::dbAutoIncrField;
    switch (daoTypeOf(column)) {
        case dao::dbText:
        case dao::dbMemo:
        case dao::dbBinary:
        case dao::dbLongBinary:
            return dao::dbVariableField;
        default:
            return dao::dbFixedField;
    }
}

long daoSizeOf(const ColumnInfo& column) {
    const int type = daoTypeOf(column);
    switch (type) {
        case dao::dbBoolean:
        case dao::dbByte:
            return 1;
        case dao::dbInteger:
            return 2;
        case dao::dbLong:
        case dao::dbSingle:
            return 4;
        case dao::dbCurrency:
        case dao::dbDouble:
        case dao::dbDate:
        case dao::dbBigInt:
            return 8;
        case dao::dbGUID:
        case dao::dbDecimal:
            return 16;
        case dao::dbText:
        case dao::dbBinary: {
            // "TEXT(50)": the first number in parentheses.
            const auto open = column.declaredType.find('(');
            if (open != std::string::npos) {
                long size = 0;
                bool digits = false;
                for (std::size_t i = open + 1; i < column.declaredType.size(); ++i) {
                    const char c = column.declaredType[i];
                    if (c == ' ' && !digits) continue;
                    if (!std::isdigit(static_cast<unsigned char>(c)) || size > 100000) break;
                    size = size * 10 + (c - '0');
                    digits = true;
                }
                if (digits && size > 0) return size;
            }
            return 255;
        }
        default:
            // Memo and long binary fields have no bound.
            return 0;
    }
}

int adoTypeOfDao(int daoType) {
    // ADO's DataTypeEnum for each DAO type, as the Jet provider maps them.
    switch (daoType) {
        case dao::dbBoolean:
            return 11;  // adBoolean
        case dao::dbByte:
            return 17;  // adUnsignedTinyInt
        case dao::dbInteger:
            return 2;  // adSmallInt
        case dao::dbLong:
            return 3;  // adInteger
        case dao::dbBigInt:
            return 20;  // adBigInt
        case dao::dbCurrency:
            return 6;  // adCurrency
        case dao::dbSingle:
            return 4;  // adSingle
        case dao::dbDouble:
            return 5;  // adDouble
        case dao::dbDate:
            return 7;  // adDate
        case dao::dbDecimal:
            return 131;  // adNumeric
        case dao::dbText:
            return 202;  // adVarWChar
        case dao::dbMemo:
            return 203;  // adLongVarWChar
        case dao::dbBinary:
            return 204;  // adVarBinary
        case dao::dbLongBinary:
            return 205;  // adLongVarBinary
        case dao::dbGUID:
            return 72;  // adGUID
        default:
            return 12;  // adVariant
    }
}

void raiseItemNotFound() {
    throw vb::Error(3265, "Item not found in this collection.");
}

bool namesEqual(const std::string& a, const std::string& b) {
    return vb::textEquals(a, b);
}

// ---- DAO ---------------------------------------------------------------------------

namespace {
std::shared_ptr<DaoFields> fieldsOf(const DatabaseFile& file, const std::string& relation) {
    std::vector<std::shared_ptr<DaoField>> fields;
    for (const auto& column : file.columns(relation))
        fields.push_back(std::make_shared<DaoField>(column, static_cast<int>(fields.size())));
    return std::make_shared<DaoFields>("Fields", std::move(fields));
}

// One built-in property: its name, value and DAO type.
std::shared_ptr<DaoProperty> daoProperty(const char* name, vb::Variant value, int type) {
    return std::make_shared<DaoProperty>(name, std::move(value), type);
}

std::shared_ptr<DaoProperties> daoProperties(std::vector<std::shared_ptr<DaoProperty>> items) {
    return std::make_shared<DaoProperties>("Properties", std::move(items));
}
}  // namespace

std::shared_ptr<DaoProperties> DaoField::Properties() const {
    return daoProperties({
        daoProperty("Name", vb::Variant(m_name), dao::dbText),
        daoProperty("Type", vb::Variant(static_cast<int16_t>(m_type)), dao::dbInteger),
        daoProperty("Size", vb::Variant(m_size), dao::dbLong),
        daoProperty("Attributes", vb::Variant(m_attributes), dao::dbLong),
        daoProperty("Required", vb::Variant(m_required), dao::dbBoolean),
        daoProperty("OrdinalPosition", vb::Variant(static_cast<int16_t>(m_ordinalPosition)), dao::dbInteger),
    });
}

long DaoTableDef::Attributes() const {
    return m_name.rfind("MSys", 0) == 0 ? dao::dbSystemObject : 0;
}

long DaoTableDef::RecordCount() const {
    const auto result = m_file->query("SELECT count(*) FROM " + DatabaseFile::quoteIdentifier(m_name));
    return result.rows.empty() ? 0 : static_cast<long>(vb::CLng(result.rows.front().front()));
}

std::shared_ptr<DaoFields> DaoTableDef::Fields() const {
    return fieldsOf(*m_file, m_name);
}

std::shared_ptr<DaoProperties> DaoTableDef::Properties() const {
    return daoProperties({
        daoProperty("Name", vb::Variant(m_name), dao::dbText),
        daoProperty("Updatable", vb::Variant(Updatable()), dao::dbBoolean),
        daoProperty("Attributes", vb::Variant(Attributes()), dao::dbLong),
        daoProperty("RecordCount", vb::Variant(RecordCount()), dao::dbLong),
    });
}

std::string DaoQueryDef::SQL() const {
    // "CREATE VIEW name [(columns)] AS SELECT ...": what follows the first
    // word AS outside quotes.
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    char quote = 0;
    for (std::size_t i = 0; i + 1 < m_sql.size(); ++i) {
        const char c = m_sql[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '[' || c == '`' || c == '\'') {
            quote = c == '[' ? ']' : c;
            continue;
        }
        if (std::toupper(static_cast<unsigned char>(c)) != 'A' ||
            std::toupper(static_cast<unsigned char>(m_sql[i + 1])) != 'S')
            continue;
        if ((i > 0 && word(m_sql[i - 1])) || (i + 2 < m_sql.size() && word(m_sql[i + 2]))) continue;
        const auto first = m_sql.find_first_not_of(" \t\r\n", i + 2);
        return first == std::string::npos ? std::string() : m_sql.substr(first) + ";";
    }
    return m_sql;
}

std::shared_ptr<DaoFields> DaoQueryDef::Fields() const {
    return fieldsOf(*m_file, m_name);
}

std::shared_ptr<DaoProperties> DaoQueryDef::Properties() const {
    return daoProperties({
        daoProperty("Name", vb::Variant(m_name), dao::dbText),
        daoProperty("Type", vb::Variant(static_cast<int16_t>(Type())), dao::dbInteger),
        daoProperty("SQL", vb::Variant(SQL()), dao::dbText),
    });
}

std::shared_ptr<DaoTableDefs> DaoDatabase::TableDefs() const {
    std::vector<std::shared_ptr<DaoTableDef>> items;
    for (const auto& r : m_file->relations())
        if (!r.isView) items.push_back(std::make_shared<DaoTableDef>(m_file, r.name));
    return std::make_shared<DaoTableDefs>("TableDefs", std::move(items));
}

std::shared_ptr<DaoQueryDefs> DaoDatabase::QueryDefs() const {
    std::vector<std::shared_ptr<DaoQueryDef>> items;
    for (const auto& r : m_file->relations())
        if (r.isView) items.push_back(std::make_shared<DaoQueryDef>(m_file, r.name, r.sql));
    return std::make_shared<DaoQueryDefs>("QueryDefs", std::move(items));
}

std::shared_ptr<DaoProperties> DaoDatabase::Properties() const {
    return daoProperties({
        daoProperty("Name", vb::Variant(m_file->path()), dao::dbText),
        daoProperty("Connect", vb::Variant(""), dao::dbText),
        daoProperty("Transactions", vb::Variant(true), dao::dbBoolean),
        daoProperty("Updatable", vb::Variant(m_file->writable()), dao::dbBoolean),
        daoProperty("CollatingOrder", vb::Variant(1033), dao::dbLong),
        daoProperty("QueryTimeout", vb::Variant(static_cast<int16_t>(60)), dao::dbInteger),
        daoProperty("Version", vb::Variant("4.0"), dao::dbText),
        daoProperty("RecordsAffected", vb::Variant(0), dao::dbLong),
    });
}

}  // namespace office
