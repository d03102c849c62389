#include "data/db/names.h"

#include "data/db/connection.h"

namespace db {

namespace {

std::string escape_like(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}  // namespace

bool is_valid_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string quote_name(std::string_view name) {
    if (!is_valid_name(name)) {
        throw Error("not a valid table or column name: \"" + std::string(name) + "\"");
    }
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    out.append(name);
    out.push_back('"');
    return out;
}

std::string like_contains(std::string_view text) { return "%" + escape_like(text) + "%"; }

std::string like_prefix(std::string_view text) { return escape_like(text) + "%"; }

}  // namespace db
