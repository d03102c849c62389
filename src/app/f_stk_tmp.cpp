#include "app/f_stk_tmp.h"

#include <algorithm>
#include <exception>

#include "app/f_save_stock.h"
#include "app/f_sel_stock.h"
#include "app/file_choosers.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace app {

ListDrag& list_drag() {
    static ListDrag d;
    return d;
}

std::optional<FoundStock> find_stk_exact(const std::string& text) {
    if (text.empty()) return std::nullopt;
    db::Connection c = db::open_db(db::Database::user);
    db::Rows rows = c.query("select stk_no, stk_name from stkname where stk_no = ? or stk_name = ?", {text, text});
    if (!rows.next()) return std::nullopt;
    return FoundStock{rows.text("stk_no"), rows.text("stk_name")};
}

namespace {

void report_failure(const std::exception& e) {
    ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
}

}  // namespace

F_stk_tmp::F_stk_tmp() : StkTmpWindow("F_stk_tmp", "股票暫存區", 1499, true) {}

F_stk_tmp2::F_stk_tmp2() : StkTmpWindow("F_stk_tmp2", "選擇股票", 1999, false) {}

StkTmpWindow::StkTmpWindow(std::string name, std::string caption, int file_limit, bool ok_sets_pos)
    : ui::Form(std::move(name)), file_limit_(file_limit), ok_sets_pos_(ok_sets_pos) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(5055, 5640);
    Image1.set_visible(false);
    C_add.on_click = [this] { C_add_Click(); };
    Text1.on_key_press = [this](int& k) { Text1_KeyPress(k); };
    C_del.on_click = [this] { C_del_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_prev.on_click = [this] { C_prev_Click(); };
    C_next.on_click = [this] { C_next_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    List1.on_click = [this] { List1_Click(); };
    List1.on_dbl_click = [this] { List1_DblClick(); };
    List1.on_mouse_down = [this](int b, int, double, double y) { List1_MouseDown(b, y); };
    List1.on_mouse_move = [this](int, int, double, double) { List1_MouseMove(); };
    List1.on_mouse_up = [this](int, int, double, double y) { List1_MouseUp(y); };
    File1.on_click = [this] { File1_Click(); };
    Combo1.on_click = [this] { Combo1_Click(); };
}

void StkTmpWindow::Form_Load() {
    loading_ = true;
    const common::StockList& sl = common::stock_list();
    cancel_copy_.fill(std::string());
    cancel_copy_[0] = sl.stk_list[0];
    List1.clear();
    for (int i = 1; i < common::kStockListSlots && !sl.stk_list[i].empty(); ++i) {
        List1.add_item(sl.stk_list[i]);
        cancel_copy_[i] = sl.stk_list[i];
    }
    dbl_click_ = false;
    accepted_ = false;
    Combo1.clear();
    for (const char* item : kListFilterItems) Combo1.add_item(item);
    Combo1.set_text(kListFilterItems[0]);
    File1.set_pattern("*.stk;*.sel");
    File1.set_path(db::folders().data_dir);
    make_drag_picture();
    center_on_screen();
    Text1.set_focus();
    loading_ = false;
}

// The pointer shown while an entry is dragged: a small sheet with lines.
void StkTmpWindow::make_drag_picture() {
    ui::Canvas pic{*this, "drag_pic", {0, 0, 480, 480}};
    pic.set_visible(false);
    pic.set_scale_mode(ui::ScaleMode::pixels);
    pic.set_back_color(ui::colors::white);
    pic.box(2, 2, 29, 29, ui::colors::black);
    for (int y = 9; y <= 23; y += 7) pic.line(7, y, 25, y, ui::colors::navy);
    Image1.set_picture(pic.image());
}

std::vector<std::string> StkTmpWindow::entries() const {
    std::vector<std::string> out;
    out.reserve(std::size_t(List1.list_count()));
    for (int i = 0; i < List1.list_count(); ++i) out.push_back(List1.list(i));
    return out;
}

// ---- adding ----------------------------------------------------------------------

void StkTmpWindow::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    C_add_Click();
}

void StkTmpWindow::C_add_Click() {
    std::string text = Text1.text();
    int count = List1.list_count();
    for (int i = 0; i < count; ++i) {
        if (common::left_chars(List1.list(i), 4) != text) continue;
        List1.set_list_index(i);
        ui::message_box("此股票重複!", ui::Buttons::ok, ui::Icon::none, "注意");
        Text1.set_focus();
        return;
    }
    if (count > 0) List1.set_list_index(count - 1);
    std::optional<FoundStock> found;
    try {
        found = find_stk_exact(text);
    } catch (const std::exception& e) {
        report_failure(e);
        Text1.set_focus();
        return;
    }
    if (!found) {
        ui::message_box("無此股票!", ui::Buttons::ok, ui::Icon::none, "注意");
        Text1.set_focus();
    } else if (count >= common::kMaxStockListEntries) {
        tell_left_out(common::kMaxStockListEntries, 1);
        Text1.set_focus();
    } else {
        List1.set_list_index(List1.add_item(found->text()));
    }
    Text1.set_text("");
}

// ---- reordering and removing -----------------------------------------------------------

void StkTmpWindow::C_prev_Click() {
    int i = List1.list_index();
    if (i <= 0) return;
    std::string t = List1.list(i);
    List1.set_list(i, List1.list(i - 1));
    List1.set_list(i - 1, t);
    List1.set_list_index(i - 1);
}

