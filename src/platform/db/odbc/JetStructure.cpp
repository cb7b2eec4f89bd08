// The structure of a Jet file, walked before the MDB Tools driver is given
// it. The driver trusts every page number and length it reads: a page past
// the end of a cut file ends a table early without an error, and a chain of
// pages or a property block that turns back on itself keeps it reading
// forever. So every page that the catalogue and each table need is checked
// here to lie within the file and to be of its kind, each table's pages to
// hold as many rows as its definition counts, and every chain to end. The
// same walk notes the values that the driver gives otherwise than stored
// (see JetReadings.cpp).
#include "platform/db/odbc/OdbcInternal.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <limits>
#include <set>
#include <utility>

namespace platform::db::odbc {

namespace {

constexpr uint8_t kDataPage = 0x01;
constexpr uint8_t kDefinitionPage = 0x02;
constexpr uint8_t kUsageMapPage = 0x05;
constexpr uint32_t kCatalogPage = 2;

// The flags of a row's offset on its page.
constexpr uint16_t kDeletedRow = 0x4000;
constexpr uint16_t kOffsetMask = 0x1FFF;

constexpr uint8_t kTypeDateTime = 0x08;
constexpr uint8_t kTypeText = 0x0A;
constexpr uint8_t kTypeNumeric = 0x10;
// Column types whose values may lie on pages of their own.
constexpr uint8_t kTypeOle = 0x0B;
constexpr uint8_t kTypeMemo = 0x0C;

// The header of a long value: its length, and where the rest of it lies.
constexpr int kLongValueHeader = 12;
constexpr uint32_t kInlineValue = 0x80000000;
constexpr uint32_t kSinglePageValue = 0x40000000;

// Catalogue object types, as the driver reads them (the low seven bits).
constexpr int kLocalTable = 1;
constexpr int kStoredQuery = 5;

// The characters of the Windows Western code page (1252) from 0x80 to 0x9F,
// where it departs from Latin-1; its five unused places kept as they are.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Thrown inside the walk; the caller turns it into Jet's error.
struct Damaged
{
};

void require(bool sound)
{
    if (!sound) {
        throw Damaged{};
    }
}

// A stretch of bytes whose every read is checked against its end.
class Bytes
{
public:
    Bytes() = default;
    Bytes(const uchar* data, qsizetype size) : m_data(data), m_size(size) {}

    qsizetype size() const { return m_size; }
    const uchar* data() const { return m_data; }
    Bytes mid(qsizetype at, qsizetype length) const
    {
        require(at >= 0 && length >= 0 && at + length <= m_size);
        return Bytes(m_data + at, length);
    }
    uint8_t u8(qsizetype at) const
    {
        require(at >= 0 && at < m_size);
        return m_data[at];
    }
    uint16_t u16(qsizetype at) const { return uint16_t(u8(at) | (u8(at + 1) << 8)); }
    uint32_t u32(qsizetype at) const { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); }
    double f64(qsizetype at) const { return std::bit_cast<double>(uint64_t(u32(at)) | (uint64_t(u32(at + 4)) << 32)); }

private:
    const uchar* m_data = nullptr;
    qsizetype m_size = 0;
};

struct Column
{
    QString name;
    uint8_t type = 0;
    int number = 0;
    int variableIndex = 0;
    bool fixed = false;
    int fixedOffset = 0;
    int length = 0;
    int precision = 0; // of a Decimal (Jet 4)
    int scale = 0;
};

struct Definition
{
    uint32_t rows = 0;
    uint32_t usedPages = 0; // the row that holds the usage map of its data pages
    uint32_t freePages = 0; // the row that holds the map of its pages with room
    std::vector<Column> columns;
};

// Where the parts of a page and of a definition lie in each version.
struct Layout
{
    int pageSize;
    int rowCountOffset;    // of a data page
    int definitionRows;    // the row count of a definition
    int columnCountOffset; // of a definition
    int indexCountOffset;
    int usedPagesOffset; // the free pages' map follows it
    int indexesStart;
    int indexEntrySize;
    int columnEntrySize;
    bool unicode;
};
constexpr Layout kJet3Layout{2048, 8, 12, 25, 31, 35, 43, 8, 18, false};
constexpr Layout kJet4Layout{4096, 12, 16, 45, 51, 55, 63, 12, 25, true};

class Walk
{
public:
    Walk(Bytes file, const Layout& layout)
        : m_file(file), m_layout(layout), m_pageCount(uint32_t(file.size() / layout.pageSize))
    {
    }

