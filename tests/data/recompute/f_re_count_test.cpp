#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/recompute/f_re_count.h"
#include "data/recompute/recompute_choices.h"
#include "data/recompute/rc_market.h"
#include "data/recompute/recompute_guard.h"
#include "support/data_folder.h"
#include "ui/timer.h"
#include "ui_support/harness.h"

namespace {

using data::F_re_count;
using ind::RcItemId;
using ui::test::answer_next_message;
using ui::test::messages;

// Stands in for the date picker, which the application registers.
class PickerStandIn : public ui::Form {
public:
    PickerStandIn() : ui::Form("F_monview") {}
};

class FReCountTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys = rc_test::date_keys(rc_test::trading_dates(200));

    void SetUp() override {
        data::register_recompute_forms();
        if (!ui::is_form_registered("F_monview")) ui::register_form<PickerStandIn>("F_monview");
    }

    void add_stock(const std::string& code, uint32_t seed) {
        auto user = folder.open(db::Database::user);
        rc_test::write_days(user, code, rc_test::make_days(seed, keys));
        auto comb = folder.open(db::Database::comb);
        rc_test::write_alldata(comb, code, {keys.back()});
    }

    F_re_count& open() { return ui::form<F_re_count>(); }

    long long wisescan_rows() {
        return folder.open(db::Database::comb).scalar("select count(*) from wisescan")->as_integer();
    }
    std::string last_message() const { return messages().empty() ? "" : messages().back().text; }
};

TEST_F(FReCountTest, OpensWithTheDefaultsDisabledAndBothDatesOnTheNewestTradingDay) {
    add_stock("2330", 1);
    F_re_count& f = open();
    EXPECT_EQ(f.caption(), "技術資料重算");
    // In the screen form, the ROC year in digits, not the stored letter key.
    const std::string shown = *common::date_key_to_picked(keys.back());
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(f.C_date.caption(), shown);
    EXPECT_EQ(f.C_date2.caption(), shown);
    EXPECT_EQ(f.T(RcItemId::dkd, 0).text(), "9");
    EXPECT_EQ(f.T(RcItemId::dkd, 1).text(), "78");
    EXPECT_EQ(f.T(RcItemId::dkd, 2).text(), "25");
    const std::vector<std::string> bias{"10", "6.85", "4", "85", "-6.9", "-4", "15"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f.T(RcItemId::bias, i).text(), bias[std::size_t(i)]);
    EXPECT_EQ(f.item(RcItemId::bias).L.size(), 16u);
    EXPECT_EQ(f.item(RcItemId::dkd).L.size(), 6u);
    EXPECT_EQ(f.item(RcItemId::k15).L.size(), 1u);
    for (std::size_t i = 0; i < ind::rc_item_count; ++i) {
        auto& it = f.item(static_cast<RcItemId>(i));
        EXPECT_FALSE(it.Chk->checked());
        for (auto& t : it.T) EXPECT_FALSE(t->enabled()) << t->name();
        for (auto& l : it.L) EXPECT_FALSE(l->enabled()) << l->name();
    }
    EXPECT_FALSE(f.C_stop.visible());
}

TEST_F(FReCountTest, AnEmptyCalendarLeavesBothDatesEmpty) {
    folder.create_code_table(db::CodeTable::day, "2330");
    F_re_count& f = open();
    EXPECT_EQ(f.C_date.caption(), "");
    EXPECT_EQ(f.C_date2.caption(), "");
}

TEST_F(FReCountTest, CheckingAnItemEnablesItsLabelsAndBoxesAndKeepsTheirTexts) {
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::bias));
    for (auto& l : f.item(RcItemId::bias).L) EXPECT_TRUE(l->enabled()) << l->name();
    for (auto& t : f.item(RcItemId::bias).T) EXPECT_TRUE(t->enabled()) << t->name();
    EXPECT_FALSE(f.T(RcItemId::dkd, 0).enabled());

    f.T(RcItemId::bias, 1).set_text("7.5");
    ui::test::click(f.Chk(RcItemId::bias));
    for (auto& t : f.item(RcItemId::bias).T) EXPECT_FALSE(t->enabled());
    for (auto& l : f.item(RcItemId::bias).L) EXPECT_FALSE(l->enabled());
    EXPECT_EQ(f.T(RcItemId::bias, 1).text(), "7.5");
}

TEST_F(FReCountTest, NumberBoxesWarnOnEveryTextThatIsNotANumberAndKeepIt) {
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::small_qty));
    ui::TextBox& box = f.T(RcItemId::small_qty, 0);
    struct Case {
        const char* typed;
        int warnings;  // one per keystroke that leaves a text that is not a number
    };
    const Case cases[] = {{"-4", 0}, {"0.8", 0}, {"-6.9", 0}, {"2000", 0}, {"abc", 3}, {".", 1}, {"+", 1}, {"1x", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.set_text("");
        const std::size_t before = messages().size();
        for (int i = 0; i < c.warnings; ++i) answer_next_message(ui::Button::ok);
        ui::test::type(box, c.typed);
        ASSERT_EQ(messages().size() - before, std::size_t(c.warnings));
        for (std::size_t i = before; i < messages().size(); ++i) {
            EXPECT_EQ(messages()[i].text, "必須為數字!!");
            EXPECT_EQ(messages()[i].title, "注意");
            EXPECT_EQ(messages()[i].icon, ui::Icon::exclamation);
        }
        EXPECT_EQ(box.text(), c.typed);
    }
}

