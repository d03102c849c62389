#include "platform/spreadsheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/errors.h"
#include "common/save_files.h"
#include "platform/paths.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr int max_rows = 1048576;
constexpr int max_cols = 16384;
constexpr size_t max_text = 32767;

size_t utf8_length(std::string_view s) {
    return size_t(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// What the user is told of a workbook that could not be written: the
// system's reason where there is one and the file in its drive form. The
// library's or the system's own words go to the log.
std::string cannot_write(const fs::path& file, int err, const std::string& detail) {
    std::fprintf(stderr, "workbook %s: %s\n", file.c_str(), detail.c_str());
    const std::string reason = err != 0 ? "（" + common::system_reason_text(err) + "）" : std::string();
    return "無法寫入檔案" + reason + ": " + shown_path(file);
}

std::string check_sheet(const Sheet& sheet, std::set<std::string>& names) {
    const std::string& name = sheet.name();
    if (name.empty()) return "工作表沒有名稱";
    if (utf8_length(name) > 31) return "工作表名稱「" + name + "」超過31個字";
    if (name.find_first_of("[]:*?/\\") != std::string::npos)
        return "工作表名稱「" + name + "」含有 []:*?/\\ 其中的字元";
    if (name.front() == '\'' || name.back() == '\'') return "工作表名稱「" + name + "」的頭尾不可為單引號";
    std::string folded = name;
    for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!names.insert(folded).second) return "工作表名稱「" + name + "」重複";
    for (const auto& c : sheet.cells()) {
        if (c.row < 1 || c.row > max_rows || c.col < 1 || c.col > max_cols)
            return "工作表「" + name + "」的儲存格（第" + std::to_string(c.row) + "列，第" + std::to_string(c.col) +
                   "欄）超出工作表";
        if (!c.is_number && c.text.size() > max_text && utf8_length(c.text) > max_text)
            return "工作表「" + name + "」有超過32767個字的文字";
    }
    for (const auto& [col, width] : sheet.column_widths())
        if (col < 1 || col > max_cols) return "工作表「" + name + "」的第" + std::to_string(col) + "欄超出工作表";
    for (int row : sheet.bold_rows())
        if (row < 1 || row > max_rows) return "工作表「" + name + "」的第" + std::to_string(row) + "列超出工作表";
    return {};
}

}  // namespace

void Sheet::put(Cell cell) {
    auto key = std::make_pair(cell.row, cell.col);
    if (auto it = index_.find(key); it != index_.end()) {
        cells_[it->second] = std::move(cell);
        return;
    }
    index_.emplace(key, cells_.size());
    cells_.push_back(std::move(cell));
}

void Sheet::set_text(int row, int col, std::string text) { put(Cell{row, col, false, std::move(text), 0}); }

void Sheet::set_number(int row, int col, double value) { put(Cell{row, col, true, {}, value}); }

void Sheet::set_column_width(int col, double width) { widths_[col] = width; }

void Sheet::set_bold_row(int row) {
    if (std::find(bold_rows_.begin(), bold_rows_.end(), row) == bold_rows_.end()) bold_rows_.push_back(row);
}

bool parse_cell_address(std::string_view a1, int& row, int& col) {
    size_t i = 0;
    long c = 0, r = 0;
    while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(a1[i])) - 'A' + 1);
        if (c > max_cols) return false;
        ++i;
    }
    if (i == 0 || i == a1.size()) return false;
    if (a1[i] == '0') return false;
    for (; i < a1.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(a1[i]))) return false;
        r = r * 10 + (a1[i] - '0');
        if (r > max_rows) return false;
    }
    row = int(r);
    col = int(c);
    return true;
}

bool write_xlsx(const fs::path& file, const std::vector<Sheet>& sheets, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (sheets.empty()) return fail("沒有可寫入的工作表");
    std::set<std::string> names;
    for (const auto& sheet : sheets)
        if (std::string why = check_sheet(sheet, names); !why.empty()) return fail(why);

    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return fail("無法寫入檔案（資料夾不存在）: " + shown_path(file));

    // Written under a save's temporary name beside the target (removed at the next start-up when the program
    // is ended part-way), flushed to disk and renamed when complete: the target is never a workbook cut short.
    std::string temp_name = file.string() + common::kSaveTempMark + "XXXXXX";
    const int temp_fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
    if (temp_fd < 0) return fail(cannot_write(file, errno, std::strerror(errno)));
    ::fchmod(temp_fd, 0644);  // as a new file gets it, not the owner-only mode of a temporary file
    ::close(temp_fd);
    const fs::path temp = temp_name;

    lxw_workbook* wb = workbook_new(temp.c_str());
    if (!wb) {
        ::unlink(temp.c_str());
        return fail(cannot_write(file, 0, "the workbook cannot be created"));
    }
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    for (const auto& sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name().c_str());
        if (!ws) {
            workbook_close(wb);
            ::unlink(temp.c_str());
            return fail(cannot_write(file, 0, "cannot add sheet \"" + sheet.name() + "\""));
        }
        for (const auto& [col, width] : sheet.column_widths())
            worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr);
        const auto& bold_rows = sheet.bold_rows();
        for (int row : bold_rows) worksheet_set_row(ws, lxw_row_t(row - 1), LXW_DEF_ROW_HEIGHT, bold);
        for (const auto& c : sheet.cells()) {
            lxw_format* f = std::find(bold_rows.begin(), bold_rows.end(), c.row) != bold_rows.end() ? bold : nullptr;
            lxw_error e =
                c.is_number ? worksheet_write_number(ws, lxw_row_t(c.row - 1), lxw_col_t(c.col - 1), c.number, f)
                            : worksheet_write_string(ws, lxw_row_t(c.row - 1), lxw_col_t(c.col - 1), c.text.c_str(), f);
            if (e != LXW_NO_ERROR) {
                workbook_close(wb);
                ::unlink(temp.c_str());
                return fail(cannot_write(file, 0, "a cell of sheet \"" + sheet.name() + "\": " + lxw_strerror(e)));
            }
        }
    }
    lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        ::unlink(temp.c_str());
        return fail(cannot_write(file, 0, lxw_strerror(e)));
    }
    if (const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC); fd < 0 || ::fsync(fd) != 0) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(cannot_write(file, err, std::strerror(err)));
    } else {
        ::close(fd);
    }
    fs::rename(temp, file, ec);
    if (ec) {
        ::unlink(temp.c_str());
        return fail(cannot_write(file, ec.value(), ec.message()));
    }
    try {
        common::sync_folder(folder.string());
    } catch (const std::exception& e) {
        return fail(cannot_write(file, 0, e.what()));
    }
    return true;
}

}  // namespace platform
