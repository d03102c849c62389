#include "sample_data/settings_files.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdint>
#include <functional>
#include <string>

#include "common/bitmap.h"
#include "common/cp950.h"
#include "common/records.h"
#include "common/text_file.h"
#include "data/monitor/online_feed.h"
#include "settings_files/indicator_files.h"
#include "settings_files/tec_set.h"

namespace sample {

namespace fs = std::filesystem;

namespace {

using common::RecordWriter;

// Colours as the settings files keep them: red + 256 green + 65536 blue.
constexpr long rgb(int r, int g, int b) { return r + 256L * g + 65536L * b; }

void texts(RecordWriter& w, std::initializer_list<std::string> values) {
    for (const auto& v : values) w.text_line(v);
}

void colours(RecordWriter& w, std::initializer_list<long> values) {
    for (long v : values) w.text_line(std::to_string(v));
}

// ---------------------------------------------------------------- the start-up

void autodl(RecordWriter& w) { texts(w, {"0", "30"}); }
void anno(RecordWriter& w) { texts(w, {"ON"}); }
void repdesk(RecordWriter& w) {
    // Plain-colour report desk: navy background, yellow title, white texts.
    w.text_line("1").number_line(rgb(0, 0, 128)).number_line(rgb(255, 255, 0)).number_line(rgb(255, 255, 255));
}
void db_maintain(RecordWriter& w) { texts(w, {"100", "15", "40", "30", "100", "220", "40", "40"}); }

// ---------------------------------------------------------------- the main chart and tools

void ma(RecordWriter& w) {
    w.text_line("y");
    struct Line {
        bool on;
        const char* period;
        long colour;
    };
    // The legend prints each value in its line's colour on the light-grey
    // right panel, and the line runs on the black pane: the lines shown are
    // mid-dark gold, magenta, orange and green, which read on both.
    const Line lines[7] = {{true, "5", rgb(150, 100, 0)},    {true, "10", rgb(170, 0, 170)},
                           {true, "20", rgb(200, 80, 0)},    {true, "60", rgb(0, 130, 0)},
                           {false, "120", rgb(0, 255, 255)}, {false, "240", rgb(255, 255, 255)},
                           {false, "3", rgb(255, 255, 255)}};
    for (const Line& l : lines) {
        w.text_line(l.on ? "1" : "0").text_line(l.period).text_line(std::to_string(l.colour));
    }
    for (int i = 0; i < 7; ++i) w.text_line("0");
}
void sar(RecordWriter& w) {
    texts(w, {"5", "0.02", "0.2"});
    colours(w, {rgb(255, 0, 0), rgb(255, 0, 0)});
}
void qty(RecordWriter& w) {
    colours(w,
            {rgb(255, 0, 0), rgb(0, 128, 0), rgb(192, 192, 192), rgb(64, 64, 64), rgb(255, 128, 0), rgb(0, 192, 192)});
    texts(w, {"1", "5", "1", "20"});
}
void diff(RecordWriter& w) {
    colours(w, {rgb(255, 0, 0), rgb(0, 128, 0), rgb(192, 64, 0), rgb(255, 0, 0), rgb(0, 128, 0), rgb(255, 255, 255),
                rgb(0, 0, 255)});
    w.number_line(0);
}
void tcf(RecordWriter& w) {
    for (int r = 0; r < 3; ++r) colours(w, {rgb(255, 0, 0)});
    for (int r = 0; r < 3; ++r) colours(w, {rgb(64, 64, 64)});
    for (int r = 0; r < 3; ++r) colours(w, {rgb(255, 0, 0)});
    for (int r = 0; r < 3; ++r) colours(w, {rgb(0, 128, 0)});
    texts(w, {"0", "0", "0"});
}
void gold(RecordWriter& w) {
    texts(w, {"1", "1.191", "1.382", "1.5", "1.618", "1.809", "2", "2.191", "2.382", "2.5", "2.618", "2.809", "3",
              "0.809", "0.618", "0.5", "0.382", "0.191", "0"});
    colours(w, {rgb(0, 255, 0), rgb(128, 255, 255)});
}
void fib(RecordWriter& w) {
    texts(w, {"1", "2", "3", "5", "8", "13", "21", "34", "55", "89", "144", "233", "377", "610", "987", "1597"});
    colours(w, {rgb(255, 255, 0), rgb(255, 0, 0)});
}
void pq(RecordWriter& w) { colours(w, {rgb(255, 128, 0), rgb(0, 0, 0), rgb(192, 192, 192)}); }
void main_rates(RecordWriter& w) {
    for (double v : {1.0, 0.8, 0.7, 0.6, 0.5}) w.single(v).end_line();
}
void ps(RecordWriter& w) {
    const char* bounds[5] = {"0.75", "1.2", "2", "3", "10"};
    const long band[5] = {rgb(255, 255, 255), rgb(255, 255, 0), rgb(255, 192, 128), rgb(0, 255, 255),
                          rgb(128, 128, 255)};
    for (int k = 0; k < 5; ++k) w.text_line(bounds[k]).text_line(std::to_string(band[k]));
    colours(w, {rgb(255, 255, 255), rgb(255, 255, 0), rgb(255, 192, 128), rgb(255, 0, 255), rgb(0, 255, 0),
                rgb(128, 255, 255), rgb(128, 128, 255)});
}
void tec_1(RecordWriter& w) {
    // Names of the indicator catalogue (table tec) offered in the sub-panes.
    texts(w, {"成交量", "KD", "MACD", "RSI", "三法人", "外資", "融資", "融券", "DMI", "W%R", "BIAS", "OBV", "CCI",
              "進出貨"});
}
void bol(RecordWriter& w) {
    w.text_line("20");
    colours(w, {rgb(128, 128, 255), rgb(255, 128, 255), rgb(255, 255, 0), rgb(128, 128, 255), rgb(255, 0, 0),
                rgb(64, 64, 64)});
}
void qty_prc(RecordWriter& w) {
    w.text_line("15");
    colours(w, {rgb(0, 255, 255), rgb(0, 0, 255), rgb(255, 255, 0), rgb(255, 0, 255)});
}
void bali(RecordWriter& w) {
    texts(w, {"6", "6", "9"});
    colours(w, {rgb(0, 255, 255), rgb(255, 0, 255)});
}
void chip_alarm(RecordWriter& w) { colours(w, {rgb(255, 255, 192)}); }
void cci_bali(RecordWriter& w) {
    w.text_line("9");
    colours(w, {rgb(0, 255, 0), rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 255, 0)});
}
void signal(RecordWriter& w) {
    colours(w, {rgb(128, 0, 0), rgb(0, 64, 0), rgb(0, 0, 128), rgb(128, 0, 0), rgb(0, 64, 0), rgb(0, 64, 0)});
}
void buy(RecordWriter& w) { colours(w, {rgb(255, 255, 255)}); }

// ---------------------------------------------------------------- oscillator panes

void kd(RecordWriter& w) {
    texts(w, {"9", "3", "3"});
    colours(w, {rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 192, 192), rgb(255, 0, 0), rgb(0, 128, 0), rgb(192, 64, 0)});
}
// The three-group pages: the first two groups are shown.
std::function<void(RecordWriter&)> groups(std::array<const char*, 3> periods, std::array<long, 3> cols) {
    return [periods, cols](RecordWriter& w) {
        for (int g = 0; g < 3; ++g) {
            w.text_line(g < 2 ? "1" : "0").text_line(periods[g]);
            w.text_line(std::to_string(cols[g])).text_line(std::to_string(cols[g]));
        }
    };
}
void macd(RecordWriter& w) {
    texts(w, {"6", "6", "10"});
    colours(w, {rgb(255, 0, 0), rgb(0, 0, 192), rgb(255, 128, 0), rgb(0, 128, 0), rgb(255, 0, 0), rgb(0, 0, 192),
                rgb(255, 128, 0), rgb(0, 128, 0)});
}
void mtm(RecordWriter& w) {
    w.text_line("10");
    colours(w, {rgb(255, 0, 0), rgb(255, 0, 0)});
    w.text_line("10");
    colours(w, {rgb(0, 128, 0), rgb(0, 128, 0)});
}
void obv(RecordWriter& w) { colours(w, {rgb(255, 0, 0), rgb(255, 0, 0)}); }
std::function<void(RecordWriter&)> dmi_vk(const char* period, bool vk) {
    return [period, vk](RecordWriter& w) {
        w.text_line(period);
        colours(w, {rgb(255, 128, 128), rgb(255, 0, 0), vk ? rgb(0, 192, 0) : rgb(192, 192, 255), rgb(0, 128, 0),
                    rgb(0, 0, 255), rgb(0, 0, 255)});
    };
}
std::function<void(RecordWriter&)> mfi(const char* type, const char* period) {
    return [type, period](RecordWriter& w) {
        texts(w, {type, period});
        colours(w, {rgb(192, 0, 0), rgb(192, 0, 0)});
    };
}
std::function<void(RecordWriter&)> mao(std::initializer_list<std::string> periods) {
    std::vector<std::string> v(periods);
    return [v](RecordWriter& w) {
        for (const auto& p : v) w.text_line(p);
    };
}

