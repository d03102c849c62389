// The readers of the listed market's reports (TWSE). Each finds its table
// and columns by their header names, checks every row and the echoed date,
// and fills its part of the MarketDay only when the whole answer was read.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "data/exchange/page_reading.h"

namespace data::exchange::detail {

namespace {

// "764(14)" -> 764 and 14; "132(0)"; "2,052(69)"; a count without a
// parenthesis gives only the first.
std::pair<Figure, Figure> count_pair(const std::string& text) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos) return {page_figure(text), std::nullopt};
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) return {std::nullopt, std::nullopt};
    return {page_figure(text.substr(0, open)), page_figure(text.substr(open + 1, close - open - 1))};
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The change of a quote from MI_INDEX's sign cell and its unsigned 漲跌價差.
void set_change(Quote& q, PageSign sign, Figure diff) {
    switch (sign) {
    case PageSign::up: q.change = diff; break;
    case PageSign::down: q.change = diff ? Figure(-*diff) : std::nullopt; break;
    case PageSign::flat: q.change = diff; break;
    case PageSign::no_compare: q.no_compare = true; break;
    case PageSign::unknown: break;
    }
}

// The price and return indices of MI_INDEX (tables with 指數 and 收盤指數).
std::vector<IndexDay> read_index_tables(const OpenedPage& page) {
    std::vector<IndexDay> out;
    std::unordered_map<std::string, bool> seen;
    for (const PageTable& t : page.tables) {
        if (!t.has("指數") || !t.has("收盤指數")) continue;
        const int name = t.need("指數"), close = t.need("收盤指數");
        const int sign = t.column("漲跌(+/-)"), points = t.column("漲跌點數");
        for (std::size_t i = 0; i < t.rows(); ++i) {
            const auto& r = t.row(i);
            IndexDay d;
            d.name = name_at(r, name);
            if (d.name.empty() || !seen.emplace(d.name, true).second) continue;
            d.close = figure_at(r, close);
            const Figure p = figure_at(r, points);
            const PageSign s = sign >= 0 ? read_sign_cell(text_at(r, sign)) : PageSign::unknown;
            if (s == PageSign::up || s == PageSign::flat) d.change = p;
            if (s == PageSign::down && p) d.change = -*p;
            out.push_back(std::move(d));
        }
    }
    return out;
}

// 大盤統計資訊 and 漲跌證券數合計; false when the answer has neither.
bool read_market_tables(const OpenedPage& page, MarketTotals& totals) {
    bool found = false;
    if (const PageTable* t = page.table_with({"成交統計"})) {
        const int label = t->need("成交統計"), amount = t->need("成交金額(元)"), shares = t->need("成交股數(股)"),
                  trades = t->need("成交筆數");
        for (std::size_t i = 0; i < t->rows(); ++i) {
            const auto& r = t->row(i);
            if (!starts_with(name_at(r, label), "證券合計")) continue;
            totals.amount = figure_at(r, amount);
            totals.shares = figure_at(r, shares);
            totals.trades = figure_at(r, trades);
            found = true;
        }
    }
    if (const PageTable* t = page.table_with({"類型", "股票"})) {
        const int label = t->need("類型"), shares = t->need("股票");
        for (std::size_t i = 0; i < t->rows(); ++i) {
            const auto& r = t->row(i);
            const std::string l = name_at(r, label);
            const auto [n, limit] = count_pair(name_at(r, shares));
            if (starts_with(l, "上漲")) {
                totals.up = n;
                totals.up_limit = limit;
            } else if (starts_with(l, "下跌")) {
                totals.down = n;
                totals.down_limit = limit;
            } else if (starts_with(l, "持平")) {
                totals.unchanged = n;
            } else if (starts_with(l, "未成交")) {
                totals.untraded = n;
            }
            found = true;
        }
    }
    return found;
}

// The per-share table of a report: the first table holding `code` and
// `figure`; refused when a table holds the code column without the figure.
const PageTable& share_table(const OpenedPage& page, std::string_view code, std::string_view figure) {
    if (const PageTable* t = page.table_with({code, figure})) return *t;
    if (const PageTable* t = page.table_with({code})) t->need(figure);
    refuse("找不到含「" + std::string(code) + "」與「" + std::string(figure) + "」的表");
}

}  // namespace

