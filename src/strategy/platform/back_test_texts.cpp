#include "strategy/platform/back_test_texts.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"

namespace strategy::platform {

namespace {

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::optional<std::string> check_back_test(const std::string& code, const std::string& start, const std::string& end) {
    if (code.size() != 4 || !common::is_numeric(code)) return "沒有輸入股票代號!";
    if (common::val(start) > common::val(end)) return "回測範圍錯誤!";
    return std::nullopt;
}

std::string end_date_key(const std::string& roc_date) {
    if (roc_date.size() != 7) return roc_date;
    return common::date_key_from_number(static_cast<int>(common::val(roc_date))).value_or(roc_date);
}

std::array<std::string, fig::count + 1> figure_texts(const std::array<float, fig::count>& figs) {
    std::array<std::string, fig::count + 1> out;
    for (int i = 0; i < fig::count; ++i)
        out[static_cast<std::size_t>(i)] = common::single_text(figs[static_cast<std::size_t>(i)]);
    const float trades = figs[fig::trades];
    out[fig::count] =
        trades > 0 ? common::format_number(static_cast<double>(figs[fig::wins]) / trades, "##0.00%") : "0.00%";
    return out;
}

std::array<std::string, 9> trade_cells(const Trade& t) {
    return {t.dir == -1 ? "空單" : "多單",
            std::to_string(t.entry_date),
            common::single_text(t.entry_price),
            common::single_text(t.units),
            std::to_string(t.exit_date),
            common::single_text(t.exit_price),
            common::format_number(t.profit(), "000"),
            t.entry_note,
            t.exit_note};
}

std::string performance_csv(const TradeList& list) {
    std::string out = "多空,進場日,成本價,張數,出場日,出場價,獲利,建倉備註,平倉備註\r";
    for (const Trade& t : list.trades) {
        std::array<std::string, 9> cells = trade_cells(t);
        cells[6] = common::single_text(t.profit());
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csv_field(cells[i]);
        out += '\r';
    }
    return out;
}

}  // namespace strategy::platform
