// The day writer: a small hand-made day of both markets written into a fresh
// data folder and checked cell by cell against figures worked out by hand.

#include "data/exchange/day_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace data::exchange {

namespace {

using test_support::DataFolder;

const common::Date kDay{2023, 1, 30};
const std::string kKey = "B20130";   // 2023-01-30, ROC 112
const std::string kPrev = "B20119";  // the trading day before
const char* const kNow = "2023-01-30 21:40:00";

Quote quote(const char* code, const char* name, Figure o, Figure h, Figure l, Figure c, Figure change, Figure shares,
            Figure amount, Figure trades) {
    Quote q;
    q.code = code;
    q.name = name;
    q.open = o, q.high = h, q.low = l, q.close = c, q.change = change;
    q.shares = shares, q.amount = amount, q.trades = trades;
    return q;
}

// The listed market of the day: real rows of 2023-01-30 where the public
// pages give them, made-up shares for the limit and ex-rights cases.
MarketDay listed_day() {
    MarketDay d;
    d.market = Market::listed;
    d.date = kDay;
    d.has_quotes = d.has_institutional = d.has_margin = d.has_day_trade = d.has_valuation = d.has_foreign =
        d.has_ex_rights = d.has_indices = d.has_index_snapshots = d.has_totals = d.has_margin_totals =
            d.has_institutional_amounts = true;
    d.quotes.push_back(quote("1101", "台泥", 37.20, 37.25, 36.50, 36.95, 0.95, 39966741, 1472016568, 15895));
    d.quotes.back().pe = 30.79;
    d.quotes.push_back(quote("2330", "台積電", 542, 543, 534, 543, 40, 148413161, 80057158264, 153125));
    d.quotes.push_back(quote("9918", "欣天然", {}, {}, {}, {}, 0.0, 110, 4710, 13));  // no trade
    d.quotes.push_back(
        quote("2603", "長榮", 105, 110, 104, 110, 10, 5000500, 540000000, 3000));            // closed at the limit up
    d.quotes.push_back(quote("1216", "統一", 79, 79.5, 72, 72, -8, 800000, 60000000, 700));  // at the limit down
    d.quotes.push_back(quote("2412", "中華電", 115.5, 116.5, 115, 116, {}, 9000000, 1044000000, 6000));  // ex-dividend
    d.quotes.back().no_compare = true;
    d.quotes.push_back(quote("6669", "緯穎", 1500, 1520, 1490, 1510, {}, 100000, 151000000, 90));  // first day
    d.quotes.back().no_compare = true;
    d.quotes.push_back(quote("00631L", "元大台灣50正2", 100, 101, 99, 100, 1, 1000000, 100000000, 500));

    Institutional i;
    i.code = "2330";
    i.f_buy = 133236588, i.f_sale = 52595539, i.f_diff = 80641049;
    i.t_buy = 1032000, i.t_sale = 94327, i.t_diff = 937673;
    i.s_buy = 2205511, i.s_sale = 1325103, i.s_diff = 880408;
    d.institutional.push_back(i);

    Margin m;
    m.code = "2330";
    m.ts_buy = 1209, m.ts_sale = 2295, m.ts_repay = 74, m.ts_last = 20547, m.ts_today = 19387, m.ts_limit = 6482595;
    m.ch_buy = 56, m.ch_sell = 284, m.ch_repay = 101, m.ch_last = 1506, m.ch_today = 1633, m.ch_limit = 6482595;
    d.margin.push_back(m);

    d.day_trade.push_back({"2330", 12345000});
    d.day_trade.push_back({"00631L", 50000});
    d.valuation.push_back({"2330", 15.88, 2.03, 5.14});
    d.foreign.push_back({"2330", 25930380458, 18601100403, 71.73});

    ExRight e;
    e.code = "2412";
    e.name = "中華電";
    e.close_before = 120;
    e.reference = 115.3;
    e.kind = "息";
    e.cash_dividend = 4.7;
    d.ex_rights.push_back(e);

    d.indices.push_back({"發行量加權股價指數", {}, {}, {}, 15493.82, 560.89});
    d.indices.push_back({"發行量加權股價指數", 15200.1, 15500.2, 15150.3, 15493.5, {}});
    d.indices.push_back({"水泥類指數", {}, {}, {}, 150.10, 1.20});
    d.indices.push_back({"水泥類指數", 148.9, 150.5, 148.7, 150.0, {}});
    d.indices.push_back({"電子工業類指數", {}, {}, {}, 700.5, 30.1});
    d.indices.push_back({"電子類指數", 680.0, 701.0, 679.5, 700.4, {}});
    d.indices.push_back({"半導體類指數", {}, {}, {}, 300.0, 10.0});  // no day table is kept of it

    d.index_snapshots.push_back({"0900", {{"發行量加權股價指數", 14932.93}, {"水泥類指數", 148.9}}});
    d.index_snapshots.push_back({"1330",
                                 {{"發行量加權股價指數", 15493.82},
                                  {"水泥類指數", 150.1},
                                  {"未含金融保險股指數", 13001.5},
                                  {"未含電子股指數", 11002.25}}});

    d.totals = {329699937414, 3873755290, 1966197, 764, 14, 132, 0, 80, 12};
    MarginTotals& mt = d.margin_totals;
    mt.ts_buy_lots = 200000, mt.ts_sale_lots = 150000, mt.ts_repay_lots = 5000, mt.ts_last_lots = 4000000,
    mt.ts_today_lots = 4045000;
    mt.ch_sell_lots = 30000, mt.ch_buy_lots = 20000, mt.ch_repay_lots = 1000, mt.ch_last_lots = 500000,
    mt.ch_today_lots = 509000;
    mt.ts_buy_amt = 9000000, mt.ts_sale_amt = 7000000, mt.ts_repay_amt = 500000, mt.ts_last_amt = 250000000,
    mt.ts_today_amt = 251500000;
    d.institutional_amounts = {60000000000, 40000000000, 6269087553, 3179424632, 5000000000, 4500000000};
    return d;
}

MarketDay otc_day() {
    MarketDay d;
    d.market = Market::otc;
    d.date = kDay;
    d.has_quotes = d.has_ex_rights = d.has_indices = d.has_totals = d.has_institutional_amounts = true;
    d.quotes.push_back(quote("6488", "環球晶", 505, 530, 505, 530, 37, 6115888, 3179234099, 6960));
    d.quotes.push_back(quote("8069", "元太", 180.5, 181, 173, 173.5, -2.5, 32118494, 5643216780, 19415));
    d.quotes.push_back(quote("5478", "智冠", 158, 161, 157.5, 160, {}, 300000, 48000000, 250));
    d.quotes.back().no_compare = d.quotes.back().ex_mark = true;
    d.quotes.push_back(quote("020002", "元大富櫃50", 10, 10, 10, 10, 0, 1000, 10000, 1));
    ExRight e;
    e.code = "5478";
    e.name = "智冠";
    e.close_before = 166.5;
    e.reference = 157.5;
    e.kind = "息";
    e.cash_dividend = 9;
    e.stock_per_thousand = 50;
    d.ex_rights.push_back(e);
    d.indices.push_back({"櫃買指數", 189.57, 193.25, 189.57, 193.23, 4.73});
    d.indices.push_back({"電子工業", 286.26, 293.58, 286.26, 293.47, 9.53});
    d.totals = {63438000000, 634517000, {}, 591, 10, 135, 0, 69, 14};
    d.institutional_amounts = {5000000000, 4000000000, 1000000, 2000000, 3000000, 4000000};
    return d;
}

// The previous trading day of the shares and indices that have one.
void add_previous_day(DataFolder& f) {
    const std::pair<const char*, double> closes[] = {
        {"1101", 36.00}, {"2330", 503}, {"9918", 42.40}, {"2603", 100},     {"1216", 80},   {"2412", 120},
        {"6488", 493},   {"8069", 176}, {"5478", 166.5}, {"000", 14932.93}, {"011", 148.9}, {"001", 188.5}};
    for (const auto& [code, c] : closes) {
        f.add_day_bars(code, {{kPrev, c, c, c, c, 1000}});
        if (std::string(code).size() == 4) f.add_alldata(code, {{kPrev, c, c, c, c, 1000}});
    }
}

std::vector<LogMark> marks() { return {{ReportId::twse_quotes, "MI_INDEX"}, {ReportId::tpex_quotes, "dailyQuotes"}}; }

// One row as column -> cell text ("NULL" for an empty cell).
struct Row {
    db::Connection c;
    std::optional<db::Rows> r;
    Row(const DataFolder& f, db::Database d, const std::string& sql, const db::Params& p) : c(f.open(d)) {
        r.emplace(c.query(sql, p));
        found = r->next();
    }
    bool found = false;
    std::string operator[](const char* col) const {
        if (r->is_null(col)) return "NULL";
        return r->text(col);
    }
    double num(const char* col) const { return r->real(col); }
};

Row alldata(const DataFolder& f, const std::string& code, const std::string& key = kKey) {
    return Row(f, db::Database::comb, "select * from alldata where stk_no = ? and stk_date = ?", {code, key});
}
Row day_row(const DataFolder& f, const std::string& code, const std::string& key = kKey) {
    return Row(f, db::Database::user, "select * from " + db::quote_name(code) + " where stk_date = ?", {key});
}

// Every row of every table of comb.fan and user.fan, as text.
std::string dump(const DataFolder& f) {
    std::string out;
    for (db::Database d : {db::Database::comb, db::Database::user}) {
        db::Connection c = f.open(d);
        std::vector<std::string> tables;
        db::Rows t = c.query("select name from sqlite_master where type = 'table' order by name");
        while (t.next()) tables.push_back(t.text(0));
        t.close();
        for (const std::string& name : tables) {
            db::Rows r = c.query("select * from " + db::quote_name(name));
            std::vector<std::string> rows;
            while (r.next()) {
                std::string line;
                for (int i = 0; i < r.column_count(); ++i) line += (r.is_null(i) ? "NULL" : r.text(i)) + "|";
                rows.push_back(line);
            }
            std::sort(rows.begin(), rows.end());
            out += "[" + name + "]\n";
            for (const std::string& line : rows) out += line + "\n";
        }
    }
    return out;
}

TEST(DayWriter, BothMarketsOfADayGoWhereTheReadersLook) {
    DataFolder f;
    add_previous_day(f);
    const DayWritten w = write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    EXPECT_EQ(w.shares, 10);
    EXPECT_EQ(w.left_out, 2);       // 00631L, 020002
    EXPECT_EQ(w.new_listings, 10);  // the previous day's rows had no stkname rows

    {
        const Row r = alldata(f, "2330");
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r["stk_o"], "542");
        EXPECT_EQ(r["stk_c"], "543");
        EXPECT_EQ(r["stk_diff"], "40");
        EXPECT_DOUBLE_EQ(r.num("stk_qty"), 148413.161);
        EXPECT_EQ(r["stk_amt"], "80057158264");
        EXPECT_EQ(r["stk_ud"], "");
        EXPECT_EQ(r["stk_brate"], "15.88");
        EXPECT_DOUBLE_EQ(r.num("f_buy"), 133236.588);
        EXPECT_DOUBLE_EQ(r.num("f_sale"), 52595.539);
        EXPECT_DOUBLE_EQ(r.num("f_diff"), 80641.049);
        EXPECT_DOUBLE_EQ(r.num("t_diff"), 937.673);
        EXPECT_DOUBLE_EQ(r.num("s_buy"), 2205.511);
        EXPECT_DOUBLE_EQ(r.num("s_diff"), 880.408);
        EXPECT_DOUBLE_EQ(r.num("f_total"), 18601100.403);
        EXPECT_EQ(r["f_rate"], "71.73");
        EXPECT_EQ(r["ts_buy"], "1209");
        EXPECT_EQ(r["ts_sale"], "2369");  // 賣出 + 現金償還
        EXPECT_EQ(r["ts_today_qty"], "19387");
        EXPECT_EQ(r["ts_last_qty"], "20547");
        EXPECT_EQ(r["ch_buy"], "284");   // 券增 = short sales
        EXPECT_EQ(r["ch_sale"], "157");  // 券減 = short buying + repayment
        EXPECT_EQ(r["ch_today_qty"], "1633");
        EXPECT_EQ(r["ch_last_qty"], "1506");
        EXPECT_EQ(r["m_diff"], "0.3");  // 19,387 / 6,482,595
        EXPECT_EQ(r["ts_ch_baln"], "12345");
        for (const char* empty : {"b_buy", "b_sale", "n_buy", "n_sale"}) EXPECT_EQ(r[empty], "NULL") << empty;
    }
    {
        // No institutional, margin or foreign row: those cells stay empty, not 0.
        const Row r = alldata(f, "1101");
        EXPECT_EQ(r["stk_diff"], "0.95");
        EXPECT_EQ(r["stk_brate"], "NULL");  // the valuation report was read and has no row of it
        EXPECT_EQ(r["f_diff"], "NULL");
        EXPECT_EQ(r["ts_today_qty"], "NULL");
    }
    {
        const Row r = day_row(f, "2330");
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r["stk_h"], "543");
        EXPECT_EQ(r["stk_l"], "534");
        EXPECT_EQ(r["stk_num"], "153125");
        EXPECT_EQ(r["stk_mark"], "");
        EXPECT_EQ(r["stk_ud"], "");
        EXPECT_DOUBLE_EQ(r.num("f_diff"), 80641.049);
        EXPECT_DOUBLE_EQ(r.num("f_baln"), 18601100.403);
        EXPECT_EQ(r["f_rate"], "71.73");
        EXPECT_EQ(r["ts_today_qty"], "19387");
        EXPECT_EQ(r["ch_today_qty"], "1633");
        EXPECT_EQ(r["ts_ch_baln"], "12345");
        for (const char* empty : {"t_baln", "s_baln", "m_baln", "m_diff", "b_buy", "n_sale", "in_qty", "out_qty"})
            EXPECT_EQ(r[empty], "NULL") << empty;
    }
    // Not in the day-trade list: no day trades.
    EXPECT_EQ(alldata(f, "1101")["ts_ch_baln"], "0");
    EXPECT_EQ(day_row(f, "1101")["ts_ch_baln"], "0");
    EXPECT_EQ(alldata(f, "6488")["ts_ch_baln"], "NULL");  // the OTC day-trade report was not read
    {
        // No trade: a flat bar at the previous close with the odd lots traded.
        const Row r = day_row(f, "9918");
        EXPECT_EQ(r["stk_o"], "42.4");
        EXPECT_EQ(r["stk_c"], "42.4");
        EXPECT_EQ(r["stk_diff"], "0");
        EXPECT_EQ(r["stk_qty"], "0.11");
        EXPECT_EQ(r["stk_ud"], "");
    }
    {
        // The market index: open, high and low of the intraday report, the
        // close and change of the closing one, the totals' figures.
        const Row r = day_row(f, "000");
        EXPECT_EQ(r["stk_o"], "15200.1");
        EXPECT_EQ(r["stk_h"], "15500.2");
        EXPECT_EQ(r["stk_l"], "15150.3");
        EXPECT_EQ(r["stk_c"], "15493.82");
        EXPECT_EQ(r["stk_diff"], "560.89");
        EXPECT_DOUBLE_EQ(r.num("stk_qty"), 3873755.29);
        EXPECT_EQ(r["stk_amt"], "329699937414");
        EXPECT_EQ(r["stk_num"], "1966197");
        EXPECT_EQ(r["h1_u"], "NULL");
    }
    {
        const Row c = day_row(f, "011");
        EXPECT_EQ(c["stk_o"], "148.9");
        EXPECT_EQ(c["stk_c"], "150.1");
        EXPECT_EQ(c["stk_diff"], "1.2");
        EXPECT_EQ(c["stk_qty"], "NULL");
        // The electronics index under its two names, one table.
        const Row e = day_row(f, "023");
        EXPECT_EQ(e["stk_o"], "680");
        EXPECT_EQ(e["stk_c"], "700.5");
        EXPECT_EQ(e["stk_diff"], "30.1");
        const Row o = day_row(f, "001");
        EXPECT_EQ(o["stk_o"], "189.57");
        EXPECT_EQ(o["stk_h"], "193.25");
        EXPECT_EQ(o["stk_c"], "193.23");
        EXPECT_EQ(o["stk_diff"], "4.73");
        EXPECT_DOUBLE_EQ(o.num("stk_qty"), 634517);
        EXPECT_EQ(o["stk_num"], "NULL");
        const Row s = day_row(f, "053");
        EXPECT_EQ(s["stk_c"], "293.47");
        EXPECT_EQ(s["stk_diff"], "9.53");
    }
    {
        const Row n = Row(f, db::Database::comb, "select * from stkname where stk_no = ?", {"6488"});
        EXPECT_EQ(n["stk_name"], "環球晶");
        EXPECT_EQ(n["market"], "2");
        const Row u = Row(f, db::Database::user, "select * from stkname where stk_no = ?", {"2330"});
        EXPECT_EQ(u["stk_name"], "台積電");
        EXPECT_EQ(u["market"], "1");
        const Row i = Row(f, db::Database::user, "select * from stkname where stk_no = ?", {"000"});
        EXPECT_EQ(i["stk_name"], "加權指數");
        EXPECT_EQ(i["market"], "0");
        const Row k = Row(f, db::Database::comb, "select count(*) as n from stkname where stk_no = ?", {"00631L"});
        EXPECT_EQ(k["n"], "0");
    }
    {
        const Row d = Row(f, db::Database::comb, "select * from daily2 where stk_date = ?", {kKey});
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d["ms_amt"], "329699937414");
        EXPECT_DOUBLE_EQ(d.num("ms_qty"), 3873755.29);
        EXPECT_EQ(d["ms_num"], "1966197");
        EXPECT_EQ(d["up_num"], "764");
        EXPECT_EQ(d["hst_num"], "14");
        EXPECT_EQ(d["down_num"], "132");
        EXPECT_EQ(d["lst_num"], "0");
        EXPECT_EQ(d["mid_num"], "80");
        EXPECT_EQ(d["un_num"], "12");
        EXPECT_EQ(d["ms_ts_today_amt"], "251500000");  // NT$ thousands
        EXPECT_EQ(d["ms_ts_last_amt"], "250000000");
        EXPECT_EQ(d["ms_ts_buy_amt"], "9000000");
        EXPECT_EQ(d["ms_ts_sale_amt"], "7500000");
        EXPECT_EQ(d["ms_ch_today_qty"], "509000");
        EXPECT_EQ(d["ms_ch_buy"], "30000");
        EXPECT_EQ(d["ms_ch_sale"], "21000");
        EXPECT_EQ(d["f_buy_amt"], "60000000000");
        EXPECT_EQ(d["t_sale_amt"], "3179424632");
        EXPECT_EQ(d["con_buy_num"], "NULL");
        const Row o = Row(f, db::Database::comb, "select * from daily3 where stk_date = ?", {kKey});
        EXPECT_EQ(o["ms_amt"], "63438000000");
        EXPECT_EQ(o["up_num"], "591");
        EXPECT_EQ(o["f_buy_amt"], "5000000");  // NT$ thousands
        EXPECT_EQ(o["ms_ts_today_amt"], "NULL");
    }
    {
        const Row c =
            Row(f, db::Database::comb, "select * from day_class where stk_date = ? and stk_hhmm = ?", {kKey, "1330"});
        ASSERT_TRUE(c.found);
        EXPECT_EQ(c["cls_ms"], "15493.82");
        EXPECT_EQ(c["cls_11"], "150.1");
        EXPECT_EQ(c["cls_n8"], "13001.5");
        EXPECT_EQ(c["cls_n3"], "11002.25");
        EXPECT_EQ(c["cls_23"], "NULL");
        const Row n = Row(f, db::Database::comb, "select count(*) as n from day_class where stk_date = ?", {kKey});
        EXPECT_EQ(n["n"], "2");
    }
    {
        const Row d = Row(f, db::Database::comb, "select * from div where stk_no = ? and div_date = ?", {"5478", kKey});
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d["div_1"], "9");
        EXPECT_EQ(d["div_2"], "0.5");  // 50 free shares a thousand = NT$ 0.5 a share
        EXPECT_EQ(d["div_3"], "NULL");
        EXPECT_EQ(d["stop_ch"], "NULL");
        const Row c = Row(f, db::Database::comb, "select * from div where stk_no = ?", {"2412"});
        EXPECT_EQ(c["div_1"], "4.7");
        EXPECT_EQ(c["div_2"], "NULL");
    }
    {
        const Row l = Row(f, db::Database::comb, "select * from dload where p_date = ? order by p_seq", {kKey});
        ASSERT_TRUE(l.found);
        EXPECT_EQ(l["p_seq"], std::to_string(report(ReportId::twse_quotes).seq));
        EXPECT_EQ(l["p_ok"], "Y");
        EXPECT_EQ(l["p_prg"], "MI_INDEX");
        EXPECT_EQ(l["p_time"], kNow);
        const Row n = Row(f, db::Database::comb, "select count(*) as n from dload", {});
        EXPECT_EQ(n["n"], "2");
    }
    // Long codes are left out: no row, no table.
    EXPECT_FALSE(alldata(f, "00631L").found);
    EXPECT_FALSE(f.open(db::Database::user).table_exists("00631L"));
    EXPECT_FALSE(f.open(db::Database::user).table_exists("020002"));
}

