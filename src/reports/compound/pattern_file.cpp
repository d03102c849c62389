#include "reports/compound/pattern_file.h"

#include <algorithm>

#include "common/records.h"
#include "common/strings.h"

namespace reports::compound {

namespace {

common::RecordWriter pattern_records(const Pattern& p) {
    common::RecordWriter w;
    for (int v : p.checks) w.number_line(v);
    for (const std::string& t : p.limits) w.text_line(t);
    w.text_line(p.period_up).text_line(p.period_down);
    for (int n : p.nots) w.number_line(n);
    return w;
}

}  // namespace

std::string pattern_text(const Pattern& p) { return pattern_records(p).str(); }

void write_pattern(const std::filesystem::path& file, const Pattern& p) { pattern_records(p).save(file.string()); }

namespace {

bool is_period(const std::string& t) {
    return std::find(std::begin(kPeriodTexts), std::end(kPeriodTexts), t) != std::end(kPeriodTexts);
}

std::optional<Pattern> parse(common::RecordReader& r) {
    Pattern p;
    try {
        for (int& v : p.checks) {
            v = r.read_int16();
            if (v < 0 || v > 2) return std::nullopt;
        }
        for (std::string& t : p.limits) t = r.read_text();
        p.period_up = r.read_text();
        p.period_down = r.read_text();
        if (!is_period(p.period_up) || !is_period(p.period_down)) return std::nullopt;
        while (!r.at_end()) {
            const int n = r.read_int16();
            if (n < 0 || n >= kItems) return std::nullopt;
            p.nots.push_back(n);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::optional<Pattern> read_pattern(const std::filesystem::path& file) {
    try {
        common::RecordReader r = common::RecordReader::from_file(file.string());
        return parse(r);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Pattern> parse_pattern(std::string utf8_text) {
    common::RecordReader r(std::move(utf8_text));
    return parse(r);
}

std::vector<std::string> pattern_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (common::to_lower_ascii(it->path().extension().string()) == ".flt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool is_listed_pattern(std::string_view text, const std::vector<std::string>& listed) {
    if (text.find_first_of("\\/:") != std::string_view::npos) return false;
    return std::find(listed.begin(), listed.end(), text) != listed.end();
}

}  // namespace reports::compound
