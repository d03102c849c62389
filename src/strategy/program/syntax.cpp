#include "strategy/program/syntax.h"

#include <array>
#include <initializer_list>

#include "strategy/program/token.h"

namespace strategy {

namespace {

enum Class {
    arith,
    open_br,
    close_br,
    compare,
    negate,
    cond_head,
    block,
    cond_end,
    statement,
    value,
    variable,
    line_end,
    array
};

bool in(int code, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (code >= lo && code <= hi) return true;
    return false;
}

constexpr unsigned bits(std::initializer_list<int> classes) {
    unsigned m = 0;
    for (int c : classes) m |= 1u << c;
    return m;
}

// Which classes may follow each class.
constexpr std::array<unsigned, kTokClassCount> kAllowedNext{
    bits({open_br, value, variable}),                                // arithmetic operator
    bits({open_br, negate, value, variable}),                        // opening bracket
    bits({arith, close_br, compare, cond_end, line_end}),            // closing bracket
    bits({open_br, negate, value, variable}),                        // comparison or link
    bits({open_br}),                                                 // negation
    bits({open_br, negate, value, variable}),                        // condition head
    bits({line_end}),                                                // block word
    bits({line_end}),                                                // condition end
    bits({line_end}),                                                // statement
    bits({arith, close_br, compare, cond_end, line_end}),            // value
    bits({arith, close_br, compare, cond_end, line_end}),            // variable
    bits({cond_head, block, statement, variable, line_end, array}),  // line start
    bits({compare}),                                                 // array
};

std::string line_message(int line, const char* tail) { return "行號" + std::to_string(line * 10) + tail; }

}  // namespace

int tok_class(int code) {
    if (in(code, {{0, 5}, {120, 120}})) return arith;
    if (code == 6) return open_br;
    if (code == 7) return close_br;
    if (in(code, {{8, 15}, {121, 121}})) return compare;
    if (code == 16) return negate;
    if (code == 17 || code == 18) return cond_head;
    if (code == 19 || code == 20) return block;
    if (code == 21) return cond_end;
    if (in(code, {{22, 24},
                  {30, 30},
                  {114, 119},
                  {122, 123},
                  {125, 127},
                  {129, 129},
                  {190, 190},
                  {210, 215},
                  {219, 222},
                  {233, 234},
                  {241, 241},
                  {243, 245},
                  {250, 250},
                  {258, 259},
                  {265, 265},
                  {267, 268},
                  {277, 277}}))
        return statement;
    if (in(code, {{25, 29},   {31, 98},   {124, 124}, {128, 128}, {130, 139}, {150, 189}, {191, 209},
                  {216, 218}, {224, 232}, {235, 237}, {239, 240}, {242, 242}, {246, 249}, {251, 257},
                  {260, 264}, {266, 266}, {269, 269}, {271, 276}, {278, 280}, {327, 327}}))
        return value;
    if (in(code, {{100, 111}, {223, 223}, {238, 238}, {270, 270}, {300, 309}, {312, 325}})) return variable;
    if (in(code, {{140, 149}})) return array;
    return line_end;
}

int class_table(int cls, int next) { return (kAllowedNext.at(cls) >> next & 1u) != 0 ? 0 : 1; }

std::optional<SyntaxError> check_line(const std::vector<std::string>& tokens, int line) {
    const int n = static_cast<int>(tokens.size());
    std::vector<int> codes;
    for (const std::string& t : tokens) codes.push_back(token_code(t));
    auto count_of = [&](int code) {
        int k = 0;
        for (int c : codes) k += c == code;
        return k;
    };
    const auto fail = [&](int rule) {
        return SyntaxError{rule, line_message(line, rule == 1 ? " 左括弧數不等於右括弧數!!" : " 程式錯誤!!")};
    };

    if (count_of(6) != count_of(7)) return fail(1);

    int prev = line_end;
    for (int c : codes) {
        const int cls = tok_class(c);
        if (class_table(prev, cls) != 0) return fail(2);
        prev = cls;
    }
    if (class_table(prev, line_end) != 0) return fail(2);

    const bool cond_line = n > 0 && (codes[0] == 17 || codes[0] == 18);
    if (n > 1 && count_of(8) >= 2 && !cond_line) return fail(3);
    if (n > 1 && codes[0] >= 100 && codes[1] != 8) return fail(4);
    if (n > 1 && cond_line && codes[n - 1] != 21) return fail(5);
    if (n > 1 && !cond_line)
        for (int i = 1; i < n; ++i)
            if (codes[i] >= 9 && codes[i] <= 16) return fail(6);

    enum Kind { none, comparison, link, negation };
    Kind last = none;
    for (int c : codes) {
        Kind k = c >= 8 && c <= 13 ? comparison : c == 14 || c == 15 ? link : c == 16 ? negation : none;
        if (k == none) continue;
        if (k == last) return fail(7);
        last = k;
    }
    return std::nullopt;
}

}  // namespace strategy
