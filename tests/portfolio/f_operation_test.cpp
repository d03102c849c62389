// The trade book window over a small book: how it opens, the rates file, the
// entry aids, trade entry with its confirmation and refusals, the holdings
// grid with its picture, the delete of a lot, the history, the closed-trade
// report with its picture and export, and the rebuild.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "app/mdi_form1.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/text_file.h"
#include "portfolio/f_operation.h"
#include "portfolio/trade_ledger.h"
#include "portfolio/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace portfolio {
namespace {

using ui::test::cell;

class OperationWindowTest : public ui::test::WindowTest {
protected:
    OperationWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.add_stock("2330", "台積電");
        folder.add_stock("2317", "鴻海");
        folder.add_stock("2303", "聯電");
        folder.add_stock("206", "台指期06");
        folder.add_day_bars("2330", {{"A70624", 50, 50, 50, 49, 1}, {"A70625", 50, 50, 50, 49.5, 1}});
        folder.add_day_bars("2303", {{"A70625", 20, 20, 20, 21, 1}});
        folder.add_day_bars("206", {{"A70625", 7000, 7000, 7000, 7010, 1}});
    }
    ~OperationWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    F_operation& open() { return static_cast<F_operation&>(ui::show_form("F_operation")); }

    // A trade_detail row as entry writes it (rates left 0 unless given).
    void add_trade(const char* date, int seq, const char* code, const char* kind, const char* bs, double price,
                   double qty, double now_qty, double com_rate = 0, double prom = 0) {
        folder.insert(db::Database::comb, "trade_detail",
                      {{"trd_date", date},
                       {"seq", seq},
                       {"stk_no", code},
                       {"kind", kind},
                       {"bs", bs},
                       {"price", price},
                       {"qty", qty},
                       {"now_qty", now_qty},
                       {"com_rate", com_rate},
                       {"prom", prom}});
    }
    void add_link(const char* lot, int seq, int no, const char* cls, int cls_seq, double qty, double price) {
        folder.insert(db::Database::comb, "trade1",
                      {{"trd_date", lot},
                       {"seq", seq},
                       {"cls_no", no},
                       {"cls_date", cls},
                       {"cls_seq", cls_seq},
                       {"cls_qty", qty},
                       {"cls_price", price}});
    }
    int trade_count() {
        return int(folder.open(db::Database::comb).scalar("select count(*) from trade_detail")->as_integer());
    }
    // Fills the entry as the user would and presses 確定.
    void enter(F_operation& w, const char* date, const char* code, const char* qty, const char* price, bool buy = true,
               int kind = 0) {
        w.C_date.set_caption(date);
        w.T_stk.set_text(code);
        w.T_price.set_text(price);
        w.T_qty.set_text(qty);
        if (w.Combo1.enabled()) ui::test::choose(w.Combo1, kind);
        ui::test::click(buy ? static_cast<ui::Control&>(w.Op_buy) : w.Op_sale);
        ui::test::click(w.C_ok);
    }
    // The next message box is answered OK.
    static void ok() { ui::test::answer_next_message(ui::Button::ok); }
    std::string last_message() const { return ui::test::messages().empty() ? "" : ui::test::messages().back().text; }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(OperationWindowTest, BothMenuItemsOpenTheOneWindowAtItsDesignSizeOnAnEmptyBook) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.menu("m21").click();
    ui::do_events();
    auto* w = dynamic_cast<F_operation*>(frame.active_document());
    ASSERT_NE(w, nullptr);
    frame.menu("mb2").click();
    ui::do_events();
    EXPECT_EQ(frame.active_document(), w);
    ASSERT_NE(w->mdi_window(), nullptr);
    EXPECT_EQ(w->window_state(), ui::WindowState::normal);
    EXPECT_NEAR(w->client_width(), 15240, 15);
    EXPECT_NEAR(w->client_height(), 9990, 15);
    EXPECT_GE(w->mdi_window()->pos().x(), 0);
    EXPECT_GE(w->mdi_window()->pos().y(), 0);
    EXPECT_EQ(w->caption(), "個人股票管理");
    EXPECT_EQ(w->SSTab1.tab(), 0);
    // The grid shows its header and 25 rows whole, from the first column on.
    EXPECT_EQ(w->MSF1.rows(), 26);
    EXPECT_EQ(w->MSF1.visible_rows(), 25);
    EXPECT_EQ(cell(w->MSF1, 0, 1), "交易日期 / 序號");
    EXPECT_TRUE(w->MSF1.text_fits(0, "　2330 台積電"));
    EXPECT_TRUE(w->MSF1.text_fits(8, "18,001,500"));

