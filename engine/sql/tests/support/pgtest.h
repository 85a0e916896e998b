// A database of its own for each test, on the cluster of the test run (the
// data source named by the engine key "ServeurSQL" of the prefix), dropped
// at the end; and the small helpers the tests of the access layer share.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "vodex/sql/ado.h"

namespace sqltest {

using namespace VodexCore::VodexRel;

// The data source of the test cluster ("vxtest" unless the prefix names
// another).
std::string DataSource();
// A connection text on that data source, on database db (none: the
// server's default database).
std::string ConnectionText(const std::string& db = std::string());

// Counts the retries of a connection (its retry hook) and may cancel them.
struct RETRIES {
    int waits = 0;
    int cancel = 0;
    HRESULT last = S_OK; // the failure of the last wait
    static int Hook(void* context, HRESULT failure, int attempt, DWORD elapsed);
};

class PgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Another connection to the test's database.
    CADOCONNECTION Connect();
    // Runs a text that must succeed.
    void Exec(const char* sql);
    void Exec(CADOCONNECTION& c, const char* sql);
    // The native number of the statement's first error (the back-end's
    // own refusals are 80000 and above), 0 when it ran; any other error is
    // a failure of the test.
    static int32_t Native(CADOCONNECTION& c, const char* sql);
    // The first column of the first row of a query, as text.
    std::string Scalar(const char* sql);
    std::string Scalar(CADOCONNECTION& c, const char* sql);

    std::string m_db;
    CADOCONNECTION m_conn;
    RETRIES m_retries;
};

} // namespace sqltest
