#include "data/download/f_download.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "data/db/folders.h"
#include "data/db/sample_folder.h"
#include "data/db/user_errors.h"
#include "data/download/download_plan.h"
#include "data/download/f_board.h"
#include "data/download/f_download_opt.h"
#include "data/exchange/sources.h"
#include "data/recompute/recompute_choices.h"
#include "data/recompute/f_re_count.h"
#include "platform/clock.h"
#include "ui/dialogs.h"

namespace data {

F_download::F_download() : ui::Form("F_download"), Inet1(download_cell_limit, [] { ui::do_events(); }) {
    set_caption("資料下載");
    lay_out(true);
    L_notice.set_fore_color(ui::RGB(192, 0, 0));
    Timer1.on_tick = [this] { Timer1_Timer(); };
    Timer2.on_tick = [this] { Timer2_Timer(); };
    Timer3.on_tick = [this] { Timer3_Timer(); };
    C_stop.on_click = [this] { C_stop_Click(); };
    C_close.on_click = [this] { C_close_Click(); };
}

F_download::~F_download() {
    // A window destroyed without its unload (the program ending) still lets
    // the worker finish its date.
    if (import_) import_->stop();
    if (worker_.joinable()) worker_.join();
}

void F_download::lay_out(bool exchange) {
    laid_out_exchange_ = exchange;
    for (ui::Control* c :
         {static_cast<ui::Control*>(&L_date), static_cast<ui::Control*>(&PB1), static_cast<ui::Control*>(&L_percent),
          static_cast<ui::Control*>(&L_left), static_cast<ui::Control*>(&L_notice)})
        c->set_visible(exchange);
    if (exchange) {
        List1.move(120, 120, 7815, 3000);
        C_stop.move(2040, 4800, 1575, 420);
        C_close.move(4440, 4800, 1575, 420);
        set_client_size(8055, 5460);
    } else {
        List1.move(120, 120, 6855, 3660);
        C_stop.move(1560, 3900, 1575, 420);
        C_close.move(3960, 3900, 1575, 420);
        set_client_size(7095, 4440);
    }
}

void F_download::Form_Load() {
    today_roc = today_key();
    stop_dl = false;
    auto_ = download_shared().auto_download;
    lay_out(exchange::read_sources(db::folders().native_data).source == exchange::DataSource::exchange);
}

void F_download::Form_QueryUnload(bool& cancel) {
    (void)cancel;
    // Closing during a run stops it at its next stop point.
    if (running_) stop_dl = true;
    closing_ = true;
    if (import_) import_->stop();
}

void F_download::Form_Unload(bool& cancel) {
    (void)cancel;
    stop_worker();
}

bool F_download::ask_options() {
    if (!options_asked_) {
        options_asked_ = true;
        download_shared().dl_opt_ok = false;
        ui::show_form_modal("F_download_opt");
        options_ok_ = download_shared().dl_opt_ok;
    }
    return options_ok_;
}

void F_download::Timer1_Timer() {
    Timer1.set_enabled(false);
    running_ = true;
    if (!auto_ && !ask_options()) {
        // Cancelled: the window closes, as the data server's run does.
        running_ = false;
        finished_ = true;
        if (loaded()) unload();
        return;
    }
    const bool from_exchange =
        exchange::read_sources(db::folders().native_data).source == exchange::DataSource::exchange;
    if (from_exchange != laid_out_exchange_) {
        lay_out(from_exchange);
        center_on_screen();
    }
    if (from_exchange && holds_sample()) {
        // The run ends; by hand the window stays with the reason in its log.
        running_ = false;
        finished_ = true;
        if (auto_ && loaded()) unload();
        return;
    }
    if (from_exchange) {
        if (!start_exchange()) {
            running_ = false;
            finished_ = true;
            if (loaded()) unload();
        }
        return;
    }
    DownloadRun run(*this, Inet1, today_roc);
    run.pause_secs = page_pause_secs;
    const bool close = run.run();
    running_ = false;
    finished_ = true;
    if (close && loaded()) unload();
}

bool F_download::holds_sample() {
    bool sample = false;
    try {
        sample = db::is_sample_folder(db::folders().native_data);
    } catch (const std::exception&) {
        // An unreadable comb.fan: the import says what is wrong with it.
    }
    if (!sample) return false;
    const std::string text = "目前的資料夾 " + db::folders().data_dir +
                             " 是合成的範例市場，不能匯入交易所的資料（範例的日子會和真實的混在一起）。"
                             "要改用真實市場，請先把這個資料夾移到別處，再執行 tovek_fill --years N "
                             "建立新的資料夾並補入歷史資料；或在下載選項中改選「資料主機」。";
    log(text, true);
    if (auto_) {
        DownloadRun::append_error_log(text);
        DownloadShared& shared = download_shared();
        if (shared.auto_failure != text) {
            shared.auto_failure = text;
            shared.auto_failure_time = now_time_text();
            if (shared.on_auto_failure_change) shared.on_auto_failure_change();
        }
    } else {
        ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation);
    }
    return true;
}