Answer read_twse_quotes(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::twse_quotes, body, asked, Echo::envelope, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, "證券代號", "收盤價");
                            const int code = t.need("證券代號"), name = t.need("證券名稱"), shares = t.need("成交股數"),
                                      trades = t.need("成交筆數"), amount = t.need("成交金額"), open = t.need("開盤價"),
                                      high = t.need("最高價"), low = t.need("最低價"), close = t.need("收盤價"),
                                      sign = t.need("漲跌(+/-)"), diff = t.need("漲跌價差"), pe = t.column("本益比");
                            std::vector<Quote> quotes;
                            quotes.reserve(t.rows());
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                Quote q;
                                q.code = name_at(r, code);
                                if (!kept_code(q.code)) {
                                    a.left_out += !q.code.empty();
                                    continue;
                                }
                                q.name = name_at(r, name);
                                q.open = figure_at(r, open);
                                q.high = figure_at(r, high);
                                q.low = figure_at(r, low);
                                q.close = figure_at(r, close);
                                set_change(q, read_sign_cell(text_at(r, sign)), figure_at(r, diff));
                                q.shares = figure_at(r, shares);
                                q.amount = figure_at(r, amount);
                                q.trades = figure_at(r, trades);
                                q.pe = figure_at(r, pe);
                                quotes.push_back(std::move(q));
                            }
                            std::vector<IndexDay> indices = read_index_tables(page);
                            MarketTotals totals;
                            const bool has_totals = read_market_tables(page, totals);
                            a.rows = static_cast<int>(quotes.size());
                            day.quotes = std::move(quotes);
                            day.has_quotes = true;
                            if (!indices.empty()) {
                                merge_indices(day.indices, std::move(indices));
                                day.has_indices = true;
                            }
                            if (has_totals) {
                                day.totals = totals;
                                day.has_totals = true;
                            }
                        });
}

namespace {

// T86's layouts as the exchange has published them: 12 columns (2012), 16
// (the dealers split into 自行買賣 and 避險, 2014), 19 (foreign dealers apart
// from the other foreign investors, late 2017).
const std::vector<std::string>& t86_layout(std::size_t which) {
    static const std::vector<std::string> layouts[] = {
        {"證券代號", "證券名稱", "外資買進股數", "外資賣出股數", "外資買賣超股數", "投信買進股數", "投信賣出股數",
         "投信買賣超股數", "自營商買賣超股數", "自營商買進股數", "自營商賣出股數", "三大法人買賣超股數"},
        {"證券代號", "證券名稱", "外資買進股數", "外資賣出股數", "外資買賣超股數", "投信買進股數", "投信賣出股數",
         "投信買賣超股數", "自營商買賣超股數", "自營商買進股數(自行買賣)", "自營商賣出股數(自行買賣)",
         "自營商買賣超股數(自行買賣)", "自營商買進股數(避險)", "自營商賣出股數(避險)", "自營商買賣超股數(避險)",
         "三大法人買賣超股數"},
        {"證券代號", "證券名稱", "外陸資買進股數(不含外資自營商)", "外陸資賣出股數(不含外資自營商)",
         "外陸資買賣超股數(不含外資自營商)", "外資自營商買進股數", "外資自營商賣出股數", "外資自營商買賣超股數",
         "投信買進股數", "投信賣出股數", "投信買賣超股數", "自營商買賣超股數", "自營商買進股數(自行買賣)",
         "自營商賣出股數(自行買賣)", "自營商買賣超股數(自行買賣)", "自營商買進股數(避險)", "自營商賣出股數(避險)",
         "自營商買賣超股數(避險)", "三大法人買賣超股數"},
    };
    return layouts[which];
}
constexpr std::size_t kT86Layouts = 3;

// The columns of T86's figures in a header: a pair is summed (the second -1
// when the layout has one group).
struct T86Columns {
    int code = -1;
    std::pair<int, int> f_buy, f_sale, f_diff, s_buy, s_sale;
    int t_buy = -1, t_sale = -1, t_diff = -1, s_diff = -1;
};

T86Columns t86_columns(const PageTable& t) {
    T86Columns c;
    c.code = t.need("證券代號");
    // Foreign: 外陸資 + 外資自營商 since late 2017, a single 外資 group before.
    const bool split_foreign = t.has("外陸資買進股數(不含外資自營商)");
    auto foreign = [&](const char* now, const char* dealer, const char* old) {
        return split_foreign ? std::pair{t.need(now), t.need(dealer)} : std::pair{t.need(old), -1};
    };
    c.f_buy = foreign("外陸資買進股數(不含外資自營商)", "外資自營商買進股數", "外資買進股數");
    c.f_sale = foreign("外陸資賣出股數(不含外資自營商)", "外資自營商賣出股數", "外資賣出股數");
    c.f_diff = foreign("外陸資買賣超股數(不含外資自營商)", "外資自營商買賣超股數", "外資買賣超股數");
    c.t_buy = t.need("投信買進股數");
    c.t_sale = t.need("投信賣出股數");
    c.t_diff = t.need("投信買賣超股數");
    // Dealers: 自行買賣 + 避險 since 2014, a single group before.
    const bool split_dealer = t.has("自營商買進股數(自行買賣)");
    auto dealer = [&](const char* own, const char* hedge, const char* old) {
        return split_dealer ? std::pair{t.need(own), t.need(hedge)} : std::pair{t.need(old), -1};
    };
    c.s_buy = dealer("自營商買進股數(自行買賣)", "自營商買進股數(避險)", "自營商買進股數");
    c.s_sale = dealer("自營商賣出股數(自行買賣)", "自營商賣出股數(避險)", "自營商賣出股數");
    c.s_diff = t.need("自營商買賣超股數");
    return c;
}

}  // namespace

