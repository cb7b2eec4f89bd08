// Jet files through the MDB Tools ODBC driver: reading a file each test
// writes, the failures of a file that cannot be read, its password, the
// refusal of every write, and the queries the driver answers as Jet would
// beside those it is never given.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/odbc/OdbcInternal.h"

#include "platform/db/DbTestSupport.h"
#include "platform/odbc/MdbTools.h"
#include "support/JetFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::db;

using dbtest::mdbToolsInstalled;
using dbtest::raised;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString inTestFolder(const QString& name)
{
    return QDir(testing_support::testFolder()).filePath(name);
}

QString jetString(const QString& file, const QString& provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0"))
{
    return QStringLiteral("PROVIDER=%1;Data Source =%2;User ID=Admin;Password=;").arg(provider, file);
}

class OdbcJet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mdbToolsInstalled()) {
            GTEST_SKIP() << "the MDB Tools ODBC driver is not installed";
        }
        m_file = inTestFolder(QStringLiteral("articulos.mdb"));
        testing_support::writeJet4File(m_file, testing_support::articulosJet());
    }

    QString m_file;
};

TEST_F(OdbcJet, TheJet4ProviderReadsTheFileWithItsTypesAndValues)
{
    for (const char* provider : {"Microsoft.Jet.OLEDB.4.0"}) {
        Connection cn;
        cn.Open(jetString(m_file, QString::fromLatin1(provider)));
        EXPECT_EQ(cn.errors().Count(), 0);
        const auto rs = cn.Execute(QStringLiteral("SELECT Codigo, Descripcion, Stock, Precio, Alta FROM Articulos"));
        ASSERT_EQ(rs->RecordCount(), 3) << provider;
        const DataTypeEnum types[] = {adVarWChar, adVarWChar, adInteger, adCurrency, adDate};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rs->Fields(i).Type(), types[i]) << provider << " " << i;
        }
        const std::vector<std::vector<Variant>> expected{
            {Variant("0001"), Variant(u"Café Ñandú"), Variant(12), Variant(Currency::fromUnits(12345678)),
             Variant(DateTime(QDate(2024, 3, 18), QTime(8, 5, 30)))},
            {Variant("0002"), Variant::null(), Variant(-3), Variant(Currency::fromUnits(-5000)),
             Variant(DateTime(QDate(1999, 12, 31)))},
            {Variant("0003"), Variant(u"Azúcar 1 kg"), Variant(0), Variant(Currency::fromUnits(0)), Variant::null()},
        };
        for (const auto& row : expected) {
            ASSERT_FALSE(rs->Eof());
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(rs->Fields(i).Value(), row[std::size_t(i)]) << provider << " " << i;
                EXPECT_EQ(rs->Fields(i).Value().type(), row[std::size_t(i)].type()) << provider << " " << i;
            }
            rs->MoveNext();
        }
    }
}

// Every other column type the tests' files hold, each with the ADO type the
// Jet provider gives it.
testing_support::JetTable tiposJet()
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Tipos");
    t.columns = {
        {QStringLiteral("Id"), JetType::LongInteger}, {QStringLiteral("Entero"), JetType::Integer},
        {QStringLiteral("Octeto"), JetType::Byte},    {QStringLiteral("Activo"), JetType::Boolean},
        {QStringLiteral("Simple"), JetType::Single},  {QStringLiteral("Doble"), JetType::Double},
        {QStringLiteral("Notas"), JetType::Memo},     {QStringLiteral("Imagen"), JetType::Ole},
        {QStringLiteral("Alta"), JetType::DateTime},  {QStringLiteral("Clave"), JetType::Guid},
    };
    const Variant null = Variant::null();
    t.rows = {
        {Variant(1), Variant(-32758), Variant(255), Variant(true), Variant(0.15), Variant(1234.5678),
         Variant(u"Nota con acentos: café"), Variant(QByteArray("\x00\x01\x00\xff", 4)),
         Variant(DateTime(QDate(2024, 3, 18), QTime(8, 5, 30))), Variant("{00112233-4455-6677-8899-AABBCCDDEEFF}")},
        {Variant(2), Variant(-39), Variant(0), Variant(false), Variant(-1.5e10), Variant(-0.1), null, null,
         Variant(DateTime(QDate(1899, 12, 30))), null},
        {Variant(3), Variant(32767), Variant(17), Variant(true), Variant(3.25), Variant(1e300), Variant("x"),
         Variant(QByteArray(300, '\0')), Variant(DateTime(QDate(4637, 11, 26))),
         Variant("{F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F}")},
        {Variant(4), Variant(100), null, Variant(false), null, null, null, null,
         Variant(DateTime(QDate(2024, 3, 18), QTime(23, 59, 59, 600))), null},
    };
    return t;
}

TEST_F(OdbcJet, EveryColumnTypeReadsAsTheFileHoldsIt)
{
    const QString file = inTestFolder(QStringLiteral("tipos.mdb"));
    testing_support::writeJet4File(file, tiposJet());
    Connection cn;
    cn.Open(jetString(file));
    const auto rs = cn.Execute(QStringLiteral("SELECT * FROM Tipos"));
    ASSERT_EQ(rs->RecordCount(), 4);
    const DataTypeEnum types[] = {adInteger, adSmallInt,     adUnsignedTinyInt, adBoolean, adSingle,
                                  adDouble,  adLongVarWChar, adLongVarBinary,   adDate,    adGUID};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rs->Fields(i).Type(), types[i]) << i;
    }
    for (const auto& row : tiposJet().rows) {
        ASSERT_FALSE(rs->Eof());
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(rs->Fields(i).Value(), row[std::size_t(i)]) << row[0].toText().toStdString() << " " << i;
            EXPECT_EQ(rs->Fields(i).Value().type(), row[std::size_t(i)].type())
                << row[0].toText().toStdString() << " " << i;
        }
        rs->MoveNext();
    }
    // An Integer is compared as Jet compares it where its sign cannot matter.
    const auto cien = cn.Execute(QStringLiteral("SELECT Id FROM Tipos WHERE Entero = 100"));
    ASSERT_EQ(cien->RecordCount(), 1);
    EXPECT_EQ(cien->Fields(0).Value(), Variant(4));
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Id FROM Tipos WHERE Entero = 32767"))->Fields(0).Value(), Variant(3));
    for (const char* sql : {"SELECT Id FROM Tipos WHERE Entero = -39", "SELECT Id FROM Tipos WHERE Entero > 100"}) {
        EXPECT_EQ(raised([&] { cn.Execute(QString::fromLatin1(sql)); }).SQLState, u"3251") << sql;
    }
    EXPECT_EQ(raised([&] { cn.Execute(QStringLiteral("SELECT Id FROM Tipos WHERE Notas LIKE 'x%'")); }).Description,
              QStringLiteral("The Jet file reader cannot evaluate a condition on the Memo column Notas: the MDB Tools "
                             "driver does not compare Memo texts as Jet does."));
}

