#include "reports/frame/price_cells.h"

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace reports {

using namespace palette;

namespace {

std::string price_text(double v) { return common::format_number(common::single(v), "###0.00"); }

}  // namespace

double base_price(double close, double change) { return common::single(common::single(close) - change); }

Rgb trend_color(double v, double base) { return v > base ? red : v < base ? green : black; }

ReportCell rank_cell(int rank) { return {std::to_string(rank), blue_grey, white}; }

ReportCell stock_cell(const std::string& code, const std::string& name) {
    return {code + " " + common::trim(name), blue_grey, white};
}

ReportCell price_cell(double price, double base) {
    return {price_text(price), trend_color(common::single(price), base), white};
}

ReportCell close_cell(double close, double base, const std::string& ud) {
    const double c = common::single(close);
    const bool limit_up = ud == "4", limit_down = ud == "5";
    Rgb fore = black;
    if (c > base) fore = limit_up ? white : red;
    else if (c < base) fore = limit_down ? white : green;
    return {price_text(c), fore, limit_up ? red : limit_down ? deep_green : white};
}

ReportCell change_cell(double change, double close, double base) {
    const double c = common::single(close);
    std::string text = "　0.00";
    if (c > base) text = "△" + common::format_number(change, "###0.00");
    else if (c < base) text = "▽" + common::format_number(-change, "###0.00");
    return {text, trend_color(c, base), white};
}

ReportCell percent_cell(double percent, double close, double base) {
    const double c = common::single(close);
    return {base == 0 ? "" : common::format_number(percent, "##0.00") + "%", trend_color(c, base), white};
}

ReportCell high_cell_closed_limit(double high, double close, double base, const std::string& ud) {
    const double h = common::single(high), c = common::single(close);
    const bool limit_up = ud == "4", limit_down = ud == "5";
    Rgb fore = black, back = white;
    if (h > base && !limit_up) fore = red;
    else if (h > base) fore = white, back = red;
    else if (h < base && !limit_down) fore = green;
    else if (h == c && limit_down) fore = white, back = deep_green;
    return {price_text(h), fore, back};
}

ReportCell low_cell_closed_limit(double low, double close, double base, const std::string& ud) {
    const double l = common::single(low), c = common::single(close);
    const bool limit_up = ud == "4", limit_down = ud == "5";
    Rgb fore = black, back = white;
    if (l > base && !limit_up) fore = red;
    else if (l == c && limit_up) fore = white, back = red;
    else if (l < base && !limit_down) fore = green;
    else if (l < base && limit_down) fore = white, back = deep_green;
    return {price_text(l), fore, back};
}

ReportCell high_cell_touched_limit(double high, double base, const std::string& ud) {
    const double h = common::single(high);
    if (h > base && ud == "1") return {price_text(h), white, red};
    return {price_text(h), trend_color(h, base), white};
}

ReportCell low_cell_touched_limit(double low, double base, const std::string& ud) {
    const double l = common::single(low);
    if (l < base && ud == "2") return {price_text(l), white, deep_green};
    return {price_text(l), trend_color(l, base), white};
}

ReportCell value_cell(double dollars) {
    return {common::format_number(dollars / 100000000.0, "###0.000"), blue_grey, white};
}

ReportCell count_cell(double n) { return {common::number_text(n), blue_grey, white, true}; }

ReportCell lots_cell(double lots, Rgb fore) {
    return {common::number_text(common::round_even(lots)), fore, white, true};
}

ReportRow quote_cells(int number, const std::string& code, const std::string& name, std::optional<double> close,
                      std::optional<double> change, const std::string& ud) {
    ReportRow row{rank_cell(number), stock_cell(code, name)};
    if (!close || !change) {
        row.insert(row.end(), 2, ReportCell{});
        return row;
    }
    const double base = base_price(*close, *change);
    row.push_back(close_cell(*close, base, ud));
    row.push_back(change_cell(*change, *close, base));
    return row;
}

ReportCell lots_or_blank(std::optional<double> lots, Rgb fore) { return lots ? lots_cell(*lots, fore) : ReportCell{}; }

ReportCell info_cell(std::string text) { return {std::move(text), blue_grey, white}; }

}  // namespace reports
