#pragma once
// The parameter dialogs of both languages' editors: small modal windows
// captioned "輸入" that the statement builders, the program editor and a few
// other windows open by name. A dialog knows nothing of tokens; it reads its
// inputs from the dialog variables (common::dialog_vars(): dlg_title,
// dlg_spec, dlg_result with the program's custom-variable names joined by
// "/", dlg_ema_opt, dlg_list_key) and answers in dlg_result, dlg_result2,
// dlg_extra and dlg_params, which the opener turns into program text.
//
// Every dialog follows one skeleton (ParamDialog):
//   load     fills its fields, then empties the answers it gives, so that an
//            empty dlg_result after the show means cancelled;
//   confirm  (確定, C_ok) checks the fields top to bottom; a failing check
//            shows its message (OK only, the application's title) and the
//            dialog stays open with what was typed, nothing written; then the
//            answers are written and the dialog unloads;
//   cancel   (取消, C_cancle) unloads without answering (some dialogs also
//            clear answers of theirs);
//   keys     Enter and Esc in the field that has the focus when the dialog
//            opens run confirm and cancel; other fields ignore them.
// Closing the window by its frame unloads it without running cancel.
//
// Choice lists: the caller's choices arrive in dlg_spec joined by "|" (the
// piece after the last "|" included, so a trailing "|" gives an empty last
// entry); custom-variable names in dlg_result joined by "/". A chosen custom
// name is answered as the name followed by "#". Numeric variables "Va".."Vz"
// travel as var_ref numbers (901..926) where a field answers a number.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"

namespace script::editor {

inline constexpr const char* kDialogCaption = "輸入";

// The entries of a "|" choice list: every "|" closes an entry, and the text
// after the last one is one more ("" gives one empty entry, "a|" gives "a", "").
std::vector<std::string> choice_entries(std::string_view spec);

// The custom-variable names handed in dlg_result: none for "", otherwise the
// pieces between the "/" (the last one included).
std::vector<std::string> custom_name_entries(std::string_view names);

// The custom names of the variable dialogs' dlg_spec "變數1/name/...": the
// pieces after the first, which is a placeholder.
std::vector<std::string> declared_names(std::string_view spec);

// The entries of a variable chooser: the choice list, then each custom name
// followed by "#"; at most `capacity` in all.
std::vector<std::string> variable_choices(std::string_view spec, std::string_view names, std::size_t capacity);

// The answer of a variable chooser for its chosen text: the decimal text of
// 99 + the entry's position (from 1) among the first 26 entries ("100" for
// the first), else the text itself (a custom name with its "#"); a text no
// entry holds answers "100".
std::string variable_answer(const std::vector<std::string>& entries, const std::string& chosen);

// The bar positions offered for reading a value: " " (the current bar, when
// asked for), "前1".."前9", "Va".."Vz".
std::vector<std::string> bar_position_entries(bool with_current_bar);

// The bar periods a kind letter offers: "d" 日; "m" 日 週 月; any other text
// all eleven from "5分" to "月".
std::vector<std::string> period_entries(std::string_view kind);

// "Va".."Vz".
std::vector<std::string> scalar_name_entries();

// True for the name of a numeric variable as the lists give it: "Va".."Vz".
bool is_scalar_name(std::string_view text);

// The first entry equal to the text (exactly, case-sensitively), counted
// from 0; -1 when none is.
int find_entry(const std::vector<std::string>& entries, const std::string& text);

// A field that takes an offered entry or a number: true when the text
// equals an entry or reads as a number.
bool is_entry_or_number(const std::vector<std::string>& entries, const std::string& text);

// The value of such a field when numbers are made whole: the entry as it
// stands, or the number rounded (halves to even) to a 32-bit whole number in
// decimal; nothing for any other text or a number too large.
std::optional<std::string> entry_or_whole_number(const std::vector<std::string>& entries, const std::string& text);

// A control array: controls of one kind named "Name(0)", "Name(1)" ...,
// reached as Name(i) like the form's other controls.
template <class T>
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}

    // Adds the next element to the parent; the arguments follow the name.
    template <class... Args>
    T& add(ui::Container& parent, Args&&... args) {
        items_.push_back(std::make_unique<T>(parent, name_ + "(" + std::to_string(items_.size()) + ")",
                                             std::forward<Args>(args)...));
        return *items_.back();
    }
    T& operator()(int i) const { return *items_.at(static_cast<std::size_t>(i)); }
    int size() const { return static_cast<int>(items_.size()); }

private:
    std::string name_;
    std::vector<std::unique_ptr<T>> items_;
};

// The skeleton every parameter dialog derives from: the window captioned
// "輸入" with the prompt L_title and the buttons 確定 and 取消. A derived
// dialog places the three, builds its fields and gives the three steps.
class ParamDialog : public ui::Form {
public:
    ui::Label L_title{*this, "L_title"};
    ui::CommandButton C_ok{*this, "C_ok", "確定"};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消"};

protected:
    // A fixed-size dialog of that client size (twips).
    ParamDialog(const std::string& name, double client_width, double client_height);

    // Fills the fields and empties the answers (the load step).
    virtual void dlg_form_load() = 0;
    // Checks, writes the answers and unloads (the confirm step).
    virtual void dlg_ok() = 0;
    // Unloads without answering; a dialog that also clears answers adds that.
    virtual void dlg_cancel() { unload(); }

    // Enter (13) in this field confirms, Esc (27) cancels; the first field
    // so wired has the focus when the dialog opens.
    void dlg_enter_esc(ui::Control& field);
    // The order the Tab key walks the fields in.
    static void set_tab_order(std::initializer_list<ui::Control*> order);

private:
    void Form_Load() final;
    ui::Control* key_field_ = nullptr;
};

}  // namespace script::editor