// ---------------------------------------------------------------- desk style and info panel

void intable(RecordWriter& w) {
    const std::string font = "Noto Sans CJK TC";
    const std::string light = std::to_string(rgb(224, 224, 224));
    const std::string black = "0";
    // The indicator titles, reference values and turning-point labels (drawn
    // in light grey) of the sub-panes' left boxes read on a dark slate.
    const std::string slate = std::to_string(rgb(40, 48, 64));
    const std::vector<std::string> items = {
        "1",  // 1 desk background: colour
        "1",
        light,  // 2-3 K-line area, left window
        black,
        "0" + font,  // 4-5 its scale numbers
        "1",
        slate,  // 6-7 indicator area, left window
        std::to_string(rgb(232, 232, 232)),
        "0" + font,                         // 8-9 its scale numbers
        std::to_string(rgb(255, 216, 96)),  // 10 indicator names
        "1" + font,
        "0DejaVu Sans",  // 11-12 their fonts
        std::to_string(rgb(255, 0, 0)),
        std::to_string(rgb(0, 192, 0)),  // 13-14 high and low marks
        "點線",
        std::to_string(rgb(128, 128, 128)),  // 15-16 K-line marking lines
        "1",
        black,  // 17-18 K-line area, main window
        "1",
        black,  // 19-20 indicator area, main window
        std::to_string(rgb(255, 0, 0)),
        "2",
        std::to_string(rgb(255, 0, 0)),  // 21-23 rising candle
        std::to_string(rgb(0, 192, 0)),
        "2",
        std::to_string(rgb(0, 192, 0)),  // 24-26 falling candle
        "點線",
        std::to_string(rgb(128, 128, 128)),  // 27-28 indicator marking lines
        "0",
        std::to_string(rgb(64, 64, 64)),  // 29-30 no candle shadow
        "1",
        light,  // 31-32 indicator area, right window
        "1",
        light,  // 33-34 K-line area, right window
        std::to_string(rgb(255, 255, 255)),
        "0" + font,                          // 35-36 stock scratch area
        "C:\\tovek\\wallpaper\\desk01.bmp",  // 37 wallpaper (moved to the data drive at start)
        std::to_string(rgb(0, 0, 255)),
        std::to_string(rgb(0, 0, 255)),  // 38-39 stock code, name
        black,
        black,  // 40-41 date, quote captions
        black,
        std::to_string(rgb(255, 0, 0)),
        std::to_string(rgb(0, 128, 0)),      // 42-44 prices
        std::to_string(rgb(128, 128, 128)),  // 45 block frames
        std::to_string(rgb(0, 0, 255)),      // 46 period title
        std::to_string(rgb(128, 0, 128)),    // 47 volume
        black,
        black,  // 48-49 tips, stock information
    };
    for (const auto& s : items) w.text_line(s);
}