TEST_F(FReCountTest, StartRefusesEmptyDashNonNumbersAndOutOfRangePeriodsWithAMessage) {
    add_stock("2330", 1);
    F_re_count& f = open();

    answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    EXPECT_EQ(last_message(), "沒有選擇任何重算項目!!");

    ui::test::click(f.Chk(RcItemId::rsi));
    ui::test::click(f.Chk(RcItemId::macd));
    struct Case {
        RcItemId item;
        int box;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {RcItemId::rsi, 0, "", "必須為數字!!"},
        {RcItemId::rsi, 0, "-", "必須為數字!!"},
        {RcItemId::rsi, 0, "abc", "必須為數字!!"},
        {RcItemId::rsi, 0, "0", "必須介於 1 與 141 之間!!"},
        {RcItemId::rsi, 0, "142", "必須介於 1 與 141 之間!!"},
        {RcItemId::macd, 2, "130", "不可超過 138!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui::TextBox& box = f.T(c.item, c.box);
        const std::string kept = box.text();
        if (c.text == std::string("abc")) answer_next_message(ui::Button::ok);  // the box's own warning
        box.set_text(c.text);
        answer_next_message(ui::Button::ok);
        ui::test::click(f.C_ok);
        EXPECT_NE(last_message().find(c.says), std::string::npos) << last_message();
        EXPECT_NE(last_message().find(ind::rc_item_info(c.item).caption), std::string::npos);
        EXPECT_EQ(messages().back().title, "錯誤訊息");
        EXPECT_TRUE(f.C_ok.enabled());
        box.set_text(kept);
    }
    EXPECT_EQ(wisescan_rows(), 0);
}

TEST_F(FReCountTest, DateButtonsTakeThePickedDateAndHandItOverAsADateKey) {
    add_stock("2330", 1);
    F_re_count& f = open();
    ui::test::on_modal("F_monview", [](ui::Form& picker) {
        common::dialog_vars().picked_date = "1070625";
        picker.unload();
    });
    ui::test::click(f.C_date);
    EXPECT_EQ(f.C_date.caption(), "1070625");
    ui::test::on_modal("F_monview", [](ui::Form& picker) { picker.unload(); });  // closed without a choice
    ui::test::click(f.C_date);
    EXPECT_EQ(f.C_date.caption(), "1070625");
    // The picker opens at the day the button shows.
    f.C_date2.set_caption("1120815");
    ui::test::on_modal("F_monview", [](ui::Form& picker) {
        EXPECT_EQ(common::dialog_vars().picker_start, "1120815");
        common::dialog_vars().picked_date = "930124";
        picker.unload();
    });
    ui::test::click(f.C_date2);
    EXPECT_EQ(f.C_date2.caption(), "930124");

    EXPECT_EQ(F_re_count::caption_to_date_key("1070625"), "A70625");
    EXPECT_EQ(F_re_count::caption_to_date_key("930124"), "930124");
    EXPECT_EQ(F_re_count::caption_to_date_key("A70625"), "A70625");
}

TEST_F(FReCountTest, StartAsksThenRecomputesTheRangeAndReportsTheSkippedStocks) {
    add_stock("2330", 1);
    add_stock("1101", 2);
    // No table, on the two days of the range: one stock, named.
    folder.insert(db::Database::comb, "alldata", {{"stk_no", "1234"}, {"stk_date", keys.back()}});
    folder.insert(db::Database::comb, "alldata", {{"stk_no", "1234"}, {"stk_date", keys[keys.size() - 2]}});
    F_re_count& f = open();
    f.C_date.set_caption(keys[keys.size() - 2]);
    ui::test::click(f.Chk(RcItemId::rsi));

    answer_next_message(ui::Button::no);
    ui::test::click(f.C_ok);
    EXPECT_EQ(last_message(), "確定進行重算?");
    EXPECT_EQ(wisescan_rows(), 0);
    EXPECT_FALSE(data::read_recompute_choices(folder.data())) << "a run not started keeps no choices";

    answer_next_message(ui::Button::yes);
    answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    ASSERT_GE(messages().size(), 2u);
    const auto& done = messages().back();
    EXPECT_EQ(done.text.rfind("重算完成!!", 0), 0u) << done.text;
    EXPECT_NE(done.text.find("已略過 1 檔股票：1234。"), std::string::npos) << done.text;
    EXPECT_EQ(done.title, "完成");
    EXPECT_EQ(wisescan_rows(), 2);
    // The choices are kept for the recompute after an import.
    const auto kept = data::read_recompute_choices(folder.data());
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, f.options());
    EXPECT_TRUE((*kept)[RcItemId::rsi].checked);
    EXPECT_EQ(f.PB1.value(), 0);
    EXPECT_EQ(f.L_percent.caption(), "");
    EXPECT_TRUE(f.C_ok.enabled());
    EXPECT_FALSE(f.C_stop.visible());
}

