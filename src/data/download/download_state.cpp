#include "data/download/download_state.h"

#include <optional>

#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"

namespace data {

DownloadShared& download_shared() {
    static DownloadShared s;
    return s;
}

const std::array<SkipGroup, 10> skip_groups = {{
    {"股票五分鐘線", 1200},
    {"類股五分鐘線", 1000},
    {"類股族群漲跌排行", 1150},
    {"股票分價分量資料", 1300},
    {"支撐壓力資料", 3700},
    {"期貨行情資料", 2200},
    {"選擇權行情資料", 2850},
    {"法人多單佈局資料", 4150},
    {"外資持股、融資券", 4250},
    {"報表資料　　　　　(外資持股、融資券)", 4900},
}};

std::string ndown_file() { return db::folders().native_data_file("ndown.inf").string(); }

namespace {

// The group index a line names, or -1.
int group_index(const std::string& value) {
    const std::string v = common::trim(value);
    if (!common::is_numeric(v)) return -1;
    const double d = common::val(v);
    if (d != common::fix(d) || d < 0 || d > 9) return -1;
    return static_cast<int>(d);
}

}  // namespace

std::vector<int> read_ndown() {
    std::vector<int> out;
    const std::string file = ndown_file();
    if (!common::file_exists(file)) return out;
    for (const auto& line : common::read_lines(file)) {
        const int i = group_index(line);
        if (i >= 0) out.push_back(i);
    }
    return out;
}

void write_ndown(const std::vector<int>& unchecked) {
    std::vector<std::string> lines;
    for (int i : unchecked) lines.push_back(std::to_string(i));
    common::write_lines(ndown_file(), lines);
}

std::array<std::int16_t, 10> skip_seqs_from_ndown(std::array<std::int16_t, 10> seqs) {
    const std::string file = ndown_file();
    std::size_t k = 0;
    if (common::file_exists(file)) {
        for (const auto& line : common::read_lines(file)) {
            if (k >= seqs.size()) break;
            const int i = group_index(line);
            if (i >= 0) seqs[k] = skip_groups[i].seq;
            ++k;
        }
    }
    for (; k < seqs.size(); ++k) seqs[k] = 0;
    return seqs;
}

std::string settings_file() { return db::folders().native_data_file("dl_setup.inf").string(); }

namespace {

// A size limit in MB: a whole number from 1 to 1,000,000.
std::optional<int> size_mb(const std::string& value) {
    if (!common::is_numeric(value)) return std::nullopt;
    const double mb = common::val(value);
    if (!(mb >= 1 && mb <= 1e6)) return std::nullopt;
    return common::clng(mb);
}

}  // namespace

DownloadSettings read_download_settings() {
    DownloadSettings s;
    const std::string file = settings_file();
    if (!common::file_exists(file)) return s;
    auto r = common::RecordReader::from_file(file);
    while (!r.at_end()) {
        const std::string name = common::trim(r.read_text());
        if (r.at_end()) break;
        const std::string value = common::trim(r.read_text());
        if (name == "backup_base") s.backup_base = value;
        else if (name == "board_url") s.board_url = value;
        else if (name == "import_timeout" && common::is_numeric(value))
            s.import_timeout_secs = common::clng(common::val(value));
        else if (name == "page_limit_mb" && size_mb(value)) s.page_limit_mb = *size_mb(value);
        else if (name == "file_limit_mb" && size_mb(value)) s.file_limit_mb = *size_mb(value);
    }
    return s;
}

std::string default_board_url(std::string_view base_url) {
    const auto scheme = base_url.find("://");
    if (scheme == std::string_view::npos) return {};
    const auto path = base_url.find('/', scheme + 3);
    return std::string(base_url.substr(0, path)) + "/rda/board.htm";
}

}  // namespace data
