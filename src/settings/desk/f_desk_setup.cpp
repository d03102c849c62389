#include "settings/desk/f_desk_setup.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

#include "app/shell_state.h"
#include "chart/chart_access.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "common/errors.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

constexpr const char* kWhiteItem = "16777215";
constexpr const char* kBaseFont = "新細明體";
// The windows in the order the desk switches paint them: K-line left,
// indicator left, K-line main, indicator main, K-line right, indicator right
// (indices of the window table).
constexpr std::array<std::size_t, 6> kPaneOrder = {0, 1, 2, 3, 5, 4};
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
    set_back_color(ui::colors::peach);

    panes_ = {
        {{&Option4, &Option5, &Option6, &Option25},
         &C_kl_b1,
         &C_kl_b2,
         &Picture2,
         &F_desk_setup::Picture2_Paint,
         desk::main_left_mode,
         0,
         0},
        {{&Option7, &Option8, &Option9, &Option26},
         &C_tec_b1,
         &C_tec_b2,
         &Picture4,
         &F_desk_setup::Picture4_Paint,
         desk::sub_left_mode,
         0,
         5649},
        {{&Option19, &Option20, &Option21, &Option27},
         &C_k_b1,
         &C_k_b2,
         &Picture5,
         &F_desk_setup::Picture5_Paint,
         desk::main_mid_mode,
         1278,
         0},
        {{&Option22, &Option23, &Option24, &Option28},
         &C_t_b1,
         &C_t_b2,
         &Picture7,
         &F_desk_setup::Picture7_Paint,
         desk::sub_mid_mode,
         1278,
         5649},
        {{&Option14, &Option15, &Option16, &Option30},
         &C_tec_b3,
         &C_tec_b4,
         &Picture8,
         &F_desk_setup::Picture8_Paint,
         desk::sub_right_mode,
         12374,
         5649},
        {{&Option1, &Option2, &Option3, &Option29},
         &C_kr_b1,
         &C_kr_b2,
         &Picture6,
         &F_desk_setup::Picture6_Paint,
         desk::main_right_mode,
         12374,
         0},
    };
    fonts_ = {
        {desk::price_scale_font, &Label22, {&L_p[0], &L_p[1], &L_p[2], &L_p[3], &L_p[4]}, &C_kltxt_color},
        {desk::ref_label_font, &Label65, {&L_200000, &L_100000, &L_80, &L_50, &L_20}, &C_tectxt_color},
        {desk::chinese_title_font, &Label32, {&L_tec_ch}, &C_tecname_color},
        {desk::latin_title_font, &Label34, {&L_tec_en}, &C_tecname_color},
        {desk::scratch_font, &L_tmp_font, {&C_tmp}, nullptr},
    };
    colours_ = {
        {desk::price_scale_text, &C_kltxt_color, {}},
        {desk::ref_label_text, &C_tectxt_color, {}},
        {desk::sub_title_text, &C_tecname_color, {}},
        {desk::high_label, &C_h_price, {&L_top}},
        {desk::low_label, &C_l_price, {&L_low}},
        {desk::price_grid_color, &C_k_line, {}},
        {desk::rise_body, &C_k_up, {}},
        {desk::rise_line, &C_st_up, {}},
        {desk::fall_body, &C_k_down, {}},
        {desk::fall_line, &C_st_down, {}},
        {desk::ref_line_color, &C_tec_line, {}},
        {desk::shadow_color, &C_shadow, {}},
        {desk::code_label, &C_stk_no, {&L_stk_no}},
        {desk::name_label, &C_stk_name, {&L_stk_name}},
        {desk::date_label, &C_date, {&L_date}},
        {desk::price_captions, &C_txt, {&L_o, &L_h, &L_l, &L_c, &L_qty}},
        {desk::flat_price, &C_even, {&L_o_num}},
        {desk::rise_price, &C_up, {&L_h_num, &L_c_num, &L_diff}},
        {desk::fall_price, &C_down, {&L_l_num}},
        {desk::frame_band, &C_frame, {}},
        {desk::period_caption, &C_k, {&L_k_stylus}},
        {desk::volume_value, &C_qty, {&L_qty_num}},
        {desk::tip_text, &C_tip, {&L_tip}},
        {desk::fundamentals, &C_stk_info, {&L_stk_info}},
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
        f->set_fore_color(ui::colors::red);
    top_captions_[0]->set_fore_color(ui::colors::red);
    top_captions_[10]->set_fore_color(ui::colors::red);
    top_captions_[11]->set_fore_color(ui::colors::red);
    for (ui::Frame* f : {&Frame1, &F_kl, &F_kl_back, &F_tl, &F_tl_back, &F_name, &F_km, &F_km_back, &F_tm_back, &F_up,
                         &F_up_border, &F_down, &F_down_border, &F_tec, &F_tmp, &F_kr, &F_kr_back, &F_tr, &F_tr_back})
        f->set_back_color(ui::colors::peach);
    for (const PaneWindow& p : panes_)
        for (ui::OptionButton* o : p.options) o->set_back_color(ui::colors::peach);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&Option17, &Option18, &Option10, &Option11, &Option12, &Option13, &Check1})
        c->set_back_color(ui::colors::peach);

    for (const char* s : kLineStyles) {
        Cb_k_line.add_item(s);
        Cb_tec_line.add_item(s);
    }
    Picture1.set_back_color(ui::colors::light_gray);
    Picture3.set_back_color(ui::colors::medium_gray);
    Line1.set_border_color(ui::colors::gray);
    Line2.set_border_color(ui::colors::gray);
    for (ui::Label* l :
         {&L_stk_no, &L_stk_name, &L_k_stylus, &L_date,   &L_o,      &L_o_num,   &L_h,   &L_h_num, &L_l,
          &L_l_num,  &L_c,        &L_c_num,    &L_diff,   &L_qty,    &L_qty_num, &L_top, &L_low,   &L_stk_info,
          &L_tip,    &L_200000,   &L_100000,   &L_tec_ch, &L_tec_en, &L_80,      &L_50,  &L_20})
        l->set_transparent(true);
    for (ui::Label& l : L_p) l.set_transparent(true);
    C_ok.set_back_color(ui::colors::light_green);
    C_cancle.set_back_color(ui::colors::lavender);
    C_stylus.set_back_color(ui::colors::light_pink);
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
        const bool main_window = p.mode_item == desk::main_mid_mode || p.mode_item == desk::sub_mid_mode;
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
    C_wall.on_click = [this] { C_wall_Click(); };

    // The colour buttons: each colours its samples, selects its option and
    // repaints what shows it.
    for (const ColourItem& c : colours_) {
        std::vector<void (F_desk_setup::*)()> repaint;
        ui::OptionButton* option = nullptr;
        switch (c.item) {
        case desk::frame_band: repaint = {&F_desk_setup::draw_desk_preview}; break;
        case desk::price_grid_color:
        case desk::rise_body:
        case desk::fall_body:
        case desk::shadow_color: repaint = {&F_desk_setup::Cb_k_line_Click}; break;
        case desk::rise_line:
            option = &Option10;
            repaint = {&F_desk_setup::Cb_k_line_Click};
            break;
        case desk::fall_line:
            option = &Option12;
            repaint = {&F_desk_setup::Cb_k_line_Click};
            break;
        case desk::ref_line_color: repaint = {&F_desk_setup::Cb_tec_line_Click}; break;
        default: break;
        }
        // The scale and name colours also go onto their font samples.
        std::vector<ui::Control*> samples = c.samples;
        for (const FontItem& f : fonts_)
            if (f.colour == c.swatch) samples.insert(samples.end(), f.samples.begin(), f.samples.end());
        bind_swatch(*c.swatch, samples, option, repaint);
    }
    C_tmp_back.on_click = [this] {
        const auto c = ui::choose_color();
        if (!c) return;
        C_tmp_back.set_back_color(*c);
        C_tmp.set_back_color(*c);
    };
    for (const PaneWindow& p : panes_) {
        std::vector<void (F_desk_setup::*)()> repaint = {p.paint};
        if (p.mode_item == desk::main_mid_mode) repaint.push_back(&F_desk_setup::Cb_k_line_Click);
        if (p.mode_item == desk::sub_mid_mode) repaint.push_back(&F_desk_setup::Cb_tec_line_Click);
        bind_swatch(*p.first, {}, p.options[0], repaint);
        bind_swatch(*p.second, {}, p.options[1], repaint);
    }
    const std::array<ui::CommandButton*, 5> font_buttons = {&C_kltxt_font, &C_tectxt_font, &C_tecname_ch,
                                                            &C_tecname_eng, &C_tmp_font};
    for (std::size_t k = 0; k < font_buttons.size(); ++k) bind_font_button(*font_buttons[k], fonts_[k]);
}

