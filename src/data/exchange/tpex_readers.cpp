// The readers of the OTC market's reports (TPEx, the site's JSON form since
// 2024). Each finds its table and columns by their header names, checks
// every row and the echoed dates (the answer's "date" and each table's),
// and fills its part of the MarketDay only when the whole answer was read.

#include <cmath>
#include <unordered_map>

#include "data/exchange/page_reading.h"

namespace data::exchange::detail {

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

const PageTable& share_table(const OpenedPage& page, std::initializer_list<std::string_view> codes,
                             std::string_view figure) {
    for (std::string_view code : codes)
        if (const PageTable* t = page.table_with({code, figure})) return *t;
    for (std::string_view code : codes)
        if (const PageTable* t = page.table_with({code})) t->need(figure);
    refuse("找不到含「" + std::string(*codes.begin()) + "」與「" + std::string(figure) + "」的表");
}

}  // namespace

Answer read_tpex_quotes(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::tpex_quotes, body, asked, Echo::tpex, false, [&](const OpenedPage& page, Answer& a, bool) {
            share_table(page, {"代號"}, "收盤");
            std::vector<Quote> quotes;
            // 上櫃股票行情 and 管理股票 are both shares of the market.
            for (const PageTable& t : page.tables) {
                if (!t.has("代號") || !t.has("收盤")) continue;
                const int code = t.need("代號"), name = t.need("名稱"), close = t.need("收盤"), change = t.need("漲跌"),
                          open = t.need("開盤"), high = t.need("最高"), low = t.need("最低"),
                          shares = t.need("成交股數"), amount = t.need("成交金額(元)"), trades = t.need("成交筆數"),
                          up = t.column("次日漲停價"), down = t.column("次日跌停價");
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
                    const PageChange ch = read_change_cell(text_at(r, change));
                    q.change = ch.value;
                    q.no_compare = ch.no_compare;
                    q.ex_mark = ch.ex_mark;
                    q.shares = figure_at(r, shares);
                    q.amount = figure_at(r, amount);
                    q.trades = figure_at(r, trades);
                    q.next_limit_up = figure_at(r, up);
                    q.next_limit_down = figure_at(r, down);
                    quotes.push_back(std::move(q));
                }
            }
            a.rows = static_cast<int>(quotes.size());
            day.quotes = std::move(quotes);
            day.has_quotes = true;
        });
}

Answer read_tpex_institutional(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::tpex_institutional, body, asked, Echo::tpex, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable& t = share_table(page, {"代號"}, "買進股數");
            // Seven groups of 買進股數, 賣出股數, 買賣超股數 under the same names:
            // 外資及陸資(不含外資自營商), 外資自營商, 外資及陸資合計, 投信,
            // 自營商(自行買賣), 自營商(避險), 自營商合計. Taken by their order.
            constexpr int kGroups = 7;
            for (const char* repeated : {"買進股數", "賣出股數", "買賣超股數"})
                if (t.count(repeated) != kGroups)
                    refuse("欄位「" + std::string(repeated) + "」出現 " + std::to_string(t.count(repeated)) +
                           " 次，應為 7 次（外資、外資自營商、外資合計、投信、自營商自行買賣、避險、自營商合計）");
            check_groups(t, {"不含外資自營商", "外資自營商", "合計", "投信", "自行買賣", "避險", "合計"},
                         {"外資", "投信", "自營"});
            int start[kGroups];
            for (int g = 0; g < kGroups; ++g) {
                start[g] = t.column("買進股數", g);
                if (t.column("賣出股數", g) != start[g] + 1 || t.column("買賣超股數", g) != start[g] + 2)
                    refuse("第 " + std::to_string(g + 1) + " 組欄位不是「買進股數、賣出股數、買賣超股數」");
            }
            const int code = t.need("代號");
            const int f = start[2], tr = start[3], s = start[6];
            std::vector<Institutional> rows;
            rows.reserve(t.rows());
            for (std::size_t i = 0; i < t.rows(); ++i) {
                const auto& r = t.row(i);
                Institutional x;
                x.code = name_at(r, code);
                if (!kept_code(x.code)) {
                    a.left_out += !x.code.empty();
                    continue;
                }
                x.f_buy = figure_at(r, f);
                x.f_sale = figure_at(r, f + 1);
                x.f_diff = figure_at(r, f + 2);
                x.t_buy = figure_at(r, tr);
                x.t_sale = figure_at(r, tr + 1);
                x.t_diff = figure_at(r, tr + 2);
                x.s_buy = figure_at(r, s);
                x.s_sale = figure_at(r, s + 1);
                x.s_diff = figure_at(r, s + 2);
                rows.push_back(std::move(x));
            }
            a.rows = static_cast<int>(rows.size());
            day.institutional = std::move(rows);
            day.has_institutional = true;
        });
}

