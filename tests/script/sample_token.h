#pragma once
// A well-formed token of any code, written from the code table's layout, for
// tests that walk every code of a language (each field holds a plain value of
// its kind: a bar offset of 1, the day period, a length of 10, variable Va,
// array 1, a "/" list of numbers that starts with
// variable Va's code).

#include <algorithm>
#include <string>
#include <vector>

#include "script/code_writer.h"

namespace script::test {

inline std::string sample_field_text(const FieldSpec& f, Language lang) {
    const std::size_t width = f.width == kRest ? 6 : f.width;
    switch (f.kind) {
    case FieldKind::bars_ago: return "1";
    case FieldKind::letter:
        if (std::string_view(f.name) == field::period.name) return lang == Language::radar ? "A" : "L";
        return "D";
    case FieldKind::number: return width <= 6 ? std::string(width - std::min<std::size_t>(width, 2), '0') + "10" : "10";
    case FieldKind::code: return "100";
    case FieldKind::digits: return width == 1 ? "1" : "01";
    case FieldKind::text: return "100/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1";
    }
    return "1";
}

inline std::string sample_token(int code, Language lang) {
    // A field running to the token's end (everything after the code, or after
    // the bar offset and period) stands for the fields it holds; those are
    // written instead when the layout names them.
    const std::span<const FieldSpec> layout = fields_of(code, lang);
    std::vector<FieldSpec> fields;
    for (const FieldSpec& f : layout) {
        const bool covered = f.width == kRest && std::any_of(layout.begin(), layout.end(), [&](const FieldSpec& g) {
                                 return g.width != kRest && g.pos >= f.pos;
                             });
        if (!covered) fields.push_back(f);
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldSpec& a, const FieldSpec& b) { return a.pos < b.pos; });
    TokenWriter w(code);
    std::size_t next = 4;
    for (const FieldSpec& f : fields) {
        if (f.pos < next) continue;  // a field read over the same places as one written
        const std::string text = sample_field_text(f, lang);
        if (f.width == kRest) {
            w.put(f, text);
            break;
        }
        if (&f == &fields.back()) w.put(f, text);
        else w.fill(f, text);
        next = f.pos + f.width;
    }
    return w.take();
}

}  // namespace script::test
