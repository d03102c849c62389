#include "screens/ai/f_signal2.h"

#include <exception>

#include "chart/ai_signals.h"
#include "chart/chart_access.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "screens/ai/ai_selection.h"
#include "screens/ai/pick_tables.h"
#include "ui/palette.h"

namespace screens::ai {

namespace {

constexpr int kCarouselMs = 2000;
constexpr int kPollMs = 500;
const char* const kCaption = "AI選股運算";

void fill_list(ui::ListBox& list, const std::vector<std::string>& lines) {
    list.clear();
    for (const std::string& l : lines) list.add_item(l);
}

}  // namespace

F_signal2::F_signal2() : ui::Form("F_signal2") {
    set_caption(kCaption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(15360, 5400);
    for (ui::ListBox* l : {&List4, &List5}) l->set_font_name("Noto Sans Mono CJK TC");
    C_date.on_click = [this] { C_date_Click(); };
    C_exp1.on_click = [this] { C_exp1_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    C_list.on_click = [this] { load_open_picks(); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
    List1.on_dbl_click = [this] { List_DblClick(List1, long_lines_); };
    List2.on_dbl_click = [this] { List_DblClick(List2, short_lines_); };
    List3.on_dbl_click = [this] { List_DblClick(List3, hit_lines_); };
}

void F_signal2::show_problem(const std::string& problem) {
    set_caption(problem.empty() ? std::string(kCaption) : std::string(kCaption) + "  " + problem);
}

void F_signal2::Form_Load() {
    try {
        auto user = db::open_db(db::Database::user);
        const auto newest = user.scalar("select max(stk_date) from \"000\"");
        const std::string key = newest ? common::trim(newest->as_text()) : std::string();
        chart::set_shown_date(key);
        C_date.set_caption(common::date_key_to_picked(key).value_or(key));
    } catch (const std::exception& e) {
        show_problem("無法讀取大盤日期：" + db::logged_message(e));
    }
}

void F_signal2::Form_Unload(bool&) {
    if (run_on()) stop_run();
}

void F_signal2::C_date_Click() { pick_date_for(C_date); }

void F_signal2::C_exp1_Click() {
    try {
        const std::string caption = C_date.caption();
        const std::string key = common::picked_to_date_key(caption).value_or(caption);
        auto comb = db::open_db(db::Database::comb);
        const CandidateLists cand = load_cand_lists(comb, key);
        comb.close();
        activate_chart();
        auto user = db::open_db(db::Database::user);
        long_lines_ = filter_side(user, cand[0], cand[2], cand[4]);
        short_lines_ = filter_side(user, cand[1], cand[3], cand[5]);
        show_problem("");
    } catch (const std::exception& e) {
        show_problem("無法篩選股票：" + db::logged_message(e));
    }
    fill_list(List1, long_lines_);
    fill_list(List2, short_lines_);
}

bool F_signal2::run_on() const { return Timer1.interval() > 0; }

void F_signal2::C_start_Click() {
    if (run_on()) {
        stop_run();
        return;
    }
    std::vector<std::string> stocks = run_stocks(long_lines_, short_lines_);
    for (std::string& s : stocks) s = handed_stock(s);
    fill_stk_list(stocks);
    C_start.set_back_color(ui::colors::lamp_yellow);
    C_start.set_caption("中止");
    ui::do_events();
    load_open_picks();
    chart::clear_ai_trade_side();
    chart::clear_ai_signal_queue();
    hit_lines_.clear();
    List3.clear();
    chart::set_ai_carousel(true, kCarouselMs);
    Timer1.set_interval(kPollMs);
    chart::set_ai_run_on(true);
}

void F_signal2::stop_run() {
    Timer1.set_interval(0);
    C_start.set_back_color(ui::colors::button_face);
    C_start.set_caption("開始");
    ui::do_events();
    chart::set_ai_carousel(false);
    chart::set_ai_run_on(false);
}

bool F_signal2::has_open_pick(const std::string& code) const {
    for (const auto* side : {&open_long_, &open_short_})
        for (const remote::PickRow& r : *side)
            if (common::trim(r.stk_no) == code) return true;
    return false;
}

void F_signal2::Timer1_Timer() {
    if (!chart::ai_run_on()) {
        // The chart's carousel button ended the run.
        stop_run();
        return;
    }
    while (auto signal = chart::take_ai_signal()) {
        const std::string code = common::trim(common::left_chars(signal->stk, 4));
        if (has_open_pick(code)) continue;
        save_ai_pick(signal->stk, signal->trd, signal->in_prc, signal->out_prc, signal->date);
        load_open_picks();
        if (hit_lines_.size() < kMaxCandidates) {
            List3.add_item(signal->stk + "  " + std::to_string(signal->trd) + " " +
                           common::single_text(signal->in_prc) + " " + common::single_text(signal->out_prc));
            hit_lines_.push_back(signal->stk);
        }
        ui::do_events();
    }
    chart::clear_ai_trade_side();
}

void F_signal2::save_ai_pick(const std::string& stk, int trd, float in_prc, float out_prc, int date) {
    const auto pick_date = roc_to_ymd(date);
    if (!pick_date) return;
    auto server = open_picks_server();
    if (!server) {
        show_problem(server_problem(server.failure()));
        return;
    }
    const remote::PickRow pick{
        *pick_date, common::trim(common::left_chars(stk, 4)), static_cast<std::int16_t>(trd), in_prc, out_prc, "", "N"};
    if (auto r = remote::store_pick(*server, remote::PickTable::daily, pick); !r)
        show_problem(server_problem(r.failure()));
}

void F_signal2::load_open_picks() {
    run_date_ = roc_to_ymd(C_date.caption()).value_or("");
    show_problem(load_open_picks_into(remote::PickTable::daily, run_date_, kMaxOpenPicks, open_long_, open_short_,
                                      List4, List5));
    activate_chart();
}

void F_signal2::List_DblClick(const ui::ListBox& list, const std::vector<std::string>& lines) {
    const int i = list.list_index();
    if (i < 0 || static_cast<std::size_t>(i) >= lines.size()) return;
    const std::string& line = lines[static_cast<std::size_t>(i)];
    hand_to_chart(&lines == &hit_lines_ ? line : handed_stock(line));
}

}  // namespace screens::ai
