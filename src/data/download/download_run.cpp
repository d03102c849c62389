#include "data/download/download_run.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "data/download/import_handover.h"
#include "data/download/page_cells.h"
#include "data/download/page_request.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace data {

namespace {

std::string query_tail(const std::string& last_done_date) {
    return "?dmp=" + url_encode(last_done_date + rand_nocache()) + "&NoCache=" + std::to_string(rand_pct());
}

double seconds_since(const platform::LocalDateTime& start) {
    using namespace std::chrono;
    return duration<double>(platform::clock().now().time_point() - start.time_point()).count();
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The answer of the running program `prg` in sys0.inf: its name or "err" and
// its name as the first value, on a line that is complete. Nothing while the
// file still holds the parameters, is being written or cannot be read.
std::optional<std::string> running_program_answer(const std::string& prg) {
    std::string text;
    try {
        text = common::read_text_file(sys0_file().string());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto line_end = text.find_first_of("\r\n");
    if (line_end == std::string::npos) return std::nullopt;
    common::RecordReader r(text.substr(0, line_end));
    if (r.at_end()) return std::nullopt;
    std::string answer = r.read_text();
    if (answer != prg && answer != "err" + prg) return std::nullopt;
    return answer;
}

}  // namespace

DownloadRun::DownloadRun(DownloadHost& host, PageRequester& req, std::string today_roc)
    : host_(host), req_(req), today_roc_(std::move(today_roc)) {}

void DownloadRun::append_error_log(const std::string& line) {
    try {
        common::append_lines(db::folders().native_data_file("download.log").string(), {now_time_text() + " " + line});
    } catch (const std::exception&) {
        // The log is a help, never a reason to fail.
    }
}

std::string run_summary(const RunTally& t) {
    std::string line = t.stopped ? "本次下載已中止: " : "本次下載: ";
    if (t.imported.empty() && t.failed == 0 && t.refused == 0 && t.left == 0) return line + "沒有待下載的資料。";
    line += "匯入 " + std::to_string(t.imported.size()) + " 項";
    if (!t.imported.empty()) {
        constexpr std::size_t kNamed = 6;
        line += " (";
        for (std::size_t i = 0; i < t.imported.size() && i < kNamed; ++i) line += (i ? "、" : "") + t.imported[i];
        if (t.imported.size() > kNamed) line += " 等";
        line += ")";
    }
    line += "，失敗 " + std::to_string(t.failed) + " 項";
    if (t.refused > 0) line += "，未經同意未執行 " + std::to_string(t.refused) + " 項";
    line += "，尚待下載 " + std::to_string(t.left) + " 項。";
    if (!t.imported.empty()) line += "新資料已匯入，請執行「技術資料重算」以更新自訂的篩選指標。";
    return line;
}

void DownloadRun::report(const std::string& text) {
    if (failure_.empty()) failure_ = text;
    if (auto_) {
        log(text);
        append_error_log(text);
    } else {
        host_.message_box(text, false);
    }
}

void DownloadRun::pause() {
    if (pause_secs > 0) wait_secs(pause_secs);
}

bool DownloadRun::run() {
    auto_ = download_shared().auto_download;
    req_.on_failure = [this](const std::string& message) {
        if (auto_) {
            log(message);
            append_error_log(message);
        } else {
            host_.message_box(message, true);
        }
    };
    try {
        const bool close = run_steps();
        note_result();
        return close;
    } catch (const std::exception& e) {
        const std::string line = "下載程序發生錯誤: " + db::logged_message(e);
        try {
            log(line, true);
        } catch (...) {}
        append_error_log(line);
        failure_ = line;
        stopped_ = false;
        note_result();
        return auto_;
    }
}

void DownloadRun::note_result() {
    // A run stopped or cancelled says nothing of the data server.
    if (stopped_) return;
    DownloadShared& shared = download_shared();
    const std::string before = shared.auto_failure;
    const std::string before_time = shared.auto_failure_time;
    if (failure_.empty()) {
        shared.auto_failure.clear();
        shared.auto_failure_time.clear();
    } else if (auto_) {
        shared.auto_failure = failure_;
        shared.auto_failure_time = now_time_text();
    }
    const bool changed = shared.auto_failure != before || shared.auto_failure_time != before_time;
    if (changed && shared.on_auto_failure_change) shared.on_auto_failure_change();
}

bool DownloadRun::run_steps() {
    DownloadShared& shared = download_shared();

    // Options.
    if (!auto_) {
        if (!host_.show_options()) {
            stopped_ = true;
            return true;
        }
        shared.dl_skip_seqs = skip_seqs_from_ndown(shared.dl_skip_seqs);
    }
    settings = read_download_settings();
    req_.page_limit_bytes = std::uint64_t(settings.page_limit_mb) << 20;
    req_.file_limit_bytes = std::uint64_t(settings.file_limit_mb) << 20;

    // Addresses.
    std::optional<std::string> site1, site2;
    {
        auto c = db::open_db(db::Database::comb);
        if (auto v = c.scalar("select url from url where site_no = 'site1'")) site1 = v->as_text();
        if (auto v = c.scalar("select url from url where site_no = 'site2'")) site2 = v->as_text();
    }
    if (!site1 || !site2) {
        report("網址資料庫錯誤，請聯絡服務人員!!");
        return true;
    }
    backup_base = settings.backup_base.empty() ? *site2 : settings.backup_base;

    // Server check.
    auto answers_ready = [this](const std::string& site) {
        const auto r = req_.request_page(site + "hello.htm");
        if (!r.ok) return false;
        const auto cells = req_.cells();
        return !cells.empty() && cells.front() == "ready";
    };
    if (answers_ready(*site1)) base_url = *site1;
    else if (answers_ready(*site2)) base_url = *site2;
    else {
        report("無法連線，請先確認網路功能是否正常!!");
        return true;
    }

    // Last processed date.
    const auto last = read_last_done_date();
    if (!last) {
        report("No Start Date !!");
        return auto_;
    }
    const std::string last_done = *last;

    // Date list: the main site's, or the backup's when that one is newer.
    log("主機連線中...");
    req_.req_kind = "1";
    req_.request_page(base_url + "down_date.htm" + query_tail(last_done));
    pause();
    req_.req_kind = "2";
    req_.request_page(backup_base + "down_date.htm" + query_tail(last_done));
    pause();
    const DateList dates = read_date_list(req_.cells(), last_done);

    // Item lists.
    std::vector<ItemRecord> items;
    const std::string& list_base = shared.dl_site_choice == 1 ? base_url : backup_base;
    for (std::size_t i = dates.start; i < dates.dates.size(); ++i) {
        if (host_.stop_requested()) break;
        const std::string& date = dates.dates[i];
        const auto r = req_.request_page(list_base + "dlist_" + url_encode(common::mid_chars(date, 3, 4)) + ".htm" +
                                         query_tail(last_done));
        if (r.ok) read_item_list(date, req_.cells(), items);
        pause();
    }
    if (host_.stop_requested()) {
        log("下載程序中止...");
        stopped_ = true;
        return auto_;
    }

    // Log sync and pending items.
    log("連線完成...");
    sync_dload_rows(items, last_done, shared.dl_skip_on, shared.dl_skip_seqs);
    std::vector<PendingItem> pending = read_pending(items);

    run_items(pending);
    if (stopped_) return auto_;
    if (show_board_) host_.show_board();
    return auto_;
}

void DownloadRun::run_items(std::vector<PendingItem>& pending) {
    // Items that leave nothing pending: handed over, or superseded.
    std::vector<bool> settled(pending.size(), false);
    for (std::size_t i = 0; i < pending.size() && !stopped_; ++i) {
        switch (decide_item(pending, i)) {
        case ItemDecision::superseded:
            mark_superseded(pending[i].rec, now_time_text());
            settled[i] = true;
            break;
        case ItemDecision::held: break;
        case ItemDecision::run:
            switch (run_import_prg(pending[i])) {
            case ImportOutcome::success:
                pending[i].item_done = true;
                settled[i] = true;
                tally_.imported.push_back(pending[i].rec.item_date + " " + pending[i].rec.item_seq);
                break;
            case ImportOutcome::failure:
            case ImportOutcome::missing: ++tally_.failed; break;
            case ImportOutcome::refused: ++tally_.refused; break;
            case ImportOutcome::stop: stopped_ = true; break;
            }
            break;
        }
    }
    tally_.stopped = stopped_;
    tally_.left = int(std::count(settled.begin(), settled.end(), false));

    if (!stopped_) log("下載程序結束!! (at " + now_clock_text() + ")", true);
    const std::string summary = run_summary(tally_);
    log(summary, true);
    // In automatic mode nobody agrees to a program: a refusal needs the user.
    if (tally_.failed > 0 || (auto_ && tally_.refused > 0)) {
        failure_.clear();
        if (tally_.failed > 0) failure_ = std::to_string(tally_.failed) + " 項資料下載失敗";
        if (auto_ && tally_.refused > 0)
            failure_ += (failure_.empty() ? "" : "，") + std::to_string(tally_.refused) + " 項程式未經同意";
        if (auto_) append_error_log(summary);
    }
}

void DownloadRun::send_report(const std::string& page, const ItemRecord& item) {
    req_.request_page(base_url + page + "?pdte=" + url_encode(item.item_date) + "&pseq=" + url_encode(item.item_seq));
}

bool DownloadRun::approve_program(const ItemRecord& item, const std::string& prg) {
    std::string sum;
    try {
        sum = program_checksum(prg);
    } catch (const std::exception& e) {
        log(item.item_date + item.item_seq + " " + prg + ": " + db::logged_message(e), true);
        return false;
    }
    if (download_shared().auto_download) {
        const std::string line = item.item_date + item.item_seq + " " + prg +
                                 ": 伺服器未提供此程式的檢查碼，自動下載時不執行，請以手動下載確認後執行";
        log(line, true);
        append_error_log(line);
        return false;
    }
    if (!host_.confirm(unpinned_program_question(prg, sum))) {
        log(item.item_date + item.item_seq + " " + prg + ": 未經同意，不執行", true);
        return false;
    }
    pin_program(prg, sum);
    return true;
}

ImportOutcome DownloadRun::run_import_prg(PendingItem& pending) {
    ItemRecord& item = pending.rec;
    const bool current = item.item_date >= today_roc_;
    const bool main = item.item_kind == "Daily" || current;
    std::string prg = main ? item.main_prg : item.alt_prg;
    write_sys0(
        {item.item_date, item.item_seq, main ? item.main_par1 : item.alt_par1, main ? item.main_par2 : item.alt_par2});

    // Obtain and verify the program; a program obtained only at the second
    // attempt waits for the next run. A program without a published
    // checksum runs only when the user agrees to it.
    enum class Obtained { ok, missing, unapproved };
    auto obtain = [&](bool may_approve) {
        std::string why;
        if (!obtain_program(prg, base_url, req_, &why)) {
            if (!why.empty()) log(item.item_date + item.item_seq + " " + prg + ": " + why, true);
            return Obtained::missing;
        }
        if (verify_program(prg, &why)) return Obtained::ok;
        if (is_unpinned_program(prg)) {
            if (!may_approve) return Obtained::unapproved;
            return approve_program(item, prg) ? Obtained::ok : Obtained::unapproved;
        }
        log(item.item_date + item.item_seq + " " + prg + ": " + why, true);
        std::error_code ec;
        std::filesystem::remove(program_file(prg), ec);
        std::filesystem::remove(program_checksum_file(prg), ec);
        return Obtained::missing;
    };
    const Obtained got = obtain(true);
    if (got == Obtained::unapproved) {
        log(kRefusedLine, true);
        return ImportOutcome::refused;
    }
    if (got == Obtained::missing) {
        if (obtain(false) == Obtained::missing)
            log(item.item_date + item.item_seq + "程式遺失,請重新下載,或通知公司維護!", true);
        return ImportOutcome::missing;
    }

    auto process = start_program(prg);
    auto started = platform::clock().now();
    log("下載" + item.item_date + item.item_seq + "資料中... (started at " + now_clock_text() + ")", true);

    for (;;) {
        host_.wait_step();
        if (host_.stop_requested()) {
            log("下載程序中止...", true);
            return ImportOutcome::stop;  // the program goes on by itself
        }
        std::string answer;
        if (process->running()) {
            // A program may answer and go on running: its answer ends the wait.
            if (auto done = running_program_answer(prg)) {
                answer = *done;
            } else if (settings.import_timeout_secs <= 0 || seconds_since(started) < settings.import_timeout_secs) {
                continue;
            } else {
                process->kill();
                // An answer written whole as the time ran out still counts;
                // one the kill cut short (no line end yet) does not.
                answer = running_program_answer(prg).value_or("");
                if (answer != prg && answer != "err" + prg) {
                    log(prg + " 程式執行逾時,已中止!", true);
                    append_error_log(item.item_date + item.item_seq + " " + prg + " 程式執行逾時,已中止!");
                    answer = "err" + prg;
                }
            }
        } else {
            // The program has ended, so its answer is complete.
            answer = read_sys0_answer().value_or("");
        }

        if (answer == prg) {
            log("下載成功", true);
            download_shared().new_data_imported = true;
            if (starts_with(prg, "prg79")) show_board_ = true;
            if (item.item_seq == "4750" || item.item_seq == "400") send_report("rep2.asp", item);
            return ImportOutcome::success;
        }

        // An error answer, or an end without one.
        if (item.item_kind == "Update" || (item.item_kind != "Daily" && !current)) {
            log("---下載失敗---", true);
            send_report("err.asp", item);
            return ImportOutcome::failure;
        }
        write_sys0({item.item_date, item.item_seq, item.alt_par1, item.alt_par2});
        prg = item.alt_prg;
        item.item_kind = "Update";
        log("下載失敗，重新下載...", true);
        std::string why;
        if (!verify_program(prg, &why)) {
            if (!is_unpinned_program(prg)) throw std::runtime_error("備用程式 " + prg + " 無法執行：" + why);
            if (!approve_program(item, prg)) {
                log(kRefusedLine, true);
                return ImportOutcome::refused;
            }
        }
        process = start_program(prg);
        started = platform::clock().now();
    }
}

}  // namespace data
