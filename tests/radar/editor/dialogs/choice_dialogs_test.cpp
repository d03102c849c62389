#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/dialogs/command_chooser.h"
#include "radar/editor/dialogs/dialog_script.h"
#include "radar/editor/dialogs/flow_dialogs.h"
#include "radar/editor/dialogs/price_dialogs.h"
#include "radar/editor/dialogs/range_sort_dialog.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace radar::dialogs;
using namespace radar::test;
namespace t = ui::test;
using S = std::vector<std::string>;

namespace {

S params(int n) {
    const auto& d = common::dialog_vars();
    return S(d.dlg_params.begin(), d.dlg_params.begin() + n);
}

}  // namespace

TEST_F(RadarDialogTest, RangeSortAnswersPresetsChoicesAndCancel) {
    auto& d = common::dialog_vars();
    run<F_input13>("F_input13", "", "", [](F_input13& w) {
        EXPECT_EQ(w.L_title.caption(), "區間條件排序");
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, " ");
    EXPECT_EQ(d.dlg_result2, "進出貨量");
    EXPECT_EQ(params(4), (S{"40", "10", "1 ", "005"}));

    run<F_input13>("F_input13", "", "", [](F_input13& w) {
        t::choose(w.Cb1, 3);
        t::choose(w.Cb2, 6);
        w.Cb_par[0]->set_text("20");
        t::choose(*w.Cb_par[3], 1);
        w.Cb_par[1]->set_text("5");
        t::click(*w.Opt[1]);
        t::choose(*w.Cb_par[4], 3);
        t::choose(*w.Cb_par[2], 2);
        t::click(*w.Opt[3]);
        w.T_num.set_text("10");
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, "前3");
    EXPECT_EQ(d.dlg_result2, "成交量");
    EXPECT_EQ(params(4), (S{"20", "25", "4Vc", "1110"}));

    run<F_input13>("F_input13", "", "", [](F_input13& w) {
        w.Cb_par[0]->set_text("abc");  // not checked: as typed
        w.T_num.set_text("xy");        // not a number: 5
        t::click(w.C_ok);
    });
    EXPECT_EQ(params(4), (S{"abc", "10", "1 ", "005"}));

    run<F_input13>("F_input13", "", "", [](F_input13& w) { t::click(w.C_cancle); });
    EXPECT_EQ(d.dlg_result + d.dlg_result2, "");
    EXPECT_EQ(params(4), (S{"", "", "", ""}));
}

TEST_F(RadarDialogTest, PriceLevelAndBarDistance) {
    auto& d = common::dialog_vars();
    for (const auto& [index, answer] :
         std::vector<std::pair<int, std::string>>{{-1, "0"}, {0, "-10"}, {7, "-3"}, {9, "-1"}, {11, "1"}, {17, "7"}}) {
        run<F_input11>("F_input11", "", "", [index](F_input11& w) {
            EXPECT_EQ(w.Cb1.list_count(), 21);
            if (index >= 0) t::choose(w.Cb1, index);
            t::click(w.C_ok);
        });
        EXPECT_EQ(d.dlg_result, answer) << index;
    }
    run<F_input11>("F_input11", "", "", [](F_input11& w) { t::click(w.C_cancle); });
    EXPECT_EQ(d.dlg_result, "");

    run<F_input12>("F_input12", "", "", [](F_input12& w) { t::click(w.C_ok); });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2, d.dlg_extra[0]}), (S{"Va", "Vb", "日"}));
    run<F_input12>("F_input12", "", "", [](F_input12& w) {
        EXPECT_EQ(items(w.Cb3), (S{"日", "週", "月"}));
        t::choose(w.Cb3, 2);
        t::choose(w.Cb2, 0);
        t::click(w.C_ok);
    });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2, d.dlg_extra[0]}), (S{"Va", "Va", "月"}));
    run<F_input12>("F_input12", "", "", [](F_input12& w) { t::click(w.C_cancle); });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2, d.dlg_extra[0]}), (S{"", "", ""}));
}

TEST_F(RadarDialogTest, SupportResistanceLines) {
    auto& d = common::dialog_vars();
    run<F_input24>("F_input24", "", "", [](F_input24& w) { t::click(w.C_ok); });
    EXPECT_EQ(d.dlg_result, "1");
    EXPECT_EQ(params(3), (S{"1", "1", "1"}));
    run<F_input24>("F_input24", "", "", [](F_input24& w) {
        t::click(w.Opt2);
        t::click(w.Chk1);
        t::click(w.Chk2);
        t::click(w.C_ok);
    });
    EXPECT_EQ(d.dlg_result, "2");
    EXPECT_EQ(params(3), (S{"0", "0", "1"}));
    run<F_input24>("F_input24", "", "", [](F_input24& w) {
        EXPECT_TRUE(w.Opt1.value());  // a new opening starts from the presets
        EXPECT_TRUE(w.Chk1.checked());
        t::click(w.C_cancle);
    });
    EXPECT_EQ(d.dlg_result, "");
    EXPECT_EQ(params(3), (S{"0", "0", "0"}));
}

