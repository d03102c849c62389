#include "settings/indicators/f_tec_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <QColor>
#include <QTabBar>
#include <QTabWidget>
#include <QImage>
#include <QPainter>

#include "app/f_stk_tmp.h"
#include "app/frame_link.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "chart/chart_access.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/download/redownload.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "settings_files/system_files.h"
#include "settings_files/tec_set.h"
#include "settings/indicators/tec_pages.h"
#include "ui/dialogs.h"
#include "data/db/user_errors.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

// Geometry of the pages, in twips: the tabs stand five to a row above the pages.
constexpr int kTabsPerRow = 5;
constexpr double kTabButtonW = 2160, kTabButtonH = 300;
constexpr double kTabW = 10800, kTabH = 6000;
constexpr double kPagesTop = 120 + 7 * kTabButtonH + 60;
constexpr double kButtonsTop = kPagesTop + kTabH + 120;
constexpr double kCaptionX = 240, kCaptionW = 2250;
constexpr double kCellX = 2600, kPitch = 1250, kCellW = 1050;
constexpr double kRowTop = 240, kRowPitch = 390, kRowH = 300;
constexpr int kListPage = 24;

// The kind of each bound control, from the settings files' records.
const std::map<std::string, RecordKind>& control_kinds() {
    static const std::map<std::string, RecordKind> kinds = [] {
        std::map<std::string, RecordKind> m;
        for (const SettingsFile& f : settings_files::settings_files())
            for (const SettingsRecord& r : f.records) m.emplace(r.control, r.kind);
        return m;
    }();
    return kinds;
}

// Text width of a caption, wide enough for CJK characters.
double caption_width(const std::string& caption) { return 200.0 * double(common::char_count(caption)) + 420; }

std::vector<std::string> split_at(const std::string& s, char sep) {
    std::vector<std::string> out{{}};
    for (char ch : s) {
        if (ch == sep) out.emplace_back();
        else out.back() += ch;
    }
    return out;
}

std::string lines_of(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += "\n" + i;
    return out;
}

const std::array<int, 5> kShareHigh{100, 90, 85, 80, 75};
const std::array<int, 5> kShareStart{100, 80, 70, 60, 50};

}  // namespace

struct F_tec_setup::Controls {
    std::vector<std::unique_ptr<ui::Control>> owned;
    std::map<std::string, ui::TextBox*> texts;
    std::map<std::string, ui::CheckBox*> checks;
    std::map<std::string, ui::CommandButton*> colours;
    std::map<std::string, ui::OptionButton*> options;
    std::map<std::string, std::pair<std::string, std::string>> choices;  // record -> first, second button
    std::map<std::string, ui::Label*> labels;
    std::map<std::string, int> page_of;  // text box -> its page
    std::map<std::string, ui::ComboBox*> combos;
    std::map<std::string, ui::CommandButton*> buttons;
    std::array<ui::ScrollBar*, 5> bars{};
    std::vector<ui::CommandButton*> tabs;

    // Controls inside a frame go before the frame.
    ~Controls() {
        while (!owned.empty()) owned.pop_back();
    }

    template <class T, class... A>
    T& make(A&&... a) {
        auto p = std::make_unique<T>(std::forward<A>(a)...);
        T& ref = *p;
        owned.push_back(std::move(p));
        return ref;
    }
};

