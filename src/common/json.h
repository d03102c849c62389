#pragma once
// A small strict JSON reader (RFC 8259) for answers from outside the
// program. A value is held as a tree of JsonValue: null, true/false, a
// number (its double and its text as written, so that "110" and "1.10" stay
// what the page wrote), a string (escapes decoded, \u escapes with surrogate
// pairs turned into UTF-8), an array, or an object whose members keep the
// order of the text (a key written twice is kept twice; find() gives the
// first).
//
// Strict: no comments, no trailing commas, no single quotes, no leading
// zeros, no control characters or invalid UTF-8 inside strings, no lone
// surrogates, nothing after the value but white space. One leading UTF-8
// byte order mark is skipped. Limits bound what an answer can cost: its size
// in bytes, the nesting depth (so the recursion is bounded) and the number
// of values. Malformed input and a passed limit throw common::JsonError,
// which names the byte offset and what was wrong; no other exception leaves
// parse_json except std::bad_alloc.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class JsonError : public std::runtime_error {
public:
    JsonError(std::size_t offset, const std::string& detail);
    // The byte offset into the text (from 0) where the fault was found.
    std::size_t offset() const noexcept { return offset_; }
    // What was wrong, in words ("缺少「]」"); what() adds the place.
    const std::string& detail() const noexcept { return detail_; }

private:
    std::size_t offset_;
    std::string detail_;
};

struct JsonMember;

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;                // for numbers
    std::string text;                 // a string's contents, or a number's text as written
    std::vector<JsonValue> items;     // an array's elements
    std::vector<JsonMember> members;  // an object's members, in the order of the text

    bool is_null() const { return kind == Kind::null; }
    bool is_string() const { return kind == Kind::string; }
    bool is_number() const { return kind == Kind::number; }
    bool is_array() const { return kind == Kind::array; }
    bool is_object() const { return kind == Kind::object; }
    // The first member named `key` of an object; nullptr when there is none
    // or the value is not an object.
    const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

struct JsonLimits {
    std::size_t max_bytes = 64u << 20;  // the text's length
    int max_depth = 64;                 // arrays and objects inside each other
    std::size_t max_values = 4000000;   // values of every kind, the root included
};

// Reads one JSON text. Throws JsonError for malformed text or a passed limit.
JsonValue parse_json(std::string_view text, const JsonLimits& limits = {});

}  // namespace common