    EXPECT_EQ(w->C_date.caption(), "1041214");  // the test clock's day
    for (ui::CommandButton* b : {&w->C_dte1, &w->C_dte2, &w->C_dte31, &w->C_dte32}) EXPECT_EQ(b->caption(), "930112");
    EXPECT_EQ(w->rate_box(com_rate).text(), "0.1425");
    EXPECT_EQ(w->rate_box(mtx_prom).text(), "23000");
    EXPECT_EQ(w->L_stk_amt.caption(), "0");
    EXPECT_EQ(w->L_fex_ern.caption(), "0");
    EXPECT_EQ(w->L_fex_ern.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_FALSE(w->L_wait.visible());
    EXPECT_FALSE(w->C_delete.enabled());
}

TEST_F(OperationWindowTest, TheTradePeriodOfTheBookIsTheDefaultOfBothQueries) {
    add_trade("A70625", 1, "2330", "一般", "B", 50, 1, 1);
    add_trade("930112", 1, "2330", "一般", "B", 50, 1, 1);
    F_operation& w = open();
    EXPECT_EQ(w.C_dte1.caption(), "930112");
    EXPECT_EQ(w.C_dte31.caption(), "930112");
    EXPECT_EQ(w.C_dte2.caption(), "A70625");
    EXPECT_EQ(w.C_dte32.caption(), "A70625");
    // A cancelled date picker leaves the caption; a picked day replaces it.
    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_dte2);
    EXPECT_EQ(w.C_dte2.caption(), "A70625");
    ui::test::on_modal("F_monview", [](ui::Form& f) {
        common::dialog_vars().picked_date = "1070630";
        f.unload();
    });
    ui::test::click(w.C_dte2);
    EXPECT_EQ(w.C_dte2.caption(), "1070630");
}

TEST_F(OperationWindowTest, EachRateChangeIsSavedAtOnceAndReadBackAtTheNextOpening) {
    const std::string path = folder.file("rates.inf").string();
    F_operation& w = open();
    EXPECT_FALSE(common::file_exists(path));  // loading writes nothing
    w.rate_box(com_rate).set_text("0.1");
    EXPECT_EQ(read_rates(path)[com_rate], "0.1");
    ok();
    ui::test::type(w.rate_box(te_prom), "x");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    w.rate_box(te_prom).set_text("75000");
    w.unload();
    F_operation& again = open();
    EXPECT_EQ(again.rate_box(com_rate).text(), "0.1");
    EXPECT_EQ(again.rate_box(te_prom).text(), "75000");
}

TEST_F(OperationWindowTest, AnUnreadableRatesFileIsReportedAndKeptUntilARateChanges) {
    const std::string broken = "\"0.3\"\r\n\"\xff\"\r\n";  // not code page 950
    folder.write_file("rates.inf", broken);
    ok();
    F_operation& w = open();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text.rfind("rates.inf 無法讀取", 0), 0u);
    EXPECT_EQ(test_support::foreign_words_in(ui::test::messages()[0].text, folder.root()), "")
        << ui::test::messages()[0].text;
    EXPECT_EQ(w.rate_box(com_rate).text(), "0.1425");
    w.unload();
    EXPECT_EQ(common::read_file_bytes(folder.file("rates.inf").string()), broken);
}

TEST_F(OperationWindowTest, NumberBoxesWarnOnTheKeyThatBreaksThemAndTheProductSwitchSetsTheUnit) {
    F_operation& w = open();
    ok();
    ui::test::type(w.T_price, "5a");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(w.T_price.text(), "5a");
    w.T_price.set_text("");
    ui::test::type(w.T_qty, "5.5");
    EXPECT_EQ(ui::test::messages().size(), 1u);

    ui::test::click(w.Op_fex);
    EXPECT_FALSE(w.Combo1.enabled());
    EXPECT_EQ(w.L_unit.caption(), "口");
    ui::test::click(w.Op_stk);
    EXPECT_TRUE(w.Combo1.enabled());
    EXPECT_EQ(w.L_unit.caption(), "張");
    EXPECT_EQ(w.Combo1.style(), ui::ComboStyle::dropdown_list);
    EXPECT_EQ(w.Combo1.text(), "一般");

    ui::test::click(w.Option2);
    ui::test::click(w.Option6);
    ui::test::click(w.Option3);
    EXPECT_FALSE(w.Option6.enabled());
    ui::test::click(w.Option2);
    EXPECT_TRUE(w.Option6.enabled());
    EXPECT_TRUE(w.Option6.value());
}

TEST_F(OperationWindowTest, TheCodeBoxFindsACodeOrANamePartAndTakesWildcardsLiterally) {
    F_operation& w = open();
    struct Case {
        const char* typed;
        const char* name;  // nullptr: not found
    };
    for (const Case c : {Case{"2330", "台積電"}, {"鴻", "鴻海"}, {"%", nullptr}, {"_", nullptr}, {"", nullptr}}) {
        w.L_stkname.set_caption("");
        w.T_stk.set_text(c.typed);
        const std::size_t before = ui::test::messages().size();
        if (!c.name) ok();
        ui::test::type(w.T_stk, "\r");
        if (c.name) {
            EXPECT_EQ(w.L_stkname.caption(), c.name) << c.typed;
            EXPECT_EQ(w.T_stk.text(), c.typed);
        } else {
            ASSERT_EQ(ui::test::messages().size(), before + 1) << c.typed;
            EXPECT_EQ(last_message(), "股票代號或名稱錯誤!!");
        }
    }
    // The stock picker fills the code and the name.
    ui::test::on_modal("F_sel_stock2", [](ui::Form& f) {
        common::dialog_vars().picked_stk = "2317 鴻海";
        f.unload();
    });
    ui::test::click(w.C_find);
    EXPECT_EQ(w.T_stk.text(), "2317");
    EXPECT_EQ(w.L_stkname.caption(), "鴻海");
}

