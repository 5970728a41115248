// Numbers as the lists and texts show them: the shortest text that reads back as the same number,
// with the decimal comma; whole numbers without a fraction or an exponent below 10^15.
#include "store/fieldvalue.h"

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
