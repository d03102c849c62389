#include "settings_files/info_settings.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/text_file.h"

namespace settings_files {

const std::array<InfoThreshold, 34> kInfoThresholds = {{
    {9, "90", "50"},  {10, "10", "50"}, {11, "90", "50"}, {12, "10", "50"}, {34, "3", "3"},   {49, "20", "20"},
    {50, "8", "20"},  {69, "3", "3"},   {70, "3", "3"},   {73, "3", "3"},   {74, "3", "3"},   {75, "3", "3"},
    {76, "3", "3"},   {77, "3", "3"},   {78, "3", "3"},   {79, "3", "3"},   {80, "3", "3"},   {83, "5000", "20"},
    {84, "20", "20"}, {85, "20", "20"}, {86, "20", "20"}, {87, "20", "20"}, {88, "20", "20"}, {89, "20", "20"},
    {90, "20", "20"}, {91, "20", "20"}, {92, "20", "20"}, {93, "20", "20"}, {94, "20", "20"}, {95, "20", "20"},
    {96, "20", "20"}, {97, "20", "20"}, {98, "20", "20"}, {99, "20", "20"},
}};

namespace {

constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

}  // namespace

InfoSettings builtin_info_settings() {
    InfoSettings s;
    s.shown.fill(1);
    for (std::size_t k = 0; k < kInfoThresholds.size(); ++k) s.thresholds[k] = kInfoThresholds[k].initial;
    s.colours = {rgb(0, 0, 255), rgb(255, 255, 255), rgb(192, 192, 255), rgb(255, 0, 255),
                 rgb(0, 192, 0), rgb(0, 0, 255),     rgb(255, 0, 0)};
    return s;
}

InfoSettings read_info_settings(const std::filesystem::path& file) {
    auto r = common::RecordReader::from_file(file.string());
    const auto bounded = [&r](std::int32_t low, std::int32_t high, const char* what) {
        const std::int32_t v = r.read_int32();
        if (v < low || v > high) throw common::RecordError(r.source(), r.fields_read(), what);
        return v;
    };
    InfoSettings s;
    for (int& on : s.shown) on = bounded(0, 2, "not a switch (0 to 2)");
    for (std::string& level : s.level) level = r.read_text();
    for (std::string& t : s.thresholds) t = r.read_text();
    for (std::int32_t& c : s.colours) c = bounded(0, 0xFFFFFF, "not a colour");
    return s;
}

std::string threshold_to_write(std::size_t index, std::string_view text) {
    return common::is_numeric(text) ? std::string(text) : kInfoThresholds.at(index).fallback;
}

std::string info_settings_text(const InfoSettings& s) {
    common::RecordWriter w;
    for (const int on : s.shown) w.number_line(on);
    for (const std::string& level : s.level) w.text_line(level);
    for (std::size_t k = 0; k < s.thresholds.size(); ++k) w.text_line(threshold_to_write(k, s.thresholds[k]));
    for (const std::int32_t c : s.colours) w.number_line(c);
    return w.str();
}

void write_info_settings(const std::filesystem::path& file, const InfoSettings& s) {
    common::write_text_file(file.string(), info_settings_text(s));
}

}  // namespace settings_files
