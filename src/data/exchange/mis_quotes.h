#pragma once
// The exchange's real-time quotes through the trading day (the "MIS" address
// of sources.inf, getStockInfo): the reader of one answer, the day of one
// code built from its quotes (today's bar and its 54 five-minute slots), and
// LiveQuotes, the program's one source of live quotes that the chart's
// online mode, the strategy platform's real-time scan and the real-time
// monitor all ask through.
//
// An answer is `{"msgArray":[{...}, ...], "userDelay":5000, "rtcode":"0000",
// ...}`; each record names its code "c", name "n", exchange "ex" ("tse",
// "otc"), date "d" (yyyymmdd), time "t" (hh:mm:ss), last price "z", last
// volume "tv", day volume "v" (lots), open/high/low "o"/"h"/"l", previous
// close "y", limits "u"/"w", five asks "a" with sizes "f" and five bids "b"
// with sizes "g" (each joined by "_", with a trailing "_"). Every value is a
// string; "-" (or nothing) stands where a snapshot has no figure, and is
// read as no value. An unknown code gives an empty msgArray.
//
// LiveQuotes asks the codes in batches of kLiveBatchCodes joined by "|",
// each with its exchange's prefix ("tse_2330.tw", "otc_6488.tw"; the
// indices "000" and "001" are "tse_t00.tw" and "otc_o00.tw"), through the
// program's request queue (site "mis"), after the service's own first page
// in the same session (its cookie; platform::Http keeps it). It never asks
// faster than the service's userDelay (at least 5 s), only on a trading day
// and only in trading hours, and it keeps per code the last quote applied:
//
//   LiveQuotes& live = live_quotes();
//   const LiveTurn t = live.turn(LiveFeed::chart, {"2330"}, {}, pump);
//   if (const LiveDay* d = live.day("2330")) write(d->bar(), d->slots);
//   show(live.fault());                     // empty when all is well
//
// Hours: requests from 09:00:00 to the close, 13:30:00; after it only the
// codes whose closing quote (13:30:00 or later) has not come yet are asked,
// up to 13:33:00; then nothing until the next day. Trading day: a day of the
// data folder's calendar (the reference stock's day table in user.fan), or a
// day on which a quote dated that day has come. A day that is neither yet
// is probed once a minute until 09:30; when no quote of it has come by then,
// nothing more is asked that day (a holiday answers the last trading day's
// quotes).
//
// Time is platform::clock() throughout, so tests move it. LiveQuotes is used
// from one thread (the window's); its requests run on a worker thread while
// the caller's `pump` lets the window's events run. No Qt.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "data/exchange/day_records.h"
#include "data/exchange/request_queue.h"

namespace data::exchange {

// ---- one answer

inline constexpr std::size_t kMisMaxAnswerBytes = 4u << 20;  // a batch of 100 codes is ~100 KB
inline constexpr int kMisBookLevels = 5;

struct MisLevel {
    double price = 0;
    double size = 0;  // lots
    bool operator==(const MisLevel&) const = default;
};

struct MisQuote {
    std::string code;  // "2330"; the indices "t00", "o00" as the service names them
    std::string name;
    Market market = Market::listed;
    common::Date date;
    int seconds = 0;  // time of day of the snapshot, seconds since midnight
    Figure last, last_volume, day_volume, open, high, low, prev_close, limit_up, limit_down;
    std::vector<MisLevel> bids, asks;  // best first, at most five; empty when the snapshot has none
};

struct MisAnswer {
    std::vector<MisQuote> quotes;
    int user_delay_ms = 5000;  // the service's least time between two requests
};

// An answer that is no quote answer: a web page (the sites' refusal page
// among them), text that is not JSON, an envelope without msgArray, a
// record whose code, date or time cannot be read, a figure that is neither
// a number nor "-", or a non-zero rtcode. what() says which, in Chinese.
class MisAnswerError : public std::runtime_error {
public:
    explicit MisAnswerError(const std::string& what) : std::runtime_error(what) {}
};

// Reads one getStockInfo answer. Throws MisAnswerError.
MisAnswer read_mis_answer(std::string_view body);

// The channel of a code on its exchange: "tse_2330.tw", "otc_6488.tw";
// "000" -> "tse_t00.tw", "001" -> "otc_o00.tw".
std::string mis_channel(std::string_view code, Market market);
// The program's code of a record's code: "t00" -> "000", "o00" -> "001",
// any other as it stands.
std::string program_code_of(std::string_view mis_code, Market market);
// The request of a batch: the base address with ex_ch (the channels joined
// by "|"), json=1, delay=0 and the time stamp in ms "_".
std::string mis_query_url(std::string_view base, const std::vector<std::string>& channels, std::int64_t stamp_ms);
// The service's first page (its cookie) at the base address's host:
// "<scheme>://<host>/stock/index.jsp".
std::string mis_cookie_url(std::string_view base);

// ---- the day of one code

// The slot of a time of day: 09:00:00-09:04:59 is slot 1 and so on, the
// last slot 54 (13:25:00) running on to 13:39:59; nothing outside.
std::optional<int> live_slot_of(int seconds);

struct LiveSlot {
    float open = 0, high = 0, low = 0, close = 0;
    double volume = 0;  // lots traded in the slot (from the day volume's rise)
    bool has = false;   // the slot holds a bar
    bool operator==(const LiveSlot&) const = default;
};

// Today's bar of a code: open, high, low and close of the day, its change
// against the previous close (to the cent) and the day volume in lots.
struct LiveBar {
    common::Date date;
    float open = 0, high = 0, low = 0, close = 0, change = 0;
    double volume = 0;
    float prev_close = 0;
};

// The day of one code as its quotes built it. Quotes are applied in time
// order: one older than the one held (date, then time) is not applied. A
// figure the snapshot lacks ("-") keeps the value held. A slot's bar is made
// from the prices seen inside it (the day's high and low too, when they
// moved since the snapshot before) and its volume from the rise of the day
// volume; a slot the quotes passed without a trade is a flat bar at the
// close before it with no volume. The first slot seen counts its volume from
// the day volume then held, unless it is the day's first slot (from 0) or
// `seed_volume` gives the volume of the slots before it.
// Qt's `slots` keyword macro would eat the member's name in a file that
// includes a Qt header before this one.
#pragma push_macro("slots")
#undef slots
struct LiveDay {
    MisQuote held;  // the merged quote: every figure the newest one it was given
    bool has_quote = false;
    std::array<LiveSlot, common::kFiveMinuteSlots + 1> slots{};  // [1..54]
    int last_slot = 0;                                           // the newest slot with a bar; 0 before the first
    int first_dirty = 0;                // the first slot changed since clear_dirty(); 0 when none
    std::uint64_t version = 0;          // raised by every quote applied
    bool closing_seen = false;          // a quote of 13:30:00 or later came
    std::optional<double> volume_seen;  // the day volume counted into the slots so far

