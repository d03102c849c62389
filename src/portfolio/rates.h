#pragma once
// The thirteen fee, tax, interest and margin rates of the trade book and their
// settings file rates.inf in the data folder: 13 records, one quoted text
// each, in the order of kRateBoxes. No Qt here.
//
// A rate is a plain non-negative decimal (percent, or 元 for the futures
// margins); trade entry copies the rates into each new trade and refuses to
// store a trade while a rate is not a number.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "portfolio/trade_ledger.h"

namespace portfolio {

inline constexpr int kRateCount = 13;

struct RateBox {
    const char* name;     // the text box: "T_tex_rate"
    const char* label;    // its caption: "證券交易稅"
    const char* initial;  // its text before rates.inf is read
    const char* unit;     // "%" or "元"
    bool stock;           // in the stock frame (else the futures frame)
};

// The boxes in the order of rates.inf.
inline constexpr std::array<RateBox, kRateCount> kRateBoxes{{
    {"T_tex_rate", "證券交易稅", "0.3", "%", true},
    {"T_com_rate", "券商手續費", "0.1425", "%", true},
    {"T_ch_com_rate", "融券手續費", "0.07", "%", true},
    {"T_ts_rate", "融資年利率", "6", "%", true},
    {"T_ch_rate", "融券年利率", "0.3", "%", true},
    {"T_ts_self_rate", "融資自備成數", "40", "%", true},
    {"T_ch_prom_rate", "融券保證金成數", "90", "%", true},
    {"T_tex_rate2", "期貨交易稅", "0.025", "%", false},
    {"T_com_rate2", "券商手續費", "0.3", "%", false},
    {"T_tx_prom", "台指期保證金", "90000", "元", false},
    {"T_te_prom", "電子期保證金", "75000", "元", false},
    {"T_tf_prom", "金融期保證金", "60000", "元", false},
    {"T_mtx_prom", "小台期保證金", "23000", "元", false},
}};

// Indexes into the rate texts, in file order.
enum RateIndex {
    tex_rate,
    com_rate,
    ch_com_rate,
    ts_rate,
    ch_rate,
    ts_self_rate,
    ch_prom_rate,
    tex_rate2,
    com_rate2,
    tx_prom,
    te_prom,
    tf_prom,
    mtx_prom,
};

using RateTexts = std::array<std::string, kRateCount>;

// The initial texts of the boxes.
RateTexts initial_rates();
// The texts of rates.inf over the initial ones: a missing file, or one of
// fewer records, leaves the others as they were. Throws common::FileError,
// common::EncodingError for a file that cannot be read (the caller keeps
// the initial texts and tells the user).
RateTexts read_rates(const std::string& path);
// Writes the 13 texts, replacing the file whole (never half written).
// Throws common::FileError, common::EncodingError.
void write_rates(const std::string& path, const RateTexts& texts);

// The value of a rate text; nothing when it is not a plain non-negative
// decimal.
std::optional<double> rate_value(std::string_view text);
// The first rate whose text is not a number, or nothing when all are.
std::optional<int> first_bad_rate(const RateTexts& texts);

// The rate columns a new trade gets by its kind: the stock tax and
// commission, plus the margin rates on 融資 and the short-sale rates on 融券;
// for 期貨 the futures tax and commission and the margin of the code's
// product digit (none for digits without a margin). A rate that is not a
// number reads 0, so check first_bad_rate before.
TradeRates rates_for_trade(const RateTexts& texts, std::string_view kind, std::string_view code);

}  // namespace portfolio
