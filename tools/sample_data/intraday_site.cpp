#include "sample_data/intraday_site.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "common/records.h"
#include "common/text_file.h"
#include "data/download/sha256.h"
#include "platform/installed.h"
#include "sample_data/intraday.h"
#include "sample_data/rng.h"
#include "screens/intraday/fetch/trade_fetch.h"
#include "screens/intraday/fetch/trade_page.h"

namespace sample {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIntradayPrograms[] = {"dtl_3", "dtl_4"};

// "612.5", "45.05", "1000": the price as few digits as it needs.
// Written from the whole cents, so that the user's locale (a decimal comma)
// never reaches the page.
std::string price_text(Cents c) {
    const long long whole = std::llabs(static_cast<long long>(c));
    std::string t = std::to_string(whole / 100);
    if (const long long cents = whole % 100; cents != 0) {
        t += '.';
        t += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) t += static_cast<char>('0' + cents % 10);
    }
    return c < 0 ? "-" + t : t;
}

std::string lots_text(double lots) { return std::to_string(std::llround(lots)); }

}  // namespace

void write_intraday_site(const fs::path& folder, const Sample& s, const Log& log) {
    const Market& m = s.market;
    const int t = m.day_count() - 1;
    const fs::path site = folder / kSampleTradeSite;
    fs::create_directories(site);
    for (const Series& x : m.shares) {
        const Bar& b = x.bars[static_cast<std::size_t>(t)];
        // The same trades as the share's rows of the day in detail.fan.
        Rng rng(s.options.seed, "intraday/" + x.inst->code + "/" + m.keys[static_cast<std::size_t>(t)]);
        const Intraday day = make_intraday(b, PriceRule::share, true, rng);
        screens::intraday::TradePage p;
        p.code = x.inst->code;
        p.date_key = m.keys[static_cast<std::size_t>(t)];
        p.open = price_text(b.o);
        p.high = price_text(b.h);
        p.low = price_text(b.l);
        p.close = price_text(b.c);
        p.change = price_text(b.c - b.ref);
        p.volume = lots_text(b.qty);
        p.ref_price = price_text(b.ref);
        for (const Trade& tr : day.trades) {
            p.trades.push_back({tr.time, price_text(tr.bid), price_text(tr.ask), price_text(tr.price),
                                lots_text(tr.qty), std::to_string(tr.bs)});
        }
        common::write_file_bytes((site / screens::intraday::trade_page_name(p.code)).string(),
                                 screens::intraday::trade_page_text(p));
    }
    common::RecordWriter w;
    w.text_line(kSampleTradeSite).text_line(kSampleTradeSite);
    w.save((folder / screens::intraday::kTradeSourcesFile).string());
    log("dtl_site: the trade pages of " + std::to_string(m.shares.size()) + " shares for " + m.keys.back());
}

fs::path intraday_programs_source(const fs::path& built) {
    for (const char* name : kIntradayPrograms) {
        const auto installed = platform::installed_program(name);
        if (!installed || !platform::installed_program_trusted(*installed)) return built;
    }
    return platform::installed_programs_dir();
}

void install_intraday_programs(const fs::path& folder, const fs::path& programs, const Log& log) {
    for (const char* name : kIntradayPrograms) {
        const fs::path from = programs / name;
        if (!fs::is_regular_file(from))
            throw std::runtime_error("the intraday program " + from.string() + " is missing: build it first");
        const fs::path to = folder / "prg" / name;
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        common::write_file_bytes(to.string() + ".sha256",
                                 data::sha256_hex(common::read_file_bytes(to.string())) + "\n");
    }
    log("prg: the intraday programs dtl_3 and dtl_4");
}

}  // namespace sample
