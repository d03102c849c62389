#include "settings/desk/f_desk_setup.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/startup_files.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"

namespace settings {

namespace {

constexpr ui::Color kDialogBack = ui::RGB(255, 224, 192);
constexpr ui::Color kWhite = ui::colors::white;
constexpr const char* kWhiteItem = "16777215";
constexpr const char* kBaseFont = "新細明體";
const std::array<const char*, 4> kLineStyles = {"直線", "虛線", "點線", "無"};

std::filesystem::path current_style_file() { return db::folders().native_user / "intable.fng"; }
std::filesystem::path style_file(const std::string& name) { return db::folders().native_data / (name + ".fng"); }

// A colour item: a whole number from 0 to 16777215.
std::optional<ui::Color> colour_of(const std::string& item) {
    if (!common::is_numeric(item)) return std::nullopt;
    const double v = common::val(item);
    const auto c = common::to_int32(v);
    if (!c || *c < 0 || *c > 0xFFFFFF || double(*c) != v) return std::nullopt;
    return static_cast<ui::Color>(*c);
}

std::string colour_item(ui::Color c) { return std::to_string(c); }

std::string font_item(const ui::Label& display) {
    const ui::FontSpec& f = display.font();
    return std::to_string((f.bold ? 1 : 0) + (f.italic ? 2 : 0)) + f.name;
}

// The font rule: the name (at most 30 characters after the style digit)
// becomes the display's font and caption; the digit sets bold and italic. An
// item without a name keeps the font.
void apply_font_item(ui::Label& display, const std::string& item) {
    const std::string name = common::mid_chars(item, 2, 30);
    if (name.empty()) return;
    display.set_font_name(name);
    display.set_caption(name);
    const std::string digit = common::left_chars(item, 1);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '3') {
        display.set_font_bold((digit[0] - '0') & 1);
        display.set_font_italic((digit[0] - '0') & 2);
    }
}

}  // namespace

