#include <array>
#include <string_view>

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/render.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"

namespace strategy {

namespace {

constexpr std::array<CodeText, 6> kCodeTexts{{
    {116, "End Sub"},
    {119, "Next"},
    {120, "^"},
    {121, "Xor"},
    {122, "Exit For"},
    {123, "Exit Sub"},
}};

// Codes whose text is a head, characters 4 on (at most `width`) and a tail.
struct WrappedText {
    int code;
    const char* head;
    int width;
    const char* tail;
};
constexpr std::array<WrappedText, 6> kWrappedTexts{{
    {114, "// ", 50, ""},
    {115, "Sub ", 50, ""},
    {117, "GoSub ", 50, ""},
    {124, "輸入方塊( ", 50, " )"},
    {126, "外部程式( ", 50, " )"},
    {129, "刪除檔案( ", 80, " )"},
}};

// The mathematical functions 130 to 137.
constexpr std::array<const char*, 8> kMathHeads{"Sqr( ", "Sgn( ", "Exp( ", "Log( ", "Sin( ", "Cos( ", "Tan( ", "Atn( "};

// The parts of the "/" list at characters start .. start + width - 1; always
// at least `count` of them (a missing part is empty).
std::vector<std::string> slash_parts(std::string_view token, int start, int width, std::size_t count) {
    std::vector<std::string> parts = split_slash_params(field(token, start, width));
    if (parts.size() < count) parts.resize(count);
    return parts;
}

// Play sound: a file name ending in "單" plays once and is shown whole.
std::string render_sound(std::string_view token) {
    if (common::right_chars(token, 1) == "單") {
        const std::size_t chars = common::char_count(token);
        const std::string file = chars > 4 ? field(token, 4, static_cast<int>(chars - 4)) : std::string();
        return "播放聲音( " + file + " , 單次 )";
    }
    return "播放聲音( " + field(token, 4, 50) + " , 不限 )";
}

std::string render_for(const VarNames& names, std::string_view token) {
    const auto p = slash_parts(token, 7, 50, 3);
    return "For  " + var_code_caption(names, script::read_field(token, script::field::variable)) + "  =  " + p[0] +
           "  To  " + p[1] + "  Step  " + p[2];
}

std::string render_math(const VarNames& names, std::string_view token, int code) {
    const std::string arg = field(token, 4, 20);
    const std::string text = common::is_numeric(arg) ? var_code_caption(names, field(token, 4, 3)) : arg;
    return kMathHeads[static_cast<std::size_t>(code - 130)] + text + " )";
}

}  // namespace

std::string render_tok_mid(std::string& token, const VarNames& names) {
    const int code = token_code(token);
    if (code >= 100 && code <= 111) return names.caption(code).value_or(std::string());
    if (code >= 140 && code <= 199) return render_tok_mid_hi(token, names);
    if (const auto* c = find_code(kCodeTexts, code)) return c->text;
    if (const auto* w = find_code(kWrappedTexts, code)) return w->head + field(token, 4, w->width) + w->tail;
    if (code >= 130 && code <= 137) return render_math(names, token, code);
    switch (code) {
    case 118: return render_for(names, token);
    case 125: return render_sound(token);
    case 127: {
        const auto p = slash_parts(token, 4, 100, 2);
        return "寫入檔案( " + p[1] + " , " + amp_part_text(p[0]) + " )";
    }
    case 128: {
        const auto p = slash_parts(token, 4, 100, 2);
        return "檔案讀出( " + p[1] + " , " + p[0] + " )";
    }
    case 138: return "目前時間( " + field(token, 6, 10) + " )";
    case 139: {
        const auto p = slash_parts(token, 4, 100, 3);
        return "尋找資料( " + p[2] + " , 第" + p[0] + "筆 , " + amp_part_text(p[1]) + " )";
    }
    default: return {};
    }
}

}  // namespace strategy
