#include "chart/tools/info_items.h"

#include <exception>

#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "indicators/single.h"
#include "settings_files/info_settings.h"

namespace chart {

void load_info_items(f_pan&) {
    // The whole file is read before anything changes.
    settings_files::InfoSettings f;
    try {
        f = settings_files::read_info_settings(db::folders().native_data_file("now.ifo"));
    } catch (const std::exception& e) {
        report_paint_failure("load_info_items", std::string(e.what()) + "; the key-info settings stay as they were");
        return;
    }
    ChartState& s = chart_state();
    for (std::size_t i = 0; i < s.info_switch.size(); ++i) {
        s.info_switch[i] = f.shown[i] == 1 ? -1 : 0;
        const std::string& t = f.level[i];
        s.info_level[i] = t == "多" ? 3 : t == "空" ? 4 : t == "注意" ? 5 : 6;
    }
    // A threshold is the number its text starts with.
    for (std::size_t k = 0; k < settings_files::kInfoThresholds.size(); ++k)
        s.info_limit[static_cast<std::size_t>(settings_files::kInfoThresholds[k].item)] =
            ind::single(common::val(f.thresholds[k]));
    s.info_colors = f.colours;
}

}  // namespace chart
