#pragma once
// The process's resident memory beyond its heap: the pages of the font files
// the text of the windows read, which stay in the resident set as long as
// the files stay mapped (the desktop's font engines keep them for the
// program's life).

#include <cstdint>

namespace platform {

// Drops from this process's resident set the pages of the font files it has
// mapped for reading only (.ttf, .ttc, .otf, .otc): the files stay mapped,
// and a page read again comes back from the system's file cache. A mapping
// that can be written is left alone. Returns the resident bytes dropped.
std::int64_t drop_font_file_pages();

// The resident bytes of the font files this process has mapped, of every
// mapping.
std::int64_t font_file_resident_bytes();

}  // namespace platform
