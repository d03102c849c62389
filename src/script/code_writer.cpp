#include "script/code_writer.h"

#include <cassert>

#include "common/strings.h"

namespace script {

TokenWriter::TokenWriter(int code) {
    assert(code >= 0 && code <= 999);
    text_ = {static_cast<char>('0' + code / 100), static_cast<char>('0' + code / 10 % 10),
             static_cast<char>('0' + code % 10)};
    chars_ = 3;
    last_pos_ = 3;
}

TokenWriter& TokenWriter::put(const FieldSpec& f, std::string_view text) {
    assert(f.pos > last_pos_ && "fields are written in order of position");
    last_pos_ = f.pos;
    const std::size_t start = f.pos - 1u;
    if (chars_ < start) {
        text_.append(start - chars_, ' ');
        chars_ = start;
    }
    return append(text);
}

TokenWriter& TokenWriter::fill(const FieldSpec& f, std::string_view text) {
    put(f, text);
    const std::size_t end = f.pos - 1u + f.width;
    if (f.width != kRest && chars_ < end) {
        text_.append(end - chars_, ' ');
        chars_ = end;
    }
    return *this;
}

namespace {

template <class Items>
std::string joined(const Items& items) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += '/';
        text += item;
        first = false;
    }
    return text;
}

}  // namespace

TokenWriter& TokenWriter::put_list(const FieldSpec& f, std::initializer_list<std::string_view> items) {
    return put(f, joined(items));
}

TokenWriter& TokenWriter::put_list(const FieldSpec& f, std::span<const std::string> items) {
    return put(f, joined(items));
}

TokenWriter& TokenWriter::append(std::string_view text) {
    text_ += text;
    chars_ += common::char_count(text);
    return *this;
}

std::string write_token(int code, std::initializer_list<FieldText> fields) {
    TokenWriter w(code);
    for (const FieldText& f : fields) w.put(f.field, f.text);
    return w.take();
}

}  // namespace script
