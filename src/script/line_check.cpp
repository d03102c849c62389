#include "script/line_check.h"

namespace script {

namespace {

std::string line_message(int line, const char* tail) { return "行號" + std::to_string(line * 10) + tail; }

}  // namespace

// clang-format off
const std::array<std::array<int, kSyntaxClassCount>, kSyntaxClassCount> kFollowFaults{{
    //  +  (  )  =  Not If El Then St Val Var end Arr
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1},  // arithmetic operator
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},  // opening bracket
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},  // closing bracket
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},  // comparison or link
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // negation
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},  // condition head
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // block word
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // condition end
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // statement
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},  // value
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},  // variable
    {1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0},  // line start
    {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // array
}};
// clang-format on

std::optional<LineFault> check_line(const std::vector<std::string>& tokens, int line, Language lang) {
    const int n = static_cast<int>(tokens.size());
    std::vector<int> codes;
    codes.reserve(tokens.size());
    for (const std::string& t : tokens) codes.push_back(token_code(t));
    const auto count_of = [&](int wanted) {
        int k = 0;
        for (int c : codes) k += c == wanted;
        return k;
    };
    const auto fail = [&](int rule) {
        return LineFault{rule, line_message(line, rule == 1 ? " 左括弧數不等於右括弧數!!" : " 程式錯誤!!")};
    };

    if (count_of(code::open_paren) != count_of(code::close_paren)) return fail(1);

    int prev = line_end;
    for (int c : codes) {
        const int cls = syntax_class(c, lang);
        if (kFollowFaults[prev][cls] != 0) return fail(2);
        prev = cls;
    }
    if (kFollowFaults[prev][line_end] != 0) return fail(2);

    const bool cond_line = n > 0 && (codes[0] == code::if_ || codes[0] == code::elseif);
    if (n > 1 && count_of(code::eq) >= 2 && !cond_line) return fail(3);
    if (n > 1 && codes[0] >= code::first_variable && codes[1] != code::eq) return fail(4);
    if (n > 1 && cond_line && codes[n - 1] != code::then) return fail(5);
    if (n > 1 && !cond_line)
        for (int i = 1; i < n; ++i)
            if (codes[i] >= code::gt && codes[i] <= code::not_) return fail(6);

    enum Kind { none, comparison, link, negation };
    Kind last = none;
    for (int c : codes) {
        const Kind k = c >= code::eq && c <= code::ne      ? comparison
                       : c == code::and_ || c == code::or_ ? link
                       : c == code::not_                   ? negation
                                                           : none;
        if (k == none) continue;
        if (k == last) return fail(7);
        last = k;
    }
    return std::nullopt;
}

}  // namespace script
