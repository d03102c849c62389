#pragma once
// tovek_fill: fills a data folder from the exchanges' public data, from a
// terminal or a timer. Its command line and the preparation of a fresh
// folder (the databases and the settings files a new data folder starts
// with, as the sample builder writes them, without a market).

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fill {

inline constexpr int kMaxYears = 25;  // the quotes go back to 2004

struct CommandLine {
    bool help = false;
    int years = 1;
    bool years_given = false;           // --years was on the command line
    std::optional<std::string> folder;  // the data folder; unset: C:\tovek through the drive map
    bool recompute = true;
    std::optional<int> pace_ms;  // unset: the queue's own pace (5 s a site)
    bool into_sample = false;    // fill a folder that holds the synthetic sample all the same
    bool lists = true;
};

// Parses the arguments after the program name. Throws std::invalid_argument
// with a message for the user on a bad argument.
CommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();

// Refusals of the preparation, with a message for the user.
class FillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes `data_dir` ready for an import: a missing or empty folder becomes a
// new data folder (the seven databases, the sub-folders and settings files
// of a new folder), made beside it under a temporary name and moved into
// place when complete; a folder with comb.fan and user.fan is taken as it
// is. Refuses (FillError) a folder that holds other things but no
// databases, and one that holds the synthetic sample unless `into_sample`.
// Returns true when the folder was made now.
bool prepare_folder(const std::filesystem::path& data_dir, bool into_sample);

}  // namespace fill
