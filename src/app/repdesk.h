#pragma once
// The report-desk settings file repdesk.inf in the data folder: the look of
// every report window. Four records, one a line:
//   1 mode: "1" a solid colour; anything else a picture;
//   2 the background: a colour (colour mode) or the picture's full path;
//   3 the title colour;  4 the colour of the page labels.
// Colours are red + 256 * green + 65536 * blue, written as bare numbers.

#include <cstdint>
#include <string>

namespace app {

struct RepDesk {
    std::string mode = "1";
    std::int32_t back_color = 0;  // colour mode
    std::string picture;          // picture mode
    std::int32_t title_color = 0;
    std::int32_t label_color = 0;

    bool colour_mode() const { return mode == "1"; }
};

// Reads the file. Throws common::FileError, common::EncodingError, or
// common::RecordError when a record is missing or a colour is not a number.
RepDesk read_repdesk(const std::string& path);
// Replaces the file with the four records. Throws common::FileError,
// common::EncodingError.
void write_repdesk(const std::string& path, const RepDesk& desk);

}  // namespace app
