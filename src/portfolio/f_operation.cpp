#include "portfolio/f_operation.h"

#include <exception>
#include <initializer_list>
#include <utility>

#include "app/stock_sources.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "platform/spreadsheet.h"
#include "portfolio/book_queries.h"
#include "portfolio/rebuild.h"
#include "reports/frame/f_rep_query.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"
#include "common/errors.h"

namespace portfolio {

namespace {

// The tab pages start inside the tab control, below its tabs; the controls
// of a page are laid out in the window's twips and moved by this much.
constexpr double kPageX = 240 + 45;
constexpr double kPageY = 120 + 420;
constexpr ui::Rect on_page(double l, double t, double w, double h) { return {l - kPageX, t - kPageY, w, h}; }

constexpr int kHoldCols = 11;
constexpr int kHistCols = 8;
constexpr int kClsCols = 11;
constexpr int kShownRows = 25;  // lot rows a grid always has
constexpr double kHeadHeight = 360;
constexpr double kRowHeight = 310;
constexpr const char* kGridFont = "新細明體";

constexpr ui::Color kBrown = ui::RGB(150, 75, 0);
constexpr ui::Color kLilac = ui::RGB(236, 237, 255);

constexpr const char* kNoPrice = "無報價";
constexpr const char* kMoney = "###,###,##0";

// The colour of a kind (background of the stock cell, text of the kind
// cell); nothing for an unknown kind.
std::optional<ui::Color> kind_color(std::string_view kind) {
    if (kind == kGeneral) return ui::colors::deep_blue;
    if (kind == kMargin) return ui::colors::violet;
    if (kind == kShort) return ui::colors::dark_green;
    if (kind == kFutures) return ui::colors::red;
    return std::nullopt;
}

void warn(const std::string& text, const std::string& title = "注意") {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

// Clears a grid and gives it its header row and 25 empty rows.
void set_grid_head(ui::Grid& g, std::initializer_list<const char*> heads) {
    g.clear();
    g.set_row_height(0, kHeadHeight);
    int c = 0;
    for (const char* head : heads) {
        g.set_text_matrix(0, c, head);
        g.set_cell_alignment(0, c++, ui::CellAlign::center_center);
    }
    g.set_rows(kShownRows + 1);
    for (int r = 1; r <= kShownRows; ++r) g.set_row_height(r, kRowHeight);
}

// A grid of n rows below its header, never fewer than 25.
void size_grid(ui::Grid& g, int n) {
    if (n > kShownRows) g.set_rows(n + 1);
    for (int r = 1; r <= n; ++r) g.set_row_height(r, kRowHeight);
}

// A text cell of a grid with its colours and alignment.
void put_cell(ui::Grid& g, int r, int c, const std::string& text, std::optional<ui::Color> fore,
              ui::CellAlign align = ui::CellAlign::general, std::optional<ui::Color> back = std::nullopt) {
    g.set_text_matrix(r, c, text);
    if (fore) g.set_cell_fore_color(r, c, *fore);
    if (back) g.set_cell_back_color(r, c, *back);
    if (align != ui::CellAlign::general) g.set_cell_alignment(r, c, align);
}

// "買進" / "賣出" of a side, red and green.
void put_side(ui::Grid& g, int r, int c, std::string_view bs, std::optional<ui::Color> back = std::nullopt) {
    const bool buy = bs == kBuy, sell = bs == kSell;
    if (!buy && !sell) return;
    put_cell(g, r, c, buy ? "買進" : "賣出", buy ? ui::colors::red : ui::colors::dark_green,
             ui::CellAlign::center_center, back);
}

// The kind filter of a tab's product and kind options.
KindFilter kind_filter(ui::OptionButton& stock, ui::OptionButton& futures,
                       std::initializer_list<ui::OptionButton*> kinds) {
    KindFilter f;
    if (stock.value()) f.product = Product::stock;
    else if (futures.value()) f.product = Product::futures;
    for (ui::OptionButton* o : kinds)
        if (o->value()) f.stock_kind = o->caption();
    return f;
}

void style_frame(ui::Frame& f, ui::Color back, ui::Color caption) {
    f.set_back_color(back);
    f.set_fore_color(caption);
}

}  // namespace

F_operation::F_operation()
    : ui::Form("F_operation", ui::FormKind::document),
      SSTab1{*this, "SSTab1", 3, {240, 120, 14775, 9615}},
      Frame1{SSTab1.page(0), "Frame1", "股票買賣輸入", on_page(360, 660, 2535, 3780)},
      C_date{Frame1, "C_date", "930112", {1020, 270, 1395, 330}},
      Op_stk{Frame1, "Op_stk", "股票", {1020, 705, 675, 255}},
      Op_fex{Frame1, "Op_fex", "期貨", {1740, 705, 675, 255}},
      T_stk{Frame1, "T_stk", {1020, 1050, 1035, 300}},
      C_find{Frame1, "C_find", "F", {2100, 1050, 315, 300}},
      L_stkname{Frame1, "L_stkname", "", {1020, 1395, 1395, 255}},
      Combo1{Frame1, "Combo1", {1020, 1695, 1395, 300}, ui::ComboStyle::dropdown_list},
      Frame_bs{Frame1, "Frame_bs", "", {1020, 2055, 1455, 300}},
      Op_buy{Frame_bs, "Op_buy", "買進", {0, 20, 675, 255}},
      Op_sale{Frame_bs, "Op_sale", "賣出", {720, 20, 675, 255}},
      T_price{Frame1, "T_price", {1020, 2430, 1395, 300}},
      T_qty{Frame1, "T_qty", {1020, 2790, 1035, 300}},
      L_unit{Frame1, "L_unit", "張", {2100, 2820, 315, 255}},
      C_ok{Frame1, "C_ok", "確定", {240, 3240, 975, 375}},
      C_cancle{Frame1, "C_cancle", "取消", {1320, 3240, 975, 375}},
      Frame_stk_rate{SSTab1.page(0), "Frame_stk_rate", "股票", on_page(360, 4500, 2535, 2265)},
      Frame_fex_rate{SSTab1.page(0), "Frame_fex_rate", "期貨", on_page(360, 6825, 2535, 1980)},
      C_re_cucl{SSTab1.page(0), "C_re_cucl", "資料重算", on_page(360, 8880, 2535, 375)},
      Label8{SSTab1.page(0), "Label8", "庫存股票", on_page(3120, 720, 1200, 255)},
      Shape1{SSTab1.page(0), "Shape1", ui::ShapeKind::rectangle, on_page(4380, 660, 10305, 360)},
      L_stk_amt{SSTab1.page(0), "L_stk_amt", "", on_page(6060, 720, 1320, 255)},
      L_stk_ern{SSTab1.page(0), "L_stk_ern", "", on_page(8580, 720, 1200, 255)},
      L_fex_amt{SSTab1.page(0), "L_fex_amt", "", on_page(10860, 720, 1200, 255)},
      L_fex_ern{SSTab1.page(0), "L_fex_ern", "", on_page(13260, 720, 1080, 255)},
      L_wait{SSTab1.page(0), "L_wait", "資料重整中,請稍待.......", on_page(4440, 690, 4200, 285)},
      MSF1{SSTab1.page(0), "MSF1", on_page(3120, 960, 11175, 8295)},
      C_delete{SSTab1.page(0), "C_delete", "刪除選擇資料", on_page(12975, 9285, 1320, 375)},
      Frame_h_period{SSTab1.page(1), "Frame_h_period", "期間", on_page(360, 720, 2535, 1020)},
      Frame_h_product{SSTab1.page(1), "Frame_h_product", "交易商品", on_page(360, 1860, 2535, 600)},
      Frame_h_kind{SSTab1.page(1), "Frame_h_kind", "操作種類", on_page(360, 2580, 2535, 900)},
      Frame_h_bs{SSTab1.page(1), "Frame_h_bs", "買進賣出", on_page(360, 3600, 2535, 600)},
      Frame_h_order{SSTab1.page(1), "Frame_h_order", "排序", on_page(360, 4320, 2535, 600)},
      C_dte1{Frame_h_period, "C_dte1", "930112", {1020, 240, 1395, 330}},
      C_dte2{Frame_h_period, "C_dte2", "930112", {1020, 615, 1395, 330}},
      Option1{Frame_h_product, "Option1", "全部", {120, 270, 780, 255}},
      Option2{Frame_h_product, "Option2", "股票", {900, 270, 780, 255}},
      Option3{Frame_h_product, "Option3", "期貨", {1680, 270, 780, 255}},
      Option4{Frame_h_kind, "Option4", "全部", {120, 270, 780, 255}},
      Option5{Frame_h_kind, "Option5", "一般", {120, 570, 780, 255}},
      Option6{Frame_h_kind, "Option6", "融資", {900, 570, 780, 255}},
      Option7{Frame_h_kind, "Option7", "融券", {1680, 570, 780, 255}},
      Option8{Frame_h_bs, "Option8", "全部", {120, 270, 780, 255}},
      Option9{Frame_h_bs, "Option9", "買進", {900, 270, 780, 255}},
      Option10{Frame_h_bs, "Option10", "賣出", {1680, 270, 780, 255}},
      Option11{Frame_h_order, "Option11", "依種類", {120, 270, 1100, 255}},
      Option12{Frame_h_order, "Option12", "依日期", {1260, 270, 1100, 255}},
      C_sql{SSTab1.page(1), "C_sql", "查詢", on_page(360, 5040, 2535, 375)},
      Label11{SSTab1.page(1), "Label11", "查詢結果", on_page(3120, 720, 1200, 255)},
      MSF2{SSTab1.page(1), "MSF2", on_page(3120, 960, 11235, 8295)},
      Frame_c_period{SSTab1.page(2), "Frame_c_period", "期間", on_page(360, 720, 2535, 1020)},
      Frame_c_product{SSTab1.page(2), "Frame_c_product", "交易商品", on_page(360, 1860, 2535, 600)},
      Frame_c_kind{SSTab1.page(2), "Frame_c_kind", "操作種類", on_page(360, 2580, 2535, 900)},
      Frame_c_order{SSTab1.page(2), "Frame_c_order", "排序", on_page(360, 3600, 2535, 600)},
      C_dte31{Frame_c_period, "C_dte31", "930112", {1020, 240, 1395, 330}},
      C_dte32{Frame_c_period, "C_dte32", "930112", {1020, 615, 1395, 330}},
      Option31{Frame_c_product, "Option31", "全部", {120, 270, 780, 255}},
      Option32{Frame_c_product, "Option32", "股票", {900, 270, 780, 255}},
      Option33{Frame_c_product, "Option33", "期貨", {1680, 270, 780, 255}},
      Option34{Frame_c_kind, "Option34", "全部", {120, 270, 780, 255}},
      Option35{Frame_c_kind, "Option35", "一般", {120, 570, 780, 255}},
      Option36{Frame_c_kind, "Option36", "融資", {900, 570, 780, 255}},
      Option37{Frame_c_kind, "Option37", "融券", {1680, 570, 780, 255}},
      Option13{Frame_c_order, "Option13", "依沖抵日期", {120, 270, 1200, 255}},
      Option14{Frame_c_order, "Option14", "依種類", {1380, 270, 1000, 255}},
      C_sql3{SSTab1.page(2), "C_sql3", "查詢", on_page(360, 4320, 2535, 375)},
      C_excel{SSTab1.page(2), "C_excel", "輸出至Excel檔案", on_page(360, 8880, 2535, 375)},
      Label49{SSTab1.page(2), "Label49", "操作績效", on_page(3120, 720, 1200, 255)},
      Shape2{SSTab1.page(2), "Shape2", ui::ShapeKind::rectangle, on_page(4380, 660, 10335, 360)},
      L_stk_ttl_amt{SSTab1.page(2), "L_stk_ttl_amt", "", on_page(6360, 720, 1200, 255)},
      L_stk_ttl_ern{SSTab1.page(2), "L_stk_ttl_ern", "", on_page(8730, 720, 1080, 255)},
      L_fex_ttl_amt{SSTab1.page(2), "L_fex_ttl_amt", "", on_page(11190, 720, 1080, 255)},
      L_fex_ttl_ern{SSTab1.page(2), "L_fex_ttl_ern", "", on_page(13440, 720, 960, 255)},
      MSF3{SSTab1.page(2), "MSF3", on_page(3120, 960, 11175, 8295)} {
    set_caption("個人股票管理");
    set_client_size(15240, 9990);
    SSTab1.set_tab_caption(0, "庫存股票及買賣輸入");
    SSTab1.set_tab_caption(1, "歷史成交記錄");
    SSTab1.set_tab_caption(2, "操作績效估算");

    // Captions of the entry rows and of the two summary lines.
    auto label = [&](ui::Container& in, const char* caption, ui::Rect r) -> ui::Label& {
        ui::Label& l = add<ui::Label>(in, "Label", caption, r);
        l.set_transparent(true);
        return l;
    };
    const char* entry_rows[] = {"異動日期", "交易商品", "股票代號", "操作種類", "買進賣出", "價　　格", "數　　量"};
    const double entry_tops[] = {315, 705, 1080, 1740, 2085, 2460, 2820};
    for (int i = 0; i < 7; ++i) label(Frame1, entry_rows[i], {120, entry_tops[i], 855, 255});
    for (ui::Frame* f : {&Frame_h_period, &Frame_c_period}) {
        label(*f, "異動日期", {120, 285, 855, 255});
        label(*f, "至", {600, 660, 300, 255});
    }
    struct Caption {
        const char* text;
        double left, width;
    };
    for (const Caption c : {Caption{"目前投資", 4440, 780},
                            {"股票金額", 5235, 810},
                            {"元／", 7395, 390},
                            {"暫估盈虧", 7800, 780},
                            {"元", 9795, 240},
                            {"期貨金額", 10050, 810},
                            {"元／", 12075, 390},
                            {"暫估盈虧", 12480, 780},
                            {"元", 14355, 240}})
        label(SSTab1.page(0), c.text, on_page(c.left, 720, c.width, 255));
    for (const Caption c : {Caption{"統計本表", 4440, 780},
                            {"股票交易金額", 5220, 1140},
                            {"元／", 7560, 390},
                            {"統計盈虧", 7950, 780},
                            {"元", 9810, 240},
                            {"期貨交易金額", 10050, 1140},
                            {"元／", 12270, 390},
                            {"統計盈虧", 12660, 780},
                            {"元", 14400, 240}})
        label(SSTab1.page(2), c.text, on_page(c.left, 720, c.width, 255));
    for (ui::Label* l : {&Label8, &Label11, &Label49}) {
        l->set_transparent(true);
        l->set_fore_color(ui::colors::red);
        l->set_font_bold(true);
    }
    for (ui::Label* l : {&L_stk_amt, &L_stk_ern, &L_fex_amt, &L_fex_ern, &L_stk_ttl_amt, &L_stk_ttl_ern, &L_fex_ttl_amt,
                         &L_fex_ttl_ern}) {
        l->set_transparent(true);
        l->set_alignment(ui::Align::right);
        l->set_fore_color(ui::colors::red);
    }
    L_stkname.set_transparent(true);
    L_unit.set_transparent(true);
    L_wait.set_back_color(ui::colors::red);
    L_wait.set_fore_color(ui::colors::white);
    L_wait.bring_to_front();
    Frame_bs.set_border(false);

    // Look.
    for (ui::Frame* f : {&Frame1, &Frame_h_period, &Frame_h_product, &Frame_h_kind, &Frame_h_bs, &Frame_h_order,
                         &Frame_c_period, &Frame_c_product, &Frame_c_kind, &Frame_c_order, &Frame_bs})
        style_frame(*f, ui::colors::white, ui::colors::red);
    style_frame(Frame_stk_rate, ui::colors::pale_yellow, ui::colors::violet);
    style_frame(Frame_fex_rate, ui::colors::light_green, ui::colors::dark_green);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&T_stk, &T_price, &T_qty, &Combo1})
        c->set_back_color(ui::colors::peach);
    for (ui::CommandButton* b : {&C_date, &C_dte1, &C_dte2, &C_dte31, &C_dte32})
        b->set_back_color(ui::colors::light_yellow);
    for (ui::CommandButton* b : {&C_ok, &C_sql, &C_sql3}) b->set_back_color(ui::colors::pale_cyan);
    C_cancle.set_back_color(ui::colors::lavender);
    C_delete.set_back_color(ui::colors::light_pink);
    C_delete.set_enabled(false);
    Op_stk.set_value(true);
    Op_buy.set_value(true);
    Option1.set_value(true);
    Option4.set_value(true);
    Option8.set_value(true);
    Option11.set_value(true);
    Option31.set_value(true);
    Option34.set_value(true);
    Option13.set_value(true);
    for (ui::OptionButton* o : {&Option4, &Option5, &Option6, &Option7, &Option34, &Option35, &Option36, &Option37})
        o->set_enabled(false);
    build_rate_frames();

