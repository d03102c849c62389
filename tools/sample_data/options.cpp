#include "sample_data/options.h"

#include <stdexcept>

#include "sample_data/universe.h"

namespace sample {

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
    return "usage: tovek_sample_data (--out DIR | --if-missing) [options]\n"
           "\n"
           "Builds a sample data folder: the seven databases with a synthetic market and\n"
           "the settings files the program starts with, and the intraday programs of\n"
           "this build with the trade pages they read.\n"
           "\n"
           "  --out DIR            build into DIR/tovek (DIR/tovek must not exist or be empty)\n"
           "  --if-missing         look for tovek\\temp.fan on drives C: to I: (through the\n"
           "                       drive map) and build into C:\\tovek only when none has one\n"
           "  --seed N             random seed (default 1); the same seed gives the same data\n"
           "  --shares N           number of shares, 1 to 2000 (default the 85 named ones;\n"
           "                       beyond them made-up shares); --stocks N is the same\n"
           "  --years N            calendar years of trading days, 1 to 10 (default 5)\n"
           "  --days N             number of trading days instead of --years\n"
           "  --end YYYYMMDD       last trading day (default 20250627)\n"
           "  --minute-days N      newest days with five-minute bars (default 5)\n"
           "  --tick-days N        newest days with trade details (default 3)\n"
           "  --broker-days N      newest days with broker flows (default 20)\n"
           "  --derivative-days N  newest days with options and futures quotes (default 20)\n"
           "  --byprice-days N     newest days with volume by price (default 60)\n"
           "  --quiet              print nothing but errors\n"
           "  --help               show this text\n";
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    bool have_mode = false;
    auto set_mode = [&](Mode m) {
        if (have_mode) throw std::invalid_argument("give either --out DIR or --if-missing, not both");
        have_mode = true;
        cl.mode = m;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        Options& o = cl.options;
        if (a == "--help" || a == "-h") {
            cl.mode = Mode::help;
            return cl;
        } else if (a == "--out") {
            set_mode(Mode::out_dir);
            cl.out_dir = value();
            if (cl.out_dir.empty()) throw std::invalid_argument("--out needs a directory");
        } else if (a == "--if-missing") {
            set_mode(Mode::if_missing);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(to_number(a, value(), 0, 9223372036854775807LL));
        } else if (a == "--shares" || a == "--stocks") {
            o.stocks = static_cast<int>(to_number(a, value(), 1, kMaxShares));
        } else if (a == "--years") {
            o.years = static_cast<int>(to_number(a, value(), 1, kMaxYears));
        } else if (a == "--days") {
            o.days = static_cast<int>(to_number(a, value(), 2, 10000));
        } else if (a == "--end") {
            const std::string& t = value();
            auto d = common::date_from_ad_text(t);
            if (!d || d->year < 1991 || d->year > 2200) {
                throw std::invalid_argument("--end needs a date YYYYMMDD, not \"" + t + "\"");
            }
            o.end = *d;
        } else if (a == "--minute-days") {
            o.minute_days = static_cast<int>(to_number(a, value(), 0, 10000));
        } else if (a == "--tick-days") {
            o.tick_days = static_cast<int>(to_number(a, value(), 0, 10000));
        } else if (a == "--broker-days") {
            o.broker_days = static_cast<int>(to_number(a, value(), 0, 10000));
        } else if (a == "--derivative-days") {
            o.derivative_days = static_cast<int>(to_number(a, value(), 0, 10000));
        } else if (a == "--byprice-days") {
            o.byprice_days = static_cast<int>(to_number(a, value(), 0, 10000));
        } else if (a == "--quiet" || a == "-q") {
            o.quiet = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\"");
        }
    }
    if (!have_mode) throw std::invalid_argument("give --out DIR or --if-missing");
    return cl;
}

}  // namespace sample
