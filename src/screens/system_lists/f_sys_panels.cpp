#include "screens/system_lists/f_sys_panels.h"

#include <exception>

#include "chart/chart_access.h"
#include "common/dates.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "screens/ai/pick_tables.h"
#include "screens/system_lists/more_lists.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace screens::system_lists {

namespace {

constexpr double kMargin = 60, kGap = 30, kStripTop = 420, kStripHeight = 270;

void strip_style(ui::Label& l, ui::Color back) {
    l.set_back_color(back);
    l.set_fore_color(ui::colors::white);
    l.set_font_bold(true);
    l.set_alignment(ui::Align::center);
}

// The date the lists open at: the chart's newest bar date, else today.
std::string opening_date() {
    const std::string last = common::trim(chart::shown_date());
    chart::set_shown_date(last);
    if (!last.empty()) return common::date_key_to_picked(last).value_or(last);
    const auto now = platform::clock().now();
    return common::picked_text({now.year(), now.month(), now.day()});
}

}  // namespace

SysListPanel::SysListPanel(const std::string& name, const std::string& caption, double width, double height,
                           const std::vector<StripSpec>& list_headers, double list_height, bool exports)
    : ui::Form(name), caption_(caption), list_height_(list_height) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(width, height);
    C_date.set_back_color(ui::colors::yellow);
    C_date.on_click = [this] { C_date_Click(); };
    const int n = static_cast<int>(list_headers.size());
    list_width_ = (width - 2 * kMargin - kGap * (n - 1)) / n;
    list_lines.resize(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const StripSpec& h = list_headers[static_cast<std::size_t>(k - 1)];
        headers.push_back(std::make_unique<ui::Label>(*this, "L_head(" + std::to_string(k) + ")", h.caption,
                                                      ui::Rect{list_left(k), kStripTop, list_width_, kStripHeight}));
        strip_style(*headers.back(), h.color);
        lists.push_back(std::make_unique<ui::ListBox>(*this, "List" + std::to_string(k),
                                                      ui::Rect{list_left(k), lists_top_, list_width_, list_height_}));
        lists.back()->on_dbl_click = [this, k] { List_DblClick(k); };
        if (!exports) continue;
        C_exp.push_back(std::make_unique<ui::CommandButton>(*this, "C_exp(" + std::to_string(k - 1) + ")", "exp",
                                                            ui::Rect{list_left(k) + 15, kStripTop + 15, 495, 240}));
        C_exp.back()->set_tool_tip_text("匯出至暫存區");
        C_exp.back()->on_click = [this, k] { export_stk_list(k - 1); };
        C_exp.back()->bring_to_front();
    }
}

double SysListPanel::list_left(int k) const { return kMargin + (list_width_ + kGap) * (k - 1); }

ui::Label& SysListPanel::add_strip(int first, int count, const StripSpec& s) {
    const double left = list_left(first);
    const double width = list_left(first + count - 1) + list_width_ - left;
    strips.push_back(std::make_unique<ui::Label>(*this, "L_strip(" + std::to_string(strips.size()) + ")", s.caption,
                                                 ui::Rect{left, lists_bottom() + 30, width, kStripHeight}));
    strip_style(*strips.back(), s.color);
    return *strips.back();
}

void SysListPanel::Form_Load() {
    C_date.set_caption(opening_date());
    load_sys_lists();
}

void SysListPanel::load_sys_lists() {
    for (auto& l : list_lines) l.clear();
    const std::string caption = C_date.caption();
    try {
        read_lists(common::picked_to_date_key(caption).value_or(caption));
        set_caption(caption_);
    } catch (const std::exception& e) {
        for (auto& l : list_lines) l.clear();
        set_caption(caption_ + "  (無法讀取選股資料: " + db::logged_message(e) + ")");
    }
    for (std::size_t k = 0; k < lists.size(); ++k) {
        lists[k]->clear();
        for (const SysLine& l : list_lines[k]) lists[k]->add_item(l.text);
    }
    ai::activate_chart();
}

void SysListPanel::export_stk_list(int index) {
    std::vector<std::string> stocks;
    for (const SysLine& l : list_lines.at(static_cast<std::size_t>(index))) stocks.push_back(export_entry(l));
    ai::export_stocks(stocks, kListExport);
}

void SysListPanel::C_date_Click() {
    const std::string shown = C_date.caption();
    ai::pick_date_for(C_date);
    if (reload_on_date_ && C_date.caption() != shown) load_sys_lists();
}

void SysListPanel::List_DblClick(int k) {
    const int row = list_box(k).list_index();
    const auto& lines = list_lines.at(static_cast<std::size_t>(k - 1));
    if (row < 0 || row >= static_cast<int>(lines.size())) return;
    ai::hand_to_chart(chart_text(lines[static_cast<std::size_t>(row)]));
}

// ---- system 4

