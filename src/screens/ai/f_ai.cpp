#include "screens/ai/f_ai.h"

#include <cstdio>
#include <exception>

#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "ui/dialogs.h"

namespace screens::ai {

namespace {

constexpr int kRenewMs = 30000;
constexpr std::size_t kMaxExport = 200;

std::string system_ymd() {
    const auto t = platform::clock().now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year(), t.month(), t.day());
    return buf;
}

}  // namespace

F_ai::F_ai() : F_ai("F_ai", "AI智慧選股一覽表 (快按兩下個股可顯示K線圖)", remote::PickTable::daily) {}

F_ai2::F_ai2() : F_ai("F_ai2", "週線智慧選股 (快按兩下個股可顯示K線圖)", remote::PickTable::weekly) {}

F_ai::F_ai(const std::string& name, const std::string& caption, remote::PickTable table)
    : ui::Form(name), caption_(caption), table_(table) {
    set_caption(caption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(11070, 3255);
    for (ui::Label* band : {&Label3, &Label2}) {
        band->set_alignment(ui::Align::center);
        band->set_fore_color(ui::colors::white);
        band->set_font_bold(true);
    }
    Label3.set_back_color(ui::colors::dark_red);
    Label2.set_back_color(ui::colors::dark_green);
    for (ui::ListBox* list : {&List1, &List2}) list->set_font_name("Noto Sans Mono CJK TC");
    for (ui::Label* head : {&Label1, &Label4}) head->set_font_name("Noto Sans Mono CJK TC");
    C_exp[0].on_click = [this] { export_stk_list(0); };
    C_exp[1].on_click = [this] { export_stk_list(1); };
    Chk_renew.on_click = [this] { Chk_renew_Click(); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
    List1.on_dbl_click = [this] { List_DblClick(0); };
    List2.on_dbl_click = [this] { List_DblClick(1); };
}

void F_ai::Form_Load() {
    list_ = std::make_unique<AiPickList>(system_ymd());
    load_ai_picks();
}

void F_ai::load_ai_picks() {
    if (loading_) return;  // a tick during a loading starts none
    loading_ = true;
    std::string problem;
    try {
        StockNames names;
        auto server = open_picks_server();
        if (!server) {
            problem = server_problem(server.failure());
        } else {
            const bool first = list_->first_load();
            for (ui::ListBox* l : {&List1, &List2}) l->clear();
            const auto read = [&](int side, const std::optional<std::string>& date) {
                return remote::read_open_picks(*server, table_, side, date);
            };
            const auto added = [&](int side, const ListedPick& p) {
                (side == 0 ? List1 : List2).add_item(p.line);
                ui::do_events();
            };
            if (auto s = list_->load(read, names, added); !s) problem = server_problem(s.failure());
            if (!first && list_->new_pick() && Chk_alm.checked()) play_alarm_wav();
        }
    } catch (const std::exception& e) {
        problem = "無法讀取股票名稱：" + db::logged_message(e);
    }
    set_caption(problem.empty() ? caption_ : caption_ + "  " + problem);
    loading_ = false;
    activate_chart();
}

void F_ai::Chk_renew_Click() {
    renew_on_ = Chk_renew.checked();
    Timer1.set_interval(renew_on_ ? kRenewMs : 0);
}

void F_ai::Timer1_Timer() {
    if (renew_on_) load_ai_picks();
}

void F_ai::List_DblClick(int side) {
    const ui::ListBox& list = side == 0 ? List1 : List2;
    const int i = list.list_index();
    const auto& picks = list_->side_picks(side);
    if (i < 0 || static_cast<std::size_t>(i) >= picks.size()) return;
    hand_to_chart(picks[static_cast<std::size_t>(i)].stock());
}

void F_ai::export_stk_list(int index) { export_stocks(list_->export_stocks(index), kMaxExport); }

void F_ai::play_alarm_wav() { platform::desktop().play_wav(db::folders().wav_dir() / "CHARGE.WAV"); }

}  // namespace screens::ai
