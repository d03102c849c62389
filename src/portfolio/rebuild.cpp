#include "portfolio/rebuild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/save_files.h"

namespace portfolio {

namespace {

constexpr const char* kTradeColumns =
    "trd_date, seq, stk_no, kind, bs, price, qty, now_qty, tex_rate, com_rate, ts_rate, ch_rate, ch_com_rate, "
    "prom, ts_self_rate, ch_prom_rate";
constexpr const char* kLinkColumns = "trd_date, seq, cls_no, cls_date, cls_seq, cls_qty, cls_price";

std::string copy_rows(const char* to, const char* from, const char* columns) {
    return std::string("insert into ") + to + " (" + columns + ") select " + columns + " from " + from;
}

// Detaches the copy's file on every way out.
struct Attached {
    db::Connection& c;
    ~Attached() {
        try {
            c.exec("detach database book_copy");
        } catch (const db::Error&) {}
    }
};

}  // namespace

int DateCounter::next(std::string_view key) {
    auto found = counts_.find(key);
    if (found == counts_.end()) found = counts_.emplace(std::string(key), 0).first;
    if (found->second >= kMaxNumber) throw db::Error("交易日 " + screen_date(key) + " 的交易筆數已達上限");
    return ++found->second;
}

std::string book_copy_name(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    std::snprintf(name, sizeof name, "trade_book_%04d%02d%02d_%02d%02d%02d.bak", year, month, day, hour, minute,
                  second);
    return name;
}

void save_book_copy(db::Connection& c, const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) throw db::Error("備份檔已存在：" + file.string());
    // The copy is written whole under a save's temporary name, then renamed: a copy cut off leaves no file
    // under the backup's name (the start-up removes the temporary one).
    std::string temp = file.string() + common::kSaveTempMark + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw db::Error("無法建立備份檔：" + file.string() + "（" + std::strerror(errno) + "）");
    ::fchmod(fd, 0644);  // as a new database file gets it, not the owner-only mode of a temporary file
    ::close(fd);
    try {
        {
            c.exec("attach database ? as book_copy", {temp});
            Attached attached{c};
            db::Transaction tx(c);
            for (const char* table : {"trade_detail", "trade1", "re_cucl", "re_cucl_1"})
                c.exec(std::string("create table book_copy.") + table + " as select * from main." + table);
            tx.commit();
        }
        if (std::filesystem::exists(file)) throw db::Error("備份檔已存在：" + file.string());
        std::error_code ec;
        std::filesystem::rename(temp, file, ec);
        if (ec) throw db::Error("無法寫入備份檔：" + file.string() + "（" + ec.message() + "）");
        common::sync_folder(file.parent_path().string());
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(temp + "-journal", ec);
        throw;
    }
}

std::string refusal_text(const Refusal& r) {
    const char* reason = "交易種類錯誤!!";
    switch (r.end) {
    case Dispatch::no_lot: reason = "扣帳無庫存數量!!"; break;
    case Dispatch::over_sell: reason = "賣出數量大於庫存數量!!"; break;
    case Dispatch::over_cover: reason = "回補數量大於庫存數量!!"; break;
    case Dispatch::no_rule:
    case Dispatch::written: break;
    }
    return screen_date(r.trd_date) + " #" + std::to_string(r.seq) + reason;
}

std::optional<Refusal> rebuild_trades(db::Connection& c) {
    {
        db::Transaction tx(c);
        c.exec("delete from re_cucl");
        c.exec("delete from re_cucl_1");
        c.exec(copy_rows("re_cucl_1", "trade1", kLinkColumns));
        c.exec(copy_rows("re_cucl", "trade_detail", kTradeColumns));
        tx.commit();
    }

    db::Transaction tx(c);
    std::vector<Trade> saved;
    {
        db::Rows r = c.query(std::string("select ") + kTradeColumns + " from re_cucl order by trd_date, seq");
        while (r.next()) saved.push_back(read_trade(r));
    }
    c.exec("delete from trade1");
    c.exec("delete from trade_detail");
    DateCounter counter;
    for (Trade t : saved) {
        const int saved_seq = t.seq;
        t.seq = counter.next(t.trd_date);
        // The rates a kind does not use stay 0, as at entry.
        if (t.kind != kMargin) t.rates.ts_self_rate = 0;
        if (t.kind != kShort) t.rates.ch_prom_rate = 0;
        const Dispatch end = dispatch_trade(c, t);
        if (end != Dispatch::written) return Refusal{end, t.trd_date, saved_seq};
    }
    tx.commit();
    return std::nullopt;
}

}  // namespace portfolio
