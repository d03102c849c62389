#include "settings_files/indicator_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "common/errors.h"
#include "common/file_version.h"
#include "common/kept_check.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/save_files.h"
#include "common/text_file.h"
#include "data/db/user_errors.h"

namespace settings_files {

namespace {

using K = RecordKind;

std::string at(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

SettingsRecord number(std::string control, std::string built_in, std::string if_empty = {}) {
    return {std::move(control), K::number, std::move(built_in), std::move(if_empty), {}};
}
SettingsRecord on_off(std::string control, bool on = false) { return {std::move(control), K::on_off, on ? "1" : "0"}; }
SettingsRecord colour(std::string control, long value) {
    return {std::move(control), K::colour, std::to_string(value)};
}

SettingsFile file(std::string name, std::vector<SettingsRecord> records) {
    const std::size_t n = records.size();
    return {std::move(name), std::move(records), n, n};
}

// ---- files of the main chart and the tools

SettingsFile ma_file() {
    std::vector<SettingsRecord> r{{"Ch_ma1", K::yes_no, "1"}};
    for (int i = 0; i < 7; ++i) {
        r.push_back(on_off(at("Ch_ma", i), i == 0));
        r.push_back(number(at("T_ma", i), i == 0 ? "5" : "", "3"));
        r.push_back(colour(at("C_ma", i), i == 0 ? 255 : 16777215));
    }
    for (int i = 0; i < 7; ++i) r.push_back(on_off(at("Chk_ema", i)));
    return {"ma.inf", std::move(r), 29, 22};
}

SettingsFile colour_file(std::string name, const char* array, std::vector<long> colours) {
    std::vector<SettingsRecord> r;
    for (std::size_t i = 0; i < colours.size(); ++i) r.push_back(colour(at(array, int(i)), colours[i]));
    return file(std::move(name), std::move(r));
}

// A file of one number field followed by colours (bol.inf, qty_prc.inf, cci_bali.inf).
SettingsFile field_and_colours(std::string name, const char* field, const char* value, const char* array,
                               std::vector<long> colours) {
    SettingsFile f = colour_file(std::move(name), array, std::move(colours));
    f.records.insert(f.records.begin(), number(field, value, value));
    f.read_count = f.whole_count = f.records.size();
    return f;
}

std::vector<SettingsFile> main_chart_files() {
    std::vector<SettingsFile> out;
    out.push_back(ma_file());
    out.push_back(
        file("sar.inf", {number("T_sar(0)", "5", "5"), number("T_sar(1)", "0.02", "0.02"),
                         number("T_sar(2)", "0.2", "0.2"), colour("C_sar(0)", 255), colour("C_sar(1)", 255)}));
    {
        SettingsFile q = colour_file("qty.inf", "C_qty", {255, 32768, 12632256, 4210752, 33023, 12632064});
        for (int k = 0; k < 2; ++k) {
            q.records.push_back(on_off(at("Ch_qty", k)));
            q.records.push_back(number(at("T_qty", k), "", "0"));
        }
        q.read_count = q.whole_count = q.records.size();
        out.push_back(std::move(q));
    }
    {
        SettingsFile d = colour_file("diff.inf", "C_diff", {255, 32768, 16576, 255, 32768, 16777215, 16711680});
        d.records.push_back({"Chk_fbaln", K::check_state, "0"});
        d.read_count = d.whole_count = d.records.size();
        out.push_back(std::move(d));
    }
    {
        SettingsFile t = colour_file("tcf.inf", "C_tcf",
                                     {255, 255, 255, 4210752, 4210752, 4210752, 255, 255, 255, 32768, 32768, 32768});
        for (int r = 0; r < 3; ++r) t.records.push_back(on_off(at("Ch_tcf", r)));
        t.read_count = t.whole_count = t.records.size();
        out.push_back(std::move(t));
    }
    {
        std::vector<SettingsRecord> r{{"Opt_gold", K::choice, "1"}};
        const std::array<const char*, 12> up{"1.191", "1.382", "1.5", "1.618", "1.809", "2",
                                             "2.191", "2.382", "2.5", "2.618", "2.809", "3"};
        const std::array<const char*, 6> down{"0.809", "0.618", "0.5", "0.382", "0.191", "0"};
        for (int i = 0; i < 12; ++i) r.push_back(number(at("T_gold_up", i), up[i], "0"));
        for (int i = 0; i < 6; ++i) r.push_back(number(at("T_gold_down", i), down[i], "0"));
        r.push_back(colour("C_gold(0)", 65280));
        r.push_back(colour("C_gold(1)", 16777088));
        out.push_back(file("gold.inf", std::move(r)));
    }
    {
        std::vector<SettingsRecord> r;
        const std::array<int, 16> steps{1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597};
        for (int i = 0; i < 16; ++i) r.push_back(number(at("T_fib", i), std::to_string(steps[i]), "0"));
        r.push_back(colour("C_fib(0)", 65535));
        r.push_back(colour("C_fib(1)", 255));
        out.push_back(file("fib.inf", std::move(r)));
    }
    out.push_back(colour_file("pq.inf", "C_pq", {33023, 0, 12632256}));
    {
        std::vector<SettingsRecord> r;
        const std::array<int, 5> pct{100, 80, 70, 60, 50}, high{100, 90, 85, 80, 75};
        for (int n = 0; n < 5; ++n) {
            SettingsRecord s{at("T_main", n), K::share, std::to_string(pct[n])};
            s.low = kShareLow;
            s.high = high[n];
            r.push_back(std::move(s));
        }
        out.push_back(file("main.inf", std::move(r)));
    }
    {
        std::vector<SettingsRecord> r;
        const std::array<const char*, 5> bound{"0.75", "1.2", "2", "3", "10"};
        const std::array<long, 5> band{16777215, 65535, 8438015, 16776960, 16744576};
        for (int k = 0; k < 5; ++k) {
            r.push_back(number(at("T_ps", k), bound[k]));
            r.push_back(colour(at("C_ps", k), band[k]));
        }
        const std::array<long, 7> buying{16777215, 65535, 8438015, 16711935, 65280, 16777088, 16744576};
        for (int j = 0; j < 7; ++j) r.push_back(colour(at("C_fbs", j), buying[j]));
        out.push_back(file("ps.inf", std::move(r)));
    }
    out.push_back(
        field_and_colours("bol.inf", "T_bol", "20", "C_bol", {16744576, 16744703, 65535, 16744576, 255, 4210752}));
    out.push_back(field_and_colours("qty_prc.inf", "T_qp", "15", "C_qp", {16776960, 16711680, 65535, 16711935}));
    out.push_back(
        file("bali.inf", {number("T_bali(0)", "6", "6"), number("T_bali(1)", "6", "6"), number("T_bali(2)", "9", "9"),
                          colour("C_bali(0)", 16776960), colour("C_bali(1)", 16711935)}));
    out.push_back(file("chip_alarm.inf", {colour("C_chipa", 12648447)}));
    out.push_back(
        field_and_colours("cci_bali.inf", "T_cci_bali", "9", "C_cci_bali", {65280, 16777215, 16777215, 65280}));
    out.push_back(colour_file("signal.inf", "C_signal", {128, 16384, 8388608, 128, 16384, 16384}));
    out.push_back(file("buy.inf", {colour("C_buy", 16777215)}));
    return out;
}

// ---- files of the oscillator panes

// KD and MACD: three period records per group, then the family's colours;
// the second and third files are loaded for their periods only.
void add_period_family(std::vector<SettingsFile>& out, const std::array<const char*, 3>& names, const char* periods,
                       const std::array<const char*, 3>& built_in, const char* colours, std::vector<long> shades) {
    for (int g = 0; g < 3; ++g) {
        std::vector<SettingsRecord> r;
        for (int j = 0; j < 3; ++j) r.push_back(number(at(periods, 3 * g + j), built_in[j], "3"));
        for (std::size_t i = 0; i < shades.size(); ++i) r.push_back(colour(at(colours, int(i)), shades[i]));
        SettingsFile f = file(names[g], std::move(r));
        if (g > 0) f.read_count = f.whole_count = 3;
        out.push_back(std::move(f));
    }
}

// RSI, wRSI, W%R, BIAS, PSY, CCI: per group switch, period, line and text colour.
SettingsFile group_file(const char* name, const char* tag, const std::array<int, 3>& periods,
                        const std::array<long, 3>& shades, const char* if_empty) {
    const std::string t(tag);
    std::vector<SettingsRecord> r;
    for (int g = 0; g < 3; ++g) {
        r.push_back(on_off(at(("Ch_" + t).c_str(), g)));
        r.push_back(number(at(("T_" + t).c_str(), g), std::to_string(periods[g]), if_empty));
        r.push_back(colour(at(("C_" + t).c_str(), g), shades[g]));
        r.push_back(colour(at(("C_" + t).c_str(), g + 3), shades[g]));
    }
    return file(name, std::move(r));
}

// DMI and VK: the file's own period box, then line and text colour per row.
void add_row_family(std::vector<SettingsFile>& out, const char* tag, const std::array<const char*, 3>& periods,
                    const std::array<long, 6>& shades) {
    const std::string t(tag);
    const std::array<std::string, 3> names{t + ".inf", t + "2.inf", t + "3.inf"};
    const std::array<std::string, 3> boxes{"T_" + t, "T_" + t + "2", "T_" + t + "3"};
    for (int g = 0; g < 3; ++g) {
        std::vector<SettingsRecord> r{number(boxes[g], periods[g], "10")};
        for (int row = 0; row < 3; ++row) {
            r.push_back(colour(at(("C_" + t).c_str(), row), shades[row]));
            r.push_back(colour(at(("C_" + t).c_str(), row + 3), shades[row + 3]));
        }
        out.push_back(file(names[g], std::move(r)));
    }
}

std::vector<SettingsFile> oscillator_files() {
    std::vector<SettingsFile> out;
    add_period_family(out, {"kd.inf", "kd2.inf", "kd3.inf"}, "T_KD", {"9", "3", "3"}, "C_kd",
                      {255, 32768, 12632064, 255, 32768, 16576});
    out.push_back(group_file("rsi.inf", "rsi", {5, 9, 12}, {255, 32768, 16744576}, "3"));
    out.push_back(group_file("wrsi.inf", "wrsi", {5, 10, 12}, {16711935, 12632064, 32768}, "3"));
    add_period_family(out, {"macd.inf", "macd2.inf", "macd3.inf"}, "T_macd", {"6", "6", "10"}, "C_macd",
                      {255, 12582912, 33023, 32768, 255, 12582912, 33023, 32768});
    out.push_back(group_file("wr.inf", "wr", {6, 9, 12}, {255, 12632064, 16711680}, "3"));
    out.push_back(group_file("bias.inf", "bias", {5, 9, 12}, {12632064, 33023, 32768}, "3"));
    const std::array<const char*, 3> mtm{"mtm.inf", "mtm2.inf", "mtm3.inf"};
    for (int g = 0; g < 3; ++g)
        out.push_back(file(
            mtm[g], {number(at("T_mtm", 2 * g), "10", "3"), colour("C_mtm(0)", 255), colour("C_mtm(2)", 255),
                     number(at("T_mtm", 2 * g + 1), "10", "3"), colour("C_mtm(1)", 32768), colour("C_mtm(3)", 32768)}));
    out.push_back(colour_file("obv.inf", "C_obv", {255, 255}));
    out.push_back(group_file("psy.inf", "psy", {5, 9, 12}, {255, 32768, 12632064}, "3"));
    add_row_family(out, "dmi", {"10", "10", "10"}, {8421631, 16761024, 16711680, 255, 32768, 16711680});
    add_row_family(out, "vk", {"14", "12", "20"}, {8421631, 49152, 16711680, 255, 32768, 16711680});
    out.push_back(group_file("cci.inf", "cci", {5, 9, 12}, {255, 32768, 12632064}, "9"));
    const std::array<const char*, 3> pair{"Opt1", "Opt3", "Opt5"}, type{"1", "2", "1"}, period{"14", "21", "10"};
    for (int k = 0; k < 3; ++k) {
        SettingsRecord p = number(at("T_mfi", k), period[k], "14");
        p.kind = K::whole;
        out.push_back(file(
            "mfi" + std::to_string(k + 1) + ".inf",
            {{pair[k], K::choice, type[k]}, p, colour(at("C_mfi", 2 * k), 192), colour(at("C_mfi", 2 * k + 1), 192)}));
    }
    const std::array<std::array<const char*, 3>, 6> built{{{"5", "10", "20"},
                                                           {"10", "20", "30"},
                                                           {"10", "15", "30"},
                                                           {"20", "30", "60"},
                                                           {"20", "20", "20"},
                                                           {"30", "30", "30"}}};
    const std::array<std::array<const char*, 3>, 6> empty{{{"5", "10", "20"},
                                                           {"10", "20", "30"},
                                                           {"10", "15", "30"},
                                                           {"20", "30", "60"},
                                                           {"20", "30", "60"},
                                                           {"30", "60", "90"}}};
    for (int k = 0; k < 3; ++k) {
        std::vector<SettingsRecord> r;
        for (int j = 0; j < 6; ++j) {
            r.push_back(number(at(("T_maba" + std::to_string(j + 1)).c_str(), k), built[j][k], empty[j][k]));
            if (j >= 4) r.back().if_cut = empty[j][k];
        }
        SettingsFile f = file("maba2" + std::to_string(k + 1) + ".inf", std::move(r));
        f.whole_count = 4;
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<SettingsFile> all_files() {
    std::vector<SettingsFile> out = main_chart_files();
    for (SettingsFile& f : oscillator_files()) out.push_back(std::move(f));
    return out;
}

const std::vector<std::string> kOscillatorRun{"kd.inf",    "kd2.inf",   "kd3.inf", "rsi.inf",  "wrsi.inf", "macd.inf",
                                              "macd2.inf", "macd3.inf", "wr.inf",  "bias.inf", "mtm.inf",  "mtm2.inf",
                                              "mtm3.inf",  "obv.inf",   "psy.inf", "dmi.inf",  "dmi2.inf", "dmi3.inf",
                                              "vk.inf",    "vk2.inf",   "vk3.inf", "cci.inf"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

bool is_colour(double v) { return v >= 0 && v <= 16777215; }

std::string whole_text(double v) { return std::to_string(common::clng(v)); }

}  // namespace

const std::vector<SettingsFile>& settings_files() {
    static const std::vector<SettingsFile> files = all_files();
    return files;
}

const SettingsFile* find_settings_file(std::string_view name) {
    for (const SettingsFile& f : settings_files())
        if (f.name == name) return &f;
    return nullptr;
}

const std::vector<std::string>& settings_load_order() {
    static const std::vector<std::string> order = joined(
        {{"ma.inf", "sar.inf", "qty.inf", "diff.inf", "tcf.inf"},
         kOscillatorRun,
         {"gold.inf",   "fib.inf",  "pq.inf",   "main.inf",    "ps.inf",   "db_maintain.inf", std::string(kTecListFile),
          "autodl.inf", "disk.inf", "bol.inf",  "qty_prc.inf", "bali.inf", "chip_alarm.inf",  "cci_bali.inf",
          "signal.inf", "buy.inf",  "mfi1.inf", "mfi2.inf",    "mfi3.inf", "maba21.inf",      "maba22.inf",
          "maba23.inf"}});
    return order;
}

const std::vector<std::string>& settings_write_order() {
    static const std::vector<std::string> order = joined({{"ma.inf", "sar.inf", "qty.inf", "diff.inf", "tcf.inf"},
                                                          kOscillatorRun,
                                                          {"gold.inf",
                                                           "fib.inf",
                                                           "pq.inf",
                                                           "db_maintain.inf",
                                                           "main.inf",
                                                           "ps.inf",
                                                           "bol.inf",
                                                           "qty_prc.inf",
                                                           "bali.inf",
                                                           "cci_bali.inf",
                                                           std::string(kTecListFile),
                                                           "chip_alarm.inf",
                                                           "autodl.inf",
                                                           "signal.inf",
                                                           "buy.inf",
                                                           "mfi1.inf",
                                                           "mfi2.inf",
                                                           "mfi3.inf",
                                                           "disk.inf",
                                                           "maba21.inf",
                                                           "maba22.inf",
                                                           "maba23.inf"}});
    return order;
}

SettingsValues built_in_values() {
    SettingsValues v;
    for (const SettingsFile& f : settings_files())
        for (const SettingsRecord& r : f.records) v.controls.emplace(r.control, r.built_in);
    return v;
}

// ---- reading

namespace {

std::vector<std::string> read_records(const std::filesystem::path& file, std::size_t count, bool allow_short) {
    common::RecordReader r = common::RecordReader::from_file(file.string());
    std::vector<std::string> out;
    out.reserve(count);
    while (out.size() < count) {
        if (allow_short && r.at_end()) break;
        out.push_back(r.read_text());
    }
    return out;
}

// The records of the last read of each file, kept with the version they were
// read from: a chart repaint reads some ten of these files, and a file that
// is as it was is not read again. A read that fails is not kept. The version
// holds the file's times as well as its device, inode and size: a settled
// file written over in place at the same length is another version. Under
// the check of kept work a kept read is read again and held to it.
struct KeptRecords {
    common::FileVersion version;
    std::vector<std::string> records;
};

}  // namespace

std::vector<std::string> read_settings_records(const std::filesystem::path& file, std::size_t count, bool allow_short) {
    // Never destroyed: a file may be read while the program ends.
    static auto* mutex = new std::mutex;
    static auto* kept = new std::map<std::tuple<std::string, std::size_t, bool>, KeptRecords>;
    const std::optional<common::FileVersion> before = common::file_version(file.string());
    if (!before) return read_records(file, count, allow_short);
    auto key = std::make_tuple(file.string(), count, allow_short);
    std::optional<std::vector<std::string>> hit;
    {
        const std::lock_guard lock(*mutex);
        if (auto it = kept->find(key); it != kept->end() && it->second.version == *before) hit = it->second.records;
    }
    if (hit) {
        common::check_kept_hit("the settings records", *hit, [&] { return read_records(file, count, allow_short); });
        return *hit;
    }
    const std::int64_t read_at = common::file_clock_now();
    std::vector<std::string> records = read_records(file, count, allow_short);
    // Kept only when the file had settled before the read and did not change
    // while it was read.
    if (common::settled_at(*before, read_at) && common::file_version(file.string()) == before) {
        const std::lock_guard lock(*mutex);
        if (kept->size() >= 256) kept->clear();  // some fifty files, read a few ways each
        (*kept)[std::move(key)] = KeptRecords{*before, records};
    }
    return records;
}

bool read_record(const SettingsRecord& rec, const std::string& text, std::string& shown) {
    const bool numeric = common::is_numeric(text);
    switch (rec.kind) {
    case K::number: shown = text; return true;
    case K::on_off: shown = text == "1" ? "1" : "0"; return true;
    case K::yes_no: shown = text == "y" ? "1" : "0"; return true;
    case K::choice: shown = text == "1" ? "1" : "2"; return true;
    case K::colour:
        if (!numeric || !is_colour(common::val(text))) return false;
        shown = whole_text(common::val(text));
        return true;
    case K::check_state:
    case K::whole:
        if (!numeric || !common::to_int16(common::val(text))) return false;
        shown = std::to_string(*common::to_int16(common::val(text)));
        return true;
    case K::share: {
        if (!numeric) return false;
        // Hundredths as a whole number: a value beyond one is refused before the cast.
        const double hundredths = std::floor(common::single(common::val(text)) * 100 + 0.5);
        if (!(std::fabs(hundredths) <= 1e15)) return false;
        shown = std::to_string(static_cast<long long>(hundredths));
        return true;
    }
    }
    return false;
}

void load_settings_file(const SettingsFile& layout, const std::filesystem::path& file, SettingsValues& values,
                        Problems& problems) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::vector<std::string> records;
    try {
        records = read_settings_records(file, layout.read_count, true);
    } catch (const std::exception& e) {
        problems.push_back(layout.name + " 無法讀取，保留預設值：" + db::logged_message(e));
        return;
    }
    bool bad = records.size() < std::min(layout.whole_count, layout.read_count);
    for (std::size_t i = 0; i < layout.read_count; ++i) {
        const SettingsRecord& rec = layout.records[i];
        std::string& shown = values.controls[rec.control];
        if (i >= records.size()) {
            if (!rec.if_cut.empty()) shown = rec.if_cut;
            continue;
        }
        if (!read_record(rec, records[i], shown)) bad = true;
    }
    if (bad) problems.push_back(layout.name + " 內容不完整或有誤，無法讀取的項目保留預設值");
}

std::vector<std::string> read_tec_list(const std::filesystem::path& file, Problems& problems) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return names;
    try {
        common::RecordReader r = common::RecordReader::from_file(file.string());
        while (!r.at_end()) names.push_back(r.read_text());
    } catch (const std::exception& e) {
        problems.push_back(std::string(kTecListFile) + " 無法完整讀取：" + db::logged_message(e));
    }
    return names;
}

int settings_int16(const std::string& field, std::string_view file) {
    if (!common::is_numeric(field))
        throw std::invalid_argument(std::string(file) + ": \"" + field + "\" is not a number");
    return common::cint(common::val(field));
}

float settings_single(const std::string& field, std::string_view file) {
    if (!common::is_numeric(field))
        throw std::invalid_argument(std::string(file) + ": \"" + field + "\" is not a number");
    return static_cast<float>(common::single(common::val(field)));
}

std::int32_t settings_colour(const std::string& field, std::string_view file) {
    if (!common::is_numeric(field))
        throw std::invalid_argument(std::string(file) + ": \"" + field + "\" is not a colour");
    return common::clng(common::val(field));
}

SarSettings read_sar_settings(const std::filesystem::path& file) {
    const auto f = read_settings_records(file, 5, false);
    return {settings_int16(f[0], kSarFile), settings_single(f[1], kSarFile), settings_single(f[2], kSarFile),
            settings_colour(f[3], kSarFile), settings_colour(f[4], kSarFile)};
}

bool could_become_number(std::string_view text) {
    static const std::regex partial(R"(\s*[+-]?(\d*\.?\d*)?([eE][+-]?\d*)?\s*)");
    const std::string t(text);
    if (!std::regex_match(t, partial)) return false;
    // An exponent needs a digit before it.
    const auto e = t.find_first_of("eE");
    return e == std::string::npos || t.find_first_of("0123456789") < e;
}

// ---- writing

std::vector<float> main_shares(const SettingsValues& values) {
    const SettingsFile& layout = *find_settings_file("main.inf");
    std::vector<float> out;
    for (const SettingsRecord& rec : layout.records) {
        const std::string& text = values.at(rec.control);
        if (!common::is_numeric(text))
            throw SettingsError("主視窗比例必須為數字（" + rec.control + "：「" + text + "」）");
        const double pct = std::clamp(common::val(text), double(rec.low), double(rec.high));
        out.push_back(static_cast<float>(pct / 100.0));
    }
    return out;
}

std::string settings_file_text(const SettingsFile& layout, const SettingsValues& values) {
    common::RecordWriter w;
    std::size_t share = 0;
    std::vector<float> shares;
    for (const SettingsRecord& rec : layout.records) {
        const std::string& v = values.at(rec.control);
        switch (rec.kind) {
        case K::number:
        case K::whole: w.text_line(!rec.if_empty.empty() && !common::is_numeric(v) ? rec.if_empty : v); break;
        case K::on_off: w.text_line(v == "1" ? "1" : "0"); break;
        case K::yes_no: w.text_line(v == "1" ? "y" : "n"); break;
        case K::choice: w.text_line(v == "1" ? "1" : "2"); break;
        case K::colour: w.text_line(v); break;
        case K::check_state: w.number_line(common::is_numeric(v) ? common::val(v) : 0); break;
        case K::share:
            if (shares.empty()) shares = main_shares(values);
            w.single(shares.at(share++)).end_line();
            break;
        }
    }
    return w.str();
}

std::string tec_list_text(const std::vector<std::string>& names) {
    common::RecordWriter w;
    for (const std::string& n : names) w.text_line(n);
    return w.str();
}

namespace {

std::filesystem::path staged(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".new");
}

// A name the list may hold: a plain file name of the folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Renames the new files a committed list names over their targets and removes
// the list. The number renamed.
int roll_forward(const std::filesystem::path& dir) {
    const std::filesystem::path list = dir / kSettingsSaveList;
    std::error_code ec;
    if (!std::filesystem::exists(list, ec)) return 0;
    int renamed = 0;
    try {
        for (const std::string& name : common::read_lines(list.string())) {
            if (!plain_name(name) || !std::filesystem::is_regular_file(staged(dir, name), ec)) continue;
            std::filesystem::rename(staged(dir, name), dir / name, ec);
            if (!ec) ++renamed;
        }
        common::sync_folder(dir.string());
    } catch (const std::exception&) {
        return renamed;  // the list stays for the next start-up
    }
    std::filesystem::remove(list, ec);
    return renamed;
}

}  // namespace

std::vector<std::string> save_settings_files(const std::filesystem::path& dir, const std::vector<SavedFile>& files) {
    // A list left by a save cut off after its commit belongs to that save, not this one.
    roll_forward(dir);
    std::size_t written = 0;
    try {
        for (; written < files.size(); ++written)
            common::write_text_file(staged(dir, files[written].name).string(), files[written].text);
        std::vector<std::string> names;
        for (const SavedFile& f : files) names.push_back(f.name);
        common::write_lines((dir / kSettingsSaveList).string(), names);
    } catch (...) {
        std::error_code ec;
        for (std::size_t i = 0; i <= written && i < files.size(); ++i)
            std::filesystem::remove(staged(dir, files[i].name), ec);
        throw;
    }
    std::vector<std::string> failed;
    for (const SavedFile& f : files) {
        std::error_code ec;
        std::filesystem::rename(staged(dir, f.name), dir / f.name, ec);
        if (ec) {
            failed.push_back(f.name);
            std::filesystem::remove(staged(dir, f.name), ec);
        }
    }
    // The renames reach the disk before the list goes.
    try {
        common::sync_folder(dir.string());
    } catch (const std::exception&) {}
    std::error_code ec;
    std::filesystem::remove(dir / kSettingsSaveList, ec);
    return failed;
}

int finish_settings_save(const std::filesystem::path& dir, std::chrono::seconds age) {
    int changed = roll_forward(dir);
    // A list that could not be finished still names its new files: they are the save, kept for the next try.
    std::error_code list_ec;
    if (std::filesystem::exists(dir / kSettingsSaveList, list_ec) || list_ec) return changed;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::string& name : settings_write_order()) {
        std::error_code ec;
        const std::filesystem::path p = staged(dir, name);
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        const auto written = std::filesystem::last_write_time(p, ec);
        if (!ec && now - written >= age && std::filesystem::remove(p, ec)) ++changed;
    }
    return changed;
}

}  // namespace settings_files
