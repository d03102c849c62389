#include "chart/shell/bar_dates.h"

#include <cmath>
#include <stdexcept>

#include "common/dates.h"

namespace chart {

namespace {

int whole(double number, const char* what) {
    if (!std::isfinite(number) || number != std::floor(number) || number < 0 || number > 1e8)
        throw std::invalid_argument(std::string(what) + " 不是整數");
    return static_cast<int>(number);
}

}  // namespace

int day_number_of_key(std::string_view key) {
    if (auto n = common::date_number_from_key(key)) return *n;
    throw std::invalid_argument("資料日期錯誤 \"" + std::string(key) + "\"");
}

int month_number_of_key(std::string_view key) {
    if (auto n = common::month_number_from_key(key.size() > 4 ? key.substr(0, 4) : key)) return *n;
    throw std::invalid_argument("資料月份錯誤 \"" + std::string(key) + "\"");
}

std::string key_of_day_number(double number) {
    if (auto k = common::date_key_from_number(whole(number, "日期序號"))) return *k;
    throw std::invalid_argument("資料日期錯誤 " + std::to_string(number));
}

std::string key_of_month_number(double number) {
    if (auto k = common::month_key_from_number(whole(number, "月份序號"))) return *k;
    throw std::invalid_argument("資料月份錯誤 " + std::to_string(number));
}

}  // namespace chart
