#include "strategy/platform/platform_window.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "app/stock_sources.h"
#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/exchange/sources.h"
#include "data/db/online_sites.h"
#include "data/db/user_errors.h"
#include "data/exchange/mis_quotes.h"
#include "platform/http.h"
#include "strategy/editor/dialogs/f_ans6.h"
#include "strategy/editor/run_checks.h"
#include "strategy/editor/wait.h"
#include "strategy/eval/stock_rows.h"
#include "strategy/platform/back_test_texts.h"
#include "strategy/platform/chart_link.h"
#include "strategy/platform/run_loop.h"
#include "strategy/platform/scan_results.h"
#include "strategy/platform/sound.h"
#include "ui/dialogs.h"

namespace strategy::platform {

namespace {

int quiet_start = 0;  // multi6_quiet_start: -1 makes the next load ask nothing

// The back-test range the window presets: about a year of day bars up to
// the newest.
constexpr std::size_t kPresetBackTestBars = 240;

const char* const kColumnItems[] = {"開盤價", "最高價", "最低價", "收盤價", "漲跌", "漲跌幅", "成交量"};

std::string options_path() { return db::folders().native_data_file("multi6.inf").string(); }

// The page at the address, letting window events run while it comes.
std::optional<std::string> fetch_page(const std::string& url) {
    try {
        auto req = ::platform::http().start_get(url, db::kQuotePageTimeout);
        while (!req->done()) {
            req->poll(std::chrono::milliseconds{20});
            if (!req->done()) ui::do_events();
        }
        if (req->state() == ::platform::HttpState::completed && req->result().ok()) return req->result().body;
    } catch (const std::exception&) {}
    return std::nullopt;
}

}  // namespace

std::uint64_t program_stamp(const Program& program) {
    std::string text;
    for (const std::string& line : program.lines()) text += line + "\n";
    return std::hash<std::string>{}(text);
}

void Multi6Platform::request_quiet_start() { quiet_start = -1; }

Multi6Platform::Multi6Platform() {
    Timer3.on_tick = [this] { Timer3_Timer(); };
    signal_hooks.tell = [](const std::string& m) { ui::message_box(m, ui::Buttons::ok, ui::Icon::none, "錯誤"); };
    // The lines' messages come from check_program_for_run before each run.
    signal_hooks.clear_trades = [this] { clear_trades(); };
    signal_hooks.run_one_stk = [this](const std::string& code) { run_stock(code); };
    builders.load_include_list = [this](const std::string& name) {
        T_include.set_text(name);
        load_include_list();
    };

    static const char* const kFigureCaptions[] = {"淨獲利金額", "獲利金額", "虧損金額", "最大獲利金額", "最大虧損金額",
                                                  "總交易次數", "獲利次數", "虧損次數", "獲利次數%"};
    for (std::size_t i = 0; i < L_con.size(); ++i) {
        const double top = 7110.0 + 330.0 * static_cast<double>(i);
        L_fig[i] = std::make_unique<ui::Label>(P_perm, "Label" + std::to_string(i + 4), kFigureCaptions[i],
                                               ui::Rect{60, top, 1800, 255});
        L_con[i] = std::make_unique<ui::Label>(P_perm, "L_con(" + std::to_string(i) + ")", "0.00",
                                               ui::Rect{1920, top, 1800, 255});
        L_con[i]->set_alignment(ui::Align::right);
    }
    L_err.set_fore_color(ui::colors::red);
    L_err.set_word_wrap(true);
    L_err.set_visible(false);
    C_start.on_click = [this] { C_start_Click(); };
    C_stk_ok.on_click = [this] { C_stk_ok_Click(); };
    C_detail.on_click = [this] { C_detail_Click(); };
    C_trdpic.on_click = [this] { C_trdpic_Click(); };
    T_stk.on_key_press = [this](int& key) {
        if (key == 13) C_stk_ok_Click();
    };
    C_output.on_click = [this] { C_output_Click(); };
    C_dte1.on_click = [this] { pick_date(C_dte1); };
    C_dte2.on_click = [this] { pick_date(C_dte2); };

    // The result list is shorter so that the six column definitions fit
    // above the options.
    List1.move(13680, 300, 5415, 6825);
    Pic_1.move(13680, 7080, 5415, 3555);
    Cb_fc.set_visible(false);
    Cb_fc2.set_visible(false);
    for (std::size_t k = 0; k < Cb_fcs.size(); ++k) {
        const double top = 30.0 + 330.0 * static_cast<double>(k);
        const std::string n = "(" + std::to_string(k) + ")";
        Cb_fcs[k] = std::make_unique<ui::ComboBox>(Pic_1, "Cb_fc" + n, ui::Rect{1800, top, 1700, 300});
        Cb_fc2s[k] = std::make_unique<ui::ComboBox>(Pic_1, "Cb_fc2" + n, ui::Rect{3570, top, 1700, 300},
                                                    ui::ComboStyle::dropdown_list);
        Cb_fcs[k]->on_change = [this, k] { Cb_fc_Change(static_cast<int>(k)); };
        Cb_fcs[k]->on_click = [this, k] { Cb_fc_Change(static_cast<int>(k)); };
    }
    Chk_float.move(60, 2040, 2000, 255);
    L_sec.move(2160, 2040, 3000, 255);
    place_interval_box();
    Chk_hide.move(60, 2400, 2000, 255);
    Chk_alarm.move(60, 2760, 5200, 255);
    Chk_arg.move(60, 3120, 5200, 255);

    C_exec.on_click = [this] { C_exec_Click(); };
    C_cycle.on_click = [this] { C_cycle_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_exp.on_click = [this] { C_exp_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    List1.on_dbl_click = [this] { List1_DblClick(); };
    Chk_float.on_click = [this] { Chk_float_Click(); };
    C_goto.on_click = [this] { C_goto_Click(); };
}

// A window unloaded while its scan ran keeps its store until the scan's
// handler has returned and the window goes.
Multi6Platform::~Multi6Platform() { release_store(engine); }

// The interval box stands in the run of blanks of its caption, between
// "每次掃描間隔" and "秒", wherever the font puts them.
void Multi6Platform::place_interval_box() {
    const std::string caption = L_sec.caption();
    const std::size_t unit = caption.rfind("秒");
    const std::size_t words = caption.find(' ');
    if (unit == std::string::npos || words == std::string::npos) return;
    constexpr double kGap = 30;
    const double left = L_sec.left() + Pic_1.text_width(caption.substr(0, words)) + kGap;
    const double right = L_sec.left() + Pic_1.text_width(caption.substr(0, unit)) - kGap;
    T_sec.move(left, 2010, std::max(0.0, right - left), 285);
}

void Multi6Platform::pick_date(ui::CommandButton& button) {
    if (!ui::is_form_registered("F_monview")) return;
    if (const auto picked = app::pick_day(button.caption())) button.set_caption(picked->text);
}

void Multi6Platform::set_trade_grid() {
    static const char* const kHeaders[] = {"多空",   "進場日", "成本價",   "張數",    "出場日",
                                           "出場價", "獲利",   "建倉備註", "平倉備註"};
    static const int kWidths[] = {500, 900, 700, 500, 900, 700, 800, 2500, 2500};
    MSF1.clear();
    MSF1.set_cols(9);
    MSF1.set_rows(1);
    MSF1.set_row_height(0, 270);
    for (int c = 0; c < 9; ++c) {
        MSF1.set_text_matrix(0, c, kHeaders[c]);
        MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
        MSF1.set_col_width(c, kWidths[c]);
    }
}

void Multi6Platform::clear_trades() {
    trade_list.clear();
    MSF1.set_rows(1);
    L_err.set_caption("");
    L_err.set_visible(false);
}

void Multi6Platform::add_trade_row(const Trade& t, int n) {
    const std::array<std::string, 9> cells = trade_cells(t);
    static const ui::CellAlign kAlign[] = {
        ui::CellAlign::center_center, ui::CellAlign::left_center, ui::CellAlign::right_center,
        ui::CellAlign::center_center, ui::CellAlign::left_center, ui::CellAlign::right_center,
        ui::CellAlign::right_center,  ui::CellAlign::left_center, ui::CellAlign::left_center};
    MSF1.set_rows(n + 1);
    const ui::Color navy = ui::colors::navy, red = ui::colors::maroon, green = ui::colors::dark_green;
    for (int c = 0; c < 9; ++c) {
        MSF1.set_text_matrix(n, c, cells[static_cast<std::size_t>(c)]);
        MSF1.set_cell_alignment(n, c, kAlign[c]);
        ui::Color color = navy;
        if (c == 0) color = t.dir == -1 ? green : red;
        if (c == 6) color = t.profit() > 0 ? red : green;
        MSF1.set_cell_fore_color(n, c, color);
    }
}

void Multi6Platform::show_figures() {
    const std::array<std::string, fig::count + 1> texts = figure_texts(trade_list.perf_figs);
    const ui::Color red = ui::colors::red, green = ui::colors::dark_green;
    const ui::Color colors[] = {
        trade_list.perf_figs[fig::net] < 0 ? green : red, red, green, red, green, 0, red, green, 0};
    for (std::size_t i = 0; i < L_con.size(); ++i) {
        L_con[i]->set_caption(texts[i]);
        if (i != fig::trades && i != fig::count) L_con[i]->set_fore_color(colors[i]);
    }
    C_output.set_visible(true);
}

void Multi6Platform::run_stock(const std::string& code) {
    RunHooks hooks;
    hooks.trade_row = [this](const Trade& t, int n) { add_trade_row(t, n); };
    hooks.show_figures = [this] { show_figures(); };
    hooks.process_events = [] { ui::do_events(); };
    OutsideActions actions(outside_settings());
    hooks.outside = [&actions](int c, const std::string& params, const eval::EvalState& st) {
        actions.run(c, params, st);
    };
    run_one_stk(engine, state, code, C_dte1.caption(), run_block, trade_list, hooks);
    L_msg.set_caption(run_block.start_note);
    std::string told = trade_list.last_error;
    if (!run_block.run_error.empty()) told += (told.empty() ? "" : "\n") + run_block.run_error;
    L_err.set_caption(told);
    L_err.set_visible(!told.empty());
}

void Multi6Platform::C_stk_ok_Click() {
    const std::string text = T_stk.text();
    std::optional<app::FoundStock> found;
    try {
        found = app::find_stk(text, db::Database::comb);
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    if (found && (found->stk_no == text || found->stk_name == text)) {
        T_stk.set_text(found->stk_no);
        L_stk.set_caption(found->stk_name);
        return;
    }
    ui::message_box("無此股票!", ui::Buttons::ok, ui::Icon::none, "注意");
    L_stk.set_caption("");
    T_stk.set_focus();
}

void Multi6Platform::C_detail_Click() {
    C_trdpic.set_back_color(ui::colors::button_face);
    MSF1.set_visible(true);
    C_output.set_visible(MSF1.rows() > 1);
    C_detail.set_back_color(ui::colors::mint);
}

void Multi6Platform::C_trdpic_Click() {
    C_trdpic.set_back_color(ui::colors::mint);
    C_output.set_visible(false);
    C_detail.set_back_color(ui::colors::button_face);
    if (ui::is_form_registered("F_fig")) ui::show_form("F_fig");
}

void Multi6Platform::C_start_Click() {
    const std::string code = T_stk.text();
    if (const auto refused = check_back_test(code, C_dte1.caption(), C_dte2.caption())) {
        ui::message_box(*refused, ui::Buttons::ok, ui::Icon::none, "注意");
        if (refused->starts_with("沒有")) {
            L_stk.set_caption("");
            T_stk.set_focus();
        }
        return;
    }
    if (state.run_flag != 0) return;
    if (!check_program_for_run(state)) {
        P_prg.set_focus();
        return;
    }
    engine.run_end_date = end_date_key(C_dte2.caption());
    engine.run_period = 8;
    engine.run_bar_count = 0;
    clear_trades();
    for (auto& l : L_con) l->set_caption("0.00");
    load_one_stk(code);
    platform::scan_signal(engine, state, code, signal_hooks);
}

void Multi6Platform::preset_back_test_range() {
    // The day rows of a stock the window found: one the loader read, else
    // the first universe stock or the chart's stock read now.
    const eval::StockRows* found = nullptr;
    for (int p = 1; p <= engine.universe.universe_count && !found; ++p)
        if (engine.store.rows[static_cast<std::size_t>(p)].day.size() > 1)
            found = &engine.store.rows[static_cast<std::size_t>(p)];
    eval::StockRows read;
    if (!found && db::folders().is_set()) {
        std::vector<std::string> codes;
        for (int p = 1; p <= engine.universe.universe_count && codes.size() < 3; ++p)
            if (!engine.universe.universe_codes[static_cast<std::size_t>(p)].empty())
                codes.push_back(engine.universe.universe_codes[static_cast<std::size_t>(p)]);
        codes.push_back(common::stock_list().stk_list[0].substr(0, 4));
        eval::RowRequest days;
        days.day_rows = kDayHistoryNewest;
        days.chips = false;
        for (const std::string& c : codes) {
            if (!is_list_code(c)) continue;
            try {
                read = eval::read_stock_rows(c, days);
            } catch (const std::exception&) {
                continue;
            }
            if (read.day.size() > 1) {
                found = &read;
                break;
            }
        }
    }
    if (!found) return;
    // Date numbers read as the date buttons show them (picked text).
    const auto& dates = found->day.date;
    const std::size_t last = dates.size() - 1;
    C_dte2.set_caption(std::to_string(dates[last]));
    C_dte1.set_caption(std::to_string(dates[last > kPresetBackTestBars ? last - kPresetBackTestBars : 1]));
}

void Multi6Platform::C_output_Click() {
    const std::string path = db::folders().native_data_file("performance.csv").string();
    ui::do_events();
    try {
        common::write_text_file(path, performance_csv(trade_list));
    } catch (const std::exception& e) {
        ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    ui::message_box("交易明細輸出完畢，儲存於Tovek資料匣內之performance.csv檔!");
}

void Multi6Platform::Form_Load() {
    m6_open = -1;
    placed_ = false;
    live_source = data::exchange::exchange_source_chosen();
    live_load = {};
    F_multi6::Form_Load();
    Ans6Link& ans6 = strategy::ans6_link();
    ans6.display_fields = [this] {
        std::array<std::string, kDisplayFields> fields;
        for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = Cb_fcs[k]->text();
        return fields;
    };
    ans6.float6 = [this](const std::string& text) { float6(text); };
    set_client_size(kClientWidth, kClientHeight);
    state.new_program();
    L_hide.set_visible(false);
    editor.reset_view();
    C_dte1.set_caption("1070625");
    C_dte2.set_caption("1070625");

    engine.hit_count = 0;
    engine.store.slots_loaded = 0;
    engine.list_count = 0;
    engine.cycle_on = 0;
    common::dialog_vars().dlg_ema_opt = 0;
    state.run_flag = 0;
    state.interp_busy = 0;
    C_exec.set_enabled(false);

    engine.universe.all_stocks_on = 0;
    engine.no_history = 0;
    if (quiet_start == -1) {
        quiet_start = 0;
        engine.universe.all_stocks_on = -1;
        engine.no_history = -1;
    } else {
        const ui::Button b = ui::message_box("全部股票按「是」，僅成交量前1000大股票按「否」，不載入按「取消」",
                                             ui::Buttons::yes_no_cancel, ui::Icon::none, "載入股票歷史K線");
        if (b == ui::Button::yes) {
            engine.universe.all_stocks_on = -1;
        } else if (b != ui::Button::no) {
            engine.universe.all_stocks_on = -1;
            engine.no_history = -1;
        }
    }

    options = Multi6Options{};
    for (std::size_t k = 0; k < Cb_fcs.size(); ++k) {
        Cb_fcs[k]->clear();
        for (const char* item : kColumnItems) Cb_fcs[k]->add_item(item);
        Cb_fc2s[k]->clear();
        for (char c = 'a'; c <= 'z'; ++c) Cb_fc2s[k]->add_item(std::string("V") + c);
        for (int i = 1; i <= 10; ++i) Cb_fc2s[k]->add_item("S" + std::to_string(i) + "$");
        Cb_fcs[k]->set_text(options.columns[k]);
        Cb_fc2s[k]->set_text(options.var_texts[k]);
    }

    m6_open = -1;
    Timer3.set_interval(100);
    Timer3.set_enabled(true);
}

void Multi6Platform::Timer3_Timer() {
    Timer3.set_enabled(false);
    loading_ = true;
    struct Loaded {
        bool& flag;
        ~Loaded() { flag = false; }
    } loaded{loading_};
    LoaderHooks hooks;
    hooks.fetch_page = fetch_page;
    hooks.show_message = [this](const std::string& text) { L_msg.set_caption(text); };
    hooks.pump = [] { ui::do_events(); };
    hooks.server_base = db::quote_server_base();
    // A folder the exchanges' import filled has its sources.inf (written by
    // the first import) set to the exchanges.
    {
        const std::filesystem::path data = db::folders().native_data;
        std::error_code ec;
        hooks.lists_from_import = std::filesystem::exists(data / data::exchange::kSourcesFile, ec) &&
                                  data::exchange::read_sources(data).source == data::exchange::DataSource::exchange;
    }
    if (!slot_source) slot_source = std::make_unique<RemoteSlotSource>();
    hooks.load_rt_slots_sd = [this](const std::string& roc) {
        load_rt_slots(engine.universe, engine.store, *slot_source, ListKind::first, roc, slot_hooks());
    };
    hooks.load_rt_slots_td = [this](const std::string& roc) {
        load_rt_slots(engine.universe, engine.store, *slot_source, ListKind::second, roc, slot_hooks());
    };
    hooks.build_today_bars = [this](const std::string& roc) { build_today_bars(engine.universe, engine.store, roc); };
    if (live_source)
        hooks.copy_live_days = [this](const std::string& roc) {
            copy_live_days(engine.universe, engine.store, data::exchange::live_quotes(), roc);
        };
    const Today t = today();
    if (db::folders().is_set()) load_stock_lists(engine.universe, t, hooks);

    Multi6Options o;
    if (db::folders().is_set())
        if (const auto read = read_multi6_options(options_path())) o = *read;
    apply_options(o);
    editor.wrap_line_rows();
    set_trade_grid();

    if (db::folders().is_set()) load_universe_bars(engine.universe, engine.store, engine.no_history == 0, t, hooks);
    // The history is in the store now: the readers' connections need not keep the pages they read.
    db::release_idle_caches();
    preset_back_test_range();
    L_msg.set_caption(engine.universe.universe_count == 0 ? kListDownloadFailed : "");
    C_exec.set_enabled(true);
    if (ui::is_form_registered("f_pan")) {
        ui::show_form("f_pan");
        activate();
    }
}

void Multi6Platform::apply_options(const Multi6Options& o) {
    options = o;
    options.show_float = false;
    Chk_hide.set_value(o.hide_black ? 1 : 0);
    if (Chk_hide.on_click) Chk_hide.on_click();
    T_sec.set_text(o.interval);
    Chk_arg.set_value(o.by_code ? 1 : 0);
    Chk_alarm.set_value(o.alarm ? 1 : 0);
    for (std::size_t k = 0; k < Cb_fcs.size(); ++k) {
        Cb_fcs[k]->set_text(o.columns[k]);
        Cb_fc2s[k]->set_enabled(o.var_enabled[k]);
        Cb_fc2s[k]->set_text(o.var_texts[k]);
    }
    Chk_float.set_value(0);
    state.prg_text_color = static_cast<ui::Color>(o.editor_fore);
    state.prg_back_color = static_cast<ui::Color>(o.editor_back);
    show_color(C_fore, state.prg_text_color);
    show_color(C_back, state.prg_back_color);
    P_prg.set_back_color(state.prg_back_color);
}

Multi6Options Multi6Platform::collect_options() const {
    Multi6Options o = options;
    o.hide_black = Chk_hide.checked();
    o.interval = T_sec.text();
    o.by_code = Chk_arg.checked();
    o.alarm = Chk_alarm.checked();
    for (std::size_t k = 0; k < Cb_fcs.size(); ++k) {
        o.columns[k] = Cb_fcs[k]->text();
        o.var_enabled[k] = Cb_fc2s[k]->enabled();
        o.var_texts[k] = Cb_fc2s[k]->text();
    }
    o.show_float = Chk_float.checked();
    o.editor_fore = static_cast<std::int32_t>(state.prg_text_color);
    o.editor_back = static_cast<std::int32_t>(state.prg_back_color);
    return o;
}

void Multi6Platform::Form_Activate() {
    if (placed_) return;
    placed_ = true;
    // Opened maximized (beside a maximized window), it still gets the place
    // it comes back to: its designed size, inside the frame.
    const bool maximized = window_state() == ui::WindowState::maximized;
    if (maximized) set_window_state(ui::WindowState::normal);
    if (client_width() < kClientWidth || client_height() < kClientHeight) set_client_size(kClientWidth, kClientHeight);
    keep_in_frame();
    if (maximized) set_window_state(ui::WindowState::maximized);
}

std::vector<std::string> Multi6Platform::save_at_close() {
    if (!db::folders().is_set()) return {};
    try {
        write_multi6_options(options_path(), collect_options());
    } catch (const std::exception& e) {
        return {"設定檔 multi6.inf 無法寫入: " + db::logged_message(e)};
    }
    return {};
}

void Multi6Platform::Form_Unload(bool& cancel) {
    (void)cancel;
    for (const std::string& problem : save_at_close())
        ui::message_box(problem, ui::Buttons::ok, ui::Icon::exclamation, "錯誤");
    m6_open = 0;
    // The bars go with the window; a run or the loader under way (both let
    // window events run) still reads them.
    if (state.run_flag == 0 && !loading_) release_store(engine);
    strategy::ans6_link().display_fields = nullptr;
    strategy::ans6_link().float6 = nullptr;
    if (ui::is_form_loaded("F_multi2")) ui::unload_form("F_multi2");
}

bool Multi6Platform::load_include_list() {
    L_msg.set_caption("自選股資料更新中");
    C_exec.set_enabled(false);
    ui::do_events();
    const std::string data_dir = db::folders().is_set() ? db::folders().native_data.string() : std::string();
    const bool found =
        platform::load_include_list(engine.universe, T_include.text(), common::stock_list().entries(), data_dir);
    if (!found) ui::message_box("查無此檔案!!");
    L_msg.set_caption("");
    C_exec.set_enabled(true);
    return found;
}

bool Multi6Platform::load_one_stk(const std::string& code) {
    return platform::load_one_stk(engine, state, code, today());
}

void Multi6Platform::scan_signal(const std::string& code) {
    if (state.run_flag != 0 || !check_program_for_run(state)) return;
    platform::scan_signal(engine, state, code, signal_hooks);
}

void Multi6Platform::run_for_chart(const std::string& code, const chart::ProgramRunInputs& in,
                                   const chart::ProgramGeometry& g, chart::f_pan& w) {
    if (state.run_flag != 0) {  // a scan or another run is under way
        clear_chart_result(w);
        return;
    }
    // The chart runs the program again at every change of its view: the
    // checks ask once for a program text they let run.
    const std::uint64_t stamp = program_stamp(state.program);
    if (stamp != chart_checked_stamp) {
        if (!check_program_for_run(state)) {
            clear_chart_result(w);
            return;
        }
        chart_checked_stamp = stamp;
    }
    engine.run_bar_count = in.run_bar_count;
    engine.run_end_date = in.run_end_date;
    engine.run_period = in.run_period;
    const int p = engine.universe.position_of(code);
    std::optional<eval::StockRows> kept_rows;
    if (p > 0) kept_rows = engine.store.rows[static_cast<std::size_t>(p)];
    const auto day_newest = engine.store.day_newest;
    const auto minute_newest = engine.store.minute_newest;
    const int hits = engine.hit_count, listed = engine.list_count;

    load_one_stk(code);
    run_block.geometry = chart_geometry_of(g);
    SignalHooks hooks = signal_hooks;
    hooks.clear_trades = nullptr;
    TradeList chart_trades;
    bool ran = false;
    hooks.run_one_stk = [&](const std::string& c) {
        ran = true;
        run_one_stk(engine, state, c, std::string(), run_block, chart_trades, RunHooks{});
    };
    platform::scan_signal(engine, state, code, hooks);

    if (kept_rows) engine.store.rows[static_cast<std::size_t>(p)] = std::move(*kept_rows);
    engine.store.day_newest = day_newest;
    engine.store.minute_newest = minute_newest;
    engine.hit_count = hits;
    engine.list_count = listed;
    if (ran) fill_chart_result(run_block, w);
    else clear_chart_result(w);
}

SlotHooks Multi6Platform::slot_hooks() {
    return SlotHooks{[this](const std::string& t) { L_msg.set_caption(t); }, [] { ui::do_events(); }};
}

void Multi6Platform::C_cycle_Click() {
    if (engine.cycle_on != 0) {
        engine.cycle_on = 0;
        C_cycle.set_back_color(ui::colors::button_face);
    } else {
        engine.cycle_on = -1;
        C_cycle.set_back_color(ui::colors::yellow);
    }
    ui::do_events();
}

void Multi6Platform::C_exec_Click() {
    RunLoopHooks h;
    h.tell = [](const std::string& m, const std::string& title) {
        ui::message_box(m, ui::Buttons::ok, ui::Icon::none, title);
    };
    h.show_running = [this](bool running) {
        C_exec.set_caption(running ? "中 止 搜 尋" : "開 始 搜 尋");
        C_exec.set_back_color(running ? ui::RGB(255, 100, 255) : ui::colors::button_face);
    };
    h.pump = [] { ui::do_events(); };
    h.show_results = [this] { C_ans_Click(); };
    h.open_float = [this] {
        scan.begin_run();
        outside = std::make_unique<OutsideActions>(outside_settings());
        if (Chk_float.checked() && !ans6_is_open()) app::shell().pan_command = "show_ans6";
    };
    h.reload_slots = [this](const std::string& roc) { reload_slots(roc); };
    h.scan_cycle = [this] { scan_cycle(); };
    h.wait = [this](double secs) { wait_secs(secs, state.run_flag); };
    h.focus_program = [this] { P_prg.set_focus(); };
    h.reload_every_cycle = live_source;
    if (state.run_flag == 0) {  // a start, not the stop of a run
        if (!check_program_for_run(state)) {
            P_prg.set_focus();
            return;
        }
        if (engine.universe.universe_count == 0) {
            ui::message_box(kEmptyUniverseMessage, ui::Buttons::ok, ui::Icon::exclamation, "注意");
            P_prg.set_focus();
            return;
        }
        // A scan list that leaves no stock is told instead of scanning
        // nothing (a missing list file has been told already).
        if (!T_include.text().empty()) {
            const bool found = load_include_list();
            if (included_count(engine.universe) == 0) {
                if (found)
                    ui::message_box(empty_scan_list_message(T_include.text()) + "!!", ui::Buttons::ok,
                                    ui::Icon::exclamation, "注意");
                P_prg.set_focus();
                return;
            }
        }
    }
    exec_click(engine, state, h);
}

bool Multi6Platform::ans6_is_open() const { return strategy::ans6_link().ans6_open != 0; }

void Multi6Platform::reload_slots(const std::string& roc_text) {
    if (live_source) {
        LiveLoadHooks h;
        h.show_message = [this](const std::string& t) { L_msg.set_caption(t); };
        h.pump = [] { ui::do_events(); };
        h.wait = [this](double secs) {
            wait_secs(secs, state.run_flag);
            return state.run_flag != 0;
        };
        live_load = load_live_quotes(engine.universe, engine.store, data::exchange::live_quotes(), roc_text, h);
        return;
    }
    if (!slot_source) slot_source = std::make_unique<RemoteSlotSource>();
    load_rt_slots(engine.universe, engine.store, *slot_source, ListKind::first, roc_text, slot_hooks());
    if (engine.universe.all_stocks_on == -1)
        load_rt_slots(engine.universe, engine.store, *slot_source, ListKind::second, roc_text, slot_hooks());
    build_today_bars(engine.universe, engine.store, roc_text);
}

ScanOptions Multi6Platform::scan_options() const {
    ScanOptions o;
    o.by_code = Chk_arg.checked();
    o.alarm = Chk_alarm.checked();
    o.show_float = Chk_float.checked();
    o.interval = T_sec.text();
    o.include_name = T_include.text();
    for (std::size_t k = 0; k < Cb_fcs.size(); ++k) {
        o.columns[k] = Cb_fcs[k]->text();
        o.var_texts[k] = Cb_fc2s[k]->text();
    }
    return o;
}

OutsideSettings Multi6Platform::outside_settings() {
    return db::folders().is_set() ? read_outside_settings(db::folders().native_data / kOutsideSettingsFile)
                                  : OutsideSettings{};
}

void Multi6Platform::scan_cycle() {
    if (!outside) outside = std::make_unique<OutsideActions>(outside_settings());
    outside->start_cycle();
    ScanHooks h;
    h.status = [this](const std::string& t) { L_msg.set_caption(t); };
    h.pump = [] { ui::do_events(); };
    h.wait_secs = [this](double secs) { wait_secs(secs, state.run_flag); };
    h.load_include_list = [this] { load_include_list(); };
    h.play_alarm = [] { play_alarm(); };
    h.ans6_open = [this] { return ans6_is_open(); };
    h.show_ans6 = [] { app::shell().pan_command = "show_ans6"; };
    h.outside = [this](int code, const std::string& params, const eval::EvalState& st) {
        outside->run(code, params, st);
    };
    scan_all_stocks(engine, state, scan, scan_options(), h);
    // The live quotes' state after the scan's own word: how long a pass over
    // the stocks takes, or the problem the source reported.
    if (live_source)
        L_msg.set_caption(L_msg.caption() + "　" +
                          (live_load.fault.empty() ? live_cycle_text(live_load) : live_load.fault));

    List1.clear();
    for (const std::string& row : scan.list_rows) List1.add_item(row);
    if (Chk_float.checked())
        if (auto* ans6 = static_cast<F_ans6*>(ui::find_form("F_ans6"))) ans6->show_rows(scan.grid_rows);
}

void Multi6Platform::C_cls_Click() {
    List1.clear();
    engine.hit_count = 0;
    engine.list_count = 0;
    P_prg.set_focus();
}

void Multi6Platform::C_exp_Click() {
    if (engine.hit_count == 0) {
        ui::message_box(kNoHits, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    export_hits(scan.hit_texts, engine.hit_count, common::stock_list());
    ui::message_box("匯出完成!", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
    P_prg.set_focus();
}

void Multi6Platform::C_save_Click() {
    if (engine.hit_count == 0) {
        ui::message_box(kNoHits, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    auto& dv = common::dialog_vars();
    dv.file_dlg_filter = "*.sel";
    dv.file_dlg_path = today().ad_text.substr(4, 4) + "_即時搜尋";
    if (ui::is_form_registered("F_save_stock")) ui::show_form_modal("F_save_stock");
    else dv.file_dlg_path.clear();
    const std::string path = dv.file_dlg_path;
    if (!path.empty() && path.ends_with("sel")) {
        try {
            save_hits(path, scan.hit_texts);
            ui::message_box("存檔完畢", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
        } catch (const std::exception& e) {
            ui::message_box(common::save_error_text(e, path), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        }
    }
    P_prg.set_focus();
}

void Multi6Platform::List1_DblClick() {
    const int i = List1.list_index();
    if (i < 0 || i >= static_cast<int>(scan.list_texts.size()) || i >= engine.list_count) return;
    float6(scan.list_texts[static_cast<std::size_t>(i)]);
}

void Multi6Platform::float6(const std::string& text) {
    const auto code = hand_off_code(text);
    if (!code) return;
    // A write that fails is told on the status line; the hand-off goes on.
    if (db::folders().is_set())
        if (const TodaySave saved = save_today_bars(engine.universe, engine.store, *code, today().date_key);
            !saved.message.empty())
            L_msg.set_caption(saved.message);
    common::stock_list().stk_list[0] = text;
    app::shell().pan_command = "rep_dbclick";
    if (ui::Form* pan = ui::find_form("f_pan")) pan->activate();
}

void Multi6Platform::Cb_fc_Change(int k) {
    const std::string t = Cb_fcs[static_cast<std::size_t>(k)]->text();
    const bool item = std::find(std::begin(kColumnItems), std::end(kColumnItems), t) != std::end(kColumnItems);
    Cb_fc2s[static_cast<std::size_t>(k)]->set_enabled(!item);
}

void Multi6Platform::Chk_float_Click() {
    if (!Chk_float.checked()) return;
    ui::unload_forms({"F_program", "F_tovek4", "F_t5", "F_t6", "F_signal"});
    if (ui::Form* pan = ui::find_form("f_pan")) pan->activate();
    activate();
    ui::unload_form("F_ans6");
}

void Multi6Platform::C_goto_Click() {
    P_prg.set_focus();
    int key = 'Q';
    editor.P_prg_KeyDown(key);
}

void register_windows() {
    if (!ui::is_form_registered("F_multi6")) ui::register_form<Multi6Platform>("F_multi6");
    register_chart_host();
}

}  // namespace strategy::platform