void F_desk_setup::bind_swatch(ui::CommandButton& swatch, std::vector<ui::Control*> samples, ui::OptionButton* option,
                               std::vector<void (F_desk_setup::*)()> repaint) {
    swatch.on_click = [this, &swatch, samples = std::move(samples), option, repaint = std::move(repaint)] {
        // The dialog does not start from the button's colour; cancelling it
        // changes nothing.
        const auto c = ui::choose_color();
        if (!c) return;
        swatch.set_back_color(*c);
        for (ui::Control* s : samples) s->set_fore_color(*c);
        if (option) option->set_value(true);
        for (const auto paint : repaint) (this->*paint)();
    };
}

void F_desk_setup::bind_font_button(ui::CommandButton& button, const FontItem& font) {
    button.on_click = [&font] {
        // Only the name, bold and italic are taken: every label keeps its size.
        const auto f = ui::choose_font(ui::FontSpec{});
        if (!f) return;
        font.display->set_caption(f->name);
        font.display->set_font_name(f->name);
        font.display->set_font_bold(f->bold);
        font.display->set_font_italic(f->italic);
        for (ui::Control* s : font.samples) {
            s->set_font_name(f->name);
            s->set_font_bold(f->bold);
            s->set_font_italic(f->italic);
        }
    };
}