F_tec_setup::F_tec_setup()
    : ui::Form("F_tec_setup"),
      SSTab1{*this, "SSTab1", 35, {120, kPagesTop, kTabW, kTabH}},
      C_save{*this, "C_save", "指標設定存檔", {120, kButtonsTop, 1800, 420}},
      C_load{*this, "C_load", "載入指標設定", {2040, kButtonsTop, 1800, 420}},
      C_default{*this, "C_default", "回復初始設定", {3960, kButtonsTop, 1800, 420}},
      C_ok{*this, "C_ok", "確定", {9120, kButtonsTop, 1800, 420}},
      List1{SSTab1.page(kListPage), "List1", {kCellX, kRowTop + kRowPitch, 3000, 4800}},
      List2{SSTab1.page(kListPage), "List2", {kCellX + 3600, kRowTop + kRowPitch, 3000, 4800}},
      c_(std::make_unique<Controls>()) {
    set_caption("設定");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(11040, kButtonsTop + 540);
    // The tab control's own single row of 35 tabs gives way to rows of five.
    static_cast<QTabWidget*>(SSTab1.widget())->tabBar()->hide();
    for (int i = 0; i < SSTab1.tab_count(); ++i) {
        build_page(i);
        auto& tab =
            c_->make<ui::CommandButton>(*this, "SSTab1_tab", SSTab1.tab_caption(i),
                                        ui::Rect{120 + kTabButtonW * (i % kTabsPerRow),
                                                 120 + kTabButtonH * (i / kTabsPerRow), kTabButtonW, kTabButtonH});
        tab.on_click = [this, i] { SSTab1.set_tab(i); };
        c_->tabs.push_back(&tab);
    }
    // The main pane alone always takes the whole area; the open top band of
    // pressure has no upper bound.
    text_box("T_main(0)").set_enabled(false);
    text_box("T_ps(4)").set_visible(false);
    text_box("T_ps(4)").set_enabled(false);
    SSTab1.on_tab_click = [this](int) { show_tab_buttons(); };
    show_tab_buttons();
    c_->make<ui::Label>(SSTab1.page(kListPage), "L_list1", "選用技術指標", ui::Rect{kCellX, kRowTop, 3000, kRowH})
        .set_transparent(true);
    c_->make<ui::Label>(SSTab1.page(kListPage), "L_list2", "資料庫", ui::Rect{kCellX + 3600, kRowTop, 3000, kRowH})
        .set_transparent(true);
    for (ui::ListBox* l : {&List1, &List2}) {
        l->on_mouse_down = [this, l](int, int, double, double) { List_MouseDown(*l); };
        l->on_mouse_move = [this, l](int, int, double, double) { List_MouseMove(*l); };
        l->on_mouse_up = [this, l](int, int, double x, double y) { List_MouseUp(*l, x, y); };
    }
    build_system_pages();
    // The boxes hold their built-in values before any handler runs, so a
    // load that puts the same value in changes nothing.
    SettingsValues start = built_in_values();
    add_system_built_ins(start);
    for (auto& [name, box] : c_->texts) box->set_text(start.at(name));
    C_ok.on_click = [this] { C_ok_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_load.on_click = [this] { C_load_Click(); };
    C_default.on_click = [this] { C_default_Click(); };
    wire_entry_checks();
    center_on_screen();
}

F_tec_setup::~F_tec_setup() = default;

void F_tec_setup::build_page(int index) {
    const TecPage& page = tec_pages().at(std::size_t(index));
    SSTab1.set_tab_caption(index, page.tab);
    ui::Container& p = SSTab1.page(index);
    const auto named = [](const std::string& cell) {
        const auto eq = cell.find('=');
        return std::pair{cell.substr(0, eq), cell.substr(eq + 1)};
    };
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const TecRow& row = page.rows[r];
        const double y = kRowTop + kRowPitch * double(r);
        if (!row.caption.empty()) {
            if (row.caption.find('=') != std::string::npos) {
                const auto [name, caption] = named(row.caption);
                c_->labels[name] =
                    &c_->make<ui::Label>(p, name, caption, ui::Rect{kCaptionX, y + 30, kCaptionW, kRowH});
                c_->labels[name]->set_transparent(true);
            } else {
                c_->make<ui::Label>(p, "L_row", row.caption, ui::Rect{kCaptionX, y + 30, kCaptionW, kRowH})
                    .set_transparent(true);
            }
        }
        double x = kCellX;
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
            const std::string& cell = row.cells[k];
            const bool last = k + 1 == row.cells.size();
            double w = kCellW;
            if (cell.empty()) {
            } else if (cell[0] == '\'') {
                const std::string text = cell.substr(1);
                w = last ? std::max(kCellW, kTabW - 240 - x) : kCellW;
                c_->make<ui::Label>(p, "L_text", text, ui::Rect{x, y + 30, w, kRowH}).set_transparent(true);
            } else if (cell.rfind("HS_main", 0) == 0) {
                const int n = cell[8] - '0';
                w = 3000;
                auto& bar = c_->make<ui::ScrollBar>(p, "HS_main(" + std::to_string(n) + ")",
                                                    ui::Orientation::horizontal, ui::Rect{x, y + 20, w, 255});
                bar.set_range(kShareLow, kShareHigh[std::size_t(n)]);
                bar.set_small_change(1);
                bar.set_large_change(5);
                bar.set_value(kShareStart[std::size_t(n)]);
                bar.on_change = [this, n] { HS_main_Change(n); };
                if (n == 0) bar.set_visible(false);
                c_->bars[std::size_t(n)] = &bar;
            } else if (cell.find('=') != std::string::npos) {
                const auto [name, caption] = named(cell);
                c_->labels[name] = &c_->make<ui::Label>(p, name, caption, ui::Rect{x, y + 30, w, kRowH});
                c_->labels[name]->set_transparent(true);
            } else if (cell.find(':') != std::string::npos) {
                // An option pair in a frame of its own: "record:first/second|caption|caption".
                const std::vector<std::string> parts = split_at(cell, '|');
                const auto colon = parts[0].find(':'), slash = parts[0].find('/');
                const std::string record = parts[0].substr(0, colon);
                const std::string first = parts[0].substr(colon + 1, slash - colon - 1);
                const std::string second = parts[0].substr(slash + 1);
                const double w1 = caption_width(parts[1]), w2 = caption_width(parts[2]);
                w = w1 + w2 + 60;
                auto& frame = c_->make<ui::Frame>(p, "Frame_" + record, "", ui::Rect{x, y, w, kRowH + 60});
                frame.set_border(false);
                auto& a = c_->make<ui::OptionButton>(frame, first, parts[1], ui::Rect{0, 30, w1, kRowH});
                auto& b = c_->make<ui::OptionButton>(frame, second, parts[2], ui::Rect{w1 + 60, 30, w2, kRowH});
                // The pair stands on the page's own background.
                const QWidget* page_widget = p.client_widget();
                const QColor page_colour = page_widget->palette().color(page_widget->backgroundRole());
                for (ui::Control* part : std::initializer_list<ui::Control*>{&frame, &a, &b})
                    part->set_back_color(ui::RGB(page_colour.red(), page_colour.green(), page_colour.blue()));
                c_->options[first] = &a;
                c_->options[second] = &b;
                c_->choices[record] = {first, second};
                if (record == "Opt_gold") {
                    a.on_click = [this] { Opt_gold_Click(); };
                    b.on_click = [this] { Opt_gold_Click(); };
                }
            } else {
                const auto bar = cell.find('|');
                const std::string name = cell.substr(0, bar);
                const std::string caption = bar == std::string::npos ? "" : cell.substr(bar + 1);
                switch (control_kinds().at(name)) {
                case RecordKind::on_off:
                case RecordKind::yes_no:
                case RecordKind::check_state: {
                    w = std::max(kCellW, caption_width(caption));
                    c_->checks[name] = &c_->make<ui::CheckBox>(p, name, caption, ui::Rect{x, y, w, kRowH});
                    break;
                }
                case RecordKind::colour: {
                    auto& b = c_->make<ui::CommandButton>(p, name, "", ui::Rect{x, y, kCellW, kRowH});
                    b.on_click = [this, name] { C_colour_Click(name); };
                    c_->colours[name] = &b;
                    break;
                }
                default:
                    c_->texts[name] = &c_->make<ui::TextBox>(p, name, ui::Rect{x, y, kCellW, kRowH});
                    c_->page_of[name] = index;
                    break;
                }
            }
            x += kPitch * std::max(1.0, std::ceil((w + 200) / kPitch));
        }
    }
}