    Op_stk.on_click = [this] { Op_stk_Click(); };
    Op_fex.on_click = [this] { Op_fex_Click(); };
    Option1.on_click = [this] { Option1_Click(); };
    Option3.on_click = [this] { Option1_Click(); };
    Option2.on_click = [this] { Option2_Click(); };
    Option31.on_click = [this] { Option31_Click(); };
    Option33.on_click = [this] { Option31_Click(); };
    Option32.on_click = [this] { Option32_Click(); };
    T_price.on_change = [this] { T_price_Change(); };
    T_qty.on_change = [this] { T_qty_Change(); };
    T_price.on_key_press = [this](int& k) { T_price_KeyPress(k); };
    T_qty.on_key_press = [this](int& k) { T_qty_KeyPress(k); };
    T_stk.on_key_press = [this](int& k) { T_stk_KeyPress(k); };
    C_find.on_click = [this] { C_find_Click(); };
    for (ui::CommandButton* b : {&C_date, &C_dte1, &C_dte2, &C_dte31, &C_dte32})
        b->on_click = [b] { reports::pick_query_date(*b); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
    MSF1.on_click = [this] { MSF1_Click(); };
    C_delete.on_click = [this] { C_delete_Click(); };
    C_re_cucl.on_click = [this] { C_re_cucl_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_sql.on_click = [this] { C_sql_Click(); };
    C_sql3.on_click = [this] { C_sql3_Click(); };
    C_excel.on_click = [this] { C_excel_Click(); };
}

F_operation::~F_operation() = default;

void F_operation::build_rate_frames() {
    constexpr double pitch = 285, first = 270;
    int row[2] = {0, 0};
    for (int i = 0; i < kRateCount; ++i) {
        const RateBox& box = kRateBoxes[static_cast<std::size_t>(i)];
        ui::Frame& frame = box.stock ? Frame_stk_rate : Frame_fex_rate;
        const double y = first + pitch * row[box.stock ? 0 : 1]++;
        const ui::Color caption = box.stock ? ui::colors::violet : ui::colors::dark_green;
        for (auto [text, r] : {std::pair{box.label, ui::Rect{120, y + 15, 1395, 255}},
                               std::pair{box.unit, ui::Rect{2220, y + 15, 255, 255}}}) {
            ui::Label& l = add<ui::Label>(frame, "Label", text, r);
            l.set_transparent(true);
            l.set_fore_color(caption);
        }
        ui::TextBox& t = add<ui::TextBox>(frame, box.name, ui::Rect{1530, y, 660, 270});
        t.set_back_color(ui::colors::white);
        t.on_change = [this, i] { rate_changed(i); };
        rate_boxes_.push_back(&t);
    }
}

RateTexts F_operation::rate_texts() const {
    RateTexts t;
    for (int i = 0; i < kRateCount; ++i)
        t[static_cast<std::size_t>(i)] = rate_boxes_[static_cast<std::size_t>(i)]->text();
    return t;
}

// ---- load and unload ----------------------------------------------------

void F_operation::Form_Load() {
    const platform::LocalDateTime now = platform::clock().now();
    C_date.set_caption(common::picked_text({now.year(), now.month(), now.day()}));
    L_wait.set_visible(false);

    RateTexts rates = initial_rates();
    try {
        rates = read_rates(db::folders().native_data_file("rates.inf").string());
    } catch (const std::exception& e) {
        warn("rates.inf 無法讀取，費率使用預設值：" + db::logged_message(e));
        rates_unread_ = true;
    }
    loading_rates_ = true;
    for (int i = 0; i < kRateCount; ++i) rate_box(i).set_text(rates[static_cast<std::size_t>(i)]);
    loading_rates_ = false;

    const double hold_widths[kHoldCols] = {1600, 1400, 750, 750, 950, 950, 850, 850, 950, 800, 950};
    const double hist_widths[kHistCols] = {2000, 1800, 1200, 1100, 1250, 1250, 1100, 1100};
    const double cls_widths[kClsCols] = {1400, 1300, 750, 750, 950, 850, 1400, 950, 750, 750, 950};
    struct Shape {
        ui::Grid& grid;
        int cols;
        const double* widths;
    };
    for (const Shape& s : {Shape{MSF1, kHoldCols, hold_widths}, Shape{MSF2, kHistCols, hist_widths},
                           Shape{MSF3, kClsCols, cls_widths}}) {
        s.grid.set_cols(s.cols);
        s.grid.set_rows(kShownRows + 1);
        s.grid.set_fixed_rows(1);
        s.grid.set_fixed_cols(1);
        for (int c = 0; c < s.cols; ++c) s.grid.set_col_width(c, s.widths[c]);
    }
    // The largest grid font from 9 points down (to 7) that shows the widest
    // text of each column whole.
    MSF1.fit_font(kGridFont, {{0, "　2330 台積電"},
                              {1, "107/06/25　#12"},
                              {4, "1234.55"},
                              {8, "18,001,500"},
                              {9, "999,999"},
                              {10, "18,001,500"}});
    MSF2.fit_font(kGridFont, {{0, "107/06/25　#12"}, {1, "　2330 台積電"}, {5, "1234.55"}});
    MSF3.fit_font(kGridFont, {{0, "107/06/25　#12"}, {1, "　206 台指期06"}, {6, "1070625　#12"}, {10, "-1,800,150"}});
    for (const char* kind : {"一般", "融資", "融券"}) Combo1.add_item(kind);
    Combo1.set_list_index(0);

    try {
        db::Connection comb = db::open_db(db::Database::comb);
        if (const auto span = trade_date_span(comb)) {
            C_dte1.set_caption(span->first);
            C_dte31.set_caption(span->first);
            C_dte2.set_caption(span->second);
            C_dte32.set_caption(span->second);
        }
    } catch (const std::exception& e) {
        warn("交易資料無法讀取：" + db::logged_message(e), "錯誤");
    }
    SSTab1.set_tab(0);
    show_holdings();
    set_hist_head();
    set_cls_head();
}

void F_operation::Form_Unload(bool& cancel) {
    (void)cancel;
    save_rates(true);
}

// ---- rates --------------------------------------------------------------

void F_operation::rate_changed(int index) {
    if (loading_rates_) return;
    rates_unread_ = false;
    numeric_check(rate_box(index));
    save_rates(false);
}

std::vector<std::string> F_operation::save_at_close() {
    // A file that could not be read stays as it is until a rate is changed.
    if (rates_unread_) return {};
    try {
        write_rates(db::folders().native_data_file("rates.inf").string(), rate_texts());
        rates_write_failed_ = false;
    } catch (const std::exception& e) {
        rates_write_failed_ = true;
        return {"費率無法存入 rates.inf：" + common::save_error_text(e, db::folders().data_file("rates.inf"))};
    }
    return {};
}

void F_operation::save_rates(bool at_unload) {
    const bool failed_before = rates_write_failed_;
    const std::vector<std::string> problems = save_at_close();
    // Told once while the file stays unwritable, and again at closing.
    if (!problems.empty() && (!failed_before || at_unload)) warn(problems.front(), "錯誤");
}

// ---- entry aids ---------------------------------------------------------

void F_operation::Op_stk_Click() {
    Combo1.set_enabled(true);
    L_unit.set_caption("張");
}

void F_operation::Op_fex_Click() {
    Combo1.set_enabled(false);
    L_unit.set_caption("口");
}

void F_operation::Option1_Click() {
    for (ui::OptionButton* o : {&Option4, &Option5, &Option6, &Option7}) o->set_enabled(false);
}
void F_operation::Option2_Click() {
    for (ui::OptionButton* o : {&Option4, &Option5, &Option6, &Option7}) o->set_enabled(true);
}
void F_operation::Option31_Click() {
    for (ui::OptionButton* o : {&Option34, &Option35, &Option36, &Option37}) o->set_enabled(false);
}
void F_operation::Option32_Click() {
    for (ui::OptionButton* o : {&Option34, &Option35, &Option36, &Option37}) o->set_enabled(true);
}

void F_operation::numeric_check(ui::TextBox& box) {
    const std::string t = box.text();
    if (t.empty() || is_plain_decimal(t)) return;
    warn("必須為數字!!");
    box.set_focus();
}

void F_operation::T_price_Change() { numeric_check(T_price); }
void F_operation::T_qty_Change() { numeric_check(T_qty); }

void F_operation::T_price_KeyPress(int& key_ascii) {
    if (key_ascii == 13) T_qty.set_focus();
}
void F_operation::T_qty_KeyPress(int& key_ascii) {
    if (key_ascii == 13) C_ok.set_focus();
}

void F_operation::T_stk_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    std::optional<app::FoundStock> found;
    try {
        found = app::find_stk(T_stk.text(), db::Database::comb);
    } catch (const std::exception& e) {
        warn("股票資料無法讀取：" + db::logged_message(e), "錯誤");
        T_stk.set_focus();
        return;
    }
    if (!found) {
        warn("股票代號或名稱錯誤!!");
        T_stk.set_focus();
        return;
    }
    L_stkname.set_caption(common::trim(found->stk_name));
    T_price.set_focus();
}

void F_operation::C_find_Click() {
    common::dialog_vars().picked_stk.clear();
    if (ui::is_form_registered("F_sel_stock2")) ui::show_form_modal("F_sel_stock2");
    const std::string picked = common::dialog_vars().picked_stk;
    T_stk.set_text(common::trim(common::left_chars(picked, 4)));
    L_stkname.set_caption(common::trim(common::mid_chars(picked, 6, 10)));
    T_price.set_focus();
}

void F_operation::clear_entry() {
    T_stk.set_text("");
    T_price.set_text("");
    T_qty.set_text("");
    L_stkname.set_caption("");
    T_stk.set_focus();
}

void F_operation::C_cancle_Click() { clear_entry(); }

// ---- trade entry --------------------------------------------------------

void F_operation::C_ok_Click() {
    const bool futures = Op_fex.value();
    const std::string key = caption_key(C_date.caption());
    const std::string code = T_stk.text();
    if ((!futures && code.empty()) || T_price.text().empty() || T_qty.text().empty()) {
        warn("資料不完整!!");
        return;
    }
    if (futures && !is_futures_code(code)) {
        warn("期貨代號錯誤!!");
        return;
    }

    std::optional<std::string> name;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        if (const auto v = db::stock_name(comb, code)) name = common::trim(*v);
    } catch (const std::exception& e) {
        warn("股票資料無法讀取：" + db::logged_message(e), "錯誤");
        return;
    }
    if (!name) {
        warn("股票代號或名稱錯誤!!");
        return;
    }
    L_stkname.set_caption(*name);