F_desk_setup::F_desk_setup() : ui::Form("F_desk_setup") {
    set_caption("桌面設定");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(12930, 8640);
    set_back_color(kDialogBack);

    panes_ = {
        {{&Option4, &Option5, &Option6, &Option25}, &C_kl_b1, &C_kl_b2, &Picture2, &F_desk_setup::Picture2_Paint, 2},
        {{&Option7, &Option8, &Option9, &Option26}, &C_tec_b1, &C_tec_b2, &Picture4, &F_desk_setup::Picture4_Paint, 6},
        {{&Option19, &Option20, &Option21, &Option27}, &C_k_b1, &C_k_b2, &Picture5, &F_desk_setup::Picture5_Paint, 17},
        {{&Option22, &Option23, &Option24, &Option28}, &C_t_b1, &C_t_b2, &Picture7, &F_desk_setup::Picture7_Paint, 19},
        {{&Option14, &Option15, &Option16, &Option30}, &C_tec_b3, &C_tec_b4, &Picture8, &F_desk_setup::Picture8_Paint,
         31},
        {{&Option1, &Option2, &Option3, &Option29}, &C_kr_b1, &C_kr_b2, &Picture6, &F_desk_setup::Picture6_Paint, 33},
    };
    fonts_ = {
        {5, &Label22, {&L_p[0], &L_p[1], &L_p[2], &L_p[3], &L_p[4]}, &C_kltxt_color},
        {9, &Label65, {&L_200000, &L_100000, &L_80, &L_50, &L_20}, &C_tectxt_color},
        {11, &Label32, {&L_tec_ch}, &C_tecname_color},
        {12, &Label34, {&L_tec_en}, &C_tecname_color},
        {36, &L_tmp_font, {&C_tmp}, nullptr},
    };
    colours_ = {
        {4, &C_kltxt_color, {}},
        {8, &C_tectxt_color, {}},
        {10, &C_tecname_color, {}},
        {13, &C_h_price, {&L_top}},
        {14, &C_l_price, {&L_low}},
        {16, &C_k_line, {}},
        {21, &C_k_up, {}},
        {23, &C_st_up, {}},
        {24, &C_k_down, {}},
        {26, &C_st_down, {}},
        {28, &C_tec_line, {}},
        {30, &C_shadow, {}},
        {38, &C_stk_no, {&L_stk_no}},
        {39, &C_stk_name, {&L_stk_name}},
        {40, &C_date, {&L_date}},
        {41, &C_txt, {&L_o, &L_h, &L_l, &L_c, &L_qty}},
        {42, &C_even, {&L_o_num}},
        {43, &C_up, {&L_h_num, &L_c_num, &L_diff}},
        {44, &C_down, {&L_l_num}},
        {45, &C_frame, {}},
        {46, &C_k, {&L_k_stylus}},
        {47, &C_qty, {&L_qty_num}},
        {48, &C_tip, {&L_tip}},
        {49, &C_stk_info, {&L_stk_info}},
    };

    // The captions of the top row of swatches, each above its swatch.
    static const std::array<const char*, 12> kTopCaptions = {"區塊框架", "代號",     "名稱",     "日期",
                                                             "文字",     "股價持平", "股價上漲", "股價下跌",
                                                             "成交量",   "線圖",     "個股資料", "提示區文字"};
    for (std::size_t k = 0; k < kTopCaptions.size(); ++k) {
        const ui::Rect r = swatch_rect(static_cast<int>(k));
        auto label = std::make_unique<ui::Label>(*this, "L_top_row(" + std::to_string(k) + ")", kTopCaptions[k],
                                                 ui::Rect{r.left - 60, 60, 900, 240});
        label->set_alignment(ui::Align::center);
        top_captions_.push_back(std::move(label));
    }
    for (ui::Frame* f : {&F_kl, &F_tl, &F_name, &F_km, &F_up, &F_down, &F_tec, &F_tmp, &F_kr, &F_tr})
        f->set_fore_color(ui::RGB(255, 0, 0));
    top_captions_[0]->set_fore_color(ui::RGB(255, 0, 0));
    top_captions_[10]->set_fore_color(ui::RGB(255, 0, 0));
    top_captions_[11]->set_fore_color(ui::RGB(255, 0, 0));
    for (ui::Frame* f : {&Frame1, &F_kl, &F_kl_back, &F_tl, &F_tl_back, &F_name, &F_km, &F_km_back, &F_tm_back, &F_up,
                         &F_up_border, &F_down, &F_down_border, &F_tec, &F_tmp, &F_kr, &F_kr_back, &F_tr, &F_tr_back})
        f->set_back_color(kDialogBack);
    for (const PaneWindow& p : panes_)
        for (ui::OptionButton* o : p.options) o->set_back_color(kDialogBack);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Option17, &Option18, &Option10, &Option11, &Option12,
                                                               &Option13, &Check1})
        c->set_back_color(kDialogBack);

    for (const char* s : kLineStyles) {
        Cb_k_line.add_item(s);
        Cb_tec_line.add_item(s);
    }
    Picture1.set_back_color(ui::RGB(224, 224, 224));
    Picture3.set_back_color(ui::RGB(160, 160, 160));
    Line1.set_border_color(ui::colors::gray);
    Line2.set_border_color(ui::colors::gray);
    for (ui::Label* l : {&L_stk_no, &L_stk_name, &L_k_stylus, &L_date, &L_o, &L_o_num, &L_h, &L_h_num, &L_l,
                         &L_l_num, &L_c, &L_c_num, &L_diff, &L_qty, &L_qty_num, &L_top, &L_low, &L_stk_info, &L_tip,
                         &L_200000, &L_100000, &L_tec_ch, &L_tec_en, &L_80, &L_50, &L_20})
        l->set_transparent(true);
    for (ui::Label& l : L_p) l.set_transparent(true);
    C_ok.set_back_color(ui::RGB(192, 255, 192));
    C_cancle.set_back_color(ui::RGB(192, 192, 255));
    C_stylus.set_back_color(ui::RGB(255, 192, 255));
    P_back.set_visible(false);
    bind_handlers();
}

void F_desk_setup::bind_handlers() {
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    C_tec_setup.on_click = [this] { C_tec_setup_Click(); };
    Option17.on_click = [this] { Option17_Click(); };
    Option18.on_click = [this] { Option18_Click(); };
    Cb_stylus.on_click = [this] { Cb_stylus_Click(); };
    C_stylus.on_click = [this] { C_stylus_Click(); };
    C_del_pattern.on_click = [this] { C_del_pattern_Click(); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
    Cb_k_line.on_click = [this] { Cb_k_line_Click(); };
    Cb_tec_line.on_click = [this] { Cb_tec_line_Click(); };
    for (const PaneWindow& p : panes_) {
        // The two main windows redraw both sample sets after themselves.
        const bool main_window = p.mode_item == 17 || p.mode_item == 19;
        for (ui::OptionButton* o : p.options) {
            o->on_click = [this, paint = p.paint, main_window] {
                (this->*paint)();
                if (!main_window) return;
                Cb_k_line_Click();
                Cb_tec_line_Click();
            };
        }
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Option10, &Option11, &Option12, &Option13, &Check1})
        c->on_click = [this] { Cb_k_line_Click(); };
}