TEST(DayWriter, AnExRightsDayIsMarkedAndItsChangeIsFromTheReference) {
    DataFolder f;
    add_previous_day(f);
    write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    // Listed: the TWT49U row gives the reference 115.30; 116 - 115.3.
    const Row a = day_row(f, "2412");
    EXPECT_EQ(a["stk_mark"], "X");
    EXPECT_EQ(a["stk_diff"], "0.7");
    EXPECT_EQ(alldata(f, "2412")["stk_diff"], "0.7");
    // OTC: the quotes page's 除息 and the exDailyQ row; 160 - 157.5.
    const Row o = day_row(f, "5478");
    EXPECT_EQ(o["stk_mark"], "X");
    EXPECT_EQ(o["stk_diff"], "2.5");
    // A first day ("X" without an ex-rights row, no earlier close): no change.
    const Row n = day_row(f, "6669");
    EXPECT_EQ(n["stk_mark"], "");
    EXPECT_EQ(n["stk_diff"], "0");
    EXPECT_EQ(n["stk_ud"], "");

    // Without the ex-rights report the change is from the previous close
    // and the listed share carries no mark of its own.
    DataFolder g;
    add_previous_day(g);
    MarketDay d = listed_day();
    d.has_ex_rights = false;
    d.ex_rights.clear();
    write_day(g.data(), kDay, {d}, {}, kNow);
    const Row b = day_row(g, "2412");
    EXPECT_EQ(b["stk_diff"], "-4");
    EXPECT_EQ(b["stk_mark"], "NULL");
}

