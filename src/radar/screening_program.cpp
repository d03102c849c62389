#include "radar/screening_program.h"

#include <algorithm>
#include <limits>

#include "common/numbers.h"

namespace radar {

namespace {

int first_code(const RunState& s, int line) {
    const auto& row = s.tok_matrix[line - 1];
    return row.empty() ? -1 : token_code(row[0]);
}

}  // namespace

std::vector<std::string> split_line_tokens(std::string_view line) {
    std::vector<std::string> toks;
    if (line.empty()) return toks;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        toks.emplace_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return toks;
}

ProgramNeeds build_tok_matrix(RunState& state, const std::vector<std::string>& line_toks) {
    ProgramNeeds needs;
    state.line_count = static_cast<int>(line_toks.size());
    state.tok_matrix.assign(line_toks.size(), {});
    state.tok_counts.assign(line_toks.size(), 0);
    state.line_codes.assign(line_toks.size(), -1);
    state.prepared_expressions.reset();
    int period_counts[11] = {};
    for (std::size_t i = 0; i < line_toks.size(); ++i) {
        auto toks = split_line_tokens(line_toks[i]);
        state.tok_counts[i] = static_cast<int>(toks.size());
        if (state.tok_counts[i] > needs.max_toks) needs.max_toks = state.tok_counts[i];
        for (const std::string& t : toks) {
            const script::Token tok(t);
            if (tok.code() == code::concentration) needs.uses_concentration = true;
            if (needs.day_reach) {
                const auto reach = day_reach(t);
                if (reach) {
                    needs.day_reach->bars = std::max(needs.day_reach->bars, reach->bars);
                    needs.day_reach->columns |= reach->columns;
                    needs.day_reach->work_rows = needs.day_reach->work_rows || reach->work_rows;
                } else {
                    needs.day_reach.reset();
                }
            }
            const script::RadarPeriod period = tok.row().radar_period;
            if (period == script::RadarPeriod::none) continue;
            const int letter = period == script::RadarPeriod::day_only ? 'A' : tok.char_of(script::field::period);
            if (letter >= 'A' && letter <= 'K') ++period_counts[letter - 'A'];
        }
        if (!toks.empty()) state.line_codes[i] = token_code(toks[0]);
        state.tok_matrix[i] = std::move(toks);
    }
    for (int k = 0; k < 3; ++k)
        if (period_counts[k] > 0) needs.dwm_flags[k] = "dwm"[k];
    for (int k = 0; k < kMinPeriods; ++k)
        if (period_counts[3 + k] > 0) needs.min_flags[k] = '1';
    return needs;
}

namespace {

// Terms that read the bars, the databases and the variables, and write no
// more than the work rows and the last cross.
bool term_stands_alone(int c) {
    switch (c) {
    case 59:  // averages and their crosses
    case 60:
    case 61:
    case 69:  // KD
    case 70:
    case 71:
    case 252:
    case 72:  // MACD
    case 73:
    case 74:
    case 76:  // MTM
    case 77:
    case 78:
    case 80:  // RSI, weighted RSI, BIAS, PSY
    case 81:
    case 82:
    case 83:
    case 84:  // DMI
    case 85:
    case 86:
    case 89:  // CCI
    case 93:  // SAR
    case 94:
    case 185:  // Williams %R
    case 156:  // market and fundamental values
    case 159:
    case 203:
    case 204:
    case 189: return true;
    default:
        return (c >= 25 && c <= 29)      // numbers and variable values
               || (c >= 31 && c <= 58)   // data items
               || (c >= 96 && c <= 98);  // largest, smallest, absolute value of variables
    }
}

}  // namespace

bool evaluations_stand_alone(const RunState& s) {
    for (const std::vector<std::string>& row : s.tok_matrix) {
        if (row.empty()) continue;
        const int first = token_code(row[0]);
        if (first == code::goto_ || first == code::load_array) return false;
        if (first >= code::first_array && first <= code::last_array) return false;
        for (const std::string& t : row) {
            const int c = token_code(t);
            if (has_term(c) && !term_stands_alone(c)) return false;
        }
    }
    return true;
}

int goto_target(std::string_view token) {
    const double n = common::val(script::read_field(token, script::field::goto_target));
    // A target beyond any whole number (or none, from NaN) is beyond the
    // program, so the structure check refuses it.
    return common::to_int32(n / 10).value_or(std::numeric_limits<int>::max());
}

std::optional<std::string> check_prg_structure(const RunState& s) {
    const int n = s.line_count;
    int depth = 0;
    for (int i = 1; i <= n; ++i) {
        const int c = first_code(s, i);
        if (c == code::if_) ++depth;
        if (c == code::end_if && --depth < 0) return "有EndIf，沒有If!!";
    }
    if (depth != 0) return "If與EndIf沒有對應!!";

    auto if_above = [&](int line) {
        for (int j = 1; j < line; ++j)
            if (first_code(s, j) == code::if_) return true;
        return false;
    };
    for (int i = 1; i <= n; ++i)
        if (first_code(s, i) == code::elseif && !if_above(i)) return "ElseIf前沒有If!!";
    for (int i = 1; i <= n; ++i)
        if (first_code(s, i) == code::else_ && !if_above(i)) return "Else前沒有If!!";
    for (int i = 1; i <= n; ++i) {
        if (first_code(s, i) != code::else_) continue;
        int j = i + 1;
        for (; j <= n; ++j) {
            const int c = first_code(s, j);
            if (c == code::elseif) return "Else後不可有ElseIf!!";
            if (c == code::end_if) break;
        }
        if (j > n) return "Else後沒有End If!!";
    }
    for (int i = 1; i <= n; ++i) {
        if (first_code(s, i) != code::goto_) continue;
        if (goto_target(s.tok_matrix[i - 1][0]) > n) return "行號" + std::to_string(i * 10) + " Goto位址錯誤!!";
    }
    return std::nullopt;
}

}  // namespace radar
