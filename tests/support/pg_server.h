#pragma once
// A throw-away PostgreSQL server for the remote database tests: initdb into a
// fresh temporary folder, the server on a free loopback port, the catalogue
// "online" with schema dbo and the four remote tables, reached through the
// PostgreSQL ODBC driver. Everything goes with the object: the server is
// stopped and the folder removed, and a watchdog process does the same
// should the test process die first.
//
// PostgreSQL refuses to run as root; as root the fixture runs initdb and the
// server as the unprivileged user "postgres" (or "nobody") through runuser.
// The programs are found under /usr/lib/postgresql/<version>/bin (the newest
// version), the driver by its library path or its registration.
//
//   test_support::PgServer pg;
//   auto c = remote::Connection::open(pg.settings());
//   pg.exec("insert into dbo.stock values ('0627sd01', '5000/50/20/30/12/0/0/')");

#include <filesystem>
#include <string>
#include <vector>

#include "data/remote/odbc_connection.h"
#include "data/remote/settings.h"

namespace test_support {

class PgServer {
public:
    // Starts the server and creates the tables. Throws std::runtime_error
    // (with the server's log) when it cannot.
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Settings that reach the catalogue "online" as its owner (time-out 5 s).
    remote::ServerSettings settings(remote::Server role = remote::Server::quotes) const;
    int port() const { return port_; }

    // Stops the server (the folder stays) and starts it again on the same port.
    void stop();
    void start();

    // Runs one statement on the catalogue; throws std::runtime_error on failure.
    void exec(const std::string& sql, const db::Params& p = {}) const;

private:
    void run_as_owner(std::vector<std::string> args, const std::string& what) const;
    bool try_start();
    void clean_up();  // stops the server and removes the folder (through the watchdog)

    std::filesystem::path bin_;
    std::filesystem::path dir_;
    std::string owner_;  // the user the server runs as; empty when we are not root
    std::string password_;
    std::string driver_;
    int port_ = 0;
    int watchdog_fd_ = -1;  // closing it makes the watchdog clean up
    int watchdog_pid_ = 0;
};

}  // namespace test_support
