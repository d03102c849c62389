#include "radar/editor/dialogs/range_sort_dialog.h"

#include "common/numbers.h"
#include "ui/palette.h"

namespace radar::dialogs {

namespace {

constexpr double kSortWidth = 4200;
constexpr double kSortFieldLeft = 1200;
constexpr int kRows = 8;

const std::vector<std::string> kItems{"開盤價", "最高價",     "最低價",     "收盤價",       "漲跌",     "漲跌幅",
                                      "成交量", "成交金額",   "內盤量",     "外盤量",       "融資增減", "融券增減",
                                      "當沖量", "外資買賣超", "投信買賣超", "自營商買賣超", "進出貨量"};
const std::vector<std::string> kOperators{">=", ">", "=", "<=", "<", "<>"};

std::string operator_digit(const std::string& op) {
    for (std::size_t i = 0; i < kOperators.size(); ++i)
        if (kOperators[i] == op) return std::to_string(i + 1);
    return "1";
}

}  // namespace

F_input13::F_input13() : RadarDialog("F_input13", kSortWidth, rows_height(kRows)) {
    L_title.set_caption("區間條件排序");
    const std::array<const char*, 6> names{"K線數", "條件", "排序", "取前", "位", "日"};
    const std::array<ui::Rect, 6> name_places{ui::Rect{kLabelLeft, row_top(2) + 30, 900, kRowHeight},
                                              {kLabelLeft, row_top(3) + 30, 900, kRowHeight},
                                              {kLabelLeft, row_top(6) + 30, 900, kRowHeight},
                                              {kLabelLeft, row_top(7) + 30, 900, kRowHeight},
                                              {2280, row_top(7) + 30, 400, kRowHeight},
                                              {3000, row_top(0) + 30, 400, kRowHeight}};
    for (std::size_t i = 0; i < L_name.size(); ++i) {
        L_name[i] = std::make_unique<ui::Label>(*this, "L_name(" + std::to_string(i) + ")", names[i], name_places[i]);
        style_label(*L_name[i]);
    }
    const std::array<ui::Rect, 5> par_places{ui::Rect{kSortFieldLeft, row_top(2), 1200, kRowHeight},
                                             {2160, row_top(3), 1800, kRowHeight},
                                             {2160, row_top(5), 1800, kRowHeight},
                                             {kSortFieldLeft, row_top(3), 900, kRowHeight},
                                             {kSortFieldLeft, row_top(5), 900, kRowHeight}};
    for (std::size_t i = 0; i < Cb_par.size(); ++i)
        Cb_par[i] =
            std::make_unique<ui::ComboBox>(*this, "Cb_par(" + std::to_string(i) + ")", par_places[i],
                                           i >= 3 ? ui::ComboStyle::dropdown_list : ui::ComboStyle::dropdown_combo);
    style_label(Label1);
    style_label(Label2);
    Label1.move(kLabelLeft, row_top(0) + 30, 900, kRowHeight);
    Cb1.move(kSortFieldLeft, row_top(0), 1700, kRowHeight);
    Label2.move(kLabelLeft, row_top(1) + 30, 900, kRowHeight);
    Cb2.move(kSortFieldLeft, row_top(1), 2760, kRowHeight);
    Frame1.move(kSortFieldLeft, row_top(4) - 30, 2760, 360);
    Frame2.move(kSortFieldLeft, row_top(6) - 30, 2760, 360);
    Frame1.set_border(false);
    Frame2.set_border(false);
    Frame1.set_back_color(ui::colors::deep_blue);
    Frame2.set_back_color(ui::colors::deep_blue);
    const std::array<const char*, 4> options{"And", "Or", "遞減", "遞增"};
    for (std::size_t i = 0; i < Opt.size(); ++i) {
        ui::Frame& frame = i < 2 ? Frame1 : Frame2;
        const double left = (i == 1 || i == 2) ? 1380 : 0;  // 遞增 left, 遞減 right
        Opt[i] = std::make_unique<ui::OptionButton>(frame, "Opt(" + std::to_string(i) + ")", options[i],
                                                    ui::Rect{left, 30, 1300, kRowHeight});
        style_label(*Opt[i]);
    }
    T_num.move(kSortFieldLeft, row_top(7), 900, kRowHeight);
}

void F_input13::dlg_form_load() {
    fill(Cb1, bars_ago_entries(), " ");
    fill(Cb2, kItems, "進出貨量");
    fill(*Cb_par[0], variable_entries(), "40");
    fill(*Cb_par[3], kOperators, ">=");
    fill(*Cb_par[1], variable_entries(), "0");
    std::vector<std::string> second = variable_entries();
    second.emplace_back(" ");
    fill(*Cb_par[4], kOperators, ">=");
    fill(*Cb_par[2], second, " ");
    Opt[0]->set_value(true);
    Opt[2]->set_value(true);
    T_num.set_text("5");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input13::C_ok_Click() {
    auto& d = dv();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    d.dlg_params[0] = Cb_par[0]->text();
    d.dlg_params[1] = operator_digit(Cb_par[3]->text()) + Cb_par[1]->text();
    d.dlg_params[2] = operator_digit(Cb_par[4]->text()) + Cb_par[2]->text();
    const std::string places = T_num.text();
    d.dlg_params[3] = std::string(Opt[0]->value() ? "0" : "1") + (Opt[2]->value() ? "0" : "1") +
                      (common::is_numeric(places) ? places : "5");
    unload();
}

void F_input13::C_cancle_Click() {
    auto& d = dv();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    for (int i = 0; i < 4; ++i) d.dlg_params[i].clear();
    unload();
}

}  // namespace radar::dialogs
