// The life cycle of a base on the server: the base file, creation and what
// a failed creation leaves, the open modes and their version checks, the
// single-user state and what Ferme does with it.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "gxcore/failinfo.h"
#include "sqlbasetest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

class SqlLifeCycle : public SqlBaseTest {
protected:
    // The base made and closed again.
    void Made(short mode = 0)
    {
        SQLBASE b;
        ASSERT_EQ(b.Create(m_path, mode), 0) << (b.errors.empty() ? "" : b.errors[0]);
    }
    std::string Mono() { return Scalar("SELECT VX_Mono FROM vxSysTable WHERE VX_Type = 'SQLT'"); }
    std::string Sessions() { return Scalar("SELECT count(*) FROM vxUserSession WHERE VX_Type = 'SQLT'"); }
    bool DatabaseExists()
    {
        CADOCONNECTION admin;
        admin.Create();
        EXPECT_EQ(admin.Open(ConnectionText().c_str()), 0);
        return Scalar(admin, ("SELECT count(*) FROM pg_database WHERE datname = '" + m_db + "'").c_str()) ==
               "1";
    }
};

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST_F(SqlLifeCycle, TheBaseFileTakenOnlyWhenItNamesAPlainTypeWithinItsSize)
{
    const std::string server = "[VODEX]\r\nServeurSQL=" + DataSource() + "\r\nCreateur=TEST\r\n";
    struct {
        const char* what;
        std::string text;
        short answer;
    } cases[] = {
        {"a plain base file", server + "Type=SQLT\r\n", 0},
        {"no Type", server, 1},
        {"a quote in Type", server + "Type=SQ'T\r\n", 1},
        {"a Type of five characters", server + "Type=SQLTX\r\n", 1},
        {"more than 10000 bytes", server + "Type=SQLT\r\n;" + std::string(10000, 'x') + "\r\n", 1},
        {"no server", "[VODEX]\r\nCreateur=TEST\r\nType=SQLT\r\n", 1},
    };
    for (const auto& c : cases) {
        WriteFile(m_path, c.text);
        SQLBASE b;
        EXPECT_EQ(b.vx->Connect(m_path.c_str()), c.answer) << c.what;
    }
}

// Stations opening the base at the same moment read its file together.
TEST_F(SqlLifeCycle, TheBaseFileIsTakenWhileAnotherStationReadsIt)
{
    WriteFile(m_path, "[VODEX]\r\nServeurSQL=" + DataSource() + "\r\nCreateur=TEST\r\nType=SQLT\r\n");
    HANDLE reader = CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    SQLBASE b;
    EXPECT_EQ(b.vx->Connect(m_path.c_str()), 0);
    CloseHandle(reader);
}

