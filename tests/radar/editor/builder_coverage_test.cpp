// Every code the radar language knows has a builder: asked for, as its
// palette button asks, it shows its dialog, which the dialog index
// registers, or a message or an input box, or it gives a token of its own
// code. A code with a row, a caption and a listing text whose builder case
// was left out does nothing when its button is pressed, and fails here; so
// does one whose dialog is missing from the index (only the index is
// registered, and a dialog that is not there shows nothing).
//
// Not asked: the hidden buttons' codes, which come only from program files,
// and the include-list codes 112 and 113, which the window handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/radar_palette.h"
#include "script/code_table.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui_support/harness.h"

using namespace radar;
namespace t = ui::test;

namespace {

struct Seen {
    std::vector<std::string> dialogs;
    std::size_t prompts = 0, messages = 0;
    std::optional<TokenBuild> built;
    bool nothing() const { return dialogs.empty() && prompts == 0 && messages == 0; }
};

class RadarBuilderCoverage : public t::WindowTest {
protected:
    RadarBuilderCoverage() {
        dialogs::register_radar_dialogs();
        for (const dialogs::DialogEntry& e : dialogs::radar_dialogs()) indexed.insert(e.name);
    }

    // What asking for the code showed: every indexed dialog closes at once
    // with empty answers, every message and input box is answered.
    Seen ask(int code) {
        t::reset(false);
        common::dialog_vars() = {};
        for (const std::string& name : indexed)
            t::on_modal(name, [](ui::Form& f) {
                common::dialog_vars() = {};
                f.unload();
            });
        for (int k = 0; k < 3; ++k) {
            t::answer_next_message(ui::Button::ok);
            t::answer_next_input("");
        }
        Seen seen;
        seen.built = build_palette_token(code, names);
        seen.dialogs = t::modal_windows();
        seen.prompts = t::inputs().size();
        seen.messages = t::messages().size();
        t::reset(false);
        return seen;
    }

    std::set<std::string> indexed;
    ScalarNames names;
};

std::string codes_text(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

TEST_F(RadarBuilderCoverage, EveryCodeOfTheLanguageHasABuilderAndItsDialogsAreIndexed) {
    const auto not_asked = [](int code) {
        return code == 112 || code == 113 || std::ranges::find(kHiddenButtons, code) != std::end(kHiddenButtons);
    };
    std::vector<int> idle;
    std::vector<std::string> unindexed;
    for (int code = 0; code <= script::code::last_code; ++code) {
        if (script::syntax_class(code, script::Language::radar) == script::line_end) continue;
        if (not_asked(code)) continue;
        const Seen seen = ask(code);
        if (seen.nothing() && !(seen.built && script::token_code(seen.built->token) == code)) idle.push_back(code);
        for (const std::string& d : seen.dialogs)
            if (!indexed.count(d)) unindexed.push_back(std::to_string(code) + " " + d);
    }
    EXPECT_EQ(codes_text(idle), "") << "codes that, asked for, do nothing";
    EXPECT_EQ(unindexed, std::vector<std::string>{}) << "dialogs shown that the index does not hold";
}

}  // namespace
