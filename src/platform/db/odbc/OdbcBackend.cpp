/*
 * Implements the ODBC flavour of Backend. It builds a connection plan from the parsed connection
 * string, opens an environment and a connection, and then runs statements, stored procedures,
 * catalogue queries and writes of single rows keyed by the primary key. Failures are turned into
 * ErrorInfo entries, appended to the caller's list and thrown as DbError. A Jet file is checked
 * and catalogued at open time; its queries pass through checkJetQuery, which reads columns through
 * jetColumns, and every write to it is refused. open must come first, because requireOpen guards
 * the other operations, and close clears the caches of keys and Jet tables.
 */
#include "platform/db/odbc/OdbcBackend.h"

#include "platform/db/odbc/OdbcInternal.h"
#include "platform/db/odbc/OdbcProcedures.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::db::odbc {

namespace {

// ADO's number for an update or delete whose row is no longer there.
constexpr int32_t kRowNotFound = int32_t(0x80040E38);

// Owns one ODBC handle; freeing a connection handle first disconnects it.
class Handle
{
public:
    // Holds no handle; reset and the destructor then do nothing.
    Handle() = default;
    // Takes ownership of an allocated handle; `type` must match what it was allocated as, because
    // SQLFreeHandle is called with it.
    Handle(SQLSMALLINT type, SQLHANDLE handle) : m_type(type), m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // The source is left null, so only one of the two objects frees the handle.
    Handle(Handle&& o) noexcept : m_type(o.m_type), m_handle(std::exchange(o.m_handle, nullptr)) {}
    // Frees the handle this object held before taking the other's.
    Handle& operator=(Handle&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_type = o.m_type;
            m_handle = std::exchange(o.m_handle, nullptr);
        }
        return *this;
    }
    ~Handle() { reset(); }

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }
    explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }
    // Can be called more than once: after the first call the handle is null and later calls free
    // nothing.
    void reset()
    {
        if (m_handle != SQL_NULL_HANDLE) {
            SQLFreeHandle(m_type, m_handle);
            m_handle = SQL_NULL_HANDLE;
        }
    }

private:
    SQLSMALLINT m_type = SQL_HANDLE_ENV;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// Treats UTF-16 text as the driver's wide characters; the pointer stays valid only while the
// string lives unchanged.
const SQLWCHAR* sqlW(const std::u16string& text)
{
    return reinterpret_cast<const SQLWCHAR*>(text.c_str());
}

// Writable form, for buffers the driver fills; the string's size is the capacity offered.
SQLWCHAR* sqlW(std::u16string& text)
{
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

// The diagnostic records of a handle, as entries of the Errors collection.
// The text of the first informational record left out goes to `informational`.
std::vector<ErrorInfo> diagnostics(SQLSMALLINT type, SQLHANDLE handle, const QString& source, bool stripVendor,
                                   QString& informational)
{
    // Records are numbered from 1; the loop ends at the first record the driver cannot give, which
    // is past the last one.
    std::vector<ErrorInfo> out;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        // Room for 512 characters; SQLGetDiagRecW counts its buffer in characters, not bytes.
        std::u16string message(512, u'\0');
        SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &nativeError, sqlW(message),
                                      SQLSMALLINT(message.size()), &length);
        // A longer message is truncated, and `length` reports its full size; e.g. a 600-character
        // message gets a buffer of 601 and a second read.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.assign(std::size_t(length) + 1, u'\0');
            rc = SQLGetDiagRecW(type, handle, record, state, &nativeError, sqlW(message), SQLSMALLINT(message.size()),
                                &length);
        }
        if (!SQL_SUCCEEDED(rc)) {
            break;
        }
        // The count is clamped to the buffer minus its terminator, so a reported length can never
        // read past the text.
        const QString text = fromSqlW(sqlW(message), qMin<qsizetype>(length, qsizetype(message.size()) - 1));
        // The SQLSTATE is five characters. diagnosticEntry gives nothing for a record it does not
        // turn into an entry, and only the first such text is kept.
        if (auto entry = diagnosticEntry(fromSqlW(state, 5), int32_t(nativeError), text, source, stripVendor,
                                         type == SQL_HANDLE_STMT)) {
            out.push_back(std::move(*entry));
        } else if (informational.isEmpty()) {
            informational = text;
        }
    }
    return out;
}

// One part of a table name, without the [brackets] or "quotes" it may carry.
QString unquotedPart(QString part)
{
    // Strips one layer of quoting: "[Order Details]" becomes Order Details and "\"x\"" becomes x,
    // while a mismatched "[x\"" stays as it is.
    part = part.trimmed();
    if (part.size() >= 2 &&
        ((part.front() == u'[' && part.back() == u']') || (part.front() == u'"' && part.back() == u'"'))) {
        part = part.mid(1, part.size() - 2);
    }
    return part;
}

// Escapes the search-pattern characters of a catalogue function's argument.
QString escapedPattern(const QString& name, const QString& escape)
{
    // With no escape character the driver takes the name as it is; e.g. with escape "\\",
    // "my_table" becomes "my\\_table".
    if (escape.isEmpty()) {
        return name;
    }
    QString out;
    for (const QChar ch : name) {
        // The escape character is itself escaped, so that a name holding it still matches
        // literally.
        if (ch == u'_' || ch == u'%' || QString(ch) == escape) {
            out += escape;
        }
        out += ch;
    }
    return out;
}

// A column of a schema rowset, with only its name and type set; other fields keep their defaults.
ColumnInfo schemaColumn(const char* name, DataTypeEnum type)
{
    ColumnInfo c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    return c;
}

// A Backend over one ODBC connection; m_plan.target chooses between plain ODBC, SQL Server and a
// Jet file read through its driver.
class OdbcBackend final : public Backend
{
public:
    // Only stores the parsed string; nothing connects until open.
    explicit OdbcBackend(ConnectionString parsed) : m_parsed(std::move(parsed)) {}
    // Closing rolls back a transaction still open.
    ~OdbcBackend() override { close(); }

