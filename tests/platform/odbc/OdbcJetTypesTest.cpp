// The column types of Jet files written by the real data-base engine, read
// through the MDB Tools ODBC driver: each reads as Jet's provider gives it or
// is refused by name. The expected values come from reading the same files
// with an independent reader of the format.
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"

#include "platform/db/DbTestSupport.h"
#include "platform/odbc/MdbTools.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace platform;
using namespace platform::db;

using dbtest::mdbToolsInstalled;
using dbtest::raised;

namespace {

// Opens a copy of a real Jet file of tests/fixtures/jet/ (the file itself is
// never given to the driver).
class OdbcJetRealFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mdbToolsInstalled()) {
            GTEST_SKIP() << "the MDB Tools ODBC driver is not installed";
        }
    }

    void open(const QString& name)
    {
        const QString copy = QDir(testing_support::testFolder()).filePath(name);
        ASSERT_TRUE(QFile::copy(testing_support::fixturePath(QStringLiteral("jet/") + name), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        m_cn.Open(
            QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =%1;User ID=Admin;Password=;").arg(copy));
    }

    // The ADO types of the columns of a query, in order.
    std::vector<int> types(const QString& sql)
    {
        std::vector<int> out;
        const auto rs = m_cn.Execute(sql);
        for (int i = 0; i < rs->FieldCount(); ++i) {
            out.push_back(rs->Fields(i).Type());
        }
        return out;
    }

    // Each value of the first column with the number of rows that hold it.
    std::map<QString, int> tally(const QString& sql)
    {
        std::map<QString, int> out;
        const auto rs = m_cn.Execute(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            ++out[rs->Fields(0).Value().toText()];
        }
        return out;
    }

    void expectRefused(const QString& sql, const QString& description)
    {
        const ErrorInfo e = raised([&] { m_cn.Execute(sql); });
        EXPECT_EQ(e.Description, description) << sql.toStdString();
        EXPECT_EQ(e.Number, adErr::Syntax) << sql.toStdString();
        EXPECT_EQ(e.SQLState, u"3251") << sql.toStdString();
        EXPECT_EQ(e.NativeError, 3251) << sql.toStdString();
        ASSERT_EQ(m_cn.errors().Count(), 1) << sql.toStdString();
        EXPECT_EQ(m_cn.errors().Item(0).Description, description);
    }

    Connection m_cn;
};

TEST_F(OdbcJetRealFile, EachColumnTypeHasTheJetProvidersCode)
{
    open(QStringLiteral("nwind.mdb"));
    struct Case
    {
        const char* sql;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"SELECT OrderID, UnitPrice, Quantity, Discount FROM [Order Details]",
         {adInteger, adCurrency, adSmallInt, adSingle}},
        {"SELECT CustomerID, OrderDate, Freight FROM Orders", {adVarWChar, adDate, adCurrency}},
        {"SELECT Description, Picture FROM Categories", {adLongVarWChar, adLongVarBinary}},
        {"SELECT Discontinued FROM Products", {adBoolean}},
        {"SELECT Attribute FROM MSysQueries", {adUnsignedTinyInt}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(types(QString::fromLatin1(c.sql)), c.types) << c.sql;
    }
}

TEST_F(OdbcJetRealFile, SingleColumnsReadAsTheirFloats)
{
    open(QStringLiteral("nwind.mdb"));
    const std::map<QString, int> expected{
        {"0", 1317}, {"0.01", 1},  {"0.02", 2},   {"0.03", 3},  {"0.04", 1},   {"0.05", 185},
        {"0.06", 1}, {"0.1", 173}, {"0.15", 157}, {"0.2", 161}, {"0.25", 154},
    };
    EXPECT_EQ(tally(QStringLiteral("SELECT Discount FROM [Order Details]")), expected);
    const auto rs =
        m_cn.Execute(QStringLiteral("SELECT ProductID, Discount FROM [Order Details] WHERE OrderID = 10250"));
    std::map<int64_t, Variant> discounts;
    for (; !rs->Eof(); rs->MoveNext()) {
        discounts[*rs->Fields(0).Value().toInteger()] = rs->Fields(1).Value();
    }
    EXPECT_EQ(discounts[51], Variant(0.15));
    EXPECT_EQ(discounts[51].type(), VariantType::Double);
    EXPECT_EQ(discounts[41], Variant(0.0));
}

TEST_F(OdbcJetRealFile, IntegerColumnsReadWithTheirSign)
{
    open(QStringLiteral("nwind.mdb"));
    const std::map<QString, int> expected{
        {"-32768", 21}, {"-32766", 7}, {"-32764", 13}, {"-32761", 3}, {"-32758", 1}, {"-32757", 3},
        {"1", 19},      {"2", 1},      {"3", 9},       {"5", 22},     {"8", 7},
    };
    EXPECT_EQ(tally(QStringLiteral("SELECT Type FROM MSysObjects")), expected);
    const auto rs = m_cn.Execute(QStringLiteral("SELECT Name, Type FROM MSysObjects WHERE Name = 'admin'"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(1).Value(), Variant(-32758));
    EXPECT_EQ(tally(QStringLiteral("SELECT Type FROM MSysObjects WHERE Type = 5")),
              (std::map<QString, int>{{"5", 22}}));
}

TEST_F(OdbcJetRealFile, OtherTypesReadAsTheFileHoldsThem)
{
    open(QStringLiteral("nwind.mdb"));
    EXPECT_EQ(tally(QStringLiteral("SELECT Discontinued FROM Products")),
              (std::map<QString, int>{{"False", 69}, {"True", 8}}));
    EXPECT_EQ(tally(QStringLiteral("SELECT Attribute FROM MSysQueries")), (std::map<QString, int>{{"0", 22},
                                                                                                  {"1", 22},
                                                                                                  {"2", 4},
                                                                                                  {"3", 22},
                                                                                                  {"5", 49},
                                                                                                  {"6", 114},
                                                                                                  {"7", 26},
                                                                                                  {"8", 15},
                                                                                                  {"9", 11},
                                                                                                  {"11", 11},
                                                                                                  {"255", 22}}));
    const auto orders =
        m_cn.Execute(QStringLiteral("SELECT OrderDate, ShippedDate, Freight FROM Orders WHERE OrderID = 10330"));
    ASSERT_EQ(orders->RecordCount(), 1);
    EXPECT_EQ(orders->Fields(0).Value(), Variant(DateTime(QDate(1994, 11, 16))));
    EXPECT_EQ(orders->Fields(1).Value(), Variant(DateTime(QDate(1994, 11, 28))));
    EXPECT_EQ(orders->Fields(2).Value(), Variant(Currency::fromUnits(127500)));

    // OLE Objects as their bytes, each with the digest of the bytes the file holds.
    const char* pictures[] = {
        "94ce40d8f8d1294f02ca7101b7a8c393140fd3f617947c81ea7c8adb70bce007",
        "339612c0496a41b8cb73a6c06f4bb3034be80918f3508dc97a473d4eaaf659c6",
        "2437fa31524f4f9a1f23f6793e572b8619c12b077f3ea7cfd585ac7b02eed420",
        "18f94fde5443bb83046ec708a927844166bc677fa87123acc22370392fc8a857",
        "bac17eae4ad57a48eff88dc8d72fe18c6f30419e6da90aa90f9c799773946401",
        "d499b453698ef0c1d172ec13788ceb26537e058d4e390cf397ad35dbb799a725",
        "e694a5fb56c7dc069bde38ac1f5ecc50dd55c6b3f5bbb483ad6baf3be1aa0342",
        "5e7186b0e6d30b0d5a9659dc6d8bfa22b38968ba61a5e6a29a777473ddfa1276",
    };
    const auto categories = m_cn.Execute(QStringLiteral("SELECT CategoryID, Description, Picture FROM Categories"));
    ASSERT_EQ(categories->RecordCount(), 8);
    for (const char* digest : pictures) {
        const QByteArray bytes = categories->Fields(2).Value().toBinary();
        EXPECT_EQ(bytes.size(), 10746);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), QByteArray(digest))
            << categories->Fields(0).Value().toText().toStdString();
        categories->MoveNext();
    }
    categories->MoveFirst();
    EXPECT_EQ(categories->Fields(1).Value(), Variant("Soft drinks, coffees, teas, beers, and ales"));
}

TEST_F(OdbcJetRealFile, CountingRowsGivesALongNamedAsJetNamesIt)
{
    open(QStringLiteral("nwind.mdb"));
    for (const char* sql : {"SELECT COUNT(*) FROM Orders", "SELECT TOP 1 count(*) FROM [Orders]"}) {
        const auto rs = m_cn.Execute(QString::fromLatin1(sql));
        ASSERT_EQ(rs->RecordCount(), 1) << sql;
        EXPECT_EQ(rs->Fields(0).Name(), u"Expr1000") << sql;
        EXPECT_EQ(rs->Fields(0).Type(), adInteger) << sql;
        EXPECT_EQ(rs->Fields(0).Value(), Variant(830)) << sql;
        EXPECT_EQ(rs->Fields(0).Value().type(), VariantType::Integer) << sql;
    }
}

// Reading these made the driver cut a Binary value at its first zero byte,
// or end the program inside SQLGetData.
TEST_F(OdbcJetRealFile, BinaryColumnsAreRefusedByName)
{
    open(QStringLiteral("nwind.mdb"));
    const QString cut = QStringLiteral(": the MDB Tools driver cuts its bytes at the first zero byte.");
    struct Case
    {
        const char* sql;
        const char* column;
    };
    const Case cases[] = {
        {"SELECT * FROM MSysACEs", "SID"},
        {"SELECT * FROM MSysAccessObjects", "Data"},
        {"SELECT ID, Data FROM MSysAccessObjects", "Data"},
        {"SELECT TOP 1 * FROM MSysObjects", "Owner"},
    };
    for (const Case& c : cases) {
        expectRefused(QString::fromLatin1(c.sql),
                      QStringLiteral("The Jet file reader cannot evaluate the Binary column %1%2")
                          .arg(QString::fromLatin1(c.column), cut));
    }
    // The other columns of those tables still read.
    EXPECT_EQ(m_cn.Execute(QStringLiteral("SELECT ObjectId, ACM FROM MSysACEs"))->RecordCount(), 322);
    EXPECT_EQ(m_cn.Execute(QStringLiteral("SELECT ID FROM MSysAccessObjects"))->RecordCount(), 2705);
}

TEST_F(OdbcJetRealFile, ConditionsTheDriverAnswersOtherwiseAreRefused)
{
    open(QStringLiteral("nwind.mdb"));
    const QString sign = QStringLiteral(
        "the MDB Tools driver compares the Integer column Type without the sign of its values; only = and <> with a "
        "constant from 0 to 32767 are compared as Jet does.");
    struct Case
    {
        const char* sql;
        QString description;
    };
    const Case cases[] = {
        {"SELECT Name FROM MSysObjects WHERE Type = -32758",
         QStringLiteral("The Jet file reader cannot evaluate Type = -32758: ") + sign},
        {"SELECT Name FROM MSysObjects WHERE Type > 100",
         QStringLiteral("The Jet file reader cannot evaluate Type > 100: ") + sign},
        {"SELECT Name FROM MSysObjects WHERE 1 <= Type",
         QStringLiteral("The Jet file reader cannot evaluate 1 <= Type: ") + sign},
        {"SELECT Name FROM MSysObjects WHERE Type <> 40000",
         QStringLiteral("The Jet file reader cannot evaluate Type <> 40000: ") + sign},
        {"SELECT CategoryID FROM Categories WHERE Description LIKE 'sweet%'",
         QStringLiteral("The Jet file reader cannot evaluate a condition on the Memo column Description: the MDB Tools "
                        "driver does not compare Memo texts as Jet does.")},
        {"SELECT OrderID FROM [Order Details] WHERE Discount = 0",
         QStringLiteral("The Jet file reader cannot evaluate a condition on the column Discount: the MDB Tools driver "
                        "does not compare its type as Jet does.")},
    };
    for (const Case& c : cases) {
        expectRefused(QString::fromLatin1(c.sql), c.description);
    }
}

TEST_F(OdbcJetRealFile, AMemoConditionIsRefusedOnAJet4FileToo)
{
    open(QStringLiteral("DateTestDatabase.mdb"));
    expectRefused(QStringLiteral("SELECT IDCol FROM DateTest WHERE LongTextCol LIKE 'pre%'"),
                  QStringLiteral("The Jet file reader cannot evaluate a condition on the Memo column LongTextCol: the "
                                 "MDB Tools driver does not compare Memo texts as Jet does."));
    EXPECT_EQ(types(QStringLiteral("SELECT LongTextCol, ShortTextCol FROM DateTest")),
              (std::vector<int>{adLongVarWChar, adVarWChar}));
}

// The table listing gives each column the type its values read as.
TEST_F(OdbcJetRealFile, TheColumnListingGivesEachColumnTheTypeItReadsAs)
{
    auto expectListedAsRead = [&](const QString& table, const QString& sql) {
        const std::vector<int> read = types(sql);
        const auto listed = m_cn.OpenSchema(adSchemaColumns, {Variant(), Variant(), Variant(table), Variant()});
        std::vector<int> listedTypes(read.size());
        for (; !listed->Eof(); listed->MoveNext()) {
            const int64_t ordinal = listed->Fields(QStringLiteral("ORDINAL_POSITION")).Value().toInteger().value_or(0);
            ASSERT_TRUE(ordinal >= 1 && ordinal <= int64_t(read.size())) << table.toStdString() << " " << ordinal;
            listedTypes[std::size_t(ordinal - 1)] =
                int(listed->Fields(QStringLiteral("DATA_TYPE")).Value().toInteger().value_or(0));
        }
        EXPECT_EQ(listedTypes, read) << table.toStdString();
    };
    open(QStringLiteral("nwind.mdb"));
    expectListedAsRead(QStringLiteral("Employees"), QStringLiteral("SELECT * FROM Employees"));
    expectListedAsRead(QStringLiteral("Order Details"), QStringLiteral("SELECT * FROM [Order Details]"));
    m_cn.Close();
    open(QStringLiteral("DateTestDatabase.mdb"));
    expectListedAsRead(QStringLiteral("DateTest"), QStringLiteral("SELECT * FROM DateTest WHERE IDCol = 1"));
}

// A Text column's size counts characters: Jet 4 keeps two bytes for each
// (ShortTextCol holds 510 bytes, 255 characters), Jet 3 one.
TEST_F(OdbcJetRealFile, ATextColumnsSizeCountsItsCharacters)
{
    open(QStringLiteral("DateTestDatabase.mdb"));
    EXPECT_EQ(m_cn.Execute(QStringLiteral("SELECT ShortTextCol FROM DateTest"))->Fields(0).DefinedSize(), 255);
    m_cn.Close();
    open(QStringLiteral("nwind.mdb"));
    const auto rs = m_cn.Execute(QStringLiteral("SELECT LastName, Title FROM Employees"));
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 20);
    EXPECT_EQ(rs->Fields(1).DefinedSize(), 30);
}