    JetCatalog run()
    {
        require(m_file.size() % m_layout.pageSize == 0 && m_pageCount > kCatalogPage);
        const Definition catalog = definition(kCatalogPage);
        const Column& id = named(catalog, u"Id");
        const Column& name = named(catalog, u"Name");
        const Column& type = named(catalog, u"Type");
        // The driver reads no table of a catalogue without these two.
        named(catalog, u"Flags");
        const Column& properties = named(catalog, u"LvProp");
        JetCatalog out;
        std::vector<std::pair<uint32_t, QString>> tables;
        forEachRow(kCatalogPage, catalog, [&](const std::vector<std::optional<Bytes>>& values) {
            require(values[std::size_t(id.number)] && values[std::size_t(name.number)] &&
                    values[std::size_t(type.number)]);
            const int kind = values[std::size_t(type.number)]->u16(0) & 0x7F;
            if (kind == kLocalTable) {
                tables.emplace_back(values[std::size_t(id.number)]->u32(0) & 0x00FFFFFF,
                                    text(*values[std::size_t(name.number)]));
            } else if (kind == kStoredQuery) {
                out.storedQueries << text(*values[std::size_t(name.number)]);
            }
            if (values[std::size_t(properties.number)]) {
                checkProperties(longValue(*values[std::size_t(properties.number)]));
            }
        });
        for (const auto& [first, tableName] : tables) {
            JetTableReadings readings = walkTable(first, definition(first));
            if (!readings.isEmpty()) {
                out.tables.insert(tableName.toLower(), std::move(readings));
            }
        }
        return out;
    }

private:
    Bytes page(uint32_t number) const
    {
        require(number < m_pageCount);
        return m_file.mid(qsizetype(number) * m_layout.pageSize, m_layout.pageSize);
    }

    // A table's definition, with the pages it continues on.
    Definition definition(uint32_t first) const
    {
        QByteArray whole;
        std::set<uint32_t> seen;
        for (uint32_t at = first; at != 0;) {
            require(seen.insert(at).second);
            const Bytes p = page(at);
            require(p.u8(0) == kDefinitionPage);
            const Bytes body = at == first ? p : p.mid(8, p.size() - 8);
            whole.append(reinterpret_cast<const char*>(body.data()), body.size());
            at = p.u32(4);
        }
        const Bytes d(reinterpret_cast<const uchar*>(whole.constData()), whole.size());
        Definition out;
        out.rows = d.u32(m_layout.definitionRows);
        out.usedPages = d.u32(m_layout.usedPagesOffset);
        out.freePages = d.u32(m_layout.usedPagesOffset + 4);
        const int columns = d.u16(m_layout.columnCountOffset);
        const uint32_t indexes = d.u32(m_layout.indexCountOffset);
        require(indexes < 1000);
        qsizetype at = m_layout.indexesStart + qsizetype(indexes) * m_layout.indexEntrySize;
        for (int i = 0; i < columns; ++i, at += m_layout.columnEntrySize) {
            const Bytes e = d.mid(at, m_layout.columnEntrySize);
            Column c;
            c.type = e.u8(0);
            if (m_layout.unicode) {
                c.precision = e.u8(11);
                c.scale = e.u8(12);
                c.number = e.u16(5);
                c.variableIndex = e.u16(7);
                c.fixed = (e.u8(15) & 0x01) != 0;
                c.fixedOffset = e.u16(21);
                c.length = e.u16(23);
            } else {
                c.number = e.u16(1);
                c.variableIndex = e.u16(3);
                c.fixed = (e.u8(13) & 0x01) != 0;
                c.fixedOffset = e.u16(14);
                c.length = e.u16(16);
            }
            require(c.number < 256);
            out.columns.push_back(c);
        }
        for (Column& c : out.columns) {
            const int length = m_layout.unicode ? d.u16(at) : d.u8(at);
            at += m_layout.unicode ? 2 : 1;
            c.name = text(d.mid(at, length));
            at += length;
        }
        return out;
    }

    static const Column* find(const Definition& d, QStringView name)
    {
        for (const Column& c : d.columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &c;
            }
        }
        return nullptr;
    }

    static const Column& named(const Definition& d, QStringView name)
    {
        const Column* c = find(d, name);
        require(c != nullptr);
        return *c;
    }

