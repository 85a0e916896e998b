// The replication log as the engine's object layer uses it on the cluster:
// a record's entry, entries added by a synchronisation, the walks, the
// synchronised mark, the purges, and the brackets of a synchronisation run
// with the base's mode around them.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "station.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

enum : short { F_CLIENT = 0, F_LIGNE = 1 };

const GUID kPeer = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const char kPeerText[] = "11111111-2222-3333-0102-030405060708";
const GUID kStranger = {0x99999999, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

uint16_t Packed(int year, int month, int day)
{
    return uint16_t(((year - 1900) << 9) | (month << 5) | day);
}

uint32_t Stored(const char* code)
{
    uint32_t value = 0;
    std::memcpy(&value, code, 4);
    return value;
}

class SqlSynchro : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
    }
    void TearDown() override
    {
        if (m_open) {
            EXPECT_EQ(b.Ferme(), 0);
        }
        SqlBaseTest::TearDown();
    }
    // Opens the base (mode 0 shared, 1 single-user) with the peer as a site.
    void Open(short mode)
    {
        ASSERT_EQ(b.Open(m_path, mode), 0);
        m_open = true;
        ASSERT_EQ(b.Code([&] { b.vx->SetSite(kPeer, "Agence"); }), 0);
    }
    void Reopen(short mode)
    {
        EXPECT_EQ(b.Ferme(), 0);
        m_open = false;
        ASSERT_EQ(b.Open(m_path, mode), 0);
        m_open = true;
    }
    int32_t Number(const std::string& sql) { return std::stoi(Scalar(sql.c_str())); }
    int32_t Insert(const char* table, const char* values)
    {
        return Number(std::string("INSERT INTO ") + table + " " + values + " RETURNING vxMarq");
    }
    // The log's rows in their order: operation, table, mark.
    std::string Log()
    {
        return Scalar("SELECT coalesce(string_agg(VX_Operation || ':' || vxFile || ':' || vxMarq, ';' ORDER "
                      "BY vxLogMarq), '') FROM vxSysLogRecord");
    }
    // A row of the log, by SQL.
    void LogRow(int operation, const char* table, int mark, const char* ident = "\\x01",
                const char* date = "2024-01-10 15:00")
    {
        Exec(("INSERT INTO vxSysLogRecord (VX_Operation, VX_DateOperation, VX_Creator, VX_Replication, "
              "VX_Identifiant, vxMarq, vxFile) VALUES (" +
              std::to_string(operation) + ", '" + date + "', 'ABCD', 2, '" + ident + "', " +
              std::to_string(mark) + ", '" + table + "')")
                 .c_str());
    }
    tagVXLOGENTRY Entry(short operation, const GUID& site, const char* creator = "WXYZ")
    {
        tagVXLOGENTRY e = {};
        e.nOperation = operation;
        e.nDate = Packed(2024, 3, 5);
        e.nCreator = Stored(creator);
        std::memcpy(e.site, &site, sizeof e.site);
        e.nStamp = 6;
        for (size_t i = 0; i < sizeof e.ident; ++i) e.ident[i] = uint8_t(0xA0 + i);
        return e;
    }

    SQLBASE b;
    bool m_open = false;
};

} // namespace