void info_settings(RecordWriter& w) {
    // Level of each item: B 多, S 空, N 注意, I 重要 (items 0 to 100).
    static const char levels[] =
        "SBSBSB"
        "BSN"
        "SBSBSB"
        "BSBSBS"                  // KD, other indicators, averages
        "NNBSBSNBSBSBSNBSBSBSSB"  // candles and volume (21-42)
        "IISI"
        "BSNNBS"
        "NNNNBNNNNN"  // events, revenue, margin
        "BSBSBSBSBSBSBSBSBS"
        "BSN"
        "NNBSBSBSBSBSNNNN";  // institutions, rankings (63-99)
    static_assert(sizeof(levels) == 101, "one level for each of items 0 to 99");
    for (int i = 0; i <= 100; ++i) w.number_line(1);
    for (int i = 0; i <= 100; ++i) {
        const char l = i == 100 ? 'N' : levels[i];
        w.text_line(l == 'B' ? "多" : l == 'S' ? "空" : l == 'I' ? "重要" : "注意");
    }
    const std::pair<int, const char*> thresholds[] = {{9, "90"}, {10, "10"}, {11, "90"}, {12, "10"},
                                                      {34, "3"}, {49, "20"}, {50, "8"}};
    for (const auto& [item, text] : thresholds) w.text_line(text);
    for (int i = 0; i < 2; ++i) w.text_line("3");  // 69, 70
    for (int i = 73; i <= 80; ++i) w.text_line("3");
    w.text_line("5000");  // 83
    for (int i = 84; i <= 99; ++i) w.text_line("20");
    for (long c : {rgb(0, 0, 255), rgb(255, 255, 255), rgb(192, 192, 255), rgb(255, 0, 255), rgb(0, 192, 0),
                   rgb(0, 0, 255), rgb(255, 0, 0)}) {
        w.number_line(static_cast<double>(c));
    }
}

