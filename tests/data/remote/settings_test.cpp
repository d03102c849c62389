// The remote servers' settings file and the connection string made from it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/remote/settings.h"
#include "support/temp_dir.h"

namespace {

using remote::Fault;
using remote::Server;
using remote::ServerSettings;

TEST(RemoteSettings, SavedServersReadBackByRoleWithDefaultsForEmptyValues) {
    test_support::TempDir dir;
    const auto file = dir / "remote_sql.inf";
    ServerSettings quotes;
    quotes.host = "192.168.11.102";
    quotes.user = "reader";
    quotes.password = "p;a ss\"";
    ServerSettings sectors = quotes;
    sectors.role = Server::sectors;
    sectors.host = "192.168.11.107";
    sectors.port = 14330;
    sectors.timeout_seconds = 9;
    remote::save_server_settings(file, {quotes, sectors});

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds a password";

    auto q = remote::read_server_settings(file, Server::quotes);
    ASSERT_TRUE(q) << q.failure().message;
    EXPECT_EQ(q->host, "192.168.11.102");
    EXPECT_EQ(q->port, 1433);
    EXPECT_EQ(q->catalogue, "online");
    EXPECT_EQ(q->driver, "FreeTDS");
    EXPECT_EQ(q->password, "p;a ss'") << "the record format carries no double quote";
    auto s = remote::read_server_settings(file, Server::sectors);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->port, 14330);
    EXPECT_EQ(s->timeout_seconds, 9);

    // Empty driver, port, catalogue and time-out take the defaults.
    dir.write("short.inf", "\"picks\",\"\",\"db.example\",,\"\",\"u\",\"pw\",\r\n");
    auto p = remote::read_server_settings(dir / "short.inf", Server::picks);
    ASSERT_TRUE(p) << p.failure().message;
    EXPECT_EQ(p->driver, "FreeTDS");
    EXPECT_EQ(p->port, 1433);
    EXPECT_EQ(p->catalogue, "online");
    EXPECT_EQ(p->timeout_seconds, 5);
}

TEST(RemoteSettings, AMissingFileRoleOrBrokenRecordIsNotConfiguredAndNamesTheFile) {
    test_support::TempDir dir;
    dir.write("one.inf", "\"quotes\",\"FreeTDS\",\"h\",1433,\"online\",\"u\",\"secret-pw\",5\r\n");
    dir.write("broken.inf", "\"picks\",\"FreeTDS\",\"h\",\"port?\",\"online\",\"u\",\"secret-pw\",5\r\n");
    dir.write("port.inf", "\"picks\",\"FreeTDS\",\"h\",70000,\"online\",\"u\",\"secret-pw\",5\r\n");
    struct Case {
        const char* file;
        Server role;
    };
    for (const Case& c : {Case{"missing.inf", Server::quotes}, Case{"one.inf", Server::sectors},
                          Case{"broken.inf", Server::picks}, Case{"port.inf", Server::picks}}) {
        auto r = remote::read_server_settings(dir / c.file, c.role);
        ASSERT_FALSE(r) << c.file;
        EXPECT_EQ(r.failure().fault, Fault::not_configured) << c.file;
        EXPECT_NE(r.failure().message.find(c.file), std::string::npos) << r.failure().message;
        EXPECT_EQ(r.failure().message.find("secret-pw"), std::string::npos) << r.failure().message;
    }
}

TEST(RemoteSettings, ConnectionStringBracesWhatNeedsItAndRefusesBracesInValues) {
    ServerSettings s;
    s.host = "db.example";
    s.port = 1500;
    s.user = "reader";
    s.password = "a;b";
    auto cs = remote::connection_string(s);
    ASSERT_TRUE(cs) << cs.failure().message;
    EXPECT_EQ(*cs,
              "Driver={FreeTDS};Server=db.example;Port=1500;Database=online;UID=reader;PWD={a;b};"
              "ClientCharset=UTF-8;");
    EXPECT_EQ(remote::describe(s), "db.example:1500/online as reader");

    s.password = "x};Server=evil";
    auto refused = remote::connection_string(s);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().fault, Fault::not_configured);
    EXPECT_EQ(refused.failure().message.find("evil"), std::string::npos) << "names the setting, not its text";

    s.password = "pw";
    s.host = "";
    EXPECT_FALSE(remote::connection_string(s));
}

}  // namespace