bool F_download::start_exchange() {
    const auto now = platform::clock().now();
    const common::Date today{now.year(), now.month(), now.day()};
    int years = read_history_years();
    if (!auto_ && data_folder_has_no_history()) {
        const int most = max_history_years(today);
        for (;;) {
            const std::string answer = ui::input_box(history_question(), "補入歷史資料", "1");
            if (answer.empty()) return false;
            if (auto y = parse_history_years(answer, most)) {
                years = *y;
                break;
            }
            ui::message_box("請輸入 1 到 " + std::to_string(most) + " 之間的整數年數。", ui::Buttons::ok,
                            ui::Icon::exclamation);
        }
        try {
            write_history_years(years);
        } catch (const std::exception& e) {
            // The fill still runs; a later run only reaches back the default year.
            log("無法記下補入的年數: " + db::logged_message(e), true);
        }
    }

    import_ = make_exchange_import(db::folders().native_data, today);
    import_->options.history_years = years;
    import_->options.recompute = true;
    // The recompute after the import runs the items of the recompute dialog
    // when it is open (read here: the worker touches no control), else the
    // import's own choice of items.
    if (auto* rc = dynamic_cast<F_re_count*>(ui::find_form("F_re_count")); rc && rc->loaded()) {
        const ind::RcOptions items = rc->options();
        import_->options.recompute_options = [items] { return items; };
    } else if (auto kept = read_recompute_choices(db::folders().native_data)) {
        // The items the dialog last ran with.
        const ind::RcOptions items = *kept;
        import_->options.recompute_options = [items] { return items; };
    }
    state_ = std::make_shared<ExchangeImportState>();
    auto state = state_;
    import_->on_log = [state](const std::string& line) { state->add_log(line); };
    import_->on_progress = [state](const exchange::ImportProgress& p) { state->set_progress(p); };
    log("交易所公開資料下載中...", true);
    L_date.set_caption("準備中...");
    PB1.set_min(0);
    PB1.set_max(1);
    PB1.set_value(0);
    ExchangeImport* run = import_.get();
    worker_ = std::thread([run, state] {
        exchange::ImportResult result;
        try {
            result = run->run();
        } catch (const std::exception& e) {
            result.end = exchange::ImportEnd::failed;
            result.error = db::logged_message(e);
        } catch (...) {
            result.end = exchange::ImportEnd::failed;
        }
        state->finish(std::move(result));
    });
    Timer3.set_enabled(true);
    return true;
}

void F_download::Timer3_Timer() { show_exchange_state(); }

void F_download::show_exchange_state() {
    if (!state_) return;
    auto taken = state_->take();
    for (const auto& line : taken.lines) log(line, true);
    if (taken.progress) {
        const auto& p = *taken.progress;
        const int total = std::max(p.dates_total, 1);
        PB1.set_max(total);
        PB1.set_value(std::clamp(p.dates_done, 0, total));
        L_percent.set_caption(std::to_string(p.dates_done) + " / " + std::to_string(p.dates_total) + " 日");
        L_date.set_caption(p.date.empty() ? std::string() : "正在下載 " + p.date + " " + p.report);
        const std::string left = time_left_text(p.left);
        L_left.set_caption(left.empty() ? std::string() : "預估剩餘時間：" + left);
        L_notice.set_caption(p.notice);
    }
    if (taken.result) end_exchange(*taken.result);
}

