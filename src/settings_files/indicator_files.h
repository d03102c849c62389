#pragma once
// The settings files of the chart's indicators and tools: one description per
// file (its records in order, the control of the settings dialog that edits
// each record, the control's built-in value and the value written for an
// empty or non-numeric field), the one reader and the one writer of these
// files, and the save of a whole set that never leaves a mixed set behind.
// No Qt: the chart's engines read the files through read_settings_records
// and the settings dialog F_tec_setup loads and writes them through the rest.
//
// Values in memory (SettingsValues) are held per control, as the dialog's
// controls show them: a switch "1" or "0", an option pair "1" or "2", a colour
// as decimal text, a main-pane share as whole percent, a field as typed.
// Several files may bind one control (the shared colours of the KD, MACD, MTM,
// DMI and VK files): loading applies the files in order, so the last file read
// wins; writing copies the control into every file that binds it.
//
// Files are settings records in code page 950 (common/records.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace settings_files {

using Problems = std::vector<std::string>;

// A value the dialog's OK cannot write (a main-pane share that is no number).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RecordKind {
    number,       // a field's text; `if_empty` replaces an empty or non-numeric text
    on_off,       // check box: "1" on, anything else off; written "1" / "0"
    yes_no,       // check box written "y" / "n" (deduction marks of ma.inf)
    check_state,  // check box state 0, 1 or 2 as a bare number
    colour,       // colour value 0..16777215 as decimal text
    choice,       // option pair: "1" the first button, anything else the second
    whole,        // a period shown as a whole number (halves to even)
    share,        // main-pane share: a bare fraction on disk, whole percent in the dialog
};

struct SettingsRecord {
    std::string control = {};  // "T_ma(0)", "Ch_ma1", ...
    RecordKind kind = {};
    std::string built_in = {};  // the control's value before any file is read
    std::string if_empty = {};  // number: written for an empty or non-numeric text ("" = written as typed)
    std::string if_cut = {};    // value taken when the file ends before this record ("" = left as it is)
    int low = 0, high = 0;      // share: the percent range written
};

struct SettingsFile {
    std::string name;                     // "kd.inf"
    std::vector<SettingsRecord> records;  // as written
    std::size_t read_count;               // records the dialog loads (kd2.inf: the 3 periods)
    std::size_t whole_count;              // a shorter file is damaged (ma.inf: 22, maba2x.inf: 4)
};

// The lowest main-pane share in percent; the highest depends on the row.
inline constexpr int kShareLow = 30;

// The sub-pane list file, one quoted name per record.
inline constexpr std::string_view kTecListFile = "tec_1.inf";

// The description of every file, keyed by name ("ma.inf"); nullptr for a
// name that is not one of them (tec_1.inf and the system files included).
const SettingsFile* find_settings_file(std::string_view name);

// Every described file, in no particular order.
const std::vector<SettingsFile>& settings_files();

// The dialog's order of loading and of writing: every described file, plus
// tec_1.inf and the system files db_maintain.inf, autodl.inf and disk.inf,
// which their own code handles.
const std::vector<std::string>& settings_load_order();
const std::vector<std::string>& settings_write_order();

struct SettingsValues {
    std::map<std::string, std::string> controls;  // control -> value as shown
    std::vector<std::string> tec_list;            // the names of List1 (tec_1.inf)

    // The value of a control; throws std::out_of_range for an unknown one.
    const std::string& at(const std::string& control) const { return controls.at(control); }
};

// Every control at its built-in value; an empty sub-pane list.
SettingsValues built_in_values();

// ---- reading

// The one reader of these files: the first `count` records of the file, each
// as its text (quotes removed). Throws common::FileError when the file cannot
// be read, common::EncodingError for bytes that are not code page 950, and
// common::RecordError when it holds fewer records, unless `allow_short`: then
// the records it holds.
std::vector<std::string> read_settings_records(const std::filesystem::path& file, std::size_t count,
                                               bool allow_short = false);