    // Exact amounts, the rates and a chosen side and kind, before anything is asked.
    const auto price = parse_decimal(T_price.text(), kPriceDecimals);
    const auto qty = parse_decimal(T_qty.text(), kQtyDecimals);
    const RateTexts rates = rate_texts();
    const std::string kind = futures ? std::string(kFutures) : Combo1.text();
    auto refuse = [](const std::string& text, ui::Control& focus) {
        warn(text);
        focus.set_focus();
    };
    if (!is_plain_decimal(T_price.text())) return refuse("必須為數字!!", T_price);
    if (!price) return refuse("價格最多只能有四位小數!!", T_price);
    if (!is_plain_decimal(T_qty.text())) return refuse("必須為數字!!", T_qty);
    if (!qty || *qty == 0) return refuse("數量必須大於 0，且最多只能有三位小數!!", T_qty);
    if (const auto bad = first_bad_rate(rates))
        return refuse(std::string(kRateBoxes[static_cast<std::size_t>(*bad)].label) + "必須為數字!!", rate_box(*bad));
    if (!Op_buy.value() && !Op_sale.value()) return refuse("請選擇買進或賣出!!", Op_buy);
    if (kind != kGeneral && kind != kMargin && kind != kShort && kind != kFutures)
        return refuse("請選擇操作種類!!", Combo1);

