#pragma once
// Exceptions thrown by the common library. Every message names the file (when
// there is one) and the place in it, so a window can show or log it as is.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace common {

// A file could not be opened, read, written or replaced.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, const std::string& what);
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
};

// Text that cannot be converted between code page 950 and UTF-8.
// offset() is the byte offset of the first bad byte in the input that was being
// converted (the file's bytes when reading, the UTF-8 text when writing);
// source() is the file name, or empty for an in-memory conversion.
class EncodingError : public std::runtime_error {
public:
    EncodingError(std::string source, std::size_t offset, const std::string& what);
    const std::string& source() const noexcept { return source_; }
    std::size_t offset() const noexcept { return offset_; }

    // The same error, now naming the file it came from.
    EncodingError with_source(const std::string& source) const;

private:
    EncodingError(std::string source, std::size_t offset, std::string detail, int);
    std::string source_;
    std::size_t offset_;
    std::string detail_;
};

// A settings-style record file ended early or held a field of the wrong kind.
// field() is the 1-based number of the field being read.
class RecordError : public std::runtime_error {
public:
    RecordError(std::string source, int field, const std::string& what);
    const std::string& source() const noexcept { return source_; }
    int field() const noexcept { return field_; }

private:
    std::string source_;
    int field_;
};

// A number does not fit the whole-number type it is being stored into.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace common
