// The readers of the exchanges' public reports on answers in their exact
// public forms (tests/data/exchange/pages), and on the same answers changed
// the way a moved page, a wrong answer or a cut transfer changes them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data/exchange/reports.h"

using namespace data::exchange;
using common::Date;

namespace {

std::string page(const std::string& name) {
    const std::string path = std::string(TOVEK_TEST_DATA) + "/exchange/pages/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with its first `from` replaced by `to` (the test fails when `from` is not there).
std::string changed(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

Answer read(ReportId id, const std::string& body, const Date& asked, MarketDay& day) {
    day.date = asked;
    day.market = report(id).market;
    return report(id).read(body, asked, day);
}

const Date kDay{2023, 1, 30};

template <typename Row>
const Row* by_code(const std::vector<Row>& rows, const std::string& code) {
    for (const Row& r : rows)
        if (r.code == code) return &r;
    return nullptr;
}

const IndexDay* index_named(const MarketDay& day, const std::string& name) {
    for (const IndexDay& d : day.indices)
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace

TEST(ReportTable, EveryReportHasOneRowWithItsOwnNumberAndKey) {
    std::set<int> seqs;
    std::set<std::string> keys;
    for (const ReportDef& d : reports()) {
        EXPECT_TRUE(seqs.insert(d.seq).second) << d.key;
        EXPECT_TRUE(keys.insert(d.key).second) << d.key;
        EXPECT_EQ(&report(d.id), &d);
        EXPECT_EQ(report_by_seq(d.seq), &d);
        EXPECT_TRUE(common::is_valid(d.first_day)) << d.key;
        EXPECT_NE(d.read, nullptr);
        EXPECT_EQ(d.market == Market::listed, d.site == Site::twse) << d.key;
    }
    EXPECT_EQ(reports().size(), static_cast<std::size_t>(ReportId::tpex_summary) + 1);
    // The numbers are kept in the users' download logs: they never change.
    EXPECT_EQ(report(ReportId::twse_quotes).seq, 5100);
    EXPECT_EQ(report(ReportId::tpex_quotes).seq, 5200);
    EXPECT_EQ(report(ReportId::tpex_summary).seq, 5270);
    EXPECT_EQ(report_by_seq(4999), nullptr);
    // A day asks for the quotes of both markets first.
    EXPECT_EQ(reports()[0].id, ReportId::twse_quotes);
    EXPECT_EQ(reports()[1].id, ReportId::tpex_quotes);
    EXPECT_EQ(report(ReportId::twse_quotes).first_day, (Date{2004, 2, 11}));
}

TEST(TwseReaders, QuotesIndicesAndTotalsOfOneDay) {
    MarketDay day;
    const Answer a = read(ReportId::twse_quotes, page("twse_mi_index_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.rows, 4);
    EXPECT_EQ(a.left_out, 1);  // 00631L
    ASSERT_TRUE(day.has_quotes);
    const Quote* q = by_code(day.quotes, "2330");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->name, "台積電");
    EXPECT_EQ(q->open, 542.0);
    EXPECT_EQ(q->high, 543.0);
    EXPECT_EQ(q->low, 534.0);
    EXPECT_EQ(q->close, 543.0);
    EXPECT_EQ(q->change, 40.0);
    EXPECT_EQ(q->shares, 148413161.0);
    EXPECT_EQ(q->amount, 80057158264.0);
    EXPECT_EQ(q->trades, 153125.0);
    EXPECT_EQ(q->pe, 15.88);
    EXPECT_EQ(by_code(day.quotes, "0050")->change, -1.35);
    // Volume without a price: odd lots only.
    const Quote* odd = by_code(day.quotes, "9918");
    EXPECT_FALSE(odd->close.has_value());
    EXPECT_FALSE(odd->open.has_value());
    EXPECT_EQ(odd->shares, 110.0);
    EXPECT_EQ(odd->change, 0.0);
    EXPECT_FALSE(odd->no_compare);

    ASSERT_TRUE(day.has_indices);
    const IndexDay* taiex = index_named(day, "發行量加權股價指數");
    ASSERT_NE(taiex, nullptr);
    EXPECT_EQ(taiex->close, 15493.82);
    EXPECT_EQ(taiex->change, 560.89);

    ASSERT_TRUE(day.has_totals);
    EXPECT_EQ(day.totals.amount, 329699937414.0);
    EXPECT_EQ(day.totals.shares, 3873755290.0);
    EXPECT_EQ(day.totals.trades, 1966197.0);
    EXPECT_EQ(day.totals.up, 764.0);
    EXPECT_EQ(day.totals.up_limit, 14.0);
    EXPECT_EQ(day.totals.down, 132.0);
    EXPECT_EQ(day.totals.down_limit, 0.0);
    EXPECT_EQ(day.totals.unchanged, 68.0);
    EXPECT_EQ(day.totals.untraded, 9.0);
}

TEST(TwseReaders, InstitutionalTradingInItsThreeLayouts) {
    struct Case {
        const char* file;
        Date date;
        Figure f_buy, f_sale, f_diff, t_buy, t_sale, t_diff, s_buy, s_sale, s_diff;
    };
    const Case cases[] = {
        // 外陸資 + 外資自營商; dealers 自行買賣 + 避險
        {"twse_t86_20230130.json", kDay, 133236588, 52595539, 80641049, 1032000, 94327, 937673, 978000 + 1227511,
         537000 + 788103, 880408},
        // one 外資 group; dealers split
        {"twse_t86_20141201.json", Date{2014, 12, 1}, 35804576, 38515962, -2711386, 0, 417000, -417000,
         1083000 + 699000, 159000 + 249000, 1374000},
        // one group each
        {"twse_t86_20120502.json", Date{2012, 5, 2}, 38841300, 32897643, 5943657, 284000, 272000, 12000, 1774000,
         1043000, 731000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MarketDay day;
        const Answer a = read(ReportId::twse_institutional, page(c.file), c.date, day);
        ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
        ASSERT_EQ(day.institutional.size(), 1u);
        const Institutional& x = day.institutional[0];
        EXPECT_EQ(x.code, "2330");
        EXPECT_EQ(x.f_buy, c.f_buy);
        EXPECT_EQ(x.f_sale, c.f_sale);
        EXPECT_EQ(x.f_diff, c.f_diff);
        EXPECT_EQ(x.t_buy, c.t_buy);
        EXPECT_EQ(x.t_sale, c.t_sale);
        EXPECT_EQ(x.t_diff, c.t_diff);
        EXPECT_EQ(x.s_buy, c.s_buy);
        EXPECT_EQ(x.s_sale, c.s_sale);
        EXPECT_EQ(x.s_diff, c.s_diff);
    }
}

// One fetcher saw rows of the 16-column layout mixed into 19-column answers:
// each is read by its own layout; a row of no layout refuses the day.
TEST(TwseReaders, InstitutionalRowsOfAnOlderLayoutAreReadByTheirOwnLength) {
    const std::string last = "\"82,459,130\"]";
    // The 2014 figures of 2330 as a second share's row of 16 columns.
    const std::string row16 =
        "[\"2317\",\"鴻海\",\"35,804,576\",\"38,515,962\",\"-2,711,386\",\"0\",\"417,000\",\"-417,000\","
        "\"1,374,000\",\"1,083,000\",\"159,000\",\"924,000\",\"699,000\",\"249,000\",\"450,000\",\"-1,754,386\"]";
    // 2012's as a third of 12.
    const std::string row12 =
        "[\"1101\",\"台泥\",\"38,841,300\",\"32,897,643\",\"5,943,657\",\"284,000\",\"272,000\",\"12,000\","
        "\"731,000\",\"1,774,000\",\"1,043,000\",\"6,686,657\"]";
    MarketDay day;
    const Answer a = read(ReportId::twse_institutional,
                          changed(page("twse_t86_20230130.json"), last, last + "," + row16 + "," + row12), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    ASSERT_EQ(day.institutional.size(), 3u);
    const Institutional* x = by_code(day.institutional, "2317");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->f_buy, 35804576.0);
    EXPECT_EQ(x->f_diff, -2711386.0);
    EXPECT_EQ(x->t_sale, 417000.0);
    EXPECT_EQ(x->s_buy, 1083000.0 + 699000.0);
    EXPECT_EQ(x->s_sale, 159000.0 + 249000.0);
    EXPECT_EQ(x->s_diff, 1374000.0);
    const Institutional* y = by_code(day.institutional, "1101");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->s_buy, 1774000.0);
    EXPECT_EQ(y->s_diff, 731000.0);
    EXPECT_EQ(by_code(day.institutional, "2330")->f_buy, 133236588.0);

    struct Refused {
        const char* name;
        std::string body;
        Date asked;
        const char* message;
    };
    const std::string row17 = row16.substr(0, row16.size() - 1) + ",\"0\"]";
    const std::string t86_2014 = page("twse_t86_20141201.json");
    const std::string row19_in_2014 =
        "[\"2317\",\"鴻海\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\","
        "\"13\",\"14\",\"15\",\"16\",\"17\"]";
    const Refused refused[] = {
        {"a row of no layout", changed(page("twse_t86_20230130.json"), last, last + "," + row17), kDay,
         "第 2 列有 17 欄，表頭有 19 欄"},
        {"a row of a newer layout than the header's",
         changed(t86_2014, "\"-1,754,386\"]", "\"-1,754,386\"]," + row19_in_2014), Date{2014, 12, 1},
         "第 2 列有 19 欄，表頭有 16 欄"},
        {"an older row under a header of no layout",
         changed(changed(page("twse_t86_20230130.json"), "\"三大法人買賣超股數\"]", "\"三大法人買賣超股數\",\"備註\"]"),
                 last, "\"82,459,130\",\"\"]," + row16),
         kDay, "第 2 列有 16 欄，表頭有 20 欄"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        MarketDay none;
        const Answer r = read(ReportId::twse_institutional, c.body, c.asked, none);
        EXPECT_EQ(r.kind, AnswerKind::refused);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_FALSE(none.has_institutional);
    }
}

TEST(TwseReaders, MarginGroupsAreTakenAfterTheirBoundary) {
    MarketDay day;
    const Answer a = read(ReportId::twse_margin, page("twse_mi_margn_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    const Margin* m = by_code(day.margin, "2330");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ts_buy, 1209.0);
    EXPECT_EQ(m->ts_sale, 2295.0);
    EXPECT_EQ(m->ts_repay, 74.0);
    EXPECT_EQ(m->ts_last, 20547.0);
    EXPECT_EQ(m->ts_today, 19387.0);
    EXPECT_EQ(m->ts_limit, 6482595.0);
    EXPECT_EQ(m->ch_buy, 56.0);
    EXPECT_EQ(m->ch_sell, 284.0);
    EXPECT_EQ(m->ch_repay, 101.0);
    EXPECT_EQ(m->ch_last, 1506.0);
    EXPECT_EQ(m->ch_today, 1633.0);
    EXPECT_EQ(m->note, "");
    ASSERT_TRUE(day.has_margin_totals);
    EXPECT_EQ(day.margin_totals.ts_today_lots, 9245371.0);
    EXPECT_EQ(day.margin_totals.ch_sell_lots, 37711.0);
    EXPECT_EQ(day.margin_totals.ts_today_amt, 184567570.0);
    // The 2026 header names the limit 次一營業日限額.
    MarketDay later;
    std::string body = page("twse_mi_margn_20230130.json");
    body = changed(body, "\"限額\"", "\"次一營業日限額\"");
    EXPECT_EQ(read(ReportId::twse_margin, body, kDay, later).kind, AnswerKind::data);
}

TEST(TwseReaders, DayTradeValuationForeignAndAmounts) {
    MarketDay day;
    Answer a = read(ReportId::twse_day_trade, page("twse_twtb4u_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.rows, 2);
    EXPECT_EQ(a.left_out, 1);
    EXPECT_EQ(by_code(day.day_trade, "2330")->shares, 21436000.0);

    a = read(ReportId::twse_valuation, page("twse_bwibbu_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    const Valuation* v = by_code(day.valuation, "2330");
    EXPECT_EQ(v->pe, 15.88);
    EXPECT_EQ(v->yield, 2.03);
    EXPECT_EQ(v->pb, 5.14);
    // The older layout, other columns in another order.
    MarketDay old;
    a = read(ReportId::twse_valuation, page("twse_bwibbu_20050902.json"), Date{2005, 9, 2}, old);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(by_code(old.valuation, "1101")->pe, 16.92);
    EXPECT_EQ(by_code(old.valuation, "1101")->yield, 5.91);
    EXPECT_FALSE(by_code(old.valuation, "1103")->pe.has_value());
    EXPECT_EQ(by_code(old.valuation, "1103")->pb, 0.99);

    a = read(ReportId::twse_foreign, page("twse_mi_qfiis_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    const ForeignHolding* f = by_code(day.foreign, "2330");
    EXPECT_EQ(f->issued, 25930380458.0);
    EXPECT_EQ(f->held, 18601100403.0);
    EXPECT_EQ(f->held_rate, 71.73);

    a = read(ReportId::twse_inst_amounts, page("twse_bfi82u_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(day.institutional_amounts.f_buy, 141839591000.0);
    EXPECT_EQ(day.institutional_amounts.t_sale, 3179424632.0);
    EXPECT_EQ(day.institutional_amounts.s_buy, 3513229470.0 + 7916547380.0);
    EXPECT_EQ(day.institutional_amounts.s_sale, 2493226260.0 + 5110315650.0);
}

TEST(TwseReaders, ExRightsRowsCarryTheirDate) {
    const Date asked{2024, 3, 4};
    MarketDay day;
    const Answer a = read(ReportId::twse_ex_rights, page("twse_twt49u_20240304.json"), asked, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.left_out, 1);  // 00690
    ASSERT_EQ(day.ex_rights.size(), 1u);
    const ExRight& x = day.ex_rights[0];
    EXPECT_EQ(x.code, "2881");
    EXPECT_EQ(x.kind, "息");
    EXPECT_EQ(x.close_before, 68.0);
    EXPECT_EQ(x.reference, 66.5);
    EXPECT_EQ(x.cash_dividend, 1.5);
    // A date without events is an empty list, not a day without trading.
    MarketDay none;
    const Answer empty = read(ReportId::twse_ex_rights, page("twse_twt49u_no_events.json"), asked, none);
    EXPECT_EQ(empty.kind, AnswerKind::data);
    EXPECT_TRUE(none.has_ex_rights);
    EXPECT_TRUE(none.ex_rights.empty());
}

TEST(TwseReaders, IntradayIndicesGiveTheDaysBarsAndMinuteSnapshots) {
    MarketDay day;
    ASSERT_EQ(read(ReportId::twse_quotes, page("twse_mi_index_20230130.json"), kDay, day).kind, AnswerKind::data);
    const Answer a = read(ReportId::twse_index_intraday, page("twse_mi_5mins_index_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    // The 09:00:00 row is the previous close: the open is the first row after it.
    const IndexDay* taiex = index_named(day, "發行量加權股價指數");
    ASSERT_NE(taiex, nullptr);
    EXPECT_EQ(taiex->open, 15210.50);
    EXPECT_EQ(taiex->high, 15493.82);
    EXPECT_EQ(taiex->low, 15190.0);
    EXPECT_EQ(taiex->close, 15493.82);
    // The published change (漲跌點數) stays: the intraday page's last row less
    // its first is 560.8899999999994 in doubles.
    EXPECT_EQ(taiex->change, 560.89);
    EXPECT_FALSE(taiex->change_counted);
    const IndexDay* elec = index_named(day, "電子類指數");
    ASSERT_NE(elec, nullptr);
    EXPECT_EQ(elec->low, 719.0);  // the "--" at 09:01:00 is no value
    // The index of the quotes page keeps its close beside the new figures.
    EXPECT_EQ(index_named(day, "電子工業類指數")->close, 747.01);
    ASSERT_TRUE(day.has_index_snapshots);
    ASSERT_EQ(day.index_snapshots.size(), 3u);
    EXPECT_EQ(day.index_snapshots[0].hhmm, "0900");
    EXPECT_EQ(day.index_snapshots[0].values.at("發行量加權股價指數"), 14932.93);
    EXPECT_EQ(day.index_snapshots[1].hhmm, "0901");
    EXPECT_EQ(day.index_snapshots[1].values.count("電子類指數"), 0u);
    EXPECT_EQ(day.index_snapshots[2].hhmm, "1330");
}

TEST(TwseReaders, ACountedIndexChangeIsToTheHundredthAndYieldsToThePublishedOne) {
    const std::string quotes = page("twse_mi_index_20230130.json");
    const std::string intraday = page("twse_mi_5mins_index_20230130.json");
    {
        SCOPED_TRACE("the intraday page alone");
        MarketDay day;
        ASSERT_EQ(read(ReportId::twse_index_intraday, intraday, kDay, day).kind, AnswerKind::data);
        const IndexDay* taiex = index_named(day, "發行量加權股價指數");
        ASSERT_NE(taiex, nullptr);
        EXPECT_EQ(taiex->change, 560.89);  // 15,493.82 - 14,932.93
        EXPECT_TRUE(taiex->change_counted);
    }
    {
        SCOPED_TRACE("the intraday page first");
        MarketDay day;
        ASSERT_EQ(read(ReportId::twse_index_intraday, intraday, kDay, day).kind, AnswerKind::data);
        ASSERT_EQ(read(ReportId::twse_quotes, quotes, kDay, day).kind, AnswerKind::data);
        const IndexDay* taiex = index_named(day, "發行量加權股價指數");
        ASSERT_NE(taiex, nullptr);
        EXPECT_EQ(taiex->change, 560.89);
        EXPECT_FALSE(taiex->change_counted);
        EXPECT_EQ(taiex->open, 15210.50);
    }
}
TEST(TpexReaders, QuotesOfBothTablesWithSignedChangesAndExRightsText) {
    MarketDay day;
    const Answer a = read(ReportId::tpex_quotes, page("tpex_quotes_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.rows, 5);
    EXPECT_EQ(a.left_out, 1);  // 00687B
    const Quote* q = by_code(day.quotes, "6488");
    EXPECT_EQ(q->close, 530.0);
    EXPECT_EQ(q->open, 505.0);
    EXPECT_EQ(q->change, 37.0);
    EXPECT_EQ(q->shares, 6115888.0);
    EXPECT_EQ(q->amount, 3179234099.0);
    EXPECT_EQ(q->trades, 6960.0);
    EXPECT_EQ(q->next_limit_up, 583.0);
    EXPECT_EQ(q->next_limit_down, 477.0);
    EXPECT_EQ(by_code(day.quotes, "8069")->change, -2.5);
    const Quote* none = by_code(day.quotes, "2724");
    EXPECT_FALSE(none->close.has_value());
    EXPECT_FALSE(none->change.has_value());
    EXPECT_FALSE(none->no_compare);
    const Quote* ex = by_code(day.quotes, "5478");
    EXPECT_TRUE(ex->no_compare);
    EXPECT_TRUE(ex->ex_mark);
    EXPECT_NE(by_code(day.quotes, "4530"), nullptr);  // 管理股票
}

TEST(TpexReaders, InstitutionalGroupsByTheirOrder) {
    MarketDay day;
    const Answer a = read(ReportId::tpex_institutional, page("tpex_institutional_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.rows, 2);
    EXPECT_EQ(a.left_out, 1);  // 006201
    const Institutional* x = by_code(day.institutional, "3105");
    // 外資及陸資合計, 投信, 自營商合計
    EXPECT_EQ(x->f_buy, 5895449.0);
    EXPECT_EQ(x->f_sale, 5090164.0);
    EXPECT_EQ(x->f_diff, 805285.0);
    EXPECT_EQ(x->t_buy, 150000.0);
    EXPECT_EQ(x->t_sale, 5000.0);
    EXPECT_EQ(x->t_diff, 145000.0);
    EXPECT_EQ(x->s_buy, 877363.0);
    EXPECT_EQ(x->s_sale, 78215.0);
    EXPECT_EQ(x->s_diff, 799148.0);
}

TEST(TpexReaders, MarginDayTradeValuationEventsIndicesAndSummary) {
    MarketDay day;
    Answer a = read(ReportId::tpex_margin, page("tpex_margin_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    const Margin* m = by_code(day.margin, "3105");
    EXPECT_EQ(m->ts_last, 3063.0);
    EXPECT_EQ(m->ts_buy, 354.0);
    EXPECT_EQ(m->ts_sale, 446.0);
    EXPECT_EQ(m->ts_repay, 22.0);
    EXPECT_EQ(m->ts_today, 2949.0);
    EXPECT_EQ(m->ts_use_rate, 2.78);
    EXPECT_EQ(m->ch_sell, 43.0);
    EXPECT_EQ(m->ch_buy, 39.0);
    EXPECT_EQ(m->ch_today, 1874.0);
    EXPECT_EQ(m->note, "*");
    ASSERT_TRUE(day.has_margin_totals);
    EXPECT_EQ(day.margin_totals.ts_today_lots, 1228888.0);
    EXPECT_EQ(day.margin_totals.ts_today_amt, 45533223.0);

    a = read(ReportId::tpex_day_trade, page("tpex_day_trade_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(by_code(day.day_trade, "6488")->shares, 1105000.0);

    a = read(ReportId::tpex_valuation, page("tpex_pe_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(by_code(day.valuation, "5347")->pe, 10.02);
    EXPECT_EQ(by_code(day.valuation, "5347")->yield, 4.46);

    MarketDay ex;
    a = read(ReportId::tpex_ex_rights, page("tpex_exdailyq_20240322.json"), Date{2024, 3, 22}, ex);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    ASSERT_EQ(ex.ex_rights.size(), 1u);
    EXPECT_EQ(ex.ex_rights[0].name, "智冠");
    EXPECT_EQ(ex.ex_rights[0].kind, "息");
    EXPECT_EQ(ex.ex_rights[0].cash_dividend, 9.0);
    EXPECT_EQ(ex.ex_rights[0].stock_per_thousand, 0.0);

    a = read(ReportId::tpex_indices, page("tpex_sectinx_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    const IndexDay* otc = index_named(day, "櫃買指數");
    EXPECT_EQ(otc->close, 193.23);
    EXPECT_EQ(otc->change, 4.73);
    EXPECT_EQ(otc->open, 189.57);
    EXPECT_EQ(otc->high, 193.25);

    a = read(ReportId::tpex_summary, page("tpex_highlight_20230130.json"), kDay, day);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(day.totals.amount, 63438e6);
    EXPECT_EQ(day.totals.shares, 634517e3);
    EXPECT_EQ(day.totals.up, 591.0);
    EXPECT_EQ(day.totals.up_limit, 10.0);
    EXPECT_EQ(day.totals.down, 135.0);
    EXPECT_EQ(day.totals.unchanged, 69.0);
    EXPECT_EQ(day.totals.untraded, 14.0);
}

TEST(Readers, AnswersWithoutDataAreToldApart) {
    struct Case {
        const char* name;
        ReportId id;
        const char* file;
        Date asked;
        AnswerKind kind;
    };
    const Case cases[] = {
        {"rwd MI_INDEX holiday: empty tables", ReportId::twse_quotes, "twse_mi_index_no_data_20230101.json",
         Date{2023, 1, 1}, AnswerKind::no_data},
        {"an empty answer", ReportId::twse_quotes, "twse_holiday_empty.json", Date{2023, 1, 1}, AnswerKind::no_data},
        {"no match without the !", ReportId::twse_margin, "twse_margin_no_data.json", Date{2023, 1, 1},
         AnswerKind::no_data},
        {"TPEx holiday", ReportId::tpex_quotes, "tpex_quotes_no_data_20230101.json", Date{2023, 1, 1},
         AnswerKind::no_data},
        {"before MI_INDEX's first day", ReportId::twse_quotes, "twse_mi_index_too_early.json", Date{2004, 2, 10},
         AnswerKind::too_early},
        {"before T86's first day", ReportId::twse_institutional, "twse_t86_too_early.json", Date{2012, 5, 1},
         AnswerKind::too_early},
        {"after today", ReportId::twse_valuation, "twse_too_late.json", Date{2099, 1, 1}, AnswerKind::too_late},
        {"the security page", ReportId::twse_quotes, "block_page.html", kDay, AnswerKind::blocked},
        {"the security page on TPEx", ReportId::tpex_quotes, "block_page.html", kDay, AnswerKind::blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketDay day;
        const Answer a = read(c.id, page(c.file), c.asked, day);
        EXPECT_EQ(a.kind, c.kind) << a.message;
        EXPECT_NE(a.message.find(report(c.id).caption), std::string::npos) << a.message;
        EXPECT_FALSE(day.has_quotes || day.has_institutional || day.has_margin || day.has_valuation);
    }
    MarketDay day;
    const Answer html = read(ReportId::twse_quotes, "<!DOCTYPE html><html><body>首頁</body></html>", kDay, day);
    EXPECT_EQ(html.kind, AnswerKind::blocked);
    EXPECT_NE(html.message.find("網頁"), std::string::npos);
}

// Each case breaks one thing the reader checks; the answer is refused with a
// message naming the report and the fault, and nothing of it is taken.
TEST(Readers, RefusedAnswersNameTheReportAndTheFaultAndFillNothing) {
    struct Case {
        const char* name;
        ReportId id;
        const char* file;
        Date asked;
        const char* from;  // the change made to the answer ("" for none)
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"a missing header", ReportId::twse_quotes, "twse_mi_index_20230130.json", kDay, "\"收盤價\"", "\"收盤\"",
         "上市每日收盤行情：缺少欄位「收盤價」"},
        {"a changed header among the columns", ReportId::twse_quotes, "twse_mi_index_20230130.json", kDay,
         "\"成交股數\",\"成交筆數\"", "\"成交量\",\"成交筆數\"", "上市每日收盤行情：缺少欄位「成交股數」"},
        {"a wrong echoed date", ReportId::twse_quotes, "twse_mi_index_20230130.json", Date{2023, 1, 31}, "", "",
         "上市每日收盤行情：回應的日期 2023/01/30 不是查詢的日期 2023/01/31"},
        {"no echoed date", ReportId::twse_institutional, "twse_t86_20230130.json", kDay, "\"date\":\"20230130\",", "",
         "上市三大法人買賣超日報：回應沒有資料日期"},
        {"a short last row", ReportId::twse_quotes, "twse_mi_index_20230130.json", kDay, ",\"132.00\",\"20\",\"0.00\"]",
         ",\"132.00\",\"20\"]", "第 5 列有 15 欄，表頭有 16 欄"},
        {"a long row", ReportId::twse_institutional, "twse_t86_20230130.json", kDay, "\"82,459,130\"]",
         "\"82,459,130\",\"0\"]", "第 1 列有 20 欄，表頭有 19 欄"},
        {"malformed JSON: a cut transfer", ReportId::twse_margin, "twse_mi_margn_20230130.json", kDay,
         "\"date\":\"20230130\"}", "\"date\":\"2023", "上市融資融券餘額：回應不是正確的 JSON"},
        {"the margin names repeated a third time", ReportId::twse_margin, "twse_mi_margn_20230130.json", kDay,
         "\"資券互抵\"", "\"買進\"", "欄位「買進」出現 3 次，應為 2 次"},
        {"the margin groups out of order", ReportId::twse_margin, "twse_mi_margn_20230130.json", kDay,
         "\"現金償還\",\"前日餘額\"", "\"前日餘額\",\"現金償還\"", "第 5 欄應為「現金償還」"},
        {"the margin group headers swapped", ReportId::twse_margin, "twse_mi_margn_20230130.json", kDay,
         "\"title\":\"融資\"}", "\"title\":\"融券\"}", "應為「融資」"},
        {"a share table without its figure", ReportId::twse_day_trade, "twse_twtb4u_20230130.json", kDay,
         "\"當日沖銷交易成交股數\",\"當日沖銷交易買進", "\"當沖股數\",\"當日沖銷交易買進",
         "缺少欄位「當日沖銷交易成交股數」"},
        {"an ex-rights row of another day", ReportId::twse_ex_rights, "twse_twt49u_20240304.json", Date{2024, 3, 4},
         "[\"113年03月04日\",\"2881\"", "[\"113年03月05日\",\"2881\"",
         "第 2 列的日期 2024/03/05 不是查詢的日期 2024/03/04"},
        {"index times out of order", ReportId::twse_index_intraday, "twse_mi_5mins_index_20230130.json", kDay,
         "\"09:00:10\"", "\"09:00:01\"", "未依序排列"},
        {"a status that is neither data nor no data", ReportId::twse_valuation, "twse_bwibbu_20230130.json", kDay,
         "\"stat\":\"OK\"", "\"stat\":\"查詢失敗\"", "交易所回應「查詢失敗」"},
        {"a TPEx table of another day", ReportId::tpex_quotes, "tpex_quotes_20230130.json", kDay,
         "\"date\":\"112/01/30\"", "\"date\":\"112/01/31\"", "上櫃股票每日收盤行情：回應的日期 2023/01/31"},
        {"a TPEx answer of another day", ReportId::tpex_margin, "tpex_margin_20230130.json", Date{2023, 1, 31}, "", "",
         "回應的日期 2023/01/30 不是查詢的日期 2023/01/31"},
        {"a TPEx group missing", ReportId::tpex_institutional, "tpex_institutional_20230130.json", kDay,
         "\"買進股數\",\"賣出股數\",\"買賣超股數\",\"三大法人", "\"甲\",\"乙\",\"丙\",\"三大法人",
         "欄位「買進股數」出現 6 次，應為 7 次"},
        {"a TPEx short row", ReportId::tpex_institutional, "tpex_institutional_20230130.json", kDay,
         "\"799,148\",\"1,749,433\"]", "\"799,148\"]", "第 2 列有 23 欄，表頭有 24 欄"},
        {"a TPEx header renamed", ReportId::tpex_margin, "tpex_margin_20230130.json", kDay, "\"券限額\"", "\"券額度\"",
         "上櫃融資融券餘額：缺少欄位「券限額」"},
        {"a summary with two rows", ReportId::tpex_summary, "tpex_highlight_20230130.json", kDay, "\"14\"]]",
         "\"14\"],[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\"]]",
         "應有一列資料"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = page(c.file);
        if (*c.from) body = changed(body, c.from, c.to);
        MarketDay day;
        day.indices.push_back(IndexDay{"前一報表的指數", 1, 2, 3, 4, 5});
        const Answer a = read(c.id, body, c.asked, day);
        EXPECT_EQ(a.kind, AnswerKind::refused);
        EXPECT_NE(a.message.find(c.message), std::string::npos) << a.message;
        EXPECT_EQ(a.message.rfind(report(c.id).caption, 0), 0u) << a.message;
        EXPECT_FALSE(day.has_quotes || day.has_institutional || day.has_margin || day.has_day_trade ||
                     day.has_valuation || day.has_foreign || day.has_ex_rights || day.has_indices ||
                     day.has_index_snapshots || day.has_totals || day.has_margin_totals ||
                     day.has_institutional_amounts);
        EXPECT_TRUE(day.quotes.empty() && day.institutional.empty() && day.margin.empty() && day.ex_rights.empty() &&
                    day.index_snapshots.empty());
        EXPECT_EQ(day.indices.size(), 1u);
    }
}

TEST(ListReaders, IsinListKeepsSharesAndEtfsOfFourCharacters) {
    std::vector<SecurityInfo> out;
    const ListAnswer a = read_isin_list(page("isin_listed.html"), Market::listed, out);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.rows, 3);
    EXPECT_EQ(a.left_out, 1);  // 00631L; the warrant's group is not read
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].code, "2330");
    EXPECT_EQ(out[1].name, "台積電");
    EXPECT_EQ(out[1].industry, "半導體業");
    EXPECT_EQ(out[1].listed_since, "19940905");
    EXPECT_EQ(out[1].market, Market::listed);
    EXPECT_TRUE(out[1].share);
    EXPECT_EQ(out[2].code, "0050");
    EXPECT_EQ(out[2].name, "元大台灣50");
    // A second list is added to the first, as the run reads both markets.
    ASSERT_EQ(read_isin_list(page("isin_listed.html"), Market::otc, out).kind, AnswerKind::data);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1].market, Market::listed);
    EXPECT_EQ(out[4].market, Market::otc);

    std::vector<SecurityInfo> none;
    EXPECT_EQ(read_isin_list(page("isin_no_data.html"), Market::otc, none).kind, AnswerKind::no_data);
    EXPECT_EQ(read_isin_list(page("block_page.html"), Market::otc, none).kind, AnswerKind::blocked);
    const std::string renamed =
        changed(page("isin_listed.html"), "\xA4\x57\xA5\xAB\xA4\xE9", "\xA4\xE9\xB4\xC1");  // 上市日 -> 日期
    const ListAnswer r = read_isin_list(renamed, Market::listed, none);
    EXPECT_EQ(r.kind, AnswerKind::refused);
    EXPECT_NE(r.message.find("缺少欄位「上市日」"), std::string::npos) << r.message;
    EXPECT_TRUE(none.empty());
}

TEST(ListReaders, CompanyProfilesByTheirKeys) {
    std::vector<CompanyProfile> out;
    const ListAnswer a = read_company_profiles(page("profiles_listed.json"), Market::listed, out);
    ASSERT_EQ(a.kind, AnswerKind::data) << a.message;
    EXPECT_EQ(a.left_out, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, "2330");
    EXPECT_EQ(out[0].capital, 259325245210.0);
    EXPECT_EQ(out[0].founded, "19870221");
    EXPECT_EQ(out[0].listed, "19940905");
    EXPECT_EQ(out[0].transfer_agent, "中國信託商業銀行代理部");
    EXPECT_EQ(out[0].phone, "03-5636688");
    EXPECT_EQ(out[0].website, "https://www.tsmc.com");

    const std::string otc = R"([{"SecuritiesCompanyCode":"6488","CompanyName":"環球晶圓股份有限公司",
        "Paidin.Capital.NTDollars":"4352370000","DateOfListing":"20150925","Chairman":"徐秀蘭"}])";
    std::vector<CompanyProfile> o;
    ASSERT_EQ(read_company_profiles(otc, Market::otc, o).kind, AnswerKind::data);
    EXPECT_EQ(o[0].code, "6488");
    EXPECT_EQ(o[0].capital, 4352370000.0);
    EXPECT_EQ(o[0].listed, "20150925");
    EXPECT_EQ(o[0].chairman, "徐秀蘭");

    // The run reads both markets' lists into one list: the second is added to the first.
    ASSERT_EQ(read_company_profiles(otc, Market::otc, out).kind, AnswerKind::data);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].code, "2330");
    EXPECT_EQ(out[1].code, "6488");

    std::vector<CompanyProfile> none;
    EXPECT_EQ(read_company_profiles("[{\"公司代號\":\"2330\"", Market::listed, none).kind, AnswerKind::refused);
    EXPECT_EQ(read_company_profiles("{\"a\":1}", Market::listed, none).kind, AnswerKind::refused);
    const ListAnswer missing = read_company_profiles("[{\"名稱\":\"台積電\"}]", Market::listed, none);
    EXPECT_EQ(missing.kind, AnswerKind::refused);
    EXPECT_NE(missing.message.find("缺少欄位「公司代號」"), std::string::npos);
    EXPECT_EQ(read_company_profiles("[]", Market::listed, none).kind, AnswerKind::no_data);
    EXPECT_TRUE(none.empty());
}