TEST_F(OperationWindowTest, AConfirmedEntryIsStoredAndShownAndARefusedOneKeepsItsFields) {
    F_operation& w = open();
    // No keeps everything.
    ui::test::answer_next_message(ui::Button::no);
    enter(w, "1070625", "2330", "2", "50.5", true, 1);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "107/06/25 融資買 2330台積電 50.5元  2張");
    EXPECT_EQ(ui::test::messages()[0].title, "確認");
    EXPECT_EQ(trade_count(), 0);
    EXPECT_EQ(w.T_stk.text(), "2330");

    ui::test::answer_next_message(ui::Button::yes);
    enter(w, "1070625", "2330", "2", "50.5", true, 0);
    EXPECT_EQ(trade_count(), 1);
    EXPECT_EQ(w.T_stk.text(), "");
    EXPECT_EQ(w.T_qty.text(), "");
    EXPECT_EQ(w.L_stkname.caption(), "");
    EXPECT_EQ(cell(w.MSF1, 1, 0), "　2330 台積電");
    EXPECT_EQ(cell(w.MSF1, 1, 1), "107/06/25　#1");
    EXPECT_EQ(cell(w.MSF1, 1, 4), "50.5");
    EXPECT_EQ(cell(w.MSF1, 1, 5), "49.5");
    EXPECT_EQ(cell(w.MSF1, 1, 8), "101,000");
    EXPECT_EQ(cell(w.MSF1, 1, 9), "144");
    EXPECT_EQ(cell(w.MSF1, 1, 10), "101,144");
    EXPECT_EQ(w.L_stk_ern.caption(), "-2,000");
    EXPECT_EQ(w.L_stk_ern.fore_color(), ui::RGB(0, 128, 0));

    // Refusals: each message, nothing written, the fields kept.
    struct Case {
        const char* name;
        const char* code;
        const char* qty;
        const char* price;
        bool buy;
        bool futures;
        bool asked;  // the confirmation comes before the refusal
        const char* message;
    };
    const Case cases[] = {
        {"a sale larger than the lots", "2330", "5", "51", false, false, true, "賣出數量大於庫存數量!!"},
        {"a sale without lots", "2317", "1", "51", false, false, true, "2317鴻海無庫存數量!!"},
        {"an empty quantity", "2330", "", "51", true, false, false, "資料不完整!!"},
        {"a futures code of month 13", "213", "1", "7000", true, true, false, "期貨代號錯誤!!"},
        {"a code not in the master", "2999", "1", "51", true, false, false, "股票代號或名稱錯誤!!"},
        {"a fraction of a share", "2330", "0.0005", "51", true, false, false, "數量必須大於 0，且最多只能有三位小數!!"},
        {"a zero quantity", "2330", "0", "51", true, false, false, "數量必須大於 0，且最多只能有三位小數!!"},
    };
    for (const Case& c : cases) {
        ui::test::click(c.futures ? static_cast<ui::Control&>(w.Op_fex) : w.Op_stk);
        if (c.asked) ui::test::answer_next_message(ui::Button::yes);
        ok();
        enter(w, "1070626", c.code, c.qty, c.price, c.buy);
        EXPECT_EQ(last_message(), c.message) << c.name;
        EXPECT_EQ(trade_count(), 1) << c.name;
        EXPECT_EQ(w.T_stk.text(), c.code) << c.name;
    }
    ui::test::click(w.Op_stk);

    // A rate that is no number stops the entry before it asks.
    w.rate_box(com_rate).set_text("");
    ok();
    ui::test::type(w.rate_box(com_rate), "x");
    const std::size_t before = ui::test::messages().size();
    ok();
    enter(w, "1070626", "2330", "1", "51");
    ASSERT_EQ(ui::test::messages().size(), before + 1);
    EXPECT_EQ(last_message(), "券商手續費必須為數字!!");
    EXPECT_EQ(trade_count(), 1);

    // A futures entry asks in points and contracts.
    w.rate_box(com_rate).set_text("0.1425");
    ui::test::click(w.Op_fex);
    ui::test::answer_next_message(ui::Button::yes);
    enter(w, "1070626", "206", "2", "7000");
    EXPECT_EQ(ui::test::messages().back().text, "107/06/26 台指期06 買進 7000點  2口");
    EXPECT_EQ(trade_count(), 2);
    EXPECT_EQ(w.L_fex_ern.caption(), "4,000");
    EXPECT_EQ(w.L_fex_amt.caption(), "180,540");

    // A back-dated sale that would leave a later sale short is refused naming the later one.
    ui::test::click(w.Op_stk);
    ui::test::answer_next_message(ui::Button::yes);
    enter(w, "1070627", "2330", "2", "51", false);
    EXPECT_EQ(trade_count(), 3);
    ui::test::answer_next_message(ui::Button::yes);
    ok();
    enter(w, "1070626", "2330", "1", "51", false);
    EXPECT_EQ(last_message(), "1070627 #1賣出數量大於庫存數量!!");
    EXPECT_EQ(trade_count(), 3);
    EXPECT_EQ(w.T_stk.text(), "2330");
}

