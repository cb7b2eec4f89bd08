#pragma once

#include "platform/core/Variant.h"

#include <QString>

#include <vector>

namespace testing_support {

// The column types a test's Jet file holds: Text, Long Integer, Currency,
// Date/Time, Integer (16 bits), Byte, Yes/No, Single, Double, Memo, Binary,
// OLE Object (its bytes are LongBinary's), Replication ID (a GUID, given as
// its text) and Decimal (given as its text).
enum class JetType {
    Text,
    LongInteger,
    Money,
    DateTime,
    Integer,
    Byte,
    Boolean,
    Single,
    Double,
    Memo,
    Binary,
    Ole,
    Guid,
    Decimal
};

struct JetColumn
{
    QString name;
    JetType type = JetType::Text;
    int length = 50; // characters, for a text column; bytes, for a Binary one; digits, for a Decimal
    int scale = 0;   // decimals, for a Decimal
};

struct JetTable
{
    QString name;
    std::vector<JetColumn> columns;
    // One value per column: a text (Text, Memo), a whole number, a Currency,
    // a DateTime, a Boolean, a double (Single: the float nearest to it), the
    // bytes of a Binary or OLE Object, or Null (a Yes/No is never Null).
    std::vector<std::vector<platform::Variant>> rows;
};

// Writes a small Jet 4 data base (an Access 2000 file) laid out as the
// format's public description says: the header page, the page of usage maps,
// the catalogue MSysObjects and one user table, each a definition page and one
// data page, no indexes. A `password` is kept in the header as Jet 4 keeps a
// data-base password. Memo and OLE values are kept in their rows up to 2,000
// bytes, and longer ones on pages of their own. The rows must fit one page. Fails the test when the file cannot be
// written.
void writeJet4File(const QString& path, const JetTable& table, const QString& password = {});

// Writes the header page of a Jet 3 data base (an Access 97 file) alone, with
// its `password`: enough for the checks made before the driver reads a file,
// which the driver then cannot read.
void writeJet3Header(const QString& path, const QString& password);

// The table of articles the Jet tests read: text, integer, money and date
// columns, with a Null, an accented text and a negative amount.
JetTable articulosJet();

} // namespace testing_support
