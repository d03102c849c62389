#pragma once
// A sample market of its own for the radar tests that run over many shares:
// `stocks` shares over 320 days (one day of minutes, ticks, brokers,
// derivatives and prices), set as the program's data folder while it lives.

#include <filesystem>

#include "data/db/databases.h"
#include "sample_data/builder.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace radar_test {

class SampleMarketFolder {
public:
    explicit SampleMarketFolder(int stocks) : saved_(db::folders()) {
        sample::Options o;
        o.stocks = stocks;
        o.days = 320;
        o.minute_days = o.tick_days = o.broker_days = o.derivative_days = o.byprice_days = 1;
        o.quiet = true;
        sample::build_data_folder(dir_.path(), o);
        db::folders().set_root("C:\\", dir_.path());
    }
    ~SampleMarketFolder() { db::folders() = saved_; }
    SampleMarketFolder(const SampleMarketFolder&) = delete;
    SampleMarketFolder& operator=(const SampleMarketFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    test_support::TempDir dir_;
    const db::DataFolders saved_;
};

}  // namespace radar_test