TEST(DayWriter, LimitStatesComeFromThePreviousClose) {
    struct Case {
        const char* name;
        double prev, o, h, l, c;
        const char* ud;
    };
    const Case cases[] = {
        {"closed at the limit up", 100, 105, 110, 104, 110, "4"},
        {"touched the limit up and left it", 50, 52, 55, 51, 53, "1"},
        {"closed at the limit down", 80, 79, 79.5, 72, 72, "5"},
        {"touched the limit down and left it", 90, 88, 89, 81, 85, "2"},
        {"one tick below the limit up", 100, 105, 109.5, 104, 109.5, ""},
        {"tick of the band's price: 503 gives 553", 503, 540, 553, 530, 553, "4"},
    };
    for (const Case& c : cases) {
        DataFolder f;
        f.add_day_bars("2603", {{kPrev, c.prev, c.prev, c.prev, c.prev, 1000}});
        MarketDay d;
        d.date = kDay;
        d.has_quotes = true;
        d.quotes.push_back(quote("2603", "長榮", c.o, c.h, c.l, c.c, c.c - c.prev, 1000000, 1e8, 100));
        write_day(f.data(), kDay, {d}, {}, kNow);
        EXPECT_EQ(day_row(f, "2603")["stk_ud"], c.ud) << c.name;
        EXPECT_EQ(alldata(f, "2603")["stk_ud"], c.ud) << c.name;
    }
}