    void open(const OpenParams& params, std::vector<ErrorInfo>& errors) override;
    void close() override;
    QString defaultDatabase() const override;
    void setDefaultDatabase(const QString& name, std::vector<ErrorInfo>& errors) override;
    // Read by newStatement, so only statements made after the call get the new limit.
    void setCommandTimeout(int seconds) override { m_commandTimeout = seconds; }

    ResultSet execute(const QString& sql, std::vector<ErrorInfo>& errors) override;
    ResultSet executeUpdatable(const QString& sql, std::vector<ErrorInfo>& errors) override;
    ResultSet executeProcedure(const QString& name, const std::vector<ProcedureParameter>& parameters,
                               std::vector<ErrorInfo>& errors) override;
    void beginTransaction(std::vector<ErrorInfo>& errors) override;
    void commitTransaction(std::vector<ErrorInfo>& errors) override;
    void rollbackTransaction(std::vector<ErrorInfo>& errors) override;

    ResultSet openSchema(SchemaEnum schema, const std::vector<Variant>& criteria,
                         std::vector<ErrorInfo>& errors) override;

    Variant insertRow(const QString& table, const std::vector<QString>& columns, const std::vector<Variant>& values,
                      std::vector<ErrorInfo>& errors) override;
    void updateRow(const QString& table, const Variant& key, const std::vector<QString>& columns,
                   const std::vector<Variant>& values, std::vector<ErrorInfo>& errors) override;
    void deleteRow(const QString& table, const Variant& key, std::vector<ErrorInfo>& errors) override;

private:
    // Reads the diagnostics of `handle`, appends them to `errors` and throws the first.
    [[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, std::vector<ErrorInfo>& errors) const;
    // Throws without adding an entry to any error list.
    [[noreturn]] void raise(int32_t number, const QString& description) const;
    [[noreturn]] void raiseFound(std::vector<ErrorInfo> found, const QString& informational,
                                 std::vector<ErrorInfo>& errors) const;
    // SQL_SUCCESS_WITH_INFO counts as success here; only failing codes raise.
    void check(SQLRETURN rc, const Handle& handle, std::vector<ErrorInfo>& errors) const
    {
        if (!SQL_SUCCEEDED(rc)) {
            fail(handle.type(), handle.get(), errors);
        }
    }
    // Throws ConnectionUnusable unless a connection has been made.
    void requireOpen() const;
    // A Jet file is read through a driver that cannot write: every write is
    // refused before it reaches the driver, so nothing is half-written.
    void refuseJetWrite(std::vector<ErrorInfo>& errors) const
    {
        if (m_plan.target == Target::Jet) {
            requireOpen();
            const ErrorInfo refusal = jetReadOnlyError(m_plan.jetFile);
            errors.push_back(refusal);
            throw DbError(refusal);
        }
    }
    // The columns of a Jet table as the check of a query needs them, from
    // the driver's description of the table's result; nullopt when the
    // driver finds no such table. Raises DbError when the driver fails to
    // describe it (the check records the entry).
    std::optional<std::vector<JetColumn>> jetColumns(const QString& table);
    // A statement handle on the connection, carrying the current command timeout.
    Handle newStatement(std::vector<ErrorInfo>& errors) const;
    // A text item of SQLGetInfoW; empty when the driver fails to give it.
    QString infoText(SQLUSMALLINT item) const;
    QString identifierQuote() const;
    void setAutocommit(bool on, std::vector<ErrorInfo>& errors);
    void endTransaction(SQLSMALLINT completion, std::vector<ErrorInfo>& errors);

    // The results of an executed statement (`rc` its execution's result):
    // the first row result, the row counts summed. `jet` is what the walk
    // of a Jet file found in the table the statement reads.
    ResultSet results(const Handle& stmt, SQLRETURN rc, std::vector<ErrorInfo>& errors,
                      const JetTableReadings* jet = nullptr);
    // Reads every row of the statement's current result.
    void fetchAll(const Handle& stmt, SQLSMALLINT columnCount, ResultSet& result, std::vector<ErrorInfo>& errors,
                  const JetTableReadings* jet = nullptr);
    // Fills baseTable and rowKeys when all rows come from one table with a single-column key.
    void assignRowKeys(ResultSet& result);
    // The single-column primary key of a table; empty when it has none or several.
    QString primaryKey(const QString& table);
    // Like primaryKey, but raises OperationNotAllowed when the table has no single key, since rows
    // cannot be written without it.
    QString requireKey(const QString& table);
    QString quotedName(const QString& name) const;
    // Runs a statement with parameters; returns its handle for more results.
    Handle runWithParameters(const QString& sql, const std::vector<Variant>& values, std::vector<ErrorInfo>& errors);
    // The statement's affected-row count, or -1 when the driver cannot give it.
    int64_t rowCount(const Handle& stmt) const;

    // Kept across open and close, so the backend can be reopened with the same settings.
    ConnectionString m_parsed;
    // Declared in this order so that the connection is freed before its environment.
    Handle m_env;
    Handle m_dbc;
    // Set only after the driver connect succeeds; close clears it.
    bool m_connected = false;
    // Set by beginTransaction, so that close rolls back work still pending.
    bool m_inTransaction = false;
    // Rebuilt by each open; its target and source steer error mapping, quoting and Jet handling
    // everywhere else.
    ConnectPlan m_plan;
    // From the connection string's database key at open, then from each accepted
    // setDefaultDatabase; defaultDatabase falls back on it.
    QString m_database;
    // Matched by insertRow to choose how the new row's identity is read.
    QString m_dbmsName;
    // The driver's identifier quote, trimmed; empty leaves names bare in quotedName.
    QString m_quote = QStringLiteral("\"");
    // The driver's search-pattern escape; empty means names go to catalogue functions unescaped.
    QString m_searchEscape;
    // Replaced at open by the caller's command timeout.
    int m_commandTimeout = 30;
    QHash<QString, QString> m_primaryKeys; // lower-case table name -> key column
    // Replaced at open by the version checkJetFile reports; fetchAll halves text sizes only for
    // version 4.
    int m_jetVersion = 4;
    QHash<QString, std::vector<JetColumn>> m_jetTables; // lower-case table name as written -> its columns
    QStringList m_jetQueries;                           // the file's stored queries
    QHash<QString, JetTableReadings> m_jetReadings;     // see JetCatalog
};

// Vendor prefixes are stripped from messages for every target but plain ODBC.
void OdbcBackend::fail(SQLSMALLINT type, SQLHANDLE handle, std::vector<ErrorInfo>& errors) const
{
    QString informational;
    std::vector<ErrorInfo> found =
        diagnostics(type, handle, m_plan.source, m_plan.target != Target::Odbc, informational);
    raiseFound(std::move(found), informational, errors);
}

void OdbcBackend::raiseFound(std::vector<ErrorInfo> found, const QString& informational,
                             std::vector<ErrorInfo>& errors) const
{
    if (found.empty()) {
        // Some failures come with an informational record only (the driver
        // manager's "Can't open lib"); its text still says what went wrong.
        raise(adErr::Generic, informational.isEmpty() ? QStringLiteral("Unspecified error") : informational);
    }
    // Every found entry goes into the caller's list; only the first is thrown.
    errors.insert(errors.end(), found.begin(), found.end());
    throw DbError(found.front());
}

void OdbcBackend::raise(int32_t number, const QString& description) const
{
    // The entry has no SQLSTATE and a native error of 0.
    throw DbError(ErrorInfo{number, description, m_plan.source, {}, 0});
}

void OdbcBackend::requireOpen() const
{
    if (!m_connected) {
        throw DbError(adErr::ConnectionUnusable,
                      QStringLiteral("Requested operation requires an OLE DB Session object, which is not supported "
                                     "by the current provider."));
    }
}

// Runs requireOpen first, so a closed backend fails with ConnectionUnusable before any driver
// call.
Handle OdbcBackend::newStatement(std::vector<ErrorInfo>& errors) const
{
    requireOpen();
    SQLHANDLE h = SQL_NULL_HANDLE;
    // No statement handle exists yet, so the diagnostics come from the connection.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), &h))) {
        fail(SQL_HANDLE_DBC, m_dbc.get(), errors);
    }
    // Wrapped at once, so the handle is freed however the caller leaves.
    Handle stmt(SQL_HANDLE_STMT, h);
    // A driver that cannot bound the time answers with information only.
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, m_commandTimeout))), 0);
    return stmt;
}

