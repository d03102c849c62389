#pragma once
// F_desk_setup "桌面設定": the chart desk's look (the background of the six
// chart windows, the quote header's colours, the price marks, the candles,
// the marking lines, the fonts of the scales and indicator names, the
// scratch area and the wallpaper) as one desk style record, with a preview
// laid out like the chart window. Shown modally by the chart's desk button.
//
// Form_Load fills the controls from intable.fng (a missing, empty or
// over-long file leaves the built-in colour desk); 確定 writes intable.fng
// and posts "chg_setup" to the chart; 取消 writes nothing and puts back the
// wallpaper the dialog found. The style list offers the named styles
// "<name>.fng" of the data folder: choosing one loads it, 儲存為樣式 saves the
// current state under a name asked for in F_save_pattern, 刪除樣式 deletes a
// listed style after a question.
//
// Desk kinds: on a colour desk (選色) only each window's single-colour option
// and first colour button are enabled and every window shows its single
// colour; a picture desk (影像檔) enables all, and each window shows its part
// of the wallpaper held in P_back by its mode (single colour, mixed: the
// picture OR its mixed colour, inverse, picture).
//
// A colour button asks for a colour (cancel changes nothing) and puts it on
// its face, its samples' text and, for a window's colour, selects that mode;
// then it repaints what shows the colour. A font button takes the chosen
// font's name, bold and italic onto its display and samples, whose sizes
// stay. 設定 in 底圖 opens the wallpaper picker F_sel_paper for the chart desk.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings_files/desk_style.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace settings {

class F_desk_setup : public ui::Form {
public:
    F_desk_setup();

    // ---- desk kind and the top row of swatches
    ui::Frame Frame1{*this, "Frame1", "底圖", {60, 60, 1875, 900}};
    ui::OptionButton Option17{Frame1, "Option17", "選色", {120, 270, 800, 255}};
    ui::OptionButton Option18{Frame1, "Option18", "影像檔", {900, 270, 900, 255}};
    ui::CommandButton C_wall{Frame1, "C_wall", "設定", {120, 560, 1635, 270}};

    ui::CommandButton C_frame{*this, "C_frame", "", swatch_rect(0)};
    ui::CommandButton C_stk_no{*this, "C_stk_no", "", swatch_rect(1)};
    ui::CommandButton C_stk_name{*this, "C_stk_name", "", swatch_rect(2)};
    ui::CommandButton C_date{*this, "C_date", "", swatch_rect(3)};
    ui::CommandButton C_txt{*this, "C_txt", "", swatch_rect(4)};
    ui::CommandButton C_even{*this, "C_even", "", swatch_rect(5)};
    ui::CommandButton C_up{*this, "C_up", "", swatch_rect(6)};
    ui::CommandButton C_down{*this, "C_down", "", swatch_rect(7)};
    ui::CommandButton C_qty{*this, "C_qty", "", swatch_rect(8)};
    ui::CommandButton C_k{*this, "C_k", "", swatch_rect(9)};
    ui::CommandButton C_stk_info{*this, "C_stk_info", "", swatch_rect(10)};
    ui::CommandButton C_tip{*this, "C_tip", "", swatch_rect(11)};

    // ---- left column
    ui::Frame F_kl{*this, "F_kl", "K線區左視窗", {60, 1020, 1875, 2300}};
    ui::Frame F_kl_back{F_kl, "F_kl_back", "底色", {60, 240, 1755, 1100}};
    ui::OptionButton Option4{F_kl_back, "Option4", "單色", mode_rect(0)};
    ui::OptionButton Option5{F_kl_back, "Option5", "混合", mode_rect(1)};
    ui::OptionButton Option6{F_kl_back, "Option6", "反相", mode_rect(2)};
    ui::OptionButton Option25{F_kl_back, "Option25", "影像", mode_rect(3)};
    ui::CommandButton C_kl_b1{F_kl_back, "C_kl_b1", "", mode_swatch_rect(0)};
    ui::CommandButton C_kl_b2{F_kl_back, "C_kl_b2", "", mode_swatch_rect(1)};
    ui::Label L_kl_num{F_kl, "L_kl_num", "數字顏色", {60, 1410, 900, 240}};
    ui::CommandButton C_kltxt_color{F_kl, "C_kltxt_color", "", {960, 1390, 780, 270}};
    ui::Label L_kl_font{F_kl, "L_kl_font", "數字字型", {60, 1710, 900, 240}};
    ui::CommandButton C_kltxt_font{F_kl, "C_kltxt_font", "設定", {960, 1690, 780, 270}};
    ui::Label Label22{F_kl, "Label22", "", {60, 1990, 1755, 255}};