// The file holds dates from the year 632 to 9999; the driver converts only
// those from 30/12/1899 to 26/11/4637 and gives day 0 of January 1900 for the
// others, of which each date column holds more than one.
TEST_F(OdbcJetRealFile, ADateTheDriverCannotConvertFailsNamingItsColumn)
{
    open(QStringLiteral("DateTestDatabase.mdb"));
    const auto rs = m_cn.Execute(QStringLiteral("SELECT IDCol, DateTimeCol, TimeCol FROM DateTest WHERE IDCol = 1"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(1).Type(), adDate);
    EXPECT_EQ(rs->Fields(1).Value(), Variant(DateTime(QDate(2021, 12, 2))));
    EXPECT_EQ(m_cn.Execute(QStringLiteral("SELECT TimeCol FROM DateTest WHERE IDCol = 3"))->Fields(0).Value(),
              Variant(DateTime(QDate(1900, 1, 1))));
    struct Case
    {
        const char* sql;
        const char* column;
    };
    const Case cases[] = {
        {"SELECT IDCol, DateTimeCol FROM DateTest WHERE IDCol = 2", "DateTimeCol"}, // 9999-01-01
        {"SELECT DateCol FROM DateTest WHERE IDCol = 3", "DateCol"},                // 1899-01-01
        {"SELECT IDCol, TimeCol FROM DateTest WHERE IDCol = 4", "TimeCol"},         // 0634-01-01
        {"SELECT * FROM DateTest", "DateTimeCol"},
    };
    for (const Case& c : cases) {
        expectRefused(QString::fromLatin1(c.sql),
                      QStringLiteral("The Jet file reader cannot read a date of the column %1: the MDB Tools driver "
                                     "gives no date before 30/12/1899 or after 26/11/4637, and the column holds "
                                     "more than one such date.")
                          .arg(QString::fromLatin1(c.column)));
    }
}

} // namespace
