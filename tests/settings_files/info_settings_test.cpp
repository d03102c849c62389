// The key-info settings file: its layout and forms, the thresholds written
// for texts that are not numbers, and files that end early or hold a record
// of the wrong kind.

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text_file.h"
#include "settings_files/info_settings.h"
#include "support/temp_dir.h"

namespace settings_files {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        v.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return v;
}

TEST(InfoSettings, TheFileHas243RecordsInTheirFormsAndReadsBack) {
    InfoSettings s = builtin_info_settings();
    s.shown[7] = 0;
    s.level[0] = "多";
    s.level[100] = "重要";
    s.thresholds[6] = "";      // item 50: not a number
    s.thresholds[17] = "abc";  // item 83
    s.thresholds[0] = "85.5";
    const auto lines = lines_of(info_settings_text(s));
    ASSERT_EQ(lines.size(), 243u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[7], "0");
    EXPECT_EQ(lines[101], "\"多\"");
    EXPECT_EQ(lines[102], "\"\"");  // no level chosen
    EXPECT_EQ(lines[201], "\"重要\"");
    EXPECT_EQ(lines[202], "\"85.5\"");
    EXPECT_EQ(lines[208], "\"20\"");    // item 50's default, not its initial 8
    EXPECT_EQ(lines[219], "\"20\"");    // item 83's default, not its initial 5000
    EXPECT_EQ(lines[236], "16711680");  // RGB(0, 0, 255)
    EXPECT_EQ(lines[242], "255");

    test_support::TempDir dir;
    write_info_settings(dir.path() / "now.ifo", s);
    const InfoSettings back = read_info_settings(dir.path() / "now.ifo");
    EXPECT_EQ(back.shown, s.shown);
    EXPECT_EQ(back.level, s.level);
    EXPECT_EQ(back.thresholds[6], "20");
    EXPECT_EQ(back.colours, s.colours);
    EXPECT_EQ(info_settings_text(back), info_settings_text(s));
}

TEST(InfoSettings, AShortOrWrongFileIsAnError) {
    const std::string good = info_settings_text(builtin_info_settings());
    const auto lines = lines_of(good);
    const auto join = [](const std::vector<std::string>& v) {
        std::string t;
        for (const auto& l : v) t += l + "\r\n";
        return t;
    };
    std::vector<std::string> shorter(lines.begin(), lines.end() - 1);
    std::vector<std::string> bad_switch = lines;
    bad_switch[3] = "7";
    std::vector<std::string> bad_colour = lines;
    bad_colour[240] = "\"red\"";
    test_support::TempDir dir;
    for (const auto& text : {std::string(), join(shorter), join(bad_switch), join(bad_colour)}) {
        common::write_text_file((dir.path() / "now.ifo").string(), text);
        EXPECT_THROW(read_info_settings(dir.path() / "now.ifo"), common::RecordError) << text.size();
    }
    EXPECT_THROW(read_info_settings(dir.path() / "none.ifo"), common::FileError);
}

}  // namespace
}  // namespace settings_files