    // Applies a quote of the code; false when it was not applied (older than
    // the one held). `seed_volume` is used only by the first quote of a day.
    bool apply(const MisQuote& q, std::optional<double> seed_volume = std::nullopt);
    // Today's bar; nothing before a price and a day volume are known.
    std::optional<LiveBar> bar() const;
    void clear_dirty() { first_dirty = 0; }
};
#pragma pop_macro("slots")

// ---- the source

inline constexpr int kLiveBatchCodes = 100;
inline constexpr std::chrono::milliseconds kLiveLeastInterval{5000};
inline constexpr int kLiveOpenSeconds = 9 * 3600;
inline constexpr int kLiveCloseSeconds = 13 * 3600 + 30 * 60;
inline constexpr int kLiveCloseGraceEnd = 13 * 3600 + 33 * 60;  // the closing quotes come until then
inline constexpr int kLiveProbeEnd = 9 * 3600 + 30 * 60;        // a day not known to trade is probed until then
inline constexpr std::chrono::milliseconds kLiveProbeInterval{60000};
inline constexpr std::chrono::milliseconds kLiveFirstBackOff{30000};  // after a lost connection, doubled to...
inline constexpr std::chrono::milliseconds kLiveLastBackOff{300000};

// Who asks: each keeps its own place in its list of codes.
enum class LiveFeed { chart, grid, scan, monitor };

struct LiveTurn {
    enum class End {
        outside_hours,  // before 09:00, after the close, or every closing quote in
        closed_day,     // not a trading day (or not known to be one, outside the probe)
        not_due,        // the pace (or a back-off) does not allow a request yet
        asked,          // a batch was asked and its answer applied
        blocked,        // the service refused the client; backing off
        failed,         // the connection was lost or the answer could not be read; backing off
    };
    End end = End::not_due;
    std::string message;      // for blocked and failed, in Chinese
    int requests = 0;         // requests sent in this turn (the cookie page included)
    int applied = 0;          // quotes applied
    bool cycle_done = false;  // this batch ended a pass over the feed's codes
};

struct LiveOptions {
    std::string base_url;  // the MIS address; empty: sources.inf of the data folder
    int batch_codes = kLiveBatchCodes;
    // Whether a date is a day of the data folder's calendar; empty: the
    // reference stock's day table in user.fan.
    std::function<bool(const common::Date&)> calendar_day;
    // The exchange of a code; empty: stkname (comb.fan). Nothing: not known,
    // both exchanges are asked.
    std::function<std::optional<Market>(const std::string& code)> market_of;
    // The volume stored for today's slots before `slot` when the stored rows
    // run up to the slot before it; empty: none is known.
    std::function<std::optional<double>(const std::string& code, const common::Date& day, int slot)> seed_volume;
};

class LiveQuotes {
public:
    explicit LiveQuotes(RequestQueue& queue, LiveOptions options = {});

