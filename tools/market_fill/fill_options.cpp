#include "market_fill/fill_options.h"

#include <unistd.h>

#include <system_error>

#include "data/db/schema.h"
#include "sample_data/builder.h"
#include "sample_data/settings_files.h"

namespace fill {

namespace fs = std::filesystem;

namespace {

long long to_number(const std::string& opt, const std::string& text, long long lo, long long hi) {
    std::size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || v < lo || v > hi) {
        throw std::invalid_argument(opt + " needs a whole number from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", not \"" + text + "\"");
    }
    return v;
}

}  // namespace

std::string usage_text() {
    return "usage: tovek_fill [--years N] [--folder DIR] [--no-recompute] [--pace-ms N]\n"
           "\n"
           "Fills a data folder from the exchanges' public data (TWSE and TPEx): every\n"
           "trading day from N years back (or from the day after the folder's newest day)\n"
           "to today, report by report, one request at a time. A run stopped with Ctrl+C\n"
           "keeps every day written; the next run goes on where it stopped. A fresh\n"
           "folder gets the databases and settings files of a new data folder first.\n"
           "\n"
           "  --years N        how far back a folder is filled, 1 to 25; kept in the\n"
           "                   folder's history.inf for later runs and the download\n"
           "                   window (default: the kept reach, else 1); a folder\n"
           "                   holding less history is filled further back\n"
           "  --folder DIR     the data folder (default C:\\tovek through the drive map,\n"
           "                   i.e. ~/tovek unless ~/.config/tovek/drives.conf says otherwise)\n"
           "  --no-recompute   do not run the technical-data recompute over the new days\n"
           "  --no-lists       do not read the securities lists and company profiles\n"
           "  --pace-ms N      least time between two requests to one site, in ms\n"
           "                   (default 5000; the exchanges block faster clients)\n"
           "  --into-sample    fill a folder that holds the synthetic sample market all\n"
           "                   the same (its made-up days stay beside the real ones)\n"
           "  --help           show this text\n"
           "\n"
           "A year is about 2,500 requests, some 3.5 hours at the default pace.\n";
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
            return cl;
        } else if (a == "--years") {
            cl.years = static_cast<int>(to_number(a, value(), 1, kMaxYears));
            cl.years_given = true;
        } else if (a == "--folder") {
            cl.folder = value();
            if (cl.folder->empty()) throw std::invalid_argument("--folder needs a directory");
        } else if (a == "--no-recompute") {
            cl.recompute = false;
        } else if (a == "--no-lists") {
            cl.lists = false;
        } else if (a == "--pace-ms") {
            cl.pace_ms = static_cast<int>(to_number(a, value(), 0, 600000));
        } else if (a == "--into-sample") {
            cl.into_sample = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\"");
        }
    }
    return cl;
}

bool prepare_folder(const fs::path& data_dir, bool into_sample) {
    std::error_code ec;
    const auto st = fs::status(data_dir, ec);
    const bool exists = !ec && st.type() != fs::file_type::not_found;
    if (exists && st.type() != fs::file_type::directory)
        throw FillError(data_dir.string() + " exists and is not a folder");
    if (exists && !fs::is_empty(data_dir, ec)) {
        if (!fs::exists(data_dir / "comb.fan") || !fs::exists(data_dir / "user.fan")) {
            throw FillError(data_dir.string() +
                            " holds files but no databases (comb.fan, user.fan); it is not a data folder, so "
                            "nothing is written into it. Choose an empty or new folder with --folder.");
        }
        if (!into_sample && sample::is_sample_folder(data_dir)) {
            throw FillError(data_dir.string() +
                            " holds the synthetic sample market; its made-up days would stand beside the real "
                            "ones. Move it away (the program makes a new sample only when no data folder "
                            "exists), choose another --folder, or give --into-sample.");
        }
        // A folder made before the catalogue was written with it gets it now.
        sample::write_indicator_catalogue(data_dir);
        return false;
    }

    // A new folder, made beside its place and moved there when complete.
    const fs::path parent = data_dir.parent_path().empty() ? fs::path(".") : data_dir.parent_path();
    fs::create_directories(parent, ec);
    if (ec) throw FillError("cannot create " + parent.string() + ": " + ec.message());
    const fs::path work = parent / (".tovek-fill-" + std::to_string(::getpid()));
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) throw FillError("cannot create " + work.string() + ": " + ec.message());
    try {
        db::create_databases(work);
        sample::write_folder_files(work);
        sample::write_indicator_catalogue(work);
    } catch (...) {
        fs::remove_all(work, ec);
        throw;
    }
    fs::rename(work, data_dir, ec);  // over an empty folder, or where none was
    if (ec) {
        fs::remove_all(work, ec);
        throw FillError("cannot move the new folder to " + data_dir.string());
    }
    return true;
}

}  // namespace fill
