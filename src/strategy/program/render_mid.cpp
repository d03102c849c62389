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

namespace F = script::field;

// Codes whose text is a head, a text field and a tail.
struct WrappedText {
    int code;
    const char* head;
    script::FieldSpec text;
    const char* tail;
};
constexpr std::array<WrappedText, 6> kWrappedTexts{{
    {114, "// ", F::short_text, ""},
    {115, "Sub ", F::sub_name, ""},
    {117, "GoSub ", F::sub_name, ""},
    {124, "輸入方塊( ", F::short_text, " )"},
    {126, "外部程式( ", F::short_text, " )"},
    {129, "刪除檔案( ", F::file_params, " )"},
}};

// The mathematical functions 130 to 137.
constexpr std::array<const char*, 8> kMathHeads{"Sqr( ", "Sgn( ", "Exp( ", "Log( ", "Sin( ", "Cos( ", "Tan( ", "Atn( "};

// The parts of the "/" list of a field; always at least `count` of them (a
// missing part is empty).
std::vector<std::string> slash_parts(std::string_view token, const script::FieldSpec& f, std::size_t count) {
    std::vector<std::string> parts = split_slash_params(script::read_field(token, f));
    if (parts.size() < count) parts.resize(count);
    return parts;
}

// Play sound: a file name ending in "單" plays once and is shown whole.
std::string render_sound(std::string_view token) {
    constexpr std::string_view kOnce = "單";
    if (const std::string params = script::read_field(token, F::params); params.ends_with(kOnce))
        return "播放聲音( " + params.substr(0, params.size() - kOnce.size()) + " , 單次 )";
    return "播放聲音( " + script::read_field(token, F::short_text) + " , 不限 )";
}

std::string render_for(const VarNames& names, std::string_view token) {
    const auto p = slash_parts(token, F::slash_params, 3);
    return "For  " + var_code_caption(names, script::read_field(token, script::field::variable)) + "  =  " + p[0] +
           "  To  " + p[1] + "  Step  " + p[2];
}

std::string render_math(const VarNames& names, std::string_view token, int code) {
    const script::Token t(token);
    const std::string arg = t[F::custom_name];
    const std::string text = common::is_numeric(arg) ? var_code_caption(names, t[F::variable]) : arg;
    return kMathHeads[static_cast<std::size_t>(code - 130)] + text + " )";
}

}  // namespace

std::string render_tok_mid(std::string& token, const VarNames& names) {
    const int code = token_code(token);
    if (code >= 100 && code <= 111) return names.caption(code).value_or(std::string());
    if (code >= 140 && code <= 199) return render_tok_mid_hi(token, names);
    if (const auto* c = find_code(kCodeTexts, code)) return c->text;
    if (const auto* w = find_code(kWrappedTexts, code)) return w->head + script::read_field(token, w->text) + w->tail;
    if (code >= 130 && code <= 137) return render_math(names, token, code);
    switch (code) {
    case 118: return render_for(names, token);
    case 125: return render_sound(token);
    case 127: {
        const auto p = slash_parts(token, F::text_params, 2);
        return "寫入檔案( " + p[1] + " , " + amp_part_text(p[0]) + " )";
    }
    case 128: {
        const auto p = slash_parts(token, F::text_params, 2);
        return "檔案讀出( " + p[1] + " , " + p[0] + " )";
    }
    case 138: return "目前時間( " + script::read_field(token, F::clock_caption) + " )";
    case 139: {
        const auto p = slash_parts(token, F::text_params, 3);
        return "尋找資料( " + p[2] + " , 第" + p[0] + "筆 , " + amp_part_text(p[1]) + " )";
    }
    default: return {};
    }
}

}  // namespace strategy
