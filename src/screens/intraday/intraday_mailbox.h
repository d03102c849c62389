#pragma once
// The request to the outside intraday programs, which fetch a stock's trades
// of the day into its trade table of detail.fan.
//
// The exchange: stkno.inf in root_dir gets the code as its one quoted line;
// the first row of temp.fan's `ans` whose prg is "P01" (added when there is
// none) gets the code in par1, empty par2..par9, ans "N" and a fresh request
// id in req_id; then the program of the chosen site (prg/dtl_3 for site 1,
// prg/dtl_4 for site 2) starts in root_dir without arguments, only after the
// verification every program of the prg folder passes before it runs
// (data::verify_program; a program whose checksum was never published runs
// once the user agrees). The program answers in that row, for that request
// id: par2 the trade date (a date_key), par3..par7 open, high, low, close
// and change, par8 the volume in lots, par9 the reference price, and ans
// "Y"; or ans "E" when it failed.
//
// The row is polled every `interval` until it answers, the program ends,
// the time-out passes or the user cancels. An answer is taken only from a
// row that still carries this request's id: a row taken over by another
// request ends the wait. "Y" and "E" are compared after trimming blanks and
// case-sensitively; any other value, or no row, keeps the wait going while
// the program runs. A program that has ended without an answer (one that
// crashed at once) is taken as a failed transfer (kTransferError).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace screens::intraday {

inline constexpr const char* kMailboxPrg = "P01";
// The row's columns as the viewer and the programs read and write them: the
// request's code, and the answer's figures in TradeAnswer's order (the trade
// date, open, high, low, close, change, the volume in lots, the reference
// price).
inline constexpr const char* kRequestColumn = "par1";
enum AnswerFigure : std::size_t { trade_date, open, high, low, close, change, volume, ref_price };
inline constexpr std::array<const char*, 8> kAnswerColumns{"par2", "par3", "par4", "par5",
                                                           "par6", "par7", "par8", "par9"};
// "par2 = v, par3 = v, ..., par9 = v": each answer column set to the SQL
// expression `value`.
inline std::string answer_columns_set(std::string_view value) {
    std::string set;
    for (const char* column : kAnswerColumns) {
        if (!set.empty()) set += ", ";
        set.append(column).append(" = ").append(value);
    }
    return set;
}
// The message of an answer "E" and of an answer that cannot be read.
inline constexpr const char* kTransferError = "資料傳輸錯誤!!";
inline constexpr const char* kTransferTimeout = "資料傳輸逾時,請稍後再查詢!!";
inline constexpr const char* kRequestTakenOver = "查詢已被另一個查詢取代,請重新查詢!!";

// The program of a download site: "dtl_3" for site 1, "dtl_4" otherwise.
std::string intraday_program(int site);

// The day's figures of an answer "Y".
struct TradeAnswer {
    std::string trade_date;  // date_key, trimmed
    float open = 0, high = 0, low = 0, close = 0, change = 0;
    std::int32_t volume = 0;
    float ref_price = 0;
};

enum class RequestEnd {
    answered,     // "Y": answer holds the figures
    failed,       // "E", an unreadable answer, a mailbox that cannot be used
    timed_out,    // no answer within the time-out
    cancelled,    // the user cancelled the wait or refused the program
    taken_over,   // another request took the row
    not_started,  // the program is missing or failed its verification, or did not start
};

struct RequestResult {
    RequestEnd end = RequestEnd::failed;
    TradeAnswer answer;
    std::string message;  // what to tell the user; empty for answered and cancelled
};

struct PollTiming {
    std::chrono::milliseconds interval{200};
    std::chrono::milliseconds timeout{60000};
};

// What the wait needs of its window.
class MailboxHost {
public:
    virtual ~MailboxHost() = default;
    // Lets window messages run and waits about `ms` (read on
    // platform::clock(), as the time-out is).
    virtual void pause(std::chrono::milliseconds ms) = 0;
    virtual bool cancel_requested() = 0;
    // A yes/no question: may a program whose checksum the server never
    // published run?
    virtual bool confirm(const std::string& question) = 0;
};

// One exchange with the program of `site` for the four-character `code`.
// Never throws: every failure is an end with its message.
RequestResult request_trades(const std::string& code, int site, MailboxHost& host, const PollTiming& timing = {});

}  // namespace screens::intraday