QString OdbcBackend::infoText(SQLUSMALLINT item) const
{
    std::u16string buffer(256, u'\0');
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfoW(m_dbc.get(), item, sqlW(buffer), SQLSMALLINT(buffer.size() * sizeof(char16_t)), &length))) {
        return {};
    }
    // e.g. a returned length of 20 bytes gives 10 characters, at most 255 because of the
    // terminator.
    return fromSqlW(sqlW(buffer), qMin<qsizetype>(length / 2, qsizetype(buffer.size()) - 1));
}

QString OdbcBackend::identifierQuote() const
{
    // The narrow call, into a zeroed buffer: the MDB Tools driver writes the
    // quote without a terminating NUL, which the driver manager's widening of
    // it for the wide call looks for past the end of its own copy.
    std::array<SQLCHAR, 8> buffer{};
    SQLSMALLINT length = 0;
    // One byte less than the buffer, so the last byte stays zero whatever the driver writes.
    if (!SQL_SUCCEEDED(SQLGetInfo(m_dbc.get(), SQL_IDENTIFIER_QUOTE_CHAR, buffer.data(), SQLSMALLINT(buffer.size() - 1),
                                  &length))) {
        return {};
    }
    // The length is clamped to what the buffer holds; e.g. a reported 1 gives one character, and a
    // truncated longer one gives 7.
    const qsizetype size = std::clamp<qsizetype>(length, 0, qsizetype(buffer.size()) - 1);
    // Trimming turns a driver's single space (no quoting supported) into an empty quote.
    return QString::fromLatin1(reinterpret_cast<const char*>(buffer.data()), size).trimmed();
}

void OdbcBackend::open(const OpenParams& params, std::vector<ErrorInfo>& errors)
{
    // Reopening discards the old connection, its transaction and every cache first.
    close();
    SQLHANDLE env = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        // No handle exists yet to read diagnostics from, hence the fixed message.
        raise(adErr::Generic, QStringLiteral("The ODBC driver manager could not be initialised."));
    }
    m_env = Handle(SQL_HANDLE_ENV, env);
    // ODBC 3 behaviour must be set on the environment before a connection handle is allocated from
    // it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    // The plan is chosen against the drivers installed for this environment, so the environment
    // must exist first.
    m_plan = planConnection(m_parsed, params.connectionString, findInstalledDrivers(env), params.programFolder);
    m_database = m_parsed.first({"database", "initial catalog"});
    if (m_plan.target == Target::Jet) {
        // A Jet file is checked and catalogued before any connect; these checks record their
        // failures in `errors`.
        m_jetVersion = checkJetFile(m_plan.jetFile, m_plan.jetPassword, m_plan.jetNewestVersion, errors);
        JetCatalog catalog = checkJetStructure(m_plan.jetFile, m_jetVersion, errors);
        m_jetQueries = std::move(catalog.storedQueries);
        m_jetReadings = std::move(catalog.tables);
    }

    SQLHANDLE dbc = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        fail(SQL_HANDLE_ENV, env, errors);
    }
    m_dbc = Handle(SQL_HANDLE_DBC, dbc);
    // The plan's own login timeout wins when it is 0 or more; e.g. plan -1 and parameter 15 give
    // 15, and a negative parameter gives 0.
    const int loginTimeout = m_plan.loginTimeout >= 0 ? m_plan.loginTimeout : qMax(0, params.connectionTimeout);
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(loginTimeout)), 0);

    const std::u16string text = m_plan.odbcString.toStdU16String();
    // No buffer for the completed string, which nothing reads: the driver
    // manager widens a narrow driver's completed string by reading past the
    // end of its own copy.
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(sqlW(text)), SQL_NTS, nullptr, 0,
                                           nullptr, SQL_DRIVER_NOPROMPT);
    // The diagnostics live on the connection handle, so they are read before the handles are
    // freed.
    if (!SQL_SUCCEEDED(rc)) {
        QString informational;
        std::vector<ErrorInfo> found =
            diagnostics(SQL_HANDLE_DBC, dbc, m_plan.source, m_plan.target != Target::Odbc, informational);
        m_dbc.reset();
        m_env.reset();
        // A Jet connect that fails without any usable record is reported as an unreadable file.
        if (found.empty() && m_plan.target == Target::Jet) {
            found.push_back(jetUnreadableError(m_plan.jetFile));
        }
        raiseFound(std::move(found), informational, errors);
    }
    // Marked connected before the info queries, though those need only the handle; their failures
    // give empty text.
    m_connected = true;
    m_commandTimeout = params.commandTimeout;
    m_dbmsName = infoText(SQL_DBMS_NAME);
    m_quote = identifierQuote();
    m_searchEscape = infoText(SQL_SEARCH_PATTERN_ESCAPE);
}