// The columns are found by the header's names. The exchange has been seen
// to mix rows of an older layout into an answer (some 40 rows a day of 16
// columns among 19): where the header is one of T86's layouts, a row of an
// older layout's length is read by that layout's names; a row of any other
// length refuses the answer.
Answer read_twse_institutional(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::twse_institutional, body, asked, Echo::envelope, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable& t = share_table(page, "證券代號", "投信買進股數");
            const T86Columns header = t86_columns(t);
            std::vector<std::pair<std::size_t, T86Columns>> older;  // by row length
            for (std::size_t k = 0; k < kT86Layouts; ++k) {
                if (t.keys != t86_layout(k)) continue;
                for (std::size_t o = 0; o < k; ++o) {
                    PageTable layout;
                    layout.keys = t86_layout(o);
                    older.emplace_back(layout.keys.size(), t86_columns(layout));
                }
            }
            std::vector<Institutional> rows;
            rows.reserve(t.rows());
            for (std::size_t i = 0; i < t.rows(); ++i) {
                const common::JsonValue& item = t.data->items[i];
                const T86Columns* c = &header;
                if (item.is_array() && item.items.size() != t.keys.size()) {
                    for (const auto& [size, columns] : older)
                        if (item.items.size() == size) c = &columns;
                }
                const auto& r = c == &header ? t.row(i) : item.items;
                Institutional x;
                x.code = name_at(r, c->code);
                if (!kept_code(x.code)) {
                    a.left_out += !x.code.empty();
                    continue;
                }
                auto both = [&](std::pair<int, int> p) { return sum(figure_at(r, p.first), figure_at(r, p.second)); };
                x.f_buy = both(c->f_buy);
                x.f_sale = both(c->f_sale);
                x.f_diff = both(c->f_diff);
                x.t_buy = figure_at(r, c->t_buy);
                x.t_sale = figure_at(r, c->t_sale);
                x.t_diff = figure_at(r, c->t_diff);
                x.s_buy = both(c->s_buy);
                x.s_sale = both(c->s_sale);
                x.s_diff = figure_at(r, c->s_diff);
                rows.push_back(std::move(x));
            }
            a.rows = static_cast<int>(rows.size());
            day.institutional = std::move(rows);
            day.has_institutional = true;
        });
}

