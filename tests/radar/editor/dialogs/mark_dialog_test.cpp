#include <gtest/gtest.h>

#include "radar/editor/catalogue.h"
#include "radar/editor/dialogs/dialog_script.h"
#include "script/editor/signal_mark_dialogs.h"

using namespace radar;
using script::editor::F_input27;
namespace t = ui::test;

namespace {

class MarkDialogTest : public test::RadarDialogTest {
protected:
    ScalarNames names;
};

}  // namespace

TEST_F(MarkDialogTest, ShowTakesItsMarkFromTheRealDialog) {
    t::on_modal("F_input27", [](ui::Form& f) { t::click(static_cast<F_input27&>(f).C_ok); });
    auto built = build_palette_token(24, names);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->token, "024U◎16711935");
    EXPECT_EQ(built->display, "Show [ K線上方 , ◎ ]");

    t::on_modal("F_input27", [](ui::Form& f) {
        auto& g = static_cast<F_input27&>(f);
        t::click(g.Opt2);
        g.T_mark.set_text("▲▼");
        t::answer_next_color(ui::RGB(255, 0, 0));
        t::click(g.C_clr);
        t::click(g.C_ok);
    });
    built = build_palette_token(24, names);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->token, "024D▲255");
    EXPECT_EQ(built->display, "Show [ K線下方 , ▲ ]");

    t::on_modal("F_input27", [](ui::Form& f) { t::click(static_cast<F_input27&>(f).C_cancle); });
    EXPECT_FALSE(build_palette_token(24, names));
}
