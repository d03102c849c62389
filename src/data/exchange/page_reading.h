#pragma once
// What the report readers share (reports.h declares the readers to the rest
// of the program): opening an answer (size, the sites' refusal page, a web
// page where JSON was asked, the JSON itself, the status text of a day
// without data, of a date too early or too late, the date the answer
// echoes), its tables with their header names, checked rows, and the
// refusal a reader throws when something is wrong. Internal to the readers.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "data/exchange/page_values.h"
#include "data/exchange/reports.h"

namespace data::exchange::detail {

// What a reader throws when an answer is not what was asked; the guard
// turns it into a refused Answer "<caption>：<what>".
struct Refusal {
    std::string what;
};
[[noreturn]] void refuse(std::string what);

// One table of an answer: its header names (header_key) and its rows.
struct PageTable {
    std::string title;
    const common::JsonValue* node = nullptr;  // the table's object (the answer itself for a single table)
    const common::JsonValue* data = nullptr;  // its rows (an array)
    std::vector<std::string> keys;            // header_key of each field, in order

    // The column of the `occurrence`-th (from 0) field named `key`; -1 when absent.
    int column(std::string_view key, int occurrence = 0) const;
    int count(std::string_view key) const;
    bool has(std::string_view key) const { return column(key) >= 0; }
    // The column of `key`; throws Refusal "缺少欄位「key」" when absent.
    int need(std::string_view key) const;
    // The first of `keys` present; throws Refusal naming the first when none is.
    int need_any(std::initializer_list<std::string_view> keys) const;
    std::size_t rows() const { return data ? data->items.size() : 0; }
    // Row i, checked to be an array of one cell per field; throws Refusal.
    const std::vector<common::JsonValue>& row(std::size_t i) const;
    // The table's own date (TPEx "date": "112/01/30"), when it has one.
    const common::JsonValue* date() const { return node ? node->find("date") : nullptr; }
};

// How a report's answer echoes its date.
enum class Echo {
    envelope,  // the answer's "date" (TWSE); required
    tpex,      // the answer's "date" or the tables' "date" (TPEx); at least one required
    rows,      // the rows carry their dates (TWT49U, exDailyQ): the reader checks them
};

struct OpenedPage {
    std::unique_ptr<common::JsonValue> root;
    std::vector<PageTable> tables;
    // Set when the answer is not data (no_data, too_early, too_late, blocked,
    // refused); the reader returns it as is.
    std::optional<Answer> not_data;
    // Whether any table has a row.
    bool any_rows() const;
    // The first table that has every key; nullptr when none has.
    const PageTable* table_with(std::initializer_list<std::string_view> keys) const;
};

OpenedPage open_answer(const ReportDef& def, std::string_view body, const common::Date& asked, Echo echo);

// Runs `fill` (which reads the opened answer into locals and, only at its
// end, moves them into the MarketDay) and turns every Refusal, JsonError or
// other failure into a refused Answer with the report's caption. A day
// without rows is no_data, or for `empty_is_data` reports (event lists) an
// answer of no rows.
template <typename Fill>
Answer guarded_read(ReportId id, std::string_view body, const common::Date& asked, Echo echo, bool empty_is_data,
                    Fill&& fill);

// The cell `c` of a checked row, as text / figure / trimmed name.
inline std::string text_at(const std::vector<common::JsonValue>& row, int c) { return cell_text(row[c]); }
inline Figure figure_at(const std::vector<common::JsonValue>& row, int c) {
    return c < 0 ? std::nullopt : page_figure(row[c]);
}
inline std::string name_at(const std::vector<common::JsonValue>& row, int c) {
    if (c < 0) return {};
    const common::JsonValue& v = row[c];
    return v.is_string() || v.is_number() ? clean_name(v.text) : clean_name(cell_text(v));
}

// Whether the import keeps a code: one to four ASCII letters or digits.
bool kept_code(std::string_view code);
// The sum of two figures; nullopt only when both are.
Figure sum(Figure a, Figure b);
// The date of a row's date cell, refused unless it is `asked`.
void check_row_date(const common::JsonValue& cell, const common::Date& asked, std::size_t row);
// "第 3 列"
std::string row_name(std::size_t i);
// Whether the answer's groups (a table's "groups": [{"title": ...}, ...]),
// where it carries them, name the expected groups in order: each expected
// word must be in the title of the matching group among those whose title
// holds any of `relevant`. Throws Refusal when they do not.
void check_groups(const PageTable& t, const std::vector<std::string_view>& expected,
                  std::initializer_list<std::string_view> relevant);

Answer answer_of(const ReportDef& def, AnswerKind kind, std::string message);
Answer refused_answer(const ReportDef& def, const std::string& what);

template <typename Fill>
Answer guarded_read(ReportId id, std::string_view body, const common::Date& asked, Echo echo, bool empty_is_data,
                    Fill&& fill) {
    const ReportDef& def = report(id);
    try {
        OpenedPage page = open_answer(def, body, asked, echo);
        if (page.not_data) {
            if (empty_is_data && page.not_data->kind == AnswerKind::no_data) {
                Answer a;
                a.kind = AnswerKind::data;
                fill(page, a, /*empty=*/true);
                return a;
            }
            return *page.not_data;
        }
        if (!page.any_rows()) {
            if (empty_is_data) {
                Answer a;
                a.kind = AnswerKind::data;
                fill(page, a, /*empty=*/true);
                return a;
            }
            return answer_of(def, AnswerKind::no_data, "沒有資料（非交易日）");
        }
        Answer a;
        a.kind = AnswerKind::data;
        fill(page, a, /*empty=*/false);
        return a;
    } catch (const Refusal& r) {
        return refused_answer(def, r.what);
    } catch (const common::JsonError& e) {
        return refused_answer(
            def, "回應不是正確的 JSON（第 " + std::to_string(e.offset()) + " 位元組：" + e.detail() + "）");
    } catch (const std::bad_alloc&) {
        return refused_answer(def, "回應過大，記憶體不足");
    } catch (const std::exception& e) {
        return refused_answer(def, std::string("無法讀取回應（") + e.what() + "）");
    }
}

// The readers of the report table (reports.cpp).
Answer read_twse_quotes(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_institutional(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_margin(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_day_trade(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_valuation(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_foreign(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_ex_rights(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_index_intraday(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_twse_inst_amounts(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_quotes(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_institutional(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_margin(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_day_trade(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_valuation(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_ex_rights(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_indices(std::string_view body, const common::Date& asked, MarketDay& day);
Answer read_tpex_summary(std::string_view body, const common::Date& asked, MarketDay& day);

// Index figures of a reader merged into the day's: by name, each figure the
// reader has replaces the day's (MI_INDEX gives closes, MI_5MINS_INDEX the
// open, high and low of the same day), but for a published change and its
// close, which a counted change (IndexDay::change_counted) leaves as they are.
void merge_indices(std::vector<IndexDay>& into, std::vector<IndexDay>&& from);

}  // namespace data::exchange::detail
