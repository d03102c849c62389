// The recomputation dialog's last choices, kept for the recompute after an
// import.

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "data/recompute/recompute_choices.h"
#include "support/temp_dir.h"

namespace {

TEST(RecomputeChoices, TheChoicesComeBackAsWrittenAndADamagedFileIsNotHalfTaken) {
    test_support::TempDir dir;
    EXPECT_FALSE(data::read_recompute_choices(dir.path())) << "no file";

    ind::RcOptions o;
    o[ind::RcItemId{}].checked = true;
    o.items[3].checked = true;
    o.items[3].boxes[0] = "12";
    o.items[ind::rc_item_count - 1].checked = true;
    data::write_recompute_choices(dir.path(), o);
    const auto back = data::read_recompute_choices(dir.path());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, o);

    // Cut short, or an item out of its place: nothing is taken.
    const std::string file = (dir.path() / data::kRecomputeChoicesFile).string();
    const auto lines = common::read_lines(file);
    common::write_lines(file, {lines.begin(), lines.begin() + 5});
    EXPECT_FALSE(data::read_recompute_choices(dir.path())) << "cut short";
    auto swapped = lines;
    std::swap(swapped[0], swapped[1]);
    common::write_lines(file, swapped);
    EXPECT_FALSE(data::read_recompute_choices(dir.path())) << "items out of order";
}

}  // namespace
