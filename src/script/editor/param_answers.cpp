#include "script/editor/param_answers.h"

#include "common/format.h"
#include "common/numbers.h"
#include "script/token_text.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace script::editor {

namespace {

constexpr int kSlotMax = 999;

bool is_scalar_name(const std::string& text) {
    return text.size() == 2 && text[0] == 'V' && text[1] >= 'a' && text[1] <= 'z';
}

std::string without_hash(const std::string& custom_answer) { return custom_answer.substr(0, custom_answer.size() - 1); }

}  // namespace

void tell_error(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::none, kErrorTitle); }

bool show_builder_dialog(const char* name) {
    if (!ui::is_form_registered(name)) return false;
    ui::show_form_modal(name);
    return true;
}

ParamAnswer read_param(const std::string& answer, bool custom_ok) {
    ParamAnswer a;
    a.text = answer;
    if (common::is_numeric(answer)) {
        a.kind = ParamAnswer::number;
        const auto v = common::to_int16(common::val(answer));
        a.in_range = v.has_value();
        a.value = v.value_or(0);
    } else if (custom_ok && answer.ends_with('#')) {
        a.kind = ParamAnswer::custom;
    } else if (is_scalar_name(answer)) {
        a.kind = ParamAnswer::scalar;
    } else {
        a.kind = answer.empty() ? ParamAnswer::empty : ParamAnswer::other;
    }
    return a;
}

std::string unpadded_field(const ParamAnswer& a) {
    switch (a.kind) {
    case ParamAnswer::number: return std::to_string(a.value);
    case ParamAnswer::custom: return "#  ";
    default: return a.text;
    }
}

bool fits_slot(const ParamAnswer& a) { return a.kind != ParamAnswer::number || (a.value >= 0 && a.value <= kSlotMax); }

std::string slot_field(const ParamAnswer& a) {
    switch (a.kind) {
    case ParamAnswer::number: return common::format_number(a.value, "000");
    case ParamAnswer::custom: return "#  ";
    default: return a.text + " ";
    }
}

std::string display_item(const ParamAnswer& a) {
    return a.kind == ParamAnswer::number ? std::to_string(a.value) : a.text;
}

std::string listed_name(const std::string& custom_answer) { return "[" + without_hash(custom_answer); }

std::optional<std::string> check_custom_answer(const std::string& custom_answer) {
    return check_entry_text(without_hash(custom_answer), EntryKind::name);
}

std::optional<std::string> check_texts(std::initializer_list<std::string> texts, EntryKind kind) {
    for (const std::string& t : texts)
        if (auto m = check_entry_text(t, kind)) return m;
    return std::nullopt;
}

}  // namespace script::editor
