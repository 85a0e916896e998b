// The replication log that the writes keep beside the triggers: entries
// re-stamped or inserted with the writer's creator and site, identifiers
// that agree with the triggers', the counter and the purge.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

enum : short { F_CLIENT = 0, F_LIGNE = 1 };

class ReplicationLog : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(b.Open(m_path, 0), 0);
        b.vx->GetGUID(&site);
    }
    void TearDown() override
    {
        EXPECT_EQ(b.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    // The log's rows in their order: operation, table, mark, replication,
    // identifier length.
    std::string Log()
    {
        return Scalar("SELECT coalesce(string_agg(VX_Operation || ':' || vxFile || ':' || vxMarq || ':' || "
                      "VX_Replication || ':' || length(VX_Identifiant), ';' ORDER BY vxLogMarq), '') "
                      "FROM vxSysLogRecord");
    }
    int32_t Mark(const char* sql) { return std::stoi(Scalar(sql)); }
    uint16_t Offset(short file, const char* column) const
    {
        for (const tagSQLCOLUMN& c : b.vx->SqlDesc().Files().at(size_t(file)).columns)
            if (!c.bCompanion && std::strcmp(c.szName, column) == 0) return c.nOffset;
        ADD_FAILURE() << column;
        return 0;
    }
    // A line image: client and number set, the rest zero.
    std::vector<uint8_t> Line(const char* client, int32_t number)
    {
        std::vector<uint8_t> image(size_t(b.vx->GetRecLen(F_LIGNE)) + 16, 0);
        std::strcpy(reinterpret_cast<char*>(image.data() + Offset(F_LIGNE, "LI_Client")), client);
        std::memcpy(image.data() + Offset(F_LIGNE, "LI_Num"), &number, 4);
        return image;
    }

    SQLBASE b;
    GUID site{};
    const uint32_t creator = 0x41424344;
};

} // namespace

TEST_F(ReplicationLog, IdentifiersAgreeWithTheTriggersFromAnImageOrTheStoredRow)
{
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C1', 2)");
    Exec("UPDATE F_LIGNE SET vxFlag = 1");
    Exec("UPDATE F_LIGNE SET LI_Qte = 4"); // the trigger logs it under its identifier
    const int32_t mark = Mark("SELECT vxMarq FROM F_LIGNE");
    const std::string logged = Scalar("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord");
    ASSERT_EQ(logged.size(), 42u);
    std::vector<uint8_t> image = Line("C1", 2);
    for (const bool fromImage : {true, false}) {
        uint8_t id[32];
        std::memset(id, 0xEE, sizeof id);
        ASSERT_EQ(b.Code([&] {
            b.vx->ComputeExternalIdentifier(F_LIGNE, mark, fromImage ? image.data() : nullptr, id);
        }),
                  0);
        EXPECT_EQ(Hex(id, 32), logged + std::string(22, '0')) << fromImage;
    }
    // A file without an identifier index gives 32 zeros.
    uint8_t none[32];
    std::memset(none, 0xEE, sizeof none);
    ASSERT_EQ(b.Code([&] { b.vx->ComputeExternalIdentifier(F_CLIENT, 1, nullptr, none); }), 0);
    EXPECT_EQ(Hex(none, 32), std::string(64, '0'));
}