void F_tec_setup::show_tab_buttons() {
    for (std::size_t i = 0; i < c_->tabs.size(); ++i) {
        const bool shown = int(i) == SSTab1.tab();
        c_->tabs[i]->set_back_color(shown ? ui::colors::white : ui::colors::button_face);
        c_->tabs[i]->set_font_bold(shown);
    }
}

ui::TextBox& F_tec_setup::text_box(const std::string& name) { return *c_->texts.at(name); }
ui::CheckBox& F_tec_setup::check_box(const std::string& name) { return *c_->checks.at(name); }
ui::CommandButton& F_tec_setup::colour_button(const std::string& name) { return *c_->colours.at(name); }
ui::OptionButton& F_tec_setup::option(const std::string& name) { return *c_->options.at(name); }
ui::ScrollBar& F_tec_setup::share_bar(int row) { return *c_->bars.at(std::size_t(row)); }
ui::Label& F_tec_setup::label(const std::string& name) { return *c_->labels.at(name); }
ui::ComboBox& F_tec_setup::combo(const std::string& name) { return *c_->combos.at(name); }
ui::CommandButton& F_tec_setup::button(const std::string& name) { return *c_->buttons.at(name); }

SettingsValues F_tec_setup::values() const {
    SettingsValues v = built_in_values();
    add_system_built_ins(v);
    for (auto& [name, box] : c_->combos) v.controls[name] = box->text();
    for (auto& [name, box] : c_->texts) v.controls[name] = box->text();
    for (auto& [name, box] : c_->checks) v.controls[name] = std::to_string(box->value());
    for (auto& [name, button] : c_->colours) v.controls[name] = std::to_string(button->back_color());
    for (auto& [record, pair] : c_->choices) v.controls[record] = c_->options.at(pair.first)->value() ? "1" : "2";
    for (int i = 0; i < List1.list_count(); ++i) v.tec_list.push_back(List1.list(i));
    return v;
}