TEST(DayWriter, TheSameDateWrittenAgainGivesTheSameDatabases) {
    DataFolder f;
    add_previous_day(f);
    write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    const std::string once = dump(f);
    const DayWritten again = write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    EXPECT_EQ(again.new_listings, 0);
    EXPECT_EQ(dump(f), once);
}

TEST(DayWriter, AMarginCorrectionRewritesOnlyTheMarginColumns) {
    DataFolder f;
    add_previous_day(f);
    write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    const std::string before = dump(f);

    MarketDay d;
    d.date = kDay;
    d.has_margin = true;
    Margin m = listed_day().margin[0];
    m.ts_today = 19400;
    m.ts_repay = 61;
    d.margin.push_back(m);
    write_day(f.data(), kDay, {d}, {{ReportId::twse_margin, "MI_MARGN"}}, kNow);

    const Row a = alldata(f, "2330");
    EXPECT_EQ(a["ts_today_qty"], "19400");
    EXPECT_EQ(a["ts_sale"], "2356");
    EXPECT_EQ(a["stk_c"], "543");
    EXPECT_DOUBLE_EQ(a.num("f_diff"), 80641.049);
    EXPECT_EQ(a["ts_ch_baln"], "12345");
    const Row r = day_row(f, "2330");
    EXPECT_EQ(r["ts_today_qty"], "19400");
    EXPECT_EQ(r["stk_num"], "153125");
    EXPECT_EQ(r["ch_today_qty"], "1633");
    EXPECT_EQ(Row(f, db::Database::comb, "select count(*) as n from dload", {})["n"], "3");

    // Put back, the databases are as the first write left them but for the
    // margin report's log row.
    d.margin[0] = listed_day().margin[0];
    write_day(f.data(), kDay, {d}, {}, kNow);
    f.exec(db::Database::comb, "delete from dload where p_seq = ?", {report(ReportId::twse_margin).seq});
    EXPECT_EQ(dump(f), before);
}

