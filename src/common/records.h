#pragma once
// The record format of the settings files (and of report parameter and cache
// files): values written one after another, text in double quotes, numbers bare,
// the values of one record separated by commas on one line, each record ending
// with CR LF; read back field by field in the order written. Files are code page
// 950 on disk; both classes work on UTF-8 text in memory.
//
// Writing:
//   text  -> "..." . A text cannot hold a double quote in this format; the
//            writer replaces each one with an apostrophe (') so the file always
//            reads back field for field. Any other character is written as it
//            is and reads back the same (line breaks inside the quotes too).
//   plain_text -> the same for the files whose readers take only plain text
//            (is_plain_record_text): a control character is written as a
//            blank as well, so the text reads back as written_plain_text().
//   number-> its general text (common::number_text: up to 15 significant digits,
//            no leading blank, a leading zero before the point: 1800, -2.5, 0.5,
//            1E+15). single() writes a single-precision value with up to 7
//            significant digits (common::single_text).
//   Example: writer.text("2").number(255).end_line() gives "2",255 CR LF.
//
// Reading (RecordReader):
//   - blanks (spaces, tabs) before a field are skipped;
//   - a field beginning with a double quote runs to the next double quote (commas
//     and line breaks inside stay); anything after the closing quote up to the
//     next comma or line end is dropped;
//   - any other field runs to the next comma or line end; blanks around it are
//     dropped;
//   - the comma or the line end (CR LF, LF or CR) after a field is consumed;
//   - a comma ending a record ("a",) is followed by an empty field, at the end
//     of the file as anywhere else;
//   - an empty line reads as one empty field; blank lines at the very end of the
//     file are not fields (at_end() is true there);
//   - reading when no field is left throws common::RecordError.

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// True when the text holds no double quote and no control character (a byte
// below 0x20, or 0x7f): the text a reader of plain records accepts. Such
// files (program lines, result rows) never hold a line break or a tab in a
// value, so one read with them is damaged.
bool is_plain_record_text(std::string_view text);

// The text as RecordWriter::plain_text writes it: each control character a
// blank, each double quote an apostrophe; everything else, multi-byte
// characters included, unchanged. Always is_plain_record_text.
std::string written_plain_text(std::string_view text);

class RecordWriter {
public:
    RecordWriter& text(std::string_view value);
    // A text for a reader of plain records: written_plain_text(value) in quotes.
    RecordWriter& plain_text(std::string_view value);
    RecordWriter& number(double value);
    RecordWriter& single(double value);
    // Ends the current record with CR LF.
    RecordWriter& end_line();

    // One value on a line of its own: text(v).end_line(), number(v).end_line().
    RecordWriter& text_line(std::string_view value) { return text(value).end_line(); }
    RecordWriter& plain_text_line(std::string_view value) { return plain_text(value).end_line(); }
    RecordWriter& number_line(double value) { return number(value).end_line(); }

    // The UTF-8 text written so far.
    const std::string& str() const { return out_; }

    // Replaces the file with the text in code page 950 (temporary file +
    // rename). An unfinished last record is ended first. Throws FileError or
    // EncodingError (then nothing is written).
    void save(const std::string& path);

private:
    void separator();
    std::string out_;
    bool line_open_ = false;
};

class RecordReader {
public:
    // Reads from UTF-8 text; `source` names it in error messages.
    explicit RecordReader(std::string utf8_text, std::string source = {});

    // Reads a whole code page 950 file. Throws FileError, EncodingError.
    static RecordReader from_file(const std::string& path);

    // True when no field is left (only blanks and line ends remain).
    bool at_end() const;

    // The next field as text. Throws RecordError at the end.
    std::string read_text();

    // The next field as a number (quoted or not; an empty field is 0). Throws
    // RecordError at the end or when the field is not a number.
    double read_number();

    // The next field stored into a 16-bit / 32-bit integer (halves to even).
    // Throws RecordError at the end, for a non-number, or when out of range.
    std::int16_t read_int16();
    std::int32_t read_int32();

    // Number of fields read so far.
    int fields_read() const { return fields_; }

    const std::string& source() const { return source_; }

private:
    std::string text_;
    std::string source_;
    std::size_t pos_ = 0;
    std::size_t content_end_ = 0;  // where the blanks and line ends at the end begin
    int fields_ = 0;
    bool after_comma_ = false;  // a field follows, even an empty one at the end
};

}  // namespace common