Answer read_twse_margin(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::twse_margin, body, asked, Echo::envelope, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable& t = share_table(page, "代號", "買進");
            // The margin and the short group repeat their names: each group is
            // found after its boundary, its names checked in order.
            for (const char* repeated : {"買進", "賣出", "前日餘額", "今日餘額"})
                if (t.count(repeated) != 2)
                    refuse("欄位「" + std::string(repeated) + "」出現 " + std::to_string(t.count(repeated)) +
                           " 次，應為 2 次（融資與融券各一）");
            check_groups(t, {"融資", "融券"}, {"融資", "融券"});
            auto group = [&](int start, const char* repay) {
                const char* names[] = {"買進", "賣出", repay, "前日餘額", "今日餘額"};
                for (int k = 0; k < 5; ++k)
                    if (start + k >= static_cast<int>(t.keys.size()) || t.keys[start + k] != names[k])
                        refuse("第 " + std::to_string(start + k + 1) + " 欄應為「" + names[k] + "」");
                const int limit = start + 5;
                if (limit >= static_cast<int>(t.keys.size()) ||
                    (t.keys[limit] != "限額" && t.keys[limit] != "次一營業日限額"))
                    refuse("第 " + std::to_string(limit + 1) + " 欄應為「限額」");
                return start;
            };
            const int m = group(t.column("買進", 0), "現金償還");
            const int s = group(t.column("買進", 1), "現券償還");
            if (s < m + 6) refuse("融券欄位與融資欄位重疊");
            const int code = t.need("代號"), note = t.column("註記");
            std::vector<Margin> rows;
            rows.reserve(t.rows());
            for (std::size_t i = 0; i < t.rows(); ++i) {
                const auto& r = t.row(i);
                Margin x;
                x.code = name_at(r, code);
                if (!kept_code(x.code)) {
                    a.left_out += !x.code.empty();
                    continue;
                }
                x.ts_buy = figure_at(r, m);
                x.ts_sale = figure_at(r, m + 1);
                x.ts_repay = figure_at(r, m + 2);
                x.ts_last = figure_at(r, m + 3);
                x.ts_today = figure_at(r, m + 4);
                x.ts_limit = figure_at(r, m + 5);
                x.ch_buy = figure_at(r, s);
                x.ch_sell = figure_at(r, s + 1);
                x.ch_repay = figure_at(r, s + 2);
                x.ch_last = figure_at(r, s + 3);
                x.ch_today = figure_at(r, s + 4);
                x.ch_limit = figure_at(r, s + 5);
                x.note = name_at(r, note);
                rows.push_back(std::move(x));
            }
            // The market totals (信用交易統計), where the answer has them.
            MarginTotals totals;
            bool has_totals = false;
            if (const PageTable* mt = page.table_with({"項目", "今日餘額"})) {
                const int label = mt->need("項目"), buy = mt->need("買進"), sell = mt->need("賣出"),
                          repay = mt->need("現金(券)償還"), last = mt->need("前日餘額"), today = mt->need("今日餘額");
                for (std::size_t i = 0; i < mt->rows(); ++i) {
                    const auto& r = mt->row(i);
                    const std::string l = name_at(r, label);
                    if (starts_with(l, "融資金額")) {
                        totals.ts_buy_amt = figure_at(r, buy);
                        totals.ts_sale_amt = figure_at(r, sell);
                        totals.ts_repay_amt = figure_at(r, repay);
                        totals.ts_last_amt = figure_at(r, last);
                        totals.ts_today_amt = figure_at(r, today);
                    } else if (starts_with(l, "融資")) {
                        totals.ts_buy_lots = figure_at(r, buy);
                        totals.ts_sale_lots = figure_at(r, sell);
                        totals.ts_repay_lots = figure_at(r, repay);
                        totals.ts_last_lots = figure_at(r, last);
                        totals.ts_today_lots = figure_at(r, today);
                    } else if (starts_with(l, "融券")) {
                        totals.ch_buy_lots = figure_at(r, buy);
                        totals.ch_sell_lots = figure_at(r, sell);
                        totals.ch_repay_lots = figure_at(r, repay);
                        totals.ch_last_lots = figure_at(r, last);
                        totals.ch_today_lots = figure_at(r, today);
                    } else {
                        continue;
                    }
                    has_totals = true;
                }
            }
            a.rows = static_cast<int>(rows.size());
            day.margin = std::move(rows);
            day.has_margin = true;
            if (has_totals) {
                day.margin_totals = totals;
                day.has_margin_totals = true;
            }
        });
}

Answer read_twse_day_trade(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::twse_day_trade, body, asked, Echo::envelope, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, "證券代號", "當日沖銷交易成交股數");
                            const int code = t.need("證券代號"), shares = t.need("當日沖銷交易成交股數");
                            std::vector<DayTrade> rows;
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                DayTrade x;
                                x.code = name_at(r, code);
                                if (!kept_code(x.code)) {
                                    a.left_out += !x.code.empty();
                                    continue;
                                }
                                x.shares = figure_at(r, shares);
                                rows.push_back(std::move(x));
                            }
                            a.rows = static_cast<int>(rows.size());
                            day.day_trade = std::move(rows);
                            day.has_day_trade = true;
                        });
}

