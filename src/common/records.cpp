#include "common/records.h"

#include "common/errors.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/text_file.h"

#include <utility>

namespace common {

namespace {

bool is_control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace

bool is_plain_record_text(std::string_view text) {
    for (char c : text)
        if (c == '"' || is_control(c)) return false;
    return true;
}

std::string written_plain_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '"') c = '\'';
        else if (is_control(c)) c = ' ';
    }
    return out;
}

void RecordWriter::separator() {
    if (line_open_) out_ += ',';
    line_open_ = true;
}

RecordWriter& RecordWriter::text(std::string_view value) {
    separator();
    out_ += '"';
    for (char c : value) out_ += c == '"' ? '\'' : c;
    out_ += '"';
    return *this;
}

RecordWriter& RecordWriter::plain_text(std::string_view value) { return text(written_plain_text(value)); }

RecordWriter& RecordWriter::number(double value) {
    separator();
    out_ += number_text(value);
    return *this;
}

RecordWriter& RecordWriter::single(double value) {
    separator();
    out_ += single_text(value);
    return *this;
}

RecordWriter& RecordWriter::end_line() {
    out_ += "\r\n";
    line_open_ = false;
    return *this;
}

void RecordWriter::save(const std::string& path) {
    if (line_open_) end_line();
    write_text_file(path, out_);
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

}  // namespace

RecordReader::RecordReader(std::string utf8_text, std::string source)
    : text_(std::move(utf8_text)), source_(std::move(source)) {
    content_end_ = text_.size();
    while (content_end_ > 0 && (is_blank(text_[content_end_ - 1]) || is_line_end(text_[content_end_ - 1])))
        --content_end_;
}

RecordReader RecordReader::from_file(const std::string& path) { return RecordReader(read_text_file(path), path); }

bool RecordReader::at_end() const {
    if (after_comma_) return false;
    return pos_ >= content_end_;
}

std::string RecordReader::read_text() {
    if (at_end()) throw RecordError(source_, fields_ + 1, "read past the end of the records");
    ++fields_;
    const std::size_t n = text_.size();
    while (pos_ < n && is_blank(text_[pos_])) ++pos_;

    std::string field;
    if (pos_ < n && text_[pos_] == '"') {
        std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) close = n;  // no closing quote: the field runs to the end
        field = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close < n ? close + 1 : n;
        while (pos_ < n && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
    } else {
        std::size_t start = pos_;
        while (pos_ < n && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && is_blank(text_[end - 1])) --end;
        field = text_.substr(start, end - start);
    }

    // Consume the separator: a comma, or one line end.
    after_comma_ = false;
    if (pos_ < n) {
        if (text_[pos_] == ',') {
            ++pos_;
            after_comma_ = true;
        } else if (text_[pos_] == '\r') pos_ += (pos_ + 1 < n && text_[pos_ + 1] == '\n') ? 2 : 1;
        else if (text_[pos_] == '\n') ++pos_;
    }
    return field;
}

double RecordReader::read_number() {
    std::string field = read_text();
    std::size_t b = field.find_first_not_of(" \t");
    if (b == std::string::npos) return 0.0;
    if (!is_numeric(field)) throw RecordError(source_, fields_, "not a number: \"" + field + "\"");
    return val(field);
}

std::int16_t RecordReader::read_int16() {
    double v = read_number();
    auto r = to_int16(v);
    if (!r) throw RecordError(source_, fields_, "number outside the 16-bit range: " + number_text(v));
    return *r;
}

std::int32_t RecordReader::read_int32() {
    double v = read_number();
    auto r = to_int32(v);
    if (!r) throw RecordError(source_, fields_, "number outside the 32-bit range: " + number_text(v));
    return *r;
}

}  // namespace common