    const bool buy = Op_buy.value();
    const std::string screen = screen_date(key);
    const std::string price_text = decimal_text(*price, kPriceDecimals);
    const std::string qty_text = decimal_text(*qty, kQtyDecimals);
    std::string ask = slashed_date(screen) + " ";
    if (futures) {
        ask += *name + (buy ? " 買進 " : " 賣出 ") + price_text + "點  " + qty_text + "口";
    } else {
        ask += (kind == kGeneral ? std::string("普") : kind) + (buy ? "買 " : "賣 ") + common::trim(code) + *name +
               " " + price_text + "元  " + qty_text + "張";
    }
    if (ui::message_box(ask, ui::Buttons::yes_no, ui::Icon::none, "確認") != ui::Button::yes) return;

    Trade t;
    t.trd_date = key;
    t.stk_no = code;
    t.kind = kind;
    t.bs = std::string(buy ? kBuy : kSell);
    t.price = *price;
    t.qty = *qty;
    t.rates = rates_for_trade(rates, kind, code);
    EntryResult result;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        result = enter_trade(comb, t);
    } catch (const std::exception& e) {
        warn("交易未存入：" + db::logged_message(e), "錯誤");
        return;
    }
    if (result.end != Dispatch::written && (result.refused_date != t.trd_date || result.refused_seq != result.seq))
        return warn(refusal_text({result.end, result.refused_date, result.refused_seq}), "錯誤");
    switch (result.end) {
    case Dispatch::written: break;
    case Dispatch::no_lot: return warn(code + *name + "無庫存數量!!", "錯誤");
    case Dispatch::over_sell: return warn("賣出數量大於庫存數量!!", "錯誤");
    case Dispatch::over_cover: return warn("回補數量大於庫存數量!!", "錯誤");
    case Dispatch::no_rule: return warn("交易種類錯誤，未存入!!", "錯誤");
    }
    clear_entry();
    show_holdings();
    T_stk.set_focus();
}