TEST_F(OperationWindowTest, OnlyALotNeverClosedOutCanBeDeletedAndTheRowNamesIt) {
    add_trade("A70625", 2, "2330", "一般", "B", 50, 2, 2);
    add_trade("930112", 12, "2303", "一般", "B", 20, 5, 3);  // partly closed
    F_operation& w = open();
    ASSERT_EQ(cell(w.MSF1, 1, 1), "93/01/12　#12");
    ASSERT_EQ(cell(w.MSF1, 2, 1), "107/06/25　#2");
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_FALSE(w.C_delete.enabled());
    ui::test::click_cell(w.MSF1, 5, 2);  // an empty row
    EXPECT_FALSE(w.C_delete.enabled());
    ui::test::click_cell(w.MSF1, 2, 2);
    EXPECT_TRUE(w.C_delete.enabled());

    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(w.C_delete);
    EXPECT_EQ(ui::test::messages().back().text, "確定刪除 107/06/25　#2資料?");
    EXPECT_EQ(ui::test::messages().back().title, "刪除");
    EXPECT_EQ(trade_count(), 2);
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_delete);
    EXPECT_EQ(trade_count(), 1);
    EXPECT_EQ(cell(w.MSF1, 2, 1), "");
    EXPECT_FALSE(w.C_delete.enabled());
}

// comb.fan copied over by another program (a restored backup) while the
// window shows the lots it read before: the delete removes only the lot the
// row showed, never another trade now filed under its key.
TEST_F(OperationWindowTest, ADeleteAfterTheBookWasReplacedTakesOnlyTheLotTheRowShowed) {
    add_trade("A70625", 1, "2330", "一般", "B", 50, 2, 2);
    F_operation& w = open();
    ASSERT_EQ(cell(w.MSF1, 1, 0), "　2330 台積電");

    db::close_idle_connections();  // the log is written back into the file
    const std::filesystem::path comb = folder.file("comb.fan"), other = folder.data() / "other.fan";
    std::filesystem::copy_file(comb, other);
    db::Connection::open_file(other).exec(
        "update trade_detail set stk_no = '2317', price = 80, qty = 1, now_qty = 1 where trd_date = 'A70625'");
    ASSERT_EQ(std::system(("cd '" + folder.data().string() + "' && cp other.fan comb.fan").c_str()), 0);

    ui::test::click_cell(w.MSF1, 1, 2);
    ASSERT_TRUE(w.C_delete.enabled());
    ui::test::answer_next_message(ui::Button::yes);
    ok();
    ui::test::click(w.C_delete);
    EXPECT_EQ(last_message(), "107/06/25　#1 已有沖抵記錄或已不存在，未刪除!!");
    EXPECT_EQ(trade_count(), 1);
    // The grid now shows the book as the file holds it, and its row deletes.
    EXPECT_EQ(cell(w.MSF1, 1, 0), "　2317 鴻海");
    ui::test::click_cell(w.MSF1, 1, 2);
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_delete);
    EXPECT_EQ(trade_count(), 0);
}

// A backup of the book copied over comb.fan in place (as cp and most file
// managers copy) while the window has the book open: the entry after it is
// refused, saying so, and the one after that goes into the book copied in;
// after the program ends the file holds the backup's trades and that entry,
// and checks sound.
// A backup copied over the book at rest: the next entry goes into the file
// now under the name, whose trades all stay.
TEST_F(OperationWindowTest, ABookCopiedOverInPlaceKeepsItsTradesAndTakesTheNextEntry) {
    const std::filesystem::path comb = folder.file("comb.fan"), backup = folder.data() / "backup.fan";
    db::close_idle_connections();
    std::filesystem::copy_file(comb, backup);
    {
        auto c = db::Connection::open_file(backup);
        for (int seq = 1; seq <= 3; ++seq) {
            c.exec(
                "insert into trade_detail (trd_date, seq, stk_no, kind, bs, price, qty, now_qty)"
                " values ('A70620', ?, '2303', '一般', 'B', 20, 1, 1)",
                {seq});
        }
    }
    F_operation& w = open();
    for (const char* date : {"1070625", "1070626"}) {
        ui::test::answer_next_message(ui::Button::yes);
        enter(w, date, "2330", "1", "50");
    }
    ASSERT_EQ(trade_count(), 2);
    ASSERT_EQ(std::system(("cd '" + folder.data().string() + "' && cp backup.fan comb.fan").c_str()), 0);

    ui::test::answer_next_message(ui::Button::yes);
    enter(w, "1070627", "2317", "1", "80");
    EXPECT_EQ(last_message().find("已被其他程式"), std::string::npos) << last_message();
    EXPECT_EQ(w.T_stk.text(), "");

    w.unload();
    db::close_idle_connections();  // as the program ends
    auto c = db::Connection::open_file(comb);
    EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
    EXPECT_EQ(c.scalar("select count(*) from trade_detail where stk_no = '2303'")->as_integer(), 3);
    EXPECT_EQ(c.scalar("select count(*) from trade_detail where stk_no = '2317'")->as_integer(), 1);
    EXPECT_EQ(c.scalar("select count(*) from trade_detail")->as_integer(), 4);
}