void F_desk_setup::set_builtin_values() {
    loading_ = true;
    Option17.set_value(true);
    const std::array<ui::Color, 6> first = {ui::RGB(255, 192, 128), ui::RGB(192, 255, 192), kWhite,
                                            kWhite,                 ui::RGB(192, 192, 255), ui::RGB(192, 192, 255)};
    for (std::size_t k = 0; k < panes_.size(); ++k) {
        const PaneWindow& p = panes_[k];
        p.options[0]->set_value(true);
        p.first->set_back_color(first[k]);
        p.second->set_back_color(ui::RGB(128, 128, 128));
        p.box->set_back_color(first[k]);
    }
    const std::vector<std::pair<int, ui::Color>> colours = {
        {4, 0},          {8, 0},           {10, 49152},    {13, 192},       {14, 32768},
        {16, 12632256},  {21, 255},        {23, kWhite},   {24, 32768},     {26, kWhite},
        {28, 12632256},  {30, 4210752},    {38, 192},      {39, 32768},     {40, 8388736},
        {41, 0},         {42, 12632064},   {43, 255},      {44, 32768},     {45, kWhite},
        {46, 0},         {47, 0},          {48, 0},        {49, 0},
    };
    for (const auto& [item, c] : colours)
        for (const ColourItem& ci : colours_)
            if (ci.item == item) ci.swatch->set_back_color(c);
    C_tmp_back.set_back_color(ui::RGB(255, 128, 255));
    C_tmp.set_back_color(ui::RGB(255, 128, 255));
    Cb_k_line.set_list_index(0);
    Cb_tec_line.set_list_index(0);
    Option10.set_value(true);
    Option13.set_value(true);
    Check1.set_value(1);

    for (const FontItem& f : fonts_) {
        f.display->set_font({f.item == 12 ? "Arial Black" : kBaseFont});
        f.display->set_caption(f.display->font().name);
    }
    const ui::FontSpec base{kBaseFont};
    for (ui::Label& l : L_p) l.set_font(base);
    for (ui::Label* l : {&L_200000, &L_100000, &L_80, &L_50, &L_20}) l->set_font(base);
    L_tec_ch.set_font({kBaseFont, 12, true});
    L_tec_en.set_font({"Arial Black", 15.75});
    C_tmp.set_font({kBaseFont, 8.25});

    // The samples' own starting colours; the others keep the text colour.
    for (ui::Label* l : {&L_stk_no, &L_top}) l->set_fore_color(192);
    for (ui::Label* l : {&L_stk_name, &L_l_num, &L_low}) l->set_fore_color(32768);
    L_date.set_fore_color(8388736);
    for (ui::Label* l : {&L_h_num, &L_c_num, &L_diff}) l->set_fore_color(255);
    for (ui::Label* l : {&L_o_num, &L_qty_num}) l->set_fore_color(ui::RGB(0, 128, 128));
    for (ui::Label* l : {&L_tec_ch, &L_tec_en}) l->set_fore_color(49152);
    P_back.set_picture(ui::Picture());
    loading_ = false;
}

void F_desk_setup::fill_style_list() {
    styles_ = list_desk_styles(db::folders().native_data);
    Cb_stylus.clear();
    for (const std::string& name : styles_) Cb_stylus.add_item(name);
}

void F_desk_setup::Form_Load() {
    center_on_screen();
    auto& wallpaper = chart::chart_state().desk_wallpaper;
    wallpaper_at_open_ = wallpaper;
    set_builtin_values();
    fill_style_list();

    std::vector<std::string> items;
    try {
        items = read_desk_items(current_style_file());
    } catch (const std::exception&) {
        items.clear();  // missing or unreadable: the built-in desk
    }
    // No values, or more than the loading buffer holds: the built-in desk.
    const bool ok = !items.empty() && items.size() <= 60 && apply_items(items, true);
    if (Option17.value()) colour_desk_restriction();
    else if (!ok) picture_desk_state(true);
    Cb_k_line_Click();
    Cb_tec_line_Click();
    draw_desk_preview();
}

