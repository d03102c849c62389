// Parameter sets: what a set holds and gives back, and the files it refuses.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/records.h"
#include "common/text_file.h"
#include "settings_files/tec_set.h"
#include "support/temp_dir.h"

namespace settings_files {
namespace {

TEST(TecSet, ASavedSetGivesBackWhatItHoldsAndLeavesTheRest) {
    SettingsValues v = built_in_values();
    v.controls["T_KD(0)"] = "20";
    v.controls["T_KD(1)"] = "";  // written as its default
    v.controls["C_ps(2)"] = "255";
    v.controls["T_ps(1)"] = "";        // held exactly, also empty
    v.controls["Chk_fbaln"] = "2";     // grey stays grey
    v.controls["Ch_rsi(0)"] = "2";     // a grey switch comes back off
    v.controls["T_main(2)"] = "65.6";  // back as a whole percent
    v.controls["Opt_gold"] = "2";
    v.tec_list = {"KD", "RSI"};
    const std::string text = tec_set_text(v);
    EXPECT_EQ(common::split_lines(text).size(), kTecSetRecords + 2);

    test_support::TempDir dir;
    const auto file = dir.path() / "a.tec";
    common::write_text_file(file.string(), text);
    SettingsValues before = built_in_values();
    before.controls["T_kd2(0)"] = "7";  // not held by a set
    before.controls["Chk_ema(3)"] = "1";
    before.tec_list = {"X"};
    const SettingsValues got = read_tec_set(file, before);
    EXPECT_EQ(got.at("T_KD(0)"), "20");
    EXPECT_EQ(got.at("T_KD(1)"), "3");
    EXPECT_EQ(got.at("C_ps(2)"), "255");
    EXPECT_EQ(got.at("T_ps(1)"), "");
    EXPECT_EQ(got.at("Chk_fbaln"), "2");
    EXPECT_EQ(got.at("Ch_rsi(0)"), "0");
    EXPECT_EQ(got.at("T_main(2)"), "66");
    EXPECT_EQ(got.at("Opt_gold"), "2");
    EXPECT_EQ(got.at("T_kd2(0)"), "7");
    EXPECT_EQ(got.at("Chk_ema(3)"), "1");
    EXPECT_EQ(got.tec_list, (std::vector<std::string>{"KD", "RSI"}));

    // No list records: the list comes back empty.
    v.tec_list.clear();
    common::write_text_file(file.string(), tec_set_text(v));
    EXPECT_TRUE(read_tec_set(file, before).tec_list.empty());
}

TEST(TecSet, ADamagedSetIsRefusedWhole) {
    const std::string good = tec_set_text(built_in_values());
    const std::vector<std::string> lines = common::split_lines(good);
    const auto with = [&](std::size_t index, const std::string& record) {
        std::vector<std::string> l = lines;
        l[index] = record;
        std::string out;
        for (const std::string& s : l) out += s + "\r\n";
        return out;
    };
    std::string hundred_and_one = good;
    for (int i = 0; i < 101; ++i) hundred_and_one += "\"N" + std::to_string(i) + "\"\r\n";
    std::string hundred = good;
    for (int i = 0; i < 100; ++i) hundred += "\"N" + std::to_string(i) + "\"\r\n";

    // Record 21 is C_ma(6), 44 Chk_fbaln, 216..220 the shares.
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"whole", good, true},
        {"short", good.substr(0, good.size() / 2), false},
        {"colour no number", with(21, "\"red\""), false},
        {"state 3", with(44, "3"), false},
        {"share above its bar", with(218, "0.95"), false},
        {"share below its bar", with(218, "0.2"), false},
        {"100 names", hundred, true},
        {"101 names", hundred_and_one, false},
    };
    test_support::TempDir dir;
    const auto file = dir.path() / "x.tec";
    for (const Case& c : cases) {
        common::write_text_file(file.string(), c.text);
        bool loaded = true;
        try {
            read_tec_set(file, built_in_values());
        } catch (const TecSetError&) {
            loaded = false;
        }
        EXPECT_EQ(loaded, c.loads) << c.what;
    }
    EXPECT_THROW(read_tec_set(dir.path() / "missing.tec", built_in_values()), TecSetError);
}

}  // namespace
}  // namespace settings_files
