// Values of Jet files that the MDB Tools driver does not give as stored, and
// the value stored behind each of its readings, from what the walk of the
// file at Open found (JetStructure.cpp).
//
// Dates: Jet keeps a date as a double of days from 30/12/1899 with the time
// of day as the fraction, from the year 100 to 9999; the driver gives the
// time to the whole second, rounded, and no date at all before 30/12/1899 or
// after 26/11/4637. A reading stands for the one stored value of its column
// that may read so; where several may, none of them is given for it.
//
// Texts: the driver cuts a Memo at 16,383 bytes of UTF-8, gives each half of
// a character beyond U+FFFF as "?", and an empty Text as Null. Where a column
// holds such texts, a reading that may be one of them is the text where it
// can only be that, and fails otherwise.
#include "platform/db/odbc/OdbcInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::db::odbc {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kMsecsPerSecond = 1000;
// The driver's rounding: 12:00:00.500 may read as 12:00:00 or 12:00:01.
constexpr qint64 kRounding = 500;
// The first and last days Jet holds, 1/1/100 and 31/12/9999; a value's time
// of day lies beyond either (-657434.5 is noon of 1/1/100).
constexpr double kFirstJetDay = -657434;
constexpr double kLastJetDay = 2958465;
// The driver converts the days from 0 to 1,000,000 (26/11/4637); past that
// day's midnight it may give the date or not.
constexpr double kLastConvertedDay = 1000000;
// The reading of a value the driver gives no date for; as a stored value,
// one that is no date Jet holds.
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();

const DateTime& dayZero()
{
    static const DateTime zero(QDate(1899, 12, 30));
    return zero;
}

// Milliseconds from 30/12/1899 at midnight. Before that day Jet counts the
// whole days back and the time of day still forward: -1.25 is 29/12/1899 at 6:00.
qint64 msecsOf(double days)
{
    const double whole = std::trunc(days);
    return qint64(whole) * kMsecsPerDay + std::llround(std::abs(days - whole) * double(kMsecsPerDay));
}

bool surelyConverted(double days)
{
    return days >= 0 && days < kLastConvertedDay;
}

bool byReading(const std::pair<qint64, qint64>& r, qint64 reading)
{
    return r.first < reading;
}

} // namespace

void JetDateReadings::note(double days)
{
    if (!(days > kFirstJetDay - 1 && days < kLastJetDay + 1)) {
        m_readings.emplace_back(kNoDate, kNoDate);
        return;
    }
    const qint64 msecs = msecsOf(days);
    if (!surelyConverted(days)) {
        m_readings.emplace_back(kNoDate, msecs);
    }
    const bool mayBeConverted = days >= 0 && days < kLastConvertedDay + 1;
    if (mayBeConverted && (!surelyConverted(days) || msecs % kMsecsPerSecond != 0)) {
        const qint64 below = msecs / kMsecsPerSecond * kMsecsPerSecond;
        for (const qint64 second : {below, below + kMsecsPerSecond}) {
            if (std::abs(msecs - second) <= kRounding) {
                m_readings.emplace_back(second, msecs);
                m_seconds.push_back(second);
            }
        }
    }
}

bool JetDateReadings::endFirstPass()
{
    std::sort(m_seconds.begin(), m_seconds.end());
    m_seconds.erase(std::unique(m_seconds.begin(), m_seconds.end()), m_seconds.end());
    return !m_seconds.empty();
}

void JetDateReadings::noteExact(double days)
{
    if (!surelyConverted(days)) {
        return; // noted on the first pass
    }
    const qint64 msecs = msecsOf(days);
    if (msecs % kMsecsPerSecond == 0 && std::binary_search(m_seconds.begin(), m_seconds.end(), msecs)) {
        m_readings.emplace_back(msecs, msecs);
    }
}

void JetDateReadings::finish()
{
    std::sort(m_readings.begin(), m_readings.end());
    m_readings.erase(std::unique(m_readings.begin(), m_readings.end()), m_readings.end());
    m_readings.shrink_to_fit();
    m_seconds = {};
}

