#include "support/pg_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "data/remote/online_tables.h"
#include "platform/process.h"

extern char** environ;

namespace test_support {
namespace fs = std::filesystem;

namespace {

constexpr const char* owner_login = "tovek";

// The bin folder of the newest PostgreSQL under /usr/lib/postgresql.
fs::path find_postgres_bin() {
    fs::path best;
    int best_version = -1;
    std::error_code ec;
    for (fs::directory_iterator it("/usr/lib/postgresql", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path bin = it->path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
        const int version = std::atoi(it->path().filename().c_str());
        if (version > best_version) {
            best_version = version;
            best = bin;
        }
    }
    if (best.empty())
        throw std::runtime_error(
            "no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps.sh installs it)");
    return best;
}

// The PostgreSQL ODBC driver (the one that passes text through as it is):
// its library where a fresh install puts it, else its registered name.
std::string find_postgres_driver() {
    std::error_code ec;
    for (fs::directory_iterator it("/usr/lib", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path lib = it->path() / "odbc" / "psqlodbca.so";
        if (fs::exists(lib, ec)) return lib.string();
    }
    if (fs::exists("/usr/lib/odbc/psqlodbca.so", ec)) return "/usr/lib/odbc/psqlodbca.so";
    return "PostgreSQL ANSI";
}

fs::path find_runuser() {
    for (const char* p : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser", "/bin/runuser"})
        if (fs::exists(p)) return p;
    throw std::runtime_error("runuser not found: cannot start PostgreSQL as an unprivileged user");
}

int free_loopback_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) throw std::runtime_error("cannot open a socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        throw std::runtime_error("cannot find a free port");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

std::string random_password() {
    std::random_device rd;
    std::string out;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < 20; ++i) out += digits[rd() % 16];
    return out;
}

std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

PgServer::PgServer() {
    bin_ = find_postgres_bin();
    driver_ = find_postgres_driver();
    password_ = random_password();

    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        for (const char* name : {"postgres", "nobody"}) {
            if (const passwd* pw = ::getpwnam(name)) {
                owner_ = name;
                uid = pw->pw_uid;
                gid = pw->pw_gid;
                break;
            }
        }
        if (owner_.empty()) throw std::runtime_error("no unprivileged user to run PostgreSQL as");
    }

    // The server's user must reach the folder: under a private TMPDIR of
    // root it could not, so root puts it under /tmp.
    const fs::path base = owner_.empty() ? fs::temp_directory_path() : fs::path("/tmp");
    std::string templ = (base / "tovek-pg-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = templ;
    if (::chown(dir_.c_str(), uid, gid) != 0) {
        fs::remove_all(dir_);
        throw std::runtime_error("cannot hand " + dir_.string() + " to " + owner_);
    }

    // The watchdog: a shell in a session of its own that waits for its input
    // to close (our exit, however it comes) and then stops the server and
    // removes the folder.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        fs::remove_all(dir_);
        throw std::runtime_error("cannot make a pipe");
    }
    std::vector<std::string> args = {"/bin/sh", "-c", "cat >/dev/null; \"$@\" >/dev/null 2>&1; rm -rf \"$0\"",
                                     dir_.string()};
    if (!owner_.empty()) {
        for (std::string a : {find_runuser().string(), std::string("-u"), owner_, std::string("--")}) args.push_back(a);
    }
    for (std::string a : {(bin_ / "pg_ctl").string(), std::string("-D"), (dir_ / "data").string(), std::string("-m"),
                          std::string("immediate"), std::string("-w"), std::string("stop")})
        args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, "/bin/sh", &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        fs::remove_all(dir_);
        throw std::runtime_error("cannot start the server's watchdog");
    }
    watchdog_fd_ = fds[1];
    watchdog_pid_ = pid;

    try {
        const fs::path pwfile = dir_ / "pw";
        {
            std::ofstream out(pwfile);
            out << password_ << "\n";
        }
        ::chmod(pwfile.c_str(), 0600);
        if (::chown(pwfile.c_str(), uid, gid) != 0) throw std::runtime_error("cannot hand the password file over");
        run_as_owner({(bin_ / "initdb").string(), "-D", (dir_ / "data").string(), "-U", owner_login,
                      "--auth=scram-sha-256", "--pwfile=" + pwfile.string(), "-E", "UTF8", "--locale=C", "-N"},
                     "initdb");
        fs::remove(pwfile);
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            port_ = free_loopback_port();
            started = try_start();
        }
        if (!started) throw std::runtime_error("PostgreSQL did not start:\n" + file_text(dir_ / "log"));

        auto admin = settings();
        admin.catalogue = "postgres";
        auto c = remote::Connection::open(admin);
        if (!c) throw std::runtime_error(c.failure().message);
        if (auto r = c->exec("create database online"); !r) throw std::runtime_error(r.failure().message);
        auto online = remote::Connection::open(settings());
        if (!online) throw std::runtime_error(online.failure().message);
        if (auto r = remote::create_stand_in_tables(*online); !r) throw std::runtime_error(r.failure().message);
    } catch (...) {
        clean_up();
        throw;
    }
}

PgServer::~PgServer() { clean_up(); }

void PgServer::clean_up() {
    if (watchdog_fd_ >= 0) {
        ::close(watchdog_fd_);
        watchdog_fd_ = -1;
        int st = 0;
        while (::waitpid(watchdog_pid_, &st, 0) < 0 && errno == EINTR) {}
    }
}

remote::ServerSettings PgServer::settings(remote::Server role) const {
    remote::ServerSettings s;
    s.role = role;
    s.driver = driver_;
    s.host = "127.0.0.1";
    s.port = port_;
    s.catalogue = "online";
    s.user = owner_login;
    s.password = password_;
    s.timeout_seconds = 5;
    return s;
}

void PgServer::run_as_owner(std::vector<std::string> args, const std::string& what) const {
    fs::path program = args.front();
    args.erase(args.begin());
    if (!owner_.empty()) {
        args.insert(args.begin(), {"-u", owner_, "--", program.string()});
        program = find_runuser();
    }
    const auto r = platform::processes().run(platform::ProcessSpec(program, args, dir_), std::chrono::seconds(60));
    if (!r.ok()) {
        throw std::runtime_error(what + " failed (exit " + std::to_string(r.exit_code) + ") " + r.error + "\n" +
                                 r.output + file_text(dir_ / "log"));
    }
}

bool PgServer::try_start() {
    try {
        run_as_owner({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-l", (dir_ / "log").string(), "-w",
                      "-t", "30", "-o",
                      "-p " + std::to_string(port_) + " -k " + dir_.string() +
                          " -c listen_addresses=127.0.0.1 -F -c shared_buffers=16MB -c max_connections=20",
                      "start"},
                     "pg_ctl start");
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

void PgServer::stop() {
    run_as_owner({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-m", "fast", "-w", "stop"},
                 "pg_ctl stop");
}

void PgServer::start() {
    if (!try_start()) throw std::runtime_error("PostgreSQL did not start again:\n" + file_text(dir_ / "log"));
}

void PgServer::exec(const std::string& sql, const db::Params& p) const {
    auto c = remote::Connection::open(settings());
    if (!c) throw std::runtime_error(c.failure().message);
    if (auto r = c->exec(sql, p); !r) throw std::runtime_error(r.failure().message + "\n" + sql);
}

}  // namespace test_support