// The rows of a new date go into a day table by position where the table is
// of the program's own layout; a table made otherwise (another program's
// column order) gets its row by the columns' names.
TEST(DayWriter, ADayTableOfAnotherLayoutGetsItsRowByName) {
    DataFolder f;
    add_previous_day(f);
    db::TableDef t = db::code_table_def(db::CodeTable::day, "2330");
    std::reverse(t.columns.begin(), t.columns.end());
    f.exec(db::Database::user, "drop table \"2330\"");
    for (const std::string& sql : db::create_table_sql(t)) f.exec(db::Database::user, sql);
    f.add_day_bars("2330", {{kPrev, 503, 503, 503, 503, 1000}});
    write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    for (const char* code : {"2330", "1101"}) {
        SCOPED_TRACE(code);
        const Row r = day_row(f, code);
        ASSERT_TRUE(r.found);
        const Row a = alldata(f, code);
        for (const char* col : {"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty", "stk_amt", "stk_ud",
                                "f_diff", "ts_today_qty", "ts_ch_baln", "f_total"})
            EXPECT_EQ(r[col], a[col]) << col;
    }
    EXPECT_EQ(day_row(f, "2330")["stk_num"], "153125");
    EXPECT_EQ(day_row(f, "2330")["in_qty"], "NULL");
}