void F_download::end_exchange(const exchange::ImportResult& r) {
    Timer3.set_enabled(false);
    if (worker_.joinable()) worker_.join();
    import_.reset();
    using exchange::ImportEnd;
    L_notice.set_caption("");
    L_date.set_caption(r.end == ImportEnd::stopped ? "已中止" : "");
    L_left.set_caption("");
    if (r.end == ImportEnd::stopped) log("下載程序中止...", true);
    else if (r.end == ImportEnd::finished) log("下載程序結束!! (at " + now_clock_text() + ")", true);
    const std::string summary = exchange_summary(r);
    log(summary, true);

    DownloadShared& shared = download_shared();
    if (r.dates_written > 0) shared.new_data_imported = true;
    // The failure sign of the automatic download, as the data server's run
    // keeps it: a stop says nothing; a run that failed or left reports
    // pending shows it; a clean run takes it away.
    if (r.end != ImportEnd::stopped) {
        const std::string before = shared.auto_failure, before_time = shared.auto_failure_time;
        std::string failure;
        if (r.end == ImportEnd::failed || r.end == ImportEnd::no_folder) failure = summary;
        else if (r.pending > 0) failure = std::to_string(r.pending) + " 項交易所資料尚待下載";
        if (failure.empty()) {
            shared.auto_failure.clear();
            shared.auto_failure_time.clear();
        } else if (auto_) {
            shared.auto_failure = failure;
            shared.auto_failure_time = now_time_text();
            DownloadRun::append_error_log(summary);
        }
        const bool changed = shared.auto_failure != before || shared.auto_failure_time != before_time;
        if (changed && shared.on_auto_failure_change) shared.on_auto_failure_change();
    }

    running_ = false;
    finished_ = true;
    if (auto_ && !closing_ && loaded()) unload();
}

void F_download::stop_worker() {
    if (!worker_.joinable()) return;
    if (import_) import_->stop();
    L_notice.set_caption("正在停止下載，請稍候...");
    // The worker ends at its next request or wait; the window's events go on
    // meanwhile (the close is already under way, so nothing closes it twice).
    while (state_ && !state_->finished()) {
        ui::do_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last lines and the end, unless the timer has shown them meanwhile.
    show_exchange_state();
    if (worker_.joinable()) worker_.join();
    Timer3.set_enabled(false);
    import_.reset();
}

void F_download::Timer2_Timer() {
    Timer2.set_enabled(false);
    wait_prg = false;
}

void F_download::C_stop_Click() {
    stop_dl = true;
    if (import_) {
        import_->stop();
        L_notice.set_caption("正在停止下載，請稍候...");
    }
}

void F_download::C_close_Click() { unload(); }

void F_download::log(const std::string& line, bool scroll) {
    List1.add_item(line);
    if (scroll && List1.list_count() > 10) List1.set_top_index(List1.list_count() - 10);
}

void F_download::message_box(const std::string& text, bool critical) {
    ui::message_box(text, ui::Buttons::ok, critical ? ui::Icon::critical : ui::Icon::none);
}

bool F_download::confirm(const std::string& text) {
    return ui::message_box(text, ui::Buttons::yes_no, ui::Icon::exclamation) == ui::Button::yes;
}

void F_download::pump() { ui::do_events(); }

void F_download::wait_step() {
    wait_prg = true;
    Timer2.set_enabled(true);
    while (wait_prg && !closing_) {
        ui::do_events();
        if (wait_prg) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Timer2.set_enabled(false);
    wait_prg = false;
}

bool F_download::stop_requested() { return stop_dl || closing_; }

bool F_download::show_options() { return auto_ ? false : ask_options(); }

void F_download::show_board() { ui::show_form("F_board"); }

void register_download_forms() {
    ui::register_form<F_download>("F_download");
    ui::register_form<F_download_opt>("F_download_opt");
    ui::register_form<F_board>("F_board");
}

void start_download() { ui::show_form("F_download"); }

}  // namespace data
