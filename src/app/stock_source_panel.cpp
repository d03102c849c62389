#include "app/stock_source_panel.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "app/file_choosers.h"
#include "app/stock_sources.h"
#include "common/errors.h"
#include "data/db/folders.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/list_controls.h"
#include "data/db/user_errors.h"

namespace app {

void StockSourcePanel::connect() {
    c_.List1.on_click = [this] { List1_Click(); };
    c_.List2.on_click = [this] { List2_Click(); };
    c_.File1.on_click = [this] { File1_Click(); };
    c_.Combo1.on_click = [this] { Combo1_Click(); };
    c_.C_delete.on_click = [this] { C_delete_Click(); };
}

void StockSourcePanel::load() {
    c_.Combo1.clear();
    for (const char* item : kListFilterItems) c_.Combo1.add_item(item);
    c_.Combo1.set_list_index(1);
    c_.File1.set_pattern("*.stk");
    try {
        fill_groups();
        c_.List2.clear();
        for (const std::string& row : class_rows()) c_.List2.add_item(row);
    } catch (const std::exception& e) {
        report(e);
    }
    c_.File1.set_path(db::folders().data_dir);
    c_.C_delete.set_enabled(false);
    set_del_concept(false);
}

void StockSourcePanel::fill_groups() {
    c_.List1.clear();
    for (const std::string& g : concept_groups()) c_.List1.add_item(g);
}

void StockSourcePanel::clear_for(Source clicked) {
    c_.List3.clear();
    bool has_row = clicked == group   ? c_.List1.list_index() >= 0
                   : clicked == klass ? c_.List2.list_index() >= 0
                                      : c_.File1.list_index() >= 0;
    if (!has_row) return;
    if (clicked != group && c_.List1.list_index() >= 0) c_.List1.set_list_index(-1);
    if (clicked != klass && c_.List2.list_index() >= 0) c_.List2.set_list_index(-1);
    if (clicked != file && c_.File1.list_index() >= 0) c_.File1.set_list_index(-1);
}

void StockSourcePanel::show_stocks(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) c_.List3.add_item(e);
}

void StockSourcePanel::set_del_concept(bool on) {
    if (c_.C_del_concept) c_.C_del_concept->set_enabled(on);
}

void StockSourcePanel::report(const std::exception& e) {
    ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
}

void StockSourcePanel::List1_Click() {
    clear_for(group);
    std::string name = c_.List1.text();
    if (c_.List1.list_index() >= 0) {
        try {
            show_stocks(concept_members(name));
        } catch (const std::exception& e) {
            report(e);
        }
    }
    set_del_concept(!name.empty());
    c_.C_delete.set_enabled(false);
    c_.Text1.set_focus();
}

void StockSourcePanel::List2_Click() {
    clear_for(klass);
    if (c_.List2.list_index() >= 0) {
        try {
            show_stocks(class_stocks(c_.List2.text()));
        } catch (const std::exception& e) {
            report(e);
        }
    }
    c_.C_delete.set_enabled(false);
    set_del_concept(false);
    c_.Text1.set_focus();
}

void StockSourcePanel::File1_Click() {
    clear_for(file);
    std::string name = c_.File1.file_name();
    if (name.empty()) {
        c_.Text1.set_focus();
        return;
    }
    try {
        show_stocks(list_file_entries(name));
    } catch (const std::exception& e) {
        report(e);
    }
    c_.C_delete.set_enabled(true);
    set_del_concept(false);
    c_.Text1.set_focus();
}

void StockSourcePanel::Combo1_Click() {
    std::string pattern = list_filter_item_pattern(c_.Combo1.text());
    if (!pattern.empty()) c_.File1.set_pattern(pattern);
    c_.File1.refresh();
}

void StockSourcePanel::C_delete_Click() {
    std::string name = c_.File1.file_name();
    if (!name.empty() && ui::message_box("是否刪除自選股" + name + "?", ui::Buttons::yes_no, ui::Icon::none, "注意") ==
                             ui::Button::yes) {
        std::string why;
        try {
            std::error_code ec;
            std::filesystem::remove(db::folders().native_data_file(name), ec);
            why = ec ? common::system_reason_text(ec.value()) : "";
        } catch (const std::exception& e) {
            why = db::logged_message(e);
        }
        if (!why.empty())
            ui::message_box("無法刪除自選股" + name + "：" + why, ui::Buttons::ok, ui::Icon::critical, "錯誤");
        c_.File1.refresh();
        c_.C_delete.set_enabled(false);
    }
    c_.Text1.set_focus();
}

}  // namespace app