Answer read_twse_valuation(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::twse_valuation, body, asked, Echo::envelope, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            // The columns moved about 2017 (殖利率 first, 股利年度 added): by name.
                            const PageTable& t = share_table(page, "證券代號", "本益比");
                            const int code = t.need("證券代號"), pe = t.need("本益比"), yield = t.need("殖利率(%)"),
                                      pb = t.need("股價淨值比");
                            std::vector<Valuation> rows;
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                Valuation x;
                                x.code = name_at(r, code);
                                if (!kept_code(x.code)) {
                                    a.left_out += !x.code.empty();
                                    continue;
                                }
                                x.pe = figure_at(r, pe);
                                x.yield = figure_at(r, yield);
                                x.pb = figure_at(r, pb);
                                rows.push_back(std::move(x));
                            }
                            a.rows = static_cast<int>(rows.size());
                            day.valuation = std::move(rows);
                            day.has_valuation = true;
                        });
}

Answer read_twse_foreign(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::twse_foreign, body, asked, Echo::envelope, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, "證券代號", "全體外資及陸資持有股數");
                            const int code = t.need("證券代號"), issued = t.need("發行股數"),
                                      held = t.need("全體外資及陸資持有股數"), rate = t.need("全體外資及陸資持股比率");
                            std::vector<ForeignHolding> rows;
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                ForeignHolding x;
                                x.code = name_at(r, code);
                                if (!kept_code(x.code)) {
                                    a.left_out += !x.code.empty();
                                    continue;
                                }
                                x.issued = figure_at(r, issued);
                                x.held = figure_at(r, held);
                                x.held_rate = figure_at(r, rate);
                                rows.push_back(std::move(x));
                            }
                            a.rows = static_cast<int>(rows.size());
                            day.foreign = std::move(rows);
                            day.has_foreign = true;
                        });
}

Answer read_twse_ex_rights(std::string_view body, const common::Date& asked, MarketDay& day) {
    // A date without events answers "no data": that is an empty list, not a
    // day without trading.
    return guarded_read(
        ReportId::twse_ex_rights, body, asked, Echo::rows, true, [&](const OpenedPage& page, Answer& a, bool empty) {
            std::vector<ExRight> rows;
            if (!empty) {
                const PageTable& t = share_table(page, "股票代號", "權/息");
                const int date = t.need("資料日期"), code = t.need("股票代號"), name = t.need("股票名稱"),
                          before = t.need("除權息前收盤價"), reference = t.need("除權息參考價"),
                          value = t.need("權值+息值"), kind = t.need("權/息");
                for (std::size_t i = 0; i < t.rows(); ++i) {
                    const auto& r = t.row(i);
                    check_row_date(r[date], asked, i);
                    ExRight x;
                    x.code = name_at(r, code);
                    if (!kept_code(x.code)) {
                        a.left_out += !x.code.empty();
                        continue;
                    }
                    x.name = name_at(r, name);
                    x.close_before = figure_at(r, before);
                    x.reference = figure_at(r, reference);
                    x.kind = name_at(r, kind);
                    // 權值+息值 is the cash dividend on a dividend-only day; the
                    // split of a 權息 day is on the detail page.
                    if (x.kind == "息") x.cash_dividend = figure_at(r, value);
                    rows.push_back(std::move(x));
                }
            }
            a.rows = static_cast<int>(rows.size());
            day.ex_rights = std::move(rows);
            day.has_ex_rights = true;
        });
}

