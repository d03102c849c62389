// tovek_sample_remote: fills a database server standing in for the shared
// catalogue "online" with sample remote data (see usage below).

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "sample_remote/remote_data.h"

namespace {

const char* usage =
    "usage: tovek_sample_remote --settings FILE [--host HOST [--port N] [--user NAME] [--catalogue NAME]\n"
    "                           [--driver DRIVER]] [--date YYYYMMDD] [--slots N] [--stocks N] [--seed N]\n"
    "\n"
    "Fills the servers named in FILE (a remote_sql.inf: the roles quotes, sectors and picks; a role\n"
    "not listed uses the quotes server) with sample remote data matching the sample market of\n"
    "tovek_sample_data with the same --stocks and --seed: the live day's five-minute slots of both\n"
    "markets, the sector ranking and a few daily and weekly picks. Tables are created where missing\n"
    "(PostgreSQL with schema dbo).\n"
    "With --host, FILE is first written with that server for all three roles; the password comes\n"
    "from the environment variable TOVEK_REMOTE_PASSWORD, never from the command line. Write it to\n"
    "the data folder as remote_sql.inf to let the program reach the server.\n"
    "--date is the live day (default today), --slots the slots published so far (default 54).\n";

int fail(const std::string& message) {
    std::cerr << "tovek_sample_remote: " << message << "\n";
    return 1;
}

int number(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {}
    throw std::invalid_argument(option + " needs a number, not \"" + text + "\"");
}

common::Date today() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string settings_file;
    remote::ServerSettings server;
    sample::RemoteOptions o;
    o.today = today();
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") {
                std::cout << usage;
                return 0;
            }
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--settings") settings_file = v;
            else if (a == "--host") server.host = v;
            else if (a == "--port") server.port = number(a, v);
            else if (a == "--user") server.user = v;
            else if (a == "--catalogue") server.catalogue = v;
            else if (a == "--driver") server.driver = v;
            else if (a == "--slots") o.slots = number(a, v);
            else if (a == "--stocks") o.market.stocks = number(a, v);
            else if (a == "--seed") o.market.seed = static_cast<std::uint64_t>(number(a, v));
            else if (a == "--date") {
                const auto d = common::date_from_ad_text(v);
                if (!d) throw std::invalid_argument("--date needs YYYYMMDD, not \"" + v + "\"");
                o.today = *d;
            } else {
                throw std::invalid_argument("unknown option " + a);
            }
        }
        if (settings_file.empty()) throw std::invalid_argument("--settings is needed");
    } catch (const std::invalid_argument& e) {
        std::cerr << "tovek_sample_remote: " << e.what() << "\n\n" << usage;
        return 2;
    }

    try {
        if (!server.host.empty()) {
            if (const char* pw = std::getenv("TOVEK_REMOTE_PASSWORD")) server.password = pw;
            std::vector<remote::ServerSettings> all;
            for (const auto role : {remote::Server::quotes, remote::Server::sectors, remote::Server::picks}) {
                server.role = role;
                all.push_back(server);
            }
            remote::save_server_settings(settings_file, all);
        }
        auto quotes_settings = remote::read_server_settings(settings_file, remote::Server::quotes);
        if (!quotes_settings) return fail(quotes_settings.failure().message);
        auto settings_of = [&](remote::Server role) {
            auto s = remote::read_server_settings(settings_file, role);
            return s ? *s : *quotes_settings;
        };
        auto quotes = remote::Connection::open(*quotes_settings);
        if (!quotes) return fail(quotes.failure().message);
        auto sectors = remote::Connection::open(settings_of(remote::Server::sectors));
        if (!sectors) return fail(sectors.failure().message);
        auto picks = remote::Connection::open(settings_of(remote::Server::picks));
        if (!picks) return fail(picks.failure().message);

        const sample::RemoteData d = sample::make_remote_data(o);
        if (auto r = sample::write_remote_data(d, *quotes, *sectors, *picks); !r) return fail(r.failure().message);
        std::cout << d.slots.size() << " slot rows, " << d.sectors.size() << " sector rows, "
                  << d.daily_picks.size() + d.weekly_picks.size() << " picks written to "
                  << remote::describe(*quotes_settings) << "\n";
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