// The distance and width of a block and the money-flow count are bounded
// to 0-250 or a variable, so they always fit the token's three digits.
TEST_F(RadarDialogTest, BlockAndFlowCountsAreBounded) {
    auto& d = common::dialog_vars();
    struct Case {
        std::string typed;
        std::string block;  // F_input25's answer, or the refusal
        std::string flow;   // F_input28's answer, or the refusal
    };
    const std::string over = kOverLimitMessage, bad = kBadFieldMessage;
    const Case cases[] = {
        {"40", "40", "40"},   {"250", "250", "250"}, {"0", "0", "0"},       {"2.5", "2", "2"},
        {"15.5", "16", "16"}, {"-5", "5", "5"},      {"Vc", "903", "Vc"},   {"Vcx", "903", "Vc"},
        {"251", over, over},  {"99999", over, over}, {"-1000", over, over}, {"V", bad, bad},
        {"VA", bad, bad},     {"Vm", bad, bad},      {"va", bad, bad},      {"", bad, bad},
    };
    for (const Case& c : cases) {
        d = {};
        run<F_input25>("F_input25", "", "", [&c](F_input25& w) {
            w.Cb2.set_text(c.typed);
            t::answer_next_message(ui::Button::ok);
            t::click(w.C_ok);
            if (w.visible()) t::click(w.C_cancle);
        });
        const bool refused = c.block == kOverLimitMessage || c.block == kBadFieldMessage;
        EXPECT_EQ(refused ? t::messages().back().text : d.dlg_result, c.block) << c.typed;
        if (refused) {
            EXPECT_EQ(d.dlg_result, "") << c.typed;
        } else {
            EXPECT_EQ(d.dlg_result2, "12") << c.typed;
        }

        d = {};
        run<F_input28>("F_input28", "", "", [&c](F_input28& w) {
            w.Cb3.set_text(c.typed);
            t::answer_next_message(ui::Button::ok);
            t::click(w.C_ok);
            if (w.visible()) t::click(w.C_cancle);
        });
        const bool flow_refused = c.flow == kOverLimitMessage || c.flow == kBadFieldMessage;
        EXPECT_EQ(flow_refused ? t::messages().back().text : d.dlg_params[1], c.flow) << c.typed;
        EXPECT_EQ(d.dlg_result, flow_refused ? "" : " ") << c.typed;
        t::reset(false);
    }
}

TEST_F(RadarDialogTest, BlockDistanceRefusedFirstShowsOneMessage) {
    run<F_input25>("F_input25", "", "", [](F_input25& w) {
        w.Cb2.set_text("abc");
        w.Cb3.set_text("999");
        t::answer_next_message(ui::Button::ok);
        t::click(w.C_ok);
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.Cb2.text(), "abc");  // left as typed
        t::click(w.C_cancle);
    });
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].text, kBadFieldMessage);
    EXPECT_EQ(common::dialog_vars().dlg_result2, "");
}

TEST_F(RadarDialogTest, RevenueAndMoneyFlowAnswers) {
    auto& d = common::dialog_vars();
    run<F_input26>("F_input26", "", "", [](F_input26& w) {
        EXPECT_EQ(w.Cb1.list_count(), 21);
        EXPECT_EQ(w.L_title.fore_color(), ui::colors::yellow);
        t::click(w.C_ok);
    });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2}), (S{"前1", "月營收"}));
    run<F_input26>("F_input26", "", "", [](F_input26& w) {
        t::choose(w.Cb1, 10);
        t::choose(w.Cb2, 4);
        t::click(w.C_ok);
    });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2}), (S{"Vb", "月營收_年累計比較%"}));

    run<F_input28>("F_input28", "", "", [](F_input28& w) {
        EXPECT_EQ(w.Cb2.list_count(), 11);
        t::click(w.C_ok);
    });
    EXPECT_EQ((S{d.dlg_result, d.dlg_result2, d.dlg_params[0], d.dlg_params[1]}), (S{" ", "日", "1", "14"}));
    run<F_input28>("F_input28", "", "", [](F_input28& w) {
        t::click(w.Opt2);
        t::choose(w.Cb2, 10);
        t::click(w.C_ok);
    });
    EXPECT_EQ((S{d.dlg_result2, d.dlg_params[0]}), (S{"120分", "2"}));
}

TEST_F(RadarDialogTest, CommandChooserPicksByKeyboard) {
    auto& d = common::dialog_vars();
    struct Case {
        std::string key;
        std::vector<int> keys;  // pressed on the list in turn
        std::string pick;
        int count;
    };
    const Case cases[] = {
        {"M", {13}, "Mod", 3}, {"E", {ui::keys::down, ui::keys::down, 13}, "End If", 8},
        {"V", {27}, "", 12},   {",", {ui::keys::down, 13}, "<=", 2},
        {".", {13}, ">", 2},   {"A", {}, "", 13},  // left through X
    };
    for (const Case& c : cases) {
        d.dlg_list_key = c.key;
        d.dlg_pick = "stale";
        run<F_input10>("F_input10", "", "", [&c](F_input10& w) {
            EXPECT_EQ(w.List1.list_count(), c.count) << c.key;
            EXPECT_EQ(w.window_widget()->focusWidget(), w.List1.widget());
            EXPECT_GE(w.client_width(), 2000);
            EXPECT_GE(w.List1.height(), 2000);
            EXPECT_LE(w.C_exit.left() + w.C_exit.width(), w.client_width());
            for (int k : c.keys) t::press_key(w.List1, k);
            if (c.keys.empty()) t::click(w.C_exit);
        });
        EXPECT_EQ(d.dlg_pick, c.pick) << c.key;
    }
}