// The results of the rollback and the disconnect are not checked; closing goes on regardless.
void OdbcBackend::close()
{
    if (m_connected) {
        if (m_inTransaction) {
            SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
        }
        SQLDisconnect(m_dbc.get());
    }
    // The flags and caches are cleared even when no connection was open.
    m_connected = false;
    m_inTransaction = false;
    m_primaryKeys.clear();
    m_jetTables.clear();
    m_jetQueries.clear();
    m_jetReadings.clear();
    // The connection is freed before the environment it was allocated from.
    m_dbc.reset();
    m_env.reset();
}

// Asks the driver for its current catalogue, whose length comes in bytes and is halved; falls back
// on m_database when not connected, when the call fails or when the name is empty.
QString OdbcBackend::defaultDatabase() const
{
    if (m_connected) {
        std::u16string buffer(256, u'\0');
        SQLINTEGER length = 0;
        if (SQL_SUCCEEDED(SQLGetConnectAttrW(m_dbc.get(), SQL_ATTR_CURRENT_CATALOG, sqlW(buffer),
                                             SQLINTEGER(buffer.size() * sizeof(char16_t)), &length)) &&
            length > 0) {
            return fromSqlW(sqlW(buffer), qMin<qsizetype>(length / 2, qsizetype(buffer.size()) - 1));
        }
    }
    return m_database;
}

void OdbcBackend::setDefaultDatabase(const QString& name, std::vector<ErrorInfo>& errors)
{
    requireOpen();
    std::u16string text = name.toStdU16String();
    // The length passed is in bytes: two for each UTF-16 unit.
    const SQLRETURN rc = SQLSetConnectAttrW(m_dbc.get(), SQL_ATTR_CURRENT_CATALOG, sqlW(text),
                                            SQLINTEGER(text.size() * sizeof(char16_t)));
    check(rc, m_dbc, errors);
    // Recorded only after the driver accepts the change.
    m_database = name;
    // Cached keys are keyed by table name alone, so they are dropped when names may now mean other
    // tables.
    m_primaryKeys.clear();
}

// For a target other than Jet the text runs as it is; for a Jet target it is first checked and may
// be rewritten.
ResultSet OdbcBackend::execute(const QString& sql, std::vector<ErrorInfo>& errors)
{
    const bool jet = m_plan.target == Target::Jet;
    JetQuery query{sql, {}};
    if (jet) {
        // A Jet statement that does more than read is refused before anything reaches the driver.
        if (!onlyReads(sql)) {
            refuseJetWrite(errors);
        }
        // checkJetQuery looks tables up through jetColumns, which needs the connection.
        requireOpen();
        query = checkJetQuery(
            sql, [&](const QString& table) { return jetColumns(table); }, errors);
    }
    Handle stmt = newStatement(errors);
    const std::u16string text = query.driverSql.toStdU16String();
    const SQLRETURN rc = SQLExecDirectW(stmt.get(), const_cast<SQLWCHAR*>(sqlW(text)), SQL_NTS);
    if (jet && !SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        // The driver's record says only that it could not parse the text,
        // under a SQLSTATE of no meaning; the entry carries the statement.
        QString informational;
        const std::vector<ErrorInfo> found =
            diagnostics(SQL_HANDLE_STMT, stmt.get(), m_plan.source, true, informational);
        const ErrorInfo info = jetDriverError(sql, found.empty() ? informational : found.front().Description);
        errors.push_back(info);
        throw DbError(info);
    }
    // SQL_NO_DATA is no failure: a searched update or delete matched no rows.
    if (rc != SQL_NO_DATA) {
        check(rc, stmt, errors);
    }
    // Readings exist only for a Jet file; for other targets the map is empty and no readings are
    // passed.
    const auto readings = m_jetReadings.constFind(query.table.toLower());
    ResultSet result = results(stmt, rc, errors, readings != m_jetReadings.constEnd() ? &readings.value() : nullptr);
    if (jet && jetCountsRows(sql)) {
        countAsJetDoes(result, errors);
    }
    return result;
}

// Entries go to a local list; the caller's list is not touched here.
std::optional<std::vector<JetColumn>> OdbcBackend::jetColumns(const QString& table)
{
    std::vector<ErrorInfo> errors;
    const QString key = table.toLower();
    // Cached under the name as written, lower-cased, so "[Orders]" and "Orders" are cached
    // separately.
    if (const auto it = m_jetTables.constFind(key); it != m_jetTables.constEnd()) {
        return it.value();
    }
    Handle stmt = newStatement(errors);
    // A query that can return no rows, so its result describes the table's columns without reading
    // any data.
    const std::u16string text = QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table).toStdU16String();
    if (!SQL_SUCCEEDED(SQLExecDirectW(stmt.get(), const_cast<SQLWCHAR*>(sqlW(text)), SQL_NTS))) {
        // A name that fails but is a stored query of the file raises its own error instead of
        // passing as a missing table.
        if (m_jetQueries.contains(unquotedPart(table), Qt::CaseInsensitive)) {
            throw DbError(jetStoredQueryError(unquotedPart(table)));
        }
        return std::nullopt;
    }
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(stmt.get(), &count), stmt, errors);
    ResultSet described;
    fetchAll(stmt, count, described, errors);
    // Readings are keyed by the bare lower-case name, so quoting is stripped first.
    const JetTableReadings readings = m_jetReadings.value(unquotedPart(table).toLower());
    std::vector<JetColumn> columns;
    for (const ColumnInfo& c : described.columns) {
        columns.push_back({c.name, c.type, c.definedSize, readings.column(c.name).wideCharacters});
    }
    m_jetTables.insert(key, columns);
    return columns;
}