TEST(DayWriter, AReportAloneAddsRowsWithItsColumnsOnlyAndTheRestEmpty) {
    DataFolder f;
    MarketDay d;
    d.date = kDay;
    d.has_margin = true;
    d.margin.push_back(listed_day().margin[0]);
    write_day(f.data(), kDay, {d}, {}, kNow);
    const Row a = alldata(f, "2330");
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a["ts_today_qty"], "19387");
    EXPECT_EQ(a["stk_c"], "NULL");
    EXPECT_EQ(a["f_diff"], "NULL");
    const Row r = day_row(f, "2330");
    EXPECT_EQ(r["ts_today_qty"], "19387");
    EXPECT_EQ(r["stk_c"], "NULL");
    EXPECT_EQ(r["stk_qty"], "NULL");
}

TEST(DayWriter, AFailingWriteLeavesNoPartOfTheDate) {
    DataFolder f;
    add_previous_day(f);
    // comb.fan's daily3 is gone: the OTC totals cannot be written, after
    // every share row of both files was.
    f.exec(db::Database::comb, "drop table daily3");
    const std::string without = dump(f);
    EXPECT_THROW(write_day(f.data(), kDay, {listed_day(), otc_day()}, marks(), kNow), db::Error);
    EXPECT_EQ(dump(f), without);
    EXPECT_FALSE(day_row(f, "2330").found);
    EXPECT_FALSE(f.open(db::Database::user).table_exists("6669"));
    EXPECT_FALSE(Row(f, db::Database::comb, "select * from dload", {}).found);
}

