#include "chart/online/outside_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "chart/chart_state.h"
#include "chart/online/page_scan.h"
#include "chart/online/ticks.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "platform/clock.h"

namespace chart {

namespace {

const PageScanRules& day_page_rules() {
    static const PageScanRules r{{"td"}, {"/td"}, false};
    return r;
}

const PageScanRules& tick_page_rules(TickForm form) {
    static const PageScanRules page2{{"th", "td"}, {"/th", "/td"}, false};
    static const PageScanRules page3{{"ci", "td"}, {"/ci", "/td"}, false};
    return form == TickForm::page2 ? page2 : page3;
}

// Cell n (from 1); nothing beyond the page.
const std::string* cell_at(const std::vector<std::string>& cells, std::size_t n) {
    if (n < 1 || n > cells.size()) return nullptr;
    return &cells[n - 1];
}

// A cell's number (thousands separators allowed); nothing for a cell that is
// missing or holds no number. The values are kept in single precision, so a
// number beyond its range ("1e39") is no number either.
std::optional<double> cell_number(const std::string* cell) {
    if (!cell) return std::nullopt;
    std::string t = *cell;
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    if (!common::is_numeric(t)) return std::nullopt;
    const double v = common::val(t);
    if (!std::isfinite(common::single(std::round(v * 100) / 100))) return std::nullopt;
    return v;
}

float cents(double v) { return static_cast<float>(std::round(v * 100) / 100); }

// Whether every value of a page's bar is a number and the bar is whole: a
// positive low at or below the open and the close, which are at or below
// the high, and no negative volume.
bool whole_bar(const DayPageBar& b) {
    for (const float v : {b.open, b.high, b.low, b.close, b.change, b.volume})
        if (!std::isfinite(v)) return false;
    if (b.low <= 0 || b.volume < 0) return false;
    return b.open >= b.low && b.close >= b.low && b.open <= b.high && b.close <= b.high;
}

// A page that was read but gave nothing to keep, for whoever looks into a
// feed that stays empty.
void log_refused_page(const std::string& url, const char* what) {
    std::fprintf(stderr, "outside page %s: %s\n", url.c_str(), what);
}

bool starts_with(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// "yyyy/mm/dd" at the start of a cell.
std::optional<common::Date> slash_date(const std::string& t) {
    if (t.size() < 10 || t[4] != '/' || t[7] != '/') return std::nullopt;
    const std::string digits = t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const auto d = common::date_from_ad_text(digits);
    if (!d || !common::is_valid(*d) || d->year <= common::kRocYearOffset) return std::nullopt;
    return d;
}

// "hh:mm:ss" -> "hhmm"; form 3 writes 13:xx as 01:xx.
std::optional<std::string> tick_hhmm(const std::string& t, TickForm form) {
    if (t.size() != 8 || t[2] != ':' || t[5] != ':') return std::nullopt;
    std::string hhmm = t.substr(0, 2) + t.substr(3, 2);
    if (!std::all_of(hhmm.begin(), hhmm.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    if (form == TickForm::page3 && starts_with(hhmm, "01")) hhmm = "13" + hhmm.substr(2);
    return hhmm;
}

bool is_time_cell(const std::string& t) { return t.size() == 8 && t[2] == ':' && t[5] == ':'; }

// The slot (1..54) of a trade at hhmm from 09:00 on; trades from 13:25 on
// land in the last slot.
std::optional<int> trade_slot(const std::string& hhmm) {
    const auto m = common::minutes_from_hhmm(hhmm);
    if (!m || *m < 9 * 60) return std::nullopt;
    return std::min((*m - 9 * 60) / 5 + 1, common::kFiveMinuteSlots);
}

bool ends_with(const std::string& s, std::string_view p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// The byte position `count` characters (UTF-8) after byte `pos`.
std::size_t skip_chars(const std::string& t, std::size_t pos, std::size_t count) {
    for (std::size_t k = 0; k < count && pos < t.size(); ++k) {
        ++pos;
        while (pos < t.size() && (static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) ++pos;
    }
    return pos;
}

// Month and day of "m/d" (blanks around allowed) in `year`, as a date key.
std::optional<std::string> month_day_key(int year, const std::string& month, const std::string& day) {
    const std::string m = common::trim(month), d = common::trim(day);
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 2 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(m) || !digits(d)) return std::nullopt;
    const common::Date date{year, std::stoi(m), std::stoi(d)};
    if (!common::is_valid(date) || year <= common::kRocYearOffset) return std::nullopt;
    try {
        return common::date_key(date);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The cell number (from 1) of the first cell whose text is `text`; 0 when none.
std::size_t cell_named(const std::vector<std::string>& cells, std::string_view text) {
    for (std::size_t i = 1; i <= cells.size(); ++i)
        if (cells[i - 1] == text) return i;
    return 0;
}

// Where the rows of a tick page begin: its first time cell.
std::optional<TickRowsLayout> tick_rows_layout(const std::vector<std::string>& cells, TickForm form) {
    for (std::size_t i = 1; i <= cells.size(); ++i)
        if (is_time_cell(cells[i - 1]))
            return TickRowsLayout{i, form == TickForm::page2 ? 6u : 7u, form == TickForm::page3};
    return std::nullopt;
}

// sum_tick_rows_at; `spoiled` is set when a new trade's price or volume, or a
// slot's sum, is no number.
std::optional<int> sum_ticks(const std::vector<std::string>& cells, const TickRowsLayout& layout,
                             const std::string& resume_hhmm, MinBars& bars, bool& spoiled) {
    const std::size_t stride = layout.stride;
    const std::size_t n = cells.size();
    const std::size_t t = layout.first_cell;
    const auto resume_slot = resume_hhmm.empty() ? std::optional<int>(1) : common::slot_from_start_hhmm(resume_hhmm);
    if (!resume_slot || t == 0 || stride == 0) return std::nullopt;
    const TickForm form = layout.twelve_hour ? TickForm::page3 : TickForm::page2;
    // The rows newest first, down to the first one older than the resume time.
    std::vector<std::string> times;  // accepted rows' hhmm, newest first
    for (std::size_t j = t; j + 5 <= n; j += stride) {
        const auto hhmm = tick_hhmm(cells[j - 1], form);
        if (!hhmm || *hhmm < resume_hhmm) break;
        times.push_back(*hhmm);
    }
    if (times.empty()) return std::nullopt;
    // Every new trade's price and volume, oldest first.
    struct Trade {
        int slot;
        double price, volume;
    };
    std::vector<Trade> trades;
    for (std::size_t r = times.size(); r-- > 0;) {
        const std::size_t k = t + r * stride;
        if (k < 7) break;  // rows begin at cell 7 at the earliest
        if (common::val(times[r]) >= 1400) break;
        const auto slot = trade_slot(times[r]);
        if (!slot) continue;
        const auto price = cell_number(cell_at(cells, k + 3));
        const auto volume = cell_number(cell_at(cells, k + 5));
        if (!price || !volume || *price <= 0 || *volume < 0) {
            spoiled = true;
            return std::nullopt;
        }
        trades.push_back({*slot, *price, *volume});
    }
    MinBars summed = bars;
    for (int m = *resume_slot; m < kSlotColumns; ++m) summed[static_cast<std::size_t>(m)] = {};
    for (const Trade& tr : trades) {
        auto& b = summed[static_cast<std::size_t>(tr.slot)];
        const auto p = static_cast<float>(tr.price);
        if (b[mb_open] <= 0) {
            b = {static_cast<float>(common::val(common::slot_start_hhmm(tr.slot))),
                 p,
                 p,
                 p,
                 p,
                 static_cast<float>(tr.volume)};
        } else {
            b[mb_high] = std::max(b[mb_high], p);
            b[mb_low] = std::min(b[mb_low], p);
            b[mb_close] = p;
            b[mb_volume] += static_cast<float>(tr.volume);
        }
    }
    // Volumes that add up beyond the single-precision range make no slot.
    for (const auto& b : summed) {
        for (const float v : b) {
            if (!std::isfinite(v)) {
                spoiled = true;
                return std::nullopt;
            }
        }
    }
    bars = summed;
    return *resume_slot;
}

// A page of trades summed into min_bars and written for the shown stock;
// `page` names it in the log.
void store_tick_rows(ChartWork& s, const ChartShared& shared, const std::vector<std::string>& cells,
                     const TickRowsLayout& layout, const std::string& resume_hhmm, const std::string& date_key,
                     bool keep_busier_rows, const std::string& page) {
    const auto code = feed_table_code(shared.cur_stk);
    if (!code || date_key.empty()) return;
    bool spoiled = false;
    const auto first = sum_ticks(cells, layout, resume_hhmm, s.feed.min_bars, spoiled);
    if (spoiled) log_refused_page(page, "a trade's price or volume is no number; no slot kept");
    if (!first) return;
    store_min_bars(s, *code, date_key, *first, common::kFiveMinuteSlots, keep_busier_rows);
}

void parse_tick_page(ChartWork& s, const ChartShared& shared, const std::vector<std::string>& cells, TickForm form,
                     const std::string& page) {
    if (!feed_table_code(shared.cur_stk)) return;
    std::string date_key;
    if (form == TickForm::page3) {
        date_key = tick_page_date_key(cells).value_or("");
    } else {
        date_key = s.feed.page_date.empty() ? get_quote_date(s) : s.feed.page_date;
    }
    const auto layout = tick_rows_layout(cells, form);
    if (!layout) return;
    const std::string resume = s.feed.resume_hhmm.empty() ? "0900" : s.feed.resume_hhmm;
    store_tick_rows(s, shared, cells, *layout, resume, date_key, false, page);
}

const PageScanRules& both_case_td_rules() {
    static const PageScanRules r{{"td", "TD"}, {"/td", "/TD"}, false};
    return r;
}

const PageScanRules& upper_th_td_rules() {
    static const PageScanRules r{{"TH", "TD"}, {"/TH", "/TD"}, false};
    return r;
}

// read_day_page; `spoiled` is set when the page has its cells but a value is
// no number or the bar is not whole.
std::optional<DayPageBar> day_page_bar(const std::vector<std::string>& cells, bool& spoiled) {
    const std::size_t n = cells.size();
    std::size_t d = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::string& t = cells[i - 1];
        if (t.size() >= 5 && starts_with(t, "20") && t[4] == '/') {
            d = i;
            break;
        }
    }
    if (d == 0 || d >= n) return std::nullopt;
    const auto date = slash_date(cells[d - 1]);
    if (!date) return std::nullopt;
    std::size_t h = 0;
    for (std::size_t i = d + 6; i <= n; ++i) {
        if (cells[i - 1] == "漲跌幅") {
            h = i;
            break;
        }
    }
    if (h == 0) return std::nullopt;
    spoiled = true;
    const auto open = cell_number(cell_at(cells, h + 17));
    const auto high = cell_number(cell_at(cells, h + 18));
    const auto low = cell_number(cell_at(cells, h + 25));
    const auto close = cell_number(cell_at(cells, h + 3));
    const auto volume = cell_number(cell_at(cells, h + 5));
    if (!open || !high || !low || !close || !volume) return std::nullopt;
    double change = 0;
    const std::string* c = cell_at(cells, h + 4);
    if (!c) return std::nullopt;
    for (const auto& [mark, sign] : {std::pair<std::string_view, double>{"▲", 1.0}, {"▼", -1.0}}) {
        if (!starts_with(*c, mark)) continue;
        const std::string rest = c->substr(mark.size());
        const auto amount = cell_number(&rest);
        if (!amount) return std::nullopt;
        change = sign * *amount;
    }
    DayPageBar b;
    b.date = (date->year - common::kRocYearOffset) * 10000 + date->month * 100 + date->day;
    b.open = cents(*open);
    b.high = cents(*high);
    b.low = cents(*low);
    b.close = cents(*close);
    b.change = cents(change);
    b.volume = cents(*volume);
    if (!whole_bar(b)) return std::nullopt;
    spoiled = false;
    return b;
}

}  // namespace

std::optional<DayPageBar> read_day_page(const std::vector<std::string>& cells) {
    bool spoiled = false;
    return day_page_bar(cells, spoiled);
}

void fetch_day_page(ChartWork& s, ChartDocument& doc, const ChartShared& shared, const std::string& url) {
    const auto cells = fetch_page_cells(url, "tmp1", day_page_rules());
    const auto code = feed_table_code(shared.cur_stk);
    if (cells && code) {
        bool spoiled = false;
        if (const auto b = day_page_bar(*cells, spoiled)) {
            doc.today_bar = {static_cast<float>(b->date),          b->open,  b->high, b->low, b->close, b->change,
                             static_cast<float>(std::stoi(*code)), b->volume};
            if (s.quote_date.empty()) s.quote_date = std::to_string(b->date);
        } else if (spoiled) {
            log_refused_page(url, "a value is no number or the bar is not whole; today's bar left as it was");
        }
    }
    s.dl_busy = 0;
}

std::optional<int> sum_tick_rows(const std::vector<std::string>& cells, TickForm form, const std::string& resume_hhmm,
                                 MinBars& bars) {
    const auto layout = tick_rows_layout(cells, form);
    if (!layout) return std::nullopt;
    return sum_tick_rows_at(cells, *layout, resume_hhmm, bars);
}

std::optional<int> sum_tick_rows_at(const std::vector<std::string>& cells, const TickRowsLayout& layout,
                                    const std::string& resume_hhmm, MinBars& bars) {
    bool spoiled = false;
    return sum_ticks(cells, layout, resume_hhmm, bars, spoiled);
}

std::optional<std::string> tick_page_date_key(const std::vector<std::string>& cells) {
    if (cells.empty()) return std::nullopt;
    const auto d = slash_date(cells[0]);
    if (!d) return std::nullopt;
    try {
        return common::date_key(*d);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void fetch_tick_page2(ChartWork& s, const ChartShared& shared, const std::string& url) {
    const TickForm form = s.quote_host == 1 ? TickForm::page3 : TickForm::page2;
    if (const auto cells = fetch_page_cells(url, "tmp7", tick_page_rules(form))) {
        try {
            parse_tick_page(s, shared, *cells, form, url);
        } catch (const std::exception&) {
            // A page that cannot be written leaves the stored rows.
        }
    }
    s.dl_busy = 0;
}

// ---- the older page readers

std::optional<DayPageBar> read_day_quote_alt(const std::vector<std::string>& cells, const std::string& quote_date) {
    const std::size_t n = cells.size();
    std::size_t h = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (starts_with(cells[i - 1], "昨收")) {
            h = i;
            break;
        }
    }
    if (h == 0 || h + 1 >= n) return std::nullopt;
    if (quote_date.empty() || !common::is_numeric(quote_date)) return std::nullopt;
    const double day = common::val(quote_date);
    if (!(day >= std::numeric_limits<int>::min() && day <= std::numeric_limits<int>::max())) return std::nullopt;
    const auto date = common::date_from_number(static_cast<int>(day));
    if (!date) return std::nullopt;
    const auto change = cell_number(cell_at(cells, h + 1));
    const auto volume = cell_number(cell_at(cells, h + 2));
    const auto open = cell_number(cell_at(cells, h + 7));
    const auto high = cell_number(cell_at(cells, h + 8));
    const auto low = cell_number(cell_at(cells, h + 9));
    const auto prev = cell_number(cell_at(cells, h + 10));
    if (!change || !volume || !open || !high || !low || !prev) return std::nullopt;
    DayPageBar b;
    b.date = common::date_number(*date);
    b.open = cents(*open);
    b.high = cents(*high);
    b.low = cents(*low);
    b.close = cents(*prev + *change);
    b.change = cents(*change);
    b.volume = cents(*volume);
    if (!whole_bar(b)) return std::nullopt;
    return b;
}

void parse_day_quote_alt(ChartWork& s, ChartDocument& doc, const ChartShared& shared) {
    const auto cells = scan_root_file_cells("tmp1.txt", upper_th_td_rules());
    const auto code = feed_table_code(shared.cur_stk);
    if (cells && code) {
        if (const auto b = read_day_quote_alt(*cells, s.quote_date)) {
            doc.today_bar = {static_cast<float>(b->date),          b->open,  b->high, b->low, b->close, b->change,
                             static_cast<float>(std::stoi(*code)), b->volume};
        }
    }
    s.dl_busy = 0;
}

std::optional<std::string> detail_page_date_key(const std::vector<std::string>& cells, bool host1) {
    constexpr std::string_view kDateLabel = "日期：";
    const int year = platform::clock().now().year();
    for (const std::string& c : cells) {
        if (host1 ? !starts_with(c, "資料日期") : !ends_with(c, "成交明細")) continue;
        const std::size_t at = c.find(kDateLabel);
        if (at == std::string::npos) return std::nullopt;
        if (host1) {
            // Ten characters from seven after the start of the label: the
            // three of the label and the ROC year with its "/" come first.
            const std::size_t from = skip_chars(c, at, 7);
            const std::string ten = c.substr(from, skip_chars(c, from, 10) - from);
            const std::size_t slash = ten.find('/');
            if (slash == std::string::npos) return std::nullopt;
            return month_day_key(year, ten.substr(0, slash), ten.substr(slash + 1, 2));
        }
        const std::size_t from = at + kDateLabel.size();
        const std::size_t to = c.find("列出前", from);
        if (to == std::string::npos) return std::nullopt;
        const std::string md = c.substr(from, to - from);
        const std::size_t slash = md.find('/');
        if (slash == std::string::npos) return std::nullopt;
        return month_day_key(year, md.substr(0, slash), md.substr(slash + 1));
    }
    return std::nullopt;
}

namespace {

void parse_detail_cells(ChartWork& work, const ChartShared& shared, const std::vector<std::string>& cells, bool host1) {
    const auto key = detail_page_date_key(cells, host1);
    const std::size_t header = cell_named(cells, host1 ? "單     量(張)" : "單　量(張)");
    if (!key || header == 0) return;
    store_tick_rows(work, shared, cells, {header + 1, 6, false}, "", *key, true, "trade detail page");
}

}  // namespace

void parse_detail_page(ChartWork& work, const ChartShared& shared, const std::vector<std::string>& cells) {
    parse_detail_cells(work, shared, cells, false);
}

void parse_detail_page_host1(ChartWork& work, const ChartShared& shared, const std::vector<std::string>& cells) {
    std::vector<std::string> kept;
    for (const std::string& c : cells)
        if (c != "&nbsp;" && !starts_with(c, "&#")) kept.push_back(c);
    parse_detail_cells(work, shared, kept, true);
}

void fetch_detail_page(ChartWork& s, const ChartShared& shared, const std::string& url) {
    if (const auto cells = fetch_page_cells(url, "tmp5", both_case_td_rules())) {
        try {
            if (s.quote_host == 1) parse_detail_page_host1(s, shared, *cells);
            else parse_detail_page(s, shared, *cells);
        } catch (const std::exception&) {
            // A page that cannot be written leaves the stored rows.
        }
    }
    s.dl_busy = 0;
}

void parse_tick_page_cum(ChartWork& s, const ChartShared& shared) {
    if (const auto cells = scan_root_file_cells("tmp7.txt", both_case_td_rules())) {
        try {
            const std::size_t header = cell_named(*cells, "累計量(張)");
            if (header != 0) {
                const std::string date_key = s.feed.page_date.empty() ? get_quote_date(s) : s.feed.page_date;
                const std::string resume = s.feed.resume_hhmm.empty() ? "0900" : s.feed.resume_hhmm;
                store_tick_rows(s, shared, *cells, {header + 1, 7, false}, resume, date_key, false, "tmp7.txt");
            }
        } catch (const std::exception&) {
            // A page that cannot be written leaves the stored rows.
        }
    }
    s.dl_busy = 0;
}

void parse_index_page(ChartWork& work, const std::vector<std::string>& cells) {
    constexpr std::string_view kMark = "大盤走勢圖";
    for (const std::string& c : cells) {
        if (!ends_with(c, kMark)) continue;
        const std::string t = common::trim(c.substr(0, c.size() - kMark.size()));
        const std::size_t a = t.find('/');
        const std::size_t b = a == std::string::npos ? a : t.find('/', a + 1);
        if (b == std::string::npos || a != 4) return;
        const std::string year = t.substr(0, 4);
        if (!std::all_of(year.begin(), year.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return;
        const auto key = month_day_key(std::stoi(year), t.substr(a + 1, b - a - 1), t.substr(b + 1));
        if (!key) return;
        if (const auto picked = common::date_key_to_picked(*key)) work.quote_date = *picked;
        return;
    }
}

void fetch_index_page(ChartWork& work, const std::string& url) {
    if (const auto cells = fetch_page_cells(url, "tmp9", upper_th_td_rules())) parse_index_page(work, *cells);
    work.dl_busy = 0;
}

}  // namespace chart
