#pragma once

// Pieces of the ODBC backend shared by its files; nothing outside
// src/platform/db/odbc/ includes this header.

#include "platform/db/Backend.h"

#include <sql.h>
#include <sqlext.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db::odbc {

// ---- Connection strings -------------------------------------------------

// The ODBC drivers that the connection strings can name.
struct InstalledDrivers
{
    // What Driver= names for SQL Server: the FreeTDS library's path, or the
    // name it is registered under; empty when FreeTDS is not installed.
    QString freeTds;
    // True when some registered driver is an Oracle one.
    bool oracle = false;
    // What Driver= names for Jet files: the MDB Tools library's path, or the
    // name it is registered under; empty when MDB Tools is not installed.
    QString mdbTools;
};

// Looks for FreeTDS, MDB Tools and an Oracle driver on this machine.
InstalledDrivers findInstalledDrivers(SQLHENV env);

enum class Target { SqlServer, Oracle, Jet, Odbc };

// What SQLDriverConnect receives for one connection string.
struct ConnectPlan
{
    Target target = Target::Odbc;
    QString odbcString;
    // Seconds from the string's Connect Timeout; -1 when it has none.
    int loginTimeout = -1;
    // The name entries of the Errors collection carry as Source.
    QString source;
    // Jet: the file (absolute) and the data-base password the string gives.
    QString jetFile;
    QString jetPassword;
    // Jet: the newest version of the format the provider reads, 3 or 4.
    int jetNewestVersion = 4;
};

// Builds the ODBC string for an OLE DB connection string: SQLOLEDB becomes a
// DSN-less FreeTDS string, OraOLEDB an Oracle data source, a Jet provider the
// MDB Tools driver on the file of Data Source (a relative path taken from
// `programFolder`), MSDASQL (or a string with Driver= or DSN=) goes to ODBC
// as given without the OLE DB keys. Every value this builds is brace-quoted,
// except the Jet file, which MDB Tools reads up to the next ";" (see
// checkJetFile). Raises DbError for a provider it does not serve and for a
// driver that is not installed.
ConnectPlan planConnection(const ConnectionString& parsed, const QString& text, const InstalledDrivers& drivers,
                           const QString& programFolder = {});

// "{value}" with each "}" doubled, so that no character of the value can
// end it or start another attribute.
QString braceQuoted(const QString& value);

// ---- Types --------------------------------------------------------------

// A result column as the driver describes it.
struct SqlColumn
{
    SQLSMALLINT sqlType = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT scale = 0;
    QString typeName; // the data base's own type name, when the driver gives it
};

// ADO's field type code for a column.
DataTypeEnum adoTypeOf(const SqlColumn& column);

// ADO's field type code for a column of a Jet file as the Jet provider
// reports it, from the MDB Tools driver's name of the column's type (its
// ODBC types give a Text and a Memo alike and a Binary as a long text).
DataTypeEnum jetTypeOf(const SqlColumn& column);

// Reads one value of the current row (columns are read left to right).
// Returns the driver's result; `value` is Null for a NULL, and Empty where
// the driver's value is none of the column's type (a date that MDB Tools
// cannot convert, which it gives as day 0 of January 1900).
SQLRETURN readValue(SQLHSTMT stmt, SQLUSMALLINT index, const SqlColumn& column, DataTypeEnum adoType, Variant& value);

// Parameters of one statement, with the buffers the driver reads at execution.
class Parameters
{
public:
    // Binds values[i] to marker i + 1; returns the first failing result.
    SQLRETURN bind(SQLHSTMT stmt, const std::vector<Variant>& values);

private:
    struct Slot
    {
        std::u16string text;
        QByteArray bytes;
        int64_t integer = 0;
        double real = 0;
        unsigned char bit = 0;
        SQL_TIMESTAMP_STRUCT timestamp{};
        SQLLEN indicator = 0;
    };
    std::deque<Slot> m_slots; // a deque keeps every slot at its address
};

// The value of an exact number read as text: a whole number when it has no
// decimals and fits, the fixed-point Currency when it has at most four (money
// always), else a double.
Variant exactNumber(const QString& text, DataTypeEnum adoType, int scale);

// ---- Diagnostics --------------------------------------------------------