// One writer for the dates of a run keeps its statements and what it read
// of the files from one date to the next: what it writes is what write_day
// writes date by date, also after a date that failed (whose tables and
// names were rolled back), and the files are whole on their own at its end.
TEST(DayWriter, OneWriterOfSeveralDatesWritesWhatEachDateAloneWrites) {
    const common::Date next = common::add_days(kDay, 1), third = common::add_days(kDay, 2);
    auto of = [](MarketDay d, const common::Date& date) {
        d.date = date;
        return d;
    };
    DataFolder alone;
    add_previous_day(alone);
    write_day(alone.data(), kDay, {listed_day(), otc_day()}, marks(), kNow);
    write_day(alone.data(), next, {of(listed_day(), next), of(otc_day(), next)}, marks(), kNow);
    write_day(alone.data(), third, {of(listed_day(), third), of(otc_day(), third)}, marks(), kNow);

    DataFolder f;
    add_previous_day(f);
    f.exec(db::Database::comb, "drop table daily3");
    {
        DayWriter writer(f.data());
        EXPECT_THROW(writer.write(kDay, {listed_day(), otc_day()}, marks(), kNow), db::Error);
        {
            db::Connection c = f.open(db::Database::comb);
            db::create_tables(c, db::Database::comb);
        }
        writer.write(kDay, {listed_day(), otc_day()}, marks(), kNow);
        writer.write(next, {of(listed_day(), next), of(otc_day(), next)}, marks(), kNow);
        writer.write(third, {of(listed_day(), third), of(otc_day(), third)}, marks(), kNow);
    }
    EXPECT_EQ(dump(f), dump(alone));
    for (const char* file : {"comb.fan-wal", "user.fan-wal"}) {
        std::error_code ec;
        EXPECT_EQ(std::filesystem::exists(f.data() / file, ec) ? std::filesystem::file_size(f.data() / file, ec) : 0,
                  0U)
            << file;
    }
}