TEST_F(SqlSynchro, ARecordsEntryIsTheLogsOrElseTheRecordsOwnStamps)
{
    Open(0);
    const int32_t mark = Insert("F_LIGNE", "(LI_Client, LI_Num) VALUES ('C1', 2)");
    Exec("UPDATE F_LIGNE SET vxCreateur = 'WXYZ', vxModification = '2024-03-05 10:00', vxReplication = 9");
    tagVXLOGENTRY e;
    std::memset(&e, 0xEE, sizeof e);
    short r = -1;
    ASSERT_EQ(b.Code([&] { r = b.vx->GetLog(F_LIGNE, uint32_t(mark), &e); }), 0);
    EXPECT_EQ(r, 0) << "never logged";
    EXPECT_EQ(e.nOperation, 1);
    EXPECT_EQ(e.nDate, Packed(2024, 3, 5));
    EXPECT_EQ(e.nCreator, Stored("WXYZ"));
    EXPECT_EQ(e.nStamp, 9);
    GUID own;
    b.vx->GetGUID(&own);
    EXPECT_EQ(std::memcmp(e.site, &own, 16), 0);
    uint8_t ident[32];
    ASSERT_EQ(b.Code([&] { b.vx->ComputeExternalIdentifier(F_LIGNE, mark, nullptr, ident); }), 0);
    EXPECT_EQ(Hex(e.ident, 32), Hex(ident, 32));

    Exec(("INSERT INTO vxSysLogRecord (VX_Operation, VX_DateOperation, VX_Creator, VX_SiteOrigine, "
          "VX_Replication, VX_Identifiant, vxMarq, vxFile) VALUES (2, '2023-01-02 10:00', 'ABCD', '" +
          std::string(kPeerText) + "', 4, '\\x0102', " + std::to_string(mark) + ", 'F_LIGNE')")
             .c_str());
    ASSERT_EQ(b.Code([&] { r = b.vx->GetLog(F_LIGNE, uint32_t(mark), &e); }), 0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(e.nOperation, 2);
    EXPECT_EQ(e.nDate, Packed(2023, 1, 2));
    EXPECT_EQ(e.nCreator, Stored("ABCD"));
    EXPECT_EQ(std::memcmp(e.site, &kPeer, 16), 0);
    EXPECT_EQ(e.nStamp, 4);
    EXPECT_EQ(Hex(e.ident, 32), "0102" + std::string(60, '0'));

    // A temporary file takes no part: everything 0.
    std::memset(&e, 0xEE, sizeof e);
    ASSERT_EQ(b.Code([&] { r = b.vx->GetLog(short(0x8001), 1, &e); }), 0);
    EXPECT_EQ(r, 0);
    const tagVXLOGENTRY zero = {};
    EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0);
}

TEST_F(SqlSynchro, AnAddedEntryIsWrittenAndItsRecordMarked)
{
    Open(0);
    const int32_t client = Insert("F_CLIENT", "(CL_Num) VALUES ('A')");
    const int32_t line = Insert("F_LIGNE", "(LI_Client, LI_Num) VALUES ('C1', 2)");
    uint8_t lineIdent[32];
    ASSERT_EQ(b.Code([&] { b.vx->ComputeExternalIdentifier(F_LIGNE, line, nullptr, lineIdent); }), 0);
    const std::string given = Hex(Entry(1, kPeer).ident, 16) + std::string(32, '0');
    const char* row =
        "SELECT coalesce(string_agg(VX_Operation || ':' || to_char(VX_DateOperation, "
        "'YYYY-MM-DD') || ':' || VX_Creator || ':' || CAST(VX_SiteOrigine AS varchar) || ':' || "
        "VX_Replication || ':' || encode(VX_Identifiant, 'hex'), ';'), '') FROM vxSysLogRecord";
    const struct {
        short file, operation;
        int32_t mark;
        GUID site;
        short code;
        std::string logged; // the row, empty when none
    } cases[] = {
        // An insertion into a file without identifiers: nothing.
        {F_CLIENT, 1, client, kPeer, 0, ""},
        {F_CLIENT, 2, client, kPeer, 0, std::string("2:2024-03-05:WXYZ:") + kPeerText + ":6:" + given},
        // A file with identifiers logs the record's own, whatever is given.
        {F_LIGNE, 1, line, kPeer, 0,
         std::string("1:2024-03-05:WXYZ:") + kPeerText + ":6:" + Hex(lineIdent, 21)},
        {F_LIGNE, 2, line, kStranger, -2623, ""},
        {F_LIGNE, 2, line + 100, kPeer, -2017, ""}, // no such record
        {short(0x8001), 2, 1, kPeer, 0, ""},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM vxSysLogRecord");
        Exec("UPDATE F_CLIENT SET vxFlag = 0");
        Exec("UPDATE F_LIGNE SET vxFlag = 0");
        EXPECT_EQ(b.Code([&] { b.vx->AddLog(c.file, uint32_t(c.mark), Entry(c.operation, c.site)); }), c.code)
            << c.file << " " << c.operation;
        EXPECT_EQ(Scalar(row), c.logged) << c.file << " " << c.operation;
        const std::string flags =
            Scalar("SELECT (SELECT sum(vxFlag) FROM F_CLIENT) + (SELECT sum(vxFlag) FROM "
                   "F_LIGNE)");
        EXPECT_EQ(flags, c.logged.empty() ? "0" : "1") << c.file << " " << c.operation;
    }
    // The base itself as site is written as its own GUID.
    Exec("DELETE FROM vxSysLogRecord");
    ASSERT_EQ(b.Code([&] { b.vx->AddLog(F_CLIENT, uint32_t(client), Entry(3, GUID{})); }), 0);
    GUID own;
    b.vx->GetGUID(&own);
    tagVXLOGENTRY e = {};
    ASSERT_EQ(b.Code([&] { b.vx->GetLog(F_CLIENT, uint32_t(client), &e); }), 0);
    EXPECT_EQ(std::memcmp(e.site, &own, 16), 0);
}