// ---- holdings -----------------------------------------------------------

void F_operation::set_hold_head() {
    set_grid_head(MSF1, {"股票/期貨", "交易日期 / 序號", "種　類", "買　賣", "購入價格", "目前價格", "購入數量",
                         "剩餘數量", "帳面成本", "手續費", "實際成本"});
}

void F_operation::fill_hold_row(int r, const Holding& h) {
    const Trade& lot = h.lot;
    auto put = [&](int c, const std::string& text, ui::Color fore, ui::CellAlign align = ui::CellAlign::general) {
        MSF1.set_text_matrix(r, c, text);
        if (fore) MSF1.set_cell_fore_color(r, c, fore);
        if (align != ui::CellAlign::general) MSF1.set_cell_alignment(r, c, align);
        if (c > 0 && h.losing) MSF1.set_cell_back_color(r, c, ui::colors::pale_yellow);
    };
    const auto kind = kind_color(lot.kind);
    put(0, "　" + lot.stk_no + " " + h.stk_name, ui::colors::white, ui::CellAlign::left_center);
    if (kind) MSF1.set_cell_back_color(r, 0, *kind);
    put(1, trade_key_text(lot.trd_date, lot.seq), 0, ui::CellAlign::center_center);
    put(2, lot.kind, kind.value_or(0), ui::CellAlign::center_center);
    const bool buy = lot.bs == kBuy, sell = lot.bs == kSell;
    put(3,
        buy    ? "買進"
        : sell ? "賣出"
               : "",
        buy ? ui::colors::red : ui::colors::dark_green, ui::CellAlign::center_center);
    put(4, decimal_text(lot.price, kPriceDecimals), kBrown);
    put(5, h.close ? common::number_text(*h.close) : kNoPrice, ui::colors::violet);
    put(6, decimal_text(lot.qty, kQtyDecimals), kBrown);
    put(7, decimal_text(lot.now_qty, kQtyDecimals), ui::colors::red);
    put(8, common::format_number(h.book, kMoney), ui::colors::red);
    put(9, common::format_number(h.fee, "###,##0"), ui::colors::violet);
    put(10, h.actual ? common::format_number(*h.actual, kMoney) : "", ui::colors::red);
}