void F_tec_setup::apply(const SettingsValues& v) {
    for (auto& [name, box] : c_->texts) box->set_text(v.at(name));
    for (auto& [name, box] : c_->checks) {
        const std::string& s = v.at(name);
        box->set_value(common::is_numeric(s) ? common::cint(common::val(s)) : 0);
    }
    Chk_autodown_Click();
    for (auto& [name, button] : c_->colours) button->set_back_color(common::clng(common::val(v.at(name))));
    for (auto& [record, pair] : c_->choices)
        c_->options.at(v.at(record) == "1" ? pair.first : pair.second)->set_value(true);
    Opt_gold_Click();
    // A share inside its bar's range moves the bar; the box shows it whatever it is.
    for (int n = 0; n < 5; ++n) {
        const std::string& s = v.at("T_main(" + std::to_string(n) + ")");
        ui::ScrollBar& bar = share_bar(n);
        if (common::is_numeric(s)) {
            const double pct = common::val(s);
            if (pct >= bar.min() && pct <= bar.max()) bar.set_value(int(pct));
        }
        text_box("T_main(" + std::to_string(n) + ")").set_text(s);
    }
    // A value that is not one of a list's entries leaves the list without a choice.
    for (auto& [name, box] : c_->combos) {
        const auto it = v.controls.find(name);
        if (it == v.controls.end()) continue;
        int chosen = -1;
        for (int i = 0; i < box->list_count(); ++i)
            if (box->list(i) == it->second) chosen = i;
        box->set_list_index(chosen);
    }
    List1.clear();
    for (const std::string& name : v.tec_list) List1.add_item(name);
}

