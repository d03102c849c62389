#include "settings/indicators/f_tec_setup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QColor>
#include <QTabBar>
#include <QTabWidget>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "settings/indicators/tec_pages.h"
#include "ui/dialogs.h"

namespace settings {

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
        for (const SettingsFile& f : settings_files())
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
    C_ok.on_click = [this] { C_ok_Click(); };
    // Saving, loading and restoring parameter sets are not offered yet.
    for (ui::CommandButton* b : {&C_save, &C_load, &C_default}) b->set_enabled(false);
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
                default: c_->texts[name] = &c_->make<ui::TextBox>(p, name, ui::Rect{x, y, kCellW, kRowH}); break;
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

SettingsValues F_tec_setup::values() const {
    SettingsValues v = built_in_values();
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
    List1.clear();
    for (const std::string& name : v.tec_list) List1.add_item(name);
}

void F_tec_setup::Form_Load() {
    SSTab1.set_tab(chart::chart_state().tec_setup_item);
    const std::filesystem::path dir = db::folders().native_data;
    SettingsValues v = built_in_values();
    Problems problems;
    for (const std::string& name : settings_load_order()) {
        if (name == kTecListFile) {
            v.tec_list = read_tec_list(dir / name, problems);
        } else if (const SettingsFile* layout = find_settings_file(name)) {
            load_settings_file(*layout, dir / name, v, problems);
        } else {
            load_system_file(name);
        }
    }
    apply(v);
    if (!problems.empty())
        ui::message_box("下列設定檔有誤，已使用預設值：" + lines_of(problems), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
}

void F_tec_setup::C_ok_Click() {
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
            else if (auto system = system_file(name)) files.push_back(std::move(*system));
        }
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
        ui::message_box(std::string("設定檔無法寫入，原有設定未變更：\n") + e.what(), ui::Buttons::ok,
                        ui::Icon::critical, "錯誤");
        return;
    }
    chart::chart_state().ma_deduct_on = v.at("Ch_ma1") == "1" ? -1 : 0;
    if (shares_changed) app::shell().pan_command = "main_rate_change";
    if (!failed.empty())
        ui::message_box("下列設定檔無法更新，仍為原有內容：" + lines_of(failed), ui::Buttons::ok, ui::Icon::critical,
                        "錯誤");
    unload();
}

void F_tec_setup::load_system_file(const std::string&) {}

std::optional<SavedFile> F_tec_setup::system_file(const std::string&) const { return std::nullopt; }

void F_tec_setup::C_colour_Click(const std::string& name) {
    ui::CommandButton& b = colour_button(name);
    if (const auto c = ui::choose_color(b.back_color())) b.set_back_color(*c);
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