void pan_info(RecordWriter& w) { w.text_line("3"); }

// The AO pane's two means (no dialog writes the file).
void ao(RecordWriter& w) { texts(w, {"5", "34"}); }

void stock_list(RecordWriter& w) {
    for (const char* s : {"2330  台積電", "2317  鴻海", "2454  聯發科", "2603  長榮", "2882  國泰金", "1101  台泥",
                          "2412  中華電", "5347  世界"}) {
        w.text_line(s);
    }
}

// ---------------------------------------------------------------- pictures and sounds

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// A lamp: a disc on a grey face, dark when off, lit in its colour when on.
std::string lamp(int number, bool on) {
    static const int colours[8][3] = {{255, 0, 255}, {255, 0, 0},   {0, 200, 0},   {255, 200, 0},
                                      {0, 160, 255}, {255, 128, 0}, {0, 220, 220}, {160, 80, 255}};
    const int w = 18, h = 24;
    std::vector<unsigned char> px(w * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x - 8.5, dy = y - 11.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            unsigned char c[3] = {212, 208, 200};
            if (r < 7.5) {
                for (int k = 0; k < 3; ++k) {
                    const int lit = colours[number][k];
                    const int v = on ? lit : lit / 5 + 40;
                    c[k] = static_cast<unsigned char>(r > 6.5 ? v / 2 : v);
                }
            }
            for (int k = 0; k < 3; ++k) px[(y * w + x) * 3 + k] = c[k];
        }
    }
    return bmp_image(w, h, px);
}

std::string wallpaper() {
    const int w = 320, h = 240;
    std::vector<unsigned char> px(w * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double f = static_cast<double>(y) / h, g = static_cast<double>(x) / w;
            px[(y * w + x) * 3 + 0] = static_cast<unsigned char>(10 + 30 * g);
            px[(y * w + x) * 3 + 1] = static_cast<unsigned char>(20 + 40 * f);
            px[(y * w + x) * 3 + 2] = static_cast<unsigned char>(60 + 90 * (1 - f));
        }
    }
    return bmp_image(w, h, px);
}

struct Entry {
    FolderFile file;
    std::function<void(RecordWriter&)> records;  // settings files
    std::function<std::string()> bytes;          // other files (exact bytes)
    // Files made from those written before them, as UTF-8 text.
    std::function<std::string(const fs::path&)> from_folder = nullptr;
};

