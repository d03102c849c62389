// Builders of codes 100..149: the variable and array buttons, the block
// keywords (Sub, GoSub, For, Next, Exit), comments, the input box, sounds,
// outside programs, files, the math functions and the clock.
//
// A typed text never reaches a token with a "|" (it would split the line),
// and the parts of a "/"-separated token never hold a "/" (it would shift
// the parts after it): such an answer is refused with check_entry_text's
// message.

#include <array>
#include <initializer_list>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"
#include "ui/dialogs.h"
#include "script/code_writer.h"

namespace strategy {

namespace {

using namespace palette;

common::DialogVars& dv() { return common::dialog_vars(); }

BuilderResult made(std::string token, std::string display) { return {std::move(token), std::move(display), 0}; }

// Codes whose text is typed into the input box.
struct TypedText {
    int code;
    const char* prompt;
    const char* head;
    const char* tail;
};
constexpr std::array<TypedText, 6> kTypedTexts{{
    {114, "請輸入註解文字", "// ", ""},
    {115, "請輸入副程式名稱", "Sub ", ""},
    {117, "請輸入副程式名稱", "GoSub ", ""},
    {124, "輸入方塊提示訊息", "輸入方塊( ", " )"},
    {126, "輸入外部程式路徑", "外部程式( ", " )"},
    {129, "輸入欲刪除之檔案路徑", "刪除檔案( ", " )"},
}};

BuilderResult build_typed(const TypedText& t) {
    const std::string text = ui::input_box(t.prompt);
    if (text.empty()) return cancelled();
    if (const auto m = check_entry_text(text, EntryKind::text)) return refused(*m);
    return made(script::write_token(t.code, {{script::field::params, text}}), t.head + text + t.tail);
}

constexpr std::array<const char*, 8> kMathHeads{"Sqr( ", "Sgn( ", "Exp( ", "Log( ", "Sin( ", "Cos( ", "Tan( ", "Atn( "};

BuilderResult build_for(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kForDialog)) return cancelled();
    // The loop variable is always a numeric variable: its code takes exactly
    // three characters and the limits begin at the seventh.
    const std::string var = d.dlg_result;
    const auto n = field_whole_number(var);
    if (var.size() != 3 || !n || *n < 100 || *n > 125) return cancelled();
    const std::string start = d.dlg_result2;
    const std::string end = d.dlg_extra[0];
    const std::string step = d.dlg_extra[1];
    if (start.empty() || end.empty() || step.empty()) return cancelled();
    if (const auto m = check_texts({start, end, step}, EntryKind::field)) return refused(*m);
    return made(script::TokenWriter(118)
                    .put(script::field::variable, var)
                    .put_list(script::field::slash_params, {start, end, step})
                    .take(),
                "For  " + var_code_caption(cx.names, var) + "  =  " + start + "  To  " + end + "  Step  " + step);
}

BuilderResult build_sound() {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kSoundDialog)) return cancelled();
    const std::string file = d.dlg_result;
    if (const auto m = check_entry_text(file, EntryKind::text)) return refused(*m);
    const bool once = d.dlg_result2 == "單次";
    return made(script::write_token(125, {{script::field::params, file + (once ? "單" : "")}}),
                "播放聲音( " + file + (once ? " , 單次 )" : " , 不限 )"));
}

BuilderResult build_write_file(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = "寫入檔案";
    d.dlg_spec = list_all_names(cx.names);
    if (!answered(kWriteFileDialog)) return cancelled();
    const std::string data = d.dlg_result;
    const std::string path = d.dlg_result2;
    if (const auto m = check_texts({data, path}, EntryKind::field)) return refused(*m);
    return made(script::TokenWriter(127).put_list(script::field::text_params, {data, path}).take(),
                "寫入檔案( " + path + " , " + amp_part_text(data) + " )");
}

BuilderResult build_read_file(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kReadFileDialog)) return cancelled();
    const std::string record = d.dlg_result;
    const std::string path = d.dlg_result2;
    if (const auto m = check_texts({record, path}, EntryKind::field)) return refused(*m);
    return made(script::TokenWriter(128).put_list(script::field::text_params, {record, path}).take(),
                "檔案讀出( " + path + " , " + record + " )");
}

BuilderResult build_clock() {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kTimeDialog)) return cancelled();
    const std::string token = script::write_token(138, {{script::field::params, d.dlg_result}});
    return made(token, "目前時間( " + script::read_field(token, script::field::clock_caption) + " )");
}

BuilderResult build_find_data(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    d.dlg_title = list_str_names();
    if (!answered(kFindDataDialog)) return cancelled();
    const std::string nth = d.dlg_result;
    const std::string path = d.dlg_result2;
    const std::string data = d.dlg_extra[0];
    if (const auto m = check_texts({nth, data, path}, EntryKind::field)) return refused(*m);
    return made(script::TokenWriter(139).put_list(script::field::text_params, {nth, data, path}).take(),
                "尋找資料( " + path + " , 第" + nth + "筆 , " + amp_part_text(data) + " )");
}

// The codes that are their button: the variables Va..Vl, the arrays, and
// the keywords without a parameter.
bool is_plain_code(int code) {
    return (code >= 100 && code <= 111) || (code >= 140 && code <= 149) || code == 116 || (code >= 119 && code <= 123);
}

}  // namespace

BuilderResult build_block_token(int code, const BuildContext& cx) {
    if (is_plain_code(code)) return rendered(code_text(code), cx);
    if (const auto* t = find_code(kTypedTexts, code)) return build_typed(*t);
    if (code >= 130 && code <= 137)
        return build_var_function(code, kMathHeads[static_cast<std::size_t>(code - 130)], cx);
    switch (code) {
    case 118: return build_for(cx);
    case 125: return build_sound();
    case 127: return build_write_file(cx);
    case 128: return build_read_file(cx);
    case 138: return build_clock();
    case 139: return build_find_data(cx);
    default: return cancelled();
    }
}

}  // namespace strategy
