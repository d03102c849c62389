#pragma once
// Stand-ins for the parameter dialogs the builders show (registered over the
// real ones, so a test sees exactly what the builder handed in), and the scripted
// answers a test gives through them.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace strategy::test {

inline constexpr const char* kBuilderDialogs[] = {kInputDialog,       kVarDialog,       kPrintDialog, kDataItemDialog,
                                                  kInstitutionDialog, kIndicatorDialog, kRoundDialog, kShowDialog};

template <int N>
class BuilderDialogStub : public ui::Form {
public:
    BuilderDialogStub() : ui::Form(kBuilderDialogs[N]) {}
};

inline void register_builder_dialogs() {
    ui::register_form<BuilderDialogStub<0>>(kBuilderDialogs[0]);
    ui::register_form<BuilderDialogStub<1>>(kBuilderDialogs[1]);
    ui::register_form<BuilderDialogStub<2>>(kBuilderDialogs[2]);
    ui::register_form<BuilderDialogStub<3>>(kBuilderDialogs[3]);
    ui::register_form<BuilderDialogStub<4>>(kBuilderDialogs[4]);
    ui::register_form<BuilderDialogStub<5>>(kBuilderDialogs[5]);
    ui::register_form<BuilderDialogStub<6>>(kBuilderDialogs[6]);
    ui::register_form<BuilderDialogStub<7>>(kBuilderDialogs[7]);
}

// A stand-in under any dialog's name.
class NamedDialogStub : public ui::Form {
public:
    explicit NamedDialogStub(const std::string& name) : ui::Form(name) {}
};

inline void register_stub_dialog(const char* name) {
    ui::register_form_as<NamedDialogStub>(name, [name] { return std::make_unique<NamedDialogStub>(name); });
}

// What a dialog answers: its main and second answers, its parameters
// (elements 0 to 15) and its two extra answers.
struct Answers {
    Answers() = default;
    Answers(std::string r, std::string r2 = {}, std::vector<std::string> p = {}, std::string e = {},
            std::string e1 = {})
        : result(std::move(r)),
          result2(std::move(r2)),
          params(std::move(p)),
          extra(std::move(e)),
          extra1(std::move(e1)) {}

    std::string result;
    std::string result2;
    std::vector<std::string> params;
    std::string extra;
    std::string extra1;
};

// The next showing of the dialog answers so; `seen` (when given) first
// looks at what the builder handed the dialog.
inline void answer(const char* dialog, Answers a, std::function<void(const common::DialogVars&)> seen = {}) {
    ui::test::on_modal(dialog, [a = std::move(a), seen = std::move(seen)](ui::Form& f) {
        common::DialogVars& d = common::dialog_vars();
        if (seen) seen(d);
        d.dlg_result = a.result;
        d.dlg_result2 = a.result2;
        for (std::size_t i = 0; i < d.dlg_params.size(); ++i) d.dlg_params[i] = i < a.params.size() ? a.params[i] : "";
        d.dlg_extra[0] = a.extra;
        d.dlg_extra[1] = a.extra1;
        f.unload();
    });
}

// An answer the builder of the code takes: the dialog (none for a code
// without one) answers so and the builder makes that token and display.
struct Built {
    int code;
    const char* dialog;
    Answers answers;
    std::string token;
    std::string display;
};

// Each case builds exactly its token and display, and no message is shown.
// With `rendered_by`, the token's rendering gives the same display back, so
// a reload shows what was inserted.
inline void expect_built(std::span<const Built> cases, const std::function<BuilderResult(int code)>& build,
                         const VarNames* rendered_by = nullptr) {
    for (const Built& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.token);
        if (c.dialog) answer(c.dialog, c.answers);
        const BuilderResult r = build(c.code);
        EXPECT_EQ(r.cancel, 0);
        EXPECT_EQ(r.token, c.token);
        EXPECT_EQ(r.display, c.display);
        if (rendered_by) {
            std::string token = r.token;
            EXPECT_EQ(render_token(token, *rendered_by), r.display);
        }
    }
    EXPECT_TRUE(ui::test::messages().empty());
}

// A refused answer: the dialog answers so and the builder of the code shows
// the message.
struct Refusal {
    int code;
    const char* dialog;
    Answers answers;
    std::string message;
};

// Each refusal shows exactly its message (OK only, title "錯誤") and builds
// nothing.
inline void expect_refusals(std::span<const Refusal> cases, const std::function<BuilderResult(int code)>& build) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.message);
        answer(c.dialog, c.answers);
        ui::test::answer_next_message(ui::Button::ok);
        const std::size_t shown = ui::test::messages().size();
        EXPECT_EQ(build(c.code).cancel, -1);
        ASSERT_EQ(ui::test::messages().size(), shown + 1);
        EXPECT_EQ(ui::test::messages().back().text, c.message);
        EXPECT_EQ(ui::test::messages().back().title, "錯誤");
        EXPECT_EQ(ui::test::messages().back().buttons, ui::Buttons::ok);
    }
}

}  // namespace strategy::test