void F_operation::show_holdings() {
    set_hold_head();
    hold_rows_.assign(1, HoldRow{});
    C_delete.set_enabled(false);
    Holdings h;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Connection user = db::open_db(db::Database::user);
        h = read_holdings(comb, user);
    } catch (const std::exception& e) {
        warn("庫存資料無法讀取：" + db::logged_message(e), "錯誤");
    }
    const int n = static_cast<int>(h.lots.size());
    MSF1.set_redraw(false);
    size_grid(MSF1, n);
    for (int r = 1; r <= n; ++r) {
        const Holding& lot = h.lots[static_cast<std::size_t>(r - 1)];
        fill_hold_row(r, lot);
        hold_rows_.push_back({trade_key_text(lot.lot.trd_date, lot.lot.seq), lot.lot, lot.whole()});
    }
    MSF1.set_redraw(true);

    L_stk_amt.set_caption(common::format_number(h.stk_amt, kMoney));
    L_fex_amt.set_caption(common::format_number(h.fex_amt, kMoney));
    for (auto [label, value] : {std::pair{&L_stk_ern, h.stk_ern}, std::pair{&L_fex_ern, h.fex_ern}}) {
        label->set_caption(common::format_number(value, kMoney));
        label->set_fore_color(value >= 0 ? ui::colors::red : ui::colors::dark_green);
    }
}