Answer read_twse_index_intraday(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::twse_index_intraday, body, asked, Echo::envelope, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable* found = page.table_with({"時間", "發行量加權股價指數"});
                            if (!found) {
                                if (const PageTable* t = page.table_with({"時間"})) t->need("發行量加權股價指數");
                                refuse("缺少欄位「時間」");
                            }
                            const PageTable& t = *found;
                            const int time = t.need("時間");
                            // Index columns: every column but the time; a name given twice is read once.
                            std::vector<int> columns;
                            std::vector<IndexDay> indices;
                            {
                                std::unordered_map<std::string, bool> seen;
                                for (int c = 0; c < static_cast<int>(t.keys.size()); ++c) {
                                    if (c == time || t.keys[c].empty() || !seen.emplace(t.keys[c], true).second)
                                        continue;
                                    columns.push_back(c);
                                    IndexDay d;
                                    d.name = t.keys[c];
                                    indices.push_back(std::move(d));
                                }
                            }
                            // The 09:00:00 row is the previous close: the change is counted
                            // from it, and the day's open, high and low are taken from the
                            // rows after it.
                            std::vector<Figure> previous(columns.size());
                            std::vector<IndexSnapshot> snapshots;
                            int last_seconds = -1;
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                const std::string hms = name_at(r, time);
                                const auto d1 = hms.find(':'), d2 = hms.rfind(':');
                                std::string digits = hms;
                                digits.erase(std::remove(digits.begin(), digits.end(), ':'), digits.end());
                                const auto secs = common::seconds_from_hhmmss(digits);
                                if (d1 == std::string::npos || d1 == d2 || !secs)
                                    refuse(row_name(i) + "的時間「" + hms + "」無法辨識");
                                if (*secs <= last_seconds) refuse(row_name(i) + "的時間 " + hms + " 未依序排列");
                                last_seconds = *secs;
                                const bool opening_row = *secs == common::seconds_since_midnight(9, 0, 0);
                                IndexSnapshot snap;
                                const bool on_minute = *secs % 60 == 0;
                                if (on_minute) snap.hhmm = common::hhmm_text(*secs / 60);
                                for (std::size_t k = 0; k < columns.size(); ++k) {
                                    const Figure v = figure_at(r, columns[k]);
                                    if (!v) continue;
                                    if (on_minute) snap.values.emplace(indices[k].name, *v);
                                    if (opening_row) {
                                        previous[k] = v;
                                        continue;
                                    }
                                    IndexDay& d = indices[k];
                                    if (!d.open) d.open = v;
                                    d.high = d.high ? std::max(*d.high, *v) : *v;
                                    d.low = d.low ? std::min(*d.low, *v) : *v;
                                    d.close = v;
                                }
                                if (on_minute) snapshots.push_back(std::move(snap));
                            }
                            // Index values are in hundredths: the change to the hundredth.
                            for (std::size_t k = 0; k < columns.size(); ++k) {
                                if (indices[k].close && previous[k]) {
                                    indices[k].change = std::round((*indices[k].close - *previous[k]) * 100) / 100;
                                    indices[k].change_counted = true;
                                }
                            }
                            a.rows = static_cast<int>(t.rows());
                            merge_indices(day.indices, std::move(indices));
                            day.has_indices = true;
                            day.index_snapshots = std::move(snapshots);
                            day.has_index_snapshots = true;
                        });
}

Answer read_twse_inst_amounts(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::twse_inst_amounts, body, asked, Echo::envelope, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable* found = page.table_with({"單位名稱"});
            if (!found) refuse("缺少欄位「單位名稱」");
            const PageTable& t = *found;
            const int label = t.need("單位名稱"), buy = t.need("買進金額"), sell = t.need("賣出金額");
            std::unordered_map<std::string, std::pair<Figure, Figure>> by;
            for (std::size_t i = 0; i < t.rows(); ++i) {
                const auto& r = t.row(i);
                by[name_at(r, label)] = {figure_at(r, buy), figure_at(r, sell)};
            }
            auto get = [&](std::initializer_list<const char*> names) -> const std::pair<Figure, Figure>* {
                for (const char* n : names)
                    if (const auto it = by.find(n); it != by.end()) return &it->second;
                return nullptr;
            };
            InstitutionalAmounts x;
            // Foreign: 外資及陸資(不含外資自營商) + 外資自營商, or the older single row.
            if (const auto* f = get({"外資及陸資(不含外資自營商)"})) {
                const auto* fd = get({"外資自營商"});
                x.f_buy = sum(f->first, fd ? fd->first : std::nullopt);
                x.f_sale = sum(f->second, fd ? fd->second : std::nullopt);
            } else if (const auto* f1 = get({"外資及陸資", "外資"})) {
                x.f_buy = f1->first;
                x.f_sale = f1->second;
            } else {
                refuse("缺少「外資及陸資」列");
            }
            if (const auto* t1 = get({"投信"})) {
                x.t_buy = t1->first;
                x.t_sale = t1->second;
            } else {
                refuse("缺少「投信」列");
            }
            // Dealers: 自行買賣 + 避險, or the older single row.
            const auto* own = get({"自營商(自行買賣)"});
            const auto* hedge = get({"自營商(避險)"});
            if (own || hedge) {
                x.s_buy = sum(own ? own->first : std::nullopt, hedge ? hedge->first : std::nullopt);
                x.s_sale = sum(own ? own->second : std::nullopt, hedge ? hedge->second : std::nullopt);
            } else if (const auto* s1 = get({"自營商"})) {
                x.s_buy = s1->first;
                x.s_sale = s1->second;
            } else {
                refuse("缺少「自營商」列");
            }
            a.rows = static_cast<int>(t.rows());
            day.institutional_amounts = x;
            day.has_institutional_amounts = true;
        });
}

}  // namespace data::exchange::detail