// One diagnostic record as an entry of the Errors collection, with the SQL
// Server provider's number for its SQLSTATE (42xxx 0x80040E14, 42S02
// 0x80040E37, 22xxx 0x80040E07, 23xxx 0x80040E2F, 28xxx 0x80040E4D, HYT00
// 0x80040E31, any other of a statement 0x80040E14) and native error 11 for a
// broken link (class 08, 0x80004005); nullopt for an informational record
// (class 01, "changed database context"). `stripVendor` removes the
// "[vendor][driver]" prefixes from the message; `fromStatement` tells a
// statement's record from one of the connection or the driver manager.
std::optional<ErrorInfo> diagnosticEntry(const QString& sqlState, int32_t nativeError, QString message,
                                         const QString& source, bool stripVendor, bool fromStatement);

// ---- Jet files ----------------------------------------------------------
// MDB Tools reports no diagnostics of its own when it cannot open a file, so
// the file is examined first and each failure carries the Jet engine's
// number as its SQLSTATE, as the Jet provider reports it.

namespace jet {
constexpr int kFileNotFound = 3024;
constexpr int kReadOnly = 3027;
constexpr int kInvalidPassword = 3031;
constexpr int kInvalidPath = 3044;
constexpr int kCannotOpen = 3051;
constexpr int kTooFewParameters = 3061;
constexpr int kSyntaxInExpression = 3075;
constexpr int kNoSuchTable = 3078;
constexpr int kSyntaxInFrom = 3131;
constexpr int kNotSupported = 3251;
constexpr int kUnrecognizedFormat = 3343;
constexpr int kTypeMismatch = 3464;
// The most of a Memo's text, in bytes of UTF-8, that MDB Tools gives: it
// cuts a longer one, between characters, without a word.
constexpr int kMemoBytesRead = 16383;
} // namespace jet

// The Errors entry of a Jet failure: ADO's generic number, the Jet number as
// SQLSTATE and native error.
ErrorInfo jetError(int jetNumber, const QString& description);

// The failure of what the reader cannot answer as Jet would: a syntax error
// with Jet's own number for what a provider does not support.
ErrorInfo jetNotSupported(const QString& description);

// Checks that `path` is a Jet 3 or Jet 4 file that the driver can be given
// and can read, of a version not newer than `newestVersion` (the provider's),
// and that `password` is its data-base password (any password opens a file
// without one); returns the file's Jet version, 3 or 4. Raises DbError with
// the Jet failure otherwise, its entry appended to `errors`.
int checkJetFile(const QString& path, const QString& password, int newestVersion, std::vector<ErrorInfo>& errors);

// The failure of a file that passed checkJetFile and that the driver still
// could not open: MDB Tools says nothing of why.
ErrorInfo jetUnreadableError(const QString& path);

// The Date/Time values of one column of a Jet file that the MDB Tools driver
// does not give as stored, by what it gives for them: it rounds a time to
// the whole second (half a second either way), and gives no date outside
// 30/12/1899 to 26/11/4637. Each of its readings stands for the one stored
// value that may read so, or for none that can be told where several may.
class JetDateReadings
{
public:
    // Notes a stored value, in Jet's days from 30/12/1899 (NaN for one that
    // is no date), on a first pass over the column's values.
    void note(double days);
    // Ends the first pass; true when some value noted may read as a whole
    // second that the column may also hold exactly, so that a second pass
    // must give noteExact every value.
    bool endFirstPass();
    void noteExact(double days);
    // Ends the last pass.
    void finish();
    bool isEmpty() const { return m_readings.empty(); }

    // What the driver's reading `read` (invalid where it gave no date)
    // stands for: the value stored behind it, an invalid DateTime where that
    // is no date that Jet holds, nullopt where more than one may stand behind it.
    std::optional<DateTime> stored(const DateTime& read) const;

private:
    // (reading, stored value), in milliseconds from 30/12/1899 at midnight.
    std::vector<std::pair<qint64, qint64>> m_readings;
    std::vector<qint64> m_seconds; // the whole seconds that fractions of a second may read as
};

// What the walk of a Jet file found in one column's values that the driver
// does not give as stored.
struct JetColumnReadings
{
    // Of a Date/Time column, where it needs them.
    const JetDateReadings* dates = nullptr;
    // Whether a Memo column holds a text longer than the driver gives whole.
    bool longMemo = false;
    // Whether a Text or Memo column holds a character beyond U+FFFF (a pair
    // of surrogates), which the driver gives as "??".
    bool wideCharacters = false;
    // Whether a Text column holds an empty text, which the driver gives as
    // Null, and whether it also holds a Null.
    bool emptyTexts = false;
    bool nulls = false;
    // The digits and decimals of a Decimal column, which the driver
    // describes as 17 digits without decimals; precision 0 for another column.
    int precision = 0;
    int scale = 0;
};

