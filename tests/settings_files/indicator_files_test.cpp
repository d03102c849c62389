// The settings files of the chart's indicators and tools: every file written
// and read back, what a missing or damaged file gives, what is written for an
// empty field, the main-pane shares, and the save that never leaves a mixed
// set.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/errors.h"
#include "common/records.h"
#include "common/text_file.h"
#include "settings_files/indicator_files.h"
#include "support/data_folder.h"

namespace settings_files {
namespace {

class IndicatorFilesTest : public ::testing::Test {
protected:
    std::filesystem::path dir() const { return folder.data(); }
    void put(const std::string& name, const std::vector<std::string>& records) {
        common::RecordWriter w;
        for (const std::string& r : records) w.text_line(r);
        w.save((dir() / name).string());
    }
    SettingsValues load(const std::string& name, Problems& problems) {
        SettingsValues v = built_in_values();
        load_settings_file(*find_settings_file(name), dir() / name, v, problems);
        return v;
    }
    std::vector<SavedFile> every_file(const SettingsValues& v) {
        std::vector<SavedFile> out;
        for (const SettingsFile& f : settings_files()) out.push_back({f.name, settings_file_text(f, v)});
        out.push_back({std::string(kTecListFile), tec_list_text(v.tec_list)});
        return out;
    }
    SettingsValues load_all(Problems& problems) {
        SettingsValues v = built_in_values();
        for (const std::string& name : settings_load_order()) {
            if (name == kTecListFile) v.tec_list = read_tec_list(dir() / name, problems);
            else if (const SettingsFile* f = find_settings_file(name))
                load_settings_file(*f, dir() / name, v, problems);
        }
        return v;
    }
    std::string bytes(const std::string& name) { return common::read_text_file((dir() / name).string()); }

