// Jet files written by the real engine, checked before the MDB Tools driver
// is given them: a cut or damaged file is refused as Jet refuses it (the
// driver would read it short without an error, or loop on it for ever), a
// Jet 4 file is refused through the Jet 3.5 provider, and a stored query,
// which the driver lists beside the tables, is refused as a stored query.
// The files are copies of the samples in tests/fixtures/jet/ (nwind.mdb a
// Jet 3 file, DateTestDatabase.mdb a Jet 4 one); their counts and the places
// of their pages come from a reading of the format independent of the driver.
#include "platform/db/Connection.h"

#include "platform/db/DbTestSupport.h"
#include "platform/odbc/MdbTools.h"
#include "support/JetFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;
using namespace platform::db;

using dbtest::mdbToolsInstalled;
using dbtest::raised;

namespace {

constexpr qsizetype kJet3Page = 2048;

QString jetString(const QString& file, const QString& provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0"))
{
    return QStringLiteral("PROVIDER=%1;Data Source =%2;User ID=Admin;Password=;").arg(provider, file);
}

QByteArray sampleFile(const QString& name = QStringLiteral("nwind.mdb"))
{
    QFile file(testing_support::fixturePath(QStringLiteral("jet/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Writes `bytes` as a file of the test's folder; returns its path.
QString written(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testing_support::testFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

void put32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char(uint8_t(value >> (8 * i)));
    }
}

class OdbcJetFileCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mdbToolsInstalled()) {
            GTEST_SKIP() << "the MDB Tools ODBC driver is not installed";
        }
    }
};

TEST_F(OdbcJetFileCheck, TheWholeSampleFileReadsEveryRow)
{
    Connection cn;
    cn.Open(jetString(written(QStringLiteral("nwind.mdb"), sampleFile())));
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT COUNT(*) FROM Orders"))->Fields(0).Value().toText(), u"830");
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT * FROM Orders"))->RecordCount(), 830);
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT ProductID FROM [Order Details]"))->RecordCount(), 2155);
    EXPECT_EQ(cn.errors().Count(), 0);
}

TEST_F(OdbcJetFileCheck, AJet4FileOfTheRealEngineOpens)
{
    const QString name = QStringLiteral("DateTestDatabase.mdb");
    Connection cn;
    cn.Open(jetString(written(name, sampleFile(name))));
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT IDCol FROM DateTest"))->RecordCount(), 6);
    EXPECT_EQ(cn.errors().Count(), 0);
}

struct Damage
{
    const char* name;
    std::function<QByteArray(QByteArray)> apply;
};

class OdbcJetDamagedFile : public OdbcJetFileCheck, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(OdbcJetDamagedFile, IsRefusedAsAnUnrecognizedFormat)
{
    const QString path = written(QStringLiteral("danada.mdb"), GetParam().apply(sampleFile()));
    Connection cn;
    const ErrorInfo e = raised([&] { cn.Open(jetString(path)); });
    EXPECT_EQ(e.Number, adErr::Generic);
    EXPECT_EQ(e.SQLState, u"3343");
    EXPECT_EQ(e.NativeError, 3343);
    EXPECT_EQ(e.Description, QStringLiteral("Unrecognized database format '%1'.").arg(QDir::cleanPath(path)));
    ASSERT_EQ(cn.errors().Count(), 1);
    EXPECT_EQ(cn.State(), adStateClosed);
}

// Each of these opened before without an error.
const Damage kDamages[] = {
    // The first megabyte read 263 of the 830 orders (COUNT(*) said 830);
    // shorter cuts answered every query with "cannot find the input table".
    {"FirstMegabyte", [](QByteArray b) { return b.left(1024 * 1024); }},
    {"FirstHalfMegabyte", [](QByteArray b) { return b.left(512 * 1024); }},
    {"FirstSixteenKilobytes", [](QByteArray b) { return b.left(16 * 1024); }},
    {"HeaderAndCatalogueDefinition", [](QByteArray b) { return b.left(3 * kJet3Page); }},
    {"CutInsideAPage", [](QByteArray b) { return b.left(b.size() - 1000); }},
    // The definition of Orders (page 449) counts 830 rows at byte 12; made
    // 831, COUNT(*) said 831 where the table holds 830.
    {"OrdersCountsARowMore",
     [](QByteArray b) {
         put32(b, 449 * kJet3Page + 12, 831);
         return b;
     }},
    // The catalogue's definition (page 2) names its column LvProp from byte
    // 479: renamed LvPrup, which the driver cannot bind, every query failed
    // with "cannot find the input table".
    {"CatalogueWithoutLvProp",
     [](QByteArray b) {
         b[2 * kJet3Page + 479 + 4] = 'u';
         return b;
     }},
    // The definition of Orders points at byte 39 to its map of free pages,
    // row 1 of page 450: pointed at row 15, which is not there, queries on
    // Orders failed with "cannot find the input table".
    {"OrdersFreePagesMapMissing",
     [](QByteArray b) {
         put32(b, 449 * kJet3Page + 39, (450u << 8) | 15);
         return b;
     }},
    // The properties of the form Orders lie on a chain of long-value pages
    // that starts at row 0 of page 743 (at byte 12, the pointer to the next
    // part): pointed back at itself, the table listing and every query
    // looped in the driver.
    {"PropertiesChainedInACircle",
     [](QByteArray b) {
         put32(b, 743 * kJet3Page + 12, (743u << 8) | 0);
         return b;
     }},
    // The properties of MSysDb, row 28 of page 754 (from byte 1299): the first
    // record after "KKD\0" said to be 0 bytes long, the table listing looped.
    {"PropertyRecordOfNoLength",
     [](QByteArray b) {
         put32(b, 754 * kJet3Page + 1299 + 4, 0);
         return b;
     }},
};

INSTANTIATE_TEST_SUITE_P(NWind, OdbcJetDamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OdbcJetFileCheck, TheJet35ProviderReadsOnlyAJet3File)
{
    const QString jet3 = written(QStringLiteral("nwind.mdb"), sampleFile());
    const QString jet4 = QDir(testing_support::testFolder()).filePath(QStringLiteral("articulos.mdb"));
    testing_support::writeJet4File(jet4, testing_support::articulosJet());
    for (const char* provider : {"Microsoft.Jet.OLEDB.4.0", "Microsoft.Jet.OLEDB.3.51"}) {
        Connection cn;
        cn.Open(jetString(jet3, QString::fromLatin1(provider)));
        EXPECT_EQ(cn.Execute(QStringLiteral("SELECT CompanyName FROM Shippers"))->RecordCount(), 3) << provider;
    }
    Connection cn;
    const ErrorInfo e = raised([&] { cn.Open(jetString(jet4, QStringLiteral("Microsoft.Jet.OLEDB.3.51"))); });
    EXPECT_EQ(e.SQLState, u"3343");
    EXPECT_EQ(e.Description, QStringLiteral("Unrecognized database format '%1'.").arg(QDir::cleanPath(jet4)));
    ASSERT_EQ(cn.errors().Count(), 1);
    EXPECT_EQ(cn.State(), adStateClosed);
}

TEST_F(OdbcJetFileCheck, AStoredQueryIsRefusedAsOne)
{
    // The catalogue names the stored query Invoices Filter from byte 1427 of
    // page 22: its blank made 0x96, an en dash in the Windows Western code
    // page, in which Jet 3 keeps its names.
    QByteArray file = sampleFile();
    file[22 * kJet3Page + 1427 + 8] = char(0x96);
    Connection cn;
    cn.Open(jetString(written(QStringLiteral("nwind.mdb"), file)));
    // The table listing names it among the tables, as a view.
    const auto listed = cn.OpenSchema(adSchemaTables, {Variant(), Variant(), Variant("Ten Most Expensive Products")});
    ASSERT_EQ(listed->RecordCount(), 1);
    EXPECT_EQ(listed->Fields(QStringLiteral("TABLE_TYPE")).Value(), Variant("VIEW"));
    struct Case
    {
        const char* sql;
        const char* name;
    };
    const Case cases[] = {
        {"SELECT * FROM [Ten Most Expensive Products]", "Ten Most Expensive Products"},
        {"SELECT CustomerID FROM invoices WHERE OrderID = 10248", "invoices"},
        {"SELECT * FROM [Invoices–Filter]", "Invoices–Filter"},
    };
    for (const Case& c : cases) {
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.Description, QStringLiteral("The Jet file reader cannot evaluate the stored query '%1': the MDB "
                                                "Tools driver cannot run the stored queries of a file, only read its "
                                                "tables.")
                                     .arg(QString::fromUtf8(c.name)))
            << c.sql;
        EXPECT_EQ(e.Number, adErr::Syntax) << c.sql;
        EXPECT_EQ(e.SQLState, u"3251") << c.sql;
        ASSERT_EQ(cn.errors().Count(), 1) << c.sql;
    }
    // A name that is neither a table nor a stored query.
    EXPECT_EQ(raised([&] { cn.Execute(QStringLiteral("SELECT * FROM [Ten Cheapest Products]")); }).SQLState, u"3078");
}

} // namespace
