#include "portfolio/rates.h"

#include "common/numbers.h"
#include "common/records.h"
#include "common/text_file.h"

namespace portfolio {

RateTexts initial_rates() {
    RateTexts t;
    for (int i = 0; i < kRateCount; ++i)
        t[static_cast<std::size_t>(i)] = kRateBoxes[static_cast<std::size_t>(i)].initial;
    return t;
}

RateTexts read_rates(const std::string& path) {
    RateTexts t = initial_rates();
    if (!common::file_exists(path)) return t;
    common::RecordReader r = common::RecordReader::from_file(path);
    for (std::string& text : t) {
        if (r.at_end()) break;
        text = r.read_text();
    }
    return t;
}

void write_rates(const std::string& path, const RateTexts& texts) {
    common::RecordWriter w;
    for (const std::string& text : texts) w.text_line(text);
    w.save(path);
}

std::optional<double> rate_value(std::string_view text) {
    if (!is_plain_decimal(text)) return std::nullopt;
    return common::val(text);
}

std::optional<int> first_bad_rate(const RateTexts& texts) {
    for (int i = 0; i < kRateCount; ++i)
        if (!rate_value(texts[static_cast<std::size_t>(i)])) return i;
    return std::nullopt;
}

TradeRates rates_for_trade(const RateTexts& texts, std::string_view kind, std::string_view code) {
    auto v = [&](RateIndex i) { return rate_value(texts[static_cast<std::size_t>(i)]).value_or(0); };
    TradeRates r;
    if (kind == kFutures) {
        r.tex_rate = v(tex_rate2);
        r.com_rate = v(com_rate2);
        switch (code.empty() ? ' ' : code[0]) {
        case '2': r.prom = v(tx_prom); break;
        case '3': r.prom = v(te_prom); break;
        case '8': r.prom = v(tf_prom); break;
        case '4': r.prom = v(mtx_prom); break;
        default: break;
        }
        return r;
    }
    r.tex_rate = v(tex_rate);
    r.com_rate = v(com_rate);
    if (kind == kMargin) {
        r.ts_rate = v(ts_rate);
        r.ts_self_rate = v(ts_self_rate);
    } else if (kind == kShort) {
        r.ch_rate = v(ch_rate);
        r.ch_com_rate = v(ch_com_rate);
        r.ch_prom_rate = v(ch_prom_rate);
    }
    return r;
}

}  // namespace portfolio