TEST_F(SqlSynchro, RemovalsGoBelowTheSmallestMarkLoggedForTheirFile)
{
    Open(0);
    LogRow(1, "F_LIGNE", 5);
    LogRow(2, "F_LIGNE", 9);
    LogRow(1, "F_AUTRE", 2); // another base's file
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(b.Code([&] { b.vx->AddRmvLog(F_LIGNE, Entry(3, kPeer)); }), 0);
        ASSERT_EQ(b.Code([&] { b.vx->AddRmvLog(F_CLIENT, Entry(3, kPeer)); }), 0);
    }
    EXPECT_EQ(Log(),
              "1:F_LIGNE:5;2:F_LIGNE:9;1:F_AUTRE:2;3:F_LIGNE:4;3:F_CLIENT:0;3:F_LIGNE:3;3:F_CLIENT:-1");
    // The identifier: the key's length for a file with identifiers, a GUID
    // and zeros otherwise.
    EXPECT_EQ(Scalar("SELECT string_agg(DISTINCT vxFile || length(VX_Identifiant), ',' ORDER BY vxFile || "
                     "length(VX_Identifiant)) FROM vxSysLogRecord "
                     "WHERE VX_Operation = 3"),
              "F_CLIENT32,F_LIGNE21");
    EXPECT_EQ(b.Code([&] { b.vx->AddRmvLog(F_LIGNE, Entry(2, kPeer)); }), -2430);
    EXPECT_EQ(b.Code([&] { b.vx->AddRmvLog(F_LIGNE, Entry(3, kStranger)); }), -2623);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "7");
}

TEST_F(SqlSynchro, WalksPassOverOtherBasesEntriesAndEndWithOne)
{
    Open(0);
    // More of another base's entries than a batch of the walk reads.
    Exec("INSERT INTO vxSysLogRecord (VX_Operation, VX_Creator, VX_Replication, VX_Identifiant, vxMarq, "
         "vxFile) "
         "SELECT 1 + 2 * (g % 2), 'ABCD', 2, '\\x01', g, 'F_AUTRE' FROM generate_series(1, 150) g");
    uint32_t cursor = 77;
    tagVXLOGENTRY e = {};
    short r = -1;
    ASSERT_EQ(b.Code([&] { r = b.vx->LogFirst(&cursor, &e); }), 0);
    EXPECT_EQ(r, 1) << "only another base's entries";
    ASSERT_EQ(b.Code([&] { r = b.vx->RmvLogFirst(&cursor, &e); }), 0);
    EXPECT_EQ(r, 1);

    LogRow(1, "F_LIGNE", 3);
    LogRow(3, "f_client", 4); // the server's names fold to lower case
    LogRow(2, "F_CLIENT", 7);
    LogRow(3, "F_LIGNE", 8);
    std::string walked, removed;
    for (const bool removals : {false, true}) {
        std::string& out = removals ? removed : walked;
        r = -1;
        ASSERT_EQ(
            b.Code([&] { r = removals ? b.vx->RmvLogFirst(&cursor, &e) : b.vx->LogFirst(&cursor, &e); }), 0);
        for (int guard = 0; r == 0 && guard < 10; ++guard) {
            out += std::to_string(e.nFile) + ":" + std::to_string(e.nOperation) + ":" +
                   std::to_string(e.nRec) + ";";
            ASSERT_EQ(
                b.Code([&] { r = removals ? b.vx->RmvLogNext(&cursor, &e) : b.vx->LogNext(&cursor, &e); }),
                0);
        }
        EXPECT_EQ(r, 1);
        EXPECT_EQ(cursor, 0u);
    }
    EXPECT_EQ(walked, "1:1:3;0:2:7;");
    EXPECT_EQ(removed, "0:3:4;1:3:8;");
}

