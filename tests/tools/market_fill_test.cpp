#include <gtest/gtest.h>

#include "data/db/connection.h"
#include "data/db/schema.h"
#include "market_fill/fill_options.h"
#include "sample_data/builder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using fill::parse_command_line;

TEST(MarketFill, TheOptionsAreReadAndABadOneIsRefusedWithItsName) {
    const fill::CommandLine none = parse_command_line({});
    EXPECT_EQ(none.years, 1);
    EXPECT_FALSE(none.years_given) << "a run without --years takes the folder's kept reach";
    EXPECT_FALSE(none.folder);
    EXPECT_TRUE(none.recompute);
    EXPECT_FALSE(none.pace_ms);
    EXPECT_FALSE(none.into_sample);

    const fill::CommandLine all =
        parse_command_line({"--years", "3", "--folder", "/data/tovek", "--no-recompute", "--pace-ms", "8000"});
    EXPECT_EQ(all.years, 3);
    EXPECT_TRUE(all.years_given);
    EXPECT_EQ(all.folder, "/data/tovek");
    EXPECT_FALSE(all.recompute);
    EXPECT_EQ(all.pace_ms, 8000);
    EXPECT_TRUE(parse_command_line({"--into-sample"}).into_sample);
    EXPECT_TRUE(parse_command_line({"--years", "2", "--help"}).help);

    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    const Bad bad[] = {
        {{"--years", "0"}, "--years"}, {{"--years", "26"}, "--years"},     {{"--years", "1y"}, "--years"},
        {{"--years"}, "--years"},      {{"--pace-ms", "-5"}, "--pace-ms"}, {{"--folder", ""}, "--folder"},
        {{"--out", "x"}, "--out"},
    };
    for (const Bad& b : bad) {
        try {
            parse_command_line(b.args);
            ADD_FAILURE() << b.named << " taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.named), std::string::npos) << e.what();
        }
    }
    EXPECT_NE(fill::usage_text().find("--years N"), std::string::npos);
}

TEST(MarketFill, AFreshFolderGetsTheDatabasesAndTheSampleIsRefused) {
    test_support::TempDir dir;
    const fs::path fresh = dir / "tovek";
    EXPECT_TRUE(fill::prepare_folder(fresh, false));
    EXPECT_TRUE(fs::exists(fresh / "comb.fan"));
    EXPECT_TRUE(fs::exists(fresh / "temp.fan"));
    EXPECT_TRUE(fs::exists(fresh / "icon"));
    EXPECT_FALSE(sample::is_sample_folder(fresh));
    // The chart's catalogue of indicators, without which its sub-panes draw nothing.
    const auto tec_rows = [&] {
        auto c = db::Connection::open_file(fresh / "comb.fan");
        return c.scalar("select count(*) from tec")->as_integer();
    };
    EXPECT_GT(tec_rows(), 30);
    {
        auto c = db::Connection::open_file(fresh / "comb.fan");
        c.exec("delete from tec");
    }
    EXPECT_FALSE(fill::prepare_folder(fresh, false));  // taken as it is the second time
    EXPECT_GT(tec_rows(), 30) << "a folder without the catalogue gets it";

    // A folder of other files is not a data folder.
    dir.write("other/notes.txt", "x");
    EXPECT_THROW(fill::prepare_folder(dir / "other", false), fill::FillError);
    EXPECT_EQ(dir.read("other/notes.txt"), "x");

    // The synthetic sample: refused unless asked.
    sample::Options o;
    o.days = 3;
    o.stocks = 2;
    o.minute_days = o.tick_days = o.broker_days = o.derivative_days = o.byprice_days = 0;
    o.quiet = true;
    const fs::path sample_dir = sample::build_data_folder(dir / "s", o).data_dir;
    EXPECT_TRUE(sample::is_sample_folder(sample_dir));
    try {
        fill::prepare_folder(sample_dir, false);
        ADD_FAILURE() << "the sample was taken";
    } catch (const fill::FillError& e) {
        EXPECT_NE(std::string(e.what()).find("--into-sample"), std::string::npos);
    }
    EXPECT_FALSE(fill::prepare_folder(sample_dir, true));
}

}  // namespace