// A program that only manages the base (its sessions, its mode) initialises
// it without a description: the header still says what base it is.
TEST_F(SqlLifeCycle, WithoutADescriptionTheHeaderNamesTheBaseAndItOpens)
{
    SQLBASE made;
    ASSERT_EQ(made.Create(m_path, 0), 0);
    SQLBASE b;
    ASSERT_EQ(b.vx->Connect(m_path.c_str()), 0);
    ASSERT_EQ(b.vx->Init(SqlSets::Self(), 0), 0);
    const CDESCRIPTION& d = b.vx->Description();
    EXPECT_EQ(d.GetVersion(), 0x60000u);
    EXPECT_EQ(d.GetType(), kTestType);
    EXPECT_EQ(d.GetCreator(), kTestCreator);
    EXPECT_EQ(d.GetFileNb(), 0);
    EXPECT_EQ(d.GetDescVersion(), 0u);
    ASSERT_EQ(b.vx->Open(m_path.c_str(), 0), 0);
    b.vx->BaseFin();
    EXPECT_GT(b.vx->GetUser(), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(SqlLifeCycle, CreateWritesTheBaseFileAndTheBaseOpensAndClosesInEveryMode)
{
    Made();
    char server[256] = {}, type[8] = {};
    GetPrivateProfileStringA("VODEX", "ServeurSQL", "", server, sizeof server, m_path.c_str());
    GetPrivateProfileStringA("VODEX", "Type", "", type, sizeof type, m_path.c_str());
    EXPECT_EQ(std::string(server), DataSource());
    EXPECT_STREQ(type, "SQLT");
    EXPECT_EQ(Mono(), "0");
    struct {
        short mode, open, multi;
        const char* monoWhileOpen;
    } cases[] = {{0, 0, 1, "0"}, {1, 1, 0, "1"}, {2, 1, 0, "1"}, {5, 1, 0, "1"}};
    for (const auto& c : cases) {
        SQLBASE b;
        ASSERT_EQ(b.Open(m_path, c.mode), 0) << c.mode << (b.errors.empty() ? "" : b.errors[0]);
        EXPECT_EQ(b.vx->GetMode(), c.open) << c.mode;
        EXPECT_EQ(b.vx->IsMulti(), c.multi) << c.mode;
        EXPECT_EQ(b.vx->GetUserNb(), 1) << c.mode;
        EXPECT_EQ(Mono(), c.monoWhileOpen) << c.mode;
        EXPECT_EQ(b.Ferme(), 0) << c.mode;
        EXPECT_EQ(Mono(), "0") << "reset by the session that set it, mode " << c.mode;
        EXPECT_EQ(Sessions(), "0") << c.mode;
    }
}

TEST_F(SqlLifeCycle, AFailedCreateAfterTheDatabaseWasMadeLeavesNeitherDatabaseNorFile)
{
    // The database does not exist yet: the creation makes it.
    m_conn.Close();
    {
        CADOCONNECTION admin;
        admin.Create();
        ASSERT_EQ(admin.Open(ConnectionText().c_str()), 0);
        ASSERT_EQ(admin.Execute(("DROP DATABASE \"" + m_db + "\"").c_str(), ADO_KIND_TEXT), 0);
    }
    SQLBASE b;
    struct INJECT {
        static void Hook(void*, const char* text)
        {
            if (std::strstr(text, "VX_Next")) GXCore::ThrowFail(VXERR_CANCELLED);
        }
    };
    b.vx->SetStatementHook(&INJECT::Hook, nullptr);
    EXPECT_EQ(b.Create(m_path, 0), VXERR_CANCELLED);
    EXPECT_FALSE(DatabaseExists());
    EXPECT_EQ(FileExist(m_path.c_str()), 0) << "no base file left";
}

TEST_F(SqlLifeCycle, AFailedCreateInAnExistingDatabaseDropsWhatItMade)
{
    SQLBASE b;
    struct INJECT {
        static void Hook(void*, const char* text)
        {
            if (std::strstr(text, "TG_VXINS_")) GXCore::ThrowFail(VXERR_CANCELLED);
        }
    };
    b.vx->SetStatementHook(&INJECT::Hook, nullptr);
    EXPECT_EQ(b.Create(m_path, 0), VXERR_CANCELLED);
    EXPECT_TRUE(DatabaseExists()) << "the database was there before";
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysTable WHERE VX_Type = 'SQLT'"), "0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname ILIKE 'vx_next%'"), "0");
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public' AND tablename NOT "
               "ILIKE 'vx%'"),
        "0");
    EXPECT_EQ(FileExist(m_path.c_str()), 0) << "no base file left";
}

TEST_F(SqlLifeCycle, ATypeAlreadyThereIsRefusedAndKeepsItsRow)
{
    Made();
    Exec("UPDATE vxSysTable SET VX_Creator = 'KEEP' WHERE VX_Type = 'SQLT'");
    FileDelete(m_path.c_str());
    SQLBASE b;
    EXPECT_EQ(b.Create(m_path, 0), SQLERR_BASEEXISTS);
    EXPECT_EQ(Scalar("SELECT VX_Creator FROM vxSysTable WHERE VX_Type = 'SQLT'"), "KEEP");
    EXPECT_EQ(FileExist(m_path.c_str()), 0) << "no base file left";
}

TEST_F(SqlLifeCycle, ASingleUserOpenWithAnotherSessionIsRefusedAndUnregistered)
{
    Made();
    SQLBASE first;
    ASSERT_EQ(first.Open(m_path, 0), 0);
    SQLBASE second(8);
    EXPECT_EQ(second.Open(m_path, 2), VXERR_FILEINUSE);
    EXPECT_EQ(Sessions(), "1") << "the refused session is unregistered";
    EXPECT_EQ(Mono(), "0");
    EXPECT_EQ(first.Ferme(), 0);
}

TEST_F(SqlLifeCycle, ASessionThatFindsTheBaseSingleUserKeepsItSoAtFerme)
{
    Made();
    Exec("UPDATE vxSysTable SET VX_Mono = 1 WHERE VX_Type = 'SQLT'");
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.vx->GetMode(), 1);
    EXPECT_EQ(b.vx->GetCreatMode(), 1);
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(Mono(), "1");
}