// One record as the dialog's load takes it into its control's shown value;
// false (and `shown` untouched) for a colour, whole-number or share record
// that is no number of its kind.
bool read_record(const SettingsRecord& rec, const std::string& text, std::string& shown);

// Applies one file to `values`, record by record as the dialog's load does.
// A missing file leaves its controls as they are and is no problem; a file
// that cannot be read, is shorter than its whole form or holds a colour or
// whole-number record that is no number adds one line to `problems` and
// applies what it could (a bad record leaves its own control alone).
void load_settings_file(const SettingsFile& layout, const std::filesystem::path& file, SettingsValues& values,
                        Problems& problems);

// tec_1.inf: every name in order. A missing file gives an empty list; a file
// that cannot be read gives the names read so far and a line in `problems`.
std::vector<std::string> read_tec_list(const std::filesystem::path& file, Problems& problems);

// ---- typed reads

// A record as a 16-bit period (halves to even), a single-precision value or a
// 32-bit colour; throws std::invalid_argument naming the file for a text that
// is not a number.
int settings_int16(const std::string& field, std::string_view file);
float settings_single(const std::string& field, std::string_view file);
std::int32_t settings_colour(const std::string& field, std::string_view file);

// sar.inf in the data folder: the parabolic SAR's n, factor step and factor
// cap, the line colour and the legend colour (the chart's SAR line and the
// intraday stop lines).
inline constexpr std::string_view kSarFile = "sar.inf";
struct SarSettings {
    int n = 0;
    float step = 0, max = 0;
    std::int32_t line = 0, legend = 0;
};
// Throws for a missing or short file or a value that is no number.
SarSettings read_sar_settings(const std::filesystem::path& file);

// Whether typing may still turn the text into a number: "", "-", ".", "1e"
// and "12." may; "12a" and "1-" may not. The settings dialog's number boxes
// refuse a key that would leave this; OK checks the finished text with
// common::is_numeric.
bool could_become_number(std::string_view text);

// ---- writing

// The one writer: the text of the file as OK writes it from `values` (UTF-8,
// records ending in CR LF). Throws SettingsError for a main-pane share that
// is empty or not a number; a share is held to its record's range.
std::string settings_file_text(const SettingsFile& layout, const SettingsValues& values);
std::string tec_list_text(const std::vector<std::string>& names);

// The main-pane shares as OK writes them (fractions of 1, as singles), from
// the five T_main boxes. Throws SettingsError as settings_file_text does.
std::vector<float> main_shares(const SettingsValues& values);

struct SavedFile {
    std::string name;  // "kd.inf"
    std::string text;  // UTF-8 records
};

// Writes a set of files into `dir` so that the set changes as a whole: every
// file is first written in full beside its target (name + ".new", flushed);
// then the list of the set (kSettingsSaveList) is written, which commits the
// save; then each new file is renamed over its target and the list removed.
// A save cut off before the list leaves the old set (its new files are swept
// at the next start-up); one cut off after it is finished by
// finish_settings_save. A failure while writing the new files removes them
// and throws common::FileError or common::EncodingError with every old file
// untouched. A rename that fails (which leaves that one old file) does not
// stop the others; the names of such files are returned, empty when all were
// saved.
std::vector<std::string> save_settings_files(const std::filesystem::path& dir, const std::vector<SavedFile>& files);

// The list of a committed settings save, in the folder of the set.
inline constexpr std::string_view kSettingsSaveList = "tec_save.lst";

// At start-up: finishes a settings save that was cut off after its commit
// (renames the new files the list names over their targets), then removes
// the new files of the settings (settings_write_order()) that a save cut off
// before its commit left, once last written at least `age` ago (a save of
// another running copy is left alone). While the list stays (it cannot be
// read, or the folder cannot be flushed) its save is unfinished: no new file
// is removed, and the next start-up tries again. The number of files renamed
// and removed; a folder that cannot be read changes nothing.
int finish_settings_save(const std::filesystem::path& dir, std::chrono::seconds age = std::chrono::minutes(10));

}  // namespace settings_files
