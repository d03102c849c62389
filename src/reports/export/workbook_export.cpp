#include "reports/export/workbook_export.h"

#include <cstdio>
#include <system_error>

#include "common/errors.h"
#include "data/db/folders.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/grid.h"

namespace reports {

CellTexts grid_texts(const ui::Grid& g) {
    CellTexts texts(static_cast<std::size_t>(g.rows()));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) texts[static_cast<std::size_t>(r)].push_back(g.text_matrix(r, c));
    return texts;
}

void put_texts(platform::Sheet& sheet, const CellTexts& texts, int first_row, int first_col) {
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (std::size_t c = 0; c < texts[r].size(); ++c)
            if (!texts[r][c].empty())
                sheet.set_text(first_row + static_cast<int>(r), first_col + static_cast<int>(c), texts[r][c]);
}

std::filesystem::path export_folder() { return db::folders().native_data / "export"; }

std::optional<std::filesystem::path> export_workbook(const std::vector<platform::Sheet>& sheets,
                                                     const std::string& base_name) {
    const platform::LocalDateTime now = platform::clock().now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d", now.year(), now.month(), now.day(), now.hour(),
                  now.minute(), now.second());
    const std::filesystem::path folder = export_folder();
    const std::filesystem::path file = folder / (base_name + stamp + ".xlsx");
    const std::string shown = platform::shown_path(file);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (ec) {
        std::fprintf(stderr, "export folder %s: %s\n", folder.c_str(), ec.message().c_str());
        error = "無法建立資料夾（" + common::system_reason_text(ec.value()) + "）: " + platform::shown_path(folder);
    }
    if (ec || !platform::write_xlsx(file, sheets, &error)) {
        ui::message_box("匯出失敗!!\n" + error, ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
        return std::nullopt;
    }
    if (ui::message_box("已匯出至 " + shown + "\n是否開啟此檔案?", ui::Buttons::yes_no, ui::Icon::question, "訊息") ==
            ui::Button::yes &&
        !platform::desktop().open_file(file))
        ui::message_box("無法開啟 " + shown, ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
    return file;
}

}  // namespace reports
