#pragma once
// Whole files and line files on disk. Text files are kept in code page 950 on
// disk and handed over as UTF-8; conversion failures throw common::EncodingError
// naming the file and the byte offset, open/read/write failures throw
// common::FileError naming the file.
//
// Every write that replaces a file goes to a temporary file in the same folder
// first and is then renamed over the target, so a crash in the middle of a write
// leaves either the old file or the new one, never half of it.
//
// Paths are plain UTF-8 file-system paths (formed by the platform path layer).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Raw bytes of a file. Throws FileError.
std::string read_file_bytes(const std::string& path);

// Replaces the file with `bytes` so that a power cut leaves the old file or
// the new one: a temporary file beside it, flushed to disk, renamed over it,
// then the folder flushed. Throws FileError.
void write_file_bytes(const std::string& path, std::string_view bytes);
// The same without waiting for the disk: for a file the program makes anew
// from what it holds whenever it needs it (the chart's pane backgrounds),
// which a program ended in the middle of the save must not leave half
// written but which a power cut may take back to the old one. Throws FileError.
void write_remade_file_bytes(const std::string& path, std::string_view bytes);

// Whole code page 950 file as UTF-8. Throws FileError, EncodingError.
std::string read_text_file(const std::string& path);

// Replaces the file with `utf8_text` in code page 950, exactly as given (no line
// ends are added or changed). Throws FileError, EncodingError (nothing written).
void write_text_file(const std::string& path, std::string_view utf8_text);

// Splits text into lines: a line ends at CR LF, LF or a lone CR. A last line
// without a line end counts; a line end at the very end does not start another
// line. "" gives no lines.
std::vector<std::string> split_lines(std::string_view text);

// All lines of a code page 950 file as UTF-8, line ends removed (see split_lines).
std::vector<std::string> read_lines(const std::string& path);

// Replaces the file with the lines, each followed by CR LF, in code page 950.
void write_lines(const std::string& path, const std::vector<std::string>& lines);

// Adds the lines, each followed by CR LF, to the end of the file (created when
// missing). Not atomic: an append is never a replacement.
void append_lines(const std::string& path, const std::vector<std::string>& lines);

// A file kept open for adding lines again and again (a run that adds its
// results after each stock): each append writes at once, as append_lines
// does, without opening the file each time. Throws as append_lines.
class LineAppender {
public:
    explicit LineAppender(const std::string& path);
    ~LineAppender();
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;
    void append(const std::vector<std::string>& lines);
    // Adds text already in code page 950 (whole lines, their ends included),
    // as append does once it has encoded its lines.
    void append_encoded(std::string_view cp950);
    // Takes the last `bytes` bytes added back out of the file.
    void cut_back(std::uintmax_t bytes);

private:
    std::string path_;
    int fd_ = -1;
};

// True when the file exists and can be opened for reading; never throws.
bool file_exists(const std::string& path);

}  // namespace common