void F_desk_setup::set_builtin_values() {
    loading_ = true;
    Option17.set_value(true);
    const std::array<ui::Color, 6> first = {ui::colors::apricot, ui::colors::light_green, ui::colors::white,
                                            ui::colors::white,   ui::colors::lavender,    ui::colors::lavender};
    for (std::size_t k = 0; k < panes_.size(); ++k) {
        const PaneWindow& p = panes_[k];
        p.options[0]->set_value(true);
        p.first->set_back_color(first[k]);
        p.second->set_back_color(ui::colors::gray);
        p.box->set_back_color(first[k]);
    }
    const std::vector<std::pair<int, ui::Color>> colours = {
        {4, ui::colors::black},       {8, ui::colors::black},       {10, ui::colors::medium_green},
        {13, ui::colors::dark_red},   {14, ui::colors::dark_green}, {16, ui::colors::silver},
        {21, ui::colors::red},        {23, ui::colors::white},      {24, ui::colors::dark_green},
        {26, ui::colors::white},      {28, ui::colors::silver},     {30, ui::colors::dark_gray},
        {38, ui::colors::dark_red},   {39, ui::colors::dark_green}, {40, ui::colors::purple},
        {41, ui::colors::black},      {42, ui::colors::dark_cyan},  {43, ui::colors::red},
        {44, ui::colors::dark_green}, {45, ui::colors::white},      {46, ui::colors::black},
        {47, ui::colors::black},      {48, ui::colors::black},      {49, ui::colors::black},
    };
    for (const auto& [item, c] : colours)
        for (const ColourItem& ci : colours_)
            if (ci.item == item) ci.swatch->set_back_color(c);
    C_tmp_back.set_back_color(ui::colors::light_magenta);
    C_tmp.set_back_color(ui::colors::light_magenta);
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
    for (ui::Label* l : {&L_stk_no, &L_top}) l->set_fore_color(ui::colors::dark_red);
    for (ui::Label* l : {&L_stk_name, &L_l_num, &L_low}) l->set_fore_color(ui::colors::dark_green);
    L_date.set_fore_color(ui::colors::purple);
    for (ui::Label* l : {&L_h_num, &L_c_num, &L_diff}) l->set_fore_color(ui::colors::red);
    for (ui::Label* l : {&L_o_num, &L_qty_num}) l->set_fore_color(ui::colors::teal);
    for (ui::Label* l : {&L_tec_ch, &L_tec_en}) l->set_fore_color(ui::colors::medium_green);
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
    wallpaper_at_open_ = chart::settings().desk_wallpaper();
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
    else if (!ok) picture_desk_state();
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
        const auto ci =
            std::find_if(colours_.begin(), colours_.end(), [n](const ColourItem& c) { return c.item == n; });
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
    if (std::string path = item(desk::wallpaper); !path.empty()) {
        if (move_wallpaper) path = wallpaper_on_drive(path, db::folders().root_dir);
        const auto native = platform::try_native_path(path);
        if (!native || !P_back.load_picture(native->string())) P_back.set_picture(ui::Picture());
        chart::apply_settings({.desk_wallpaper = path});
    }
    if (item(desk::plain_desk) == "1") Option17.set_value(true);
    else Option18.set_value(true);

    for (int n = desk::main_left_mode; n <= desk::scratch_font; ++n) {
        if (auto pane =
                std::find_if(panes_.begin(), panes_.end(), [n](const PaneWindow& p) { return p.mode_item == n; });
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
        case desk::price_grid_style:
        case desk::ref_line_style: {
            ui::ComboBox& list = n == desk::price_grid_style ? Cb_k_line : Cb_tec_line;
            const auto at = std::find(kLineStyles.begin(), kLineStyles.end(), item(n));
            if (at == kLineStyles.end()) return false;
            list.set_list_index(static_cast<int>(at - kLineStyles.begin()));
            continue;
        }
        case desk::rise_outline: (item(n) == "1" ? Option10 : Option11).set_value(true); continue;
        case desk::fall_outline: (item(n) == "1" ? Option12 : Option13).set_value(true); continue;
        case desk::shadows: {
            const std::string v = item(n);
            if (v != "0" && v != "1" && v != "2") return false;
            Check1.set_value(v[0] - '0');
            continue;
        }
        case desk::scratch_back:
            if (!colour(n, C_tmp_back)) return false;
            C_tmp.set_back_color(C_tmp_back.back_color());
            continue;
        default: break;
        }
        if (!apply_colour(n)) return false;
    }
    // The quote header's colours and the block frame.
    for (int n = desk::code_label; n <= kDeskItems; ++n) {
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
    if (!apply_items(items, false)) return;
    draw_desk_preview();
    draw_sample_kline();
}

DeskRecord F_desk_setup::record() const {
    DeskRecord r;
    const auto at = [&r](int n) -> std::string& { return r[std::size_t(n) - 1]; };
    at(desk::plain_desk) = Option17.value() ? "1" : "2";
    for (const PaneWindow& p : panes_) {
        int mode = 0;
        while (mode < 3 && !p.options[std::size_t(mode)]->value()) ++mode;
        at(p.mode_item) = std::to_string(mode + 1);
        at(p.mode_item + 1) = mode == 0   ? colour_item(p.first->back_color())
                              : mode == 1 ? colour_item(p.second->back_color())
                                          : kWhiteItem;
    }
    for (const ColourItem& c : colours_) at(c.item) = colour_item(c.swatch->back_color());
    for (const FontItem& f : fonts_) at(f.item) = font_item(*f.display);
    at(desk::price_grid_style) = Cb_k_line.text();
    at(desk::ref_line_style) = Cb_tec_line.text();
    at(desk::rise_outline) = Option10.value() ? "1" : "2";
    at(desk::fall_outline) = Option12.value() ? "1" : "2";
    at(desk::shadows) = Check1.value() == 0 ? "0" : "1";
    at(desk::scratch_back) = colour_item(C_tmp_back.back_color());
    at(desk::wallpaper) = chart::settings().desk_wallpaper();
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

void F_desk_setup::picture_desk_state() {
    for (const PaneWindow& p : panes_) {
        for (ui::OptionButton* o : p.options) o->set_enabled(true);
        p.first->set_enabled(true);
        p.second->set_enabled(true);
        p.options[3]->set_value(true);
    }
    C_wall.set_enabled(true);
}

void F_desk_setup::Option17_Click() {
    // Every window in its single colour, the only mode a colour desk offers.
    for (const std::size_t k : kPaneOrder) {
        const PaneWindow& p = panes_[k];
        p.options[0]->set_enabled(true);
        p.options[0]->set_value(true);
    }
    colour_desk_restriction();
    repaint_preview();
}

void F_desk_setup::Option18_Click() {
    // The picker opens for the user's choice of a picture desk without a
    // picture; a load never opens it.
    if (!loading_ && P_back.picture().empty()) C_wall_Click();
    picture_desk_state();
    repaint_preview();
}

void F_desk_setup::C_wall_Click() {
    app::shell().wallpaper_for_desk = -1;
    if (ui::is_form_registered("F_sel_paper")) ui::show_form_modal("F_sel_paper");
    repaint_preview();
}

void F_desk_setup::repaint_preview() {
    for (const std::size_t k : kPaneOrder) (this->*(panes_[k].paint))();
    Cb_k_line_Click();
    Cb_tec_line_Click();
}

void F_desk_setup::paint_window(std::size_t pane) {
    const PaneWindow& p = panes_[pane];
    ui::Canvas& box = *p.box;
    box.cls();
    if (!Option18.value()) {
        box.set_back_color(p.first->back_color());
    } else {
        // The window samples its part of the wallpaper laid over the desk:
        // a region 1.67 times its width and 1.76 times its height, from its
        // origin, in screen pixels.
        const int wpx = ui::twips_to_pixels(box.width());
        const int hpx = ui::twips_to_pixels(box.height());
        const auto round_px = [](double v) { return static_cast<int>(std::nearbyint(v)); };
        const int sw = round_px(wpx * 1.67);
        const int sh = round_px(hpx * 1.76);
        const int sx = round_px(p.origin_x / ui::twips_per_pixel);
        const int sy = round_px(p.origin_y / ui::twips_per_pixel);
        box.set_back_color(ui::colors::white);
        box.clear_picture();
        const ui::Picture& wall = P_back.picture();
        const auto draw = [&](ui::RasterOp op) {
            box.set_scale_mode(ui::ScaleMode::pixels);
            box.paint_picture(wall, 0, 0, wpx, hpx, sx, sy, sw, sh, op);
            box.set_scale_mode(ui::ScaleMode::twips);
        };
        if (p.options[0]->value()) {
            box.set_back_color(p.first->back_color());
        } else if (p.options[1]->value()) {
            // Mixed: the picture lightened toward the mixed colour.
            box.set_back_color(p.second->back_color());
            draw(ui::RasterOp::source_or);
        } else if (p.options[2]->value()) {
            draw(ui::RasterOp::not_source);
        } else {
            draw(ui::RasterOp::copy);
        }
    }
    draw_desk_preview();
}

namespace {

// The marking lines' heights: the sample prices 60 to 56 in the K-line
// window; the scale texts of both sub-windows in the indicator window.
constexpr std::array<double, 5> kKLineHeights = {340, 920, 1500, 2080, 2660};
constexpr std::array<double, 5> kTecLineHeights = {330, 810, 1500, 1950, 2340};

// Draws the five marking lines of a list's style ("無" or any other text:
// none) across a main window.
void draw_marking_lines(ui::Canvas& box, const std::string& style, ui::Color colour,
                        const std::array<double, 5>& heights) {
    ui::DrawStyle pen;
    if (style == "直線") pen = ui::DrawStyle::solid;
    else if (style == "虛線") pen = ui::DrawStyle::dash;
    else if (style == "點線") pen = ui::DrawStyle::dot;
    else return;
    box.set_draw_width(1);
    box.set_draw_style(pen);
    for (const double y : heights) box.line(0, y, 6645, y, colour);
    box.set_draw_style(ui::DrawStyle::solid);
}

}  // namespace

void F_desk_setup::Cb_k_line_Click() {
    Picture5_Paint();
    draw_marking_lines(Picture5, Cb_k_line.text(), C_k_line.back_color(), kKLineHeights);
    draw_desk_preview();
    draw_sample_kline();
}

void F_desk_setup::Cb_tec_line_Click() {
    Picture7_Paint();
    draw_marking_lines(Picture7, Cb_tec_line.text(), C_tec_line.back_color(), kTecLineHeights);
    draw_desk_preview();
}

void F_desk_setup::draw_desk_preview() {
    using Box = std::array<double, 4>;  // x1, y1, x2, y2
    struct Frames {
        ui::Canvas* box;
        std::vector<Box> shade;
        std::vector<Box> frame;
    };
    const std::array<Frames, 6> windows = {{
        {&Picture2, {{0, 0, 50, 3075}, {0, 0, 765, 50}}, {{0, 0, 25, 3075}, {0, 0, 765, 25}}},
        {&Picture5, {{0, 0, 50, 3075}, {0, 0, 6645, 50}}, {{0, 0, 25, 3075}, {0, 0, 6645, 25}}},
        {&Picture6,
         {{0, 0, 50, 3075}, {0, 0, 1215, 50}, {0, 2550, 1215, 2600}},
         {{0, 0, 25, 3075}, {0, 0, 1215, 25}, {0, 2550, 1215, 2575}, {1190, 0, 1215, 3075}}},
        {&Picture4,
         {{0, 0, 50, 2550}, {0, 0, 765, 50}, {0, 1250, 765, 1295}},
         {{0, 0, 25, 2550}, {0, 0, 765, 25}, {0, 1250, 765, 1275}, {0, 2525, 765, 2550}}},
        {&Picture7,
         {{0, 0, 50, 2550}, {0, 0, 6645, 50}, {0, 1250, 6645, 1295}},
         {{0, 0, 25, 2550}, {0, 0, 6645, 25}, {0, 1250, 6645, 1275}, {0, 2525, 6645, 2550}}},
        {&Picture8,
         {{0, 0, 50, 2550}, {0, 0, 1215, 50}, {0, 1250, 1215, 1295}},
         {{0, 0, 25, 2550}, {0, 0, 1215, 25}, {0, 1250, 1215, 1275}, {0, 2525, 1215, 2550}, {1190, 0, 1215, 2550}}},
    }};
    for (const Frames& w : windows) {
        for (const Box& b : w.shade) w.box->filled_box(b[0], b[1], b[2], b[3], ui::colors::dark_gray);
        for (const Box& b : w.frame) w.box->filled_box(b[0], b[1], b[2], b[3], C_frame.back_color());
    }
}

void F_desk_setup::draw_sample_kline() {
    ui::Canvas& box = Picture5;
    // The shadow: each body and wick moved 40 twips right and down.
    if (Check1.value() == 1) {
        const ui::Color shade = C_shadow.back_color();
        box.filled_box(2540, 960, 2940, 2120, shade);
        box.filled_box(2720, 380, 2760, 2700, shade);
        box.filled_box(3940, 960, 4340, 2120, shade);
        box.filled_box(4120, 380, 4160, 2700, shade);
    }
    // A candle: the wick in the border colour, then the body, bordered
    // 40 twips wide when its border is on.
    const auto candle = [&box](double left, const ui::CommandButton& body, const ui::CommandButton& border,
                               bool bordered) {
        box.filled_box(left + 180, 340, left + 220, 2660, border.back_color());
        if (bordered) {
            box.filled_box(left, 920, left + 400, 2080, border.back_color());
            box.filled_box(left + 40, 960, left + 360, 2040, body.back_color());
        } else {
            box.filled_box(left, 920, left + 400, 2080, body.back_color());
        }
    };
    candle(2500, C_k_up, C_st_up, Option10.value());
    candle(3900, C_k_down, C_st_down, Option12.value());
}

void F_desk_setup::C_ok_Click() {
    try {
        save_fng(current_style_file());
    } catch (const std::exception& e) {
        ui::message_box("桌面設定檔 intable.fng 無法寫入，設定未變更：" +
                            common::save_error_text(e, db::folders().user_dir + "\\intable.fng"),
                        ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    app::shell().pan_command = "chg_setup";
    confirmed_ = true;
    unload();
}

void F_desk_setup::C_cancle_Click() { unload(); }

void F_desk_setup::Form_Unload(bool&) {
    // Leaving without 確定 puts back the wallpaper the chart had.
    if (!confirmed_) chart::apply_settings({.desk_wallpaper = wallpaper_at_open_});
    confirmed_ = false;
}

void F_desk_setup::C_tec_setup_Click() {
    chart::apply_settings({.tec_setup_item = 0});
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
        ui::message_box(
            "樣式檔 " + name + ".fng 無法寫入：" + common::save_error_text(e, db::folders().data_file(name + ".fng")),
            ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    // The timer may have refreshed the list while the dialog closed, before
    // the file existed: list the styles again now that it does.
    fill_style_list();
    dv.save_dlg_ok.clear();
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