TEST_F(FReCountTest, ARangeWithoutDataSaysSo) {
    add_stock("2330", 1);
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::rsi));
    f.C_date.set_caption(keys[5]);
    f.C_date2.set_caption(keys[6]);
    answer_next_message(ui::Button::yes);
    answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    EXPECT_EQ(last_message(), keys[5] + "無資料!!");
    EXPECT_TRUE(f.C_ok.enabled());
}

TEST_F(FReCountTest, AMissingTradingDayTableIsNamedInsteadOfAFinish) {
    add_stock("1101", 2);
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::rsi));
    f.C_date.set_caption(keys[0]);
    f.C_date2.set_caption(keys.back());
    answer_next_message(ui::Button::yes);
    answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    EXPECT_EQ(last_message(), "user.fan 缺少交易日資料表 2330，未進行重算!!");
    EXPECT_EQ(wisescan_rows(), 0);
}

TEST_F(FReCountTest, AFailedStoreNamesTheDatabaseAndWhatToDoWithoutItsStatement) {
    add_stock("2330", 1);
    // A comb.fan whose wisescan table lacks the columns of the run.
    folder.exec(db::Database::comb, "drop table wisescan");
    folder.exec(db::Database::comb, "create table wisescan (stk_no text, stk_date text)");
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::rsi));
    answer_next_message(ui::Button::yes);
    answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    const std::string text = last_message();
    EXPECT_EQ(text.rfind("重算失敗!!\n資料庫 C:\\tovek\\comb.fan 的內容與本程式不符", 0), 0u) << text;
    EXPECT_NE(text.find("以備份的 comb.fan 取代此檔"), std::string::npos) << text;
    for (const char* english : {"insert", "wisescan", "column", "excluded"})
        EXPECT_EQ(text.find(english), std::string::npos) << english << "\n" << text;
    EXPECT_TRUE(f.C_ok.enabled());
}

class FReCountRunningTest : public FReCountTest {
protected:
    void SetUp() override {
        FReCountTest::SetUp();
        for (auto [code, seed] : {std::pair{"1101", 2u}, {"1216", 3u}, {"2002", 4u}, {"2330", 1u}}) {
            add_stock(code, seed);
        }
    }
};

TEST_F(FReCountRunningTest, ClosingDuringARunAsksAndOnYesStopsItAfterTheCurrentStock) {
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::rsi));
    answer_next_message(ui::Button::yes);  // start
    answer_next_message(ui::Button::no);   // first close: refused
    answer_next_message(ui::Button::yes);  // second close: stop
    bool running_seen = false, still_loaded_after_no = false;
    ui::run_later([&] {
        running_seen = data::recompute_running();
        f.unload();
        still_loaded_after_no = ui::is_form_loaded("F_re_count");
        f.unload();
    });
    ui::test::click(f.C_ok);
    EXPECT_TRUE(running_seen);
    EXPECT_TRUE(still_loaded_after_no);
    EXPECT_FALSE(ui::is_form_loaded("F_re_count"));
    EXPECT_FALSE(data::recompute_running());
    ASSERT_EQ(messages().size(), 3u);  // no message after the window closed
    EXPECT_EQ(messages()[1].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(wisescan_rows(), 1);
    // Nothing runs now: the main window may close without a question.
    EXPECT_TRUE(data::recompute_query_unload());
}

TEST_F(FReCountRunningTest, TheStopButtonEndsTheRunWithTheStoredStocksKept) {
    F_re_count& f = open();
    ui::test::click(f.Chk(RcItemId::rsi));
    answer_next_message(ui::Button::yes);
    answer_next_message(ui::Button::ok);
    bool stop_shown = false;
    ui::run_later([&] {
        stop_shown = f.C_stop.visible();
        ui::test::click(f.C_stop);
    });
    ui::test::click(f.C_ok);
    EXPECT_TRUE(stop_shown);
    EXPECT_EQ(last_message().rfind("重算已停止!!", 0), 0u) << last_message();
    EXPECT_EQ(wisescan_rows(), 1);
    EXPECT_FALSE(f.C_stop.visible());
    EXPECT_TRUE(f.C_ok.enabled());
}

}  // namespace

namespace {

// The progress figure ("100%") reads on the navy form: its ink differs
// plainly in lightness from the ground it is written on.
TEST_F(FReCountTest, TheProgressFigureReadsOnTheNavyForm) {
    F_re_count& f = open();
    f.show();
    f.L_percent.set_caption("100%");
    const QImage img = f.L_percent.widget()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    const int ground = qGray(img.pixel(1, 1));
    int contrast = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) contrast = std::max(contrast, std::abs(qGray(img.pixel(x, y)) - ground));
    EXPECT_GT(contrast, 120);
}

}  // namespace