TEST_F(OperationWindowTest, MoreThanTwoHundredLotsAreAllListedAndEachRowDeletesItsOwnLot) {
    std::vector<db::Params> rows;
    for (int i = 1; i <= 210; ++i) rows.push_back({"A70625", i, "2330", "一般", "B", 50.0, 1.0, 1.0});
    folder.insert_rows(db::Database::comb, "trade_detail",
                       {"trd_date", "seq", "stk_no", "kind", "bs", "price", "qty", "now_qty"}, rows);
    F_operation& w = open();
    EXPECT_EQ(w.MSF1.rows(), 211);
    EXPECT_EQ(cell(w.MSF1, 205, 1), "107/06/25　#205");
    w.MSF1.set_top_row(200);
    ui::test::click_cell(w.MSF1, 205, 1);
    ASSERT_TRUE(w.C_delete.enabled());
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_delete);
    EXPECT_EQ(*folder.open(db::Database::comb).scalar("select count(*) from trade_detail where seq = 205"),
              db::Value(0));
    EXPECT_EQ(trade_count(), 209);
}

TEST_F(OperationWindowTest, TheHoldingsShowKindColoursLosingLotsAndLotsWithoutAPriceAndArePictured) {
    add_trade("A70601", 1, "2330", "一般", "B", 50, 2, 2, 0.1425);   // losing at 49.5
    add_trade("A70602", 1, "2303", "融資", "B", 20, 1, 1, 0.1425);   // gaining at 21
    add_trade("A70603", 1, "2317", "一般", "B", 100, 1, 1, 0.1425);  // no day table
    add_trade("A70604", 1, "206", "期貨", "S", 7000, 1, 1, 0.3, 90000);
    F_operation& w = open();
    // Kind, then code order.
    EXPECT_EQ(cell(w.MSF1, 1, 0), "　2317 鴻海");
    EXPECT_EQ(cell(w.MSF1, 2, 0), "　2330 台積電");
    EXPECT_EQ(cell(w.MSF1, 3, 0), "　206 台指期06");
    EXPECT_EQ(cell(w.MSF1, 4, 0), "　2303 聯電");
    EXPECT_EQ(cell(w.MSF1, 1, 5), "無報價");
    EXPECT_EQ(cell(w.MSF1, 3, 3), "賣出");
    EXPECT_EQ(w.MSF1.cell_back_color(1, 1), 0);  // no price: not losing
    EXPECT_EQ(w.MSF1.cell_back_color(2, 1), ui::RGB(255, 255, 192));
    EXPECT_EQ(w.MSF1.cell_back_color(3, 1), ui::RGB(255, 255, 192));  // a sell lot below the close
    EXPECT_EQ(w.MSF1.cell_back_color(4, 1), 0);
    EXPECT_EQ(w.MSF1.cell_back_color(4, 0), ui::RGB(192, 0, 192));
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 2), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.L_stk_ern.caption(), "0");  // -1,000 + 1,000; 2317 has no price
    EXPECT_EQ(w.L_fex_ern.caption(), "-2,000");

    const std::string path = (QCoreApplication::applicationDirPath() + "/trade_book_holdings.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), ui::twips_to_pixels(15240));
    const QPoint grid = w.MSF1.widget()->mapTo(w.client_widget(), QPoint(0, 0));
    auto px = [&](int col, int row) {
        int x = grid.x() + 1, y = grid.y() + 1;
        for (int c = 0; c < col; ++c) x += ui::twips_to_pixels(w.MSF1.col_width(c));
        for (int r = 0; r < row; ++r) y += ui::twips_to_pixels(w.MSF1.row_height(r));
        const QRgb p = img.pixel(x + 3, y + 3);
        return ui::RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(px(0, 1), ui::RGB(0, 0, 192));      // 一般 behind the stock cell
    EXPECT_EQ(px(0, 3), ui::RGB(255, 0, 0));      // 期貨
    EXPECT_EQ(px(0, 4), ui::RGB(192, 0, 192));    // 融資
    EXPECT_EQ(px(6, 2), ui::RGB(255, 255, 192));  // the losing lot
    EXPECT_EQ(px(6, 4), ui::RGB(255, 255, 255));
    // The delete button stands under the grid's right end, inside the window.
    const QPoint del = w.C_delete.widget()->mapTo(w.client_widget(), QPoint(0, 0));
    EXPECT_GT(del.y(), grid.y() + w.MSF1.widget()->height());
    EXPECT_LE(del.y() + w.C_delete.widget()->height(), img.height());
}

TEST_F(OperationWindowTest, TheHistoryListsTheTradesOfThePeriodByProductKindAndSide) {
    add_trade("991230", 1, "2330", "一般", "B", 50, 2, 0);
    add_trade("A00104", 1, "2330", "一般", "S", 55, 2, 0);
    add_trade("A70625", 3, "2303", "融資", "B", 20.5, 1, 1);
    add_trade("A70625", 4, "206", "期貨", "B", 7000, 1, 1);
    add_trade("A70626", 1, "2317", "融券", "S", 100, 1, 1);  // 2317 has no day table
    F_operation& w = open();
    EXPECT_EQ(w.MSF2.rows(), 26);
    EXPECT_EQ(cell(w.MSF2, 0, 0), "入帳日期 / 序號");
    EXPECT_EQ(cell(w.MSF2, 0, 7), "目前數量");

    auto listed = [&](const char* first, const char* last, ui::OptionButton& product, ui::OptionButton* kind,
                      ui::OptionButton& side, ui::OptionButton& order) {
        w.C_dte1.set_caption(first);
        w.C_dte2.set_caption(last);
        ui::test::click(product);
        if (kind) ui::test::click(*kind);
        ui::test::click(side);
        ui::test::click(order);
        ui::test::click(w.C_sql);
        std::vector<std::string> v;
        for (int r = 1; r < w.MSF2.rows() && !cell(w.MSF2, r, 0).empty(); ++r) v.push_back(cell(w.MSF2, r, 0));
        return v;
    };
    using V = std::vector<std::string>;
    // Six digits of year 99 to seven of year 100 run across the change of year.
    EXPECT_EQ(listed("991201", "1070626", w.Option1, nullptr, w.Option8, w.Option12),
              (V{"99/12/30　#1", "100/01/04　#1", "107/06/25　#3", "107/06/25　#4", "107/06/26　#1"}));
    EXPECT_TRUE(w.C_sql.enabled());
    EXPECT_EQ(w.MSF2.rows(), 26);
    // By kind: the database's text order of the kinds, then code and date.
    EXPECT_EQ(listed("991201", "1070626", w.Option1, nullptr, w.Option8, w.Option11),
              (V{"99/12/30　#1", "100/01/04　#1", "107/06/25　#4", "107/06/26　#1", "107/06/25　#3"}));
    EXPECT_EQ(listed("991201", "1070626", w.Option2, &w.Option4, w.Option8, w.Option12),
              (V{"99/12/30　#1", "100/01/04　#1", "107/06/25　#3", "107/06/26　#1"}));
    EXPECT_EQ(listed("991201", "1070626", w.Option2, &w.Option6, w.Option8, w.Option12), (V{"107/06/25　#3"}));
    // "全部" as product ignores the kind still chosen.
    EXPECT_EQ(listed("991201", "1070626", w.Option1, nullptr, w.Option10, w.Option12),
              (V{"100/01/04　#1", "107/06/26　#1"}));
    EXPECT_EQ(listed("991201", "1070626", w.Option3, nullptr, w.Option9, w.Option12), (V{"107/06/25　#4"}));
    EXPECT_TRUE(listed("1070626", "991201", w.Option1, nullptr, w.Option8, w.Option12).empty());

    listed("1070625", "1070626", w.Option1, nullptr, w.Option8, w.Option12);
    EXPECT_EQ(cell(w.MSF2, 1, 1), "　2303 聯電");
    EXPECT_EQ(cell(w.MSF2, 1, 2), "融資");
    EXPECT_EQ(cell(w.MSF2, 1, 3), "買進");
    EXPECT_EQ(cell(w.MSF2, 1, 4), "20.5");
    EXPECT_EQ(cell(w.MSF2, 1, 5), "21");
    EXPECT_EQ(cell(w.MSF2, 1, 6), "1");
    EXPECT_EQ(cell(w.MSF2, 3, 5), "無報價");
    EXPECT_EQ(cell(w.MSF2, 3, 3), "賣出");
    EXPECT_EQ(w.MSF2.cell_back_color(1, 0), ui::RGB(192, 0, 192));
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 0), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.MSF2.cell_fore_color(2, 2), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.MSF2.cell_fore_color(3, 3), ui::RGB(0, 128, 0));
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 7), ui::RGB(255, 0, 0));
}