    ui::Frame F_tl{*this, "F_tl", "技術區左視窗", {60, 3380, 1875, 2300}};
    ui::Frame F_tl_back{F_tl, "F_tl_back", "底色", {60, 240, 1755, 1100}};
    ui::OptionButton Option7{F_tl_back, "Option7", "單色", mode_rect(0)};
    ui::OptionButton Option8{F_tl_back, "Option8", "混合", mode_rect(1)};
    ui::OptionButton Option9{F_tl_back, "Option9", "反相", mode_rect(2)};
    ui::OptionButton Option26{F_tl_back, "Option26", "影像", mode_rect(3)};
    ui::CommandButton C_tec_b1{F_tl_back, "C_tec_b1", "", mode_swatch_rect(0)};
    ui::CommandButton C_tec_b2{F_tl_back, "C_tec_b2", "", mode_swatch_rect(1)};
    ui::Label L_tl_num{F_tl, "L_tl_num", "數字顏色", {60, 1410, 900, 240}};
    ui::CommandButton C_tectxt_color{F_tl, "C_tectxt_color", "", {960, 1390, 780, 270}};
    ui::Label L_tl_font{F_tl, "L_tl_font", "數字字型", {60, 1710, 900, 240}};
    ui::CommandButton C_tectxt_font{F_tl, "C_tectxt_font", "設定", {960, 1690, 780, 270}};
    ui::Label Label65{F_tl, "Label65", "", {60, 1990, 1755, 255}};

    ui::Frame F_name{*this, "F_name", "技術指標名稱", {60, 5740, 1875, 2840}};
    ui::Label L_name_color{F_name, "L_name_color", "文字顏色", {60, 270, 900, 240}};
    ui::CommandButton C_tecname_color{F_name, "C_tecname_color", "", {960, 250, 780, 270}};
    ui::Label L_name_ch{F_name, "L_name_ch", "中文字型", {60, 640, 900, 240}};
    ui::CommandButton C_tecname_ch{F_name, "C_tecname_ch", "設定", {960, 620, 780, 270}};
    ui::Label Label32{F_name, "Label32", "", {60, 930, 1755, 330}};
    ui::Label L_name_en{F_name, "L_name_en", "英文字型", {60, 1400, 900, 240}};
    ui::CommandButton C_tecname_eng{F_name, "C_tecname_eng", "設定", {960, 1380, 780, 270}};
    ui::Label Label34{F_name, "Label34", "", {60, 1690, 1755, 420}};

    // ---- preview
    ui::LineControl Line1{*this, "Line1", 1995, 705, 1995, 6660};
    ui::LineControl Line2{*this, "Line2", 1995, 6675, 10890, 6675};
    ui::Canvas Picture1{*this, "Picture1", {2025, 690, 8670, 240}};
    ui::Canvas Picture2{*this, "Picture2", {2025, 910, 765, 3075}};
    ui::Canvas Picture5{*this, "Picture5", {2790, 915, 6645, 3075}};
    ui::Canvas Picture6{*this, "Picture6", {9420, 915, 1215, 3075}};
    ui::Canvas Picture3{*this, "Picture3", {2010, 3990, 8655, 135}};
    ui::Canvas Picture4{*this, "Picture4", {2025, 4110, 765, 2550}};
    ui::Canvas Picture7{*this, "Picture7", {2790, 4110, 6645, 2550}};
    ui::Canvas Picture8{*this, "Picture8", {9420, 4110, 1215, 2550}};
    ui::ScrollBar VScroll1{*this, "VScroll1", ui::Orientation::vertical, {10650, 4080, 270, 2565}};
    ui::CommandButton Command1{*this, "Command1", "i", {10665, 720, 240, 495}};
    ui::CommandButton Command2{*this, "Command2", "+", {10665, 1200, 240, 255}};
    ui::CommandButton Command3{*this, "Command3", "-", {10665, 1440, 240, 255}};
    ui::CommandButton Command4{*this, "Command4", "^", {10665, 1680, 240, 375}};
    ui::CommandButton Command5{*this, "Command5", "v", {10665, 2040, 240, 375}};
    ui::CommandButton C_tmp{*this, "C_tmp", "股 票 暫 存 區", {10665, 2400, 240, 1695}};

