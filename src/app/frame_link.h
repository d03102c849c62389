#pragma once
// What other windows reach of the main window MDIForm1 beyond its commands:
// the automatic-download switch (the settings dialog), the lamp row (the
// chart window's tools) and the chart window's side panels (the toolbar's
// panel buttons act through the hooks the chart window installs).

#include <cstdint>
#include <functional>

namespace ui {
class Picture;
}

namespace app {

// Switches the automatic download on or off with its interval in seconds, as
// the settings dialog does when the user confirms it: app::shell() and the
// download's own switch (data::download_shared()) take the values, and the
// main window's clock runs exactly while it is on. The moment of the last
// automatic start stays as it was.
void set_auto_download(bool on, std::int16_t secs);

// Copies app::shell().auto_download to the download's switch
// (data::download_shared().auto_download).
void sync_auto_download();

// Shows a picture in lamp 0 to 7 of the main window's lamp row; nothing when
// the main window is not loaded or the lamp number is outside 0 to 7.
void show_lamp(int lamp, const ui::Picture& picture);

// The chart window's side panels as the toolbar's buttons 3 and 4 reach
// them. The chart window installs these (each acts on the loaded chart
// window); a hook not installed is skipped.
struct ChartPanels {
    std::function<void(bool visible)> set_cept_visible;    // P_cept.Visible
    std::function<void(bool visible)> set_class_visible;   // P_class.Visible
    std::function<void()> class_show;                      // fills P_class's grid now
    std::function<void(int interval_ms)> set_class_timer;  // the panel's refresh timer (0: stopped)
};
void set_chart_panels(ChartPanels panels);
const ChartPanels& chart_panels();

}  // namespace app
