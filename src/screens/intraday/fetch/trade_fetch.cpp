#include "screens/intraday/fetch/trade_fetch.h"

#include <cctype>
#include <exception>
#include <iostream>
#include <system_error>

#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/online_sites.h"
#include "data/db/schema.h"
#include "data/download/page_cells.h"
#include "data/download/page_request.h"
#include "platform/http.h"
#include "screens/intraday/fetch/trade_page.h"
#include "screens/intraday/intraday_mailbox.h"

namespace screens::intraday {

namespace {

constexpr std::uint64_t kPageLimitBytes = std::uint64_t(data::default_page_limit_mb) << 20;
// The head cells, six a trade, and the empty cell after the last one.
constexpr std::size_t kPageCellLimit = 9 + 6 * kMaxPageTrades + 1;

bool is_web_address(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// A code that names a trade table: letters and digits only.
bool is_table_code(const std::string& code) {
    if (code.empty() || code.size() > 8) return false;
    for (unsigned char c : code)
        if (c >= 0x80 || !std::isalnum(c)) return false;
    return true;
}

struct Request {
    std::string code;
    std::string id;
    std::string file_error;  // why stkno.inf cannot be read
};

// The pending request; nothing (with `why`) when there is none to serve.
std::optional<Request> pending_request(std::string& why) {
    Request q;
    std::string par1;
    {
        db::Connection c = db::open_db(db::Database::temp);
        db::Rows r = c.query(
            std::string("select ") + kRequestColumn + ", ans, req_id from ans where prg = ? order by rowid limit 1",
            {kMailboxPrg});
        if (!r.next()) {
            why = "the mailbox holds no request";
            return std::nullopt;
        }
        if (common::trim(r.text("ans")) != "N") {
            why = "the request was answered already";
            return std::nullopt;
        }
        par1 = r.text(kRequestColumn);
        q.id = r.text("req_id");
    }
    try {
        auto file = common::RecordReader::from_file(db::folders().native_root_file("stkno.inf").string());
        q.code = file.at_end() ? std::string() : common::trim(file.read_text());
    } catch (const std::exception& e) {
        q.file_error = e.what();
        return q;
    }
    if (q.code != par1) {
        // A newer request is being written; its own program serves it.
        why = "the request for " + par1 + " was replaced by one for " + q.code;
        return std::nullopt;
    }
    return q;
}

void answer_failed(const std::string& id) {
    db::Connection c = db::open_db(db::Database::temp);
    c.exec("update ans set ans = 'E' where prg = ? and req_id = ?", {kMailboxPrg, id});
}

// True when the row still carried the request's id.
bool answer_done(const std::string& id, const TradePage& p) {
    db::Connection c = db::open_db(db::Database::temp);
    return c.exec("update ans set " + answer_columns_set("?") + ", ans = 'Y' where prg = ? and req_id = ?",
                  {p.date_key, p.open, p.high, p.low, p.close, p.change, p.volume, p.ref_price, kMailboxPrg, id}) > 0;
}

void store_trades(const TradePage& p) {
    db::Connection c = db::open_db(db::Database::detail);
    db::create_code_table(c, db::CodeTable::tick, p.code);
    const std::string table = db::quote_name(p.code);
    db::Transaction t(c);
    c.exec("delete from " + table + " where stk_date = ?", {p.date_key});
    db::Statement add = c.prepare("insert into " + table +
                                  " (stk_date, stk_time, ok_price, qty, bs, con_buy, con_sale) "
                                  "values (?, ?, ?, ?, ?, ?, ?)");
    for (const PageTrade& tr : p.trades) {
        add.run({p.date_key, tr.time, common::val(tr.price), common::val(tr.qty), common::val(tr.side),
                 common::val(tr.bid), common::val(tr.ask)});
    }
    t.commit();
}

}  // namespace

std::string trade_source(int site) {
    std::string source;
    const auto file = db::folders().native_data_file(kTradeSourcesFile);
    if (common::file_exists(file.string())) {
        auto r = common::RecordReader::from_file(file.string());
        for (int line = 1; line <= site && !r.at_end(); ++line) {
            std::string v = common::trim(r.read_text());
            if (line == site) source = std::move(v);
        }
    }
    if (source.empty()) {
        db::Connection c = db::open_db(db::Database::comb);
        if (auto v = c.scalar("select url from url where site_no = ?", {site == 1 ? "site1" : "site2"}))
            source = common::trim(v->as_text());
    }
    return source;
}

std::optional<std::string> fetch_source_page(const std::string& source, const std::string& page, std::string& why) {
    if (is_web_address(source)) {
        const std::string base = source.back() == '/' ? source : source + "/";
        const std::string url = db::quote_page_url(base, page);
        const platform::HttpResult h = platform::http().get(url, kTradePageTimeout, kPageLimitBytes);
        if (!h.ok()) {
            why = url + ": " + data::page_result(h).message();
            return std::nullopt;
        }
        return h.body;
    }
    const auto file = db::folders().native_data_file(source + "\\" + page);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kPageLimitBytes) {
        why = file.string() + ": the page is larger than " + std::to_string(data::default_page_limit_mb) + " MB";
        return std::nullopt;
    }
    return common::read_file_bytes(file.string());
}

ServeEnd serve_request(int site, std::string& why) {
    std::optional<Request> q;
    try {
        q = pending_request(why);
    } catch (const std::exception& e) {
        why = std::string("the mailbox cannot be read: ") + e.what();
        return ServeEnd::not_pending;
    }
    if (!q) return ServeEnd::not_pending;

    auto fail = [&](std::string text) {
        why = std::move(text);
        try {
            answer_failed(q->id);
        } catch (const std::exception& e) {
            why += std::string("; the answer cannot be written: ") + e.what();
        }
        return ServeEnd::failed;
    };
    if (!q->file_error.empty()) return fail("stkno.inf cannot be read: " + q->file_error);
    if (!is_table_code(q->code)) return fail("\"" + q->code + "\" is no stock code");
    try {
        const std::string source = trade_source(site);
        if (source.empty()) return fail("no trade source is set for site " + std::to_string(site));
        std::string fetch_why;
        const auto bytes = fetch_source_page(source, trade_page_name(q->code), fetch_why);
        if (!bytes) return fail(fetch_why);
        const auto cells = data::parse_td_cells(data::decode_page_text(*bytes), kPageCellLimit);
        std::string page_why;
        const auto page = read_trade_page(cells, &page_why);
        if (!page) return fail(trade_page_name(q->code) + ": " + page_why);
        if (page->code != q->code) return fail(trade_page_name(q->code) + " holds the trades of " + page->code);
        store_trades(*page);
        if (!answer_done(q->id, *page)) {
            why = "the request was replaced before its answer";
            return ServeEnd::not_pending;
        }
        return ServeEnd::answered;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

int run_intraday_program(int site, const char* name) {
    std::string why;
    ServeEnd end = ServeEnd::not_pending;
    try {
        db::folders().set_root("C:\\", std::filesystem::current_path());
        end = serve_request(site, why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (end != ServeEnd::answered) std::cerr << name << ": " << why << "\n";
    return end == ServeEnd::answered ? 0 : end == ServeEnd::failed ? 1 : 2;
}

}  // namespace screens::intraday