TEST_F(SqlLifeCycle, ServerObjectVersionsCheckedByOpenModeAndOldOnesUpgradedInMode5)
{
    Made();
    struct {
        int version;
        short mode, code;
        int after; // the procedures' generation after the open
    } cases[] = {
        {0x30000, 0, VXERR_SQLNOTUPTODATE, 0x30000},
        {0x30000, 5, 0, 0x30001},
        {0x30002, 5, VXERR_BADVERSION, 0x30002},
        {0x30002, 0, VXERR_BADVERSION, 0x30002},
        {0x30001, 0, 0, 0x30001},
    };
    for (const auto& c : cases) {
        Exec(("CREATE OR REPLACE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT " +
              std::to_string(c.version) + " $$")
                 .c_str());
        SQLBASE b;
        EXPECT_EQ(b.Open(m_path, c.mode), c.code) << std::hex << c.version << " mode " << c.mode;
        if (c.code == 0) {
            EXPECT_EQ(b.vx->ValidateSqlSysSchema(), 1);
            EXPECT_EQ(b.vx->ValidateSqlFileSchema(0), 1);
            EXPECT_EQ(b.Ferme(), 0);
        }
        EXPECT_EQ(Scalar("SELECT lVers FROM VX_Version()"), std::to_string(c.after));
        EXPECT_EQ(Sessions(), "0");
        EXPECT_EQ(Mono(), "0");
    }
}

TEST_F(SqlLifeCycle, TheModeIsSetOnlyWhileNoOtherStationIsConnected)
{
    Made();
    SQLBASE b, other(8);
    ASSERT_EQ(b.Open(m_path, 0), 0);
    ASSERT_EQ(other.Open(m_path, 0), 0);
    EXPECT_EQ(b.vx->GetUserNb(), 2);
    EXPECT_EQ(b.Code([&] { b.vx->SetBaseMode(1); }), VXERR_FILEINUSE);
    EXPECT_EQ(Mono(), "0");
    EXPECT_EQ(b.vx->GetMode(), 0);
    EXPECT_EQ(other.Ferme(), 0);
    EXPECT_EQ(b.Code([&] { b.vx->SetBaseMode(1); }), 0);
    EXPECT_EQ(Mono(), "1");
    EXPECT_EQ(b.vx->IsMulti(), 0);
    EXPECT_EQ(other.Open(m_path, 0), VXERR_FILEINUSE) << "a single-user base in use";
    EXPECT_EQ(b.Code([&] { b.vx->SetBaseMode(0); }), 0);
    EXPECT_EQ(Mono(), "0");
    EXPECT_EQ(b.Ferme(), 0);
}

// The server grows a database as it needs: the length is the database's,
// the free space what its tables leave of it, and a length is never set.
TEST_F(SqlLifeCycle, TheSizeIsTheServersAndALengthIsNeverSet)
{
    Made();
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    uint32_t len = 0, free = 0;
    ASSERT_EQ(b.Code([&] { len = b.vx->GetBaseLen(); }), 0);
    ASSERT_EQ(b.Code([&] { free = b.vx->GetBaseFree(); }), 0);
    EXPECT_GT(len, 0u);
    EXPECT_LT(free, len);
    EXPECT_EQ(b.vx->GetGrowSize(), 0u);
    b.Watch();
    EXPECT_EQ(b.Code([&] { b.vx->SetBaseLen(1u << 19); }), 0);
    EXPECT_EQ(b.Code([&] { b.vx->SetBaseLen(1u << 30); }), 0);
    EXPECT_TRUE(b.statements.empty());
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(SqlLifeCycle, TheSitesAndSubscriptionsOfTheBaseAreLoadedAtOpen)
{
    Made();
    Exec("INSERT INTO vxSysSite (VX_SiteGUID, VX_Name) VALUES ('6f1c2a3b-0000-4000-8000-00000000000a', "
         "'Agence')");
    Exec("INSERT INTO vxSysAbonnement (VX_SiteGUID, VX_IdArticle, VX_LastReplication) VALUES "
         "('6f1c2a3b-0000-4000-8000-00000000000a', 4, 12)");
    Exec("UPDATE vxSysTable SET VX_Replication = 31 WHERE VX_Type = 'SQLT'");
    SQLBASE b;
    ASSERT_EQ(b.Open(m_path, 0), 0);
    EXPECT_EQ(b.vx->ReplicationCounter(), 31);
    ASSERT_EQ(b.vx->GetSiteNb(), 1);
    GUID site = {};
    char name[256] = {};
    b.vx->GetSiteInd(0, &site, name);
    EXPECT_STREQ(name, "Agence");
    EXPECT_EQ(site.Data1, 0x6f1c2a3bu);
    EXPECT_EQ(b.vx->GetAbonnementNb(), 1);
    EXPECT_EQ(b.vx->GetAbonnementLastReplication(4, site), 12);
    GUID own = {};
    b.vx->GetGUID(&own);
    EXPECT_EQ(Scalar("SELECT CAST(VX_LocalGUID AS varchar) FROM vxSysTable").substr(0, 8), [&] {
        char t[16];
        std::snprintf(t, sizeof t, "%08lx", static_cast<unsigned long>(own.Data1));
        return std::string(t);
    }());
    EXPECT_EQ(b.Ferme(), 0);
}
