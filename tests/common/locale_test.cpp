// Number reading and writing do not follow the process locale: the window
// toolkit switches the C library to the user's locale at start-up, and a
// comma-decimal locale must neither change what a file says nor how it reads.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "common/format.h"
#include "common/numbers.h"
#include "common/records.h"

using namespace common;

namespace {

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name)) return;
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/test.sh installs de_DE.UTF-8)";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

}  // namespace

TEST_F(CommaLocale, NumbersReadAndWriteWithAPoint) {
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_DOUBLE_EQ(val("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(val(" -2.25E1"), -22.5);
    EXPECT_DOUBLE_EQ(val("1,5"), 1);
    EXPECT_TRUE(std::isinf(val("1e400")));
    EXPECT_EQ(val("1e-400"), 0.0);
    EXPECT_EQ(number_text(1.5), "1.5");
    EXPECT_EQ(number_text(1.5e-5), "1.5E-05");
    EXPECT_EQ(single_text(0.1), "0.1");
    EXPECT_EQ(format_number(1234.565, "#,##0.00"), "1,234.57");

    RecordWriter w;
    w.number(0.8).number(1.5).number(2.25).end_line();
    EXPECT_EQ(w.str(), "0.8,1.5,2.25\r\n");
    RecordReader r(w.str());
    EXPECT_DOUBLE_EQ(r.read_number(), 0.8);
    EXPECT_DOUBLE_EQ(r.read_number(), 1.5);
    EXPECT_DOUBLE_EQ(r.read_number(), 2.25);
}