ResultSet OdbcBackend::executeUpdatable(const QString& sql, std::vector<ErrorInfo>& errors)
{
    // The rows are read as by execute; for a Jet file the result also carries the refusal that
    // later writes through it meet.
    ResultSet result = execute(sql, errors);
    if (m_plan.target == Target::Jet) {
        result.refusedWrites = jetReadOnlyError(m_plan.jetFile);
    }
    return result;
}

ResultSet OdbcBackend::executeProcedure(const QString& name, const std::vector<ProcedureParameter>& parameters,
                                        std::vector<ErrorInfo>& errors)
{
    // A stored query of a Jet file may write.
    refuseJetWrite(errors);
    const ProcedureCall call = procedureCall(name, parameters);
    Handle stmt = newStatement(errors);
    // The bound buffers must outlive the execution and the reset of parameters below.
    Parameters bound;
    check(bound.bind(stmt.get(), call.values), stmt, errors);
    const std::u16string text = call.text.toStdU16String();
    const SQLRETURN rc = SQLExecDirectW(stmt.get(), const_cast<SQLWCHAR*>(sqlW(text)), SQL_NTS);
    if (rc != SQL_NO_DATA) {
        check(rc, stmt, errors);
    }
    ResultSet result = results(stmt, rc, errors);
    // Unbinds before `bound` and its buffers are destroyed at return.
    SQLFreeStmt(stmt.get(), SQL_RESET_PARAMS);
    return result;
}

// Gathers every result of the statement and chains them through `next`, the first in front.
ResultSet OdbcBackend::results(const Handle& stmt, SQLRETURN rc, std::vector<ErrorInfo>& errors,
                               const JetTableReadings* jet)
{
    // Each set of rows and each reported count is a result of its own, as
    // ADO meets them; a statement that reports no count (SET NOCOUNT ON) is none.
    std::vector<ResultSet> all;
    // -1 means no result reported a count; e.g. counts 3, none and 2 sum to 5, while no count at
    // all leaves -1.
    int64_t affected = -1;
    for (;;) {
        ResultSet one;
        if (rc == SQL_NO_DATA) {
            // A searched update or delete that matched nothing.
            one.recordsAffected = 0;
        } else {
            SQLSMALLINT columns = 0;
            check(SQLNumResultCols(stmt.get(), &columns), stmt, errors);
            if (columns > 0) {
                fetchAll(stmt, columns, one, errors, jet);
            } else {
                one.recordsAffected = rowCount(stmt);
            }
        }
        if (one.recordsAffected >= 0) {
            affected = qMax<int64_t>(affected, 0) + one.recordsAffected;
        }
        // A result with neither rows nor a count is dropped.
        if (one.hasRows || one.recordsAffected >= 0) {
            all.push_back(std::move(one));
        }
        // MDB Tools runs one statement and has no further results to ask for.
        if (m_plan.target == Target::Jet) {
            break;
        }
        rc = SQLMoreResults(stmt.get());
        if (rc == SQL_NO_DATA) {
            break;
        }
        check(rc, stmt, errors);
    }
    ResultSet result;
    if (!all.empty()) {
        // The first kept result becomes the returned one; the rest follow it in `next`.
        result = std::move(all.front());
        result.next.assign(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end()));
    }
    // The combined count replaces the first result's own count.
    result.recordsAffected = affected;
    // Looked up once the statement's results are all read: the link serves one statement at a time.
    if (m_plan.target != Target::Jet) {
        // primaryKey opens another statement, which is why this waits until every result of this
        // one has been read.
        assignRowKeys(result);
    }
    return result;
}

int64_t OdbcBackend::rowCount(const Handle& stmt) const
{
    // Stays -1 when the driver gives no count.
    SQLLEN n = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(stmt.get(), &n))) {
        return -1;
    }
    return int64_t(n);
}

