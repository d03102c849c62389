#pragma once
// The files of a new data folder besides the databases: the settings files
// that the start-up, the chart window and its dialogs read (with the values
// the settings dialogs show as their own), the lamp bitmaps, the alert sounds,
// a desk wallpaper, the disclaimer and a stock list; ao.inf, which no dialog
// writes, and the factory indicator set Default.tec0 made from the settings
// files written before it. (The scan universe's lists stk1000.inf and
// stk2000.inf come from the generated market: write_stock_lists.)
//
// Not written, because the program writes them itself or copes without them:
// disk.inf (written by the start-up at the drive root), onstk.inf and the
// .hst line files (the chart's shut-down), ndown.inf (the download options),
// multi6.inf (the strategy platform's unload), rates.inf (the trade book),
// the report parameter and cache files (the reports), sys0.inf and the other
// work files of the drive root.

#include <filesystem>
#include <string>
#include <vector>

namespace sample {

struct FolderFile {
    std::string name;     // relative to the data folder, "/" between folders
    std::string read_by;  // who reads it
};

// Every file written by write_folder_files, in writing order.
const std::vector<FolderFile>& folder_files();

// Writes them into the data folder (which exists); the sub-folders cut, icon,
// wav, prg and wallpaper are created.
void write_folder_files(const std::filesystem::path& data_dir);

// The chart's catalogue of indicators (comb.fan's tec rows: the volume, chip,
// KD, MACD ... panes by number), which every data folder is set up with and
// without which the sub-panes draw nothing. Written only when the table is
// empty; comb.fan must exist.
void write_indicator_catalogue(const std::filesystem::path& data_dir);

// Small helpers, also used by the tests.
std::string bmp_image(int width, int height, const std::vector<unsigned char>& rgb);  // rows top first
std::string wav_tone(double seconds, double hz, int sample_rate = 8000);

}  // namespace sample
