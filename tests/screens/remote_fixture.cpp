#include "screens/remote_fixture.h"

#include "data/remote/settings.h"

namespace screens_test {

std::unique_ptr<test_support::PgServer> RemotePicksTest::pg_;

void RemotePicksTest::SetUpTestSuite() {
    if (!pg_) pg_ = std::make_unique<test_support::PgServer>();
}

void RemotePicksTest::TearDownTestSuite() { pg_.reset(); }

void RemotePicksTest::SetUp() {
    ui::test::WindowTest::SetUp();
    pg_->exec("delete from dbo.ai");
    pg_->exec("delete from dbo.ai2");
    remote::save_server_settings(folder.file(remote::settings_file_name), {pg_->settings(remote::Server::picks)});
}

void RemotePicksTest::add_pick(const char* table, const char* date, const char* code, int trd, double in, double out,
                               const char* closed) {
    pg_->exec(std::string("insert into ") + table + " values ( ? , ? , ? , ? , ? , '' , ? )",
              {std::string(date), std::string(code), trd, in, out, std::string(closed)});
}

}  // namespace screens_test
