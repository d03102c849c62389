#include "common/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace common;

namespace {

// A compact rendering of a value, to compare trees in one line.
std::string shape(const JsonValue& v) {
    switch (v.kind) {
    case JsonValue::Kind::null: return "null";
    case JsonValue::Kind::boolean: return v.boolean ? "true" : "false";
    case JsonValue::Kind::number: return "#" + v.text;
    case JsonValue::Kind::string: return "'" + v.text + "'";
    case JsonValue::Kind::array: {
        std::string s = "[";
        for (std::size_t i = 0; i < v.items.size(); ++i) s += (i ? "," : "") + shape(v.items[i]);
        return s + "]";
    }
    case JsonValue::Kind::object: {
        std::string s = "{";
        for (std::size_t i = 0; i < v.members.size(); ++i)
            s += (i ? "," : "") + v.members[i].key + ":" + shape(v.members[i].value);
        return s + "}";
    }
    }
    return "?";
}

}  // namespace

TEST(Json, WellFormedTextsReadAsTheirTrees) {
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"[false,null]", "[false,null]"},
        {"110", "#110"},
        {"-0.5e+3", "#-0.5e+3"},
        {"71.73", "#71.73"},
        {"\"台積電          \"", "'台積電          '"},
        {R"("a\"b\\c\/d\n")", "'a\"b\\c/d\n'"},
        {R"("\u53f0\u7a4d")", "'台積'"},
        {R"("\ud83d\ude00")", "'\xF0\x9F\x98\x80'"},
        {R"({"stat":"OK","date":"20230130","data":[["2330","1,209"]]})",
         "{stat:'OK',date:'20230130',data:[['2330','1,209']]}"},
        // key order and repeated keys are kept
        {R"({"b":1,"a":2,"b":3})", "{b:#1,a:#2,b:#3}"},
        {"{}", "{}"},
        {"[ ]", "[]"},
        // a byte order mark before the value
        {"\xEF\xBB\xBF{\"a\":[]}", "{a:[]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(parse_json(c.text)), c.shape);
    }
}

TEST(Json, NumbersKeepTheirTextAndValue) {
    const JsonValue v = parse_json("[1.10, -0, 1e400, -2e-400]");
    EXPECT_EQ(v.items[0].text, "1.10");
    EXPECT_DOUBLE_EQ(v.items[0].number, 1.1);
    EXPECT_EQ(v.items[1].number, 0);
    EXPECT_TRUE(std::isinf(v.items[2].number));
    EXPECT_EQ(v.items[3].number, 0);
    const JsonValue o = parse_json(R"({"a":1,"a":2})");
    ASSERT_NE(o.find("a"), nullptr);
    EXPECT_EQ(o.find("a")->text, "1");
    EXPECT_EQ(o.find("b"), nullptr);
    EXPECT_EQ(v.find("a"), nullptr);
}

TEST(Json, MalformedTextsNameThePlaceAndTheFault) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t offset;
        const char* detail;  // a part of the detail
    };
    const Case cases[] = {
        {"empty", "", 0, "缺少值"},
        {"trailing comma in array", "[1,]", 3, "多了逗號"},
        {"trailing comma in object", R"({"a":1,})", 7, "多了逗號"},
        {"unclosed array", "[1,2", 4, "]"},
        {"unclosed string", "[\"abc", 1, "字串沒有結束"},
        {"leading zero", "012", 1, "前導"},
        {"bare minus", "-", 1, "數字"},
        {"decimal point without digits", "1.", 2, "小數點"},
        {"single quotes", "'a'", 0, "非預期"},
        {"comment", "[1]//x", 3, "結尾之後"},
        {"control character in string", "\"a\tb\"", 2, "控制字元"},
        {"bad escape", R"("\x")", 1, "跳脫"},
        {"short \\u", R"("\u12")", 3, "十六進位"},
        {"lone high surrogate", R"("\ud83d")", 1, "代理"},
        {"lone low surrogate", R"("\ude00x")", 1, "代理"},
        {"high surrogate with a bad partner", R"("\ud83d\u0041")", 1, "代理"},
        {"invalid UTF-8", "\"\xFF\"", 1, "UTF-8"},
        {"overlong UTF-8", "\"\xC0\xAF\"", 1, "UTF-8"},
        {"UTF-8 surrogate", "\"\xED\xA0\x80\"", 1, "UTF-8"},
        {"cut UTF-8", "\"\xE5\x8F", 1, "UTF-8"},
        {"invalid UTF-8 after text", "\"ab\xE5\x8F\xB0\xFF\"", 6, "UTF-8"},
        {"missing colon", R"({"a" 1})", 5, "「:」"},
        {"key not a string", "{a:1}", 1, "名稱"},
        {"missing comma", "[1 2]", 3, "「,」"},
        {"truncated word", "tru", 0, "非預期"},
        {"a block page is no JSON", "<html>FOR SECURITY REASONS</html>", 0, "非預期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse_json(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.offset(), c.offset);
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.offset)), std::string::npos);
        }
    }
}

TEST(Json, LimitsStopDeepSizeAndManyValues) {
    JsonLimits limits;
    limits.max_depth = 3;
    EXPECT_NO_THROW(parse_json("[[[1]]]", limits));
    EXPECT_THROW(parse_json("[[[[1]]]]", limits), JsonError);
    EXPECT_THROW(parse_json("{\"a\":{\"b\":{\"c\":{}}}}", limits), JsonError);
    // a deep text under the default limit stops without exhausting the stack
    EXPECT_THROW(parse_json(std::string(100000, '['), JsonLimits{}), JsonError);
    limits = JsonLimits{};
    limits.max_bytes = 8;
    EXPECT_THROW(parse_json("[1,2,3,4,5]", limits), JsonError);
    limits = JsonLimits{};
    limits.max_values = 4;
    EXPECT_NO_THROW(parse_json("[1,2,3]", limits));
    EXPECT_THROW(parse_json("[1,2,3,4]", limits), JsonError);
}