void F_operation::MSF1_Click() {
    const int r = MSF1.row();
    const bool whole =
        r > 0 && r < static_cast<int>(hold_rows_.size()) && hold_rows_[static_cast<std::size_t>(r)].whole;
    C_delete.set_enabled(whole);
}

void F_operation::C_delete_Click() {
    const int r = MSF1.row();
    if (r <= 0 || r >= static_cast<int>(hold_rows_.size())) return;
    const HoldRow row = hold_rows_[static_cast<std::size_t>(r)];
    if (row.key.empty() || !row.whole) return;
    if (ui::message_box("確定刪除 " + row.key + "資料?", ui::Buttons::yes_no, ui::Icon::none, "刪除") !=
        ui::Button::yes)
        return;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        if (!delete_whole_lot(comb, row.lot)) warn(row.key + " 已有沖抵記錄或已不存在，未刪除!!", "錯誤");
    } catch (const std::exception& e) {
        warn("資料未刪除：" + db::logged_message(e), "錯誤");
    }
    show_holdings();
}

void F_operation::C_re_cucl_Click() {
    C_re_cucl.set_enabled(false);
    if (ui::message_box("確定重整資料?", ui::Buttons::yes_no, ui::Icon::none, "注意") == ui::Button::yes)
        rebuild_book();
    C_re_cucl.set_enabled(true);
}

// ---- the history, the closed-trade report and the rebuild ----------------

// ---- rebuild ------------------------------------------------------------

void F_operation::rebuild_book() {
    L_wait.set_visible(true);
    ui::do_events();
    const platform::LocalDateTime now = platform::clock().now();
    bool rebuilt = false;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        save_book_copy(comb, db::folders().native_data_file(book_copy_name(now.year(), now.month(), now.day(),
                                                                           now.hour(), now.minute(), now.second())));
        if (const auto refused = rebuild_trades(comb)) warn(refusal_text(*refused), "錯誤");
        else rebuilt = true;
    } catch (const std::exception& e) {
        warn("資料重整時發生錯誤：" + db::logged_message(e), "錯誤");
    }
    if (rebuilt) {
        clear_entry();
        show_holdings();
    } else {
        warn("資料有誤,重整失敗", "錯誤");
        show_holdings();
    }
    T_stk.set_focus();
    L_wait.set_visible(false);
}
void F_operation::set_hist_head() {
    set_grid_head(MSF2,
                  {"入帳日期 / 序號", "股票/期貨", "種　類", "買　賣", "價　格", "目前價格", "入帳數量", "目前數量"});
}

void F_operation::show_trade_hist() {
    set_hist_head();
    HistoryQuery q;
    q.first = caption_key(C_dte1.caption());
    q.last = caption_key(C_dte2.caption());
    q.kinds = kind_filter(Option2, Option3, {&Option4, &Option5, &Option6, &Option7});
    if (Option9.value()) q.bs = kBuy;
    else if (Option10.value()) q.bs = kSell;
    q.by_kind = Option11.value();
    std::vector<HistoryRow> rows;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Connection user = db::open_db(db::Database::user);
        rows = read_history(comb, user, q);
    } catch (const std::exception& e) {
        warn("交易資料無法讀取：" + db::logged_message(e), "錯誤");
    }
    const int n = static_cast<int>(rows.size());
    MSF2.set_redraw(false);
    size_grid(MSF2, n);
    for (int r = 1; r <= n; ++r) {
        const HistoryRow& h = rows[static_cast<std::size_t>(r - 1)];
        const Trade& t = h.trade;
        const auto kind = kind_color(t.kind);
        put_cell(MSF2, r, 0, trade_key_text(t.trd_date, t.seq), ui::colors::white, ui::CellAlign::center_center, kind);
        put_cell(MSF2, r, 1, "　" + t.stk_no + " " + h.stk_name, std::nullopt, ui::CellAlign::left_center);
        put_cell(MSF2, r, 2, t.kind, kind, ui::CellAlign::center_center);
        put_side(MSF2, r, 3, t.bs);
        put_cell(MSF2, r, 4, decimal_text(t.price, kPriceDecimals), kBrown);
        put_cell(MSF2, r, 6, decimal_text(t.qty, kQtyDecimals), kBrown);
        put_cell(MSF2, r, 7, decimal_text(t.now_qty, kQtyDecimals), ui::colors::red);
        put_cell(MSF2, r, 5, h.close ? common::number_text(*h.close) : kNoPrice, ui::colors::violet);
    }
    MSF2.set_redraw(true);
    C_delete.set_enabled(false);
}