void F_tec_setup::Form_Load() {
    SSTab1.set_tab(chart::settings().tec_setup_item());
    const std::filesystem::path dir = db::folders().native_data;
    // One reading of the clock: year, month and day read apart could mix the
    // two sides of midnight (31 December's year with 1 January's day).
    const platform::LocalDateTime now = platform::clock().now();
    set_redown_day(roc_day_text(now.year(), now.month(), now.day()));
    SettingsValues v = built_in_values();
    add_system_built_ins(v);
    Problems problems;
    for (const std::string& name : settings_load_order()) {
        if (name == kTecListFile) {
            v.tec_list = read_tec_list(dir / name, problems);
        } else if (const SettingsFile* layout = find_settings_file(name)) {
            load_settings_file(*layout, dir / name, v, problems);
        } else if (const SettingsFile* system = find_system_file(name)) {
            load_settings_file(*system, name == "disk.inf" ? platform::native_path(app::disk_inf_path()) : dir / name,
                               v, problems);
        }
    }
    apply(v);
    fill_List2();
    if (!problems.empty())
        ui::message_box("下列設定檔有誤，已使用預設值：" + lines_of(problems), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
}

bool F_tec_setup::is_number_box(const std::string& name) const {
    // The boxes of the second and third parameter sets, MFI and MAO take any text.
    static const std::set<std::string> rows{"T_ma",   "T_sar", "T_qty",     "T_KD",        "T_rsi",  "T_wrsi",
                                            "T_macd", "T_wr",  "T_bias",    "T_mtm",       "T_psy",  "T_dmi",
                                            "T_vk",   "T_cci", "T_gold_up", "T_gold_down", "T_fib",  "T_db1",
                                            "T_main", "T_ps",  "T_bol",     "T_qp",        "T_bali", "T_cci_bali"};
    return c_->texts.count(name) && rows.count(name.substr(0, name.find('(')));
}

void F_tec_setup::wire_entry_checks() {
    for (auto& [name, box] : c_->texts) {
        if (!is_number_box(name)) continue;
        const auto open = name.find('(');
        const std::string row = name.substr(0, open);
        const int index = open == std::string::npos ? 0 : std::stoi(name.substr(open + 1));
        ui::TextBox* b = box;
        b->on_key_press = [this, b, row, index](int& key) {
            if (key == 13) T_row_KeyPress(row, index, key);
            if (key < 32) return;
            const std::string t = b->text();
            const std::size_t start = std::size_t(b->sel_start());
            const std::string typed = common::left_chars(t, start) + char(key) +
                                      common::mid_chars(t, start + std::size_t(b->sel_length()) + 1);
            if (!could_become_number(typed)) key = 0;
        };
        if (row == "T_ps") b->on_change = [this, index] { T_ps_Change(index); };
    }
}

void F_tec_setup::T_ps_Change(int band) {
    if (band < 0 || band > 3) return;
    label("L_ps(" + std::to_string(band + 1) + ")").set_caption(text_box("T_ps(" + std::to_string(band) + ")").text());
}

void F_tec_setup::T_row_KeyPress(const std::string& row, int index, int key_ascii) {
    // The last box each Enter may reach; T_ps(4) is hidden.
    static const std::map<std::string, int> last{{"T_gold_up", 11}, {"T_gold_down", 5}, {"T_fib", 15}, {"T_ps", 3}};
    const auto it = last.find(row);
    if (key_ascii != 13 || it == last.end() || index >= it->second) return;
    text_box(row + "(" + std::to_string(index + 1) + ")").set_focus();
}

bool F_tec_setup::number_boxes_hold_numbers() {
    for (auto& [name, box] : c_->texts) {
        const std::string t = box->text();
        if (!is_number_box(name) || t.empty() || common::is_numeric(t)) continue;
        SSTab1.set_tab(c_->page_of.at(name));
        show_tab_buttons();
        ui::message_box("必須為數字!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        box->set_focus();
        return false;
    }
    return true;
}

void F_tec_setup::C_ok_Click() {
    if (!number_boxes_hold_numbers()) return;
    const std::filesystem::path dir = db::folders().native_data;
    const SettingsValues v = values();
    std::vector<SavedFile> files;
    std::vector<float> shares;
    try {
        shares = main_shares(v);
        for (const std::string& name : settings_write_order()) {
            if (name == kTecListFile) files.push_back({name, tec_list_text(v.tec_list)});
            else if (const SettingsFile* layout = find_settings_file(name))
                files.push_back({name, settings_file_text(*layout, v)});
            else if (const SettingsFile* system = find_system_file(name); system && name != "disk.inf")
                files.push_back({name, settings_file_text(*system, v)});
        }
        if (!common::is_numeric(v.at("Cb_auto"))) throw SettingsError("請選擇自動下載的間隔分鐘數");
    } catch (const SettingsError& e) {
        ui::message_box(e.what(), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }

    // The shares the chart holds now, to tell whether it must lay out again.
    bool shares_changed = true;
    try {
        const auto old = read_settings_records(dir / "main.inf", shares.size());
        shares_changed = false;
        for (std::size_t i = 0; i < shares.size(); ++i)
            if (!common::is_numeric(old[i]) || float(common::single(common::val(old[i]))) != shares[i])
                shares_changed = true;
    } catch (const std::exception&) {}

    std::vector<std::string> failed;
    try {
        failed = save_settings_files(dir, files);
    } catch (const std::exception& e) {
        ui::message_box("設定檔無法寫入，原有設定未變更：\n" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::critical, "錯誤");
        return;
    }
    // The data drive's root, where the start-up's drive probe reads it.
    try {
        common::write_text_file(platform::native_path(app::disk_inf_path()).string(),
                                settings_file_text(*find_system_file("disk.inf"), v));
    } catch (const std::exception& e) {
        failed.push_back("disk.inf（" + common::save_error_text(e, app::disk_inf_path()) + "）");
    }
    app::set_auto_download(v.at("Chk_autodown") == "1", static_cast<std::int16_t>(common::val(v.at("Cb_auto")) * 60));
    chart::apply_settings({.ma_deduct_on = v.at("Ch_ma1") == "1"});
    if (shares_changed) app::shell().pan_command = "main_rate_change";
    if (!failed.empty())
        ui::message_box("下列設定檔無法更新，仍為原有內容：" + lines_of(failed), ui::Buttons::ok, ui::Icon::critical,
                        "錯誤");
    unload();
}

// ---- parameter sets

std::string F_tec_setup::choose_tec_file(int open_mode) {
    common::DialogVars& dv = common::dialog_vars();
    dv.file_dlg_path.clear();
    dv.file_dlg_open = open_mode;
    ui::show_form_modal("F_dir_save");
    const std::string path = dv.file_dlg_path;
    // An empty name comes back as a bare extension.
    if (path.empty() || (path.size() >= 5 && path.compare(path.size() - 5, 5, "\\.tec") == 0)) return {};
    return path;
}

void F_tec_setup::C_save_Click() {
    if (const std::string path = choose_tec_file(0); !path.empty()) save_tec_file(path);
}

void F_tec_setup::C_load_Click() {
    const std::string path = choose_tec_file(-1);
    if (path.empty()) return;
    const auto native = platform::try_native_path(path);
    if (!native) {
        ui::message_box("資料載入失敗!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
        return;
    }
    load_tec_file(*native);
}

void F_tec_setup::C_default_Click() {
    if (load_tec_file(db::folders().native_data_file("Default.tec0")))
        ui::message_box("回復完成!!", ui::Buttons::ok, ui::Icon::exclamation, "完成");
}

void F_tec_setup::save_tec_file(const std::string& path) {
    try {
        const std::string text = tec_set_text(values());
        common::write_text_file(platform::native_path(path).string(), text);
    } catch (const SettingsError& e) {
        ui::message_box(e.what(), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    } catch (const std::exception& e) {
        ui::message_box("參數檔無法寫入：" + common::save_error_text(e, path), ui::Buttons::ok, ui::Icon::critical,
                        "錯誤");
    }
}

bool F_tec_setup::load_tec_file(const std::filesystem::path& file) {
    SettingsValues v;
    try {
        v = read_tec_set(file, values());
    } catch (const TecSetError&) {
        ui::message_box("資料載入失敗!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
        return false;
    }
    apply(v);
    fill_List2();
    return true;
}

// ---- sub-pane lists

void F_tec_setup::fill_List2() {
    List2.clear();
    std::set<std::string> chosen;
    for (int i = 0; i < List1.list_count(); ++i) chosen.insert(List1.list(i));
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Rows rows = comb.query("select tec_name from tec");
        while (rows.next())
            if (!chosen.count(rows.text(0))) List2.add_item(rows.text(0));
    } catch (const std::exception&) {
        List2.clear();
    }
}

void F_tec_setup::List_MouseDown(ui::ListBox& from) {
    app::ListDrag& d = app::list_drag();
    d.drag_index = from.list_index();
    d.drag_text = from.text();
    if (d.drag_index >= 0) d.drag_on = 1;
}

void F_tec_setup::List_MouseMove(ui::ListBox& over) {
    drag_moved_ = true;
    if (app::list_drag().drag_on != 1) return;
    static const ui::Picture pointer = [] {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(4, 8, 23, 15);
        p.drawLine(8, 15, 23, 15);
        return ui::Picture(img);
    }();
    over.set_mouse_icon(pointer);
}

void F_tec_setup::List_MouseUp(ui::ListBox& from, double x, double y) {
    from.reset_mouse_pointer();
    app::ListDrag& d = app::list_drag();
    if (d.drag_on != 1 || !drag_moved_ || d.drag_index < 0 || d.drag_index >= from.list_count()) {
        d.drag_on = 0;
        return;
    }
    d.drag_on = 0;
    ui::ListBox& other = &from == &List1 ? List2 : List1;
    const double px = x + from.left(), py = y + from.top();
    if (px >= other.left() && px <= other.left() + other.width() && py >= other.top() &&
        py <= other.top() + other.height()) {
        other.add_item(from.list(d.drag_index));
        from.remove_item(d.drag_index);
        drag_moved_ = false;
        return;
    }
    const int cur = from.list_index();
    if (cur < 0 || cur == d.drag_index) return;
    from.remove_item(d.drag_index);
    from.add_item(d.drag_text, cur);
    from.set_list_index(cur);
}

// ---- system pages

void F_tec_setup::build_system_pages() {
    const auto page = [this](const std::string& caption) -> ui::Container& {
        for (int i = 0; i < SSTab1.tab_count(); ++i)
            if (SSTab1.tab_caption(i) == caption) return SSTab1.page(i);
        throw std::out_of_range(caption);
    };
    const auto text = [this](ui::Container& p, const std::string& name, const std::string& caption, ui::Rect r) {
        auto& l = c_->make<ui::Label>(p, name, caption, r);
        l.set_transparent(true);
        l.set_word_wrap(true);
        c_->labels[name] = &l;
        return &l;
    };

    // Days to keep, in two columns of four.
    ui::Container& keep = page("資料維護");
    const int keep_page = [&] {
        for (int i = 0; i < SSTab1.tab_count(); ++i)
            if (&SSTab1.page(i) == &keep) return i;
        return 0;
    }();
    const std::array<const char*, 8> kinds{"分價分量", "成交明細", "分鐘線",   "大盤資訊",
                                           "智慧掃描", "個人交易", "報表查詢", "主力進出"};
    for (int col = 0; col < 2; ++col) {
        const double x = kCaptionX + 5000 * col;
        text(keep, "L_db_head" + std::to_string(col), "保存( 天)", {x + 2000, kRowTop, 1400, kRowH});
        for (int row = 0; row < 4; ++row) {
            const int i = col * 4 + row;
            const double y = kRowTop + kRowPitch * (row + 1);
            text(keep, "L_db" + std::to_string(i), kinds[std::size_t(i)], {x, y + 30, 1900, kRowH});
            const std::string name = "T_db1(" + std::to_string(i) + ")";
            c_->texts[name] = &c_->make<ui::TextBox>(keep, name, ui::Rect{x + 2000, y, kCellW, kRowH});
            c_->page_of[name] = keep_page;
        }
    }

    // Automatic download and the redownload.
    ui::Container& dl = page("下載");
    auto& on =
        c_->make<ui::CheckBox>(dl, "Chk_autodown", "啟動自動下載功能", ui::Rect{kCaptionX, kRowTop, 3000, kRowH});
    c_->checks["Chk_autodown"] = &on;
    on.on_click = [this] { Chk_autodown_Click(); };
    const double y1 = kRowTop + kRowPitch + 60;
    text(dl, "Label145", "間隔", {kCaptionX + 240, y1 + 30, 600, kRowH});
    auto& every = c_->make<ui::ComboBox>(dl, "Cb_auto", ui::Rect{kCaptionX + 900, y1, 1000, kRowH},
                                         ui::ComboStyle::dropdown_list);
    for (const std::string& m : download_intervals()) every.add_item(m);
    c_->combos["Cb_auto"] = &every;
    text(dl, "Label146", "分鐘自動執行下載程式", {kCaptionX + 2000, y1 + 30, 3000, kRowH});
    auto& again =
        c_->make<ui::Frame>(dl, "Frame_redown", "重新下載", ui::Rect{kCaptionX, kRowTop + kRowPitch * 3, 9000, 1800});
    text(again, "Label147", "注意，本功能將會刪除下載記錄檔，於下次啟動下載程式時，將重新下載選擇之資料!!",
         {240, 300, 8500, 600});
    auto& day = c_->make<ui::CommandButton>(again, "C_rdte", "", ui::Rect{240, 1080, 1400, 360});
    day.on_click = [this] { C_rdte_Click(); };
    c_->buttons["C_rdte"] = &day;
    auto& kind =
        c_->make<ui::ComboBox>(again, "Cb_redown", ui::Rect{1800, 1080, 3000, 360}, ui::ComboStyle::dropdown_list);
    for (const data::RedownloadGroup& g : data::redownload_groups()) kind.add_item(g.name);
    kind.set_list_index(0);
    c_->combos["Cb_redown"] = &kind;
    auto& go = c_->make<ui::CommandButton>(again, "C_redown", "確定", ui::Rect{5000, 1080, 1200, 360});
    go.on_click = [this] { C_redown_Click(); };
    c_->buttons["C_redown"] = &go;

    // The data drive.
    ui::Container& disk = page("安裝碟");
    auto& frame = c_->make<ui::Frame>(disk, "Frame_disk", "資料安裝碟", ui::Rect{kCaptionX, kRowTop, 9000, 3000});
    auto& drives =
        c_->make<ui::ComboBox>(frame, "Cb_disk", ui::Rect{240, 300, 1400, kRowH}, ui::ComboStyle::dropdown_list);
    for (const std::string& d : data_drives()) drives.add_item(d);
    c_->combos["Cb_disk"] = &drives;
    text(frame, "L_disk0", "請注意!!", {240, 800, 8500, kRowH});
    text(frame, "L_disk1",
         "本功能是用於更換資料讀取位置，若要更動，需一併搬移「Tovek」、「wallpaper」及「help_"
         "cd」目錄至相同碟，方可正常運作!!",
         {240, 1150, 8500, 600});
    text(frame, "L_disk2", "※若不知如何處理，請與本公司服務人員連絡。", {240, 1850, 8500, kRowH});
}

void F_tec_setup::Chk_autodown_Click() {
    const bool on = check_box("Chk_autodown").value() == 1;
    label("Label145").set_enabled(on);
    label("Label146").set_enabled(on);
    combo("Cb_auto").set_enabled(on);
}

void F_tec_setup::set_redown_day(const std::string& roc_text) {
    button("C_rdte").set_caption(roc_text);
    redown_date_ = day_key_of(roc_text);
}

void F_tec_setup::C_rdte_Click() {
    common::dialog_vars().picked_date.clear();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) set_redown_day(picked);
}

void F_tec_setup::C_redown_Click() {
    if (combo("Cb_redown").list_index() < 0) return;
    const std::string kind = combo("Cb_redown").text();
    if (ui::message_box("確定刪除" + button("C_rdte").caption() + kind + "下載記錄?", ui::Buttons::yes_no,
                        ui::Icon::question, "注意") != ui::Button::yes)
        return;
    try {
        data::mark_for_redownload(redown_date_, kind);
    } catch (const std::exception& e) {
        ui::message_box("下載記錄無法更新：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::critical, "錯誤");
        return;
    }
    ui::message_box("處理完成!");
}

void F_tec_setup::C_colour_Click(const std::string& name) {
    ui::CommandButton& b = colour_button(name);
    // The dialog never starts from the button's or the last choice's colour.
    if (const auto c = ui::choose_color(ui::colors::black)) b.set_back_color(*c);
}

void F_tec_setup::Opt_gold_Click() {
    const bool swing = option("Opt_gold(0)").value();
    for (int i = 0; i < 6; ++i) text_box("T_gold_down(" + std::to_string(i) + ")").set_enabled(!swing);
    label("Label81").set_caption(swing ? "上下級距" : "上漲級距");
}

void F_tec_setup::HS_main_Change(int row) {
    text_box("T_main(" + std::to_string(row) + ")").set_text(std::to_string(share_bar(row).value()));
}

}  // namespace settings