    // One turn of `feed` over `codes`: when the hours, the calendar and the
    // pace allow, asks the next batch of the codes (with `riders`, codes that
    // go along with every batch, such as the chart's stock), the service's
    // first page before it when the session has none, and applies the
    // answer. A turn that the pace does not allow asks nothing and returns
    // at once. `pump` runs while a request is under way; a turn called
    // meanwhile (from the window's events) asks nothing.
    //
    // Feeds take turns: when a request is due and the feed that had the last
    // one asks again while another feed has asked in vain since, the request
    // asks the other feed's batch instead (of several, the one served longest
    // ago; this turn returns not_due with the
    // requests it sent), and the other feed's next turn returns that
    // batch's result at once. So the chart, the scan and the monitor share
    // the pace without a request left unused.
    LiveTurn turn(LiveFeed feed, const std::vector<std::string>& codes, const std::vector<std::string>& riders = {},
                  const std::function<void()>& pump = {});

    // The day of a code (today's quotes only); nullptr before its first quote.
    const LiveDay* day(std::string_view code) const;
    LiveDay* day(std::string_view code);
    // The standing problem of the source, for the title strip; empty when the
    // last request went well.
    const std::string& fault() const { return fault_; }
    // Seconds until the pace (a back-off, a block pause, the probe of a day
    // not known to trade) lets the next request go; 0 when one may go now.
    // Trading hours are not counted: a turn outside them asks nothing.
    double next_request_in() const;
    // How long the feed's last whole pass over its codes took; nothing
    // before the first pass ended.
    std::optional<double> cycle_seconds(LiveFeed feed) const;
    // The codes each request asked (in order), for tests and the log.
    const std::vector<std::vector<std::string>>& asked() const { return asked_; }
    // Forgets every quote, the session and the back-off (a new data folder).
    void reset();

private:
    struct Cursor {
        std::size_t next = 0;
        std::optional<double> cycle_start;  // seconds on the turn clock
        std::optional<double> last_cycle;
    };
    // A feed's next batch: its codes, where its list goes on after them and
    // whether they end a pass over it.
    struct Plan {
        std::vector<std::string> batch;
        std::size_t next = 0;
        bool wraps = false;
    };
    // A feed that asked while the pace did not allow, with the batch it wanted.
    struct Waiting {
        double at = 0;
        Plan plan;
    };
    Plan plan_batch(LiveFeed feed, const std::vector<std::string>& codes, const std::vector<std::string>& riders,
                    bool after_close);
    // Asks a feed's batch and applies the answer; moves the feed's place.
    LiveTurn ask(LiveFeed feed, const Plan& plan, double now, bool probing, const std::function<void()>& pump);
    struct Fetch {
        Fetched cookie, answer;
        bool cookie_asked = false, answer_asked = false;
        std::optional<MisAnswer> read;
        std::string read_error;
    };
    double clock_seconds() const;  // the local time as seconds from an epoch
    bool trading_day(const common::Date& today);
    std::optional<Market> market(const std::string& code);
    void back_off(double now, const std::string& message);

    RequestQueue& queue_;
    LiveOptions options_;
    std::map<std::string, LiveDay, std::less<>> days_;
    std::map<LiveFeed, Cursor> cursors_;
    std::map<std::string, std::optional<Market>> markets_;
    bool markets_loaded_ = false;
    std::string base_;  // the MIS address in use
    std::vector<std::vector<std::string>> asked_;
    std::string fault_;
    bool session_ = false;        // the service's first page was fetched
    double next_at_ = 0;          // no request before (turn clock seconds)
    double back_off_ms_ = 0;      // the current back-off; 0 when none
    common::Date today_{};        // the day the state below belongs to
    bool today_trades_ = false;   // a quote of today came, or the calendar holds today
    bool today_checked_ = false;  // the calendar was asked about today
    double last_probe_ = -1e18;
    int user_delay_ms_ = 5000;
    bool busy_ = false;  // a turn is waiting for its request
    std::map<LiveFeed, Waiting> waiting_;
    std::map<LiveFeed, LiveTurn> served_;   // batches asked for a feed by another's turn, until its next call
    std::map<LiveFeed, double> served_at_;  // when each feed's batch was last asked
    std::optional<LiveFeed> last_served_;
    double last_request_at_ = -1e18;
};

// Whether the data folder's data source (sources.inf) is the exchanges'
// public data, whose real-time quotes come through LiveQuotes; false without
// a data folder, when sources.inf cannot be read, and for the synthetic
// sample (its made-up days keep their own feed).
bool exchange_source_chosen();

// The program's live quotes over the program's request queue, unless a test
// replaced them.
LiveQuotes& live_quotes();
// Puts `replacement` in place of the program's live quotes (nullptr: back to
// them); returns the previous replacement.
LiveQuotes* replace_live_quotes(LiveQuotes* replacement);

}  // namespace data::exchange
