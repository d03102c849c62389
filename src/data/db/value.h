#pragma once
// One SQL value: a parameter bound into a statement or a cell read from a row.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace db {

class Value {
public:
    enum class Kind { null, integer, real, text };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(long v) : v_(std::int64_t{v}) {}
    Value(long long v) : v_(std::int64_t{v}) {}
    Value(unsigned v) : v_(std::int64_t{v}) {}
    Value(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    // A flag has no single stored form (-1/0 in the system's own rows, "Y" or
    // "1" in downloaded marks); the caller says which.
    Value(bool) = delete;

    Kind type() const { return static_cast<Kind>(v_.index()); }
    bool is_null() const { return v_.index() == 0; }

    // Conversions as a reader of the row would make them: a null reads as 0 or
    // as an empty text; a text reads as the number at its start (0 when none);
    // a fraction stored into a whole number rounds half to even; a number
    // reads as its general text (common::number_text: 1000625, 12.5).
    std::int64_t as_integer() const;
    double as_real() const;
    std::string as_text() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// Positional parameters of a statement, bound to its "?" marks in order.
using Params = std::vector<Value>;

// Column name and value pairs, used by the upsert.
using Fields = std::vector<std::pair<std::string, Value>>;

}  // namespace db
