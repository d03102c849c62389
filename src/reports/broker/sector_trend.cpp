#include "reports/broker/sector_trend.h"

#include <algorithm>

#include "data/db/databases.h"
#include "data/db/names.h"

namespace reports::broker {

const std::array<ClsIndex, 20> kClsIndices{{{"000", "大盤"}, {"011", "水泥"}, {"012", "食品"}, {"013", "塑膠"},
                                            {"014", "紡織"}, {"015", "機電"}, {"016", "電器"}, {"017", "化工"},
                                            {"018", "玻璃"}, {"019", "造紙"}, {"020", "鋼鐵"}, {"021", "橡膠"},
                                            {"022", "汽車"}, {"023", "電子"}, {"025", "營建"}, {"026", "航運"},
                                            {"027", "觀光"}, {"028", "金融"}, {"029", "百貨"}, {"099", "其他"}}};
const std::array<std::array<int, 4>, 5> kClsPages{
    {{0, 13, 17, 3}, {1, 7, 10, 15}, {9, 12, 14, 4}, {5, 6, 8, 16}, {2, 11, 18, 19}}};

std::string read_cls_date(db::Connection& user) { return db::newest_day_table_date(user).value_or(""); }

void load_stk_bars(ClsTables& t, db::Connection& user, std::string_view code, const std::string& date) {
    t.bars = {};
    if (!user.table_exists(code)) return;
    auto r = user.query("select stk_qty, stk_o, stk_h, stk_l, stk_c, stk_diff from " + db::quote_name(code) +
                            " where stk_date <= ? order by stk_date desc limit 100",
                        {date});
    for (int row = 100; row >= 1 && r.next(); --row)
        for (int c = 0; c < 6; ++c) t.bars[row][c] = static_cast<float>(r.real(c));
}

void calc_kd(ClsTables& t) {
    t.kd[14] = {50, 50};
    for (int i = 15; i <= 100; ++i) {
        if (t.bars[i][col_c] == 0) {
            for (int j = i; j <= 100; ++j) t.kd[j] = {kNoKd, kNoKd};
            return;
        }
        float h = 0, l = 999999;
        for (int j = i - 14; j <= i; ++j) {
            h = std::max(h, t.bars[j][col_h]);
            l = std::min(l, t.bars[j][col_l]);
        }
        if (h == l) {
            t.kd[i] = t.kd[i - 1];
            continue;
        }
        const float rsv = (t.bars[i][col_c] - l) / (h - l) * 100;
        const float k = (2 * t.kd[i - 1][0] + rsv) / 3;
        t.kd[i] = {k, (2 * t.kd[i - 1][1] + k) / 3};
    }
}

void calc_macd(ClsTables& t) {
    float fast = 0, slow = 0;
    for (int i = 4; i <= 9; ++i) fast += t.bars[i][col_c];
    for (int i = 1; i <= 9; ++i) slow += t.bars[i][col_c];
    fast /= 6;
    slow /= 9;
    t.macd[9][0] = fast - slow;
    for (int i = 10; i <= 100; ++i) {
        const float c = t.bars[i][col_c];
        if (c <= 0) {
            for (int j = i; j <= 100; ++j) t.macd[j][0] = kNoMacd;
            break;
        }
        fast = (2 * c + 5 * fast) / 7;
        slow = (2 * c + 8 * slow) / 10;
        t.macd[i][0] = fast - slow;
    }
    // The signal starts from the mean of the DIF rows 10 to 15 computed.
    if (t.macd[15][0] == kNoMacd) {
        t.macd[15][1] = kNoMacd;
    } else {
        float sum = 0;
        for (int i = 10; i <= 15; ++i) sum += t.macd[i][0];
        t.macd[15][1] = sum / 6;
    }
    for (int k = 16; k <= 100; ++k)
        t.macd[k][1] = t.macd[k][0] == kNoMacd || t.macd[k - 1][1] == kNoMacd
                           ? kNoMacd
                           : (5 * t.macd[k - 1][1] + 2 * t.macd[k][0]) / 7;
}

void calc_sar(ClsTables& t) {
    constexpr float kStep = 0.014f, kLimit = 0.2f;
    auto& b = t.bars;
    auto& s = t.sar;
    bool rising = b[1][col_c] >= b[2][col_c];
    float af = kStep, ep_u = 0, ep_d = 0;
    if (rising) s[2] = {std::min({9999.0f, b[1][col_l], b[2][col_l]}), 0};
    else s[2] = {0, std::max({-9999.0f, b[1][col_h], b[2][col_h]})};
    if (rising) {
        ep_u = b[2][col_h];
        s[3] = {s[2][0] + (ep_u - s[2][0]) * kStep, 0};
    } else {
        ep_d = b[2][col_l];
        s[3] = {0, s[2][1] - (s[2][1] - ep_d) * kStep};
    }
    int i = 3;
    for (; i <= 100; ++i) {
        if (b[i][col_o] == 0) break;
        bool flag = false;
        if (rising && b[i][col_l] <= s[i][0]) {
            rising = false;
            s[i][1] = std::max(b[i - 1][col_h], b[i][col_h]);
            ep_d = b[i][col_l];
            af = kStep;
            flag = true;
        } else if (!rising && b[i][col_h] >= s[i][1]) {
            rising = true;
            s[i][0] = std::min(b[i - 1][col_l], b[i][col_l]);
            ep_u = b[i][col_h];
            af = kStep;
            flag = true;
        }
        if (!flag) {
            if (rising && b[i][col_h] > ep_u) {
                ep_u = b[i][col_h];
                af += kStep;
            } else if (!rising && b[i][col_l] < ep_d) {
                ep_d = b[i][col_l];
                af += kStep;
            }
            af = std::min(af, kLimit);
        }
        if (rising) s[i + 1] = {s[i][0] + (ep_u - s[i][0]) * af, 0};
        else s[i + 1] = {0, s[i][1] - (s[i][1] - ep_d) * af};
    }
    for (int j = i + 1; j <= 100; ++j) s[j] = {kNoKd, kNoKd};
}

double cls_grid_step(double base) {
    static constexpr std::array<std::pair<double, double>, 10> kSteps{
        {{2, 0.1}, {5, 0.5}, {15, 1}, {25, 2}, {50, 3}, {150, 5}, {250, 10}, {500, 20}, {1000, 50}, {2000, 100}}};
    for (auto [below, step] : kSteps)
        if (base < below) return step;
    return 200;
}

}  // namespace reports::broker