    // A name or text as stored: Jet 4's UTF-16, perhaps compressed to one
    // byte a character, or Jet 3's bytes of the Windows Western code page,
    // which the driver reads them in.
    QString text(Bytes b) const
    {
        if (!m_layout.unicode) {
            QString out;
            for (qsizetype i = 0; i < b.size(); ++i) {
                const uint8_t byte = b.u8(i);
                out += byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252[byte - 0x80]) : QChar(byte);
            }
            return out;
        }
        QString out;
        if (b.size() >= 2 && b.u8(0) == 0xFF && b.u8(1) == 0xFE) {
            bool compressed = true;
            for (qsizetype i = 2; i < b.size();) {
                if (b.u8(i) == 0) {
                    compressed = !compressed;
                    ++i;
                } else if (compressed) {
                    out += QChar(b.u8(i++));
                } else {
                    out += QChar(b.u16(i));
                    i += 2;
                }
            }
            return out;
        }
        for (qsizetype i = 0; i + 1 < b.size(); i += 2) {
            out += QChar(b.u16(i));
        }
        return out;
    }

    // The pages a usage map marks: a bitmap of its own, or one spread over
    // pages that hold bitmaps.
    std::vector<uint32_t> usedPages(uint32_t pointer) const
    {
        const Bytes map = row(pointer >> 8, pointer & 0xFF);
        std::vector<uint32_t> out;
        auto collect = [&](Bytes bitmap, uint64_t first) {
            for (qsizetype i = 0; i < bitmap.size(); ++i) {
                const uint8_t bits = bitmap.u8(i);
                for (int bit = 0; bits != 0 && bit < 8; ++bit) {
                    if (bits & (1u << bit)) {
                        const uint64_t number = first + uint64_t(i) * 8 + uint64_t(bit);
                        require(number < m_pageCount);
                        out.push_back(uint32_t(number));
                    }
                }
            }
        };
        switch (map.u8(0)) {
        case 0:
            collect(map.mid(5, map.size() - 5), map.u32(1));
            break;
        case 1: {
            const uint64_t perPage = uint64_t(m_layout.pageSize - 4) * 8;
            for (qsizetype i = 0; 1 + 4 * i + 4 <= map.size(); ++i) {
                const uint32_t mapPage = map.u32(1 + 4 * i);
                if (mapPage == 0) {
                    continue;
                }
                const Bytes p = page(mapPage);
                require(p.u8(0) == kUsageMapPage);
                collect(p.mid(4, p.size() - 4), uint64_t(i) * perPage);
            }
            break;
        }
        default:
            throw Damaged{};
        }
        return out;
    }

    uint16_t rowCount(Bytes p) const { return p.u16(m_layout.rowCountOffset); }

    // Row `index` of page `number`, deleted or not: from its offset to the
    // start of the row before it (rows fill a page from its end).
    Bytes row(uint32_t number, uint32_t index) const
    {
        const Bytes p = page(number);
        require(p.u8(0) == kDataPage && index < rowCount(p));
        return rowOf(p, int(index));
    }

    Bytes rowOf(Bytes p, int index) const
    {
        const int table = m_layout.rowCountOffset + 2;
        const int start = p.u16(table + 2 * index) & kOffsetMask;
        const int end = index == 0 ? m_layout.pageSize : p.u16(table + 2 * (index - 1)) & kOffsetMask;
        require(start >= table + 2 * rowCount(p) && start < end && end <= m_layout.pageSize);
        return p.mid(start, end - start);
    }

    // Calls `visit` with the values of each live row of the table whose
    // definition starts on page `first`, after checking that its pages are
    // its own, that they hold as many rows as it counts and that every long
    // value's pages are there.
    template <typename Visit> void forEachRow(uint32_t first, const Definition& d, Visit visit) const
    {
        // The driver reads the map of free pages with the table, though only a write needs it.
        usedPages(d.freePages);
        uint64_t live = 0;
        for (const uint32_t number : usedPages(d.usedPages)) {
            const Bytes p = page(number);
            require(p.u8(0) == kDataPage && p.u32(4) == first);
            const int rows = rowCount(p);
            for (int i = 0; i < rows; ++i) {
                if (p.u16(m_layout.rowCountOffset + 2 + 2 * i) & kDeletedRow) {
                    continue;
                }
                ++live;
                const std::vector<std::optional<Bytes>> values = crack(d, rowOf(p, i));
                for (const Column& c : d.columns) {
                    if ((c.type == kTypeMemo || c.type == kTypeOle) && values[std::size_t(c.number)]) {
                        longValue(*values[std::size_t(c.number)]);
                    }
                }
                visit(values);
            }
        }
        require(live == d.rows);
    }

    // Walks the rows of a table, noting the values that the driver gives
    // otherwise than stored: the texts it cuts or changes, and the values of
    // the Date/Time columns, of which a second walk finds those stored to the
    // whole second that others may read as.
    JetTableReadings walkTable(uint32_t first, const Definition& d) const
    {
        JetTableReadings out;
        std::vector<std::pair<const Column*, JetDateReadings>> dates;
        std::vector<std::pair<const Column*, QString>> texts; // with the name in small letters
        for (const Column& c : d.columns) {
            if (c.type == kTypeDateTime) {
                dates.emplace_back(&c, JetDateReadings());
            } else if (c.type == kTypeMemo || c.type == kTypeText) {
                texts.emplace_back(&c, c.name.toLower());
            } else if (c.type == kTypeNumeric) {
                out.decimals.insert(c.name.toLower(), {c.precision, c.scale});
            }
        }
        const auto noting = [&dates](void (JetDateReadings::*note)(double)) {
            return [&dates, note](const std::vector<std::optional<Bytes>>& values) {
                for (auto& [c, readings] : dates) {
                    // A value of another length than a double's is no date Jet reads.
                    if (const std::optional<Bytes>& value = values[std::size_t(c->number)]) {
                        (readings.*note)(value->size() == 8 ? value->f64(0) : std::numeric_limits<double>::quiet_NaN());
                    }
                }
            };
        };
        const auto noteDates = noting(&JetDateReadings::note);
        forEachRow(first, d, [&](const std::vector<std::optional<Bytes>>& values) {
            noteDates(values);
            for (const auto& [c, key] : texts) {
                if (const std::optional<Bytes>& value = values[std::size_t(c->number)]) {
                    noteText(*c, key, *value, out);
                } else if (c->type == kTypeText) {
                    out.nullTexts.insert(key);
                }
            }
        });
        bool again = false;
        for (auto& [c, readings] : dates) {
            again = readings.endFirstPass() || again;
        }
        if (again) {
            forEachRow(first, d, noting(&JetDateReadings::noteExact));
        }
        for (auto& [c, readings] : dates) {
            readings.finish();
            if (!readings.isEmpty()) {
                out.dates.insert(c->name.toLower(), std::move(readings));
            }
        }
        return out;
    }

    // Notes whether a Text value is empty, whether a Memo value is longer
    // than the driver gives whole, and whether a text of Jet 4 (Jet 3 holds
    // single bytes) holds a character beyond U+FFFF. A character takes at
    // most three bytes of UTF-8, and one or two of the file: only a long
    // Memo needs its length.
    void noteText(const Column& c, const QString& key, Bytes value, JetTableReadings& out) const
    {
        const bool memo = c.type == kTypeMemo;
        if (!memo && value.size() == 0) {
            out.emptyTexts.insert(key);
            return;
        }
        const bool mayBeLong =
            memo && value.size() >= kLongValueHeader && (value.u32(0) & 0x00FFFFFF) > jet::kMemoBytesRead / 3;
        if (!m_layout.unicode && !mayBeLong) {
            return;
        }
        const QByteArray whole = memo ? longValue(value) : QByteArray();
        const QString stored =
            memo ? text(Bytes(reinterpret_cast<const uchar*>(whole.constData()), whole.size())) : text(value);
        if (mayBeLong && stored.toUtf8().size() > jet::kMemoBytesRead) {
            out.longMemos.insert(key);
        }
        if (m_layout.unicode && std::any_of(stored.begin(), stored.end(), [](QChar ch) { return ch.isSurrogate(); })) {
            out.wideCharacters.insert(key);
        }
    }

    // The values of a row by column number; nullopt for a Null.
    std::vector<std::optional<Bytes>> crack(const Definition& d, Bytes r) const
    {
        const int columns = m_layout.unicode ? r.u16(0) : r.u8(0);
        const int fixedStart = m_layout.unicode ? 2 : 1;
        const int maskSize = (columns + 7) / 8;
        const qsizetype end = r.size();
        const Bytes mask = r.mid(end - maskSize, maskSize);
        std::vector<int> offsets;
        int variables = 0;
        // A row of a table without variable-length columns keeps no offsets.
        const bool variableColumns =
            std::any_of(d.columns.begin(), d.columns.end(), [](const Column& c) { return !c.fixed; });
        if (variableColumns && m_layout.unicode) {
            variables = r.u16(end - maskSize - 2);
            for (int i = 0; i <= variables; ++i) {
                offsets.push_back(r.u16(end - maskSize - 4 - 2 * i));
            }
        } else if (variableColumns) {
            // Jet 3 keeps one byte an offset, with a table of the columns
            // at which the offsets pass another 256 bytes.
            variables = r.u8(end - maskSize - 1);
            int jumps = int((end - 1) / 256);
            const qsizetype pointer = end - maskSize - jumps - 2;
            if ((pointer - variables) / 256 < jumps) {
                --jumps;
            }
            int used = 0;
            for (int i = 0; i <= variables; ++i) {
                while (used < jumps && i == r.u8(end - maskSize - used - 2)) {
                    ++used;
                }
                offsets.push_back(r.u8(pointer - i) + used * 256);
            }
        }
        std::vector<std::optional<Bytes>> out(256);
        for (const Column& c : d.columns) {
            if (c.number >= columns || !(mask.u8(c.number / 8) & (1u << (c.number % 8)))) {
                continue;
            }
            if (c.fixed) {
                out[std::size_t(c.number)] = r.mid(fixedStart + c.fixedOffset, c.length);
            } else if (c.variableIndex < variables) {
                const int from = offsets[std::size_t(c.variableIndex)];
                const int to = offsets[std::size_t(c.variableIndex) + 1];
                out[std::size_t(c.number)] = r.mid(from, to - from);
            }
        }
        return out;
    }

    // The bytes of a Memo or OLE value, from the row or from the pages it
    // continues on, each of which must be there and be read only once.
    QByteArray longValue(Bytes value) const
    {
        if (value.size() == 0) {
            return {};
        }
        const uint32_t header = value.u32(0);
        const qsizetype length = qsizetype(header & 0x00FFFFFF);
        QByteArray out;
        if (header & kInlineValue) {
            const Bytes data = value.mid(kLongValueHeader, value.size() - kLongValueHeader);
            out = QByteArray(reinterpret_cast<const char*>(data.data()), data.size());
        } else if (header & kSinglePageValue) {
            const uint32_t pointer = value.u32(4);
            const Bytes data = row(pointer >> 8, pointer & 0xFF);
            out = QByteArray(reinterpret_cast<const char*>(data.data()), data.size());
        } else {
            require((header & 0xFF000000) == 0);
            std::set<uint32_t> seen;
            for (uint32_t pointer = value.u32(4); pointer >> 8 != 0;) {
                require(seen.insert(pointer).second);
                const Bytes data = row(pointer >> 8, pointer & 0xFF);
                const Bytes part = data.mid(4, data.size() - 4);
                out.append(reinterpret_cast<const char*>(part.data()), part.size());
                pointer = data.u32(0);
            }
        }
        require(out.size() >= length);
        out.truncate(length);
        return out;
    }

    // A block of properties, as the driver parses it for the table listing:
    // a record of names, then records of values that index those names.
    static void checkProperties(const QByteArray& block)
    {
        if (!block.startsWith(QByteArrayView("KKD\0", 4)) && !block.startsWith(QByteArrayView("MR2\0", 4))) {
            return; // the driver leaves an unknown block unread
        }
        const Bytes b(reinterpret_cast<const uchar*>(block.constData()), block.size());
        qsizetype names = -1;
        for (qsizetype at = 4; at < b.size();) {
            const uint32_t length = b.u32(at);
            require(length >= 6 && at + qsizetype(length) <= b.size());
            const Bytes record = b.mid(at + 6, qsizetype(length) - 6);
            switch (b.u16(at + 4)) {
            case 0x80:
                names = 0;
                for (qsizetype i = 0; i < record.size(); ++names) {
                    i += 2 + record.u16(i);
                    require(i <= record.size());
                }
                break;
            case 0x00:
            case 0x01:
                if (names >= 0) {
                    checkValues(record, names);
                }
                break;
            default:
                break;
            }
            at += length;
        }
    }

    static void checkValues(Bytes record, qsizetype names)
    {
        for (qsizetype i = 6 + record.u16(4); i < record.size();) {
            const uint16_t length = record.u16(i);
            require(length >= 8 && i + length <= record.size() && record.u16(i + 4) < names &&
                    8 + record.u16(i + 6) <= length);
            i += length;
        }
    }

    Bytes m_file;
    const Layout& m_layout;
    uint32_t m_pageCount;
};

} // namespace

JetCatalog checkJetStructure(const QString& path, int version, std::vector<ErrorInfo>& errors)
{
    QFile file(path);
    uchar* mapped = nullptr;
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        mapped = file.map(0, file.size());
    }
    if (!mapped) {
        const ErrorInfo info =
            jetError(jet::kCannotOpen, QStringLiteral("Cannot open the file '%1': %2.").arg(path, file.errorString()));
        errors.push_back(info);
        throw DbError(info);
    }
    try {
        return Walk(Bytes(mapped, file.size()), version == 3 ? kJet3Layout : kJet4Layout).run();
    } catch (const Damaged&) {
        const ErrorInfo info =
            jetError(jet::kUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
        errors.push_back(info);
        throw DbError(info);
    }
}

} // namespace platform::db::odbc