// Describes each column, maps it to an ADO type, then reads every row; any value a check refuses
// throws and ends the read.
void OdbcBackend::fetchAll(const Handle& stmt, SQLSMALLINT columnCount, ResultSet& result,
                           std::vector<ErrorInfo>& errors, const JetTableReadings* jet)
{
    // Set even when no row is fetched, so an empty result still counts as a set of rows.
    result.hasRows = true;
    // The driver's description of each column is kept for readValue on every row.
    std::vector<SqlColumn> described(static_cast<std::size_t>(columnCount));
    std::vector<JetColumnReadings> readings(static_cast<std::size_t>(columnCount));
    for (SQLSMALLINT c = 1; c <= columnCount; ++c) {
        std::u16string name(256, u'\0');
        SQLSMALLINT nameLength = 0;
        SqlColumn& column = described[std::size_t(c - 1)];
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        // SQLDescribeColW counts the name buffer in characters; names are read to 255 of them.
        check(SQLDescribeColW(stmt.get(), SQLUSMALLINT(c), sqlW(name), SQLSMALLINT(name.size()), &nameLength,
                              &column.sqlType, &column.size, &column.scale, &nullable),
              stmt, errors);
        // Reads a text attribute of column `c`; the driver counts its buffer and length in bytes,
        // hence the halving, and a failure gives empty text.
        auto attribute = [&](SQLUSMALLINT field) {
            std::u16string buffer(256, u'\0');
            SQLSMALLINT length = 0;
            if (!SQL_SUCCEEDED(SQLColAttributeW(stmt.get(), SQLUSMALLINT(c), field, sqlW(buffer),
                                                SQLSMALLINT(buffer.size() * sizeof(char16_t)), &length, nullptr))) {
                return QString();
            }
            return fromSqlW(sqlW(buffer), qMin<qsizetype>(length / 2, qsizetype(buffer.size()) - 1));
        };
        column.typeName = attribute(SQL_DESC_TYPE_NAME);
        ColumnInfo info;
        info.name = fromSqlW(sqlW(name), qMin<qsizetype>(nameLength, qsizetype(name.size()) - 1));
        // MDB Tools counts a name in UTF-8 bytes, past its end when it holds
        // a letter beyond A to Z.
        if (const qsizetype nul = info.name.indexOf(QChar(u'\0')); nul >= 0) {
            info.name.truncate(nul);
        }
        info.type = m_plan.target == Target::Jet ? jetTypeOf(column) : adoTypeOf(column);
        // A Jet 4 text keeps two bytes for each character of its length; ADO counts characters.
        const SQLULEN size = m_plan.target == Target::Jet && m_jetVersion == 4 && info.type == adVarWChar
                                 ? column.size / 2
                                 : column.size;
        info.definedSize = int64_t(size);
        info.precision = int(size);
        info.scale = column.scale;
        // A column whose nullability is unknown counts as nullable.
        info.nullable = nullable != SQL_NO_NULLS;
        info.baseTable = attribute(SQL_DESC_BASE_TABLE_NAME);
        info.baseColumn = attribute(SQL_DESC_BASE_COLUMN_NAME);
        if (jet) {
            // The driver names a column as its table does.
            JetColumnReadings& found = readings[std::size_t(c - 1)];
            found = jet->column(info.name);
            // The walk of the file knows the column's precision only when positive; it then
            // overrides the driver's, and the scale given to readValue too.
            if (found.precision > 0) {
                info.precision = found.precision;
                info.scale = found.scale;
                column.scale = SQLSMALLINT(found.scale);
            }
        }
        result.columns.push_back(std::move(info));
    }
    SQLRETURN rc;
    // Fetches until the driver reports no more rows or fails; a failure other than the end is
    // raised below.
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt.get()))) {
        std::vector<Variant> row(static_cast<std::size_t>(columnCount));
        for (SQLSMALLINT c = 1; c <= columnCount; ++c) {
            const std::size_t i = std::size_t(c - 1);
            check(readValue(stmt.get(), SQLUSMALLINT(c), described[i], result.columns[i].type, row[i]), stmt, errors);
            const QString& name = result.columns[i].name;
            std::optional<ErrorInfo> refused;
            if (m_plan.target == Target::Jet) {
                refused = restoreJetValue(row[i], result.columns[i].type, readings[i], name);
            } else if (row[i].isEmpty()) {
                refused =
                    ErrorInfo{adErr::TypeMismatch,
                              QStringLiteral("The driver gave no valid date and time for the column %1.").arg(name),
                              m_plan.source,
                              {},
                              0};
            }
            // The entry is recorded and thrown; rows already read stay in `result`.
            if (refused) {
                errors.push_back(*refused);
                throw DbError(*refused);
            }
        }
        result.rows.push_back(std::move(row));
    }
    if (rc != SQL_NO_DATA) {
        check(rc, stmt, errors);
    }
}

// Rows can only be written back when they come from one table with a key that is among the
// columns.
void OdbcBackend::assignRowKeys(ResultSet& result)
{
    if (!result.hasRows) {
        return;
    }
    QString table;
    for (const ColumnInfo& c : result.columns) {
        // Columns with no base table, such as computed ones, neither pick nor spoil the table.
        if (c.baseTable.isEmpty()) {
            continue;
        }
        if (table.isEmpty()) {
            table = c.baseTable;
        } else if (table.compare(c.baseTable, Qt::CaseInsensitive) != 0) {
            return; // a join: its rows cannot be written back
        }
    }
    if (table.isEmpty()) {
        return;
    }
    // The base table is recorded even when no key is found below.
    result.baseTable = table;
    const QString key = primaryKey(table);
    if (key.isEmpty()) {
        return;
    }
    // The first column whose base name, or else own name, matches the key supplies a key for each
    // row, in row order.
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        const ColumnInfo& c = result.columns[i];
        const QString& source = c.baseColumn.isEmpty() ? c.name : c.baseColumn;
        if (source.compare(key, Qt::CaseInsensitive) == 0) {
            result.rowKeys.reserve(result.rows.size());
            for (const auto& row : result.rows) {
                result.rowKeys.push_back(row[i]);
            }
            return;
        }
    }
}

// Looks the key up with SQLPrimaryKeys and caches the answer, an empty one included, so a keyless
// table is asked about once.
QString OdbcBackend::primaryKey(const QString& table)
{
    const QString cacheKey = table.toLower();
    if (const auto it = m_primaryKeys.constFind(cacheKey); it != m_primaryKeys.constEnd()) {
        return it.value();
    }
    // e.g. "dbo.[Orders]" gives schema dbo and table Orders; in a three-part name the first part
    // is dropped and no catalogue is passed.
    QStringList parts = table.split(u'.');
    for (QString& p : parts) {
        p = unquotedPart(p);
    }
    const std::u16string name = parts.takeLast().toStdU16String();
    const std::u16string schema = parts.isEmpty() ? std::u16string() : parts.takeLast().toStdU16String();
    QStringList keys;
    std::vector<ErrorInfo> ignored;
    SQLHANDLE h = SQL_NULL_HANDLE;
    // Each failure here leaves `keys` empty, so the table counts as having no key rather than
    // raising.
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc.get(), &h))) {
        Handle stmt(SQL_HANDLE_STMT, h);
        const SQLRETURN rc =
            SQLPrimaryKeysW(h, nullptr, 0, schema.empty() ? nullptr : const_cast<SQLWCHAR*>(sqlW(schema)),
                            schema.empty() ? 0 : SQLSMALLINT(SQL_NTS), const_cast<SQLWCHAR*>(sqlW(name)), SQL_NTS);
        if (SQL_SUCCEEDED(rc)) {
            while (SQL_SUCCEEDED(SQLFetch(h))) {
                Variant column;
                SqlColumn text;
                text.sqlType = SQL_WVARCHAR;
                // Column 4 of the SQLPrimaryKeys result is the key column's name.
                if (SQL_SUCCEEDED(readValue(h, 4, text, adVarWChar, column)) && !column.isNull()) {
                    keys << column.toText();
                }
            }
        }
    }
    // A key of several columns, or none, gives an empty name.
    const QString key = keys.size() == 1 ? keys.front() : QString();
    m_primaryKeys.insert(cacheKey, key);
    return key;
}

