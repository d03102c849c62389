#include "reports/frame/rep_files.h"

#include <cmath>
#include <exception>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"

namespace reports {

std::string param_file_name(int number) { return "rep" + std::to_string(number) + ".txt"; }

std::string cache_file_name(int number, int list) {
    return "rep" + std::to_string(number) + "-" + std::to_string(list) + ".txt";
}

const char* const kRepTopMessage = "排行家數必須是 1 到 1500 的整數!!";

std::string rep_top_message(int max_top) {
    return max_top == kRepSelEntries ? kRepTopMessage : "排行家數必須是 1 到 " + std::to_string(max_top) + " 的整數!!";
}

const char* const kSameDaysMessage = "起算日與最後日期不可為同一天!!";

ParamLayout param_layout(ParamKind kind) {
    switch (kind) {
    case ParamKind::ranking: return {.range_flag = true, .date2 = true, .count = true, .markets = 4};
    case ParamKind::date_only: return {};
    case ParamKind::date_market: return {.markets = 3};
    case ParamKind::date_count_market: return {.count = true, .markets = 3};
    case ParamKind::date_count: return {.count = true};
    case ParamKind::swing: return {.date2 = true, .count = true, .markets = 3, .always_range = true};
    case ParamKind::range_count: return {.range_flag = true, .date2 = true, .count = true};
    case ParamKind::range_count_market: return {.range_flag = true, .date2 = true, .count = true, .markets = 3};
    case ParamKind::day_count_market:
        return {.range_flag = true, .date2 = true, .count = true, .markets = 3, .single_day = true};
    case ParamKind::date_market_count: return {.count = true, .markets = 3, .market_first = true};
    }
    return {};
}

RepParams params_of(const RepQuery& q) {
    return {q.date, q.range ? "1" : "0", q.date2, std::to_string(q.top), std::to_string(q.market)};
}

void write_rep_params(const std::string& path, const RepParams& p, ParamKind kind) {
    const ParamLayout l = param_layout(kind);
    common::RecordWriter w;
    w.text_line(p.date);
    if (l.range_flag) w.text_line(p.range);
    if (l.date2) w.text_line(p.date2);
    if (l.markets && l.market_first) w.text_line(p.market);
    if (l.count) w.text_line(p.top);
    if (l.markets && !l.market_first) w.text_line(p.market);
    w.save(path);
}

RepParams read_rep_params(const std::string& path, ParamKind kind, RepParams base) {
    const ParamLayout l = param_layout(kind);
    common::RecordReader r = common::RecordReader::from_file(path);
    base.date = r.read_text();
    if (l.range_flag) base.range = r.read_text();
    if (l.date2) base.date2 = r.read_text();
    if (l.markets && l.market_first) base.market = r.read_text();
    if (l.count) base.top = r.read_text();
    if (l.markets && !l.market_first) base.market = r.read_text();
    return base;
}

std::optional<int> parse_rep_top(std::string_view text, int max_top) {
    if (!common::is_numeric(text)) return std::nullopt;
    // A fraction counts as its nearest whole number, a half as the even one.
    const double v = common::round_even(common::val(text));
    if (v < 1 || v > max_top) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> parse_rep_market(std::string_view text, int options) {
    const std::string t = common::trim(text);
    if (t.size() != 1 || t[0] < '1' || t[0] > '0' + options) return std::nullopt;
    return t[0] - '0';
}

RepQuery query_from_params(const RepParams& p, const std::string& path, ParamKind kind, int max_top) {
    const ParamLayout l = param_layout(kind);
    RepQuery q;
    q.date = p.date;
    if (p.range != "0" && p.range != "1") throw ReportError(path + ": 日期區間旗標不是 0 或 1");
    q.range = l.always_range || (p.range == "1" && !l.single_day);
    q.date2 = q.range ? p.date2 : p.date;
    if (l.always_range && q.date == q.date2) throw ReportError(path + ": " + kSameDaysMessage);
    const auto top = parse_rep_top(p.top, max_top);
    if (!top) throw ReportError(path + ": " + rep_top_message(max_top));
    q.top = *top;
    const int options = l.markets ? l.markets : 4;
    const auto market = parse_rep_market(p.market, options);
    if (!market) throw ReportError(path + ": 市場選項不是 1 到 " + std::to_string(options));
    q.market = *market;
    return q;
}

std::string shown_date(std::string_view key) {
    const std::string k = common::trim(key);
    if (!k.empty() && k[0] >= 'A') {
        if (auto picked = common::date_key_to_picked(k)) return *picked;
    }
    return k;
}

std::string caption_date_key(std::string_view caption) {
    if (caption.size() == 7) {
        if (auto key = common::picked_to_date_key(caption)) return *key;
    }
    return std::string(caption);
}

std::string report_title(const std::string& caption, const RepQuery& q) {
    if (q.range) return caption + " [" + shown_date(q.date) + "~" + shown_date(q.date2) + "]";
    return caption + " [" + shown_date(q.date) + "]";
}

std::string saved_list_name(const std::string& word, const RepQuery& q) {
    auto month_day = [](const std::string& key) { return common::mid_chars(common::trim(key), 3, 4); };
    if (q.range) return month_day(q.date) + "~" + month_day(q.date2) + word;
    return month_day(q.date) + word;
}

namespace {

// A cell's text on one line: texts come from downloads (stock names) and a
// line break would show inside the cell.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

void write_page_cache(const std::string& path, const std::vector<ReportRow>& rows, int rep_cols) {
    common::RecordWriter w;
    for (const ReportRow& row : rows) {
        for (int c = 0; c < rep_cols; ++c) {
            const ReportCell blank;
            const ReportCell& cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : blank;
            if (cell.bare) w.number_line(common::val(cell.text));
            else w.text_line(one_line(cell.text));
            w.number_line(cell.fore).number_line(cell.back);
        }
    }
    w.save(path);
}

std::vector<ReportRow> read_page_cache(const std::string& path, int rep_cols, int skip, int count) {
    std::vector<ReportRow> rows;
    if (!common::file_exists(path)) return rows;
    try {
        common::RecordReader r = common::RecordReader::from_file(path);
        for (long i = 0; i < static_cast<long>(skip) * rep_cols * 3; ++i) {
            if (r.at_end()) return rows;
            r.read_text();
        }
        while (static_cast<int>(rows.size()) < count && !r.at_end()) {
            ReportRow row(static_cast<std::size_t>(rep_cols));
            for (ReportCell& cell : row) {
                cell.text = r.read_text();
                cell.fore = r.read_int32();
                cell.back = r.read_int32();
            }
            rows.push_back(std::move(row));
        }
    } catch (const std::exception&) {
        // A cut or broken file ends the page where it breaks.
    }
    return rows;
}

int page_count(int rows, int per_page) {
    return static_cast<int>(std::floor(static_cast<double>(rows - 1) / per_page)) + 1;
}

MergedPlace merged_place(int b) {
    MergedPlace p;
    const int in_page = (b - 1) % kMergedRows;
    p.page = (b - 1) / kMergedRows + 1;
    p.grid = in_page / kGridRows;
    p.grid_row = in_page % kGridRows + 1;
    p.entry = (p.page - 1) * kGridRows + p.grid_row;
    return p;
}

}  // namespace reports
