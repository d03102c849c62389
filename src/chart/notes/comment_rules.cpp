#include "chart/notes/comment_rules.h"

#include <initializer_list>
#include <stdexcept>

namespace chart {

namespace {

struct RuleText {
    std::initializer_list<int> numbers;
    const char* text;
};

const RuleText kRuleTexts[] = {
    {{1, 3},
     "綜合研判：高檔警訊，建議明日勿進多單，若未出現指數急跌或跌破多頭監控線，則原本之多單暫可續抱；空單建議待大盤正式"
     "跌破多頭監控線方才進場，或採酌量高檔放空。"},
    {{2},
     "綜合研判：大盤呈現嚴重投機氣氛，多單暫可續操作，但若出現指數急跌或跌破多頭監控線，建議多單立即減碼；空單建議待大"
     "盤正式跌破多頭監控線方才進場。"},
    {{4},
     "綜合研判：大盤呈現投機氣氛，多單暫可續操作，但若出現指數急跌或跌破多頭監控線，建議多單立即減碼；空單建議待大盤正"
     "式跌破多頭監控線方才進場。"},
    {{5},
     "綜合研判：投機指數暴增，需小心指數回檔，故建議多單觀望暫不進場，或在未跌破多頭監控線前，採酌量低接方式；空單建議"
     "待大盤正式跌破多頭監控線方才進場，或採酌量高檔放空。"},
    {{6},
     "綜合研判：籌碼出現大進貨訊號，明日指數應會上漲，但若開盤跳空開低25點以上，則反而是下跌訊號，多單應減碼；空單建議"
     "待大盤正式跌破多頭監控線方才進場。"},
    {{7},
     "綜合研判：籌碼出現大出貨訊號，明日指數應會下跌，但若開盤跳空開高25點以上，則反而是上漲訊號，多單應可酌量進場；空"
     "單建議待大盤正式跌破多頭監控線方才進場。"},
    {{8}, "綜合研判：出現多空矛盾訊號，故建議明日多單暫時觀望；空單建議待大盤正式跌破多頭監控線方才進場。"},
    {{9},
     "綜合研判：多方明日應可積極進場，但若開高40點以上，則需提防獲利回吐壓力，可待拉回時進場；若開低30點以上，則為反而"
     "為空頭訊號；空單建議待大盤正式跌破多頭監控線方才進場。"},
    {{10},
     "綜合研判：明日對多方不利，所以建議多單觀望暫不進場，或可減碼；空單建議待大盤正式跌破多頭監控線方才進場，積極者可"
     "採酌量高檔放空。"},
    {{11},
     "綜合研判：多方明日可能會遭受空方抵抗，所以建議多單觀望暫不進場，或在未跌破多頭監控線前，採酌量低接方式；空單建議"
     "待大盤正式跌破多頭監控線方才進場，或採酌量高檔放空。"},
    {{12},
     "綜合研判：出現空方轉折力道，所以建議明日暫不進新多單，而原本多單則視盤勢續抱或減碼；空單建議待大盤正式跌破多頭監"
     "控線方才進場。"},
    {{13},
     "綜合研判：目前大盤屬多頭掌控，在未跌破多頭監控線前，仍應採逢低偏多操作；空單建議待大盤正式跌破多頭監控線方才進場"
     "。"},
    {{15},
     "綜合研判：目前大盤呈現驚驚漲格局，所以建議手中多單以「多單出場線」為出場點「不破不出」，若欲買進多單則以「逢低買"
     "進」為原則；至於空單則建議暫不進場。"},
    {{16},
     "綜合研判：低檔投機指數暴增，指數有機會反彈回升，故建議多單在未跌破多頭監控線前，採酌量低接方式；空單建議待大盤正"
     "式跌破多頭監控線方才進場。"},
    {{17, 71},
     "綜合研判：前日低檔投機指數暴增，指數成功反彈，代表多方積極反攻，故建議多單在未跌破多頭監控線前，採酌量低接方式；"
     "空單建議待大盤正式跌破多頭監控線方才進場。"},
    {{18, 72},
     "綜合研判：前日投機指數暴增，指數如預期下挫，代表空方積極反攻，故建議多單暫時觀望，一旦正式跌破多頭監控線立即全數"
     "出場；空單則建議採酌量逢高放空。"},
    {{20, 22}, "綜合研判：高檔警訊，建議手中多單立即減碼；因大盤目前處於過熱狀態，所以空單建議採酌量高檔放空。"},
    {{21}, "綜合研判：大盤目前嚴重過熱，建議手中多單立即減碼；空單建議採酌量高檔放空。"},
    {{23}, "綜合研判：大盤目前已過熱，建議手中多單立即減碼；空單建議採酌量高檔放空。"},
    {{24}, "綜合研判：投機指數暴增，需小心指數回檔，故建議多單觀望暫不進場；空單建議採酌量高檔放空。"},
    {{25},
     "綜合研判：籌碼出現大進貨訊號，明日指數應會上漲，但多單仍不建議進場；但若開盤跳空開低25點以上，則反而是下跌訊號，"
     "空單應可趁勢進場。"},
    {{26},
     "綜合研判：籌碼出現大出貨訊號，明日指數應會下跌，空單應可趁勢進場；但若開盤跳空開高25點以上，則反而是上漲訊號，空"
     "單暫勿進場。"},
    {{27}, "綜合研判：出現多空矛盾訊號，故建議明日空單暫時觀望；多單建議待大盤正式漲破空頭監控線方才進場。"},
    {{28},
     "綜合研判：空方明日應可積極進場，但若開低40點以下，則建議可待拉高時放空；若開高30點以上，則為反而為多頭訊號；多單"
     "則建議勿進場。"},
    {{29},
     "綜合研判：明日對空方不利，所以建議空單觀望暫不進場，或可減碼；多單建議待大盤正式漲破空頭監控線方才進場，積極者可"
     "採酌量低接做多。"},
    {{30},
     "綜合研判：空方明日可能會遭受多方抵抗，所以建議空單觀望暫不進場，或在未漲破空頭監控線前，採酌量高檔放空；多單建議"
     "待大盤正式漲破空頭監控線方才進場，或採酌量低接。"},
    {{31},
     "綜合研判：出現多方轉折力道，所以建議明日暫不進新空單，而原本空單則視盤勢續抱或減碼；多單建議待大盤正式漲破空頭監"
     "控線方才進場。"},
    {{32},
     "綜合研判：目前大盤屬空頭掌控，在未漲破空頭監控線前，仍應採逢高偏空操作；多單建議待大盤正式漲破空頭監控線方才進場"
     "。"},
    {{34}, "綜合研判：低檔投機指數暴增，指數可能向上反彈，故建議多單可酌量低接進場；空單建議暫時觀望。"},
    {{35},
     "綜合研判：前日低檔投機指數暴增，指數成功反彈，代表多方積極反攻，故建議多單仍採酌量低接方式進場；空單則建議暫時觀"
     "望。"},
    {{36}, "綜合研判：前日投機指數暴增，指數如預期下挫，代表空方積極進攻，故建議多單暫勿進場；空單則建議採逢高放空。"},
    {{40, 42, 60, 62}, "綜合研判：高檔警訊，建議明日勿進多單；空單建議可採酌量高檔放空。"},
    {{41}, "綜合研判：大盤呈現嚴重投機氣氛，多單暫可續操作，但若出現指數急跌，建議多單立即減碼；空單建議暫不進場。"},
    {{43}, "綜合研判：大盤呈現投機氣氛，多單暫可續操作，但若出現指數急跌，建議多單立即減碼；空單建議暫不進場。"},
    {{44, 64},
     "綜合研判：投機指數暴增，需小心指數回檔，故建議多單觀望暫不進場，或採酌量低接方式；空單建議可採酌量高檔放空。"},
    {{45, 65},
     "綜合研判：籌碼出現大進貨訊號，明日指數應會上漲；但若開盤跳空開低25點以上，則反而是下跌訊號，多單暫勿進場，空單應"
     "可趁勢進場。"},
    {{46, 66},
     "綜合研判：籌碼出現大出貨訊號，明日指數應會下跌；但若開盤跳空開高25點以上，則反而是上漲訊號，空單暫勿進場，多單應"
     "可趁勢進場。"},
    {{47, 67},
     "綜合研判：明日上漲機率大，建議多單可酌量進場，但若開高40點以上，則需提防獲利回吐壓力，多單可待拉回時進場；若開低3"
     "0點以上，則為反而為空頭訊號；空單建議暫不進場。"},
    {{48, 68},
     "綜合研判：明日下跌機率大，建議空單可酌量進場，但若開低40點以下，則建議可待拉高時放空；若開高30點以上，則為反而為"
     "多頭訊號；多單則建議勿進場。"},
    {{49},
     "綜合研判：出現空方轉折力道，所以建議明日暫不進新多單，而原本多單則視盤勢續抱或減碼；在未出現其他空訊前空單暫觀望"
     "。"},
    {{50},
     "綜合研判：出現多方轉折力道，所以建議明日暫不進新空單，而原本空單則視盤勢續抱或減碼；在未出現其他多訊前多單暫觀望"
     "。"},
    {{51}, "綜合研判：出現多空矛盾訊號，故建議明日暫不進場，待多空勝負確定後再進行操作。"},
    {{52}, "綜合研判：目前大盤暫無明顯多空訊號，可依個股之多空訊號進行操作。"},
    {{53, 70}, "綜合研判：低檔投機指數暴增，指數可能反彈向上，故建議多單可酌量低接進場；空單則建議暫時觀望。"},
    {{54},
     "綜合研判：前日低檔投機指數暴增，指數成功反彈，代表多方積極反攻，故建議多單可繼續操作；空單則建議待暫不進場。"},
    {{55},
     "綜合研判：前日投機指數暴增，指數如預期下挫，代表空方積極反攻，故建議多單暫時觀望，勿進新多單；空單則建議採酌量逢"
     "高放空。"},
    {{61},
     "綜合研判：大盤呈現嚴重投機氣氛，多單暫可續操作，但若出現指數急跌或跌破多頭監控線，建議多單立即減碼；空單建議暫不"
     "進場。"},
    {{63},
     "綜合研判：大盤呈現投機氣氛，多單暫可續操作，但若出現指數急跌或跌破多頭監控線，建議多單立即減碼；空單建議暫不進場"
     "。"},
    {{69}, "綜合研判：目前大盤處於多空拉扯狀態，建議可待多空勝負確定後再進行操作。"},
};

float g(const CommentInputs& in, int n) { return in.sugest.at(static_cast<std::size_t>(n)); }
float c(const CommentInputs& in, int n) { return in.close.at(static_cast<std::size_t>(n)); }

// An absent value is never at or above a threshold.
bool at_least(const std::optional<float>& v, float threshold) { return v && *v >= threshold; }

}  // namespace

int turning_force(int u, int d) {
    if ((u - d >= 50 && d <= 15 && u >= 30) || (u - d >= 50 && d <= 9)) return 1;
    if ((d - u >= 50 && u <= 15 && d >= 30) || (d - u >= 50 && u <= 9)) return -1;
    return 0;
}

int test_comment_rule(const CommentInputs& in, int k) {
    if (k < 1 || k > 95) throw std::out_of_range("surge test row " + std::to_string(k) + " outside 1..95");
    if (g(in, k) - g(in, k + 1) < 8) return 0;
    for (int j = 1; j <= 5; ++j)
        if (!(c(in, k + j) - c(in, k) < 120)) return 1;
    return -1;
}

bool comment_fall_test(const CommentInputs& in) {
    for (int j = 2; j <= 6; ++j)
        if (c(in, j) - c(in, 1) >= 120) return true;
    return false;
}

bool scary_rise(const CommentInputs& in) {
    int counted = 0;
    float peak = 0;
    for (int i = 2; i <= 14; ++i) {
        if (g(in, i) >= 25 && c(in, i - 1) > c(in, i)) {
            ++counted;
            if (c(in, i - 1) > peak) peak = c(in, i - 1);
        }
    }
    return counted >= 5 && c(in, 1) >= peak;
}

CommentRule choose_comment_rule(const CommentInputs& in) {
    const int T = turning_force(in.u, in.d);
    const int J = test_comment_rule(in, 2);
    const bool F = comment_fall_test(in);
    const int L = in.long_signal, S = in.short_signal, K = in.chip;
    const float s2 = in.s2.value_or(0);
    const bool up15 = c(in, 1) >= c(in, 2) + 15;
    const bool down15 = c(in, 1) <= c(in, 2) - 15;
    const bool hot40 = in.s1 >= 40 || at_least(in.s2, 40) || at_least(in.s3, 40);
    const bool hot25 = in.s1 >= 25 || at_least(in.s2, 25) || at_least(in.s3, 25);
    const bool weak = S == -1 || K < 0;
    const bool jump10 = in.s1 - s2 >= 10 && in.s1 < 35;
    const bool jump8 = in.s1 - s2 >= 8;
    const bool bullish = (L == -1 && S == 0 && K >= 0) || (K > 0 && S == 0);
    const bool bearish = (S == -1 && L == 0 && K <= 0) || (K < 0 && L == 0);
    const bool bull = in.bull_line == -1, bear = in.bear_line == -1;

    auto rule = [](int n) { return CommentRule{n, comment_rule_text(n)}; };
    if (bull && !bear) {
        if (scary_rise(in)) return rule(15);
        if (up15 && J == 1) return rule(17);
        if (down15 && J == -1) return rule(18);
        if (hot40) return rule(weak ? 1 : 2);
        if (hot25) return rule(weak ? 3 : jump10 ? (F ? 16 : 5) : 4);
        if (jump8) return rule(F ? 16 : 5);
        if (K == 3) return rule(6);
        if (K == -3) return rule(7);
        if (bullish) return rule(T == -1 ? 8 : 9);
        if (S == -1 || K < 0) return rule(T == -1 ? 10 : 11);
        return rule(T == -1 ? 12 : 13);
    }
    if (bear && !bull) {
        if (up15 && J == 1) return rule(35);
        if (down15 && J == -1) return rule(36);
        if (hot40) return rule(weak ? 20 : 21);
        if (hot25) return rule(weak ? 22 : 23);
        if (jump8) return rule(F ? 34 : 24);
        if (K == 3) return rule(25);
        if (K == -3) return rule(26);
        if (bearish) return rule(T == 1 ? 27 : 28);
        if (L == -1 || K > 0) return rule(T == 1 ? 29 : 30);
        return rule(T == 1 ? 31 : 32);
    }
    if (!bull && !bear) {
        if (up15 && J == 1) return rule(54);
        if (down15 && J == -1) return rule(55);
        if (hot40) return rule(weak ? 40 : 41);
        if (hot25) return rule(weak ? 42 : jump10 ? (F ? 53 : 44) : 43);
        if (jump8) return rule(F ? 53 : 44);
        if (K == 3) return rule(45);
        if (K == -3) return rule(46);
        if (bullish && T >= 0) return rule(47);
        if (bearish && T <= 0) return rule(48);
        if (T == -1 && L == 0 && K <= 0) return rule(49);
        if (T == 1 && S == 0 && K >= 0) return rule(50);
        const bool contradiction = (S == -1 && (K > 0 || T == 1)) || (L == -1 && (K < 0 || T == -1)) ||
                                   (K > 0 && T == -1) || (K < 0 && T == 1);
        return rule(contradiction ? 51 : 52);
    }
    if (up15 && J == 1) return rule(71);
    if (down15 && J == -1) return rule(72);
    if (hot40) return rule(weak ? 60 : 61);
    if (hot25) return rule(weak ? 62 : 63);
    if (jump8) return rule(F ? 70 : 64);
    if (K == 3) return rule(65);
    if (K == -3) return rule(66);
    if (bullish && T >= 0) return rule(67);
    if (bearish && T <= 0) return rule(68);
    return rule(69);
}

const char* comment_rule_text(int number) {
    for (const RuleText& r : kRuleTexts)
        for (int n : r.numbers)
            if (n == number) return r.text;
    return "";
}

}  // namespace chart