QString OdbcBackend::requireKey(const QString& table)
{
    // The connection is checked first, since primaryKey itself does not check it.
    requireOpen();
    const QString key = primaryKey(table);
    if (key.isEmpty()) {
        raise(adErr::OperationNotAllowed,
              QStringLiteral("Operation is not allowed in this context: the table \"%1\" has no single-column "
                             "primary key by which its rows can be written.")
                  .arg(table));
    }
    return key;
}

// Quotes each dot-separated part after stripping its own quoting.
QString OdbcBackend::quotedName(const QString& name) const
{
    // SQL Server's brackets work whatever QUOTED_IDENTIFIER says.
    const bool brackets = m_plan.target == Target::SqlServer;
    QStringList parts;
    for (const QString& raw : name.split(u'.')) {
        const QString part = unquotedPart(raw);
        if (brackets) {
            // e.g. "dbo.Order]s" becomes [dbo].[Order]s] with the closing bracket doubled inside.
            parts << u'[' + QString(part).replace(u']', QStringLiteral("]]")) + u']';
        } else if (m_quote.isEmpty()) {
            parts << part;
        } else {
            // The quote is doubled inside a part; e.g. with " as the quote, a"b becomes "a""b".
            parts << m_quote + QString(part).replace(m_quote, m_quote + m_quote) + m_quote;
        }
    }
    return parts.join(u'.');
}

// Binds `values` to the ? markers in order, runs the text and hands back the statement for its
// counts and results.
Handle OdbcBackend::runWithParameters(const QString& sql, const std::vector<Variant>& values,
                                      std::vector<ErrorInfo>& errors)
{
    Handle stmt = newStatement(errors);
    // Lives only for this call; the parameters are unbound before it goes.
    Parameters parameters;
    check(parameters.bind(stmt.get(), values), stmt, errors);
    const std::u16string text = sql.toStdU16String();
    const SQLRETURN rc = SQLExecDirectW(stmt.get(), const_cast<SQLWCHAR*>(sqlW(text)), SQL_NTS);
    if (rc != SQL_NO_DATA) {
        check(rc, stmt, errors);
    }
    // The values were read at execution; unbind before the buffers go.
    SQLFreeStmt(stmt.get(), SQL_RESET_PARAMS);
    return stmt;
}

// Inserts one row and returns its key: the given value when the key column is among those written,
// otherwise an identity read back, or null.
Variant OdbcBackend::insertRow(const QString& table, const std::vector<QString>& columns,
                               const std::vector<Variant>& values, std::vector<ErrorInfo>& errors)
{
    refuseJetWrite(errors);
    const QString key = requireKey(table);
    QStringList names;
    QStringList markers;
    int keyIndex = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names << quotedName(columns[i]);
        markers << QStringLiteral("?");
        // A key column the caller supplies means no identity needs to be read back.
        if (columns[i].compare(key, Qt::CaseInsensitive) == 0) {
            keyIndex = int(i);
        }
    }
    // With no columns, the table's defaults fill the whole row.
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(quotedName(table), names.join(QStringLiteral(", ")),
                                             markers.join(QStringLiteral(", ")));
    // Chosen by the name the driver reports for its DBMS, not by the planned target.
    const bool sqlServer = m_dbmsName.contains(QStringLiteral("SQL Server"), Qt::CaseInsensitive);
    if (keyIndex < 0 && sqlServer) {
        // In the same batch, so that the identity is the one of this insert.
        sql += QStringLiteral("; SELECT SCOPE_IDENTITY()");
    }
    Handle stmt = runWithParameters(sql, values, errors);
    if (keyIndex >= 0) {
        return values[std::size_t(keyIndex)];
    }
    if (sqlServer) {
        // Results holding only a row count, such as the insert's, are passed over until the
        // SELECT's row appears.
        for (;;) {
            SQLSMALLINT count = 0;
            if (SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &count)) && count > 0) {
                ResultSet identity;
                fetchAll(stmt, count, identity, errors);
                return identity.rows.empty() ? Variant::null() : identity.rows.front().front();
            }
            const SQLRETURN rc = SQLMoreResults(stmt.get());
            if (rc == SQL_NO_DATA) {
                return Variant::null();
            }
            check(rc, stmt, errors);
        }
    }
    // A separate statement on the same connection, so it reads the rowid of this connection's last
    // insert.
    if (m_dbmsName.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive)) {
        const ResultSet identity = execute(QStringLiteral("SELECT last_insert_rowid()"), errors);
        return identity.rows.empty() ? Variant::null() : identity.rows.front().front();
    }
    return Variant::null();
}

void OdbcBackend::updateRow(const QString& table, const Variant& key, const std::vector<QString>& columns,
                            const std::vector<Variant>& values, std::vector<ErrorInfo>& errors)
{
    refuseJetWrite(errors);
    const QString keyColumn = requireKey(table);
    // The key is still required before an empty update returns, so a keyless table fails even
    // then.
    if (columns.empty()) {
        return;
    }
    QStringList assignments;
    for (const QString& c : columns) {
        assignments << quotedName(c) + QStringLiteral(" = ?");
    }
    // The SET values come first and the key last, matching the order of the markers.
    std::vector<Variant> parameters = values;
    parameters.push_back(key);
    const Handle stmt =
        runWithParameters(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(quotedName(table), assignments.join(QStringLiteral(", ")), quotedName(keyColumn)),
                          parameters, errors);
    // Only a count of 0 says the row is gone; a count the server does not
    // report (-1, SET NOCOUNT ON) leaves the write as done.
    if (rowCount(stmt) == 0) {
        raise(kRowNotFound,
              QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was "
                             "last read."));
    }
}

void OdbcBackend::deleteRow(const QString& table, const Variant& key, std::vector<ErrorInfo>& errors)
{
    refuseJetWrite(errors);
    const QString keyColumn = requireKey(table);
    const Handle stmt = runWithParameters(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}, errors);
    // As for an update: an unknown count (-1) is no missing row.
    if (rowCount(stmt) == 0) {
        raise(kRowNotFound,
              QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was "
                             "last read."));
    }
}