    ui::Label L_stk_no{Picture1, "L_stk_no", "2303", {60, 0, 450, 240}};
    ui::Label L_stk_name{Picture1, "L_stk_name", "台積電", {540, 0, 600, 240}};
    ui::Label L_k_stylus{Picture1, "L_k_stylus", "日K線", {1170, 0, 600, 240}};
    ui::Label L_date{Picture1, "L_date", "920808", {1800, 0, 650, 240}};
    ui::Label L_o{Picture1, "L_o", "開盤:", {2480, 0, 500, 240}};
    ui::Label L_o_num{Picture1, "L_o_num", "57.0", {2980, 0, 420, 240}};
    ui::Label L_h{Picture1, "L_h", "最高:", {3420, 0, 500, 240}};
    ui::Label L_h_num{Picture1, "L_h_num", "60.0", {3920, 0, 420, 240}};
    ui::Label L_l{Picture1, "L_l", "最低:", {4360, 0, 500, 240}};
    ui::Label L_l_num{Picture1, "L_l_num", "56.0", {4860, 0, 420, 240}};
    ui::Label L_c{Picture1, "L_c", "收盤:", {5300, 0, 500, 240}};
    ui::Label L_c_num{Picture1, "L_c_num", "59.0", {5800, 0, 420, 240}};
    ui::Label L_diff{Picture1, "L_diff", "▲ 2.0  3.50%", {6240, 0, 1150, 240}};
    ui::Label L_qty{Picture1, "L_qty", "成交量:", {7410, 0, 650, 240}};
    ui::Label L_qty_num{Picture1, "L_qty_num", "12500", {8060, 0, 560, 240}};
    std::array<ui::Label, 5> L_p{{{Picture2, "L_p1", "60.0", {60, 200, 660, 240}},
                                  {Picture2, "L_p2", "59.0", {60, 800, 660, 240}},
                                  {Picture2, "L_p3", "58.0", {60, 1400, 660, 240}},
                                  {Picture2, "L_p4", "57.0", {60, 2000, 660, 240}},
                                  {Picture2, "L_p5", "56.0", {60, 2600, 660, 240}}}};
    ui::Label L_top{Picture5, "L_top", "60.0", {3000, 150, 600, 240}};
    ui::Label L_low{Picture5, "L_low", "56.0", {3000, 2700, 600, 240}};
    ui::Label L_stk_info{Picture6, "L_stk_info", "個股資料", {60, 150, 1100, 240}};
    ui::Label L_tip{Picture6, "L_tip", "提示區", {60, 2700, 1100, 240}};
    ui::Label L_200000{Picture4, "L_200000", "200000", {0, 100, 765, 240}};
    ui::Label L_100000{Picture4, "L_100000", "100000", {0, 450, 765, 240}};
    ui::Label L_tec_ch{Picture4, "L_tec_ch", "外資", {0, 800, 765, 330}};
    ui::Label L_tec_en{Picture4, "L_tec_en", "KD", {0, 1160, 765, 420}};
    ui::Label L_80{Picture4, "L_80", "80", {0, 1650, 765, 240}};
    ui::Label L_50{Picture4, "L_50", "50", {0, 1950, 765, 240}};
    ui::Label L_20{Picture4, "L_20", "20", {0, 2250, 765, 240}};

