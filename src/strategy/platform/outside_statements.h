#pragma once
// What strategy statements do outside the window: play a sound (125), start
// a program (126), append a line to a file (127), delete a file (129),
// replace a file with a value (245) or with a text built from a template
// (259), send a short message (267).
//
// Kept safe for a program that runs once per stock every cycle:
// - a program is started with its arguments split from the statement's text
//   (double quotes group), never through a shell;
// - files live in the actions folder (a setting): only the file name of a
//   statement's path is kept, so "c:\out\sig.txt" is sig.txt there;
// - each statement acts at most once per stock and cycle (the same line
//   reached again for the same stock in one cycle does nothing); a sound
//   marked once-only (單) plays once for the whole run;
// - a short message is sent only when switched on, only to an https
//   address, at most once per stock, number and text in ten minutes; the
//   account password is kept in a file readable by its owner alone and is
//   never shown or logged.
//
// A refused or failed action throws EvalError, which ends the stock's pass.

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "strategy/eval/eval_state.h"

namespace strategy::platform {

inline constexpr const char* kOutsideSettingsFile = "multi6_out.inf";
inline constexpr int kSmsRepeatSeconds = 600;

struct OutsideSettings {
    std::filesystem::path folder;  // the actions folder; empty: the data folder's "strategy_out"
    bool sms_on = false;
    std::string sms_url;  // the page send_sms.php of the service, https only
    std::string sms_user;
    std::string sms_password;
};

// The settings file of the data folder: five lines (folder, 0/1, address,
// account, password). Defaults when it is missing or unreadable.
OutsideSettings read_outside_settings(const std::filesystem::path& file);
// Writes the file readable and writable by its owner only. Throws
// common::FileError.
void write_outside_settings(const std::filesystem::path& file, const OutsideSettings& s);

// The text of a value part of 127 and 245: &Vx, &Sn$, name# or the text.
std::string value_part_text(const eval::EvalState& st, const std::string& part);

// A template of 259 filled for the stock: □ a blank, [Enter] CR LF, [Vx],
// [Sn$], [股票代號], [股票名稱], any other field the current date and time
// in that format (yyyy, yy, mm, dd, hh, nn, ss).
std::string fill_template(const eval::EvalState& st, const std::string& tmpl);

// The words of a command line: blanks separate, double quotes group.
std::vector<std::string> split_command_line(const std::string& line);

// The query of a short message (keys username, password, type, encoding,
// mobile, message, vldtme), values percent-encoded from their Big5 bytes.
std::string sms_query(const std::string& user, const std::string& password, const std::string& mobile,
                      const std::string& text);

class OutsideActions {
public:
    // One per run.
    explicit OutsideActions(OutsideSettings s);

    // A new cycle (or a new single-stock run): every statement may act again.
    void start_cycle() { done_.clear(); }
    // Executes a statement for the current stock (st.scan_stk_no). Throws
    // EvalError.
    void run(int code, const std::string& params, const eval::EvalState& st);

    const std::filesystem::path& folder() const { return folder_; }
    int sms_sent() const { return sms_sent_; }

private:
    std::filesystem::path file_of(const std::string& path) const;
    void start_program(const std::string& line);
    void send_sms(const std::string& params, const eval::EvalState& st);

    OutsideSettings s_;
    std::filesystem::path folder_;
    std::set<std::tuple<int, std::string, std::string>> done_;  // code, params, stock
    std::set<std::string> sounds_once_;                         // the once-only sounds played
    std::map<std::string, std::chrono::steady_clock::time_point> sms_last_;
    int sms_sent_ = 0;
};

}  // namespace strategy::platform
