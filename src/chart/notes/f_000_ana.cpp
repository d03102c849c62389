#include "chart/notes/f_000_ana.h"

#include <optional>

#include "chart/chart_state.h"
#include "chart/notes/index_comment.h"
#include "chart/shell/keyboard.h"
#include "common/dialog_protocol.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace chart {

namespace {

void header_bar(ui::Label& l, ui::Color back) {
    l.set_back_color(back);
    l.set_fore_color(ui::colors::white);
    l.set_alignment(ui::Align::center);
    l.set_font_bold(true);
}

// What the F2 export writes of the board.
std::optional<CommentaryCaptions> board_captions() {
    const F_000_ana* b = ui::find_form<F_000_ana>();
    if (!b) return std::nullopt;
    CommentaryCaptions c;
    c.light = b->L_light.caption();
    c.cci = b->L_cci.caption();
    c.signal = b->L_signal.caption();
    c.comment_case = index_comment_state().ana_rule_no;
    c.labels = {b->L_cc.caption(),    b->L_ma24.caption(), b->L_ma72.caption(), b->L_ma144.caption(),
                b->L_ma288.caption(), b->L_sug1.caption(), b->L_sug0.caption(), b->L_h1.caption(),
                b->L_h0.caption(),    b->L_h_ana.caption()};
    c.desc = b->T_desc2.text();
    return c;
}

}  // namespace

F_000_ana::F_000_ana(ChartShared& shared, ChartSettings& settings)
    : ui::Form("F_000_ana"), shared_(shared), settings_(settings) {
    set_caption("明日大盤綜合研判");
    set_border_style(ui::BorderStyle::fixed_single);
    set_client_size(6300, 8820);
    header_bar(Label2, ui::colors::navy);
    header_bar(Label7, ui::colors::purple);
    header_bar(Label13, ui::colors::dark_green);
    header_bar(Label6, ui::colors::olive);
    header_bar(Label16, ui::colors::gray);
    C_date.set_back_color(ui::colors::yellow);
    L_h1.set_fore_color(ui::colors::maroon);
    L_h0.set_fore_color(ui::colors::dark_green);
    L_h_ana.set_fore_color(ui::colors::maroon);
    C_date.on_click = [this] { C_date_Click(); };
}

void F_000_ana::Form_Load() {
    C_date.set_caption(comment_screen_date(shared_.last_data_date));
    set_commentary_source(board_captions);
}

void F_000_ana::Form_Unload(bool&) {
    // The close box closes the board as the chart's button does.
    settings_.ana_shown = 0;
}

void F_000_ana::C_date_Click() {
    const std::string shown = C_date.caption();
    common::dialog_vars().picked_date.clear();
    if (ui::is_form_registered("F_monview")) ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty() || picked == shown) return;
    C_date.set_caption(picked);
    shared_.ana_date = picked;
    shared_.ana_request = -1;
}

}  // namespace chart