// Memo and OLE values longer than a row holds lie on pages of their own. The
// driver gives an OLE value whole, and a Memo's text up to 16,383 bytes of
// UTF-8, cut between characters beyond that.
TEST_F(OdbcJet, ALongValueReadsWholeOrFailsNamingItsColumn)
{
    using testing_support::JetType;
    auto text = [](int length) {
        QString out;
        for (int i = 0; out.size() < length; ++i) {
            out += QStringLiteral("línea %1; ").arg(i);
        }
        out.truncate(length);
        return out;
    };
    QByteArray bytes(70000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 7 % 251);
    }
    testing_support::JetTable t;
    t.name = QStringLiteral("Largos");
    t.columns = {{QStringLiteral("Id"), JetType::LongInteger},
                 {QStringLiteral("Notas"), JetType::Memo},
                 {QStringLiteral("Resumen"), JetType::Memo},
                 {QStringLiteral("Imagen"), JetType::Ole}};
    const Variant null = Variant::null();
    t.rows = {
        {Variant(1), Variant(text(3000)), Variant(QString(16383, u'a')), Variant(bytes.left(5000))},
        {Variant(2), Variant(text(15037)), Variant(QString(5461, QChar(0x20AC))), Variant(bytes.left(16385))},
        {Variant(3), Variant(text(40000)), null, Variant(bytes)},
    };
    const QString file = inTestFolder(QStringLiteral("largos.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    // Resumen holds texts of 16,383 bytes at the most: all whole.
    const auto rs = cn.Execute(QStringLiteral("SELECT Id, Resumen, Imagen FROM Largos"));
    for (const auto& row : t.rows) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(1).Value(), row[2]) << row[0].toText().toStdString();
        EXPECT_EQ(rs->Fields(2).Value(), row[3]) << row[0].toText().toStdString();
        rs->MoveNext();
    }
    // Notas holds a text of 40,000 characters, and one whose 16,383 bytes
    // the driver cannot be told from a cut one.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Notas FROM Largos WHERE Id = 1"))->Fields(0).Value(), t.rows[0][1]);
    for (const char* sql :
         {"SELECT Id, Notas FROM Largos", "SELECT Notas FROM Largos WHERE Id = 2", "SELECT * FROM Largos"}) {
        cn.errors().Clear();
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromLatin1(sql)); });
        EXPECT_EQ(e.Description,
                  QStringLiteral("The Jet file reader cannot read a text of the Memo column Notas whole: "
                                 "the MDB Tools driver gives at most 16383 bytes of a Memo, and the column "
                                 "holds longer texts."))
            << sql;
        EXPECT_EQ(e.SQLState, u"3251") << sql;
        EXPECT_EQ(cn.errors().Count(), 1) << sql;
    }
}

// The driver gives each half of a character beyond U+FFFF as "?", in what it
// reads and in what it compares.
TEST_F(OdbcJet, ATextWithACharacterBeyondTheBasicPlaneIsReadOrRefusedByName)
{
    using testing_support::JetType;
    const QString smile = QString::fromUtf8("a\xF0\x9F\x98\x80"
                                            "b");
    testing_support::JetTable t;
    t.name = QStringLiteral("Emojis");
    t.columns = {{QStringLiteral("Id"), JetType::LongInteger},
                 {QStringLiteral("Nombre"), JetType::Text, 20},
                 {QStringLiteral("Limpio"), JetType::Text, 20},
                 {QStringLiteral("Notas"), JetType::Memo}};
    t.rows = {
        {Variant(1), Variant(smile), Variant(u"¿qué?"), Variant(QStringLiteral("nota ") + smile)},
        {Variant(2), Variant("abc"), Variant("abc"), Variant("nota")},
    };
    const QString file = inTestFolder(QStringLiteral("emojis.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    // Limpio holds none: its "?" are its own.
    const auto limpio = cn.Execute(QStringLiteral("SELECT Limpio FROM Emojis"));
    EXPECT_EQ(limpio->Fields(0).Value(), Variant(u"¿qué?"));
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Id FROM Emojis WHERE Limpio = '¿qué?'"))->Fields(0).Value(),
              Variant(1));
    // Where a value read holds no "?", no character of it was replaced.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Nombre, Notas FROM Emojis WHERE Id = 2"))->Fields(0).Value(),
              Variant("abc"));
    const auto a = cn.Execute(QStringLiteral("SELECT Id FROM Emojis WHERE Nombre LIKE 'a%'"));
    EXPECT_EQ(a->RecordCount(), 2);
    struct Case
    {
        const char* sql;
        QString description;
    };
    const QString read = QStringLiteral("The Jet file reader cannot read a text of the column %1: the MDB Tools driver "
                                        "gives a character beyond U+FFFF as \"??\", and the column holds such "
                                        "characters.");
    const QString compared = QStringLiteral("The Jet file reader cannot evaluate %1: the MDB Tools driver gives a "
                                            "character beyond U+FFFF in Nombre as \"??\".");
    const Case cases[] = {
        {"SELECT Id, Nombre FROM Emojis", read.arg(QStringLiteral("Nombre"))},
        {"SELECT Notas FROM Emojis WHERE Id = 1", read.arg(QStringLiteral("Notas"))},
        {"SELECT Id FROM Emojis WHERE Nombre = 'a??b'", compared.arg(QStringLiteral("Nombre = 'a??b'"))},
        {"SELECT Id FROM Emojis WHERE Nombre = 'a\xF0\x9F\x98\x80"
         "b'",
         compared.arg(QString::fromUtf8("Nombre = 'a\xF0\x9F\x98\x80"
                                        "b'"))},
        {"SELECT Id FROM Emojis WHERE Nombre LIKE '%?%'", compared.arg(QStringLiteral("Nombre LIKE '%?%'"))},
    };
    for (const Case& c : cases) {
        cn.errors().Clear();
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.Description, c.description) << c.sql;
        EXPECT_EQ(e.SQLState, u"3251") << c.sql;
    }
}