void StkTmpWindow::C_next_Click() {
    int i = List1.list_index();
    if (i < 0 || i >= List1.list_count() - 1) return;
    std::string t = List1.list(i);
    List1.set_list(i, List1.list(i + 1));
    List1.set_list(i + 1, t);
    List1.set_list_index(i + 1);
}

void StkTmpWindow::C_del_Click() {
    int i = List1.list_index();
    if (i < 0) return;
    List1.remove_item(i);
    List1.set_list_index(-1);
}

void StkTmpWindow::C_cls_Click() { List1.clear(); }

void StkTmpWindow::List1_Click() { Text1.set_focus(); }

void StkTmpWindow::List1_MouseDown(int button, double y) {
    ListDrag& d = list_drag();
    if (button != ui::mouse_left) return;
    int i = List1.index_at(y);
    d.drag_index = i;
    d.drag_text = i >= 0 ? List1.list(i) : std::string();
    d.drag_on = i >= 0 ? 1 : 0;
}

void StkTmpWindow::List1_MouseMove() {
    if (list_drag().drag_on == 1) List1.set_mouse_icon(Image1.picture());
}

void StkTmpWindow::List1_MouseUp(double y) {
    ListDrag& d = list_drag();
    List1.reset_mouse_pointer();
    int from = d.drag_index;
    bool dragging = d.drag_on == 1;
    d.drag_on = 0;
    if (!dragging || from < 0 || from >= List1.list_count() || List1.list(from) != d.drag_text) return;
    int to = List1.index_at(y);
    if (to < 0) to = List1.list_index();
    if (to < 0 || to == from) return;
    std::string text = List1.list(from);
    List1.remove_item(from);
    List1.add_item(text, to);
    List1.set_list_index(to);
}

// ---- list files ------------------------------------------------------------------

void StkTmpWindow::File1_Click() {
    std::string name = File1.file_name();
    if (name.empty()) return;
    std::vector<std::string> list;
    try {
        list = list_file_entries(name);
    } catch (const std::exception& e) {
        ui::message_box("自選股檔案無法讀取：" + name + "\n" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::critical, "錯誤");
        return;
    }
    std::size_t left_out = 0;
    if (list.size() > std::size_t(file_limit_)) {
        left_out = list.size() - std::size_t(file_limit_);
        list.resize(std::size_t(file_limit_));
    }
    // The cancel copy stays as it was taken at opening: slots 1 on are not
    // touched before the window closes, and slot 0 must come back to the
    // stock the chart showed, however many files were loaded meanwhile.
    common::stock_list().stk_list[0] = list.empty() ? std::string() : list.front();
    List1.clear();
    for (const std::string& e : list) List1.add_item(e);
    List1.set_list_index(-1);
    if (left_out > 0) tell_left_out(file_limit_, left_out);
}

void StkTmpWindow::Combo1_Click() {
    if (loading_) return;
    std::string pattern = list_filter_item_pattern(Combo1.text());
    if (!pattern.empty()) File1.set_pattern(pattern);
    File1.refresh();
}

void StkTmpWindow::C_save_Click() {
    int count = List1.list_count();
    if (count == 0) {
        ui::message_box("未選任何股票，無法存檔!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        Text1.set_focus();
        return;
    }
    common::dialog_vars().file_dlg_open = 0;
    if (std::optional<std::string> path = ask_list_file_to_save("*.stk")) {
        List1.set_list_index(count - 1);  // the writer walks the list to its last entry
        if (save_list_file(*path, entries()))
            ui::message_box("存檔完畢!!", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
        File1.refresh();
    }
    Text1.set_focus();
}

// ---- accepting and closing ---------------------------------------------------------

void StkTmpWindow::C_ok_Click() {
    if (ok_sets_pos_) {
        int i = List1.list_index();
        common::stock_list().stk_list_pos = i >= 0 ? i + 1 : 1;
    }
    accepted_ = true;
    unload();
}

void StkTmpWindow::List1_DblClick() {
    int i = List1.list_index();
    if (i < 0) return;
    common::StockList& sl = common::stock_list();
    dbl_click_ = true;
    sl.stk_list[0] = List1.list(i);
    sl.stk_list_pos = i + 1;
    accepted_ = true;
    unload();
}

void StkTmpWindow::C_cancle_Click() {
    accepted_ = false;
    unload();
}

void StkTmpWindow::Form_Unload(bool& cancel) {
    (void)cancel;
    common::StockList& sl = common::stock_list();
    if (!accepted_) {
        sl.stk_list = cancel_copy_;
        return;
    }
    std::vector<std::string> list = entries();
    if (!dbl_click_ && !list.empty()) {
        int pos = sl.stk_list_pos;
        // A place past the end of the list (possible after a shorter list in
        // F_stk_tmp2) leaves slot 0 as it was.
        if (pos == 0) sl.stk_list[0].clear();
        else if (pos > 0 && pos <= int(list.size())) sl.stk_list[0] = list[std::size_t(pos - 1)];
    }
    if (list.size() > std::size_t(common::kMaxStockListEntries))
        tell_left_out(common::kMaxStockListEntries, list.size() - std::size_t(common::kMaxStockListEntries));
    sl.set_entries(list);
}

}  // namespace app
