#pragma once
// One throw-away picks server for every test of the screens' executable
// (starting one takes seconds), with the tables emptied before each test, and
// a data folder per test whose remote_sql.inf points at it.

#include <gtest/gtest.h>

#include <memory>

#include "support/data_folder.h"
#include "support/pg_server.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace screens_test {

class RemotePicksTest : public ui::test::WindowTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static test_support::PgServer& pg() { return *pg_; }
    // Adds a pick row as another workstation would.
    static void add_pick(const char* table, const char* date, const char* code, int trd, double in, double out,
                         const char* closed = "N");

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;

private:
    static std::unique_ptr<test_support::PgServer> pg_;
};

}  // namespace screens_test
