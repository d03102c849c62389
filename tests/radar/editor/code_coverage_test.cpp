// Every code the radar language knows (the code table's radar class is not a
// line end) has what the editor needs to offer and show it: a listing text
// of its own from the catalogue, and a palette button with a caption (the
// hidden buttons of codes read only from program files count). A row added
// to the table, or a code added to the catalogue's builders, without its
// listing text or its caption fails here, and so does a button whose row is
// missing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "radar/editor/catalogue.h"
#include "radar/editor/radar_palette.h"
#include "script/code_table.h"
#include "script/sample_token.h"
#include "script/token_text.h"

using namespace radar;

namespace {

bool radar_knows(int code) { return script::syntax_class(code, script::Language::radar) != script::line_end; }

std::string codes_text(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

TEST(RadarCodeCoverage, EveryCodeTheLanguageKnowsShowsATextOfItsOwnInTheListing) {
    TokenCatalogue catalogue;
    install_catalogue(catalogue);
    const ScalarNames names;
    std::vector<int> silent;
    for (int code = 0; code <= script::code::last_code; ++code) {
        if (!radar_knows(code)) continue;
        // The bare code, or a token with every field of its layout written;
        // a code without a renderer shows as "".
        std::string bare = script::code_text(code);
        std::string sample = script::test::sample_token(code, script::Language::radar);
        if (render_token(bare, names, catalogue).empty() && render_token(sample, names, catalogue).empty())
            silent.push_back(code);
    }
    EXPECT_EQ(codes_text(silent), "") << "codes the listing shows as unknown";
}

TEST(RadarCodeCoverage, EveryCodeTheLanguageKnowsOrTheCatalogueBuildsHasACaptionedButtonAndBack) {
    std::set<int> captioned;
    for (const PalettePage& page : palette_pages())
        for (const PaletteButton& b : page.buttons)
            if (!std::string(b.caption).empty()) captioned.insert(b.code);
    std::vector<int> uncaptioned;
    for (int code = 0; code <= 999; ++code)
        if ((radar_knows(code) || catalogue_builds(code)) && captioned.count(code) == 0) uncaptioned.push_back(code);
    // A button of a code without its row; the include-list buttons 112 and
    // 113 and the hidden stock-code button make no token of their own.
    std::vector<int> unknown;
    for (const int code : captioned)
        if (!radar_knows(code) && code != 112 && code != 113 && code != kHiddenStockCodeButton) unknown.push_back(code);
    EXPECT_EQ(codes_text(uncaptioned), "") << "codes without a palette caption";
    EXPECT_EQ(codes_text(unknown), "") << "buttons of codes the table does not know";
}

// The catalogue's header says which codes it builds; the builder must build
// exactly those, so that the header stays a true account of it.
TEST(RadarCodeCoverage, TheCatalogueBuildsExactlyTheCodesItsHeaderLists) {
    const auto listed = [](int code) {
        if (code >= 0 && code <= 98) return true;
        if (code >= 100 && code <= 111) return true;
        if (code >= 140 && code <= 149) return true;
        if (code >= 150 && code <= 209) return code != 184 && code != 187 && code != 189 && code != 204;
        for (const int c : {120, 121, 130, 131, 210, 252, 327})
            if (code == c) return true;
        return false;
    };
    std::vector<int> unlisted, missing;
    for (int code = 0; code <= 999; ++code) {
        if (catalogue_builds(code) && !listed(code)) unlisted.push_back(code);
        if (!catalogue_builds(code) && listed(code)) missing.push_back(code);
    }
    EXPECT_EQ(codes_text(unlisted), "") << "codes built but not in the header's list";
    EXPECT_EQ(codes_text(missing), "") << "codes in the header's list that are not built";
}

}  // namespace