TEST_F(SqlSynchro, ARecordIsMarkedOnceAndOnlyDuringAnExtraction)
{
    Open(0);
    const int32_t client = Insert("F_CLIENT", "(CL_Num) VALUES ('A')");
    const int32_t line = Insert("F_LIGNE", "(LI_Client, LI_Num) VALUES ('C1', 2)");
    GUID record;
    for (size_t i = 0; i < sizeof record; ++i) reinterpret_cast<uint8_t*>(&record)[i] = uint8_t(0x30 + i);
    EXPECT_EQ(b.Code([&] { b.vx->Synchronize(F_CLIENT, uint32_t(client), &record); }), -2628);
    EXPECT_EQ(b.Code([&] { b.vx->Synchronize(short(0x8001), 1, &record); }), -2430);
    const short articles[] = {1};
    ASSERT_EQ(b.Code([&] { b.vx->SynchroBeginExtraction(kPeer, 1, articles); }), 0);
    for (int pass = 0; pass < 2; ++pass) {
        b.Watch();
        ASSERT_EQ(b.Code([&] {
            b.vx->Synchronize(F_CLIENT, uint32_t(client), &record);
            b.vx->Synchronize(F_LIGNE, uint32_t(line), &record);
        }),
                  0);
        EXPECT_EQ(b.Sent("vxFlag = vxFlag |"), pass == 0 ? 2u : 0u) << pass;
        // The trigger logs the file without identifiers, under the given
        // identifier; the other keeps its mark alone.
        EXPECT_EQ(Log(), "1:F_CLIENT:" + std::to_string(client)) << pass;
        EXPECT_EQ(Scalar("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord"),
                  Hex(reinterpret_cast<const uint8_t*>(&record), 16) + std::string(32, '0'));
    }
    short marked[2] = {};
    ASSERT_EQ(b.Code([&] {
        marked[0] = b.vx->IsSynchronize(F_CLIENT, uint32_t(client));
        marked[1] = b.vx->IsSynchronize(F_LIGNE, uint32_t(line));
    }),
              0);
    EXPECT_EQ(marked[0], 1);
    EXPECT_EQ(marked[1], 1);
    EXPECT_EQ(b.Code([&] { b.vx->IsSynchronize(F_LIGNE, uint32_t(line + 100)); }), -2017);
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndExtraction(true); }), 0);
}

TEST_F(SqlSynchro, AnIdentifierFindsTheRecordLoggedUnderIt)
{
    Open(1);
    const std::string key = "43310000000000000000000000000000000000000c"; // "C1" and 12
    LogRow(1, "F_LIGNE", 12, ("\\x" + key).c_str());
    LogRow(3, "F_LIGNE", -1, "\\x43320000000000000000000000000000000000000c");
    LogRow(1, "F_CLIENT", 5, ("\\x0102030405060708090a0b0c0d0e0f10" + std::string(32, '0')).c_str());
    uint8_t ident[32];
    auto find = [&](short file, const std::string& hex, uint8_t fill) {
        std::memset(ident, fill, sizeof ident);
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ident[i] = uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        uint32_t mark = 0xFFFF;
        EXPECT_EQ(b.Code([&] { mark = b.vx->ReadExternalIdentifiant(file, ident); }), 0);
        return mark;
    };
    EXPECT_EQ(find(F_LIGNE, key, 0), 12u);
    EXPECT_EQ(find(F_LIGNE, "43320000000000000000000000000000000000000c", 0), 0u) << "a removal";
    // Past its sixteen bytes the identifier of a file without identifiers
    // is not read.
    EXPECT_EQ(find(F_CLIENT, "0102030405060708090a0b0c0d0e0f10", 0x77), 5u);
    EXPECT_EQ(find(F_CLIENT, "0102030405060708090a0b0c0d0e0f11", 0), 0u);
    Reopen(0);
    EXPECT_EQ(b.Code([&] { b.vx->ReadExternalIdentifiant(F_LIGNE, ident); }), -2702);
}

