#include "common/errors.h"

#include <utility>

namespace common {

namespace {

std::string encoding_message(const std::string& source, std::size_t offset, const std::string& detail) {
    std::string msg = detail + " at byte offset " + std::to_string(offset);
    if (!source.empty()) msg += " of " + source;
    return msg;
}

std::string record_message(const std::string& source, int field, const std::string& what) {
    std::string msg = what + " (field " + std::to_string(field);
    if (!source.empty()) msg += " of " + source;
    return msg + ")";
}

}  // namespace

FileError::FileError(std::string path, const std::string& what)
    : std::runtime_error(what + ": " + path), path_(std::move(path)) {}

EncodingError::EncodingError(std::string source, std::size_t offset, const std::string& what)
    : EncodingError(std::move(source), offset, what, 0) {}

EncodingError::EncodingError(std::string source, std::size_t offset, std::string detail, int)
    : std::runtime_error(encoding_message(source, offset, detail)),
      source_(std::move(source)),
      offset_(offset),
      detail_(std::move(detail)) {}

EncodingError EncodingError::with_source(const std::string& source) const {
    return EncodingError(source, offset_, detail_, 0);
}

RecordError::RecordError(std::string source, int field, const std::string& what)
    : std::runtime_error(record_message(source, field, what)), source_(std::move(source)), field_(field) {}

}  // namespace common