TEST_F(ReplicationLog, WritesLogTheirEntryOnceAndRestampAnEntryAlreadyThere)
{
    Exec("UPDATE vxSysTable SET VX_Replication = 6");
    ASSERT_EQ(b.Code([&] { b.vx->IncrementReplicationCounter(); }), 0);
    ASSERT_EQ(b.vx->ReplicationCounter(), 7);
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C1', 1), ('C1', 2), ('C1', 3)");
    const int32_t first = Mark("SELECT min(vxMarq) FROM F_LIGNE");
    std::vector<uint8_t> image = Line("C1", 1);
    const std::string m1 = std::to_string(first), m2 = std::to_string(first + 1),
                      m3 = std::to_string(first + 2);

    // A new entry: the record is marked and logged as an insert under the
    // base's counter.
    ASSERT_EQ(b.Code([&] { b.vx->LogInsert(F_LIGNE, first, image.data(), creator, nullptr); }), 0);
    EXPECT_EQ(Log(), "1:F_LIGNE:" + m1 + ":7:21");
    EXPECT_EQ(Scalar(("SELECT vxFlag & 1 FROM F_LIGNE WHERE vxMarq = " + m1).c_str()), "1");
    const std::string written = Scalar("SELECT VX_Creator FROM vxSysLogRecord");
    EXPECT_EQ(written.size(), 4u);

    // Already logged: only the site and the creator change, whatever the
    // write.
    Exec("UPDATE vxSysLogRecord SET VX_Creator = 'zzzz', VX_SiteOrigine = NULL");
    for (int write = 0; write < 3; ++write) {
        b.Watch();
        ASSERT_EQ(b.Code([&] {
            if (write == 0) b.vx->LogInsert(F_LIGNE, first, image.data(), creator, nullptr);
            if (write == 1) b.vx->LogUpdate(F_LIGNE, first, image.data(), creator);
            uint8_t id[32] = {};
            if (write == 2) b.vx->LogDelete(F_LIGNE, first, creator, id);
        }),
                  0);
        EXPECT_EQ(Log(), "1:F_LIGNE:" + m1 + ":7:21") << write;
        EXPECT_EQ(Scalar("SELECT VX_Creator FROM vxSysLogRecord"), written) << write;
        EXPECT_EQ(Scalar("SELECT (VX_SiteOrigine IS NOT NULL)::int FROM vxSysLogRecord"), "1") << write;
        EXPECT_EQ(b.Sent("INSERT INTO vxSysLogRecord"), 0u) << write;
        Exec("UPDATE vxSysLogRecord SET VX_Creator = 'zzzz', VX_SiteOrigine = NULL");
    }

    // Not yet logged: an update and a delete are logged with their operation,
    // the delete under the identifier its caller computed.
    ASSERT_EQ(b.Code([&] { b.vx->LogUpdate(F_LIGNE, first + 1, nullptr, creator); }), 0);
    uint8_t id[32];
    ASSERT_EQ(b.Code([&] { b.vx->ComputeExternalIdentifier(F_LIGNE, first + 2, nullptr, id); }), 0);
    Exec(("DELETE FROM F_LIGNE WHERE vxMarq = " + m3).c_str());
    ASSERT_EQ(b.Code([&] { b.vx->LogDelete(F_LIGNE, first + 2, creator, id); }), 0);
    EXPECT_EQ(Log(), "1:F_LIGNE:" + m1 + ":7:21;2:F_LIGNE:" + m2 + ":7:21;3:F_LIGNE:" + m3 + ":7:21");
    EXPECT_EQ(Scalar(("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord WHERE VX_Operation = 3")),
              Hex(id, 21));
    // A temporary file is never logged.
    ASSERT_EQ(b.Code([&] { b.vx->LogInsert(short(0x8000), 1, image.data(), creator, nullptr); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "3");
}

TEST_F(ReplicationLog, AFileWithoutIdentifiersTakesTheGivenSiteIdentifier)
{
    Exec("INSERT INTO F_CLIENT (CL_Num) VALUES ('A'), ('B')");
    const int32_t first = Mark("SELECT min(vxMarq) FROM F_CLIENT");
    GUID given;
    for (size_t i = 0; i < sizeof given; ++i) reinterpret_cast<uint8_t*>(&given)[i] = uint8_t(0x11 + i);
    const GUID zero{};
    std::vector<uint8_t> image(size_t(b.vx->GetRecLen(F_CLIENT)) + 16, 0);
    // With a site identifier the trigger's row takes it; the all-zero one
    // leaves the trigger's own.
    ASSERT_EQ(b.Code([&] { b.vx->LogInsert(F_CLIENT, first, image.data(), creator, &given); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LogInsert(F_CLIENT, first + 1, image.data(), creator, &zero); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(vxFlag::text, ',' ORDER BY vxMarq) FROM F_CLIENT"), "1,1");
    EXPECT_EQ(Scalar(("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord WHERE vxMarq = " +
                      std::to_string(first))
                         .c_str()),
              Hex(reinterpret_cast<const uint8_t*>(&given), 16) + std::string(32, '0'));
    EXPECT_NE(Scalar(("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord WHERE vxMarq = " +
                      std::to_string(first + 1))
                         .c_str()),
              std::string(64, '0'));
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "2");
}

TEST_F(ReplicationLog, TheCounterStartsFromNothingAndTheObjectKeepsIt)
{
    Exec("UPDATE vxSysTable SET VX_Replication = NULL");
    for (int32_t expected : {1, 2}) {
        ASSERT_EQ(b.Code([&] { b.vx->IncrementReplicationCounter(); }), 0);
        EXPECT_EQ(b.vx->ReplicationCounter(), expected);
        EXPECT_EQ(Scalar("SELECT VX_Replication FROM vxSysTable WHERE VX_Type = 'SQLT'"),
                  std::to_string(expected));
    }
}

TEST_F(ReplicationLog, ThePurgeRemovesWhatEverySubscriberHasReceived)
{
    // Rows of a file with identifiers (F_LIGNE) and of one without
    // (F_CLIENT), at counters 2 and 5, each operation.
    const char* rows =
        "INSERT INTO vxSysLogRecord (VX_Operation, VX_Creator, VX_Replication, VX_Identifiant, "
        "vxMarq, vxFile) VALUES "
        "(1,'ABCD',2,'\\x01',1,'F_LIGNE'),(2,'ABCD',5,'\\x02',2,'F_LIGNE'),"
        "(3,'ABCD',2,'\\x03',3,'F_LIGNE'),(3,'ABCD',5,'\\x04',4,'F_LIGNE'),"
        "(1,'ABCD',2,'\\x05',1,'F_CLIENT'),(3,'ABCD',2,'\\x06',2,'F_CLIENT'),"
        "(3,'ABCD',5,'\\x07',3,'F_CLIENT')";
    const char* left = "SELECT coalesce(string_agg(vxFile || vxMarq, ',' ORDER BY vxFile, vxMarq), '') "
                       "FROM vxSysLogRecord";
    struct {
        const char* subscriptions; // run before, if any
        const char* remains;
    } cases[] = {
        // No subscription: every row of the identified file, every deletion.
        {nullptr, "F_CLIENT1"},
        // Received up to 3 (a subscription at -1 not counted): what is later stays.
        {"INSERT INTO vxSysAbonnement VALUES ('11111111-1111-1111-1111-111111111111', 1, 3), "
         "('22222222-2222-2222-2222-222222222222', 1, -1)",
         "F_CLIENT1,F_CLIENT3,F_LIGNE2,F_LIGNE4"},
        // A subscriber that received nothing keeps everything.
        {"INSERT INTO vxSysAbonnement VALUES ('33333333-3333-3333-3333-333333333333', 2, 0)",
         "F_CLIENT1,F_CLIENT2,F_CLIENT3,F_LIGNE1,F_LIGNE2,F_LIGNE3,F_LIGNE4"},
    };
    for (const auto& c : cases) {
        if (c.subscriptions) Exec(c.subscriptions);
        Exec("DELETE FROM vxSysLogRecord");
        Exec(rows);
        ASSERT_EQ(b.Code([&] { b.vx->PurgeReplicationLog(); }), 0);
        EXPECT_EQ(Scalar(left), c.remains);
        EXPECT_EQ(b.vx->Connection().GetTransLevel(), 0);
    }
}

// While a file takes part in synchronisation its writes log themselves,
// once per record whatever the triggers did before.
TEST_F(ReplicationLog, WritesOfASynchronisedFileLogThemselvesOnce)
{
    std::vector<uint8_t> image = Line("C7", 3);
    tagTMARQUEUR marq{};
    ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(F_LIGNE, image.data(), &marq, nullptr, creator); }), 0);
    EXPECT_EQ(Log(), "") << "not synchronised";
    // An integration from a site, the file taking part in it.
    GUID peer{};
    peer.Data1 = 0x5151;
    ASSERT_EQ(b.Code([&] {
        b.vx->SetSite(peer, "PEER");
        b.vx->SynchroBeginIntegration(peer);
        b.vx->SynchroFileBegin(F_LIGNE);
    }),
              0);
    tagTMARQUEUR logged{};
    std::vector<uint8_t> next = Line("C7", 4);
    ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(F_LIGNE, next.data(), &logged, nullptr, creator); }), 0);
    const std::string m = std::to_string(logged.nRec);
    EXPECT_EQ(Log(), "1:F_LIGNE:" + m + ":0:21");
    next[Offset(F_LIGNE, "LI_Qte") + 7] = 0x40;
    ASSERT_EQ(b.Code([&] { b.vx->UpdateRecord(F_LIGNE, next.data(), &logged, creator); }), 0);
    EXPECT_EQ(Log(), "2:F_LIGNE:" + m + ":0:21");
    ASSERT_EQ(b.Code([&] { b.vx->DeleteRecord(F_LIGNE, &logged, creator); }), 0);
    EXPECT_EQ(Log(), "3:F_LIGNE:" + m + ":0:21");
    // The unmarked record, never logged, is logged by its delete.
    const std::string first = std::to_string(marq.nRec);
    ASSERT_EQ(b.Code([&] { b.vx->DeleteRecord(F_LIGNE, &marq, creator); }), 0);
    EXPECT_EQ(Log(), "3:F_LIGNE:" + m + ":0:21;3:F_LIGNE:" + first + ":0:21");
    // Both name the site the changes came from, never the base itself: the
    // next extraction toward that site must not send them back.
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord WHERE VX_SiteOrigine = "
                     "(SELECT VX_SiteGUID FROM vxSysSite WHERE VX_Name = 'PEER')"),
              "2");
    ASSERT_EQ(b.Code([&] { b.vx->SynchroEndIntegration(); }), 0);
}

// Removing the last subscription lets the log go as far as nobody waits.
TEST_F(ReplicationLog, RemovingASubscriptionPurgesTheLog)
{
    GUID peer{};
    peer.Data1 = 0x6161;
    ASSERT_EQ(b.Code([&] {
        b.vx->SetSite(peer, "PEER");
        b.vx->SetAbonnement(1, peer, 0);
    }),
              0);
    Exec("INSERT INTO vxSysLogRecord (VX_Operation, VX_Creator, VX_Replication, VX_Identifiant, vxMarq, "
         "vxFile) "
         "VALUES (1,'ABCD',2,'\\x01',1,'F_LIGNE'),(3,'ABCD',2,'\\x02',2,'F_CLIENT')");
    ASSERT_EQ(b.Code([&] { b.vx->PurgeReplicationLog(); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "2") << "the subscriber received nothing";
    ASSERT_EQ(b.Code([&] { b.vx->RmvAbonnement(1, peer); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), "0");
}
