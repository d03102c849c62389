#include "sample_data/builder.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>

#include "data/db/schema.h"
#include "platform/paths.h"
#include "sample_data/intraday_site.h"
#include "sample_data/settings_files.h"
#include "sample_data/writers.h"

namespace sample {

namespace fs = std::filesystem;

namespace {

bool is_empty_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && fs::is_empty(p, ec) && !ec;
}

void check_target(const fs::path& target, const std::string& hint) {
    std::error_code ec;
    const auto st = fs::symlink_status(target, ec);
    if (ec || st.type() == fs::file_type::not_found) return;
    if (st.type() == fs::file_type::directory && is_empty_dir(target)) return;
    throw BuildError(target.string() +
                     " already exists and is not an empty folder; "
                     "the sample is never written into an existing folder. " +
                     hint);
}

class Cleanup {
public:
    explicit Cleanup(fs::path p) : p_(std::move(p)) {}
    ~Cleanup() {
        if (!p_.empty()) {
            std::error_code ec;
            fs::remove_all(p_, ec);
        }
    }
    void release() { p_.clear(); }

private:
    fs::path p_;
};

}  // namespace

BuildReport build_data_folder(const fs::path& out_dir, const Options& o, const Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    auto log = [&](const std::string& what) {
        if (!progress) return;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%6.1fs  ", s);
        progress(buf + what);
    };

    const fs::path target = out_dir / "tovek";
    const std::string hint = "Remove it or choose another --out.";
    check_target(target, hint);
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    if (ec) throw BuildError("cannot create " + out_dir.string() + ": " + ec.message());

    const fs::path work = out_dir / (".tovek-sample-" + std::to_string(::getpid()));
    fs::remove_all(work, ec);
    Cleanup cleanup(work);
    fs::create_directories(work);

    TableWriter::clear_missing_columns();
    const Sample s = generate_sample(o);
    log("market simulated: " + std::to_string(s.market.shares.size()) + " shares, " +
        std::to_string(s.market.day_count()) + " trading days " + s.market.keys.front() + " to " +
        s.market.keys.back());

    db::create_databases(work);
    log("databases created");
    write_comb(work, s, log);
    write_user(work, s, log);
    write_intraday(work, s, log);
    write_byprice(work, s, log);
    write_mio(work, s, log);
    write_temp(work, s, log);
    write_intraday_site(work, s, log);
    if (!o.intraday_programs.empty()) install_intraday_programs(work, o.intraday_programs, log);
    write_folder_files(work);
    write_stock_lists(work, s);
    log("settings files, stock lists, lamps, sounds and wallpaper written");

    // Only now does the folder take its place; renaming over an empty folder is
    // allowed, over one that has meanwhile been filled it fails.
    check_target(target, hint);
    fs::rename(work, target, ec);
    if (ec) throw BuildError("cannot move the new folder to " + target.string() + ": " + ec.message());
    cleanup.release();
    log("done: " + target.string());

    BuildReport r;
    r.data_dir = target;
    r.missing = TableWriter::missing_columns();
    return r;
}

std::optional<std::string> find_data_drive() {
    for (const std::string& root : platform::drive_roots()) {
        if (platform::file_exists(root + "tovek\\temp.fan")) return root;
    }
    return std::nullopt;
}

IfMissingResult build_if_missing(const Options& o, const Progress& progress) {
    IfMissingResult r;
    r.existing_root = find_data_drive();
    if (r.existing_root) return r;
    const std::optional<fs::path> root = platform::try_native_path("C:\\");
    if (!root) {
        throw BuildError("drive C: is not mapped to a folder; see " + platform::drive_config_file().string());
    }
    // C:\tovek as the drive layer resolves it: a folder spelt "Tovek" counts too.
    check_target(platform::native_path("C:\\tovek"),
                 "It has no temp.fan, so the program does not take it for a data folder "
                 "either: move it away, or map drive C: to another folder in " +
                     platform::drive_config_file().string() + ".");
    r.built = build_data_folder(*root, o, progress);
    return r;
}

}  // namespace sample
