#include "radar/editor/syntax_check.h"

#include "radar/program.h"

namespace radar {

namespace {

namespace tc = token_class;

bool in(int c, int lo, int hi) { return c >= lo && c <= hi; }

// The operator-order kind of a comparison or logical operator: 3 for = > >=
// < <= <>, 1 for And and Or, 2 for Not; 0 for any other code.
int operator_kind(int c) {
    if (in(c, code::eq, code::ne)) return 3;
    if (c == code::and_ || c == code::or_) return 1;
    if (c == code::not_) return 2;
    return 0;
}

bool first_is_if(int c) { return c == code::if_ || c == code::elseif; }

}  // namespace

int class_of_code(int c) {
    if (in(c, 0, 5) || c == code::power) return tc::op;
    if (c == code::open_paren) return tc::open_paren;
    if (c == code::close_paren) return tc::close_paren;
    if (in(c, 8, 15) || c == code::xor_) return tc::compare;
    if (c == code::not_) return tc::not_;
    if (c == code::if_ || c == code::elseif) return tc::if_;
    if (c == code::else_ || c == code::end_if) return tc::else_;
    if (c == 21) return tc::then;
    if (in(c, 22, 24) || c == code::print || c == code::load_array) return tc::statement;
    if (in(c, 25, 29) || in(c, 31, 98) || c == 130 || c == 131 || in(c, 150, 188) || in(c, 191, 210) || c == 252 ||
        c == 327)
        return tc::value;
    if (in(c, code::first_variable, code::last_variable)) return tc::variable;
    if (in(c, code::first_array, code::last_array)) return tc::array;
    return tc::edge;
}

const std::array<std::array<int, tc::count>, tc::count> class_table{{
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1},
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},
    {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},
    {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0},
    {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
}};

std::optional<std::string> check_line_tokens(const std::vector<std::string>& tokens, int line) {
    const std::string name = "行號" + std::to_string(line * 10);
    const std::size_t n = tokens.size();
    std::vector<int> codes, classes{tc::edge};
    int opening = 0, closing = 0;
    for (const std::string& t : tokens) {
        const int c = token_code(t);
        codes.push_back(c);
        classes.push_back(class_of_code(c));
        if (c == code::open_paren) ++opening;
        if (c == code::close_paren) ++closing;
    }
    classes.push_back(tc::edge);
    if (opening != closing) return name + " 左括弧數不等於右括弧數!!";

    const auto fault = [&] {
        for (std::size_t k = 0; k + 1 < classes.size(); ++k)
            if (class_table[classes[k]][classes[k + 1]] == 1) return true;
        if (n <= 1) return false;
        const bool if_line = first_is_if(codes[0]);
        int assignments = 0;
        for (int c : codes)
            if (c == code::eq) ++assignments;
        if (assignments >= 2 && !if_line) return true;
        if (codes[0] >= 100 && codes[1] != code::eq) return true;
        if (if_line && codes[n - 1] != 21) return true;
        if (!if_line)
            for (std::size_t k = 1; k < n; ++k)
                if (in(codes[k], code::gt, code::not_)) return true;
        int previous = 0;
        for (int c : codes) {
            const int kind = operator_kind(c);
            if (kind == 0) continue;
            if (kind == previous) return true;
            previous = kind;
        }
        return false;
    };
    if (fault()) return name + " 程式錯誤!!";
    return std::nullopt;
}

}  // namespace radar