TEST_F(OperationWindowTest, TheReportEstimatesEachLinkTotalsTheKindsIsPicturedAndExported) {
    // Cash 2 lots 50 -> 55; futures 7000 -> 7100; a link whose lot is gone.
    add_trade("A70601", 1, "2330", "一般", "B", 50, 2, 0, 0.1425);
    add_trade("A70605", 1, "2330", "一般", "S", 55, 2, 0, 0.1425);
    add_link("A70601", 1, 1, "A70605", 1, 2, 55);
    folder.exec(db::Database::comb, "update trade_detail set tex_rate = 0.3");
    add_trade("A70602", 1, "206", "期貨", "B", 7000, 1, 0, 0.3, 90000);
    add_trade("A70606", 1, "206", "期貨", "S", 7100, 1, 0, 0.3, 90000);
    folder.exec(db::Database::comb, "update trade_detail set tex_rate = 0.025 where kind = '期貨'");
    add_link("A70602", 1, 1, "A70606", 1, 1, 7100);
    add_trade("A70607", 1, "2303", "一般", "S", 19, 1, 0, 0.1425);
    add_link("A70603", 9, 1, "A70607", 1, 1, 19);
    // A losing short lot closed by a margin purchase.
    add_trade("A70608", 1, "2317", "融券", "S", 100, 1, 0, 0.1425);
    add_trade("A70608", 2, "2317", "融資", "B", 110, 1, 0, 0.1425);
    add_link("A70608", 1, 1, "A70608", 2, 1, 110);
    F_operation& w = open();
    EXPECT_EQ(cell(w.MSF3, 0, 10), "估計盈虧");
    EXPECT_EQ(w.L_stk_ttl_amt.caption(), "");
    w.SSTab1.set_tab(2);
    w.C_dte31.set_caption("1070601");
    w.C_dte32.set_caption("1070630");
    ui::test::click(w.C_sql3);
    EXPECT_TRUE(w.C_sql3.enabled());
    EXPECT_EQ(w.MSF3.rows(), 26);
    EXPECT_EQ(cell(w.MSF3, 1, 0), "107/06/05　#1");
    EXPECT_EQ(cell(w.MSF3, 1, 1), "　2330 台積電");
    EXPECT_EQ(cell(w.MSF3, 1, 5), "2");
    EXPECT_EQ(cell(w.MSF3, 1, 6), "1070601　#1");
    EXPECT_EQ(cell(w.MSF3, 1, 7), "50");
    EXPECT_EQ(cell(w.MSF3, 1, 9), "買進");
    EXPECT_EQ(cell(w.MSF3, 1, 10), "9,371");
    EXPECT_EQ(cell(w.MSF3, 2, 10), "18,755");
    EXPECT_EQ(cell(w.MSF3, 3, 0), "");  // its lot is gone
    EXPECT_EQ(cell(w.MSF3, 4, 8), "融券");
    EXPECT_EQ(cell(w.MSF3, 4, 2), "融資");
    const std::string loss = cell(w.MSF3, 4, 10);
    ASSERT_FALSE(loss.empty());
    EXPECT_EQ(loss[0], '-');
    EXPECT_EQ(w.MSF3.cell_fore_color(4, 10), ui::RGB(0, 128, 0));
    EXPECT_EQ(w.MSF3.cell_fore_color(1, 10), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.MSF3.cell_back_color(1, 7), ui::RGB(236, 237, 255));
    EXPECT_EQ(w.L_stk_ttl_amt.caption(), "200,000");
    EXPECT_EQ(w.L_fex_ttl_amt.caption(), "1,400,000");
    EXPECT_EQ(w.L_fex_ttl_ern.caption(), "18,755");

    const std::string path = (QCoreApplication::applicationDirPath() + "/trade_book_report.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const QPoint grid = w.MSF3.widget()->mapTo(w.client_widget(), QPoint(0, 0));
    auto px = [&](int col, int row) {
        int x = grid.x() + 1, y = grid.y() + 1;
        for (int c = 0; c < col; ++c) x += ui::twips_to_pixels(w.MSF3.col_width(c));
        for (int r = 0; r < row; ++r) y += ui::twips_to_pixels(w.MSF3.row_height(r));
        const QRgb p = img.pixel(x + 3, y + 3);
        return ui::RGB(qRed(p), qGreen(p), qBlue(p));
    };
    EXPECT_EQ(px(0, 1), ui::RGB(0, 0, 192));      // 一般 closer
    EXPECT_EQ(px(0, 2), ui::RGB(255, 0, 0));      // 期貨 closer
    EXPECT_EQ(px(7, 1), ui::RGB(236, 237, 255));  // the lot's columns
    EXPECT_EQ(px(7, 3), ui::RGB(255, 255, 255));  // the empty row of the missing lot

    // The export stops at the row without its first cell.
    const platform::Sheet sheet = w.report_sheet();
    std::map<std::pair<int, int>, std::string> cells;
    for (const auto& c : sheet.cells()) cells[{c.row, c.col}] = c.text;
    EXPECT_EQ((cells[{1, 1}]), "交易日期 / 序號");
    EXPECT_EQ((cells[{3, 11}]), "18,755");
    EXPECT_EQ(cells.count({4, 1}), 0u);
    EXPECT_EQ((cells[{6, 1}]), "統計本表股票交易金額 200,000元／統計盈虧 " + w.L_stk_ttl_ern.caption() +
                                   "元　　期貨交易金額 1,400,000元／統計盈虧 18,755元");
    const std::string file = (folder.root() / "report.xlsx").string();
    ui::test::answer_next_file(file);
    ui::test::click(w.C_excel);
    EXPECT_TRUE(std::filesystem::exists(file));
    // An unwritable place is reported.
    ui::test::answer_next_file((folder.root() / "missing" / "report.xlsx").string());
    ok();
    ui::test::click(w.C_excel);
    EXPECT_EQ(ui::test::messages().back().title, "錯誤");
}

TEST_F(OperationWindowTest, TheRebuildKeepsADatedCopyAndAFailedOneLeavesTheBookAndTheEntry) {
    add_trade("A70603", 1, "2330", "一般", "B", 50, 2, 0);
    add_trade("A70605", 3, "2330", "一般", "S", 55, 2, 0);
    add_link("A70603", 1, 1, "A70605", 3, 2, 55);
    add_trade("A70601", 1, "2330", "一般", "B", 48, 2, 2);
    F_operation& w = open();
    EXPECT_EQ(cell(w.MSF1, 1, 1), "107/06/01　#1");
    w.T_stk.set_text("2330");
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(w.C_re_cucl);
    EXPECT_EQ(ui::test::messages().back().text, "確定重整資料?");
    EXPECT_TRUE(w.C_re_cucl.enabled());
    EXPECT_EQ(cell(w.MSF1, 1, 1), "107/06/01　#1");

    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_re_cucl);
    EXPECT_EQ(cell(w.MSF1, 1, 1), "107/06/03　#1");  // the sale now closes the older lot
    EXPECT_EQ(w.T_stk.text(), "");
    EXPECT_FALSE(w.L_wait.visible());
    EXPECT_TRUE(w.C_re_cucl.enabled());
    int copies = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder.data()))
        copies += f.path().filename().string().starts_with("trade_book_");
    EXPECT_EQ(copies, 1);

    // The older lot deleted: the sale finds no lot, the book stays as it is.
    folder.exec(db::Database::comb, "delete from trade_detail where trd_date = 'A70601'");
    folder.exec(db::Database::comb, "delete from trade_detail where trd_date = 'A70603'");
    w.T_stk.set_text("2317");
    ui::test::answer_next_message(ui::Button::yes);
    ok();
    ok();
    platform.clock.advance(1);
    ui::test::click(w.C_re_cucl);
    const auto& m = ui::test::messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].text, "1070605 #1扣帳無庫存數量!!");
    EXPECT_EQ(m.back().text, "資料有誤,重整失敗");
    EXPECT_EQ(m.back().title, "錯誤");
    EXPECT_EQ(w.T_stk.text(), "2317");
    EXPECT_EQ(trade_count(), 1);
    EXPECT_EQ(*folder.open(db::Database::comb).scalar("select count(*) from trade1"), db::Value(1));
}