TEST(DayWriter, AHolidayWritesOnlyItsLogRows) {
    DataFolder f;
    add_previous_day(f);
    const std::string before = dump(f);
    write_day(f.data(), kDay, {}, {{ReportId::twse_quotes, "holiday:MI_INDEX"}}, kNow);
    const Row l = Row(f, db::Database::comb, "select * from dload", {});
    ASSERT_TRUE(l.found);
    EXPECT_EQ(l["p_prg"], "holiday:MI_INDEX");
    f.exec(db::Database::comb, "delete from dload");
    EXPECT_EQ(dump(f), before);
}

TEST(DayWriter, IndexNamesOfEveryReportMapToTheirCodes) {
    struct Case {
        Market market;
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {Market::listed, "發行量加權股價指數", "000"},
        {Market::listed, "水泥類指數", "011"},
        {Market::listed, "紡織纖維類指數", "014"},
        {Market::listed, "電機機械類指數", "015"},
        {Market::listed, "化學生技醫療類指數", "017"},
        {Market::listed, "化學類指數", ""},
        {Market::listed, "電子類指數", "023"},
        {Market::listed, "電子工業類指數", "023"},
        {Market::listed, "半導體類指數", ""},
        {Market::listed, "建材營造類指數", "025"},
        {Market::listed, "航運類指數", "026"},
        {Market::listed, "觀光類指數", "027"},
        {Market::listed, "觀光餐旅類指數", "027"},
        {Market::listed, "金融保險類指數", "028"},
        {Market::listed, "貿易百貨類指數", "029"},
        {Market::listed, "其他類指數", "099"},
        {Market::listed, "  其他類指數\xE3\x80\x80", "099"},
        {Market::listed, "未含金融保險股指數", ""},
        {Market::otc, "櫃買指數", "001"},
        {Market::otc, "紡織纖維", "044"},
        {Market::otc, "櫃買紡纖類指數", "044"},
        {Market::otc, "電機機械", "045"},
        {Market::otc, "化學工業", "047"},
        {Market::otc, "鋼鐵工業", "050"},
        {Market::otc, "電子工業", "053"},
        {Market::otc, "櫃買電子類指數", "053"},
        {Market::otc, "建材營造", "055"},
        {Market::otc, "航運業", "056"},
        {Market::otc, "觀光事業", "057"},
        {Market::otc, "觀光餐旅", "057"},
        {Market::otc, "金融業", "058"},
        {Market::otc, "半導體業", ""},
        {Market::otc, "水泥類指數", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(index_code(c.market, c.name), c.code) << c.name;
}

TEST(DayWriter, ListsFillTheMastersTheClassesAndTheProfiles) {
    DataFolder f;
    f.add_stock("9999", "舊名");
    write_lists(f.data(),
                {{"2330", "台積電", Market::listed, "半導體業", "19940905", true},
                 {"2303", "聯電", Market::listed, "半導體業", "19850716", true},
                 {"2308", "台達電", Market::listed, "電子零組件業", "19880119", true},
                 {"6488", "環球晶", Market::otc, "半導體業", "20150925", true},
                 {"030001", "權證", Market::listed, "", "", false}},
                {{"2330", 259303804580, "19870221", "19940905", "中國信託商業銀行代理部", "魏哲家", "魏哲家", "黃仁昭",
                  "03-5636688", "www.tsmc.com"}});
    const Row n = Row(f, db::Database::user, "select * from stkname where stk_no = ?", {"6488"});
    EXPECT_EQ(n["market"], "2");
    EXPECT_TRUE(Row(f, db::Database::comb, "select * from stkname where stk_no = ?", {"9999"}).found);
    EXPECT_FALSE(Row(f, db::Database::comb, "select * from stkname where stk_no = ?", {"030001"}).found);
    const Row c = Row(f, db::Database::user, "select * from class_def where cls_no = ?", {"23"});
    EXPECT_EQ(c["cls_name"], "半導體業");
    const Row p = Row(f, db::Database::comb, "select * from profile where stk_no = ?", {"2330"});
    EXPECT_DOUBLE_EQ(p.num("fd1"), 2593.0380458);
    EXPECT_EQ(p["fd2"], "76/02/21");
    EXPECT_EQ(p["fd3"], "83/09/05");
    EXPECT_EQ(p["fd10"], "www.tsmc.com");
    EXPECT_EQ(p["fd8"], "NULL");
}

}  // namespace
}  // namespace data::exchange