// The factory set that 回復初始設定 loads: the values of the settings files
// written before it, read as the settings dialog reads them, in the dialog's
// set form.
std::string factory_tec_set(const fs::path& data_dir) {
    settings_files::SettingsValues values = settings_files::built_in_values();
    settings_files::Problems problems;
    for (const std::string& name : settings_files::settings_load_order()) {
        if (const settings_files::SettingsFile* layout = settings_files::find_settings_file(name))
            settings_files::load_settings_file(*layout, data_dir / name, values, problems);
    }
    values.tec_list = settings_files::read_tec_list(data_dir / std::string(settings_files::kTecListFile), problems);
    return settings_files::tec_set_text(values);
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> v = [] {
        std::vector<Entry> e;
        auto rec = [&](const char* name, const char* who, std::function<void(RecordWriter&)> f) {
            e.push_back({{name, who}, std::move(f), nullptr});
        };
        auto raw = [&](std::string name, const char* who, std::function<std::string()> f) {
            e.push_back({{std::move(name), who}, nullptr, std::move(f)});
        };
        rec("autodl.inf", "start-up (automatic download clock), indicator settings", autodl);
        rec("repdesk.inf", "start-up, report windows, report-desk settings", repdesk);
        rec("anno.inf", "start-up (show the disclaimer), disclaimer window", anno);
        raw("anno.txt", "disclaimer window", [] {
            return common::utf8_to_cp950(
                "免責聲明\r\n"
                "\r\n"
                "本系統所附之範例資料為程式產生之模擬行情，並非真實市場資料，僅供操作練習與功能展示。\r\n"
                "系統所提供之各項分析、訊號與選股結果僅供參考，不構成任何投資建議。\r\n"
                "投資人應獨立判斷、審慎評估並自負投資風險。\r\n");
        });
        rec("db_maintain.inf", "database maintenance, indicator settings", db_maintain);
        rec("tec_1.inf", "chart window (sub-pane indicators), indicator settings", tec_1);
        rec("main.inf", "chart window (pane layout), indicator settings", main_rates);
        rec("pan_info.txt", "chart window (number of sub-panes)", pan_info);
        rec("intable.fng", "chart window (desk style), desktop-appearance dialog", intable);
        rec("now.ifo", "chart window (key-info panel), key-info settings", info_settings);
        rec("default.ifo", "key-info settings (factory values)", info_settings);
        rec("gold.inf", "chart window (golden-section lines)", gold);
        rec("ma.inf", "chart window (moving averages)", ma);
        rec("sar.inf", "chart window (parabolic SAR)", sar);
        rec("qty.inf", "chart window (volume panes)", qty);
        rec("diff.inf", "chart window (chip and in/out-flow panes)", diff);
        rec("tcf.inf", "chart window (chip pane)", tcf);
        rec("fib.inf", "chart window (Fibonacci lines)", fib);
        rec("pq.inf", "chart window (price-volume distribution)", pq);
        rec("ps.inf", "chart window (pressure and institutional marks)", ps);
        rec("bol.inf", "chart window (Bollinger channel)", bol);
        rec("qty_prc.inf", "chart window (volume-price divergence)", qty_prc);
        rec("bali.inf", "chart window (indicator divergence)", bali);
        rec("chip_alarm.inf", "chart window (price-rigging warnings)", chip_alarm);
        rec("cci_bali.inf", "chart window (average-price divergence)", cci_bali);
        rec("signal.inf", "chart window (bull/bear signals)", signal);
        rec("buy.inf", "chart window (buy-point marks)", buy);
        rec("kd.inf", "KD pane", kd);
        rec("kd2.inf", "KD pane, second settings", kd);
        rec("kd3.inf", "KD pane, third settings", kd);
        rec("rsi.inf", "RSI pane", groups({"5", "9", "12"}, {rgb(255, 0, 0), rgb(0, 128, 0), rgb(128, 128, 255)}));
        rec("wrsi.inf", "weighted RSI pane",
            groups({"5", "10", "12"}, {rgb(255, 0, 255), rgb(0, 192, 192), rgb(0, 128, 0)}));
        rec("macd.inf", "MACD pane", macd);
        rec("macd2.inf", "MACD pane, second settings", macd);
        rec("macd3.inf", "MACD pane, third settings", macd);
        rec("wr.inf", "W%R pane", groups({"6", "9", "12"}, {rgb(255, 0, 0), rgb(0, 192, 192), rgb(0, 0, 255)}));
        rec("bias.inf", "BIAS pane", groups({"5", "9", "12"}, {rgb(0, 192, 192), rgb(255, 128, 0), rgb(0, 128, 0)}));
        rec("mtm.inf", "MTM pane", mtm);
        rec("mtm2.inf", "MTM pane, second settings", mtm);
        rec("mtm3.inf", "MTM pane, third settings", mtm);
        rec("obv.inf", "OBV pane", obv);
        rec("psy.inf", "PSY pane", groups({"5", "9", "12"}, {rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 192, 192)}));
        rec("dmi.inf", "DMI pane", dmi_vk("10", false));
        rec("dmi2.inf", "DMI pane, second settings", dmi_vk("10", false));
        rec("dmi3.inf", "DMI pane, third settings", dmi_vk("10", false));
        rec("vk.inf", "VK/VD pane", dmi_vk("14", true));
        rec("vk2.inf", "VK/VD pane, second settings", dmi_vk("12", true));
        rec("vk3.inf", "VK/VD pane, third settings", dmi_vk("20", true));
        rec("cci.inf", "CCI pane", groups({"5", "9", "12"}, {rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 192, 192)}));
        rec("mfi1.inf", "MFI pane", mfi("1", "14"));
        rec("mfi2.inf", "MFI pane, second settings", mfi("2", "21"));
        rec("mfi3.inf", "MFI pane, third settings", mfi("1", "10"));
        rec("maba21.inf", "MAO pane", mao({"5", "10", "10", "20", "20", "30"}));
        rec("maba22.inf", "MAO pane, second settings", mao({"10", "20", "15", "30", "20", "30"}));
        rec("maba23.inf", "MAO pane, third settings", mao({"20", "30", "30", "60", "20", "30"}));
        rec("ao.inf", "AO pane", ao);
        e.push_back({{"Default.tec0", "indicator settings (回復初始設定, the factory set)"},
                     nullptr,
                     nullptr,
                     factory_tec_set});
        rec("mylist.stk", "stock pickers (a stock-list file)", stock_list);
        raw("feed_digits.inf", "real-time monitor (the quote feed's digit table)",
            [] { return std::string(data::sample_feed_digits) + "\r\n"; });
        for (int k = 0; k < 8; ++k) {
            for (int on = 0; on < 2; ++on) {
                raw("icon/lamp" + std::to_string(k) + std::to_string(on) + ".bmp", "main window lamps",
                    [k, on] { return lamp(k, on == 1); });
            }
        }
        const std::pair<const char*, double> sounds[] = {
            {"ALARM.WAV", 880}, {"CHARGE.WAV", 660}, {"DOORBEL2.WAV", 523}, {"TELEPH1.WAV", 440}, {"WAV505.WAV", 988}};
        for (const auto& [name, hz] : sounds) {
            const double f = hz;
            raw(std::string("wav/") + name, "strategy platform alerts", [f] { return wav_tone(0.4, f); });
        }
        raw("wallpaper/desk01.bmp", "chart window (desk wallpaper, desk item 37)", wallpaper);
        return e;
    }();
    return v;
}

}  // namespace

