#include "chart/shell/startup_files.h"

#include <exception>
#include <optional>
#include <system_error>

#include "common/errors.h"
#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/user_errors.h"
#include "settings_files/indicator_files.h"

namespace chart {

namespace {

std::string name_of(const std::filesystem::path& file) { return file.filename().string(); }

// The file's reader, or nothing when the file is missing; a file that exists
// but cannot be read is a problem.
std::optional<common::RecordReader> open_records(const std::filesystem::path& file, Problems& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {
        return common::RecordReader::from_file(file.string());
    } catch (const std::exception& e) {
        problems.push_back(name_of(file) + " 無法讀取，已使用預設值 (" + db::logged_message(e) + ")");
        return std::nullopt;
    }
}

void bad_content(const std::filesystem::path& file, Problems& problems) {
    problems.push_back(name_of(file) + " 內容錯誤，已使用預設值");
}

// Up to `count` records of an indicator settings file through its one reader,
// or nothing when the file is missing or cannot be read (then a problem).
std::optional<std::vector<std::string>> indicator_records(const std::filesystem::path& file, std::size_t count,
                                                          Problems& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {
        return settings_files::read_settings_records(file, count, true);
    } catch (const std::exception& e) {
        problems.push_back(name_of(file) + " 無法讀取，已使用預設值 (" + db::logged_message(e) + ")");
        return std::nullopt;
    }
}

}  // namespace

int read_pan_count(const std::filesystem::path& file) {
    Problems ignored;  // an unreadable count is the same as an invalid one
    auto r = open_records(file, ignored);
    if (!r || r->at_end()) return 3;
    const std::string s = r->read_text();
    if (common::char_count(s) != 1 || s < "1" || s > "5") return 3;
    return s[0] - '0';
}

int read_gold_mode(const std::filesystem::path& file, int current, Problems& problems) {
    const auto r = indicator_records(file, 1, problems);
    if (!r) return current;
    const auto mode =
        r->empty() || !common::is_numeric(r->front()) ? std::nullopt : common::to_int16(common::val(r->front()));
    if (!mode) {
        bad_content(file, problems);
        return current;
    }
    return *mode;
}

int read_ma_deduct(const std::filesystem::path& file, Problems& problems) {
    const auto r = indicator_records(file, 1, problems);
    return r && !r->empty() && r->front() == "y" ? -1 : 0;
}

std::array<float, 5> read_main_rate(const std::filesystem::path& file, Problems& problems) {
    std::array<float, 5> rate = kDefaultMainRate;
    const auto r = indicator_records(file, rate.size(), problems);
    if (!r) return rate;
    for (std::size_t i = 0; i < r->size(); ++i) {
        if (!common::is_numeric((*r)[i])) {
            bad_content(file, problems);
            return rate;
        }
        rate[i] = static_cast<float>(common::single(common::val((*r)[i])));
    }
    if (r->size() < rate.size()) bad_content(file, problems);
    return rate;
}

std::array<std::string, 51> read_desk_setup(const std::filesystem::path& file, Problems& problems) {
    std::array<std::string, 51> items;
    auto r = open_records(file, problems);
    if (!r) return items;
    for (int i = 1; i <= 50 && !r->at_end(); ++i) items[i] = r->read_text();
    if (!r->at_end()) problems.push_back(name_of(file) + " 超過 50 項，只讀取前 50 項");
    return items;
}

std::vector<std::string> read_tec_names(const std::filesystem::path& file, Problems& problems) {
    std::vector<std::string> names = settings_files::read_tec_list(file, problems);
    if (names.size() > 50) {
        names.resize(50);
        problems.push_back(name_of(file) + " 超過 50 個指標，只讀取前 50 個");
    }
    return names;
}

std::vector<std::array<float, 2>> read_onstk(const std::filesystem::path& file, std::string_view today_mmdd,
                                             Problems& problems) {
    std::vector<std::array<float, 2>> pts;
    auto r = open_records(file, problems);
    if (!r || r->at_end() || r->read_text() != today_mmdd) return pts;
    try {
        while (!r->at_end()) {
            if (pts.size() == 2000) {
                problems.push_back(name_of(file) + " 超過 2000 筆，只讀取前 2000 筆");
                break;
            }
            const float code = static_cast<float>(common::single(r->read_number()));
            const float secs = static_cast<float>(common::single(r->read_number()));
            pts.push_back({code, secs});
        }
    } catch (const common::RecordError&) {
        bad_content(file, problems);
    }
    return pts;
}

}  // namespace chart
