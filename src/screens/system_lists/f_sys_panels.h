#pragma once
// The further system selection list windows: F_tovek4 (selection system 4's
// price bands), F_t5 (system 5's power lines and bias ranking), F_t6
// (system 6's turns) and the program-trading monitor F_program. Each shows
// one trading day: the date button opens at the chart's newest bar date
// (today when the chart has none), the lists stand side by side under
// coloured header strips, a double-click hands the stock to the chart
// window. The list windows export a list into the shared stock list with
// the "exp" button on its header strip (at most 800 stocks); the monitor
// reloads only on "查詢". The chart window's buttons open F_tovek4 and F_t5
// topmost at a fixed place; nothing opens F_t6 or F_program.
//
// A database that cannot be read shows its reason in the caption and leaves
// the lists empty.

#include <memory>
#include <string>
#include <vector>

#include "screens/system_lists/sys_lists.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace db {
class Connection;
}

namespace screens::system_lists {

struct StripSpec {
    std::string caption;
    ui::Color color;
};

class SysListPanel : public ui::Form {
public:
    ui::Label Label1{*this, "Label1", "查詢日期", {90, 105, 900, 255}};
    ui::CommandButton C_date{*this, "C_date", "941227", {990, 45, 1200, 345}};

    std::vector<std::vector<SysLine>> list_lines;  // list k: element k - 1
    std::vector<std::unique_ptr<ui::Label>> headers;
    std::vector<std::unique_ptr<ui::ListBox>> lists;
    std::vector<std::unique_ptr<ui::CommandButton>> C_exp;  // index 0 belongs to List1
    std::vector<std::unique_ptr<ui::Label>> strips;         // the bottom strips under list pairs

    ui::ListBox& list_box(int k) { return *lists.at(static_cast<std::size_t>(k - 1)); }
    void load_sys_lists();
    void export_stk_list(int index);

protected:
    SysListPanel(const std::string& name, const std::string& caption, double width, double height,
                 const std::vector<StripSpec>& list_headers, double list_height, bool exports);
    void Form_Load() override;
    // Fills list_lines for the date key.
    virtual void read_lists(const std::string& key) = 0;
    // A bottom strip under lists first..first + count - 1.
    ui::Label& add_strip(int first, int count, const StripSpec& s);
    double list_left(int k) const;
    double list_width() const { return list_width_; }
    double lists_bottom() const { return lists_top_ + list_height_; }
    // The hand-off text of a line; the lists of systems 4 to 6 shorten the name.
    virtual std::string chart_text(const SysLine& line) const { return chart_entry(line); }

    std::string caption_;
    bool reload_on_date_ = true;

private:
    void C_date_Click();
    void List_DblClick(int k);
    double list_width_ = 0, lists_top_ = 690, list_height_ = 0;
};

class F_tovek4 : public SysListPanel {
public:
    F_tovek4();

protected:
    void read_lists(const std::string& key) override;
};

class F_t5 : public SysListPanel {
public:
    F_t5();
    ui::CommandButton* C_day = nullptr;   // "日線", yellow while the day series is chosen
    ui::CommandButton* C_week = nullptr;  // "週線"

protected:
    void read_lists(const std::string& key) override;

private:
    std::unique_ptr<ui::CommandButton> day_, week_;
};

class F_t6 : public SysListPanel {
public:
    F_t6();

protected:
    void read_lists(const std::string& key) override;
};

class F_program : public SysListPanel {
public:
    F_program();
    ui::CommandButton C_start{*this, "C_start", "查詢", {2280, 45, 900, 345}};
    ui::Label Label3{*this, "Label3", "※快按兩下個股，可顯示K線圖!!", {3330, 105, 4000, 255}};

    void C_start_Click();

protected:
    void Form_Load() override;
    void read_lists(const std::string& key) override;
    std::string chart_text(const SysLine& line) const override { return line.text; }
};

}  // namespace screens::system_lists
