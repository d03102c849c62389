// The EMA terms at the longest average their dialog takes: an EMA of n
// bars, k bars back, reads n + k + 20 bars of the 250 a series holds, and
// the trend, the slope and the cross compare it with the EMA a bar earlier,
// one bar more. At the limit (and below it) the term built by the dialog has the
// value a reference worked over the stock's whole history gives; above it
// the dialog refuses the length.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "radar/editor/catalogue.h"
#include "radar/editor/radar_dialogs.h"
#include "radar/run_state.h"
#include "radar/series.h"
#include "radar/terms.h"
#include "ui_support/harness.h"

using namespace radar;
using namespace radar::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

constexpr int kRows = 278;
constexpr const char* kTangleDialog = "F_input73";

// A stock of kRows days whose close falls every day, but for a jump to three
// times the close on the day `ago` bars back: there the short EMA crosses
// the long ones upward.
struct History {
    std::vector<float> open, high, low, close;
    explicit History(int ago) {
        for (int i = 0; i < kRows; ++i) {
            float c = 100 - 0.1f * static_cast<float>(i);
            if (i == kRows - 1 - ago) c *= 3;
            close.push_back(c);
            open.push_back(c);
            high.push_back(c + 1);
            low.push_back(c - 1);
        }
    }
    // The EMA of n bars, `ago` bars back, over every row.
    float ema(int n, int ago) const {
        ind::ChartBarsView v;
        v.open = ind::SeriesColumn(open);
        v.high = ind::SeriesColumn(high);
        v.low = ind::SeriesColumn(low);
        v.close = ind::SeriesColumn(close);
        v.volume = ind::SeriesColumn(close);
        v.last_bar = kRows - 1;
        return ind::calc_ema_close(v, kRows - 1 - ago, n, 0);
    }
};

// The reference value of a term of `code` with the EMA of n bars.
float reference(const History& h, int code, int n, int ago) {
    const float e0 = h.ema(n, ago), e1 = h.ema(n, ago + 1);
    switch (code) {
    case 60: return e0;
    case 207: return e0 > e1 ? 1.0f : e0 < e1 ? -1.0f : 0.0f;
    case 208: return ind::single((double(e0) - e1) / e1 * 10000);
    case 327: {  // with 10 bars as the other average
        const float f0 = h.ema(10, ago), lo = std::min(f0, e0);
        return ind::single((double(std::max(f0, e0)) - lo) / lo * 100);
    }
    default: {  // 061 with 10 bars as the fast line: an upward cross
        const float f0 = h.ema(10, ago), f1 = h.ema(10, ago + 1);
        return f1 < e1 && f0 > e0 ? 1.0f : 0.0f;
    }
    }
}

class RadarEmaLimits : public t::WindowTest {
protected:
    RadarEmaLimits() {
        register_stand_ins();
        strategy::test::register_stub_dialog(kTangleDialog);
        install_catalogue();
        common::dialog_vars() = {};
    }

    // The day rows of the history loaded as a run loads them: the newest 250.
    void load(const History& h) {
        days.assign(static_cast<std::size_t>(kDayColumns * kRows), 0.0f);
        const auto put = [&](int column, const std::vector<float>& v) {
            std::copy(v.begin(), v.end(), days.begin() + column * kRows);
        };
        put(1, h.open);
        put(2, h.high);
        put(3, h.low);
        put(4, h.close);
        s.day_bars = SeriesView(days.data(), kDayColumns, kRows, kRows - 1 - kNewest, std::min(kRows, kMaxBars));
    }

    RunState s;
    std::vector<float> days;
    ScalarNames names;
};

TEST_F(RadarEmaLimits, AtTheLimitTheTermHasItsValueAndAboveItTheDialogRefuses) {
    struct Form {
        int code;
        int longest;  // none back
    };
    const Form forms[] = {{60, 230}, {61, 229}, {207, 229}, {208, 229}, {327, 230}};
    for (const int ago : {0, 9}) {
        const History h(ago);
        load(h);
        for (const Form& f : forms) {
            const int limit = f.longest - ago;
            for (const int n : {limit - 1, limit, limit + 1}) {
                SCOPED_TRACE(std::to_string(f.code) + " n " + std::to_string(n) + " back " + std::to_string(ago));
                const std::string bars = ago == 0 ? " " : "前" + std::to_string(ago), length = std::to_string(n);
                if (f.code == 327) {
                    answer(kTangleDialog, {bars, "日", P{"10", length, "0", "0", "", "1"}});
                } else {
                    P params = f.code == 61 ? P{"10", length} : P{length};
                    params.resize(10);
                    params[9] = "1";
                    answer(kIndicatorDialog, {bars, "日", params});
                }
                t::answer_next_message(ui::Button::ok);
                const std::size_t shown = t::messages().size();
                const auto built = build_palette_token(f.code, names);
                if (n > limit) {
                    EXPECT_FALSE(built);
                    ASSERT_EQ(t::messages().size(), shown + 1);
                    EXPECT_EQ(t::messages().back().text, "K線數不可大於" + std::to_string(limit) + "!!");
                    continue;
                }
                t::reset(false);  // the message answer was not needed
                ASSERT_TRUE(built);
                const float want = reference(h, f.code, n, ago);
                EXPECT_NE(want, 0) << "the reference has a value";
                EXPECT_FLOAT_EQ(eval_term(s, built->token), want) << built->token;
            }
        }
    }
}

}  // namespace
