#include "common/rich_text.h"

#include <gtest/gtest.h>

using namespace common;

TEST(RichText, ReadsTextAndRefusesMalformedControlWords) {
    struct Case {
        const char* rtf;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"{\\rtf1 a\\par b\\tab c\\par\\par}", "a\nb\tc"},
        {"{\\rtf1{\\fonttbl{\\f0 x;}}{\\*\\gen y}z}", "z"},
        {"{\\rtf1 \\u21488?\\uc2\\u-10179??\\u-8694??"
         "!}",
         "台\xF0\x9F\x98\x8A!"},                         // a surrogate pair
        {"{\\rtf1 \\uc0\\u-10179 x}", "\xEF\xBF\xBDx"},  // a lone surrogate
        {"{\\rtf1 \\'a5\\'78}", "台"},
        {"{\\rtf1 open", "open"},  // not closed
        {"{\\rtf1 a}}b", "ab"},
        {"{\\rtf1 hello \\u-x}", std::nullopt},  // a sign without digits
        {"{\\rtf1 \\u99999 x}", std::nullopt},
        {"{\\rtf1 \\fs99999999999 x}", std::nullopt},
        {"{\\rtf1 \\uc-1 x}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(rich_text_to_plain(c.rtf), c.text);
    }
}
