#pragma once
// Today's five-minute slots of the scan universe, read from the remote
// catalogue's dbo.stock during market hours.
//
// A row of dbo.stock keyed "mmdd" + "sd"/"td" + slot ("0304sd07") holds one
// record of seven numbers per position of the first ("sd", positions from
// 1) or second ("td", positions from 1001) list, all separated by "/":
// open x 100, (high - open) x 100, (open - low) x 100, (close - low) x 100,
// the slot's volume, the units of the latest trade and of the one before.
//
// In the bar store a position's five-minute rows of today follow its
// history, one row per slot (slot s is the s-th row of today; its time is
// the slot's end, 905 .. 1330), and today's day row, built from them, follows
// the day history. Each load pass starts again at the last slot it found,
// which may have been incomplete.
//
//   RemoteSlotSource src;                        // remote_sql.inf, "quotes"
//   load_rt_slots(ps.universe, ps.store, src, ListKind::first, roc, hooks);
//   if (all_stocks_on) load_rt_slots(..., ListKind::second, ...);
//   build_today_bars(ps.universe, ps.store, roc);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "strategy/platform/stock_lists.h"
#include "strategy/platform/universe.h"

namespace strategy::platform {

inline constexpr const char* kSlotLinkFailed = "即時主機傳輸異常!!";

// Where slot rows come from.
class SlotSource {
public:
    virtual ~SlotSource() = default;
    // Connects; false when the server cannot be reached.
    virtual bool open() = 0;
    // The data of the row with the key: nothing inside when the row is not
    // there (yet); nothing at all when the query failed.
    virtual std::optional<std::optional<std::string>> read(const std::string& key) = 0;
    virtual void close() = 0;
};

// dbo.stock of the "quotes" server of remote_sql.inf.
class RemoteSlotSource : public SlotSource {
public:
    RemoteSlotSource();
    ~RemoteSlotSource() override;
    bool open() override;
    std::optional<std::optional<std::string>> read(const std::string& key) override;
    void close() override;

private:
    struct Link;
    std::unique_ptr<Link> link_;
};

struct SlotHooks {
    std::function<void(const std::string& text)> show_message;  // L_msg
    std::function<void()> pump;                                 // lets window events run
};

// One load pass of a list from the slot the previous pass ended on up to
// slot 54 or the first slot not published yet; today's ROC date text
// ("1130304") gives the row keys and the bars' date. A failed connection or
// query is told on the status line (kSlotLinkFailed) and keeps what was
// loaded; false then.
bool load_rt_slots(Universe& u, UniverseStore& store, SlotSource& src, ListKind kind, const std::string& roc_text,
                   const SlotHooks& hooks = {});

// Stores one slot row's data as slot `slot` of every position of the list.
// A record that is not seven numbers is skipped.
void parse_rt_slot(Universe& u, UniverseStore& store, ListKind kind, std::string_view data, int slot,
                   const std::string& roc_text);

// Today's day row of every position from its slots of today (none for a
// position without any).
void build_today_bars(const Universe& u, UniverseStore& store, const std::string& roc_text);

// Index of the first of today's five-minute rows of a position (its rows of
// today are at the end); the row count when there are none.
int today_five_start(const ind::Bars& five, int today);

// Sets slot `slot` (1..54) of today in a position's five-minute rows, its
// change against the bar before (the first slot's against the last bar
// before today); missing earlier slots of today become flat bars at the
// last close, without volume. The next slot's change follows a reloaded one.
void put_today_slot(eval::StockRows& rows, int today, int slot, ind::Bar bar);

// Today's day row of a position (bar.date is today): it replaces a row of
// today, else it follows the day history (its chip cells those of the day
// before).
void put_today_row(eval::StockRows& rows, const ind::Bar& bar);

// The close of the newest day row before `today`; 0 when there is none.
float close_before(const ind::Bars& day, int today);

// What a save of one stock's bars of today did.
struct TodaySave {
    bool written = false;
    std::string message;  // why a database could not be written, for the status line; empty otherwise
    explicit operator bool() const { return written; }
};

// Writes one stock's bars of today into its day table (user.fan; only when
// today's close is above 0) and its five-minute table (minuate.fan, in one
// transaction), adding or updating the rows of today; the store's fillers
// before the position's first slot with quotes (today_first_slot) are not
// written. A code outside the universe writes nothing (not written, no
// message). A database error ends the save with its message; the day row
// written before it stays.
TodaySave save_today_bars(const Universe& u, const UniverseStore& store, const std::string& code,
                          const std::string& date_key);

}  // namespace strategy::platform
