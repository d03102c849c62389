#include "script/code_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings.h"

namespace {

using script::FieldSpec;
using script::Language;
using script::TokenWriter;
namespace field = script::field;

// The fields of a layout that can stand in one token together: in order of
// position, none overlapping the one before, a field running to the end last.
std::vector<FieldSpec> disjoint_fields(std::span<const FieldSpec> layout) {
    std::vector<FieldSpec> fields(layout.begin(), layout.end());
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldSpec& a, const FieldSpec& b) { return a.pos < b.pos; });
    std::vector<FieldSpec> out;
    std::size_t next = 4;
    for (const FieldSpec& f : fields) {
        if (f.pos < next) continue;
        out.push_back(f);
        if (f.width == script::kRest) break;
        next = f.pos + f.width;
    }
    return out;
}

// A text that fills the field, with a character of several bytes in it.
std::string filling(const FieldSpec& f, std::size_t n) {
    const std::size_t width = f.width == script::kRest ? 5 : f.width;
    std::string s = "前";
    for (std::size_t i = 1; i < width; ++i) s += static_cast<char>('a' + (n + i) % 26);
    return s;
}

TEST(CodeWriter, EveryCodesLayoutReadsBackWhatWasWritten) {
    for (int code = 0; code <= script::code::last_code; ++code) {
        for (const Language lang : {Language::strategy, Language::radar}) {
            const std::vector<FieldSpec> fields = disjoint_fields(script::fields_of(code, lang));
            SCOPED_TRACE(std::to_string(code) + (lang == Language::radar ? " radar" : " strategy"));
            TokenWriter all(code);
            for (std::size_t i = 0; i < fields.size(); ++i) all.put(fields[i], filling(fields[i], i));
            const script::Token t(all.text());
            EXPECT_EQ(t.code(), code);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                EXPECT_TRUE(t.has(fields[i], lang)) << fields[i].name;
                EXPECT_EQ(t[fields[i]], filling(fields[i], i)) << fields[i].name;
            }
            // The last field alone: the places in front of it read blank.
            if (fields.empty()) continue;
            const FieldSpec& last = fields.back();
            const std::string alone = script::write_token(code, {{last, filling(last, 0)}});
            EXPECT_EQ(script::read_field(alone, last), filling(last, 0)) << last.name;
            EXPECT_EQ(common::trim(common::mid_chars(alone, 4, last.pos - 4u)), "") << last.name;
        }
    }
}

TEST(CodeWriter, FieldsStandAtTheirPlacesAndTheLastEndsTheToken) {
    struct Case {
        const char* name;
        std::string token, expected;
    };
    const Case cases[] = {
        {"a data item", script::write_token(34, {{field::bars_ago, "2"}, {field::period, "L"}}), "0342L"},
        {"slots and an EMA flag",
         TokenWriter(60)
             .put(field::bars_ago, '0')
             .put(field::period, 'L')
             .put(field::length, "010")
             .put(field::ema_flag, '1')
             .text(),
         "0600L0101"},
        {"a short slot is filled up to the next field",
         script::write_token(61, {{field::length, "Va"}, {field::second_length, "020"}}), "061  Va 020"},
        {"a last field is not padded", script::write_token(59, {{field::length, "5"}}), "059  5"},
        {"a field after a character of several bytes",
         script::write_token(24, {{field::show_side, "D"}, {field::show_marker, "▲"}, {field::show_colour, "255"}}),
         "024D▲255"},
        {"a text longer than its field is kept whole",
         script::write_token(72, {{field::length, "1234"}, {field::second_length, "5"}}), "072  12345"},
        {"text after the fields",
         TokenWriter(31).put(field::bars_ago, '#').put(field::period, 'L').append("[up").text(), "031#L[up"},
        {"code digits", TokenWriter(7).text(), "007"},
        {"a \"/\" list, an empty item kept",
         TokenWriter(222).put_list(field::long_params, {"1", "12.威廉指標", "", "0"}).text(), "2221/12.威廉指標//0"},
        {"a list behind a field",
         TokenWriter(118).put(field::variable, "100").put_list(field::slash_params, {"1", "Va", "1"}).text(),
         "1181001/Va/1"},
        {"a list of one item", TokenWriter(244).put_list(field::params, std::vector<std::string>{"255"}).text(),
         "244255"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.token, c.expected) << c.name;
}

}  // namespace