// The driver gives an empty Text as Null.
TEST_F(OdbcJet, AnEmptyTextReadsAsAnEmptyTextOrFailsNamingItsColumn)
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Vacios");
    t.columns = {{QStringLiteral("Id"), JetType::LongInteger},
                 {QStringLiteral("Vacio"), JetType::Text, 10},
                 {QStringLiteral("Ambos"), JetType::Text, 10},
                 {QStringLiteral("Nulo"), JetType::Text, 10}};
    const Variant null = Variant::null();
    t.rows = {
        {Variant(1), Variant(""), Variant(""), null},
        {Variant(2), Variant("x"), null, Variant("z")},
        {Variant(3), Variant(""), Variant("y"), null},
    };
    const QString file = inTestFolder(QStringLiteral("vacios.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    const auto rs = cn.Execute(QStringLiteral("SELECT Vacio, Nulo FROM Vacios"));
    for (const auto& row : t.rows) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(0).Value(), row[1]) << row[0].toText().toStdString();
        EXPECT_EQ(rs->Fields(0).Value().type(), VariantType::Text) << row[0].toText().toStdString();
        EXPECT_EQ(rs->Fields(1).Value(), row[3]) << row[0].toText().toStdString();
        rs->MoveNext();
    }
    // Ambos holds an empty text and a Null, which the driver gives alike.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Ambos FROM Vacios WHERE Id = 3"))->Fields(0).Value(), Variant("y"));
    for (const char* sql : {"SELECT Ambos FROM Vacios WHERE Id = 1", "SELECT * FROM Vacios"}) {
        cn.errors().Clear();
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromLatin1(sql)); });
        EXPECT_EQ(e.Description, QStringLiteral("The Jet file reader cannot read a Null of the column Ambos: the MDB "
                                                "Tools driver gives an empty text as Null, and the column holds both."))
            << sql;
        EXPECT_EQ(e.SQLState, u"3251") << sql;
    }
}

// The driver describes every Decimal column as 17 digits without decimals;
// its values read with the column's own scale, as the other engines read a
// decimal: whole numbers, Currency up to four decimals, doubles beyond.
TEST_F(OdbcJet, ADecimalReadsWithItsColumnsScale)
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Decimales");
    t.columns = {{QStringLiteral("Id"), JetType::LongInteger},
                 {QStringLiteral("Fino"), JetType::Decimal, 28, 6},
                 {QStringLiteral("Entero"), JetType::Decimal, 18, 0},
                 {QStringLiteral("Precio"), JetType::Decimal, 10, 2}};
    t.rows = {
        {Variant(1), Variant("-0.000001"), Variant("123456789012345678"), Variant("12345678.91")},
        {Variant(2), Variant("0.123456"), Variant("-5"), Variant("-0.01")},
        {Variant(3), Variant("1.5"), Variant::null(), Variant("0")},
    };
    const QString file = inTestFolder(QStringLiteral("decimales.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    const auto rs = cn.Execute(QStringLiteral("SELECT Fino, Entero, Precio FROM Decimales"));
    const std::pair<int, int> shapes[] = {{28, 6}, {18, 0}, {10, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rs->Fields(i).Type(), adNumeric) << i;
        EXPECT_EQ(rs->Fields(i).Precision(), shapes[i].first) << i;
        EXPECT_EQ(rs->Fields(i).NumericScale(), shapes[i].second) << i;
    }
    const std::vector<std::vector<Variant>> expected = {
        {Variant(-0.000001), Variant(int64_t(123456789012345678)), Variant(Currency::fromUnits(123456789100))},
        {Variant(0.123456), Variant(int64_t(-5)), Variant(Currency::fromUnits(-100))},
        {Variant(1.5), Variant::null(), Variant(Currency::fromUnits(0))},
    };
    for (const auto& row : expected) {
        ASSERT_FALSE(rs->Eof());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rs->Fields(i).Value(), row[std::size_t(i)]) << i;
            EXPECT_EQ(rs->Fields(i).Value().type(), row[std::size_t(i)].type()) << i;
        }
        rs->MoveNext();
    }
}

TEST_F(OdbcJet, ABinaryColumnIsRefusedByName)
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Claves");
    t.columns = {{QStringLiteral("Id"), JetType::LongInteger}, {QStringLiteral("Clave"), JetType::Binary, 16}};
    t.rows = {{Variant(1), Variant(QByteArray("\x05\x00\x00\x07", 4))}};
    const QString file = inTestFolder(QStringLiteral("claves.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    for (const char* sql : {"SELECT * FROM Claves", "SELECT Id, Clave FROM Claves"}) {
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromLatin1(sql)); });
        EXPECT_EQ(e.Description, QStringLiteral("The Jet file reader cannot evaluate the Binary column Clave: the MDB "
                                                "Tools driver cuts its bytes at the first zero byte."))
            << sql;
        EXPECT_EQ(e.Number, adErr::Syntax) << sql;
        EXPECT_EQ(e.SQLState, u"3251") << sql;
    }
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Id FROM Claves"))->Fields(0).Value(), Variant(1));
}