bool F_desk_setup::apply_items(const std::vector<std::string>& items, bool move_wallpaper) {
    const auto item = [&](int n) -> std::string {
        return n >= 1 && std::size_t(n) <= items.size() ? items[std::size_t(n) - 1] : std::string();
    };
    const auto colour = [&](int n, ui::CommandButton& swatch) {
        const auto c = colour_of(item(n));
        if (c) swatch.set_back_color(*c);
        return c.has_value();
    };
    // A colour item: its swatch, and its samples' text colour.
    const auto apply_colour = [&](int n) {
        const auto ci = std::find_if(colours_.begin(), colours_.end(), [n](const ColourItem& c) { return c.item == n; });
        if (ci == colours_.end() || !colour(n, *ci->swatch)) return false;
        for (ui::Control* s : ci->samples) s->set_fore_color(ci->swatch->back_color());
        return true;
    };
    loading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};

    // The wallpaper: a whole path, moved onto the data drive by the current
    // style only. A picture that cannot be loaded leaves the holder empty
    // and the path as stored, so 確定 writes it back unchanged.
    if (std::string path = item(37); !path.empty()) {
        if (move_wallpaper) path = chart::wallpaper_on_drive(path, db::folders().root_dir);
        const auto native = platform::try_native_path(path);
        if (!native || !P_back.load_picture(native->string())) P_back.set_picture(ui::Picture());
        chart::chart_state().desk_wallpaper = path;
    }
    if (item(1) == "1") Option17.set_value(true);
    else Option18.set_value(true);

    for (int n = 2; n <= 36; ++n) {
        if (auto pane = std::find_if(panes_.begin(), panes_.end(), [n](const PaneWindow& p) { return p.mode_item == n; });
            pane != panes_.end()) {
            const std::string mode = item(n);
            ++n;  // the colour item that follows
            if (mode == "1" || mode == "2") {
                ui::CommandButton& swatch = mode == "1" ? *pane->first : *pane->second;
                if (!colour(n, swatch)) return false;
                pane->box->set_back_color(swatch.back_color());
                pane->options[mode == "1" ? 0 : 1]->set_value(true);
                (this->*(pane->paint))();
            } else if (mode == "3" || mode == "4") {
                pane->options[mode == "3" ? 2 : 3]->set_value(true);
            }
            continue;
        }
        if (auto f = std::find_if(fonts_.begin(), fonts_.end(), [n](const FontItem& fi) { return fi.item == n; });
            f != fonts_.end()) {
            apply_font_item(*f->display, item(n));
            for (ui::Control* s : f->samples) {
                s->set_font_name(f->display->font().name);
                s->set_font_bold(f->display->font().bold);
                s->set_font_italic(f->display->font().italic);
                if (f->colour) s->set_fore_color(f->colour->back_color());
            }
            continue;
        }
        switch (n) {
            case 15:
            case 27: {
                ui::ComboBox& list = n == 15 ? Cb_k_line : Cb_tec_line;
                const auto at = std::find(kLineStyles.begin(), kLineStyles.end(), item(n));
                if (at == kLineStyles.end()) return false;
                list.set_list_index(static_cast<int>(at - kLineStyles.begin()));
                continue;
            }
            case 22: (item(n) == "1" ? Option10 : Option11).set_value(true); continue;
            case 25: (item(n) == "1" ? Option12 : Option13).set_value(true); continue;
            case 29: {
                const std::string v = item(n);
                if (v != "0" && v != "1" && v != "2") return false;
                Check1.set_value(v[0] - '0');
                continue;
            }
            case 35:
                if (!colour(n, C_tmp_back)) return false;
                C_tmp.set_back_color(C_tmp_back.back_color());
                continue;
            default: break;
        }
        if (!apply_colour(n)) return false;
    }
    // The quote header's colours and the block frame.
    for (int n = 38; n <= kDeskItems; ++n) {
        if (!apply_colour(n)) return false;
    }
    return true;
}

void F_desk_setup::load_fng(const std::filesystem::path& path) {
    std::vector<std::string> items;
    try {
        items = read_desk_items(path);
    } catch (const std::exception&) {
        return;
    }
    if (items.empty() || items.size() > 50) return;
    if (apply_items(items, false)) draw_desk_preview();
}

DeskRecord F_desk_setup::record() const {
    DeskRecord r;
    const auto at = [&r](int n) -> std::string& { return r[std::size_t(n) - 1]; };
    at(1) = Option17.value() ? "1" : "2";
    for (const PaneWindow& p : panes_) {
        int mode = 0;
        while (mode < 3 && !p.options[std::size_t(mode)]->value()) ++mode;
        at(p.mode_item) = std::to_string(mode + 1);
        at(p.mode_item + 1) = mode == 0 ? colour_item(p.first->back_color())
                              : mode == 1 ? colour_item(p.second->back_color())
                                          : kWhiteItem;
    }
    for (const ColourItem& c : colours_) at(c.item) = colour_item(c.swatch->back_color());
    for (const FontItem& f : fonts_) at(f.item) = font_item(*f.display);
    at(15) = Cb_k_line.text();
    at(27) = Cb_tec_line.text();
    at(22) = Option10.value() ? "1" : "2";
    at(25) = Option12.value() ? "1" : "2";
    at(29) = Check1.value() == 0 ? "0" : "1";
    at(35) = colour_item(C_tmp_back.back_color());
    at(37) = chart::chart_state().desk_wallpaper;
    return r;
}

