#include "script/editor/array_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace script::editor {

namespace {

constexpr const char* kCaptionFont = "新細明體";
constexpr double kRowsWidth = 3600;
constexpr double kButtonWidth = 1200;
constexpr double kButtonHeight = 375;
constexpr const char* kArrayPrefix = "陣列";
constexpr std::size_t kArrayPrefixSize = std::char_traits<char>::length(kArrayPrefix);

// The letter number (a = 1 ..) of a reference "V" + a..last.
std::optional<int> reference_letter(std::string_view text, char last) {
    if (text.size() < 2 || text[0] != 'V' || text[1] < 'a' || text[1] > last) return std::nullopt;
    return text[1] - 'a' + 1;
}

// The value in at most `width` characters: its single-precision text when
// that fits, else the value with as many significant digits as fit
// ("0.0001234567" -> "1.23457E-4") when what they drop is below a millionth
// of the value (or of 1); nothing otherwise (-12345678 does not fit).
std::optional<std::string> fitted_value_text(float v, std::size_t width) {
    std::string shown = common::single_text(v);
    if (shown.size() <= width) return shown;
    for (int digits = 7; digits >= 1; --digits) {
        for (const auto format : {std::chars_format::general, std::chars_format::scientific}) {
            char buf[64];
            const int precision = format == std::chars_format::general ? digits : digits - 1;
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, format, precision);
            if (ec != std::errc()) continue;
            std::string text(buf, end);
            // Exponent as val reads it, without "+" and leading zeros: "E-4".
            if (const auto e = text.find('e'); e != std::string::npos) {
                std::string mantissa = text.substr(0, e);
                if (mantissa.find('.') != std::string::npos) {
                    while (mantissa.ends_with('0')) mantissa.pop_back();
                    if (mantissa.ends_with('.')) mantissa.pop_back();
                }
                std::string exponent = text.substr(e + 1);
                const bool negative = exponent.starts_with('-');
                if (exponent.starts_with('-') || exponent.starts_with('+')) exponent.erase(0, 1);
                while (exponent.size() > 1 && exponent.starts_with('0')) exponent.erase(0, 1);
                text = mantissa + "E" + (negative ? "-" : "") + exponent;
            }
            if (text.size() > width) continue;
            const double dropped = std::fabs(common::val(text) - static_cast<double>(v));
            if (dropped > 1e-6 * std::max(1.0, std::fabs(static_cast<double>(v)))) return std::nullopt;
            return text;
        }
    }
    return std::nullopt;
}

std::string below_message(int lowest) { return "欄位資料必須大於" + std::to_string(lowest - 1) + "，請檢查確認!!"; }

FieldRead refuse(std::string message) { return {{}, std::move(message)}; }

}  // namespace

FieldRead read_whole_field(std::string_view text, const WholeField& f) {
    if (common::is_numeric(text)) {
        double x = common::round_even(common::val(text));
        if (f.absolute) x = std::fabs(x);
        if (x > f.highest) return refuse(f.over_message);
        if (x < f.lowest) return refuse(f.lowest <= kLowestWhole ? kFieldErrorMessage : below_message(f.lowest));
        return {std::to_string(static_cast<long long>(x)), {}};
    }
    if (const auto letter = reference_letter(text, f.last_letter)) return {std::to_string(kVarCodeBase + *letter), {}};
    return refuse(kFieldErrorMessage);
}

FieldRead read_position(std::string_view text) { return read_whole_field(text, {}); }

FieldRead read_signed_position(std::string_view text, int lowest) {
    return read_whole_field(text, {.absolute = false, .lowest = lowest});
}

FieldRead read_result_code(std::string_view text, int lowest) {
    return read_whole_field(text, {false, kVarCodeBase - 1, kCodeRangeMessage, lowest});
}

FieldRead read_value(std::string_view text) { return read_value_field(text, 'z'); }

FieldRead read_value_field(std::string_view text, char last_letter) {
    if (common::is_numeric(text)) {
        const float v = static_cast<float>(common::val(text));
        if (!std::isfinite(v) || v >= kVarValueBase) return refuse(kFieldErrorMessage);
        std::optional<std::string> shown = fitted_value_text(v, kValueFieldWidth);
        if (!shown) return refuse(kFieldErrorMessage);
        return {std::move(*shown), {}};
    }
    if (const auto letter = reference_letter(text, last_letter))
        return {common::single_text(kVarValueBase + *letter), {}};
    return refuse(kFieldErrorMessage);
}

std::string array_answer(std::string_view list_text) {
    if (list_text.size() <= kArrayPrefixSize) return {};
    return std::string(list_text.substr(kArrayPrefixSize, 2));
}

std::string FieldChecks::take(const FieldRead& r) {
    if (!message_.empty()) return {};
    message_ = r.message;
    return r.answer;
}

bool FieldChecks::passed() const {
    if (message_.empty()) return true;
    ui::message_box(message_);
    return false;
}

void pick_button_colour(ui::CommandButton& button) {
    if (const auto chosen = ui::choose_color(button.back_color())) button.set_back_color(*chosen);
}

std::string colour_answer(const ui::CommandButton& button) { return std::to_string(button.back_color()); }

ArrayDialog::ArrayDialog(const std::string& name, double client_width, double client_height)
    : ParamDialog(name, client_width, client_height) {
    set_border_style(ui::BorderStyle::none);
    set_back_color(ui::colors::deep_blue);
    C_ok.set_back_color(ui::colors::light_green);
    C_cancle.set_back_color(ui::colors::light_pink);
}

void ArrayDialog::style_title(ui::Label& title) {
    style_captions({&title});
    title.set_fore_color(ui::colors::yellow);
    title.set_alignment(ui::Align::center);
    title.move(0, 120, client_width(), 300);
}

void ArrayDialog::style_captions(std::initializer_list<ui::Control*> controls) {
    for (ui::Control* c : controls) {
        c->set_font({kCaptionFont, 9, true});
        c->set_fore_color(ui::colors::white);
        c->set_back_color(ui::colors::deep_blue);
    }
}

void ArrayDialog::fill_arrays(ui::ComboBox& c, int shown) {
    for (int n = 1; n <= kArrayCount; ++n) c.add_item(kArrayPrefix + std::to_string(n));
    c.set_list_index(shown - 1);
}

void ArrayDialog::fill_variables(ui::ComboBox& c, const std::string& shown) {
    for (const std::string& v : scalar_name_entries()) c.add_item(v);
    c.set_text(shown);
}

void ArrayDialog::clear_answers(int extra_count) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    for (int i = 0; i < extra_count; ++i) d.dlg_extra[static_cast<std::size_t>(i)].clear();
}

void ArrayDialog::clear_params(int count) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    for (int i = 0; i < count; ++i) d.dlg_params[static_cast<std::size_t>(i)].clear();
}

ArrayRowsDialog::ArrayRowsDialog(const std::string& name, int rows)
    : ArrayDialog(name, kRowsWidth, 540.0 + 420 * rows + 660) {
    const double top = 540.0 + 420 * rows + 150;
    C_ok.move(kRowsWidth / 2 - kButtonWidth - 120, top, kButtonWidth, kButtonHeight);
    C_cancle.move(kRowsWidth / 2 + 120, top, kButtonWidth, kButtonHeight);
    L_title.set_visible(false);
}

}  // namespace script::editor