TEST_F(OperationWindowTest, ARateTextCodePage950LacksIsNamedWithTheFile) {
    F_operation& w = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    w.rate_box(te_prom).set_text("75000😀");
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[1].text,
              "費率無法存入 rates.inf：C:\\tovek\\rates.inf 中有無法存檔的字元「😀」（U+1F600，第 11 行）!!\n"
              "請刪除或改用其他字元後再存檔。");
}

// Each failure of the book's database is told in the program's words, the
// file named in drive form; SQLite's own text goes to the log only. Each step
// gives the answers of the boxes it shows.
struct FailingStep {
    const char* name;
    std::vector<ui::Button> answers;
    std::function<void()> act;
};

void expect_told_in_own_words(const std::vector<FailingStep>& steps, const std::filesystem::path& root) {
    for (const FailingStep& step : steps) {
        const std::size_t from = ui::test::messages().size();
        for (ui::Button b : step.answers) ui::test::answer_next_message(b);
        step.act();
        const auto& shown = ui::test::messages();
        EXPECT_EQ(shown.size(), from + step.answers.size()) << step.name;
        bool named = false;
        for (std::size_t i = from; i < shown.size(); ++i) {
            EXPECT_EQ(test_support::foreign_words_in(shown[i].text, root), "") << step.name << ": " << shown[i].text;
            named = named || shown[i].text.find("資料庫 C:\\tovek\\comb.fan") != std::string::npos;
        }
        EXPECT_TRUE(named) << step.name;
    }
}