    // ---- bottom row
    ui::Frame F_km{*this, "F_km", "K線區主視窗", {1995, 6720, 2300, 1860}};
    ui::Label L_hp{F_km, "L_hp", "最高價", {60, 270, 700, 240}};
    ui::CommandButton C_h_price{F_km, "C_h_price", "", {800, 250, 1400, 270}};
    ui::Label L_lp{F_km, "L_lp", "最低價", {60, 600, 700, 240}};
    ui::CommandButton C_l_price{F_km, "C_l_price", "", {800, 580, 1400, 270}};
    ui::Label L_kline{F_km, "L_kline", "標示線", {60, 940, 700, 240}};
    ui::ComboBox Cb_k_line{F_km, "Cb_k_line", {800, 910, 1400, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_k_line{F_km, "C_k_line", "", {800, 1290, 1400, 270}};

    ui::Frame F_km_back{*this, "F_km_back", "K線主視窗底色", {4350, 6720, 2500, 900}};
    ui::OptionButton Option19{F_km_back, "Option19", "單色", row_mode_rect(0)};
    ui::OptionButton Option20{F_km_back, "Option20", "混合", row_mode_rect(1)};
    ui::OptionButton Option21{F_km_back, "Option21", "反相", row_mode_rect(2)};
    ui::OptionButton Option27{F_km_back, "Option27", "影像", row_mode_rect(3)};
    ui::CommandButton C_k_b1{F_km_back, "C_k_b1", "", row_swatch_rect(0)};
    ui::CommandButton C_k_b2{F_km_back, "C_k_b2", "", row_swatch_rect(1)};
    ui::Frame F_tm_back{*this, "F_tm_back", "技術區主視窗底色", {4350, 7680, 2500, 900}};
    ui::OptionButton Option22{F_tm_back, "Option22", "單色", row_mode_rect(0)};
    ui::OptionButton Option23{F_tm_back, "Option23", "混合", row_mode_rect(1)};
    ui::OptionButton Option24{F_tm_back, "Option24", "反相", row_mode_rect(2)};
    ui::OptionButton Option28{F_tm_back, "Option28", "影像", row_mode_rect(3)};
    ui::CommandButton C_t_b1{F_tm_back, "C_t_b1", "", row_swatch_rect(0)};
    ui::CommandButton C_t_b2{F_tm_back, "C_t_b2", "", row_swatch_rect(1)};

    ui::Frame F_up{*this, "F_up", "上升K線", {6900, 6720, 1300, 1860}};
    ui::Label L_up_color{F_up, "L_up_color", "顏色", {60, 270, 500, 240}};
    ui::CommandButton C_k_up{F_up, "C_k_up", "", {600, 250, 620, 270}};
    ui::Frame F_up_border{F_up, "F_up_border", "加邊框", {60, 580, 1180, 620}};
    ui::OptionButton Option10{F_up_border, "Option10", "是", {60, 270, 520, 240}};
    ui::OptionButton Option11{F_up_border, "Option11", "否", {600, 270, 520, 240}};
    ui::Label L_up_border{F_up, "L_up_border", "邊框", {60, 1330, 500, 240}};
    ui::CommandButton C_st_up{F_up, "C_st_up", "", {600, 1310, 620, 270}};

    ui::Frame F_down{*this, "F_down", "下降K線", {8250, 6720, 1300, 1860}};
    ui::Label L_down_color{F_down, "L_down_color", "顏色", {60, 270, 500, 240}};
    ui::CommandButton C_k_down{F_down, "C_k_down", "", {600, 250, 620, 270}};
    ui::Frame F_down_border{F_down, "F_down_border", "加邊框", {60, 580, 1180, 620}};
    ui::OptionButton Option12{F_down_border, "Option12", "是", {60, 270, 520, 240}};
    ui::OptionButton Option13{F_down_border, "Option13", "否", {600, 270, 520, 240}};
    ui::Label L_down_border{F_down, "L_down_border", "邊框", {60, 1330, 500, 240}};
    ui::CommandButton C_st_down{F_down, "C_st_down", "", {600, 1310, 620, 270}};

    ui::Frame F_tec{*this, "F_tec", "技術指標區", {9600, 6720, 1290, 1860}};
    ui::Label L_tec_line{F_tec, "L_tec_line", "標示線", {60, 240, 1170, 240}};
    ui::ComboBox Cb_tec_line{F_tec, "Cb_tec_line", {60, 490, 1170, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_tec_line{F_tec, "C_tec_line", "", {60, 830, 1170, 270}};
    ui::CheckBox Check1{F_tec, "Check1", "K線加陰影", {60, 1160, 1170, 255}};
    ui::CommandButton C_shadow{F_tec, "C_shadow", "", {60, 1470, 1170, 270}};

    // ---- right column
    ui::Frame F_tmp{*this, "F_tmp", "股票暫存區", {10950, 690, 1920, 1150}};
    ui::Label L_tmp_back{F_tmp, "L_tmp_back", "底色", {60, 270, 600, 240}};
    ui::CommandButton C_tmp_back{F_tmp, "C_tmp_back", "", {700, 250, 1140, 270}};
    ui::Label L_tmp_font_c{F_tmp, "L_tmp_font_c", "字型", {60, 580, 600, 240}};
    ui::CommandButton C_tmp_font{F_tmp, "C_tmp_font", "設定", {700, 560, 1140, 270}};
    ui::Label L_tmp_font{F_tmp, "L_tmp_font", "", {60, 860, 1800, 255}};

    ui::Frame F_kr{*this, "F_kr", "K線區右視窗", {10950, 1900, 1920, 1400}};
    ui::Frame F_kr_back{F_kr, "F_kr_back", "底色", {60, 220, 1800, 1100}};
    ui::OptionButton Option1{F_kr_back, "Option1", "單色", mode_rect(0)};
    ui::OptionButton Option2{F_kr_back, "Option2", "混合", mode_rect(1)};
    ui::OptionButton Option3{F_kr_back, "Option3", "反相", mode_rect(2)};
    ui::OptionButton Option29{F_kr_back, "Option29", "影像", mode_rect(3)};
    ui::CommandButton C_kr_b1{F_kr_back, "C_kr_b1", "", mode_swatch_rect(0)};
    ui::CommandButton C_kr_b2{F_kr_back, "C_kr_b2", "", mode_swatch_rect(1)};

    ui::Frame F_tr{*this, "F_tr", "技術區右視窗", {10950, 3360, 1920, 1400}};
    ui::Frame F_tr_back{F_tr, "F_tr_back", "底色", {60, 220, 1800, 1100}};
    ui::OptionButton Option14{F_tr_back, "Option14", "單色", mode_rect(0)};
    ui::OptionButton Option15{F_tr_back, "Option15", "混合", mode_rect(1)};
    ui::OptionButton Option16{F_tr_back, "Option16", "反相", mode_rect(2)};
    ui::OptionButton Option30{F_tr_back, "Option30", "影像", mode_rect(3)};
    ui::CommandButton C_tec_b3{F_tr_back, "C_tec_b3", "", mode_swatch_rect(0)};
    ui::CommandButton C_tec_b4{F_tr_back, "C_tec_b4", "", mode_swatch_rect(1)};

    ui::CommandButton C_tec_setup{*this, "C_tec_setup", "技術指標參數設定", {10950, 4850, 1920, 330}};
    ui::Label L_stylus{*this, "L_stylus", "樣式", {10950, 5290, 500, 240}};
    ui::ComboBox Cb_stylus{*this, "Cb_stylus", {11450, 5250, 1420, 300}, ui::ComboStyle::dropdown_combo};
    ui::CommandButton C_del_pattern{*this, "C_del_pattern", "刪除樣式", {10950, 5630, 1920, 330}};
    ui::CommandButton C_stylus{*this, "C_stylus", "儲存為樣式", {10950, 6060, 1920, 375}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {10950, 7140, 1920, 500}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {10950, 7740, 1920, 500}};

    ui::ImageBox P_back{*this, "P_back", {0, 0, 0, 0}};
    ui::Timer Timer1{*this, "Timer1", 500, true};

    // The desk style record of the controls as they stand (item 37 is the
    // chart's desk_wallpaper).
    settings_files::DeskRecord record() const;

    // Writes record() to the file; throws common::FileError and the like.
    void save_fng(const std::filesystem::path& path) const;
    // Applies a named style; stops silently at its first bad item. A file of
    // more than 50 items, or of none, changes nothing.
    void load_fng(const std::filesystem::path& path);

    void C_ok_Click();
    void C_cancle_Click();
    void C_tec_setup_Click();
    void Option17_Click();
    void Option18_Click();
    void Cb_stylus_Click();
    void C_stylus_Click();
    void C_del_pattern_Click();
    void Timer1_Timer();

    // ---- the colour, font and wallpaper buttons
    void C_wall_Click();

    // ---- the preview
    // A window painter clears its window and paints its background (a
    // colour desk: the single colour; a picture desk: by the window's mode,
    // the wallpaper region it samples), then the block frames. Marking lines
    // and candles come only from the two full redraws.
    void Picture2_Paint() { paint_window(0); }
    void Picture4_Paint() { paint_window(1); }
    void Picture5_Paint() { paint_window(2); }
    void Picture7_Paint() { paint_window(3); }
    void Picture8_Paint() { paint_window(4); }
    void Picture6_Paint() { paint_window(5); }
    // Full redraw of the K-line main window: its painter, the marking lines
    // of Cb_k_line's style ("無": none), the frames, the sample candles.
    void Cb_k_line_Click();
    // Full redraw of the indicator main window: its painter, the marking
    // lines of Cb_tec_line's style, the frames.
    void Cb_tec_line_Click();
    // The block frames of all six windows, in the colour of C_frame over a
    // fixed shade.
    void draw_desk_preview();
    // The rising and falling sample candles (border, wick, shadow).
    void draw_sample_kline();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    struct PaneWindow {
        std::array<ui::OptionButton*, 4> options;  // modes "1" to "4"
        ui::CommandButton* first;
        ui::CommandButton* second;
        ui::Canvas* box;
        void (F_desk_setup::*paint)();
        int mode_item;
        double origin_x, origin_y;  // where the window samples the wallpaper (twips of the desk)
    };
    struct FontItem {
        int item;
        ui::Label* display;
        std::vector<ui::Control*> samples;
        ui::CommandButton* colour;  // the samples' text colour, or none
    };
    struct ColourItem {
        int item;
        ui::CommandButton* swatch;
        std::vector<ui::Control*> samples;  // take the colour as text colour
    };

    static ui::Rect swatch_rect(int column) { return {2055.0 + 900 * column, 330, 780, 270}; }
    static ui::Rect mode_rect(int mode) {
        return {mode == 3 ? 880.0 : 90.0, mode < 2 ? 250.0 + 280 * mode : 800.0, 760, 240};
    }
    static ui::Rect mode_swatch_rect(int k) { return {880, 235.0 + 280 * k, 780, 270}; }
    static ui::Rect row_mode_rect(int mode) { return {60.0 + 1200 * (mode % 2), 250.0 + 320 * (mode / 2), 700, 240}; }
    static ui::Rect row_swatch_rect(int k) { return {780.0 + 1200 * k, 235, 400, 270}; }

    void paint_window(std::size_t pane);
    // Every window painter, then both full redraws.
    void repaint_preview();
    // A colour button: the colour dialog, then the face colour, the samples'
    // text colour, the option it selects and its repaint.
    void bind_swatch(ui::CommandButton& swatch, std::vector<ui::Control*> samples, ui::OptionButton* option,
                     std::vector<void (F_desk_setup::*)()> repaint);
    // A font button: the font dialog, then the display and its samples.
    void bind_font_button(ui::CommandButton& button, const FontItem& font);

    void set_builtin_values();
    void fill_style_list();
    // Applies items in record order from a file's values (item n at index
    // n - 1); false at the first item that cannot be applied.
    bool apply_items(const std::vector<std::string>& items, bool move_wallpaper);
    void colour_desk_restriction();
    void picture_desk_state();
    // Tells the chart when the current desk style file was replaced or removed.
    void tell_chart_if_current(const std::string& name);
    void bind_handlers();

    std::vector<PaneWindow> panes_;
    std::vector<FontItem> fonts_;
    std::vector<ColourItem> colours_;
    std::vector<std::unique_ptr<ui::Label>> top_captions_;
    std::vector<std::string> styles_;  // the names the style list shows
    std::string wallpaper_at_open_;    // put back by 取消
    bool loading_ = false;             // a load is selecting options
    bool confirmed_ = false;           // 確定 wrote the current style
};

}  // namespace settings