TEST_F(SqlSynchro, ThePurgeRemovesWhatItMayUpToItsDate)
{
    Open(1);
    const char* left = "SELECT coalesce(string_agg(VX_Operation || vxFile || vxMarq, ',' ORDER BY vxFile, "
                       "vxMarq), '') FROM vxSysLogRecord";
    const struct {
        uint16_t date;
        const char* remains;
    } cases[] = {
        // An insert or update of a file without identifiers stays; so do
        // another base's entries.
        {Packed(2024, 1, 10), "3F_AUTRE1,1F_CLIENT1,1F_CLIENT2,3F_CLIENT4,1F_LIGNE2"},
        {Packed(2024, 1, 9), "3F_AUTRE1,1F_CLIENT1,1F_CLIENT2,3F_CLIENT3,3F_CLIENT4,1F_LIGNE1,1F_LIGNE2"},
        {0, "3F_AUTRE1,1F_CLIENT1,1F_CLIENT2"},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM vxSysLogRecord");
        LogRow(1, "F_LIGNE", 1);
        LogRow(1, "F_LIGNE", 2, "\\x01", "2024-02-10 08:00");
        LogRow(1, "F_CLIENT", 1);
        LogRow(1, "F_CLIENT", 2, "\\x01", "2024-02-10 08:00");
        LogRow(3, "F_CLIENT", 3);
        LogRow(3, "F_CLIENT", 4, "\\x01", "2024-02-10 08:00");
        LogRow(3, "F_AUTRE", 1);
        ASSERT_EQ(b.Code([&] { b.vx->PurgeLog(c.date); }), 0) << c.date;
        EXPECT_EQ(Scalar(left), c.remains) << c.date;
    }
    EXPECT_EQ(b.vx->Connection().GetTransLevel(), 0);
    Reopen(0);
    EXPECT_EQ(b.Code([&] { b.vx->PurgeLog(0); }), -2702);
}

TEST_F(SqlSynchro, UnsynchronisingClearsEveryMarkAndTheEntriesOnThem)
{
    Open(1);
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A'), ('B')");
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C1', 1)");
    Exec("UPDATE F_CLIENT SET vxFlag = 1");
    Exec("UPDATE F_LIGNE SET vxFlag = 1");
    Exec("UPDATE F_LIGNE SET LI_Qte = 2"); // logged by its trigger
    LogRow(3, "F_LIGNE", -4);
    ASSERT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "4");
    Reopen(0);
    EXPECT_EQ(b.Code([&] { b.vx->UnSynchronize(); }), -2702);
    Reopen(1);
    ASSERT_EQ(b.Code([&] { b.vx->UnSynchronize(); }), 0);
    EXPECT_EQ(Scalar("SELECT (SELECT sum(vxFlag) FROM F_CLIENT) + (SELECT sum(vxFlag) FROM F_LIGNE)"), "0");
    EXPECT_EQ(Log(), "3:F_LIGNE:-4") << "a removal names no record";
}