void F_operation::C_sql_Click() {
    C_sql.set_enabled(false);
    show_trade_hist();
    C_sql.set_enabled(true);
}

void F_operation::set_cls_head() {
    set_grid_head(MSF3, {"交易日期 / 序號", "股票/期貨", "種　類", "買　賣", "價　格", "沖抵數量", "沖抵對象",
                         "購入價格", "種　類", "買　賣", "估計盈虧"});
}

void F_operation::show_cls_profit() {
    set_cls_head();
    ClosedQuery q;
    q.first = caption_key(C_dte31.caption());
    q.last = caption_key(C_dte32.caption());
    q.kinds = kind_filter(Option32, Option33, {&Option34, &Option35, &Option36, &Option37});
    q.by_date = Option13.value();
    ClosedReport report;
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        report = read_closed_report(comb, q);
    } catch (const std::exception& e) {
        warn("交易資料無法讀取：" + db::logged_message(e), "錯誤");
    }
    const int n = static_cast<int>(report.rows.size());
    MSF3.set_redraw(false);
    size_grid(MSF3, n);
    for (int r = 1; r <= n; ++r) {
        const ClosedRow& row = report.rows[static_cast<std::size_t>(r - 1)];
        if (!row.lot) continue;
        const Trade& lot = *row.lot;
        const auto kind = kind_color(row.kind);
        put_cell(MSF3, r, 0, trade_key_text(row.cls_date, row.cls_seq), ui::colors::white, ui::CellAlign::center_center,
                 kind);
        put_cell(MSF3, r, 1, "　" + row.stk_no + " " + row.stk_name, std::nullopt, ui::CellAlign::left_center);
        put_cell(MSF3, r, 2, row.kind, kind, ui::CellAlign::center_center);
        put_side(MSF3, r, 3, row.bs);
        put_cell(MSF3, r, 4, decimal_text(row.cls_price, kPriceDecimals), ui::colors::royal_blue);
        put_cell(MSF3, r, 5, decimal_text(row.cls_qty, kQtyDecimals), ui::colors::red);
        put_cell(MSF3, r, 6, screen_date(lot.trd_date) + "　#" + std::to_string(lot.seq), ui::colors::black,
                 ui::CellAlign::center_center, kLilac);
        put_cell(MSF3, r, 7, decimal_text(lot.price, kPriceDecimals), ui::colors::royal_blue, ui::CellAlign::general,
                 kLilac);
        put_cell(MSF3, r, 8, lot.kind, kind_color(lot.kind).value_or(kBrown), ui::CellAlign::center_center, kLilac);
        put_cell(MSF3, r, 9, "", kBrown, ui::CellAlign::center_center, kLilac);
        put_side(MSF3, r, 9, lot.bs, kLilac);
        if (row.estimate)
            put_cell(MSF3, r, 10, common::format_number(row.estimate->profit, "##,###,##0"),
                     row.estimate->profit >= 0 ? ui::colors::red : ui::colors::dark_green);
    }
    MSF3.set_redraw(true);
    C_delete.set_enabled(false);
    L_stk_ttl_amt.set_caption(common::format_number(report.stk_amt, kMoney));
    L_stk_ttl_ern.set_caption(common::format_number(report.stk_ern, kMoney));
    L_fex_ttl_amt.set_caption(common::format_number(report.fex_amt, kMoney));
    L_fex_ttl_ern.set_caption(common::format_number(report.fex_ern, kMoney));
}

void F_operation::C_sql3_Click() {
    C_sql3.set_enabled(false);
    show_cls_profit();
    C_sql3.set_enabled(true);
}

platform::Sheet F_operation::report_sheet() const {
    platform::Sheet sheet;
    int k = 0;
    for (int r = 0; r < MSF3.rows() && !MSF3.text_matrix(r, 0).empty(); ++r, ++k)
        for (int c = 0; c < kClsCols; ++c) sheet.set_text(r + 1, c + 1, MSF3.text_matrix(r, c));
    sheet.set_text(k + 3, 1,
                   "統計本表股票交易金額 " + L_stk_ttl_amt.caption() + "元／統計盈虧 " + L_stk_ttl_ern.caption() +
                       "元　　期貨交易金額 " + L_fex_ttl_amt.caption() + "元／統計盈虧 " + L_fex_ttl_ern.caption() +
                       "元");
    return sheet;
}

void F_operation::C_excel_Click() {
    const auto file = ui::choose_file({.save = true,
                                       .title = "輸出至Excel檔案",
                                       .folder = db::folders().native_data.string(),
                                       .file_name = "操作績效.xlsx",
                                       .filter = "試算表活頁簿|*.xlsx"});
    if (!file) return;
    std::string error;
    if (!platform::write_xlsx(*file, {report_sheet()}, &error)) warn(error, "錯誤");
}

}  // namespace portfolio
