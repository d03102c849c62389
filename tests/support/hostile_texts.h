#pragma once
// Texts that pasted text or outside data bring into a saved value (a tab, line
// breaks, control bytes, a double quote), with what each record writer makes
// of them: `as_text` as RecordWriter::text writes it (only the double quote
// changes), `as_plain` as RecordWriter::plain_text writes it for the readers
// that take only plain text. Each save of one either is refused or reads back
// as the writer's form.

#include <string>
#include <vector>

namespace test_support {

struct HostileText {
    const char* name;
    std::string text;
    std::string as_text;
    std::string as_plain;
};

inline const std::vector<HostileText>& hostile_texts() {
    using namespace std::string_literals;
    static const std::vector<HostileText> texts = {
        {"a tab", "台積\t電", "台積\t電", "台積 電"},
        {"CR LF", "a\r\nb", "a\r\nb", "a  b"},
        {"a lone LF", "a\nb", "a\nb", "a b"},
        {"a lone CR", "a\rb", "a\rb", "a b"},
        {"a control byte", "a\x01z", "a\x01z", "a z"},
        {"NUL", "a\0b"s, "a\0b"s, "a b"},
        {"DEL", "a\x7fz", "a\x7fz", "a z"},
        {"a double quote", "1101\"台泥", "1101'台泥", "1101'台泥"},
        {"a line break alone", "\r\n", "\r\n", "  "},
        {"blanks and a tab around", " \tx ", " \tx ", "  x "},
    };
    return texts;
}

}  // namespace test_support