TEST_F(OperationWindowTest, AFailingBookIsToldInTheProgramsWords) {
    using ui::Button;
    add_trade("A70601", 1, "2330", "一般", "B", 48, 2, 2);
    F_operation& w = open();
    ui::test::click_cell(w.MSF1, 1, 2);
    ASSERT_TRUE(w.C_delete.enabled());
    folder.exec(db::Database::comb, "drop table trade1");
    folder.exec(db::Database::comb, "drop table trade_detail");
    expect_told_in_own_words(
        {
            {"entry", {Button::yes, Button::ok}, [&] { enter(w, "1070625", "2330", "1", "50"); }},
            {"delete", {Button::yes, Button::ok, Button::ok}, [&] { ui::test::click(w.C_delete); }},
            {"rebuild", {Button::yes, Button::ok, Button::ok, Button::ok}, [&] { ui::test::click(w.C_re_cucl); }},
            {"history", {Button::ok}, [&] { ui::test::click(w.C_sql); }},
            {"report", {Button::ok}, [&] { ui::test::click(w.C_sql3); }},
            {"opening",
             {Button::ok, Button::ok},
             [&] {
                 w.unload();
                 open();
             }},
        },
        folder.root());
}

TEST_F(OperationWindowTest, ABookThatIsNoDatabaseIsToldInTheProgramsWords) {
    using ui::Button;
    F_operation& w = open();
    db::close_connections_to(folder.file("comb.fan"));
    folder.write_file("comb.fan", "這不是資料庫\r\n" + std::string(4096, 'x'));
    expect_told_in_own_words(
        {
            {"code box", {Button::ok}, [&] { ui::test::type(w.T_stk, "2330\r"); }},
            {"entry", {Button::ok}, [&] { enter(w, "1070625", "2330", "1", "50"); }},
            {"opening",
             {Button::ok, Button::ok, Button::ok},
             [&] {
                 w.unload();
                 folder.write_file("rates.inf", "\"0.3\"\r\n\"\xff\"\r\n");  // nor a rates file to read
                 open();
             }},
        },
        folder.root());
}

}  // namespace
}  // namespace portfolio
