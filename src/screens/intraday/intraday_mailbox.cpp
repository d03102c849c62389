#include "screens/intraday/intraday_mailbox.h"

#include <exception>
#include <optional>
#include <random>

#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/schema.h"
#include "data/download/import_handover.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace screens::intraday {

namespace {

RequestResult end_with(RequestEnd end, std::string message = {}) {
    RequestResult r;
    r.end = end;
    r.message = std::move(message);
    return r;
}

std::string new_request_id() {
    std::random_device rd;
    std::mt19937_64 gen((std::uint64_t(rd()) << 32) ^ rd());
    static constexpr char hex[] = "0123456789abcdef";
    std::string id(16, '0');
    for (char& ch : id) ch = hex[gen() & 15];
    return id;
}

// temp.fan files made before the request id have the mailbox without it.
void ensure_mailbox(db::Connection& c) {
    db::create_tables(c, db::Database::temp);
    auto cols = c.query("select name from pragma_table_info('ans') where lower(name) = 'req_id'");
    if (!cols.next()) {
        cols.close();
        c.exec("alter table ans add column req_id text");
    }
}

void write_request_file(const std::string& code) {
    common::RecordWriter w;
    w.text_line(code);
    w.save(db::folders().native_root_file("stkno.inf").string());
}

void write_request_row(const std::string& code, const std::string& id) {
    db::Connection c = db::open_db(db::Database::temp);
    ensure_mailbox(c);
    db::Transaction t(c);
    const auto rowid = c.scalar("select rowid from ans where prg = ? order by rowid limit 1", {kMailboxPrg});
    std::int64_t row = 0;
    if (rowid) {
        row = rowid->as_integer();
    } else {
        c.exec("insert into ans (prg) values (?)", {kMailboxPrg});
        row = c.last_insert_rowid();
    }
    c.exec(std::string("update ans set ") + kRequestColumn + " = ?, " + answer_columns_set("''") +
               ", ans = 'N', req_id = ? where rowid = ?",
           {code, id, row});
    t.commit();
}

// A program of the prg folder runs only verified; one whose checksum was
// never published runs once the user agrees (which pins it). Nothing when
// the program may run, else the end of the request.
std::optional<RequestResult> check_program(const std::string& name, MailboxHost& host) {
    std::string why;
    if (data::verify_program(name, &why)) return std::nullopt;
    if (data::is_unpinned_program(name)) {
        std::string sum;
        try {
            sum = data::program_checksum(name);
        } catch (const std::exception&) {}
        if (!sum.empty()) {
            if (!host.confirm(data::unpinned_program_question(name, sum))) return end_with(RequestEnd::cancelled);
            data::pin_program(name, sum);
            if (data::verify_program(name, &why)) return std::nullopt;
        }
    }
    return end_with(RequestEnd::not_started, name + "程式遺失,請重新下載,或通知公司維護!");
}

bool read_number(const std::string& text, float& out) {
    if (!common::is_numeric(text)) return false;
    out = static_cast<float>(common::val(text));
    return true;
}

// Reads an answer "Y"; false when a figure is not a number.
bool read_answer(db::Rows& r, TradeAnswer& a) {
    const auto figure = [&r](AnswerFigure f) { return r.text(kAnswerColumns[f]); };
    a.trade_date = common::trim(figure(AnswerFigure::trade_date));
    const std::string volume = figure(AnswerFigure::volume);
    const bool ok = read_number(figure(AnswerFigure::open), a.open) &&
                    read_number(figure(AnswerFigure::high), a.high) && read_number(figure(AnswerFigure::low), a.low) &&
                    read_number(figure(AnswerFigure::close), a.close) &&
                    read_number(figure(AnswerFigure::change), a.change) &&
                    read_number(figure(AnswerFigure::ref_price), a.ref_price) && common::is_numeric(volume);
    if (!ok || a.trade_date.empty()) return false;
    const auto v = common::to_int32(common::val(volume));
    if (!v) return false;
    a.volume = *v;
    return true;
}

std::chrono::local_time<std::chrono::microseconds> now() { return platform::clock().now().time_point(); }

}  // namespace

std::string intraday_program(int site) { return site == 1 ? "dtl_3" : "dtl_4"; }

RequestResult request_trades(const std::string& code, int site, MailboxHost& host, const PollTiming& timing) {
    const std::string program = intraday_program(site);
    if (auto refused = check_program(program, host)) return *refused;

    const std::string id = new_request_id();
    std::unique_ptr<platform::Process> started;
    try {
        write_request_file(code);
        write_request_row(code, id);
        started = data::start_program(program);
    } catch (const std::exception&) {
        return end_with(RequestEnd::failed, kTransferError);
    }

    const auto deadline = now() + timing.timeout;
    for (;;) {
        // Looked at before the row is read, so that an answer written just
        // before the program ended is still taken; a program that has ended
        // without an answer (one that crashed at once) will not give one.
        const bool ended = started && !started->running();
        try {
            db::Connection c = db::open_db(db::Database::temp);
            db::Rows r = c.query("select * from ans where prg = ? order by rowid limit 1", {kMailboxPrg});
            if (r.next()) {
                if (r.text("req_id") != id) return end_with(RequestEnd::taken_over, kRequestTakenOver);
                const std::string ans = common::trim(r.text("ans"));
                if (ans == "Y") {
                    RequestResult done;
                    done.end = RequestEnd::answered;
                    if (!read_answer(r, done.answer)) return end_with(RequestEnd::failed, kTransferError);
                    return done;
                }
                if (ans == "E") return end_with(RequestEnd::failed, kTransferError);
            }
        } catch (const std::exception&) {
            // A mailbox the program holds locked a moment is read at the next poll.
        }
        if (host.cancel_requested()) return end_with(RequestEnd::cancelled);
        if (ended) return end_with(RequestEnd::failed, kTransferError);
        if (now() >= deadline) return end_with(RequestEnd::timed_out, kTransferTimeout);
        host.pause(timing.interval);
        if (host.cancel_requested()) return end_with(RequestEnd::cancelled);
    }
}

}  // namespace screens::intraday
