#include "screens/market/futures_quotes.h"

#include <array>

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace screens::market {

namespace {

constexpr const char* kIdeographicSpace = "\u3000";

struct Kind {
    const char* code;
    const char* prefix;  // after the ideographic space
    const char* name;
    ui::Color back;
    bool month_in_prefix;
};
constexpr std::array<Kind, 9> kKinds{{
    {"TX", "2", " 台指期", ui::colors::red, true},
    {"TE", "3", " 電子期", ui::colors::navy, true},
    {"MTX", "4", " 小台指期", ui::colors::dark_green, true},
    {"T5F", "5", " 台50期", ui::colors::brown, true},
    {"CMX", "6", " 摩台現", ui::RGB(0, 106, 213), true},
    {"CMF", "7", " 摩台期", ui::colors::red, true},
    {"TF", "8", " 金融期", ui::colors::rose, true},
    {"GB", "-----", " 十年債期", ui::colors::rose, false},
    {"CP", "-----", " 三十天期", ui::colors::purple, false},
}};

}  // namespace

std::string futures_month_text(std::string_view fex_ym) {
    const std::string ym = common::trim(fex_ym);
    // An AD year and month ("202507") is shown as it is.
    if (ym.size() == 6 && ym.find_first_not_of("0123456789") == std::string::npos)
        return ym.substr(0, 4) + " / " + ym.substr(4);
    const auto n = common::month_number_from_key(ym);
    if (!n) return std::string(fex_ym);
    const int month = *n % 100;
    return std::to_string(*n / 100 + common::kRocYearOffset) + " / " + (month < 10 ? "0" : "") + std::to_string(month);
}

FuturesLabel futures_label(std::string_view fex_kind, std::string_view fex_ym) {
    const std::string kind = common::trim(fex_kind);
    const std::string ym = common::trim(fex_ym);
    const std::string mm = common::right_chars(ym, 2);
    const std::string month = common::number_text(common::val(mm)) + "月";
    for (const Kind& k : kKinds) {
        if (kind != k.code) continue;
        return {kIdeographicSpace + std::string(k.prefix) + (k.month_in_prefix ? mm : "") + k.name + month, k.back};
    }
    return {kIdeographicSpace + kind + " " + month, ui::colors::red};
}

}  // namespace screens::market
