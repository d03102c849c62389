#include "public_data_support/public_data_folder.h"

#include <chrono>
#include <stdexcept>

#include "data/exchange/import_run.h"
#include "data/exchange/sources.h"
#include "market_fill/fill_options.h"
#include "support/exchange_market.h"
#include "support/exchange_site.h"
#include "support/temp_dir.h"

namespace test_support {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Time moves only when the queue waits, at once to the end of the wait: the
// run paces its requests as it would on the real sites without sleeping.
class InstantClock final : public data::exchange::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return now_; }
    bool wait_until(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop) override {
        if (stop && stop()) return false;
        if (until > now_) now_ = until;
        return !(stop && stop());
    }

private:
    std::chrono::steady_clock::time_point now_{std::chrono::hours{1000}};
};

// The folder the import filled, made on the first call.
const fs::path& imported_folder() {
    static TempDir kept;
    static const fs::path made = [] {
        exchange::FixtureMarket market;
        exchange::ExchangeSite site(market);
        site.set_today(kPublicDataToday);
        fs::path dir;
        {
            // The program's folders point at the folder being filled while
            // the import and its recompute run.
            DataFolder building(false);
            dir = building.data();
            fs::remove_all(dir);
            fill::prepare_folder(dir, false);
            data::exchange::write_sources(dir, site.sources());

            InstantClock clock;
            data::exchange::Pace pace;
            pace.per_site = 5000ms;
            pace.timeout = 10000ms;
            data::exchange::RequestQueue queue(pace, &clock);
            data::exchange::ImportRun run(dir, queue, kPublicDataToday);
            // From the holiday before the market's first day.
            run.options.first_date = common::Date{2023, 1, 2};
            const data::exchange::ImportResult r = run.run();
            if (r.end != data::exchange::ImportEnd::finished || r.pending > 0 || !r.recomputed)
                throw std::runtime_error("the public data import did not finish: " + r.error);
            db::close_idle_connections();
            fs::copy(dir, kept / "tovek", fs::copy_options::recursive);
        }
        return kept / "tovek";
    }();
    return made;
}

}  // namespace

void fill_from_public_data(DataFolder& folder) {
    const fs::path& from = imported_folder();
    db::close_idle_connections();
    const fs::path to = folder.data();
    for (const auto& e : fs::directory_iterator(to)) fs::remove_all(e.path());
    fs::copy(from, to, fs::copy_options::recursive);
}

}  // namespace test_support
