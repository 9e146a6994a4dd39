#include "platform/office/AccessAdo.h"

#include "platform/vb/Error.h"

namespace office {

namespace {
[[noreturn]] void raiseClosed() {
    throw vb::Error(3704, "Operation is not allowed when the object is closed.");
}
[[noreturn]] void raiseBadConnection() {
    throw vb::Error(3001,
                    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
                    "another.");
}
}  // namespace

// ---- Connection ------------------------------------------------------------------

AdoConnection::AdoConnection(std::shared_ptr<DatabaseFile> file, bool dataProject)
    : m_file(std::move(file)), m_dataProject(dataProject) {
    if (m_dataProject && m_file) m_file->addDataProjectCatalogue();
    bindMembers();
}

std::string AdoConnection::Provider() const {
    return m_dataProject ? "Microsoft.Access.OLEDB.10.0" : "Microsoft.Jet.OLEDB.4.0";
}

std::string AdoConnection::ConnectionString() const {
    if (!m_file) return {};
    return "Provider=" + Provider() + ";Data Source=" + m_file->path() + ";";
}

const std::shared_ptr<DatabaseFile>& AdoConnection::file() const {
    if (!m_file)
        throw vb::Error(3709,
                        "The connection cannot be used to perform this operation. It is either closed or "
                        "invalid in this context.");
    return m_file;
}

std::shared_ptr<AdoRecordset> AdoConnection::Execute(const std::string& sql) {
    auto recordset = std::make_shared<AdoRecordset>();
    recordset->openResult(sql, file()->query(sql, {}, -2147217900));
    return recordset;
}

// ---- Recordset -------------------------------------------------------------------

vb::Variant AdoField::Value() const {
    if (!m_rows->open) raiseClosed();
    if (m_rows->position >= m_rows->result.rows.size())
        throw vb::Error(3021,
                        "Either BOF or EOF is True, or the current record has been deleted. Requested "
                        "operation requires a current record.");
    return m_rows->result.rows[m_rows->position][m_column];
}

void AdoRecordset::Source(const std::string& source) {
    if (m_rows->open) throw vb::Error(3705, "Operation is not allowed when the object is open.");
    m_source = source;
}

void AdoRecordset::Open(const std::string& source, const std::shared_ptr<AdoConnection>& connection, long, long,
                        long options) {
    if (m_rows->open) throw vb::Error(3705, "Operation is not allowed when the object is open.");
    if (!connection) raiseBadConnection();
    const std::string text = source.empty() ? m_source : source;
    const auto& file = connection->file();
    // A table by name: the name is quoted, never taken as SQL.
    const bool table = options == ado::adCmdTable || options == ado::adCmdTableDirect;
    const std::string sql = table ? "SELECT * FROM " + DatabaseFile::quoteIdentifier(text) : text;
    openResult(text, file->query(sql, {}, -2147217900));
}

void AdoRecordset::openResult(std::string source, QueryResult result) {
    m_source = std::move(source);
    // Fields handed out before keep the rows they were read from.
    m_rows = std::make_shared<AdoRows>();
    m_rows->result = std::move(result);
    m_rows->open = true;
}

void AdoRecordset::requireOpen() const {
    if (!m_rows->open) raiseClosed();
}

void AdoRecordset::Close() {
    requireOpen();
    m_rows->open = false;
}

bool AdoRecordset::Eof() const {
    requireOpen();
    return m_rows->position >= m_rows->result.rows.size();
}

bool AdoRecordset::BOF() const {
    requireOpen();
    return m_rows->result.rows.empty();
}

long AdoRecordset::RecordCount() const {
    requireOpen();
    return static_cast<long>(m_rows->result.rows.size());
}

void AdoRecordset::MoveNext() {
    if (Eof())
        throw vb::Error(3021,
                        "Either BOF or EOF is True, or the current record has been deleted. Requested "
                        "operation requires a current record.");
    ++m_rows->position;
}

void AdoRecordset::MoveFirst() {
    requireOpen();
    m_rows->position = 0;
}

std::shared_ptr<AdoFields> AdoRecordset::Fields() const {
    requireOpen();
    std::vector<std::shared_ptr<AdoField>> fields;
    for (std::size_t c = 0; c < m_rows->result.names.size(); ++c)
        fields.push_back(std::make_shared<AdoField>(m_rows, c));
    return std::make_shared<AdoFields>("Fields", std::move(fields));
}

// ---- ADOX --------------------------------------------------------------------------

AdoxTable::AdoxTable(std::shared_ptr<DatabaseFile> file, const RelationInfo& relation)
    : m_file(std::move(file)), m_name(relation.name) {
    // Access's own tables are named MSys... (with that case).
    m_type = relation.isView ? "VIEW" : m_name.rfind("MSys", 0) == 0 ? "SYSTEM TABLE" : "TABLE";
    bindMembers();
}

std::shared_ptr<AdoxColumns> AdoxTable::Columns() const {
    std::vector<std::shared_ptr<AdoxColumn>> columns;
    for (const auto& column : m_file->columns(m_name)) columns.push_back(std::make_shared<AdoxColumn>(column));
    return std::make_shared<AdoxColumns>("Columns", std::move(columns));
}

void AdoxCatalog::ActiveConnection(const std::shared_ptr<AdoConnection>& connection) {
    if (!connection || connection->State() != ado::adStateOpen) raiseBadConnection();
    m_connection = connection;
    m_tables.reset();
}

std::shared_ptr<AdoxTables> AdoxCatalog::Tables() const {
    if (!m_connection)
        throw vb::Error(3709,
                        "The connection cannot be used to perform this operation. It is either closed or "
                        "invalid in this context.");
    const auto& file = m_connection->file();
    const long long version = file->schemaVersion();
    if (m_tables && m_tablesVersion == version) return m_tables;
    std::vector<std::shared_ptr<AdoxTable>> tables;
    for (const auto& relation : file->relations()) tables.push_back(std::make_shared<AdoxTable>(file, relation));
    m_tables = std::make_shared<AdoxTables>("Tables", std::move(tables));
    m_tablesVersion = version;
    return m_tables;
}

}  // namespace office
