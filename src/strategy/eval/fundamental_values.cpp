// Values read from the databases through the fundamentals: the
// trading-concentration index some ticks from the last close (156), the
// index's change in points (159), the capital (203) and a monthly revenue
// figure (204), registered by add_fundamental_values (value_table.h).
//
// 159 and 204 read the screening date `scan_date`, the date_key of the bar
// being evaluated (Evaluator::load_stock sets it).

#include <cmath>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/fundamental_values.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// The price step up from x and down from x.
double step_up(double x) { return x < 10 ? 0.01 : x < 50 ? 0.05 : x < 100 ? 0.1 : x < 500 ? 0.5 : 1; }
double step_down(double x) { return x > 500 ? 1 : x > 100 ? 0.5 : x > 50 ? 0.1 : x > 10 ? 0.05 : 0.01; }

}  // namespace

float tick_price(float base, int n) {
    float x = base;
    for (int i = 0; i < std::abs(n); ++i) {
        const double moved = n < 0 ? x + step_up(x) : x - step_down(x);
        x = static_cast<float>(std::floor((moved + 0.001) * 100) / 100);
    }
    return x;
}

namespace {

// The offset character as a count of rows back: "#" -1, else the data item's offset.
int rows_back(const EvalState& st, std::string_view token, bool& no_data) {
    if (script::read_field(token, script::field::bars_ago) == "#") return -1;
    const Frame f = open_data_item_frame(st, token);
    no_data = f.no_data;
    return f.k;
}

float concentration_value(EvalContext& cx, std::string_view token) {
    const std::string field = common::trim(script::read_field(token, script::field::concentration_depth));
    if (!common::is_numeric(field)) throw EvalError(EvalError::type_mismatch, "檔數不是數字: " + field);
    const double n = std::floor(common::val(field));
    if (std::abs(n) > 32767) throw EvalError(EvalError::overflow, "檔數超出範圍");
    const float x = tick_price(cx.bars.chip_column(0, chip::close)[kNewest], static_cast<int>(n));
    if (cx.svc.fundamentals == nullptr) return 0;
    return cx.svc.fundamentals->concentration_at(cx.st.scan_stk_no, x).value_or(0.0f);
}

// 加權漲跌點: the change of the (k + 1)-th newest index day on or before the
// screening date, the oldest when there are fewer, 0 with none.
float index_points_value(EvalContext& cx, std::string_view token) {
    bool no_data = false;
    const int k = rows_back(cx.st, token, no_data);
    if (no_data || cx.svc.fundamentals == nullptr) return 0;
    const auto rows = cx.svc.fundamentals->index_changes(cx.st.scan_date, k < 0 ? -1 : k + 1);
    if (rows.empty()) return 0;
    if (!rows.back()) throw EvalError(EvalError::database, "加權指數漲跌欄位沒有資料");
    return *rows.back();
}

float capital_value(EvalContext& cx, std::string_view) {
    if (cx.svc.fundamentals == nullptr) return 0;
    return static_cast<float>(cx.svc.fundamentals->capital_of(cx.st.scan_stk_no).value_or(0));
}

}  // namespace

int revenue_key(std::string_view scan_date) {
    const auto d = common::date_from_key(scan_date);
    if (!d) throw EvalError(EvalError::type_mismatch, "篩選日不是日期: " + std::string(scan_date));
    int y = d->year - common::kRocYearOffset, m = d->month;
    m -= d->day > 20 ? 1 : 2;
    if (m <= 0) {
        m += 12;
        --y;
    }
    return y * 100 + m;
}

namespace {

// 月營收 and its four companions: the figure of the N-th newest report of the
// months published by the screening date.
float revenue_value(EvalContext& cx, std::string_view token) {
    bool no_data = false;
    const int n = rows_back(cx.st, token, no_data);
    if (no_data || n < 1) return 0;
    using R = Fundamentals::RevenueReport;
    struct Item {
        const char* name;
        std::optional<double> R::*column;
        double divisor;
    };
    static const Item items[] = {
        {"月營收", &R::incm_this, 100000},         {"月營收_年累計", &R::total_year, 100000},
        {"月營收_上月比較%", &R::rate_mon, 1},     {"月營收_去年同月比較%", &R::rate_year, 1},
        {"月營收_年累計比較%", &R::rate_total, 1},
    };
    const std::string name = common::trim(script::read_field(token, script::field::fundamental_name));
    const int key = revenue_key(cx.st.scan_date);
    const Item* item = nullptr;
    for (const Item& i : items)
        if (name == i.name) item = &i;
    if (item == nullptr || cx.svc.fundamentals == nullptr) return 0;
    const auto reports = cx.svc.fundamentals->revenue_reports(cx.st.scan_stk_no, key, n);
    if (reports.empty()) return 0;
    const auto& v = reports.back().*(item->column);
    if (!v) throw EvalError(EvalError::database, "月營收欄位沒有資料");
    return static_cast<float>(*v / item->divisor);
}

}  // namespace

void add_fundamental_values(ValueTable& t) {
    t.add(156, concentration_value);
    t.add(159, index_points_value);
    t.add(203, capital_value);
    t.add(204, revenue_value);
}

}  // namespace strategy::eval
