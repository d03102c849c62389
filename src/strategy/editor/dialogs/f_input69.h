#pragma once
// F_input69: 引入資訊, a value another program offers through a data link.
// Cb1 (K線, choose only): " ", "前1".."前9", "Va".."Vz", then the
// custom names of dlg_result ("/"), " " chosen. T_topic (LinkTopic), T_item
// (LinkItem), Cb2 (資訊名稱, editable: the names of the sources kept in the
// data folder's import.inf; choosing one fills T_topic and T_item). Enter
// and Esc act in Cb2, which has the focus. Loading creates a missing
// import.inf empty and empties dlg_result, dlg_result2 and dlg_extra(0..1).
//
// import.inf: per source three quoted lines (name, topic, item), at most
// kMaxSources sources; a file that ends inside a source keeps the whole ones.
//
// 確定: an empty topic, item or name gives "LinkTopic欄位不可空白",
// "LinkItem欄位不可空白", "資訊名稱欄位不可空白" (focus there); a double
// quote in any of them, which the file cannot keep, gives "文字請勿使用 ["]
// 字元". Then the source with that topic and item is renamed, or a new one
// appended (past kMaxSources it is not kept), import.inf is rewritten in
// table order, and dlg_result = Cb1 (a custom name with "#"), dlg_result2 =
// the topic, dlg_extra(0) = the item, dlg_extra(1) = the name.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

struct LinkSource {
    std::string name;
    std::string topic;
    std::string item;
};

class F_input69 : public ParamDialog {
public:
    static constexpr std::size_t kMaxSources = 200;

    F_input69();

    ui::Label Label1{*this, "Label1", "K線", {240, 600, 1200, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1500, 540, 2400, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "LinkTopic", {240, 1020, 1200, 255}};
    ui::TextBox T_topic{*this, "T_topic", {1500, 960, 2400, 300}};
    ui::Label Label3{*this, "Label3", "LinkItem", {240, 1440, 1200, 255}};
    ui::TextBox T_item{*this, "T_item", {1500, 1380, 2400, 300}};
    ui::Label Label4{*this, "Label4", "資訊名稱", {240, 1860, 1200, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1500, 1800, 2400, 300}};

    const std::vector<LinkSource>& sources() const { return sources_; }

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> custom_names_;
    std::vector<LinkSource> sources_;
};

}  // namespace strategy::dialogs
