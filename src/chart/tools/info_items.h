#pragma once
// The key-info panel's settings (now.ifo in data_dir, settings_files/
// info_settings.h), written by the info-settings dialog: the items' switches
// and levels, the thresholds of the items that compare a value with a limit,
// and the panel's seven colours.

namespace chart {

class f_pan;

// Reads now.ifo into info_switch (-1 for a switch of 1), info_level (3 "多",
// 4 "空", 5 "注意", 6 any other text), the threshold items' info_limit and
// info_colors. A missing, short or broken file leaves every value as it was
// (the failure is written to the debug log).
void load_info_items(f_pan& w);

}  // namespace chart