// Fails, through the connection's diagnostics, when the driver refuses the mode.
void OdbcBackend::setAutocommit(bool on, std::vector<ErrorInfo>& errors)
{
    const SQLRETURN rc =
        SQLSetConnectAttr(m_dbc.get(), SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQLULEN(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), 0);
    check(rc, m_dbc, errors);
}

void OdbcBackend::beginTransaction(std::vector<ErrorInfo>& errors)
{
    requireOpen();
    // Work then stays pending until endTransaction commits or rolls it back, or close rolls it
    // back.
    setAutocommit(false, errors);
    m_inTransaction = true;
}

void OdbcBackend::endTransaction(SQLSMALLINT completion, std::vector<ErrorInfo>& errors)
{
    requireOpen();
    // Should this fail, it throws with m_inTransaction still set and autocommit still off.
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), completion);
    check(rc, m_dbc, errors);
    m_inTransaction = false;
    // Autocommit comes back only after the transaction has ended.
    setAutocommit(true, errors);
}

void OdbcBackend::commitTransaction(std::vector<ErrorInfo>& errors)
{
    endTransaction(SQL_COMMIT, errors);
}

void OdbcBackend::rollbackTransaction(std::vector<ErrorInfo>& errors)
{
    endTransaction(SQL_ROLLBACK, errors);
}

// Serves only the tables and columns schemas, mapping the driver's catalogue rows into ADO's
// layout.
ResultSet OdbcBackend::openSchema(SchemaEnum schema, const std::vector<Variant>& criteria,
                                  std::vector<ErrorInfo>& errors)
{
    if (schema != adSchemaTables && schema != adSchemaColumns) {
        raise(adErr::NotSupported, QStringLiteral("Object or provider is not capable of performing requested "
                                                  "operation."));
    }
    Handle stmt = newStatement(errors);
    // Criteria by position: catalogue, schema, table, then type or column.
    std::vector<std::u16string> args(4);
    std::vector<bool> given(4, false);
    for (std::size_t i = 0; i < 4 && i < criteria.size(); ++i) {
        if (!criteria[i].isBlank()) {
            given[i] = true;
            const QString text = criteria[i].toText();
            // Names are patterns to the driver; escape them to match exactly.
            const bool pattern = i == 1 || i == 2 || (i == 3 && schema == adSchemaColumns);
            args[i] = (pattern ? escapedPattern(text, m_searchEscape) : text).toStdU16String();
        }
    }
    auto arg = [&](std::size_t i) { return given[i] ? const_cast<SQLWCHAR*>(sqlW(args[i])) : nullptr; };
    auto len = [&](std::size_t i) { return given[i] ? SQLSMALLINT(SQL_NTS) : SQLSMALLINT(0); };
    const SQLRETURN rc = schema == adSchemaTables
                             ? SQLTablesW(stmt.get(), arg(0), len(0), arg(1), len(1), arg(2), len(2), arg(3), len(3))
                             : SQLColumnsW(stmt.get(), arg(0), len(0), arg(1), len(1), arg(2), len(2), arg(3), len(3));
    check(rc, stmt, errors);

    ResultSet raw;
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(stmt.get(), &count), stmt, errors);
    fetchAll(stmt, count, raw, errors);

    ResultSet out;
    out.hasRows = true;
    const bool tables = schema == adSchemaTables;
    out.columns = {schemaColumn("TABLE_CATALOG", adVarWChar), schemaColumn("TABLE_SCHEMA", adVarWChar),
                   schemaColumn("TABLE_NAME", adVarWChar)};
    if (tables) {
        out.columns.push_back(schemaColumn("TABLE_TYPE", adVarWChar));
    } else {
        out.columns.push_back(schemaColumn("COLUMN_NAME", adVarWChar));
        out.columns.push_back(schemaColumn("ORDINAL_POSITION", adInteger));
        out.columns.push_back(schemaColumn("DATA_TYPE", adSmallInt));
    }
    auto text = [](const Variant& v) { return v.isNull() ? Variant::null() : Variant(v.toText()); };
    for (const auto& row : raw.rows) {
        // Rows shorter than the standard SQLTables or SQLColumns layout are skipped.
        if (row.size() < (tables ? 4u : 17u)) {
            continue;
        }
        // Drivers that ignore the escape may return near matches; keep exact ones.
        bool exact = true;
        // The table type is not compared for the tables schema; for columns, schema, table and
        // column names must match exactly, ignoring case.
        for (std::size_t i = 1; i < 4; ++i) {
            if (given[i] && (tables ? i < 3 : true) &&
                row[i].toText().compare(criteria[i].toText(), Qt::CaseInsensitive) != 0) {
                exact = false;
            }
        }
        if (!exact) {
            continue;
        }
        std::vector<Variant> values{text(row[0]), text(row[1]), text(row[2]), text(row[3])};
        if (!tables) {
            SqlColumn described;
            // Positions of the SQLColumns result: 4 DATA_TYPE, 5 TYPE_NAME, 6 COLUMN_SIZE, 8
            // DECIMAL_DIGITS and 16 ORDINAL_POSITION.
            described.sqlType = SQLSMALLINT(row[4].toInteger().value_or(SQL_UNKNOWN_TYPE));
            described.size = SQLULEN(qMax<int64_t>(0, row[6].toInteger().value_or(0)));
            described.scale = SQLSMALLINT(row[8].toInteger().value_or(0));
            described.typeName = row[5].toText();
            values.push_back(Variant(row[16].toInteger().value_or(0)));
            // The driver's SQL type is mapped as fetchAll maps a column, so both report the same
            // ADO type.
            values.push_back(
                Variant(int64_t(m_plan.target == Target::Jet ? jetTypeOf(described) : adoTypeOf(described))));
        }
        out.rows.push_back(std::move(values));
    }
    return out;
}

} // namespace

// The backend starts closed; open must be called before anything else.
std::unique_ptr<Backend> createOdbcBackend(const ConnectionString& parsed)
{
    return std::make_unique<OdbcBackend>(parsed);
}

} // namespace platform::db::odbc
