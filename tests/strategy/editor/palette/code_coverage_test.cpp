// Every code the strategy language knows (the code table's strategy class is
// not a line end) has what the editor needs to offer and show it: a text of
// its own in the program listing, and a palette button with a caption unless
// the code table says it has none (its tokens come only from program files);
// and every button's code has its row. A row added to the table
// without its listing text or its caption fails here, and so does a button
// whose row is missing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "script/code_table.h"
#include "script/code_writer.h"
#include "script/sample_token.h"
#include "script/token_text.h"
#include "strategy/editor/palette/strategy_palette.h"
#include "strategy/program/render.h"
#include "strategy/program/render_fields.h"
#include "strategy/program/variables.h"

using namespace strategy;

namespace {

bool strategy_knows(int code) { return script::syntax_class(code, script::Language::strategy) != script::line_end; }

// The codes the code table gives no palette button: their tokens come from
// program files, and the re-edit command rebuilds them.
bool buttonless(int code) { return !script::code_row(code).strategy_button; }

// The listing text of a token: "" when no renderer knows its code, the
// malformed-token text when its renderer cannot read it.
bool has_own_text(std::string token, const VarNames& names) {
    const std::string shown_as_malformed = render_fields::malformed_token_text(token);
    const std::string text = render_token(token, names);
    return !text.empty() && text != shown_as_malformed;
}

// A token of each code whose parameters follow a format of their own that its
// layout does not spell out (a series number and its name, a command file's
// "z" marks).
std::string sample(int code) {
    namespace F = script::field;
    switch (code) {
    case script::code::load_array:
        return script::TokenWriter(code)
            .put(F::bars_ago, '0')
            .put(F::period, 'L')
            .fill(F::load_source, "01收盤價")
            .put(F::first_output, "01")
            .take();
    case 259: return script::write_token(code, {{F::text_params, "1za.txtz0"}});
    default: return script::test::sample_token(code, script::Language::strategy);
    }
}

std::string codes_text(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

TEST(StrategyCodeCoverage, EveryCodeTheLanguageKnowsShowsATextOfItsOwnInTheListing) {
    const VarNames names;
    std::vector<int> silent;
    for (int code = 0; code <= script::code::last_code; ++code) {
        if (!strategy_knows(code)) continue;
        // The bare code, or a token with every field of its layout written.
        if (!has_own_text(script::code_text(code), names) && !has_own_text(sample(code), names)) silent.push_back(code);
    }
    EXPECT_EQ(codes_text(silent), "") << "codes the listing shows as unknown";
}

TEST(StrategyCodeCoverage, EveryCodeTheLanguageKnowsHasACaptionedButtonOrIsNamedButtonlessAndBack) {
    std::set<int> captioned;
    for (const PaletteButton& b : palette_buttons())
        if (!std::string(b.caption).empty()) captioned.insert(b.code);
    std::vector<int> uncaptioned, named_but_captioned;
    for (int code = 0; code <= script::code::last_code; ++code) {
        if (!strategy_knows(code)) continue;
        const bool has_button = captioned.count(code) > 0;
        if (!has_button && !buttonless(code)) uncaptioned.push_back(code);
        if (has_button && buttonless(code)) named_but_captioned.push_back(code);
    }
    std::vector<int> unknown;  // a button of a code without its row
    for (const int code : captioned)
        if (!strategy_knows(code)) unknown.push_back(code);
    EXPECT_EQ(codes_text(uncaptioned), "") << "codes without a palette caption";
    EXPECT_EQ(codes_text(named_but_captioned), "") << "codes named buttonless that have a button";
    EXPECT_EQ(codes_text(unknown), "") << "buttons of codes the table does not know";
}

}  // namespace
