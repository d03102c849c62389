#pragma once
// The settings files of the main pane's moving-average, Bollinger and
// volume-price overlays: seven averages (two exponential) with their marks,
// a 20-bar channel, a 15-bar divergence.

#include <string>

#include "support/data_folder.h"

inline void write_overlay_settings(test_support::DataFolder& folder) {
    std::string ma = "\"y\"\r\n";
    const char* periods[] = {"5", "10", "20", "60", "120", "240", "12"};
    for (int k = 0; k < 7; ++k) ma += "\"1\",\"" + std::string(periods[k]) + "\"," + std::to_string(255 << k) + "\r\n";
    folder.write_file("ma.inf", ma + "0,0,0,0,0,1,1\r\n");
    folder.write_file("bol.inf", "\"20\",255,16711680,65535,1,2,3\r\n");
    folder.write_file("qty_prc.inf", "\"15\",16776960,16711808,65535,16711935\r\n");
}
