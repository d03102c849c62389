// The disclosure launchers and the ex-dividend preview: the addresses as a
// table of inputs, then the windows driven headless with the sites set to a
// loopback address and the browser recorded: opening on the chart's stock,
// the period checks, the company lookup, a missing browser, and a picture of
// a launcher with its period row.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "reports/frame/report_window_probe.h"
#include "reports/fund/disclosure_address.h"
#include "reports/fund/disclosure_launcher.h"
#include "reports/fund/f_div1.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace reports::fund {
namespace {

const SiteBases kBases{"http://127.0.0.1:9/d", "http://127.0.0.1:9/o", "http://127.0.0.1:9/r", "http://127.0.0.1:9/x"};

TEST(DisclosureAddresses, EachPageFromItsParts) {
    using YQ = std::pair<std::string, std::string>;
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {profile_address(kBases, "sii", "2330"),
         "http://127.0.0.1:9/o/server-java/t05st03?colorchg=1&off=1&TYPEK=sii&co_id=2330&"},
        {revenue_address(kBases, "otc", "5483", std::nullopt),
         "http://127.0.0.1:9/r/server-java/t05st10?colorchg=1&off=1&TYPEK=otc&isnew=true&co_id=5483"},
        {revenue_address(kBases, "sii", "2330", YearMonth{96, 3}),
         "http://127.0.0.1:9/r/server-java/t05st10?TYPEK=sii&steps=1&co_id=2330&off=1&yearmonth=9603&colorchg=1"
         "&year=96&month=03"},
        {revenue_address(kBases, "sii", "2330", YearMonth{101, 12}),
         "/t05st10?TYPEK=sii&steps=1&co_id=2330&off=1&yearmonth=10112&colorchg=1&year=101&month=12"},
        {statement_address(kBases, Statement::balance, "2330", std::nullopt),
         "http://127.0.0.1:9/d/mops/web/t164sb03?step=1&firstin=true&off=1&queryName=co_id&TYPEK=all&isnew=true"
         "&co_id=2330"},
        {statement_address(kBases, Statement::balance, "2330", YQ{"101", "4"}),
         "http://127.0.0.1:9/d/mops/web/t05st31?step=1&firstin=true&off=1&queryName=co_id&TYPEK=all&isnew=false"
         "&co_id=2330&year=101&season=4"},
        {statement_address(kBases, Statement::income, "2330", YQ{"102", "4"}), "/web/t164sb04?"},
        {statement_address(kBases, Statement::income, "2330", YQ{"101.6", "5"}), "/web/t164sb04?"},
        {statement_address(kBases, Statement::cash_flow, "2330", YQ{"99", "1"}), "/web/t05st36?"},
        {statement_address(kBases, Statement::cash_flow, "2330", std::nullopt), "/web/t164sb05?"},
        {holdings_address(kBases, "2330"),
         "http://127.0.0.1:9/d/mops/web/stapap1?step=1&firstin=true&off=1&queryName=co_id&TYPEK=all&isnew=true"
         "&co_id=2330"},
        // Typed text cannot add keys to the query.
        {holdings_address(kBases, "23 0&x=1"), "&co_id=23%200%26x%3D1"},
        {preview_address(kBases, preview_month_text({2013, 5, 30}), preview_date_text({2013, 5, 30})),
         "http://127.0.0.1:9/x/ch/trading/exchange/TWT48U/genpage/Report201305/TWT48U.php?chk_date=102/05/30"
         "&Sort_kind="},
        {preview_date_text({2010, 12, 31}), "99/12/31"},
    };
    // A want that starts with "/" or "&" is a part of the address; the rest are whole.
    for (const Case& c : cases) {
        if (c.want.starts_with("/") || c.want.starts_with("&"))
            EXPECT_NE(c.got.find(c.want), std::string::npos) << c.got;
        else EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(market_word(1), "sii");
    EXPECT_EQ(market_word(2), "otc");
    EXPECT_EQ(market_word(0), std::nullopt);
}

class LauncherTest : public ui::test::WindowTest {
protected:
    LauncherTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        common::stock_list().stk_list[0].clear();
        folder.add_stock("2330", "台積電", 1);
        folder.add_stock("5483", "中美晶", 2);
        folder.add_stock("000", "加權指數", 0);
        folder.write_file(
            site_settings_file,
            "\"disclosure_base\",\"http://127.0.0.1:9/d\"\r\n\"disclosure_old_base\",\"http://127.0.0.1:9/o\"\r\n"
            "\"revenue_base\",\"http://127.0.0.1:9/r\"\r\n\"exchange_base\",\"http://127.0.0.1:9/x\"\r\n");
    }
    ~LauncherTest() override {
        common::dialog_vars() = common::DialogVars{};
        common::stock_list().stk_list[0].clear();
    }
    DisclosureLauncher& open(const char* name) { return static_cast<DisclosureLauncher&>(ui::show_form(name)); }
    const std::vector<std::string>& opened() { return platform.desktop.opened; }
    std::string last() { return opened().empty() ? "" : opened().back(); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(LauncherTest, OpeningRequestsTheChartStockAtOnceAndEachRequestOpensAPage) {
    common::stock_list().stk_list[0] = "2330 台積電";
    auto& w = open("F_fu_tsai1");
    EXPECT_EQ(w.caption(), "資產負債表");
    EXPECT_EQ(common::dialog_vars().picked_stk, "2330");
    EXPECT_EQ(w.T_stk.text(), "2330");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_TRUE(last().starts_with("http://127.0.0.1:9/d/mops/web/t164sb03?"));
    EXPECT_NE(last().find("isnew=true&co_id=2330"), std::string::npos);
    EXPECT_EQ(w.T_ym[0]->text(), "102");
    EXPECT_EQ(w.T_ym[1]->text(), "4");

    // The period, then Enter: another browser window.
    ui::test::click(*w.Opt2);
    w.T_ym[0]->set_text("101");
    ui::test::type(w.T_stk, "\r");
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_NE(last().find("/t05st31?"), std::string::npos);
    EXPECT_TRUE(last().ends_with("&co_id=2330&year=101&season=4"));
    EXPECT_TRUE(w.C_start.enabled());

    // Showing it again only brings it to the front.
    ui::show_form("F_fu_tsai1");
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(LauncherTest, PeriodBoxesAreCheckedBeforeAnyAddressIsBuilt) {
    auto& income = open("F_soon_ii1");
    EXPECT_TRUE(opened().empty());  // no stock at hand
    income.T_stk.set_text("2330");
    income.T_ym[0]->set_text("abc");  // checked although the latest page needs no year
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(income.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "年度必須是數字");
    EXPECT_TRUE(income.T_ym[0]->has_focus());
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(income.C_start.enabled());
    // The income statement accepts quarter 5 and sends it.
    income.T_ym[0]->set_text("103");
    income.T_ym[1]->set_text("5");
    ui::test::click(*income.Opt2);
    ui::test::click(income.C_start);
    EXPECT_TRUE(last().ends_with("&year=103&season=5"));

    // Leaving a quarter box of the balance sheet tests its range.
    auto& balance = open("F_fu_tsai1");
    balance.T_ym[1]->set_text("4.5");
    ui::test::answer_next_message(ui::Button::ok);
    balance.T_ym_LostFocus(1);
    EXPECT_EQ(ui::test::messages().back().text, "查詢日期輸入錯誤!!");
    const auto shown = ui::test::messages().size();
    balance.T_ym[1]->set_text("2.5");
    balance.T_ym_LostFocus(1);
    EXPECT_EQ(ui::test::messages().size(), shown);

    // The revenue month 13 is refused when the period is asked for, not sent.
    auto& revenue = open("F_report2");
    revenue.T_stk.set_text("2330");
    revenue.T_ym[1]->set_text("13");
    ui::test::click(*revenue.Opt2);
    ui::test::answer_next_message(ui::Button::ok);
    const auto before = opened().size();
    ui::test::click(revenue.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "查詢日期輸入錯誤!!");
    EXPECT_TRUE(revenue.T_ym[1]->has_focus());
    EXPECT_EQ(opened().size(), before);
    revenue.T_ym[1]->set_text("3");
    ui::test::click(revenue.C_start);
    EXPECT_TRUE(last().ends_with("&off=1&yearmonth=9603&colorchg=1&year=96&month=03"));
    EXPECT_EQ(revenue.T_stk.text(), "2330");
}

TEST_F(LauncherTest, TheLookupGivesCodeAndMarketAndFindsNothingOutsideTheTwoMarkets) {
    auto& w = open("F_profile1");
    struct Case {
        const char* typed;
        const char* want;  // "" : no page
    };
    const Case cases[] = {
        {"中美", "http://127.0.0.1:9/o/server-java/t05st03?colorchg=1&off=1&TYPEK=otc&co_id=5483&"},
        {"2330", "http://127.0.0.1:9/o/server-java/t05st03?colorchg=1&off=1&TYPEK=sii&co_id=2330&"},
        {"000", ""},  // market 0
        {"%", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto before = opened().size();
        w.T_stk.set_text(c.typed);
        ui::test::click(w.C_start);
        if (*c.want) {
            ASSERT_EQ(opened().size(), before + 1) << c.typed;
            EXPECT_EQ(last(), c.want);
        } else {
            EXPECT_EQ(opened().size(), before) << c.typed;
        }
        EXPECT_TRUE(w.C_start.enabled());
        EXPECT_EQ(w.T_stk.text(), c.typed);
    }

    // The picker cancelled requests nothing; a pick of a three-character
    // code keeps the blank after it.
    auto& news = open("F_news1");
    ui::test::on_modal("F_sel_stock2", [](ui::Form& f) { f.unload(); });
    ui::test::click(news.C_find);
    EXPECT_EQ(last().find("t164sb05"), std::string::npos);
    ui::test::on_modal("F_sel_stock2", [](ui::Form& f) {
        common::dialog_vars().picked_stk = "050 元大台灣50";
        f.unload();
    });
    ui::test::click(news.C_find);
    EXPECT_EQ(news.T_stk.text(), "050 ");
    EXPECT_TRUE(
        last().ends_with("t164sb05?step=1&firstin=true&off=1&queryName=co_id&TYPEK=all&isnew=true&co_id=050%20"));
}

TEST_F(LauncherTest, WithoutABrowserOnlyTheMessageIsShown) {
    platform.desktop.has_browser = false;
    common::stock_list().stk_list[0] = "2330";
    for (const char* name : {"F_mhold1", "F_div1"}) {
        ui::test::answer_next_message(ui::Button::ok);
        ui::show_form(name);
        EXPECT_EQ(ui::test::messages().back().text, "無IE瀏覽器，無法使用本功能!!") << name;
        EXPECT_FALSE(ui::is_form_loaded(name)) << name;
    }
    EXPECT_TRUE(opened().empty());
}

TEST_F(LauncherTest, ThePreviewTakesTheDayItOpenedOnAndClosesAfterOneRequest) {
    platform.clock.set(2013, 5, 30, 23, 59, 59.99);
    auto& w = static_cast<F_div1&>(ui::show_form("F_div1"));
    EXPECT_TRUE(w.Timer1.running());
    EXPECT_EQ(w.Timer1.interval(), 30);
    platform.clock.set(2013, 6, 1, 0, 0, 1);  // the tick after midnight of a month's end
    w.Timer1.tick();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(last(),
              "http://127.0.0.1:9/x/ch/trading/exchange/TWT48U/genpage/Report201305/TWT48U.php?"
              "chk_date=102/05/30&Sort_kind=");
    EXPECT_FALSE(ui::is_form_loaded("F_div1"));
}

TEST_F(LauncherTest, TheRevenueLauncherShowsItsPeriodRowOverTheCaptionsBlanks) {
    auto& w = open("F_report2");
    EXPECT_EQ(w.caption(), "營業收入資訊");
    EXPECT_EQ(w.Opt2->caption(), "查詢民國             年             月");
    EXPECT_FALSE(w.L_stk.visible());
    const std::string path = (QCoreApplication::applicationDirPath() + "/launcher_report2.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const reports::test::WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // The two boxes are white and hold their dark digits; the query button
    // spans the bottom in light cyan.
    const auto dark = [](ui::Color c) { return ui::red_of(c) < 100 && ui::green_of(c) < 100 && ui::blue_of(c) < 100; };
    for (int i = 0; i < 2; ++i) {
        const ui::TextBox& box = *w.T_ym[static_cast<std::size_t>(i)];
        EXPECT_EQ(pic.px(box.left() + box.width() - 90, box.top() + 165), ui::colors::white) << i;
        EXPECT_TRUE(pic.has_ink(box.left() + 30, box.top() + 15, box.width() - 60, dark)) << i;
    }
    // The style lightens the face; it stays cyan at both ends.
    const auto cyan = [](ui::Color c) {
        return ui::red_of(c) + 12 < ui::green_of(c) && ui::green_of(c) == ui::blue_of(c);
    };
    const ui::CommandButton& b = w.C_start;
    EXPECT_TRUE(cyan(pic.px(b.left() + 150, b.top() + 150)));
    EXPECT_TRUE(cyan(pic.px(b.left() + b.width() - 150, b.top() + 150)));
    // The caption's words stand between the boxes: ink of 年 right of the
    // year box, none of the boxes' white there.
    const ui::TextBox& year = *w.T_ym[0];
    const ui::TextBox& month = *w.T_ym[1];
    EXPECT_TRUE(
        pic.has_ink(year.left() + year.width() + 15, year.top(), month.left() - year.left() - year.width() - 30, dark));
    EXPECT_TRUE(pic.has_ink(month.left() + month.width() + 15, month.top(), 240, dark));
}

}  // namespace
}  // namespace reports::fund
