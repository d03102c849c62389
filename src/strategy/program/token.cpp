#include "strategy/program/token.h"

#include <array>
#include <utility>

namespace strategy {

namespace {

// Shortest period first: the order of the period shift.
constexpr std::array<std::pair<const char*, const char*>, 11> kPeriods{{
    {"D", "5分"},
    {"E", "10分"},
    {"F", "15分"},
    {"G", "20分"},
    {"H", "30分"},
    {"I", "60分"},
    {"J", "90分"},
    {"K", "135分"},
    {"L", "日"},
    {"M", "週"},
    {"N", "月"},
}};

}  // namespace

const script::FieldSpec& period_letter_field(int code) {
    return code == 256 ? script::field::history_period : script::field::period;
}

std::string get_period_letter(std::string_view period_name) {
    for (const auto& [letter, name] : kPeriods)
        if (period_name == name) return letter;
    return {};
}

std::string get_period_name(std::string_view letter) {
    if (letter == "A") return "日";
    if (letter == "B") return "週";
    if (letter == "C") return "月";
    for (const auto& [l, name] : kPeriods)
        if (letter == l) return name;
    return {};
}

}  // namespace strategy
