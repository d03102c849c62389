#include "chart/shell/saved_files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "chart/shell/f_pan.h"
#include "chart/shell/stock_loader.h"
#include "chart/tools/tool_lamps.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/records.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "ui/dialogs.h"

namespace chart {

namespace {

constexpr int kMaxCutLines = 50;

float single(double v) { return static_cast<float>(common::single(v)); }

// The file system knows a file at the path (the length form of the test).
bool file_exists_native(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::optional<std::filesystem::path> cut_file(std::string_view code) {
    const bool digits = code.size() >= 3 && code.size() <= 4 &&
                        std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits || !db::folders().is_set()) return std::nullopt;
    return db::folders().cut_dir() / (std::string(code) + ".hst");
}

void write_cut_file(const std::filesystem::path& file, const ChartState& s) {
    common::RecordWriter w;
    const int n = std::min(s.cut_count, kMaxCutLines);
    for (int i = 1; i <= n; ++i) {
        for (float v : s.cut_pts[i]) w.single(v).end_line();
        w.number(s.cut_styles[i]).end_line();
    }
    w.save(file.string());
}

std::optional<std::string> read_cut_file(const std::filesystem::path& file, ChartState& s) {
    s.cut_count = 0;
    auto r = common::RecordReader::from_file(file.string());
    try {
        while (!r.at_end()) {
            if (s.cut_count == kMaxCutLines) return file.filename().string() + " 超過 50 條線，只讀取前 50 條";
            std::array<float, 5> pts{};
            for (float& v : pts) v = single(r.read_number());
            const std::int32_t color = r.read_int32();
            ++s.cut_count;
            s.cut_pts[s.cut_count] = pts;
            s.cut_styles[s.cut_count] = color;
        }
    } catch (const common::RecordError&) {
        return file.filename().string() + " 內容錯誤，只讀取前 " + std::to_string(s.cut_count) + " 條線";
    }
    return std::nullopt;
}

void save_cut_lines(const ChartState& s) {
    if (s.cut_stk.empty()) return;
    const auto file = cut_file(s.cut_stk);
    if (!file) return;  // not a code: no file of its own
    if (s.cut_count > 0) {
        std::filesystem::create_directories(file->parent_path());
        write_cut_file(*file, s);
    } else if (file_exists_native(*file)) {
        std::filesystem::remove(*file);
    }
}

std::optional<std::string> change_cut_stock(ChartState& s, std::string_view code) {
    if (s.cut_stk == code) return std::nullopt;
    save_cut_lines(s);
    s.cut_count = 0;
    s.cut_stk = std::string(code);
    const auto file = cut_file(code);
    if (!file || !file_exists_native(*file)) return std::nullopt;
    try {
        return read_cut_file(*file, s);
    } catch (const std::exception& e) {
        return db::logged_message(e);
    }
}

void write_pan_info(const std::filesystem::path& file, std::string_view tec_num_text) {
    common::RecordWriter w;
    w.text_line(tec_num_text);
    w.save(file.string());
}

std::string mmdd_of(const platform::LocalDateTime& t) {
    char mmdd[8];
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", t.month() % 100, t.day() % 100);
    return mmdd;
}

void write_onstk(const std::filesystem::path& file, std::string_view mmdd, const ChartState& s) {
    common::RecordWriter w;
    w.text_line(mmdd);
    const int n = std::min<int>(s.onstk_count, static_cast<int>(s.onstk_pts.size()) - 1);
    for (int k = 1; k <= n; ++k) {
        w.text_line(common::single_text(s.onstk_pts[k][0]));
        w.text_line(common::single_text(s.onstk_pts[k][1]));
    }
    w.save(file.string());
}

// The user-drawn lines, the sub-pane count and the intraday refresh list,
// each saved on its own: one that cannot be saved does not keep the others
// from being saved. A folder that takes no writes (a disc, a locked stick:
// the start-up told that nothing can be saved there) is left as it is.
std::vector<std::string> f_pan::save_at_close() {
    const ChartState& s = chart_state();
    const db::DataFolders& dirs = db::folders();
    std::vector<std::string> problems;
    auto save = [&](const char* what, auto&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            problems.push_back(std::string(what) + "：" + db::logged_message(e));
        }
    };
    if (dirs.is_set() && db::folder_writes(dirs.native_data) == db::FolderWrites::allowed) {
        save("畫線資料", [&] { save_cut_lines(s); });
        save("pan_info.txt", [&] { write_pan_info(dirs.native_user / "pan_info.txt", T_tec_num.text()); });
        save("onstk.inf", [&] { write_onstk(dirs.native_data / "onstk.inf", mmdd_of(platform::clock().now()), s); });
    }
    return problems;
}

// Closing the chart window: its files are saved (the user is told which
// could not be), then the tool lamps go off and the stock-entry and debug
// windows close. The window always closes.
void f_pan::Form_Unload(bool& cancel) {
    (void)cancel;
    const std::vector<std::string> problems = save_at_close();
    chart_state().main_drag_on = 0;
    for (int lamp = 1; lamp <= 6; ++lamp) show_tool_lamp(lamp, false);
    ui::unload_forms({"F_keyin_stk", "F_debug"});
    if (!problems.empty()) {
        std::string msg = "看盤畫面的設定無法全部存檔：\n";
        for (const auto& p : problems) msg += p + "\n";
        ui::message_box(msg, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
}

}  // namespace chart
