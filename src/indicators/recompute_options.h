#pragma once
// The 23 items of the technical-data recomputation dialog: what the user
// typed (RcOptions), the checked parameters as numbers (RcParams), and the
// conversion between them, which refuses a box that is empty, "-", not a
// number or a period outside what the calculations can use.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ind {

// In the order of the dialog's item table.
enum class RcItemId {
    dkd,
    wkd,
    k15,
    k30,
    k60,
    ts_hl,
    ch_hl,
    ts_big,
    ch_big,
    ts_ch,
    baln,
    fhold_h,
    fhold_l,
    macd,
    wr,
    rsi,
    bias,
    cross,
    hus,
    big_qty,
    small_qty,
    withqty_up,
    withqty_down,
};
inline constexpr std::size_t rc_item_count = 23;

// Fixed facts of one item: control-name suffix ("dkd" for Chk_dkd / T_dkd),
// check-box caption, the label before each parameter box and the default text
// of each box.
struct RcItemInfo {
    const char* suffix;
    const char* caption;
    std::vector<const char*> box_labels;
    std::vector<const char*> defaults;
};
const RcItemInfo& rc_item_info(RcItemId id);

// One item as the dialog holds it: the check box and the box texts as typed.
struct RcItem {
    bool checked = false;
    std::vector<std::string> boxes;

    friend bool operator==(const RcItem&, const RcItem&) = default;
};

struct RcOptions {
    std::array<RcItem, rc_item_count> items;

    // Every item unchecked, every box holding its default text.
    RcOptions();
    RcItem& operator[](RcItemId id) { return items[static_cast<std::size_t>(id)]; }
    const RcItem& operator[](RcItemId id) const { return items[static_cast<std::size_t>(id)]; }
    bool any_checked() const;

    friend bool operator==(const RcOptions&, const RcOptions&) = default;
};

// The checked items with their parameters, read as the rules read them:
// periods and the whole-number thresholds rounded half to even, the "whole
// part" boxes rounded down, the others as decimals. Defaults are the dialog's.
struct RcParams {
    bool dkd = false;
    int dkd_n = 9;
    double dkd_high = 78, dkd_low = 25;
    bool wkd = false;
    int wkd_n = 9;
    bool k15 = false;
    int k15_n = 9;
    bool k30 = false;
    int k30_n = 9;
    bool k60 = false;
    int k60_n = 9;
    bool ts_hl = false;
    double ts_high = 90, ts_low = 10;
    bool ch_hl = false;
    double ch_high = 90, ch_low = 10;
    bool ts_big = false;
    double ts_big_change = 20, ts_big_min = 2000;
    bool ch_big = false;
    double ch_big_change = 20, ch_big_min = 2000;
    bool ts_ch = false;
    double ts_ch_pct = 50, ts_ch_min = 10000;  // pct whole
    bool baln = false;
    double baln_pct = 20;  // whole
    bool fhold_h = false;
    double fhold_high = 88;
    bool fhold_l = false;
    double fhold_low = 12;
    bool macd = false;
    int macd_p = 9, macd_f = 13, macd_s = 26;
    bool wr = false;
    int wr_n = 20;
    bool rsi = false;
    int rsi_n = 6;
    bool bias = false;
    int bias_n = 10;
    double bias_plus = 6.85, bias_plus_abs = 4, bias_pos_high = 85;
    double bias_minus = -6.9, bias_minus2 = -4, bias_pos_low = 15;
    bool cross = false;
    int cross_m1 = 10, cross_m2 = 20;
    bool hus = false;
    int hus_n = 10;
    bool big_qty = false;
    double big_qty_mult = 3;
    bool small_qty = false;
    double small_qty_mult = 0.8, small_qty_min = 2000;
    bool withqty_up = false;
    double up_pct = 2, up_mult = 1.2;  // pct whole part
    bool withqty_down = false;
    double down_pct = 2, down_mult = 1.2;  // pct whole part

    bool any_hl() const { return ts_hl || ch_hl || ts_big || ch_big || fhold_h || fhold_l; }
    bool any_minute() const { return k15 || k30 || k60; }
    bool operator==(const RcParams&) const = default;
};

// A refused box: the item, the box index and the message to show.
struct RcOptionError {
    RcItemId item = RcItemId::dkd;
    int box = 0;
    std::string message;
};

struct RcParseResult {
    RcParams params;
    std::optional<RcOptionError> error;
    bool ok() const { return !error.has_value(); }
};

// Converts the checked items (unchecked items are not read). Refuses, with a
// message naming the item and its box: a box that is empty, "-" or not a
// number; a period below 1 or beyond what its window allows (daily KD 150,
// weekly KD 250, minute KD 99, W%R and RSI 141, BIAS and hostage volume 150,
// averages of the cross 149, MACD signal + slow and signal + fast 138).
RcParseResult rc_parse_options(const RcOptions& options);

// The number of a parameter box: the whole text must be one number (the
// number boxes' own test), else nullopt.
std::optional<double> rc_box_number(const std::string& text);

}  // namespace ind
