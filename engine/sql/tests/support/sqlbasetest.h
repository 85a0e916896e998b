// A base of the back-end's test set on the test's database: its engine
// object driven as the engine interface drives it (Connect, Init, then Create
// or Open inside the call bracket), its statements counted through the
// connection's hook.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/vxsql.h"
#include "vodex_fake_test.h"

namespace sqltest {

constexpr uint32_t kTestType = 0x53514C54;    // "SQLT"
constexpr uint32_t kTestCreator = 0x54455354; // "TEST"

// The messages of a base, the server's error texts (message 15) copied
// while their address holds.
struct SQLNOTIF : vxtest::CRECNOTIF {
    std::vector<std::string> texts;
    short MessProc(short base, short cancel, short message, short file, short wParam, intptr_t lParam,
                   short user, uint32_t modif) override
    {
        if (message == SQLMSG_ERRORTEXT) texts.push_back(reinterpret_cast<const char*>(lParam));
        return CRECNOTIF::MessProc(base, cancel, message, file, wParam, lParam, user, modif);
    }
};

// One engine object of the test set's base.
struct SQLBASE {
    SQLNOTIF notif;
    std::unique_ptr<CVXSQL> vx;
    std::vector<std::string> statements;
    // The server's error texts the base showed.
    std::vector<std::string>& errors = notif.texts;
    // The description set and base type that Create and Open use.
    short set;
    uint32_t type = kTestType;

    explicit SQLBASE(short nBase = 7);
    // Connect with no path, Init, Create; the code.
    short Create(const std::string& path, short mode);
    // Connect on the path, Init, Open; the code.
    short Open(const std::string& path, short mode);
    short Ferme() { return vx->Ferme(); }
    // Counts the statements from now on (the connection must be open).
    void Watch();
    // The statements sent since Watch that contain the text.
    size_t Sent(const char* text) const;
    // The code of a call that may raise.
    template <class F> short Code(F&& f) { return GXCore::Boundary(std::forward<F>(f)); }
};

class SqlBaseTest : public PgTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The engine interface started with the program's message procedure,
    // and the back-end's manager for the engine objects of the tests.
    static void StartEngine(VXMESSPROC messProc);
    void SetUp() override;
    void TearDown() override;
    // The base file of the test's database (its name is the database's).
    std::string m_path;
};

// Two lower-case hexadecimal digits per byte, as the identifiers are compared.
std::string Hex(const uint8_t* bytes, size_t n);

} // namespace sqltest
