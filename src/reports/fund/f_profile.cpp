#include "reports/fund/f_profile.h"

#include "reports/fund/fund_queries.h"
#include "ui/palette.h"

namespace reports::fund {

namespace {

constexpr double kLeft = 240;
constexpr double kCaptionWidth = 1095;
constexpr double kValueWidth = 1670;  // three captions and three values fill the 8295 of the table

const FrameLayout kLayout{
    .label1 = {240, 180, 1215, 255},
    .t_stk = {1440, 120, 975, 330},
    .c_find = {2400, 120, 375, 375},
    .c_start = {2880, 120, 1215, 375},
    .band = {240, 510, 8295, 375},
    .l_stk = {240, 540, 8295, 330},
};

}  // namespace

F_profile::F_profile() : FundPage("F_profile", "公司基本資料", 8715, 4185, kLayout) {
    auto caption = [this](const char* text, double left, double top, double width, double height) {
        auto l = make_label("Label_cap", text, {left, top, width, height}, ui::colors::black, ui::Align::center,
                            ui::colors::pale_yellow, false);
        l->set_border(true);
        captions.push_back(std::move(l));
    };
    auto value = [this](const char* name, double left, double top, double width, double height, ui::Color fore,
                        ui::Align align) {
        auto l = make_label(name, "", {left, top, width, height}, fore, align, ui::colors::white, false);
        l->set_border(true);
        return l;
    };
    const ui::Color green = ui::colors::dark_green, blue = ui::colors::blue;
    const double x1 = kLeft, v1 = x1 + kCaptionWidth, x2 = v1 + kValueWidth, v2 = x2 + kCaptionWidth,
                 x3 = v2 + kValueWidth, v3 = x3 + kCaptionWidth;
    const double table_width = 3 * (kCaptionWidth + kValueWidth);

    caption("股　本", x1, 900, kCaptionWidth, 375);
    L_val = value("L_val", v1, 900, kValueWidth, 375, ui::colors::red, ui::Align::right);
    L_val->set_caption("億");
    caption("成立日期", x2, 900, kCaptionWidth, 375);
    L_date1 = value("L_date1", v2, 900, kValueWidth, 375, green, ui::Align::center);
    caption("上市日期", x3, 900, kCaptionWidth, 375);
    L_date2 = value("L_date2", v3, 900, kValueWidth, 375, green, ui::Align::center);

    caption("董事長", x1, 1260, kCaptionWidth, 375);
    L_top1 = value("L_top1", v1, 1260, kValueWidth, 375, blue, ui::Align::center);
    caption("總經理", x2, 1260, kCaptionWidth, 375);
    L_top2 = value("L_top2", v2, 1260, kValueWidth, 375, blue, ui::Align::center);
    caption("發言人", x3, 1260, kCaptionWidth, 375);
    L_top3 = value("L_top3", v3, 1260, kValueWidth, 375, blue, ui::Align::center);

    caption("營收比重", x1, 1620, kCaptionWidth, 300);
    L_items = value("L_items", x1, 1905, table_width, 690, ui::colors::dark_red, ui::Align::left);
    L_items->set_back_color(ui::colors::window_background);
    L_items->set_font({});
    L_items->set_fore_color(ui::colors::dark_red);
    L_items->set_word_wrap(true);

    const double half = (table_width - 2 * kCaptionWidth) / 2;
    caption("公司電話", x1, 2580, kCaptionWidth, 375);
    L_tel = value("L_tel", v1, 2580, half, 375, ui::colors::teal, ui::Align::left);
    caption("網　址", v1 + half, 2580, kCaptionWidth, 375);
    L_www = value("L_www", v1 + half + kCaptionWidth, 2580, half, 375, ui::colors::violet, ui::Align::left);

    caption("股務代理", x1, 2940, kCaptionWidth, 375);
    L_take = value("L_take", v1, 2940, table_width - kCaptionWidth, 375, green, ui::Align::left);

    caption("工　廠", x1, 3300, kCaptionWidth, 735);
    L_comp = value("L_comp", v1, 3300, table_width - kCaptionWidth, 735, ui::colors::deep_blue, ui::Align::left);
    L_comp->set_word_wrap(true);
}

bool F_profile::query(db::Connection& c) {
    const auto p = query_profile(c, T_stk.text());
    if (!p) return false;
    L_stk.set_caption(p->code + " " + p->name);
    L_val->set_caption(p->capital + " 億");
    ui::Label* fields[] = {nullptr,      nullptr,      L_date1.get(), L_date2.get(), L_take.get(), L_top1.get(),
                           L_top2.get(), L_top3.get(), L_items.get(), L_tel.get(),   L_www.get(),  L_comp.get()};
    for (std::size_t i = 2; i <= 11; ++i) fields[i]->set_caption(p->fd[i]);
    return true;
}

}  // namespace reports::fund