// What the walk of a Jet file found in one table's values that the driver
// does not give as stored; column names in small letters.
struct JetTableReadings
{
    QHash<QString, JetDateReadings> dates;
    QSet<QString> longMemos;
    QSet<QString> wideCharacters;
    QSet<QString> emptyTexts;
    QSet<QString> nullTexts;
    QHash<QString, std::pair<int, int>> decimals; // precision and scale

    bool isEmpty() const
    {
        return dates.isEmpty() && longMemos.isEmpty() && wideCharacters.isEmpty() && emptyTexts.isEmpty() &&
               decimals.isEmpty();
    }
    // Those of the column `name` (any case).
    JetColumnReadings column(const QString& name) const;
};

// What a Jet file's catalogue holds beside its tables.
struct JetCatalog
{
    // The stored queries (Jet's views), which the driver lists and cannot run.
    QStringList storedQueries;
    // The readings of each table whose values need them, by the table's name
    // in small letters.
    QHash<QString, JetTableReadings> tables;
};

// Walks the structure of the Jet file `path` (of Jet `version`, 3 or 4, as
// checkJetFile found it): its length a whole number of pages, the catalogue
// and every table readable, each table's data pages within the file and
// holding as many rows as its definition counts, every long value's chain of
// pages and every block of properties ending where it should. Raises DbError
// with Jet's error for a damaged file (3343) otherwise, its entry appended
// to `errors`: the driver would read such a file short without an error, or
// loop on it forever. Returns the stored queries and the readings of the
// Date/Time values that the driver does not give as stored.
JetCatalog checkJetStructure(const QString& path, int version, std::vector<ErrorInfo>& errors);

// The refusal of a query that names the stored query `name`.
ErrorInfo jetStoredQueryError(const QString& name);

// Whether every statement of `sql` only reads: a SELECT without INTO.
bool onlyReads(const QString& sql);

// A column of a Jet table, as the check of a query needs it.
struct JetColumn
{
    QString name;
    DataTypeEnum type = adVarWChar;
    // The longest text a text column holds, in characters.
    int64_t characters = 0;
    // Whether the column holds a character beyond U+FFFF, which the driver
    // compares as "??".
    bool wideCharacters = false;
};

// The columns of the table a query names as written ("Articulos",
// "[Articulos]"); nullopt when the file has no such table.
using JetColumnsOf = std::function<std::optional<std::vector<JetColumn>>(const QString& table)>;

// Checks a query before the MDB Tools driver is given it. The driver's SQL is
// its own subset (SELECT [TOP n] columns or COUNT(*) FROM one table [WHERE
// comparisons joined by AND, OR and NOT]) and answers some of it otherwise
// than Jet would, without an error; every statement outside what it answers
// as Jet does is refused here, with an entry that names the construct (or
// Jet's own syntax error, for what Jet does not read either), appended to
// `errors` and raised as DbError. Returns the statement in the driver's words
// for Jet's meaning (LIKE, and = of a text with letters, as its ILIKE, a text
// between quotes between apostrophes) with the table it reads.
struct JetQuery
{
    QString driverSql;
    QString table; // the table it reads, as named
};
JetQuery checkJetQuery(const QString& sql, const JetColumnsOf& columnsOf, std::vector<ErrorInfo>& errors);

// The failure of a query that the driver refused: its own message, which
// says nothing of where, with the statement.
ErrorInfo jetDriverError(const QString& sql, const QString& message);

// The failure of a write on the Jet file `path`, which is open for reading only.
ErrorInfo jetReadOnlyError(const QString& path);

// Whether a query that passed checkJetQuery reads COUNT(*).
bool jetCountsRows(const QString& sql);

// Gives the result of a COUNT(*) as Jet does, a Long named Expr1000, where
// MDB Tools gives a text named "count".
void countAsJetDoes(ResultSet& result, std::vector<ErrorInfo>& errors);

// Puts in `value`, the driver's reading of a value of type `type` of the
// column `column`, the value stored behind it (a Replication ID between the
// braces Jet's provider gives it), from what the walk of the file found in
// the column. Returns the failure, naming the column, where that
// cannot be told: a date or time that more than one stored value may read
// as, a Memo text the driver may have cut, a text in which the driver may
// have put "??" for a character, a Null that may be an empty text.
std::optional<ErrorInfo> restoreJetValue(Variant& value, DataTypeEnum type, const JetColumnReadings& readings,
                                         const QString& column);

// Text from the driver's UTF-16.
inline QString fromSqlW(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

} // namespace platform::db::odbc