    test_support::DataFolder folder{false};
};

TEST_F(IndicatorFilesTest, EveryFileIsDescribedOnceAndInBothOrders) {
    EXPECT_EQ(settings_files().size(), 45u);
    EXPECT_EQ(find_settings_file(kTecListFile), nullptr);
    for (const SettingsFile& f : settings_files()) {
        EXPECT_EQ(std::count(settings_load_order().begin(), settings_load_order().end(), f.name), 1) << f.name;
        EXPECT_EQ(std::count(settings_write_order().begin(), settings_write_order().end(), f.name), 1) << f.name;
    }
    EXPECT_EQ(settings_load_order().size(), settings_write_order().size());
}

TEST_F(IndicatorFilesTest, EveryFileReadsBackWhatWasWrittenWithBuiltInAndChangedValues) {
    SettingsValues changed = built_in_values();
    for (const SettingsFile& f : settings_files())
        for (const SettingsRecord& r : f.records) {
            std::string& v = changed.controls[r.control];
            switch (r.kind) {
            case RecordKind::colour: v = std::to_string(std::stol(v) ^ 0x10203); break;
            case RecordKind::on_off:
            case RecordKind::yes_no: v = v == "1" ? "0" : "1"; break;
            case RecordKind::check_state: v = "2"; break;
            case RecordKind::choice: v = v == "1" ? "2" : "1"; break;
            case RecordKind::share: v = r.control == "T_main(0)" ? "100" : "65"; break;
            case RecordKind::number:
            case RecordKind::whole: v = "7"; break;
            }
        }
    changed.tec_list = {"KD", "MACD", "自訂指標"};
    // The built-in values hold empty fields, which are written as their
    // defaults: they read back as the defaults and are then written the same.
    for (const bool exact : {false, true}) {
        const SettingsValues v = exact ? changed : built_in_values();
        ASSERT_TRUE(save_settings_files(dir(), every_file(v)).empty());
        Problems problems;
        const SettingsValues back = load_all(problems);
        EXPECT_TRUE(problems.empty());
        if (exact) {
            for (const auto& [control, value] : v.controls) EXPECT_EQ(back.at(control), value) << control;
        }
        EXPECT_EQ(back.tec_list, v.tec_list);
        for (const SavedFile& f : every_file(back)) EXPECT_EQ(bytes(f.name), f.text) << f.name;
    }
    // Shared colours reach every file of their family; the shares are bare.
    EXPECT_EQ(read_settings_records(dir() / "kd3.inf", 9)[3], changed.at("C_kd(0)"));
    EXPECT_EQ(bytes("main.inf"), "1\r\n0.65\r\n0.65\r\n0.65\r\n0.65\r\n");
    EXPECT_TRUE(bytes("diff.inf").ends_with("\"\r\n2\r\n"));
}

TEST_F(IndicatorFilesTest, MissingFilesGiveTheBuiltInValues) {
    Problems problems;
    const SettingsValues v = load_all(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(v.tec_list.empty());
    const std::vector<std::pair<const char*, const char*>> expected{
        {"Ch_ma1", "1"},    {"T_ma(0)", "5"},          {"C_ma(0)", "255"},    {"Ch_ma(1)", "0"},   {"T_sar(1)", "0.02"},
        {"Opt_gold", "1"},  {"T_gold_up(0)", "1.191"}, {"T_fib(15)", "1597"}, {"T_main(1)", "80"}, {"T_main(4)", "50"},
        {"T_ps(3)", "3"},   {"T_bol", "20"},           {"T_KD(6)", "9"},      {"T_vk2", "12"},     {"Opt3", "2"},
        {"T_mfi(1)", "21"}, {"T_maba5(2)", "20"},      {"T_maba6(1)", "30"},  {"Ch_cci(2)", "0"},  {"T_bali(2)", "9"},
    };
    for (const auto& [control, value] : expected) EXPECT_EQ(v.at(control), value) << control;
}

TEST_F(IndicatorFilesTest, AShareBeyondAnyWholeNumberIsADamagedRecord) {
    put("main.inf", {"1", "655e35", "0.85", "0.3", "0.5"});
    Problems problems;
    const SettingsValues v = load("main.inf", problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(v.at("T_main(1)"), "80");  // the built-in share, not a wrapped number
}

TEST_F(IndicatorFilesTest, ADamagedFileIsReportedAndKeepsWhatItCannotGive) {
    put("sar.inf", {"8", "0.03", "x"});           // short
    put("pq.inf", {"red", "65280", "99999999"});  // not colours
    put("mfi2.inf", {"x", "14.5", "192", "192"});
    Problems problems;
    const SettingsValues v = load_all(problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("sar.inf"), std::string::npos);
    EXPECT_NE(problems[1].find("pq.inf"), std::string::npos);
    EXPECT_EQ(v.at("T_sar(0)"), "8");
    EXPECT_EQ(v.at("T_sar(2)"), "x");  // shown as read; OK writes the default
    EXPECT_EQ(v.at("C_sar(0)"), "255");
    EXPECT_EQ(v.at("C_pq(0)"), "33023");
    EXPECT_EQ(v.at("C_pq(1)"), "65280");
    EXPECT_EQ(v.at("C_pq(2)"), "12632256");
    EXPECT_EQ(v.at("Opt3"), "2");
    EXPECT_EQ(v.at("T_mfi(1)"), "14");
    // A file with bytes that are no text at all.
    common::write_file_bytes((dir() / "buy.inf").string(), std::string("\"\x81\x20\"\r\n", 5));
    problems.clear();
    EXPECT_EQ(load("buy.inf", problems).at("C_buy"), "16777215");
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(IndicatorFilesTest, RecordsAreTakenAsTheirKindSays) {
    struct Case {
        const char* file;
        std::vector<std::string> records;
        const char* control;
        const char* shown;
    };
    const Case cases[] = {
        {"rsi.inf", {"Y", "5", "255", "255"}, "Ch_rsi(0)", "0"},
        {"rsi.inf", {"1.0", "5", "255", "255"}, "Ch_rsi(0)", "0"},
        {"rsi.inf", {"1", "5", "255", "255"}, "Ch_rsi(0)", "1"},
        {"ma.inf", {"Y"}, "Ch_ma1", "0"},
        {"gold.inf", {"2"}, "Opt_gold", "2"},
        {"gold.inf", {"x"}, "Opt_gold", "2"},
        {"mfi1.inf", {"0", "15.5"}, "Opt1", "2"},
        {"mfi1.inf", {"1", "15.5"}, "T_mfi(0)", "16"},
        {"mfi1.inf", {"1", "7"}, "T_mfi(0)", "7"},
        {"main.inf", {"1", "0.756"}, "T_main(1)", "76"},
        {"main.inf", {"1", "0.754"}, "T_main(1)", "75"},
        {"main.inf", {"1", "0.8"}, "T_main(1)", "80"},
        {"diff.inf", {"1", "2", "3", "4", "5", "6", "7", "1"}, "Chk_fbaln", "1"},
    };
    for (const Case& c : cases) {
        put(c.file, c.records);
        Problems problems;
        EXPECT_EQ(load(c.file, problems).at(c.control), c.shown) << c.file << " " << c.records[0];
    }
}

TEST_F(IndicatorFilesTest, ShortFormsLoadWithoutComplaint) {
    // ma.inf of 22 records keeps the EMA switches; maba22.inf of 4 records
    // takes its own third pair; kd2.inf cut to its periods loads the same.
    std::vector<std::string> ma{"n"};
    for (int i = 0; i < 7; ++i) ma.insert(ma.end(), {"1", std::to_string(10 + i), "255"});
    put("ma.inf", ma);
    put("maba22.inf", {"1", "2", "3", "4"});
    put("kd2.inf", {"5", "4", "3"});
    Problems problems;
    SettingsValues v = built_in_values();
    v.controls["Chk_ema(3)"] = "1";
    for (const char* name : {"ma.inf", "maba22.inf", "kd2.inf"})
        load_settings_file(*find_settings_file(name), dir() / name, v, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(v.at("Ch_ma1"), "0");
    EXPECT_EQ(v.at("T_ma(6)"), "16");
    EXPECT_EQ(v.at("Chk_ema(3)"), "1");
    EXPECT_EQ(v.at("T_maba5(1)"), "30");
    EXPECT_EQ(v.at("T_maba6(1)"), "60");
    EXPECT_EQ(v.at("T_maba5(0)"), "20");
    EXPECT_EQ(v.at("T_KD(3)"), "5");
    const auto lines = [&](const char* name) {
        const std::string text = settings_file_text(*find_settings_file(name), v);
        return std::count(text.begin(), text.end(), '\n');
    };
    EXPECT_EQ(lines("ma.inf"), 29);
    EXPECT_EQ(lines("kd2.inf"), 9);
}

TEST_F(IndicatorFilesTest, TheSarFileReadsAsNumbersAndAFieldThatIsNoneNamesTheFile) {
    put("sar.inf", {"4.5", "0.02", "0.2", "255", "65280"});
    const SarSettings s = read_sar_settings(dir() / "sar.inf");
    EXPECT_EQ(s.n, 4);  // halves to even
    EXPECT_EQ(s.step, 0.02f);
    EXPECT_EQ(s.max, 0.2f);
    EXPECT_EQ(s.line, 255);
    EXPECT_EQ(s.legend, 65280);

    put("sar.inf", {"4", "0.02", "0.2", "紅", "65280"});
    try {
        read_sar_settings(dir() / "sar.inf");
        ADD_FAILURE() << "a colour that is no number";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "sar.inf: \"紅\" is not a colour");
    }
    put("sar.inf", {"4", "0.02", "0.2", "255"});
    EXPECT_THROW(read_sar_settings(dir() / "sar.inf"), std::exception);
    EXPECT_THROW(read_sar_settings(dir() / "none.inf"), std::exception);
}

TEST_F(IndicatorFilesTest, AnEmptyOrNonNumericFieldIsWrittenAsItsFileDefault) {
    struct Case {
        const char* file;
        const char* control;
        const char* typed;
        std::size_t record;
        const char* written;
    };
    const Case cases[] = {
        {"ma.inf", "T_ma(2)", "", 8, "3"},
        {"qty.inf", "T_qty(0)", "", 7, "0"},
        {"gold.inf", "T_gold_up(3)", "", 4, "0"},
        {"fib.inf", "T_fib(0)", "abc", 0, "0"},
        {"bol.inf", "T_bol", "", 0, "20"},
        {"qty_prc.inf", "T_qp", "", 0, "15"},
        {"bali.inf", "T_bali(2)", "-", 2, "9"},
        {"ps.inf", "T_ps(1)", "1.5x", 2, "1.5x"},
        {"kd.inf", "T_KD(0)", "", 0, "3"},
        {"cci.inf", "T_cci(0)", "", 1, "9"},
        {"dmi2.inf", "T_dmi2", "", 0, "10"},
        {"vk.inf", "T_vk", "x", 0, "10"},
        {"mfi3.inf", "T_mfi(2)", "", 1, "14"},
        {"maba23.inf", "T_maba6(2)", "", 5, "90"},
        {"sar.inf", "T_sar(1)", "0.05", 1, "0.05"},
        {"rsi.inf", "T_rsi(1)", "12a", 5, "3"},
        // SAR's fields fall back to their built-ins (a factor of 3 is no SAR).
        {"sar.inf", "T_sar(0)", "", 0, "5"},
        {"sar.inf", "T_sar(1)", "", 1, "0.02"},
        {"sar.inf", "T_sar(2)", "x", 2, "0.2"},
    };
    for (const Case& c : cases) {
        SettingsValues v = built_in_values();
        v.controls[c.control] = c.typed;
        ASSERT_TRUE(save_settings_files(dir(), {{c.file, settings_file_text(*find_settings_file(c.file), v)}}).empty());
        const auto records = read_settings_records(dir() / c.file, c.record + 1);
        EXPECT_EQ(records[c.record], c.written) << c.control << " \"" << c.typed << "\"";
    }
}

TEST_F(IndicatorFilesTest, SharesAreHeldToTheirBarAndMustBeNumbers) {
    SettingsValues v = built_in_values();
    v.controls["T_main(2)"] = "95";
    v.controls["T_main(3)"] = "10";
    EXPECT_EQ(main_shares(v), (std::vector<float>{1.0f, 0.8f, 0.85f, 0.3f, 0.5f}));
    for (const char* bad : {"", "abc", "-"}) {
        v.controls["T_main(1)"] = bad;
        EXPECT_THROW(main_shares(v), SettingsError) << bad;
        EXPECT_THROW(settings_file_text(*find_settings_file("main.inf"), v), SettingsError);
    }
}

TEST_F(IndicatorFilesTest, AFailedSaveLeavesTheOldSetAndAFailedReplaceOnlyItsOwnFile) {
    const SettingsValues old_values = built_in_values();
    ASSERT_TRUE(save_settings_files(dir(), every_file(old_values)).empty());
    const std::string old_ma = bytes("ma.inf"), old_buy = bytes("buy.inf");
    SettingsValues changed = old_values;
    changed.controls["T_ma(0)"] = "10";
    changed.controls["C_buy"] = "0";
    changed.controls["C_signal(0)"] = "1";

    // A new file that cannot be written: nothing is replaced, nothing is left behind.
    std::filesystem::create_directories(dir() / "pq.inf.new" / "x");
    EXPECT_ANY_THROW(save_settings_files(dir(), every_file(changed)));
    EXPECT_EQ(bytes("ma.inf"), old_ma);
    EXPECT_EQ(bytes("buy.inf"), old_buy);
    EXPECT_FALSE(std::filesystem::exists(dir() / "ma.inf.new"));
    std::filesystem::remove_all(dir() / "pq.inf.new");

    // A target that cannot be replaced is named; the others are saved.
    std::filesystem::remove(dir() / "buy.inf");
    std::filesystem::create_directories(dir() / "buy.inf" / "x");
    EXPECT_EQ(save_settings_files(dir(), every_file(changed)), std::vector<std::string>{"buy.inf"});
    EXPECT_NE(bytes("ma.inf"), old_ma);
    EXPECT_EQ(read_settings_records(dir() / "signal.inf", 1)[0], "1");
    EXPECT_FALSE(std::filesystem::exists(dir() / "buy.inf.new"));
}

// A file read again gives what it holds now: written over in place with the
// same length, replaced by another file, cut short, removed. The reads keep
// what they read from a file that has settled (unchanged for a few seconds),
// so the test first lets it settle.
TEST_F(IndicatorFilesTest, AFileReadAgainGivesWhatItHoldsNow) {
    const auto path = dir() / "rsi.inf";
    const auto read = [&] { return read_settings_records(path, 2); };
    put("rsi.inf", {"5", "255"});
    EXPECT_EQ(read(), (std::vector<std::string>{"5", "255"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_EQ(read(), (std::vector<std::string>{"5", "255"}));
    EXPECT_EQ(read(), (std::vector<std::string>{"5", "255"}));

    // The same bytes' count written into the same file, at once after the read.
    {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 1, SEEK_SET);  // past the opening quote
        std::fputc('7', f);
        std::fclose(f);
    }
    EXPECT_EQ(read(), (std::vector<std::string>{"7", "255"}));

    const auto other = dir() / "other.inf";
    common::RecordWriter w;
    w.text_line("9");
    w.text_line("128");
    w.save(other.string());
    std::filesystem::rename(other, path);
    EXPECT_EQ(read(), (std::vector<std::string>{"9", "128"}));

    put("rsi.inf", {"9"});
    EXPECT_THROW(read(), common::RecordError);
    EXPECT_EQ(read_settings_records(path, 2, true), std::vector<std::string>{"9"});
    std::filesystem::remove(path);
    EXPECT_ANY_THROW(read());
}

}  // namespace
}  // namespace settings_files