const std::vector<FolderFile>& folder_files() {
    static const std::vector<FolderFile> v = [] {
        std::vector<FolderFile> out;
        for (const auto& e : entries()) out.push_back(e.file);
        return out;
    }();
    return v;
}

void write_folder_files(const fs::path& data_dir) {
    for (const char* sub : {"cut", "icon", "wav", "prg", "wallpaper"}) fs::create_directories(data_dir / sub);
    for (const auto& e : entries()) {
        const std::string path = (data_dir / fs::path(e.file.name)).string();
        if (e.records) {
            RecordWriter w;
            e.records(w);
            w.save(path);
        } else if (e.from_folder) {
            common::write_text_file(path, e.from_folder(data_dir));
        } else {
            common::write_file_bytes(path, e.bytes());
        }
    }
}

std::string bmp_image(int width, int height, const std::vector<unsigned char>& rgb_px) {
    return common::bitmap_24(width, height, 2835, 2835, [&](int y, char* row) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb_px[static_cast<std::size_t>((y * width + x) * 3)];
            *row++ = static_cast<char>(p[2]);
            *row++ = static_cast<char>(p[1]);
            *row++ = static_cast<char>(p[0]);
        }
    });
}

std::string wav_tone(double seconds, double hz, int rate) {
    const int n = static_cast<int>(seconds * rate);
    std::string s = "RIFF";
    put32(s, 36 + n * 2);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate * 2));
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, static_cast<std::uint32_t>(n * 2));
    for (int i = 0; i < n; ++i) {
        const double fade = std::min(1.0, std::min(i, n - i) / (rate * 0.02));
        const double v = std::sin(6.283185307179586 * hz * i / rate) * 0.5 * fade;
        put16(s, static_cast<unsigned>(static_cast<std::int16_t>(v * 32767)) & 0xffff);
    }
    return s;
}

}  // namespace sample
