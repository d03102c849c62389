#pragma once
// The frame of the fundamentals pages: the stock row (caption, stock box
// T_stk, picker button C_find, query button C_start), the header band L_stk
// and the query cycle every page shares.
//
// Opening a page takes the stock handed to the chart (stk_list slot 0, its
// first four characters trimmed) into picked_stk and, when picked_stk is then
// not empty, queries it. Enter in T_stk, the picker and C_start run the
// page's query(); C_start is disabled while it runs and enabled again on
// every path. A query that finds nothing leaves the page as it was; a
// database that cannot be read is reported in a message box and leaves the
// page as it was too. After a query that found a company the stock box is
// emptied (unless the page keeps it).
//
// A page derives from FundPage, places the frame's controls through a
// FrameLayout and overrides query().

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace reports::fund {

// Caption cells of the profile and the headers of the revenue tables.
inline constexpr const char* kPageFont = "新細明體";

// Places of the frame's controls, in twips.
struct FrameLayout {
    ui::Rect label1;
    ui::Rect t_stk;
    ui::Rect c_find;
    ui::Rect c_start;
    ui::Rect band;  // the green band behind L_stk
    ui::Rect l_stk;
    bool l_stk_centred = true;
};

// A control array: element i of a named array of labels or shapes.
template <class T>
using ControlArray = std::vector<std::unique_ptr<T>>;

class FundPage : public ui::Form {
public:
    FundPage(std::string name, const std::string& caption, double client_width, double client_height,
             const FrameLayout& layout);

    ui::Label Label1;
    ui::TextBox T_stk;
    ui::CommandButton C_find;
    ui::CommandButton C_start;
    ui::Shape band;
    ui::Label L_stk;

    void C_start_Click();
    void C_find_Click();

protected:
    void Form_Load() override;
    // The page's query on an open comb.fan; true when it found a company.
    virtual bool query(db::Connection& c) = 0;
    // What the page does on opening when there is no stock to query.
    virtual void no_stock_on_load() {}
    // False for a page whose stock box keeps its text after a query.
    virtual bool empties_stock_box() const { return true; }
    // One run of C_start between disabling and enabling it: by default the
    // page's query() on comb.fan. True when it has put the focus where the
    // user must look (T_stk then keeps no claim on it). Errors it throws are
    // reported in a message box.
    virtual bool request();

    // A label of the page's tables: bold or plain 9.75-point text in a
    // colour, aligned, over a back colour (transparent without one).
    std::unique_ptr<ui::Label> make_label(const std::string& name, const std::string& caption, const ui::Rect& r,
                                          ui::Color fore, ui::Align align, std::optional<ui::Color> back, bool bold);
    // A cell of the pages' two-colour tables: the framed box `box` and a
    // bold label over the middle of it. Captions are
    // purple on peach, keys (quarter headers, year, version) orange-red on
    // light yellow, both centred; figures black and right-aligned on
    // figure_box.
    enum class CellKind { caption, key, figure };
    void add_cell(ControlArray<ui::Shape>& boxes, const std::string& box_name, ControlArray<ui::Label>& labels,
                  const std::string& label_name, const ui::Rect& box, const std::string& text, CellKind kind,
                  ui::Color figure_box);

private:
    void T_stk_KeyPress(int& key_ascii);
    // Puts the first four characters of picked_stk into T_stk and queries.
    void query_picked();
};

// Value texts shared by the pages: "-" for a missing figure, else the
// figure in the pattern.
std::string figure_text(const std::optional<double>& v, const char* pattern);

}  // namespace reports::fund
