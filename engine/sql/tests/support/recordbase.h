// An engine object of the SQL back-end over the test's database, set up as
// an open base of the test set is (description, tables, keys, indexes,
// navigation functions, lock counts), without the base file and the
// session: the record operations are exercised on it directly. Every
// statement the connection sends is counted by what it calls.
#pragma once

#include <string>
#include <vector>

#include "vodex/sql/vxsql.h"

namespace sqltest {

using namespace VodexCore::VodexRel;

class RECORDBASE : public CVXSQL {
public:
    // Builds the test set's objects on the connection's database.
    RECORDBASE(CADOCONNECTION& connection, short set, long version,
               VodexCore::VODEXNOTIFMANAGERINTF* notif = nullptr);
    ~RECORDBASE() override;

    // The statements sent since the last call that contain the text.
    int Sent(const char* text);
    void ClearSent() { m_sent.clear(); }
    const std::vector<std::string>& SentTexts() const { return m_sent; }

    // The offset of a value column of a file's table.
    uint16_t OffsetOf(short file, const char* column) const;

    // The progress messages of a build: the first `stopAt` steps go on, the
    // next asks to stop (0: never).
    struct PROGRESS : VodexCore::VODEXNOTIFMANAGERINTF {
        int steps = 0;
        int stopAt = 0;
        short MessProc(short, short, short message, short, short, intptr_t, short, uint32_t) override;
        short WaitBegin(short, short, short, short) override { return 0; }
        void WaitEnd(short, short, short, short) override {}
        int IsWaiting() override { return 0; }
    };

private:
    static void Hook(void* context, const char* text);

    std::vector<std::string> m_sent;
};

} // namespace sqltest