std::optional<DateTime> JetDateReadings::stored(const DateTime& read) const
{
    const qint64 reading = read.isValid() ? dayZero().msecsTo(read) : kNoDate;
    const auto first = std::lower_bound(m_readings.begin(), m_readings.end(), reading, byReading);
    if (first == m_readings.end() || first->first != reading) {
        return read; // no value stored otherwise reads so
    }
    if (const auto next = first + 1; next != m_readings.end() && next->first == reading) {
        return std::nullopt;
    }
    return first->second == kNoDate ? DateTime() : dayZero().addMSecs(first->second);
}

JetColumnReadings JetTableReadings::column(const QString& name) const
{
    const QString key = name.toLower();
    const auto date = dates.constFind(key);
    const auto [precision, scale] = decimals.value(key, {0, 0});
    return {date != dates.constEnd() ? &date.value() : nullptr,
            longMemos.contains(key),
            wideCharacters.contains(key),
            emptyTexts.contains(key),
            nullTexts.contains(key),
            precision,
            scale};
}

namespace {

std::optional<ErrorInfo> restoreDate(Variant& value, const JetDateReadings* readings, const QString& column)
{
    if (value.isNull()) {
        return std::nullopt;
    }
    const DateTime read = value.isEmpty() ? DateTime() : value.toDate().value_or(DateTime());
    const std::optional<DateTime> stored = readings ? readings->stored(read) : std::optional<DateTime>(read);
    if (stored && stored->isValid()) {
        value = Variant(*stored);
        return std::nullopt;
    }
    QString why;
    if (!stored && read.isValid()) {
        why = QStringLiteral("the MDB Tools driver gives times to the whole second, and the column holds more than one "
                             "within half a second of %1")
                  .arg(read.format(QStringLiteral("dd/mm/yyyy hh:nn:ss")));
    } else if (!stored) {
        why = QStringLiteral("the MDB Tools driver gives no date before 30/12/1899 or after 26/11/4637, and the column "
                             "holds more than one such date");
    } else {
        why = QStringLiteral("the file holds a value there that is no date Jet reads");
    }
    return jetNotSupported(
        QStringLiteral("The Jet file reader cannot read a date of the column %1: %2.").arg(column, why));
}

std::optional<ErrorInfo> checkMemo(const Variant& value, const QString& column)
{
    // A cut text ends within a character's length of the most the driver gives.
    constexpr qsizetype kLongestCharacter = 4;
    if (value.isNull() || value.toText().toUtf8().size() <= jet::kMemoBytesRead - kLongestCharacter) {
        return std::nullopt;
    }
    return jetNotSupported(QStringLiteral("The Jet file reader cannot read a text of the Memo column %1 whole: the MDB "
                                          "Tools driver gives at most %2 bytes of a Memo, and the column holds longer "
                                          "texts.")
                               .arg(column)
                               .arg(jet::kMemoBytesRead));
}

std::optional<ErrorInfo> checkWideCharacters(const Variant& value, const QString& column)
{
    if (value.isNull() || !value.toText().contains(u'?')) {
        return std::nullopt;
    }
    return jetNotSupported(QStringLiteral("The Jet file reader cannot read a text of the column %1: the MDB Tools "
                                          "driver gives a character beyond U+FFFF as \"??\", and the column holds "
                                          "such characters.")
                               .arg(column));
}

} // namespace

std::optional<ErrorInfo> restoreJetValue(Variant& value, DataTypeEnum type, const JetColumnReadings& readings,
                                         const QString& column)
{
    if (type == adDate) {
        return restoreDate(value, readings.dates, column);
    }
    if (type == adGUID && !value.isNull()) {
        // The driver gives a Replication ID without the braces Jet's provider writes around it.
        value = Variant(u'{' + value.toText() + u'}');
        return std::nullopt;
    }
    if (readings.emptyTexts && value.isNull()) {
        if (readings.nulls) {
            return jetNotSupported(QStringLiteral("The Jet file reader cannot read a Null of the column %1: the MDB "
                                                  "Tools driver gives an empty text as Null, and the column holds "
                                                  "both.")
                                       .arg(column));
        }
        value = Variant(QString());
        return std::nullopt;
    }
    if (readings.longMemo) {
        if (std::optional<ErrorInfo> refused = checkMemo(value, column)) {
            return refused;
        }
    }
    return readings.wideCharacters ? checkWideCharacters(value, column) : std::nullopt;
}

} // namespace platform::db::odbc
