#include <gtest/gtest.h>

#include "data/db/passwords.h"
#include "support/data_folder.h"

namespace {

TEST(Passwords, AreSettingsReadFromTheDataFolderWhenPresent) {
    {
        test_support::DataFolder f;
        EXPECT_EQ(db::database_password(db::Database::comb), "");
    }
    test_support::DataFolder f;
    f.write_file(db::password_settings_file,
                 "\"comb.fan\",\"c-secret\"\r\n\"USER.FAN\",\"u,secret\"\r\n\"x.fan\",\"zz\"\r\n");
    EXPECT_EQ(db::database_password(db::Database::comb), "c-secret");
    EXPECT_EQ(db::database_password(db::Database::user), "u,secret");
    EXPECT_EQ(db::database_password(db::Database::mio), "");
    db::set_database_password(db::Database::mio, "m");
    EXPECT_EQ(db::database_password(db::Database::mio), "m");
}

}  // namespace
