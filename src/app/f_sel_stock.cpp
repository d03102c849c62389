#include "app/f_sel_stock.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/f_keyin_stk.h"
#include "app/f_save_stock.h"
#include "app/f_sel_stock2.h"
#include "app/f_stk_tmp.h"
#include "app/stock_sources.h"
#include "common/dialog_protocol.h"
#include "common/stock.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "data/db/user_errors.h"

namespace app {

namespace {

constexpr const char* kNothingToSave = "未選任何股票，無法存檔!!";

void report_failure(const std::exception& e) {
    ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
}

}  // namespace

std::string left_out_text(int limit, std::size_t left_out) {
    return "最多只能放" + std::to_string(limit) + "檔股票，有" + std::to_string(left_out) + "檔未加入!!";
}

void tell_left_out(int limit, std::size_t left_out) {
    ui::message_box(left_out_text(limit, left_out), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

void register_picker_windows() {
    ui::register_form<F_sel_stock>("F_sel_stock");
    ui::register_form<F_sel_stock2>("F_sel_stock2");
    ui::register_form<F_stk_tmp>("F_stk_tmp");
    ui::register_form<F_stk_tmp2>("F_stk_tmp2");
    ui::register_form<F_keyin_stk>("F_keyin_stk");
}

F_sel_stock::F_sel_stock() : ui::Form("F_sel_stock") {
    set_caption("選擇股票");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(9795, 7455);
    panel_.connect();
    List3.on_mouse_down = [this](int b, int, double, double) { List3_MouseDown(b); };
    List4.on_mouse_down = [this](int b, int, double, double) { List4_MouseDown(b); };
    List4.on_mouse_up = [this](int, int, double, double) { List4_MouseUp(); };
    List4.on_click = [this] { List4_Click(); };
    C_all.on_click = [this] { C_all_Click(); };
    C_none.on_click = [this] { C_none_Click(); };
    C_inv.on_click = [this] { C_inv_Click(); };
    C_right.on_click = [this] { C_right_Click(); };
    C_ins.on_click = [this] { C_ins_Click(); };
    C_left.on_click = [this] { C_left_Click(); };
    C_up.on_click = [this] { C_up_Click(); };
    C_down.on_click = [this] { C_down_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_save_concept.on_click = [this] { C_save_concept_Click(); };
    C_del_concept.on_click = [this] { C_del_concept_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    C_key.on_click = [this] { C_key_Click(); };
    Text1.on_key_press = [this](int& k) { Text1_KeyPress(k); };
}

void F_sel_stock::Form_Load() {
    panel_.load();
    std::vector<std::string> list = common::stock_list().entries();
    chosen_stks_.assign(list.begin(), list.begin() + std::min<std::size_t>(list.size(), kMaxChosenStocks));
    show_chosen_list();
    last_chosen_click_.clear();
    chosen_toggle_on_ = true;
    center_on_screen();
    Text1.set_focus();
    if (list.size() > chosen_stks_.size()) tell_left_out(kMaxChosenStocks, list.size() - chosen_stks_.size());
}

// ---- the chosen list ----------------------------------------------------------

void F_sel_stock::show_chosen_list() {
    List4.clear();
    for (const std::string& e : chosen_stks_) List4.add_item(e);
}

void F_sel_stock::show_chosen_end() {
    show_chosen_list();
    int n = List4.list_count();
    if (n >= 18) List4.set_top_index(n - 2);
}

bool F_sel_stock::is_chosen(const std::string& entry) const {
    return std::find(chosen_stks_.begin(), chosen_stks_.end(), entry) != chosen_stks_.end();
}

int F_sel_stock::selected_chosen() const {
    for (int i = 0; i < List4.list_count(); ++i)
        if (List4.selected(i)) return i;
    return -1;
}

void F_sel_stock::append_new(const std::vector<std::string>& entries) {
    std::size_t left_out = 0;
    for (const std::string& e : entries) {
        if (is_chosen(e)) continue;
        if (chosen_stks_.size() >= std::size_t(kMaxChosenStocks)) {
            ++left_out;
            continue;
        }
        chosen_stks_.push_back(e);
    }
    if (left_out > 0) tell_left_out(kMaxChosenStocks, left_out);
}

void F_sel_stock::remove_selected_chosen() {
    int row = selected_chosen();
    if (row < 0) return;
    auto it = std::find(chosen_stks_.begin(), chosen_stks_.end(), List4.list(row));
    if (it != chosen_stks_.end()) chosen_stks_.erase(it);
    show_chosen_list();
}

// Selecting a row raises the list's click; with the toggle off that click
// does not take the selection away again.
void F_sel_stock::select_chosen(int index) {
    chosen_toggle_on_ = false;
    List4.set_list_index(index);
}

// ---- adding from the stock list ----------------------------------------------

void F_sel_stock::C_right_Click() {
    std::vector<std::string> picked;
    for (int i = 0; i < List3.list_count(); ++i) {
        if (!List3.selected(i)) continue;
        picked.push_back(List3.list(i));
        List3.set_selected(i, false);
    }
    append_new(picked);
    show_chosen_list();
    Text1.set_focus();
}

void F_sel_stock::List3_MouseDown(int button) {
    if (button != ui::mouse_right) return;
    int row = List3.list_index();
    if (row < 0 || !List3.selected(row)) return;
    append_new({List3.list(row)});
    List3.set_selected(row, false);
    show_chosen_list();
    Text1.set_focus();
}

void F_sel_stock::C_ins_Click() {
    std::vector<std::string> picked;
    for (int i = 0; i < List3.list_count(); ++i) {
        if (!List3.selected(i)) continue;
        std::string e = List3.list(i);
        if (!is_chosen(e) && std::find(picked.begin(), picked.end(), e) == picked.end()) picked.push_back(e);
        List3.set_selected(i, false);
    }
    int p = selected_chosen();
    if (p >= 0 && !picked.empty()) {
        std::size_t room = kMaxChosenStocks - std::min<std::size_t>(chosen_stks_.size(), kMaxChosenStocks);
        std::size_t n = std::min(room, picked.size());
        chosen_stks_.insert(chosen_stks_.begin() + p, picked.begin(), picked.begin() + std::ptrdiff_t(n));
        if (n < picked.size()) tell_left_out(kMaxChosenStocks, picked.size() - n);
    }
    show_chosen_list();
    Text1.set_focus();
}

void F_sel_stock::C_all_Click() {
    for (int i = 0; i < List3.list_count(); ++i) List3.set_selected(i, true);
    Text1.set_focus();
}

void F_sel_stock::C_none_Click() {
    for (int i = 0; i < List3.list_count(); ++i) List3.set_selected(i, false);
    Text1.set_focus();
}

void F_sel_stock::C_inv_Click() {
    for (int i = 0; i < List3.list_count(); ++i) List3.set_selected(i, !List3.selected(i));
    Text1.set_focus();
}

// ---- adding by code or name --------------------------------------------------

void F_sel_stock::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    C_key_Click();
}

void F_sel_stock::C_key_Click() {
    std::string text = Text1.text();
    bool present = std::any_of(chosen_stks_.begin(), chosen_stks_.end(),
                               [&](const std::string& e) { return common::left_chars(e, 4) == text; });
    if (present) {
        ui::message_box("此股票已存在!!", ui::Buttons::ok, ui::Icon::none);
    } else {
        try {
            if (std::optional<FoundStock> f = find_stk(text)) {
                if (chosen_stks_.size() < std::size_t(kMaxChosenStocks)) {
                    chosen_stks_.push_back(f->text());
                    Text1.set_text("");
                } else {
                    tell_left_out(kMaxChosenStocks, 1);
                }
            } else {
                ui::message_box("股票代號錯誤!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
            }
        } catch (const std::exception& e) {
            report_failure(e);
        }
    }
    show_chosen_end();
    Text1.set_focus();
}

// ---- removing and ordering ------------------------------------------------------

void F_sel_stock::C_left_Click() {
    remove_selected_chosen();
    Text1.set_focus();
}

void F_sel_stock::List4_MouseDown(int button) {
    if (button == ui::mouse_left) pressing_chosen_ = true;
    if (button != ui::mouse_right) return;
    remove_selected_chosen();
    Text1.set_focus();
}

void F_sel_stock::List4_Click() {
    int row = List4.list_index();
    if (row >= 0 && List4.list(row) == last_chosen_click_ && chosen_toggle_on_) {
        bool on = !List4.selected(row);
        List4.set_selected(row, on);
        if (pressing_chosen_ && !on) deselect_after_release_ = row;
    } else {
        chosen_toggle_on_ = true;
    }
    int sel = selected_chosen();
    last_chosen_click_ = sel >= 0 ? List4.list(sel) : std::string();
    Text1.set_focus();
}

void F_sel_stock::List4_MouseUp() {
    pressing_chosen_ = false;
    int row = deselect_after_release_;
    deselect_after_release_ = -1;
    if (row < 0) return;
    std::string text = List4.list(row);
    ui::run_later([this, row, text] {
        if (ui::find_form("F_sel_stock") != this) return;
        if (row < List4.list_count() && List4.list(row) == text) List4.set_selected(row, false);
    });
}

void F_sel_stock::C_up_Click() {
    int count = List4.list_count();
    int sel = selected_chosen();
    int i = sel >= 0 ? sel + 1 : count + 1;
    if (1 < i && i <= count) std::swap(chosen_stks_[std::size_t(i - 1)], chosen_stks_[std::size_t(i - 2)]);
    show_chosen_list();
    if (i == 1 && count > 0) select_chosen(0);
    else if (1 < i && i <= count) select_chosen(i - 2);
    Text1.set_focus();
}

void F_sel_stock::C_down_Click() {
    int count = List4.list_count();
    int sel = selected_chosen();
    int i = sel >= 0 ? sel + 1 : count + 1;
    if (0 < i && i < count) std::swap(chosen_stks_[std::size_t(i - 1)], chosen_stks_[std::size_t(i)]);
    show_chosen_list();
    if (i == count && count > 0) select_chosen(count - 1);
    else if (0 < i && i < count) select_chosen(i);
    Text1.set_focus();
}

void F_sel_stock::C_cls_Click() {
    List4.clear();
    chosen_stks_.clear();
    Text1.set_focus();
}

// ---- saving ---------------------------------------------------------------------

bool F_sel_stock::nothing_to_save() {
    if (!chosen_stks_.empty()) return false;
    ui::message_box(kNothingToSave, ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
    Text1.set_focus();
    return true;
}

void F_sel_stock::C_save_Click() {
    if (nothing_to_save()) return;
    common::dialog_vars().file_dlg_open = 0;
    if (std::optional<std::string> path = ask_list_file_to_save("*.stk")) {
        save_list_file(*path, chosen_stks_);
        File1.refresh();
    }
    Text1.set_focus();
}

void F_sel_stock::C_save_concept_Click() {
    if (nothing_to_save()) return;
    std::string name = ui::input_box("請輸入概念股或族群名稱", "輸入名稱");
    if (name.empty()) {
        Text1.set_focus();
        return;
    }
    try {
        bool exists = false;
        {
            db::Connection c = db::open_db(db::Database::user);
            exists = c.scalar("select count(*) from concept where cept_name = ?", {name})->as_integer() > 0;
        }
        if (exists && ui::message_box("概念股名稱已存在,是否覆蓋?", ui::Buttons::yes_no, ui::Icon::none, "注意") !=
                          ui::Button::yes)
            return;
        db::Connection c = db::open_db(db::Database::user);
        db::Transaction t(c);
        c.exec("delete from concept where cept_name = ?", {name});
        db::Statement add = c.prepare("insert into concept (cept_name, stk_no) values (?, ?)");
        for (const std::string& e : chosen_stks_) add.run({name, common::trim(common::left_chars(e, 4))});
        t.commit();
        c.close();
        panel_.fill_groups();
    } catch (const std::exception& e) {
        report_failure(e);
    }
    C_del_concept.set_enabled(false);
    Text1.set_focus();
}

void F_sel_stock::C_del_concept_Click() {
    std::string name = List1.text();
    if (name.empty()) {
        ui::message_box("未選任何檔案，無法刪除!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        Text1.set_focus();
        return;
    }
    if (ui::message_box("確定刪除[" + name + "]概念股?", ui::Buttons::yes_no, ui::Icon::none, "注意") ==
        ui::Button::yes) {
        try {
            {
                db::Connection c = db::open_db(db::Database::user);
                c.exec("delete from concept where cept_name = ?", {name});
            }
            panel_.fill_groups();
        } catch (const std::exception& e) {
            report_failure(e);
        }
        C_del_concept.set_enabled(false);
    }
    Text1.set_focus();
}

// ---- OK and Cancel ----------------------------------------------------------------

void F_sel_stock::C_ok_Click() {
    common::StockList& sl = common::stock_list();
    sl.stk_list[0] = chosen_stks_.empty() ? std::string() : chosen_stks_.front();
    // The slots after the chosen list are all emptied, so that entries left
    // out at opening do not come back behind it.
    sl.set_entries(chosen_stks_);
    unload();
}

void F_sel_stock::C_cancle_Click() { unload(); }

}  // namespace app