// The driver gives no date before 30/12/1899 or after 26/11/4637, and times
// rounded to the whole second (12:00:00.300 as 12:00:00, 23:59:59.600 as the
// next midnight). Each such reading is the value its column holds that reads
// so, where the column holds only one.
TEST_F(OdbcJet, EveryDateAndTimeReadsAsStoredWhereNoOtherOfItsColumnReadsAlike)
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Fechas");
    t.columns = {
        {QStringLiteral("Id"), JetType::LongInteger},
        {QStringLiteral("Fecha"), JetType::DateTime},
        {QStringLiteral("Hora"), JetType::DateTime},
        {QStringLiteral("Marca"), JetType::DateTime},
    };
    const Variant null = Variant::null();
    auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return Variant(DateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
    };
    t.rows = {
        // Fecha holds one date before the driver's days, Hora none.
        {Variant(1), at(1899, 12, 29, 6), at(2024, 3, 18, 23, 59, 59, 600), at(2024, 3, 18, 12, 0, 0, 300)},
        {Variant(2), at(2024, 3, 18, 8, 5, 30), at(2024, 3, 18, 12, 0, 1, 500), at(2024, 3, 18, 12, 0, 0)},
        {Variant(3), at(2024, 3, 18), at(2024, 3, 18, 12, 0, 3), at(1899, 12, 30, 0, 0, 0, 400)},
        {Variant(4), null, at(1899, 12, 30, 0, 0, 0, 400), at(9999, 12, 31, 23, 59, 59)},
        {Variant(5), at(1899, 12, 29, 6), at(100, 1, 1, 0, 0, 0, 250), at(100, 1, 1)},
        // Half a second: the driver rounds it down here, up at 12:00:01.500.
        {Variant(6), null, at(2024, 3, 18, 12, 0, 5, 500), null},
    };
    const QString file = inTestFolder(QStringLiteral("fechas.mdb"));
    testing_support::writeJet4File(file, t);
    Connection cn;
    cn.Open(jetString(file));
    const auto rs = cn.Execute(QStringLiteral("SELECT Id, Fecha, Hora FROM Fechas"));
    ASSERT_EQ(rs->RecordCount(), 6);
    for (const auto& row : t.rows) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(1).Value(), row[1]) << row[0].toText().toStdString();
        EXPECT_EQ(rs->Fields(2).Value(), row[2]) << row[0].toText().toStdString();
        rs->MoveNext();
    }
    // Marca holds 12:00:00 and 12:00:00.300, which read alike, and two dates
    // the driver gives none for; the rows it reads rightly are still read.
    struct Case
    {
        const char* sql;
        QString why;
    };
    const Case refused[] = {
        {"SELECT Id, Marca FROM Fechas WHERE Id = 1",
         QStringLiteral("the MDB Tools driver gives times to the whole second, and the column holds more than one "
                        "within half a second of 18/03/2024 12:00:00")},
        {"SELECT * FROM Fechas",
         QStringLiteral("the MDB Tools driver gives times to the whole second, and the column holds more than one "
                        "within half a second of 18/03/2024 12:00:00")},
        {"SELECT Marca FROM Fechas WHERE Id = 4",
         QStringLiteral("the MDB Tools driver gives no date before 30/12/1899 or after 26/11/4637, and the column "
                        "holds more than one such date")},
    };
    for (const Case& c : refused) {
        cn.errors().Clear();
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromLatin1(c.sql)); });
        EXPECT_EQ(e.Description,
                  QStringLiteral("The Jet file reader cannot read a date of the column Marca: %1.").arg(c.why))
            << c.sql;
        EXPECT_EQ(e.SQLState, u"3251") << c.sql;
        EXPECT_EQ(cn.errors().Count(), 1) << c.sql;
    }
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Marca FROM Fechas WHERE Id = 3"))->Fields(0).Value(),
              at(1899, 12, 30, 0, 0, 0, 400));
}

TEST_F(OdbcJet, ARelativePathIsTakenFromTheProgramFolder)
{
    Connection cn;
    cn.Open(jetString(QStringLiteral("articulos.mdb")));
    const auto rs = cn.Execute(QStringLiteral("SELECT Codigo FROM Articulos WHERE Stock > 0"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).Value(), Variant("0001"));
}

