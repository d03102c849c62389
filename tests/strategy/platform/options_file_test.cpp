#include "strategy/platform/options_file.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "support/temp_dir.h"

namespace {

using namespace strategy::platform;

TEST(OptionsFile, WrittenAndReadBack) {
    test_support::TempDir dir;
    const std::string f = (dir.path() / "multi6.inf").string();
    EXPECT_FALSE(read_multi6_options(f));

    Multi6Options o;
    o.hide_black = true;
    o.interval = "15";
    o.alarm = true;
    o.columns[5] = "開盤價";
    o.var_enabled[2] = true;
    o.var_texts[2] = "S3$";
    o.show_float = true;
    o.editor_fore = 255;
    o.editor_back = 16777215;
    write_multi6_options(f, o);
    EXPECT_EQ(common::read_text_file(f).substr(0, 13), "1\r\n15\r\n0\r\n1\r\n");

    const auto back = read_multi6_options(f);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hide_black);
    EXPECT_EQ(back->interval, "15");
    EXPECT_FALSE(back->by_code);
    EXPECT_EQ(back->columns, o.columns);
    EXPECT_EQ(back->var_enabled, o.var_enabled);
    EXPECT_EQ(back->var_texts, o.var_texts);
    EXPECT_FALSE(back->show_float);  // every window starts without the floating window
    EXPECT_EQ(back->editor_fore, 255);
    EXPECT_EQ(back->editor_back, 16777215);
}

TEST(OptionsFile, ShortOrDamagedFilesKeepWhatTheyHold) {
    test_support::TempDir dir;
    const std::string f = (dir.path() / "multi6.inf").string();
    Multi6Options o;
    o.interval = "";  // an empty interval box is written as 0
    o.by_code = true;
    write_multi6_options(f, o);
    std::string text = common::read_text_file(f);
    EXPECT_EQ(text.substr(0, 6), "0\r\n0\r\n");

    // 23 lines: no colours, the defaults apply.
    text = text.substr(0, text.rfind("\r\n", text.size() - 3) + 2);
    text = text.substr(0, text.rfind("\r\n", text.size() - 3) + 2);
    common::write_text_file(f, text);
    std::string problem;
    auto back = read_multi6_options(f, &problem);
    ASSERT_TRUE(back);
    EXPECT_TRUE(problem.empty());
    EXPECT_TRUE(back->by_code);
    EXPECT_EQ(back->editor_fore, kDefaultEditorFore);
    EXPECT_EQ(back->editor_back, kDefaultEditorBack);

    common::write_text_file(f, "1\r\n20\r\nx\r\n");
    back = read_multi6_options(f, &problem);
    ASSERT_TRUE(back);
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(back->hide_black);
    EXPECT_EQ(back->interval, "20");
    EXPECT_EQ(back->columns[0], "最高價");
}

}  // namespace