// An extraction recorded as passed gives each of its articles the number
// read at its begin (a new subscription included) and moves the base on.
TEST_F(SqlSynchro, ARecordedExtractionGivesItsArticlesTheNumberReadAtItsBegin)
{
    Open(0);
    const char* subscriptions = "SELECT string_agg(VX_IdArticle || ':' || VX_LastReplication, ',' ORDER BY "
                                "VX_IdArticle) FROM vxSysAbonnement";
    ASSERT_EQ(b.Code([&] {
        b.vx->SetAbonnement(1, kPeer, 2);
        b.vx->SetAbonnement(2, kPeer, 3);
        b.vx->SetBaseReplication(3);
    }),
              0);
    Exec("UPDATE vxSysTable SET VX_Replication = 7"); // the base's number, as another station left it
    const short articles[] = {1, 2, 3};
    ASSERT_EQ(b.Code([&] { b.vx->SynchroBeginExtraction(kPeer, 3, articles); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndExtraction(false); }), 0);
    EXPECT_EQ(Scalar(subscriptions), "1:7,2:7,3:7");
    EXPECT_EQ(Scalar("SELECT VX_Replication FROM vxSysTable"), "8");
    EXPECT_EQ(b.vx->ReplicationCounter(), 8);
    int32_t stamp = 0;
    ASSERT_EQ(b.Code([&] { stamp = b.vx->GetAbonnementLastReplication(3, kPeer); }), 0);
    EXPECT_EQ(stamp, 7);
    EXPECT_FALSE(b.vx->IsInSynchroExtraction());

    // Abandoned: no subscription changes, nor the base's number.
    ASSERT_EQ(b.Code([&] { b.vx->SynchroBeginExtraction(kPeer, 3, articles); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndExtraction(true); }), 0);
    EXPECT_EQ(Scalar(subscriptions), "1:7,2:7,3:7");
    EXPECT_EQ(Scalar("SELECT VX_Replication FROM vxSysTable"), "8");

    // A failure rolls everything back and leaves the run to be ended again.
    Exec("UPDATE vxSysTable SET VX_Replication = 9");
    ASSERT_EQ(b.Code([&] { b.vx->SynchroBeginExtraction(kPeer, 3, articles); }), 0);
    Exec("CREATE FUNCTION refuse_abo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
         "'refused'; END $$");
    Exec("CREATE TRIGGER refuse_abo BEFORE UPDATE ON vxSysAbonnement FOR EACH ROW EXECUTE FUNCTION "
         "refuse_abo()");
    EXPECT_NE(b.Code([&] { b.vx->SynchroEndExtraction(false); }), 0);
    EXPECT_EQ(Scalar(subscriptions), "1:7,2:7,3:7");
    EXPECT_EQ(Scalar("SELECT VX_Replication FROM vxSysTable"), "9");
    EXPECT_EQ(b.vx->ReplicationCounter(), 9);
    ASSERT_EQ(b.Code([&] { stamp = b.vx->GetAbonnementLastReplication(1, kPeer); }), 0);
    EXPECT_EQ(stamp, 7);
    EXPECT_TRUE(b.vx->IsInSynchroExtraction());
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndExtraction(true); }), 0);
}

