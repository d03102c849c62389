// The strategy language's EMA terms at the longest average the palette
// takes: an EMA of n bars, k bars back, reads n + k + 20 bars, and the
// cross, the trend, the slope and the step compare it with the EMA a bar
// earlier, one bar more, of the 250 a period holds. At the limit (and below
// it) the token the palette builds has the value a reference worked over the
// stock's whole history gives; above it the palette refuses the length.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "strategy/editor/palette/builder_dialogs.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/program/program.h"
#include "strategy/program/variables.h"

using namespace strategy;
using namespace strategy::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

constexpr int kRows = 278;

// kRows closes falling every day, but for a jump to three times the close
// on the day `ago` bars back: there the short EMA crosses the long ones
// upward.
std::vector<float> closes(int ago) {
    std::vector<float> c;
    for (int i = 0; i < kRows; ++i) c.push_back((100 - 0.1f * static_cast<float>(i)) * (i == kRows - 1 - ago ? 3 : 1));
    return c;
}

// The EMA of n bars, `ago` bars back, over every row.
float ema(const ind::Bars& rows, int n, int ago) {
    return ind::calc_ema_close(ind::bars_view(ind::columns_of(rows), kRows - 1), kRows - 1 - ago, n, 0);
}

// The reference value of a term of `code` with the EMA of n bars.
float reference(const ind::Bars& rows, int code, int n, int ago) {
    const float e0 = ema(rows, n, ago), e1 = ema(rows, n, ago + 1);
    switch (code) {
    case 60: return e0;
    case 207: return e0 > e1 ? 1.0f : e0 < e1 ? -1.0f : 0.0f;
    case 208: return ind::single((double(e0) - e1) / e1 * 10000);
    case 251: return ind::single(double(e0) - e1);
    case 327: {  // with 10 bars as the other average
        const float f0 = ema(rows, 10, ago), lo = std::min(f0, e0);
        return ind::single((double(std::max(f0, e0)) - lo) / lo * 100);
    }
    default: {  // 061 with 10 bars as the fast line: an upward cross
        const float f0 = ema(rows, 10, ago), f1 = ema(rows, 10, ago + 1);
        return f1 < e1 && f0 > e0 ? 1.0f : 0.0f;
    }
    }
}

class StrategyEmaLimits : public t::WindowTest {
protected:
    StrategyEmaLimits() {
        register_builder_dialogs();
        register_stub_dialog(kTangleDialog);
        common::dialog_vars() = {};
    }

    BuilderResult build(int code) {
        const BuildContext cx{program, names};
        return code < 100 ? build_lo_token(code, cx) : build_hi_token(code, cx);
    }

    Program program;
    VarNames names;
};

TEST_F(StrategyEmaLimits, AtTheLimitTheTermHasItsValueAndAboveItThePaletteRefuses) {
    struct Form {
        int code;
        int longest;  // none back
    };
    const Form forms[] = {{60, 230}, {61, 229}, {207, 229}, {208, 229}, {251, 229}, {327, 230}};
    for (const int ago : {0, 9}) {
        const strategy::eval::StockRows rows = eval_test::day_rows(closes(ago));
        eval_test::Run run;
        run.load(rows);
        for (const Form& f : forms) {
            const int limit = f.longest - ago;
            for (const int n : {limit - 1, limit, limit + 1}) {
                SCOPED_TRACE(std::to_string(f.code) + " n " + std::to_string(n) + " back " + std::to_string(ago));
                const std::string bars = ago == 0 ? " " : "前" + std::to_string(ago), length = std::to_string(n);
                if (f.code == 327) answer(kTangleDialog, {bars, "日", P{"10", length, "0", "0", "1"}});
                else if (f.code == 61) answer(kIndicatorDialog, {bars, "日", P{"10", length, "", "", "1"}});
                else answer(kIndicatorDialog, {bars, "日", P{length, "", "", "", "1"}});
                t::answer_next_message(ui::Button::ok);
                const std::size_t shown = t::messages().size();
                const BuilderResult built = build(f.code);
                if (n > limit) {
                    EXPECT_EQ(built.cancel, -1);
                    ASSERT_EQ(t::messages().size(), shown + 1);
                    EXPECT_EQ(t::messages().back().text, "K線數不可大於" + std::to_string(limit) + "!!");
                    continue;
                }
                t::reset(false);  // the message answer was not needed
                ASSERT_EQ(built.cancel, 0);
                const float want = reference(rows.day, f.code, n, ago);
                EXPECT_NE(want, 0) << "the reference has a value";
                EXPECT_FLOAT_EQ(run.value(built.token), want) << built.token;
            }
        }
    }
}

}  // namespace
