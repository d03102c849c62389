// Max, Min, Abs and the math functions, 輸入方塊, 目前時間 and the text-file
// values with 寫入檔案.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/script_files.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

using namespace strategy::eval;

namespace {

TEST(MathValues, MaxAndMinTakeVariablesAndCustomVariablesInTurn) {
    eval_test::Run r;
    r.st.scalar_vals[0] = 3;   // Va
    r.st.scalar_vals[3] = -2;  // Vd
    r.st.custom.assign("abc", 7);
    r.st.custom.assign("low", -9);
    EXPECT_EQ(r.value("0960003##[abc#"), 7);
    EXPECT_EQ(r.value("0970003##[abc#"), -2);
    EXPECT_EQ(r.value("0970003####[abc#low#"), -9);
    EXPECT_EQ(r.value("0960003"), 3);
    EXPECT_EQ(r.value("096"), -100000000);
    EXPECT_EQ(r.value("097"), 100000000);
    EXPECT_EQ(r.failure("09640"), EvalError::subscript);
}

TEST(MathValues, FunctionsOfOneVariable) {
    eval_test::Run r;
    r.st.scalar_vals[12] = -4;  // Vm
    r.st.scalar_vals[1] = -0.5f;
    r.st.scalar_vals[2] = 1000;
    r.st.scalar_vals[3] = 100;
    r.st.custom.assign("x", 2);
    struct Case {
        const char* token;
        float value;
    } cases[] = {
        {"098112", 4},
        {"131101", -1},
        {"131abc#", 0},
        {"130x#", static_cast<float>(std::sqrt(2.0))},
        {"132x#", static_cast<float>(std::exp(2.0))},
        {"133x#", static_cast<float>(std::log(2.0))},
        {"134x#", static_cast<float>(std::sin(2.0))},
        {"135x#", static_cast<float>(std::cos(2.0))},
        {"136x#", static_cast<float>(std::tan(2.0))},
        {"137x#", static_cast<float>(std::atan(2.0))},
    };
    for (const Case& c : cases) EXPECT_EQ(r.value(c.token), c.value) << c.token;
    EXPECT_TRUE(std::isinf(r.value("132103")));  // e^100 fits a double, not a Single
    EXPECT_EQ(r.failure("130112"), EvalError::invalid_call);
    EXPECT_EQ(r.failure("133abc#"), EvalError::invalid_call);
    EXPECT_EQ(r.failure("132102"), EvalError::overflow);
    EXPECT_EQ(r.failure("098140"), EvalError::subscript);
}

struct Answers : InputBox {
    std::vector<std::optional<std::string>> queue;
    std::vector<std::string> asked;
    std::optional<std::string> ask(const std::string& prompt) override {
        asked.push_back(prompt);
        auto a = queue.front();
        queue.erase(queue.begin());
        return a;
    }
};

TEST(MathValues, InputBoxAsksEachPromptOncePerRun) {
    eval_test::Run r;
    Answers answers;
    r.svc.input = &answers;
    answers.queue = {"12.5", "abc", std::nullopt};
    EXPECT_EQ(r.value("124門檻"), 12.5f);
    r.load(eval_test::day_rows({10, 11}));  // the next stock
    EXPECT_EQ(r.value("124門檻"), 12.5f);
    EXPECT_EQ(answers.asked, std::vector<std::string>{"門檻"});
    EXPECT_EQ(r.value("124倍數"), -99999);
    EXPECT_EQ(r.value("124天數"), -99999);
    EXPECT_EQ(answers.asked.size(), 3u);
    r.svc.input = nullptr;
    EXPECT_EQ(r.value("124其他"), -99999);
}

TEST(MathValues, CurrentTimeParts) {
    test_support::ScopedPlatform platform;
    eval_test::Run r;
    platform.clock.set(2024, 12, 29, 14, 5, 9);  // a Sunday
    struct Case {
        const char* option;
        float value;
    } cases[] = {
        {"00", 2024}, {"01", 24}, {"02", 113}, {"03", 4},  {"04", 12},  {"05", 7}, {"06", 29},
        {"07", 14},   {"08", 5},  {"09", 9},   {"10", 53}, {"11", 364}, {"12", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(r.value(std::string("138") + c.option + "label"), c.value) << c.option;
    platform.clock.set(2024, 12, 30);
    EXPECT_EQ(r.value("13805星期"), 1);
    platform.clock.set(2024, 1, 6);  // Saturday: still week 1
    EXPECT_EQ(r.value("13810太陽週"), 1);
    platform.clock.set(2024, 1, 7);
    EXPECT_EQ(r.value("13810太陽週"), 2);
}

// A data folder "tovek" under a temporary drive C:, with the files of a run.
struct FileRun {
    test_support::ScopedPlatform platform;
    test_support::TempDir root;
    eval_test::Run r;
    ScriptFiles files{root / "tovek", &r.log};

    FileRun() {
        platform.set_drive('C', root.path());
        std::filesystem::create_directories(root / "tovek");
        r.svc.files = &files;
    }
    void write(const std::string& name, const std::string& bytes) {
        root.write(std::filesystem::path("tovek") / name, bytes);
    }
    std::string read(const std::string& name) { return root.read(std::filesystem::path("tovek") / name); }
};

TEST(FileValues, ReadFindAndCountItems) {
    FileRun f;
    f.write("two.txt", "\"5\",\"7.5\"\r\n");
    f.write("ab.txt", "\"AB\"\r\nx\r\n\"AB\"\r\n");
    f.write("plain.txt", "a,b");
    f.write("quoted.txt", "\"1,5\",2\r\n");
    f.write("word.txt", "abc\r\n");
    eval_test::Run& r = f.r;
    r.st.scalar_vals[0] = 2.5f;  // Va: rounds to item 2
    r.st.scalar_vals[1] = 2;
    r.st.custom.assign("n", 1.5f);
    r.st.str_vals[0] = "AB";
    r.st.str_vals[9] = "x";
    struct Case {
        const char* token;
        float value;
    } cases[] = {
        {"1282/two.txt", 7.5f},     {"1283/two.txt", -99999},  {"1281/missing.txt", -99999},
        {"128Va/two.txt", 7.5f},    {"128n#/two.txt", -99999}, {"1281/C:\\tovek\\two.txt", 5},
        {"1391/2/quoted.txt", 2},   {"1392/AB/ab.txt", 3},     {"1393/AB/ab.txt", 0},
        {"1391/ab/ab.txt", 0},      {"139&Vb/&S1$/ab.txt", 3}, {"1391/&Sx/ab.txt", 2},
        {"1391/AB/missing.txt", 0}, {"216plain.txt", 2},       {"216ab.txt", 3},
        {"216missing.txt", 0},      {"216quoted.txt", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(r.value(c.token), c.value) << c.token;
    EXPECT_EQ(r.failure("1281/word.txt"), EvalError::type_mismatch);
    EXPECT_EQ(r.failure("128x/two.txt"), EvalError::type_mismatch);
    EXPECT_TRUE(r.log.lines.empty());
}

TEST(FileValues, PathsStayInsideTheDataFolder) {
    FileRun f;
    f.root.write("secret.txt", "\"1\"\r\n");
    f.write("sub/in.txt", "\"4\"\r\n");
    std::filesystem::create_directory_symlink(f.root.path(), f.root / "tovek" / "link");
    eval_test::Run& r = f.r;
    EXPECT_EQ(r.value("1281/sub\\in.txt"), 4);
    EXPECT_EQ(r.value("1281/sub\\..\\sub\\in.txt"), 4);
    for (const char* path :
         {"..\\secret.txt", "C:\\secret.txt", "\\secret.txt", "link\\secret.txt", "sub\\..\\..\\secret.txt"}) {
        r.log.lines.clear();
        EXPECT_EQ(r.value(std::string("1281/") + path), -99999) << path;
        EXPECT_EQ(r.value(std::string("216") + path), 0) << path;
        EXPECT_FALSE(f.files.append_file_line(path, "x")) << path;
        EXPECT_EQ(r.log.lines.size(), 3u) << path;
    }
    EXPECT_EQ(f.root.read("secret.txt"), "\"1\"\r\n");
    // An owner may allow any folder.
    ScriptFiles anywhere(f.root / "tovek", nullptr, true);
    EXPECT_EQ(anywhere.read_file_item("C:\\secret.txt", 1), "1");
}

TEST(FileValues, WriteAppendsAQuotedLineAndStopsBeyondTheLimit) {
    FileRun f;
    EXPECT_TRUE(f.files.append_file_line("new.txt", "第一"));
    EXPECT_EQ(f.read("new.txt"), "\"\xb2\xc4\xa4\x40\"\r\n");  // code page 950 on disk
    EXPECT_EQ(f.files.read_file_item("new.txt", 1), "第一");
    // Lines already there stay as they are; a last line without its end is closed first.
    f.write("plain.txt", "a,b\r\nc");
    EXPECT_TRUE(f.files.append_file_line("plain.txt", "say \"hi\""));
    EXPECT_EQ(f.read("plain.txt"), "a,b\r\nc\r\n\"say 'hi'\"\r\n");
    EXPECT_EQ(f.files.count_file_items("plain.txt"), 4);
    // 2000 items take one more; beyond that the file stays and the log says why.
    std::string full;
    for (int i = 0; i < kMaxFileItems; ++i) full += "\"" + std::to_string(i) + "\"\r\n";
    f.write("full.txt", full);
    EXPECT_TRUE(f.files.append_file_line("full.txt", "x"));
    EXPECT_EQ(f.files.count_file_items("full.txt"), kMaxFileItems + 1);
    const std::string before = f.read("full.txt");
    EXPECT_FALSE(f.files.append_file_line("full.txt", "y"));
    EXPECT_EQ(f.read("full.txt"), before);
    ASSERT_EQ(f.r.log.lines.size(), 1u);
    EXPECT_NE(f.r.log.lines[0].find("2000"), std::string::npos);
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(f.files.append_file_line("nofolder\\x.txt", "x"));
}

}  // namespace
