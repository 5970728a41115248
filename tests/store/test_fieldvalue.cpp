// Numbers as the lists and texts show them: the shortest text that reads back as the same number,
// with the decimal comma; whole numbers without a fraction or an exponent below 10^15.
#include "store/fieldvalue.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FormatCommaNumber, WholeAndFractionalNumbers) {
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-5.0, "-5"},
        {123456.0, "123456"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {9007199254740992.0, "9007199254740992"},
        {1234.5, "1234,5"},
        {0.1, "0,1"},
        {1.2345678901234567, "1,2345678901234567"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatCommaNumber(c.value).toStdString(), c.text) << c.value;
        // Whatever is written reads back as the number.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(ParseCommaNumber(FormatCommaNumber(c.value)), c.value) << c.value;
        }
    }
}

} // namespace

// Dates and times as stored ("yyyy-MM-dd", "HH:mm:ss") are read directly; every other text as
// the general parser reads it. A day or time the calendar has not is no date or time.
TEST(ValueAsDateTime, StoredFormsAndOthers) {
    const struct {
        const char *text;
        QDate date;
    } dates[] = {
        {"2026-12-15", QDate(2026, 12, 15)},
        {" 2026-03-01 ", QDate(2026, 3, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2026-02-30", QDate()},
        {"2026-13-01", QDate()},
        {"2026-1x-01", QDate()},
        {"2026/12/15", QDate()},
        {"", QDate()},
    };
    for (const auto &c : dates)
        EXPECT_EQ(ValueAsDate(QString::fromLatin1(c.text)), c.date) << c.text;
    EXPECT_EQ(ValueAsDate(QVariant()), QDate());
    EXPECT_EQ(ValueAsDate(QDate(2020, 5, 6)), QDate(2020, 5, 6));

    const struct {
        const char *text;
        QTime time;
    } times[] = {
        {"14:05:33", QTime(14, 5, 33)}, {"00:00:00", QTime(0, 0)}, {"23:59:59", QTime(23, 59, 59)},
        {"24:00:00", QTime()},          {"12:60:00", QTime()},     {"1a:00:00", QTime()},
        {"14.05.33", QTime()},
    };
    for (const auto &c : times)
        EXPECT_EQ(ValueAsTime(QString::fromLatin1(c.text)), c.time) << c.text;
}