void F_desk_setup::save_fng(const std::filesystem::path& path) const { write_desk_style(path, record()); }

void F_desk_setup::colour_desk_restriction() {
    for (const PaneWindow& p : panes_) {
        for (std::size_t k = 0; k < p.options.size(); ++k) p.options[k]->set_enabled(k == 0);
        p.first->set_enabled(true);
        p.second->set_enabled(false);
    }
    C_wall.set_enabled(false);
}

void F_desk_setup::picture_desk_state(bool select_picture) {
    for (const PaneWindow& p : panes_) {
        for (ui::OptionButton* o : p.options) o->set_enabled(true);
        p.first->set_enabled(true);
        p.second->set_enabled(true);
        if (select_picture) p.options[3]->set_value(true);
    }
    C_wall.set_enabled(true);
}

void F_desk_setup::Option17_Click() {
    colour_desk_restriction();
    draw_desk_preview();
}

void F_desk_setup::Option18_Click() {
    // The picker opens for the user's choice of a picture desk without a
    // picture; a load never opens it.
    if (!loading_ && P_back.picture().empty() && ui::is_form_registered("F_sel_paper")) {
        app::shell().wallpaper_for_desk = -1;
        ui::show_form_modal("F_sel_paper");
        if (const auto native = platform::try_native_path(chart::chart_state().desk_wallpaper))
            P_back.load_picture(native->string());
    }
    picture_desk_state(true);
    draw_desk_preview();
}

void F_desk_setup::C_ok_Click() {
    try {
        save_fng(current_style_file());
    } catch (const std::exception& e) {
        ui::message_box(std::string("桌面設定檔 intable.fng 無法寫入，設定未變更：") + e.what(), ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
        return;
    }
    app::shell().pan_command = "chg_setup";
    confirmed_ = true;
    unload();
}

void F_desk_setup::C_cancle_Click() { unload(); }

void F_desk_setup::Form_Unload(bool&) {
    // Leaving without 確定 puts back the wallpaper the chart had.
    if (!confirmed_) chart::chart_state().desk_wallpaper = wallpaper_at_open_;
    confirmed_ = false;
}

void F_desk_setup::C_tec_setup_Click() {
    chart::chart_state().tec_setup_item = 0;
    if (ui::is_form_registered("F_tec_setup")) ui::show_form_modal("F_tec_setup");
}

void F_desk_setup::Cb_stylus_Click() {
    const std::string name = listed_style(Cb_stylus.text(), styles_);
    if (!name.empty()) load_fng(style_file(name));
}

void F_desk_setup::tell_chart_if_current(const std::string& name) {
    // The current desk style is the chart's: it takes the new one up.
    if (name == kCurrentDeskStyle) app::shell().pan_command = "chg_setup";
}

void F_desk_setup::C_stylus_Click() {
    auto& dv = common::dialog_vars();
    dv.prg_dlg_path.clear();
    dv.save_dlg_ok.clear();
    if (!ui::is_form_registered("F_save_pattern")) return;
    ui::show_form_modal("F_save_pattern");
    if (dv.prg_dlg_path.empty()) return;
    const std::string name = style_name_in(dv.prg_dlg_path, db::folders().data_dir);
    if (name.empty()) return;
    try {
        save_fng(style_file(name));
    } catch (const std::exception& e) {
        ui::message_box("樣式檔 " + name + ".fng 無法寫入：" + e.what(), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
        return;
    }
    tell_chart_if_current(name);
}

void F_desk_setup::C_del_pattern_Click() {
    const std::string text = Cb_stylus.text();
    if (text.empty()) return;
    styles_ = list_desk_styles(db::folders().native_data);
    const std::string name = listed_style(text, styles_);
    if (name.empty()) {
        ui::message_box("沒有這個樣式：" + text, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    if (ui::message_box("是否刪除樣式檔" + text, ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes)
        return;
    std::error_code ec;
    if (!std::filesystem::remove(style_file(name), ec) || ec)
        ui::message_box("樣式檔 " + name + ".fng 無法刪除", ui::Buttons::ok, ui::Icon::exclamation, "注意");
    else tell_chart_if_current(name);
    fill_style_list();
}

void F_desk_setup::Timer1_Timer() {
    auto& dv = common::dialog_vars();
    if (!dv.save_dlg_ok.empty()) fill_style_list();
    dv.save_dlg_ok.clear();
}

}  // namespace settings