F_tovek4::F_tovek4()
    : SysListPanel("F_tovek4", "Tovek 4系統選股一覽表 (快按兩下個股可顯示K線圖)", 11070, 2925,
                   {{"盤 整 個 股", ui::colors::teal},
                    {"突 破 個 股", ui::colors::maroon},
                    {"跌 破 個 股", ui::colors::pine_green}},
                   2175, true) {}

void F_tovek4::read_lists(const std::string& key) {
    auto comb = db::open_db(db::Database::comb);
    auto user = db::open_db(db::Database::user);
    auto lists3 = load_tovek4_lists(comb, user, key);
    for (std::size_t k = 0; k < 3; ++k) list_lines[k] = std::move(lists3[k]);
}

// ---- system 5

F_t5::F_t5()
    : SysListPanel("F_t5", "Tovek 5系統選股一覽表 (快按兩下個股可顯示K線圖)", 10170, 3210,
                   {{"多方力道線", ui::colors::dark_red},
                    {"空方力道線", ui::colors::dark_green},
                    {"正乖離個股", ui::colors::dark_red},
                    {"負乖離個股", ui::colors::dark_green}},
                   1890, true) {
    ui::Label& power = add_strip(1, 2, {"出現第一根多空力道線", ui::colors::rust});
    add_strip(3, 2, {"乖 離 率 排 行", ui::colors::teal});
    // The day/week pair stands at the left end of the power-line strip.
    day_ = std::make_unique<ui::CommandButton>(*this, "C_day", "日線",
                                               ui::Rect{power.left() + 15, power.top() + 15, 540, 240});
    week_ = std::make_unique<ui::CommandButton>(*this, "C_week", "週線",
                                                ui::Rect{power.left() + 570, power.top() + 15, 540, 240});
    C_day = day_.get();
    C_week = week_.get();
    C_day->set_back_color(ui::colors::yellow);
    C_day->on_click = [this] {
        C_day->set_back_color(ui::colors::yellow);
        C_week->set_back_color(ui::colors::button_face);
        load_sys_lists();
    };
    C_week->on_click = [this] {
        C_week->set_back_color(ui::colors::yellow);
        C_day->set_back_color(ui::colors::button_face);
        load_sys_lists();
    };
}

void F_t5::read_lists(const std::string& key) {
    auto comb = db::open_db(db::Database::comb);
    auto lists4 = load_t5_lists(comb, key, C_day->back_color() == ui::colors::yellow);
    for (std::size_t k = 0; k < 4; ++k) list_lines[k] = std::move(lists4[k]);
}

// ---- system 6

F_t6::F_t6()
    : SysListPanel("F_t6", "Tovek 6系統選股一覽表 (快按兩下個股可顯示K線圖)", 6825, 3210,
                   {{"轉多個股", ui::colors::dark_red},
                    {"轉空個股", ui::colors::dark_green},
                    {"轉多個股", ui::colors::dark_red},
                    {"轉空個股", ui::colors::dark_green}},
                   1890, true) {
    add_strip(1, 2, {"靈 敏 模 式", ui::colors::rust});
    add_strip(3, 2, {"正 常 模 式", ui::colors::teal});
}

void F_t6::read_lists(const std::string& key) {
    auto comb = db::open_db(db::Database::comb);
    auto lists4 = load_t6_lists(comb, key);
    for (std::size_t k = 0; k < 4; ++k) list_lines[k] = std::move(lists4[k]);
}

// ---- program-trading monitor

F_program::F_program()
    : SysListPanel("F_program", "程式交易監控表", 11085, 2985,
                   {{"多 訊", ui::colors::dark_red},
                    {"空 訊", ui::colors::dark_green},
                    {"多 訊", ui::colors::dark_red},
                    {"空 訊", ui::colors::dark_green},
                    {"多 訊", ui::colors::dark_red},
                    {"空 訊", ui::colors::dark_green},
                    {"多 訊", ui::colors::dark_red},
                    {"空 訊", ui::colors::dark_green}},
                   1935, false) {
    Label1.set_caption("日期");
    reload_on_date_ = false;
    C_start.set_back_color(ui::colors::white);
    C_start.on_click = [this] { C_start_Click(); };
    Label3.set_fore_color(ui::colors::maroon);
    add_strip(1, 2, {"當日新訊號個股", ui::colors::olive});
    add_strip(3, 2, {"短線出場訊號個股", ui::colors::purple});
    add_strip(5, 2, {"結束訊號個股", ui::colors::dark_gray});
    add_strip(7, 2, {"持續進行中個股", ui::colors::teal});
}

void F_program::Form_Load() {
    C_date.set_caption(opening_date());
    C_start_Click();
}

void F_program::C_start_Click() {
    C_start.set_enabled(false);
    load_sys_lists();
    C_start.set_enabled(true);
}

void F_program::read_lists(const std::string& key) {
    auto comb = db::open_db(db::Database::comb);
    auto lists8 = load_program_lists(comb, key);
    for (std::size_t k = 0; k < 8; ++k) list_lines[k] = std::move(lists8[k]);
}

}  // namespace screens::system_lists