// A run on a single-user base works shared and goes back at its end (at
// once when its begin fails); on a shared base with another station
// connected, the run and the log's writes succeed and the base stays shared.
TEST_F(SqlSynchro, ARunLeavesTheBasesModeAsItFoundIt)
{
    Open(1);
    ASSERT_EQ(b.vx->GetMode(), 1);
    const short articles[] = {1};
    for (const bool extraction : {false, true}) {
        ASSERT_EQ(b.Code([&] {
            if (extraction)
                b.vx->SynchroBeginExtraction(kPeer, 1, articles);
            else
                b.vx->SynchroBeginIntegration(kPeer);
        }),
                  0);
        EXPECT_EQ(b.vx->GetMode(), 0) << extraction;
        EXPECT_EQ(Scalar("SELECT VX_Mono FROM vxSysTable"), "0") << extraction;
        // A nested bracket inside the run keeps it shared.
        ASSERT_EQ(b.Code([&] { b.vx->AddRmvLog(F_CLIENT, Entry(3, kPeer)); }), 0);
        EXPECT_EQ(b.vx->GetMode(), 0) << extraction;
        ASSERT_EQ(b.Code([&] {
            if (extraction)
                b.vx->SynchroEndExtraction(false);
            else
                b.vx->SynchroEndIntegration();
        }),
                  0);
        EXPECT_EQ(b.vx->GetMode(), 1) << extraction;
    }
    EXPECT_NE(b.Code([&] { b.vx->SynchroBeginIntegration(kStranger); }), 0);
    EXPECT_EQ(b.vx->GetMode(), 1);
    EXPECT_FALSE(b.vx->IsInSynchroIntegration());

    Reopen(0);
    STATION other(m_path);
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(other.Ask("open"), "0");
    const int32_t client = Insert("F_CLIENT", "(CL_Num) VALUES ('A')");
    EXPECT_EQ(b.Code([&] {
        b.vx->SynchroBeginExtraction(kPeer, 1, articles);
        b.vx->AddLog(F_CLIENT, uint32_t(client), Entry(2, kPeer));
        b.vx->SynchroEndExtraction(false);
    }),
              0);
    EXPECT_EQ(b.vx->GetMode(), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord WHERE VX_Operation = 2"), "1");
    EXPECT_EQ(other.Ask("mode"), "0");
    EXPECT_EQ(other.Ask("close"), "0");
}

// The values of a record's free fields are part of the record: written to
// a file taking part in synchronisation, they are logged as its update.
TEST_F(SqlSynchro, FreeFieldValuesOfASynchronisedFileAreLoggedAsAnUpdate)
{
    Open(0);
    tagDEFAUXFIELD field = {};
    field.nLen = 8;
    field.nType = 7;
    std::strcpy(field.szName, "Remise");
    ASSERT_EQ(b.Code([&] { b.vx->SetAuxStruct(F_LIGNE, 1, &field); }), 0);
    const int32_t mark = Insert("F_LIGNE", "(LI_Client, LI_Num) VALUES ('C1', 2)");
    const double value = 2.5;
    ASSERT_EQ(b.Code([&] { b.vx->SetAuxData(F_LIGNE, uint32_t(mark), &value, 0); }), 0);
    EXPECT_EQ(Log(), "") << "not synchronised";
    ASSERT_EQ(b.Code([&] {
        b.vx->SynchroBeginIntegration(kPeer);
        b.vx->SynchroFileBegin(F_LIGNE);
    }),
              0);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(b.Code([&] { b.vx->SetAuxData(F_LIGNE, uint32_t(mark), &value, 0); }), 0);
        EXPECT_EQ(Log(), "2:F_LIGNE:" + std::to_string(mark)) << pass;
    }
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndIntegration(); }), 0);
}

namespace {

// Ends the other session's transaction, and with it its lock, when the
// attempt's first statement is sent a second time.
struct RELEASE {
    CADOCONNECTION* other = nullptr;
    const char* attempt = nullptr;
    int seen = 0;

    static void Hook(void* context, const char* sql)
    {
        auto* self = static_cast<RELEASE*>(context);
        if (std::strstr(sql, self->attempt) && ++self->seen == 2)
            self->other->Execute("COMMIT", ADO_KIND_TEXT);
    }
};

} // namespace

// An added entry whose record is locked by another session meets the lock
// inside its transaction: the server has rolled back its log row too, so
// the whole attempt is repeated, never the marking alone.
TEST_F(SqlSynchro, AnEntryWhoseRecordIsLockedIsAddedWholeOnceTheLockGoes)
{
    Open(0);
    const int32_t client = Insert("F_CLIENT", "(CL_Num) VALUES ('A')");
    CADOCONNECTION other = Connect();
    Exec(other, "BEGIN");
    Exec(other, "LOCK TABLE F_CLIENT IN SHARE MODE");
    RELEASE release{&other, "INSERT INTO vxSysLogRecord"};
    b.vx->SetStatementHook(&RELEASE::Hook, &release);
    const tagVXLOGENTRY entry = Entry(2, kPeer);
    const short code = b.Code([&] { b.vx->AddLog(F_CLIENT, uint32_t(client), entry); });
    b.vx->SetStatementHook(nullptr, nullptr);
    Exec(other, "ROLLBACK");
    ASSERT_EQ(code, 0);
    EXPECT_EQ(release.seen, 2);
    EXPECT_EQ(Log(), "2:F_CLIENT:" + std::to_string(client));
    EXPECT_EQ(Scalar("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord"),
              Hex(entry.ident, 16) + std::string(32, '0'));
    EXPECT_EQ(Scalar("SELECT vxFlag FROM F_CLIENT"), "1");
}