TEST_F(OdbcJet, AFileThatCannotBeReadFailsWithTheJetNumber)
{
    QDir(testing_support::testFolder()).mkdir(QStringLiteral("carpeta.mdb"));
    QFile texto(inTestFolder(QStringLiteral("texto.mdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("Esto no es una base de datos de Jet, aunque lo diga su nombre.\n");
    texto.close();
    QFile corta(inTestFolder(QStringLiteral("corta.mdb")));
    ASSERT_TRUE(corta.open(QIODevice::WriteOnly));
    corta.write(contents(m_file).left(100));
    corta.close();
    QDir(testing_support::testFolder()).mkdir(QStringLiteral("con;punto"));
    QFile::copy(m_file, inTestFolder(QStringLiteral("con;punto/a.mdb")));
    struct Case
    {
        QString file;
        const char* state;
    };
    const Case cases[] = {
        {inTestFolder(QStringLiteral("nada.mdb")), "3024"},
        {inTestFolder(QStringLiteral("no/existe/base.mdb")), "3044"},
        {inTestFolder(QStringLiteral("con;punto/a.mdb")), "3044"},
        {inTestFolder(QStringLiteral("carpeta.mdb")), "3051"},
        {inTestFolder(QStringLiteral("texto.mdb")), "3343"},
        {inTestFolder(QStringLiteral("corta.mdb")), "3343"},
    };
    for (const Case& c : cases) {
        Connection cn;
        const ErrorInfo e = raised([&] { cn.Open(jetString(QStringLiteral("{%1}").arg(c.file))); });
        EXPECT_EQ(e.Number, adErr::Generic) << c.file.toStdString();
        EXPECT_EQ(e.SQLState, QString::fromLatin1(c.state)) << c.file.toStdString();
        EXPECT_TRUE(e.Description.contains(c.file)) << e.Description.toStdString();
        ASSERT_EQ(cn.errors().Count(), 1) << c.file.toStdString();
        EXPECT_EQ(cn.errors().Item(0).SQLState, QString::fromLatin1(c.state));
        EXPECT_EQ(cn.State(), adStateClosed);
    }
}

TEST_F(OdbcJet, AProtectedFileOpensOnlyWithItsPassword)
{
    const QString protegida = inTestFolder(QStringLiteral("protegida.mdb"));
    testing_support::writeJet4File(protegida, testing_support::articulosJet(), QStringLiteral("Secreto1"));
    struct Case
    {
        const char* clause;
        bool opens;
    };
    const Case cases[] = {
        {"", false},
        {"Jet OLEDB:Database Password=;", false},
        {"Jet OLEDB:Database Password=secreto1;", false},
        {"Jet OLEDB:Database Password=Secreto;", false},
        {" Jet OLEDB:Database Password=Secreto1;", true},
        {"Jet OLEDB:Database Password={Secreto1};", true},
    };
    for (const Case& c : cases) {
        Connection cn;
        const QString text = jetString(protegida) + QString::fromLatin1(c.clause);
        if (c.opens) {
            cn.Open(text);
            EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Codigo FROM Articulos"))->RecordCount(), 3);
            continue;
        }
        const ErrorInfo e = raised([&] { cn.Open(text); });
        EXPECT_EQ(e.SQLState, u"3031") << c.clause;
        EXPECT_EQ(e.Description, u"Not a valid password.");
        ASSERT_EQ(cn.errors().Count(), 1);
        EXPECT_EQ(cn.errors().Item(0).SQLState, u"3031");
    }
    // A file without a password opens whatever password is given.
    Connection libre;
    libre.Open(jetString(m_file) + QStringLiteral("Jet OLEDB:Database Password=cualquiera;"));
    EXPECT_EQ(libre.State(), adStateOpen);
}

TEST_F(OdbcJet, AJet3FileIsCheckedForItsPassword)
{
    const QString viejo = inTestFolder(QStringLiteral("viejo.mdb"));
    testing_support::writeJet3Header(viejo, QStringLiteral("clave97"));
    const QString text = jetString(viejo, QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
    for (const char* clause : {"", "Jet OLEDB:Database Password=clave;", "Jet OLEDB:Database Password=CLAVE97;"}) {
        Connection cn;
        EXPECT_EQ(raised([&] { cn.Open(text + QString::fromLatin1(clause)); }).SQLState, u"3031") << clause;
    }
    // The right password passes; the file, a header page alone, is then refused as a damaged one.
    Connection cn;
    EXPECT_EQ(raised([&] { cn.Open(text + QStringLiteral("Jet OLEDB:Database Password=clave97;")); }).SQLState,
              u"3343");
}

TEST_F(OdbcJet, EveryWriteIsRefusedAndNothingIsWritten)
{
    const QByteArray before = contents(m_file);
    Connection cn;
    cn.Open(jetString(m_file));
    const char* writes[] = {
        "UPDATE Articulos SET Stock = 1",
        "INSERT INTO Articulos (Codigo) VALUES ('0004')",
        "DELETE FROM Articulos",
        "SELECT * INTO Copia FROM Articulos",
        "SELECT Codigo FROM Articulos; DELETE FROM Articulos",
        "CREATE TABLE Nueva (a INTEGER)",
        "DROP TABLE Articulos",
        "EXEC Borrar",
        "  -- una nota\n  update Articulos set Stock = 2",
    };
    for (const char* sql : writes) {
        const ErrorInfo e = raised([&] { cn.Execute(QString::fromLatin1(sql)); });
        EXPECT_EQ(e.Number, int32_t(0x80040E09)) << sql;
        EXPECT_EQ(e.SQLState, u"3027") << sql;
        EXPECT_EQ(
            e.Description,
            QStringLiteral("Cannot update: the Jet file '%1' is open for reading only.").arg(QDir::cleanPath(m_file)))
            << sql;
        ASSERT_EQ(cn.errors().Count(), 1) << sql;
        EXPECT_EQ(cn.errors().Item(0).SQLState, u"3027");
    }
    // Through a record set that asked to write back: it reads, and refuses the write.
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Codigo, Stock FROM Articulos"), &cn, adOpenKeyset, adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(0).Value(), Variant("0001"));
    for (const std::function<void()>& write : std::vector<std::function<void()>>{
             [&] { rs.AddNew(); },
             [&] { rs.Fields(1).setValue(Variant(5)); },
             [&] { rs.Delete(); },
         }) {
        const ErrorInfo e = raised(write);
        EXPECT_EQ(e.SQLState, u"3027");
        EXPECT_TRUE(e.Description.contains(QStringLiteral("open for reading only")));
        EXPECT_EQ(cn.errors().Count(), 1);
    }
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT Stock FROM Articulos WHERE Codigo = '0001'"))->Fields(0).Value(),
              Variant(12));
    // A transaction reads as any other connection does.
    cn.BeginTrans();
    EXPECT_EQ(raised([&] { cn.Execute(QStringLiteral("DELETE FROM Articulos")); }).SQLState, u"3027");
    cn.RollbackTrans();
    cn.Close();
    EXPECT_EQ(contents(m_file), before);
}

TEST_F(OdbcJet, TheCatalogueListsTheTable)
{
    Connection cn;
    cn.Open(jetString(m_file));
    const auto tables = cn.OpenSchema(adSchemaTables, {Variant(), Variant(), Variant("Articulos")});
    ASSERT_EQ(tables->RecordCount(), 1);
    EXPECT_EQ(tables->Fields(QStringLiteral("TABLE_NAME")).Value(), Variant("Articulos"));
}

// Articles stored out of the order of their codes, with Nulls, capitals and
// accents, a text of more than 255 bytes in UTF-8 and a column named with a
// letter beyond A to Z.
testing_support::JetTable consultasJet()
{
    using testing_support::JetType;
    testing_support::JetTable t;
    t.name = QStringLiteral("Articulos");
    t.columns = {
        {QStringLiteral("Codigo"), JetType::Text, 10},    {QStringLiteral("Descripcion"), JetType::Text, 40},
        {QStringLiteral("Notas"), JetType::Text, 200},    {QStringLiteral("Stock"), JetType::LongInteger},
        {QStringLiteral("Precio"), JetType::Money},       {QStringLiteral("Alta"), JetType::DateTime},
        {QString::fromUtf8("AÑO"), JetType::LongInteger},
    };
    const Variant null = Variant::null();
    t.rows = {
        {Variant("0003"), Variant(u"Azúcar 1 kg"), null, Variant(0), Variant(Currency::fromUnits(0)), null,
         Variant(2023)},
        {Variant("0001"), Variant(u"Café Ñandú"), Variant(QString(90, QChar(0x20AC)) + QStringLiteral("123")),
         Variant(12), Variant(Currency::fromUnits(12345678)), Variant(DateTime(QDate(2024, 3, 18), QTime(8, 5, 30))),
         Variant(2024)},
        {Variant("0002"), null, Variant("12"), Variant(-3), Variant(Currency::fromUnits(-5000)),
         Variant(DateTime(QDate(1999, 12, 31))), Variant(1999)},
        {Variant("0004"), Variant(u"CAFÉ MOLIDO"), null, Variant(5), Variant(Currency::fromUnits(100000)),
         Variant(DateTime(QDate(2024, 1, 5))), Variant(2024)},
        {Variant("0005"), Variant("-"), null, null, null, Variant(DateTime(QDate(2024, 1, 5), QTime(12, 0))), null},
    };
    return t;
}

class OdbcJetQueries : public OdbcJet
{
protected:
    void SetUp() override
    {
        OdbcJet::SetUp();
        if (IsSkipped()) {
            return;
        }
        const QString file = inTestFolder(QStringLiteral("consultas.mdb"));
        testing_support::writeJet4File(file, consultasJet());
        m_cn.Open(jetString(file));
    }

    // The texts of the first column of every row the query returns.
    QStringList firstColumn(const QString& sql)
    {
        QStringList out;
        const auto rs = m_cn.Execute(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            out << rs->Fields(0).Value().toText();
        }
        return out;
    }

    struct Refusal
    {
        const char* sql;
        const char* description;
        int32_t number = adErr::Syntax;
        int jetNumber = 3251;
    };

    void expectRefused(const Refusal& r)
    {
        const QString sql = QString::fromUtf8(r.sql);
        const ErrorInfo e = raised([&] { m_cn.Execute(sql); });
        EXPECT_EQ(e.Description, QString::fromUtf8(r.description)) << r.sql;
        EXPECT_EQ(e.Number, r.number) << r.sql;
        EXPECT_EQ(e.Source, u"Microsoft JET Database Engine") << r.sql;
        EXPECT_EQ(e.SQLState, QString::number(r.jetNumber)) << r.sql;
        EXPECT_EQ(e.NativeError, r.jetNumber) << r.sql;
        ASSERT_EQ(m_cn.errors().Count(), 1) << r.sql;
        EXPECT_EQ(m_cn.errors().Item(0).Description, e.Description) << r.sql;
    }

    Connection m_cn;
};

TEST_F(OdbcJetQueries, WhatTheDriverAnswersAsJetDoesIsRead)
{
    struct Case
    {
        const char* sql;
        QStringList rows;
    };
    const QString all = QStringLiteral("0003 0001 0002 0004 0005");
    const Case cases[] = {
        {"SELECT Codigo FROM Articulos", all.split(u' ')},
        {"SELECT * FROM Articulos WHERE Codigo = '0001'", {"0001"}},
        {"SELECT [Codigo] FROM [Articulos] WHERE [Stock] > 0", {"0001", "0004"}},
        {"select codigo from articulos where STOCK >= 5", {"0001", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE 0 > Stock", {"0002"}},
        {"SELECT Codigo FROM Articulos WHERE Stock = 12 OR Stock = -3", {"0001", "0002"}},
        {"SELECT Codigo FROM Articulos WHERE Codigo = '0002' AND Stock < 0 OR Stock > 10", {"0001", "0002"}},
        {"SELECT Codigo FROM Articulos WHERE NOT Stock <= 0", {"0001", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE NOT NOT Stock > 0 AND NOT Codigo <> '0004'", {"0004"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion <> ''", {"0003", "0001", "0004", "0005"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion = '-'", {"0005"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE 'caf%'", {"0001", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion = 'café ñandú'", {"0001"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion = \"CAFÉ MOLIDO\" OR Codigo = '0003'", {"0003", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE 'Caf%'", {"0001", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE 'CAFÉ ñandú'", {"0001"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE '%1 KG'", {"0003"}},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE \"%kg\" OR Codigo = \"0002\"", {"0003", "0002"}},
        {"SELECT Codigo FROM Articulos WHERE Codigo LIKE '000%'", all.split(u' ')},
        {"SELECT Codigo FROM Articulos WHERE Notas LIKE '€€%'", {"0001"}},
        {"SELECT Codigo FROM Articulos WHERE Notas = '12'", {"0002"}},
        {"SELECT Codigo FROM Articulos WHERE [AÑO] = 2024", {"0001", "0004"}},
        {"SELECT Codigo FROM Articulos WHERE 1 = 0", {}},
        {"SELECT TOP 2 Codigo FROM Articulos", {"0003", "0001"}},
        {"SELECT TOP 1 Codigo FROM Articulos WHERE Stock > 0", {"0001"}},
        {"SELECT COUNT(*) FROM Articulos", {"5"}},
        {"SELECT Name FROM MSysObjects WHERE Type = 1", {"MSysObjects", "Articulos"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstColumn(QString::fromUtf8(c.sql)), c.rows) << c.sql;
        EXPECT_EQ(m_cn.errors().Count(), 0) << c.sql;
    }
    // The driver counts a name in UTF-8 bytes; the field's name ends where the name does.
    EXPECT_EQ(m_cn.Execute(QString::fromUtf8("SELECT [AÑO] FROM Articulos"))->Fields(0).Name(),
              QString::fromUtf8("AÑO"));
}

// Each of these the driver answered without an error and with other rows
// than Jet's (or, the last two, with no result and by ending the program).
TEST_F(OdbcJetQueries, WhatTheDriverWouldAnswerOtherwiseIsRefused)
{
    const Refusal cases[] = {
        {"SELECT Codigo FROM Articulos WHERE Descripcion IS NULL",
         "The Jet file reader cannot evaluate IS NULL: the MDB Tools driver matches no row with it."},
        {"SELECT Codigo FROM Articulos WHERE Stock > 0 OR Alta IS NOT NULL",
         "The Jet file reader cannot evaluate IS NOT NULL: the MDB Tools driver matches no row with it."},
        {"SELECT Codigo FROM Articulos WHERE Precio > 0",
         "The Jet file reader cannot evaluate a condition on the Currency column Precio: the MDB Tools driver lets "
         "every row pass it."},
        {"SELECT Codigo FROM Articulos WHERE Alta < '2024-01-01'",
         "The Jet file reader cannot evaluate a condition on the Date/Time column Alta: the MDB Tools driver does not "
         "compare dates."},
        {"SELECT Codigo FROM Articulos WHERE Nada = 1",
         "No value given for one or more required parameters: the table 'Articulos' has no column 'Nada'.",
         int32_t(0x80040E10), 3061},
        {"SELECT Codigo FROM Articulos WHERE [Año] = 2024",
         "The Jet file reader cannot evaluate the name [Año]: the MDB Tools driver finds a column by the case of its "
         "letters beyond A to Z, and this one is AÑO."},
        {"SELECT Codigo FROM Articulos WHERE Stock = '12'", "Data type mismatch in criteria expression: Stock = '12'.",
         adErr::TypeMismatch, 3464},
        {"SELECT Codigo FROM Articulos WHERE Codigo = 1", "Data type mismatch in criteria expression: Codigo = 1.",
         adErr::TypeMismatch, 3464},
        {"SELECT Codigo FROM Articulos WHERE Stock = 5.9",
         "The Jet file reader cannot evaluate Stock = 5.9: the MDB Tools driver compares a whole-number column only "
         "with whole numbers from -2147483648 to 2147483647, written without leading zeros."},
        {"SELECT Codigo FROM Articulos WHERE Stock < 3000000000",
         "The Jet file reader cannot evaluate Stock < 3000000000: the MDB Tools driver compares a whole-number column "
         "only with whole numbers from -2147483648 to 2147483647, written without leading zeros."},
        {"SELECT Codigo FROM Articulos WHERE Stock > 010",
         "The Jet file reader cannot evaluate Stock > 010: the MDB Tools driver compares a whole-number column only "
         "with whole numbers from -2147483648 to 2147483647, written without leading zeros."},
        {"SELECT Codigo FROM Articulos WHERE Stock <= 0",
         "The Jet file reader cannot evaluate Stock <= 0: the MDB Tools driver reads a Null in Stock as 0, so the rows "
         "where it is Null would pass."},
        {"SELECT Codigo FROM Articulos WHERE Codigo = '0001' OR NOT Stock > 0",
         "The Jet file reader cannot evaluate NOT Stock > 0: the MDB Tools driver reads a Null in Stock as 0, so the "
         "rows where it is Null would pass."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion = ''",
         "The Jet file reader cannot evaluate Descripcion = '': the MDB Tools driver reads a Null in Descripcion as an "
         "empty text, so the rows where it is Null would pass."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE '%'",
         "The Jet file reader cannot evaluate Descripcion LIKE '%': the MDB Tools driver reads a Null in Descripcion "
         "as an empty text, so the rows where it is Null would pass."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion <> 'Café Ñandú'",
         "The Jet file reader cannot evaluate Descripcion <> 'Café Ñandú': the MDB Tools driver tells capitals from "
         "small letters, which Jet does not."},
        {"SELECT Codigo FROM Articulos WHERE 'café ñandú' = Descripcion",
         "The Jet file reader cannot evaluate 'café ñandú' = Descripcion: the MDB Tools driver tells capitals from "
         "small letters, which Jet does not."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion = 'Café%'",
         "The Jet file reader cannot evaluate Descripcion = 'Café%': the MDB Tools driver tells capitals from small "
         "letters, which Jet does not."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion > 'B'",
         "The Jet file reader cannot evaluate Descripcion > 'B': the MDB Tools driver orders texts by this machine's "
         "locale, not as Jet does."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE 'caf_ %'",
         "The Jet file reader cannot evaluate Descripcion LIKE 'caf_ %': the MDB Tools driver's _ stands for one "
         "byte, not for one character."},
        {"SELECT Codigo FROM Articulos WHERE Descripcion LIKE '[c]%'",
         "The Jet file reader cannot evaluate Descripcion LIKE '[c]%': the MDB Tools driver knows no lists of "
         "characters between [ and ]."},
        {"SELECT Codigo FROM Articulos WHERE Notas LIKE '%123'",
         "The Jet file reader cannot evaluate Notas LIKE '%123': the MDB Tools driver matches only the first 255 "
         "bytes of a text, and Notas may hold longer ones."},
        {"SELECT Codigo FROM Articulos WHERE 1 = 1.5",
         "The Jet file reader cannot evaluate 1 = 1.5: the MDB Tools driver compares two constants as Jet does only "
         "when both are whole numbers."},
        {"SELECT TOP 30 PERCENT Codigo FROM Articulos",
         "The Jet file reader cannot evaluate TOP n PERCENT: the MDB Tools driver rounds the share of rows down, "
         "where Jet rounds it up."},
        {"SELECT COUNT(*) FROM Articulos WHERE Stock > 0",
         "The Jet file reader cannot evaluate COUNT(*) with a WHERE condition: the MDB Tools driver returns no result "
         "for it."},
        {"SELECT Codigo, COUNT(*) FROM Articulos",
         "The Jet file reader cannot evaluate COUNT(*) beside other columns: the MDB Tools driver reads only SELECT "
         "[TOP n] columns or COUNT(*) FROM one table [WHERE comparisons of a column with a constant, joined by AND, "
         "OR and NOT]."},
    };
    for (const Refusal& r : cases) {
        expectRefused(r);
    }
}

// The driver refuses each of these with "Couldn't parse SQL" alone; the
// refusal names the construct instead.
TEST_F(OdbcJetQueries, WhatTheDriverCannotRunIsNamed)
{
    const QString subset = QStringLiteral(
        ": the MDB Tools driver reads only SELECT [TOP n] columns or COUNT(*) FROM one table [WHERE comparisons of a "
        "column with a constant, joined by AND, OR and NOT].");
    struct Case
    {
        const char* sql;
        const char* construct;
    };
    const Case cases[] = {
        {"SELECT Codigo FROM Articulos ORDER BY Codigo", "ORDER BY"},
        {"SELECT Stock FROM Articulos GROUP BY Stock", "GROUP BY"},
        {"SELECT DISTINCT Stock FROM Articulos", "DISTINCT"},
        {"SELECT a.Codigo FROM Articulos a INNER JOIN Articulos b ON a.Codigo = b.Codigo",
         "the name a.Codigo, with a table or an owner"},
        {"SELECT Codigo FROM Articulos INNER JOIN Articulos ON Codigo = Codigo", "a join"},
        {"SELECT Codigo AS c FROM Articulos", "an alias"},
        {"SELECT Codigo FROM Articulos a", "an alias"},
        {"SELECT SUM(Stock) FROM Articulos", "SUM(Stock)"},
        {"SELECT Stock + 1 FROM Articulos", "an expression"},
        {"SELECT Codigo FROM Articulos WHERE Stock IN (12, 5)", "IN (12, 5)"},
        {"SELECT Codigo FROM Articulos WHERE Stock BETWEEN 0 AND 10", "BETWEEN"},
        {"SELECT Codigo FROM Articulos WHERE Descripcion NOT LIKE 'x%'", "NOT LIKE"},
        {"SELECT Codigo FROM Articulos WHERE NOT (Stock > 0)", "parentheses"},
        {"SELECT Codigo FROM Articulos WHERE Codigo = (SELECT Codigo FROM Articulos)", "a sub-query"},
        {"SELECT Codigo FROM Articulos WHERE Codigo != '0001'", "'!='"},
        {"SELECT Codigo FROM Articulos WHERE Alta = #2024-01-05#", "a date between #"},
        {"SELECT Codigo FROM Articulos WHERE Codigo = 'it''s'", "a text that holds an apostrophe"},
        {"SELECT Codigo FROM Articulos WHERE Codigo = '0001' -- nota", "a comment"},
        {"SELECT Codigo FROM Articulos, Articulos", "several tables"},
        {"SELECT Codigo FROM Articulos WHERE", "an unfinished statement"},
    };
    for (const Case& c : cases) {
        expectRefused({c.sql, qPrintable(QStringLiteral("The Jet file reader cannot evaluate %1%2")
                                             .arg(QString::fromUtf8(c.construct), subset))});
    }
    expectRefused({"SELECT Codigo FROM Articulos; SELECT Stock FROM Articulos",
                   "The Jet file reader cannot evaluate a second statement: the MDB Tools driver reads one statement, "
                   "without a ';'."});
    expectRefused({"SELECT Nada FROM Articulos",
                   "No value given for one or more required parameters: the table 'Articulos' has no column 'Nada'.",
                   int32_t(0x80040E10), 3061});
    expectRefused({"SELECT Codigo FROM Nada",
                   "The Microsoft Jet database engine cannot find the input table or query 'Nada'.  Make sure it "
                   "exists and that its name is spelled correctly.",
                   adErr::NoSuchObject, 3078});
}

// Jet reads a text between quotes as a text, never as a table, and knows
// neither LIMIT nor ILIKE: the driver read each of these (the first as the
// table Articulos, the last as the column Codigo), Jet fails the first four
// with its syntax errors and reads the last as a constant, which the driver
// is not given.
TEST_F(OdbcJetQueries, WhatJetItselfCannotParseFailsAsInJet)
{
    const Refusal cases[] = {
        {"SELECT Codigo FROM \"Articulos\"", "Syntax error in FROM clause.", adErr::Syntax, 3131},
        {"SELECT Codigo FROM Articulos LIMIT 1", "Syntax error in FROM clause.", adErr::Syntax, 3131},
        {"SELECT Codigo FROM Articulos WHERE Stock > 0 LIMIT 1",
         "Syntax error (missing operator) in query expression 'Stock > 0 LIMIT 1'.", adErr::Syntax, 3075},
        {"SELECT Codigo FROM Articulos WHERE Stock > 0 AND Descripcion ILIKE 'caf%'",
         "Syntax error (missing operator) in query expression 'Stock > 0 AND Descripcion ILIKE 'caf%''.", adErr::Syntax,
         3075},
        {"SELECT \"Codigo\" FROM Articulos",
         "The Jet file reader cannot evaluate the constant \"Codigo\": the MDB Tools driver reads only SELECT [TOP n] "
         "columns or COUNT(*) FROM one table [WHERE comparisons of a column with a constant, joined by AND, OR and "
         "NOT]."},
    };
    for (const Refusal& r : cases) {
        expectRefused(r);
    }
}

// A statement outside the driver's SQL that the check does not name: the
// driver's own message, which says only that it could not parse it, comes
// with the statement and under the Jet number, not under its SQLSTATE of
// no meaning.
TEST_F(OdbcJetQueries, TheDriversOwnRefusalCarriesTheStatement)
{
    expectRefused({"SELECT AÑO FROM Articulos",
                   "The MDB Tools driver cannot run the statement \"SELECT AÑO FROM Articulos\": Couldn't parse SQL."});
}

TEST(JetStatements, OnlyASelectWithoutIntoReads)
{
    struct Case
    {
        const char* sql;
        bool reads;
    };
    const Case cases[] = {
        {"SELECT * FROM Articulos", true},
        {"  select Codigo from Articulos where Descripcion = 'into; delete from x'", true},
        {"(SELECT 1)", true},
        {"-- nota\nSELECT 1 /* into */", true},
        {"SELECT [into], \"into\" FROM t;", true},
        {"SELECT 1; SELECT 2", true},
        {"SELECT * INTO x FROM t", false},
        {"SELECT 1; DROP TABLE t", false},
        {"UPDATE t SET a = 1", false},
        {"EXEC p", false},
        {"{call p}", false},
        {"'SELECT'", false},
        {"SELECTED", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(odbc::onlyReads(QString::fromLatin1(c.sql)), c.reads) << c.sql;
    }
}

} // namespace