Answer read_tpex_margin(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::tpex_margin, body, asked, Echo::tpex, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable& t = share_table(page, {"代號"}, "資餘額");
            const int code = t.need("代號"), ts_last = t.need("前資餘額(張)"), ts_buy = t.need("資買"),
                      ts_sale = t.need("資賣"), ts_repay = t.need("現償"), ts_today = t.need("資餘額"),
                      ts_rate = t.column("資使用率(%)"), ts_limit = t.need("資限額"), ch_last = t.need("前券餘額(張)"),
                      ch_sell = t.need("券賣"), ch_buy = t.need("券買"), ch_repay = t.need("券償"),
                      ch_today = t.need("券餘額"), ch_limit = t.need("券限額"), note = t.column("備註");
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
                x.ts_buy = figure_at(r, ts_buy);
                x.ts_sale = figure_at(r, ts_sale);
                x.ts_repay = figure_at(r, ts_repay);
                x.ts_last = figure_at(r, ts_last);
                x.ts_today = figure_at(r, ts_today);
                x.ts_limit = figure_at(r, ts_limit);
                x.ts_use_rate = figure_at(r, ts_rate);
                x.ch_sell = figure_at(r, ch_sell);
                x.ch_buy = figure_at(r, ch_buy);
                x.ch_repay = figure_at(r, ch_repay);
                x.ch_last = figure_at(r, ch_last);
                x.ch_today = figure_at(r, ch_today);
                x.ch_limit = figure_at(r, ch_limit);
                x.note = name_at(r, note);
                rows.push_back(std::move(x));
            }
            // The market totals: the table's summary rows 合計(張) and
            // 融資金(仟元), laid out as the fields, where the answer has them.
            MarginTotals totals;
            bool has_totals = false;
            if (const common::JsonValue* summary = t.node->find("summary"); summary && summary->is_array()) {
                for (const common::JsonValue& row : summary->items) {
                    if (!row.is_array() || row.items.size() != t.keys.size()) continue;
                    std::string label;
                    for (const common::JsonValue& c : row.items) {
                        const std::string s = clean_name(cell_text(c));
                        if (starts_with(s, "合計") || starts_with(s, "融資金")) {
                            label = s;
                            break;
                        }
                    }
                    const auto& r = row.items;
                    if (starts_with(label, "合計")) {
                        totals.ts_buy_lots = figure_at(r, ts_buy);
                        totals.ts_sale_lots = figure_at(r, ts_sale);
                        totals.ts_repay_lots = figure_at(r, ts_repay);
                        totals.ts_last_lots = figure_at(r, ts_last);
                        totals.ts_today_lots = figure_at(r, ts_today);
                        totals.ch_sell_lots = figure_at(r, ch_sell);
                        totals.ch_buy_lots = figure_at(r, ch_buy);
                        totals.ch_repay_lots = figure_at(r, ch_repay);
                        totals.ch_last_lots = figure_at(r, ch_last);
                        totals.ch_today_lots = figure_at(r, ch_today);
                        has_totals = true;
                    } else if (starts_with(label, "融資金")) {
                        totals.ts_buy_amt = figure_at(r, ts_buy);
                        totals.ts_sale_amt = figure_at(r, ts_sale);
                        totals.ts_repay_amt = figure_at(r, ts_repay);
                        totals.ts_last_amt = figure_at(r, ts_last);
                        totals.ts_today_amt = figure_at(r, ts_today);
                        has_totals = true;
                    }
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

Answer read_tpex_day_trade(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(
        ReportId::tpex_day_trade, body, asked, Echo::tpex, false, [&](const OpenedPage& page, Answer& a, bool) {
            const PageTable& t = share_table(page, {"證券代號", "代號", "股票代號"}, "當日沖銷交易成交股數");
            const int code = t.need_any({"證券代號", "代號", "股票代號"}), shares = t.need("當日沖銷交易成交股數");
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

Answer read_tpex_valuation(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::tpex_valuation, body, asked, Echo::tpex, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, {"股票代號", "代號"}, "本益比");
                            const int code = t.need_any({"股票代號", "代號"}), pe = t.need("本益比"),
                                      yield = t.need("殖利率(%)"), pb = t.need("股價淨值比");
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

Answer read_tpex_ex_rights(std::string_view body, const common::Date& asked, MarketDay& day) {
    // A date without events is an empty list, not a day without trading.
    return guarded_read(
        ReportId::tpex_ex_rights, body, asked, Echo::rows, true, [&](const OpenedPage& page, Answer& a, bool empty) {
            std::vector<ExRight> rows;
            if (!empty) {
                const PageTable& t = share_table(page, {"代號"}, "權/息");
                const int date = t.need("除權息日期"), code = t.need("代號"), name = t.need("名稱"),
                          before = t.need("除權息前收盤價"), reference = t.need("除權息參考價"), kind = t.need("權/息"),
                          cash = t.column("現金股利"), stock = t.column("每仟股無償配股");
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
                    const std::string k = name_at(r, kind);
                    x.kind = k == "除息" ? "息" : k == "除權" ? "權" : k == "除權息" ? "權息" : k;
                    x.cash_dividend = figure_at(r, cash);
                    x.stock_per_thousand = figure_at(r, stock);
                    rows.push_back(std::move(x));
                }
            }
            a.rows = static_cast<int>(rows.size());
            day.ex_rights = std::move(rows);
            day.has_ex_rights = true;
        });
}

Answer read_tpex_indices(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::tpex_indices, body, asked, Echo::tpex, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, {"類股名稱"}, "收市");
                            const int name = t.need("類股名稱"), close = t.need("收市"), change = t.need("漲跌"),
                                      open = t.need("開市"), high = t.need("最高"), low = t.need("最低");
                            std::vector<IndexDay> indices;
                            for (std::size_t i = 0; i < t.rows(); ++i) {
                                const auto& r = t.row(i);
                                IndexDay d;
                                d.name = name_at(r, name);
                                if (d.name.empty()) continue;
                                d.close = figure_at(r, close);
                                d.change = read_change_cell(text_at(r, change)).value;
                                d.open = figure_at(r, open);
                                d.high = figure_at(r, high);
                                d.low = figure_at(r, low);
                                indices.push_back(std::move(d));
                            }
                            a.rows = static_cast<int>(indices.size());
                            merge_indices(day.indices, std::move(indices));
                            day.has_indices = true;
                        });
}

Answer read_tpex_summary(std::string_view body, const common::Date& asked, MarketDay& day) {
    return guarded_read(ReportId::tpex_summary, body, asked, Echo::tpex, false,
                        [&](const OpenedPage& page, Answer& a, bool) {
                            const PageTable& t = share_table(page, {"上櫃家數"}, "本日總成交值(佰萬元)");
                            const int amount = t.need("本日總成交值(佰萬元)"), shares = t.need("本日總成交股數(仟股)"),
                                      up = t.need("上漲家數"), up_limit = t.need("漲停家數"), down = t.need("下跌家數"),
                                      down_limit = t.need("跌停家數"), flat = t.need("平盤家數"),
                                      untraded = t.need_any({"未成交(含暫停交易)家數", "未成交家數"});
                            if (t.rows() != 1) refuse("應有一列資料，卻有 " + std::to_string(t.rows()) + " 列");
                            const auto& r = t.row(0);
                            MarketTotals x;
                            // The page counts NT$ millions and thousands of shares: whole
                            // dollars and shares.
                            if (const Figure v = figure_at(r, amount)) x.amount = std::round(*v * 1e6);
                            if (const Figure v = figure_at(r, shares)) x.shares = std::round(*v * 1e3);
                            x.up = figure_at(r, up);
                            x.up_limit = figure_at(r, up_limit);
                            x.down = figure_at(r, down);
                            x.down_limit = figure_at(r, down_limit);
                            x.unchanged = figure_at(r, flat);
                            x.untraded = figure_at(r, untraded);
                            a.rows = 1;
                            day.totals = x;
                            day.has_totals = true;
                        });
}

}  // namespace data::exchange::detail
