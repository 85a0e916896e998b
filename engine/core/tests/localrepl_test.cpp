// Record-level replication of the local back-end: the replication log and the
// removed-record (external-identifier) chain, their walks and purges,
// Synchronize and the end of an extraction.
//
// File F_FAMILLE is given an external-identifier index by setting flag 0x10 on
// its index in the base file before the base is opened; F_ARTICLE has none.
#include <algorithm>

#include "localtmp_records_test.h"

using namespace localtest;
using VodexCore::tagVXLOGENTRY;
using VodexCore::VodexFile::CLOCALREPLLOG;
using VodexCore::VodexFile::LOCALLOGENTRY;

namespace {

GUID MakeGuid(uint8_t seed)
{
    GUID g;
    uint8_t* b = reinterpret_cast<uint8_t*>(&g);
    for (int i = 0; i < 16; ++i) b[i] = uint8_t(seed + i * 13 + 1);
    return g;
}

tagVXLOGENTRY Entry(short op, uint16_t date, int32_t stamp, const GUID* site = nullptr,
                    const GUID* ident = nullptr)
{
    tagVXLOGENTRY e{};
    e.nOperation = op;
    e.nDate = date;
    e.nCreator = 0x41424344;
    e.nStamp = stamp;
    if (site) memcpy(e.site, site, 16);
    if (ident) memcpy(e.ident, ident, 16);
    return e;
}

class LocalRepl : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartManager();
        dir = Folder("localrepl");
        path = dir + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vdx";
        ASSERT_EQ(CreateBase(SET_60000, path, 200000), 0);
        // F_FAMILLE's index (number 2, 68-byte descriptions) holds the external identifier.
        std::vector<uint8_t> b = ReadAll(path);
        const uint32_t at = LF::GetBE32(&b[LF::HDR_INDEXDESCADR]) + 2 * 68 + 2;
        LF::PutBE16(&b[at], uint16_t(LF::GetBE16(&b[at]) | 0x10));
        WriteAll(path, b);
        Open();
    }
    void Open()
    {
        base.reset(new CVXLOCAL(0, &notif));
        base->Init(GetModuleHandleA(nullptr), SET_60000);
        ASSERT_EQ(OpenBase(*base, path), 0);
        ASSERT_TRUE(base->Description().HasExternalIdentifiant(F_FAMILLE));
        ASSERT_FALSE(base->Description().HasExternalIdentifiant(F_ARTICLE));
    }
    void TearDown() override
    {
        if (base && base->IsOpen()) base->Ferme();
    }
    void CloseAndKeep(const char* name)
    {
        ASSERT_EQ(base->Ferme(), 0);
        KeepForChecker(path, name);
    }
    // The 32-byte identifier of a famille: its key, zero-padded.
    std::vector<uint8_t> FamilleKey(const std::string& code, uint16_t type)
    {
        std::vector<uint8_t> key(256, 0);
        base->GetIndex(Famille(code, type).data(), I_FA_CODE, key.data());
        key.resize(32);
        return key;
    }
    std::vector<tagVXLOGENTRY> Log(bool removed = false)
    {
        std::vector<tagVXLOGENTRY> out;
        uint32_t cursor = 0;
        tagVXLOGENTRY e;
        for (short r = removed ? base->RmvLogFirst(&cursor, &e) : base->LogFirst(&cursor, &e); r == 0;
             r = removed ? base->RmvLogNext(&cursor, &e) : base->LogNext(&cursor, &e))
            out.push_back(e);
        EXPECT_EQ(cursor, 0u);
        return out;
    }
    GUID BaseGuid()
    {
        GUID g;
        base->GetGUID(&g);
        return g;
    }

    std::string dir, path;
    CNOTIF notif;
    std::unique_ptr<CVXLOCAL> base;
};

} // namespace

TEST_F(LocalRepl, ARecordWithoutEntryDescribesItself)
{
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    base->SetBaseReplication(5);
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("FAM", 3));
    tagVXLOGENTRY e;
    EXPECT_EQ(base->GetLog(F_ARTICLE, a, &e), 0);
    EXPECT_EQ(e.nOperation, 1);
    EXPECT_EQ(e.nRec, a);
    EXPECT_EQ(e.nDate, VodexCore::VodexFile::LocalToday());
    EXPECT_EQ(e.nCreator, CREATOR);
    EXPECT_EQ(e.nStamp, 0);
    GUID g = BaseGuid();
    EXPECT_EQ(memcmp(e.site, &g, 16), 0);
    EXPECT_EQ(std::count(e.ident, e.ident + 32, 0), 32);
    // With an external identifier: the key of that index.
    EXPECT_EQ(base->GetLog(F_FAMILLE, f, &e), 0);
    EXPECT_EQ(e.nStamp, 5);
    EXPECT_EQ(std::vector<uint8_t>(e.ident, e.ident + 32), FamilleKey("FAM", 3));
    EXPECT_EQ(base->IsSynchronize(F_ARTICLE, a), 0);
    // Not a record.
    EXPECT_NE(Code([&] { base->GetLog(F_ARTICLE, 100, &e); }), 0);
    EXPECT_NE(Code([&] { base->GetLog(F_FAMILLE, a, &e); }), 0);
}

TEST_F(LocalRepl, AddLogJournalsOnceAndMarksTheRecord)
{
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const uint32_t b = PutRecord(*base, F_ARTICLE, Article("B", 2));
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("FAM", 3));
    const GUID id = MakeGuid(1), site = MakeGuid(50), zero = {};
    // An insert of a file without external identifier is not journalled.
    base->AddLog(F_ARTICLE, a, Entry(1, 0x1234, 9, &zero, &id));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(base->IsSynchronize(F_ARTICLE, a), 0);

    base->AddLog(F_ARTICLE, a, Entry(2, 0x1234, 9, &zero, &id));
    tagVXLOGENTRY e;
    EXPECT_EQ(base->GetLog(F_ARTICLE, a, &e), 1);
    EXPECT_EQ(e.nOperation, 2);
    EXPECT_EQ(e.nDate, 0x1234);
    EXPECT_EQ(e.nCreator, 0x41424344u);
    EXPECT_EQ(e.nStamp, 9);
    GUID g = BaseGuid();
    EXPECT_EQ(memcmp(e.site, &g, 16), 0); // made on this base
    EXPECT_EQ(memcmp(e.ident, &id, 16), 0);
    EXPECT_EQ(base->IsSynchronize(F_ARTICLE, a), 1);

    struct BAD {
        uint32_t rec;
        tagVXLOGENTRY entry;
        short code;
    } bad[] = {
        {a, Entry(2, 1, 1, &zero, &id), VodexCore::VXERR_BADFUNCTION}, // already has an entry
        {b, Entry(2, 1, 1, &site, &id), -2623},                        // a site the base does not know
        {b, Entry(4, 1, 1, &zero, &id), VodexCore::VXERR_BADFUNCTION}, // no such operation
    };
    for (const BAD& x : bad) EXPECT_EQ(Code([&] { base->AddLog(F_ARTICLE, x.rec, x.entry); }), x.code);
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(base->IsSynchronize(F_ARTICLE, b), 0);

    // A known site; a file with an external identifier keeps its key, not the GUID.
    ASSERT_EQ(base->SetSite(site, "Depot"), 1);
    base->AddLog(F_ARTICLE, b, Entry(3, 2, 2, &site, &id));
    EXPECT_EQ(base->GetLog(F_ARTICLE, b, &e), 1);
    EXPECT_EQ(memcmp(e.site, &site, 16), 0);
    base->AddLog(F_FAMILLE, f, Entry(1, 3, 3, &zero, &id));
    EXPECT_EQ(base->GetLog(F_FAMILLE, f, &e), 1);
    EXPECT_EQ(std::vector<uint8_t>(e.ident, e.ident + 32), FamilleKey("FAM", 3));

    std::vector<tagVXLOGENTRY> log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].nRec, a);
    EXPECT_EQ(log[1].nRec, b);
    EXPECT_EQ(log[2].nRec, f);
    EXPECT_EQ(log[2].nFile, F_FAMILLE);
    CloseAndKeep("localrepl_addlog.vdx");
}

TEST_F(LocalRepl, TheRemovalLogIsWalkedNewestFirstAndIsPartOfTheLog)
{
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const GUID zero = {}, g1 = MakeGuid(1), g2 = MakeGuid(2), g3 = MakeGuid(3);
    base->AddLog(F_ARTICLE, a, Entry(2, 1, 1, &zero, &g1));
    tagVXLOGENTRY r = Entry(3, 7, 4, &zero, &g2);
    r.nRec = 0x1000;
    EXPECT_EQ(Code([&] { base->AddRmvLog(F_ARTICLE, Entry(2, 7, 4, &zero, &g2)); }),
              VodexCore::VXERR_BADFUNCTION);
    base->AddRmvLog(F_ARTICLE, r);
    r.nRec = 0x2000;
    memcpy(r.ident, &g3, 16);
    base->AddRmvLog(F_ARTICLE, r);

    std::vector<tagVXLOGENTRY> removed = Log(true);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].nRec, 0x2000u);
    EXPECT_EQ(memcmp(removed[0].ident, &g3, 16), 0);
    EXPECT_EQ(removed[1].nRec, 0x1000u);
    EXPECT_EQ(removed[1].nOperation, 3);
    EXPECT_EQ(removed[1].nDate, 7);
    std::vector<tagVXLOGENTRY> log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].nRec, a);
    EXPECT_EQ(log[1].nRec, 0x1000u);
    EXPECT_EQ(log[2].nRec, 0x2000u);
    // A cursor at the end stays there.
    uint32_t cursor = 0;
    EXPECT_EQ(base->LogNext(&cursor, nullptr), 1);
    CloseAndKeep("localrepl_rmvlog.vdx");
}

TEST_F(LocalRepl, ReadExternalIdentifiantFindsTheLiveRecord)
{
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("FAM", 3));
    const GUID zero = {}, g1 = MakeGuid(1), g2 = MakeGuid(2);
    base->AddLog(F_ARTICLE, a, Entry(2, 1, 1, &zero, &g1));
    tagVXLOGENTRY r = Entry(3, 1, 1, &zero, &g2);
    r.nRec = a;
    base->AddRmvLog(F_ARTICLE, r);
    base->AddLog(F_FAMILLE, f, Entry(1, 1, 1, &zero, nullptr));
    uint8_t id[32] = {};
    memcpy(id, &g1, 16);
    EXPECT_EQ(base->ReadExternalIdentifiant(F_ARTICLE, id), a);
    memcpy(id, &g2, 16); // only on the removal log
    EXPECT_EQ(base->ReadExternalIdentifiant(F_ARTICLE, id), 0u);
    memcpy(id, &g1, 16);
    EXPECT_EQ(base->ReadExternalIdentifiant(F_FAMILLE, id), 0u); // another file
    EXPECT_EQ(base->ReadExternalIdentifiant(F_FAMILLE, FamilleKey("FAM", 3).data()), f);
    EXPECT_EQ(base->ReadExternalIdentifiant(F_FAMILLE, FamilleKey("FAM", 4).data()), 0u);
}

TEST_F(LocalRepl, SynchronizeMarksRecordsDuringAnExtraction)
{
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("FAM", 3));
    const GUID g = MakeGuid(7), site = MakeGuid(50);
    EXPECT_EQ(Code([&] { base->Synchronize(F_ARTICLE, a, &g); }), -2628);
    ASSERT_EQ(base->SetSite(site, "Depot"), 1);
    const short articles[] = {5};
    base->SynchroBeginExtraction(site, 1, articles);
    base->SetBaseReplication(17);
    base->Synchronize(F_ARTICLE, a, &g);
    tagVXLOGENTRY e;
    ASSERT_EQ(base->GetLog(F_ARTICLE, a, &e), 1);
    EXPECT_EQ(e.nOperation, 1);
    EXPECT_EQ(e.nStamp, 17);
    EXPECT_EQ(e.nDate, VodexCore::VodexFile::LocalToday());
    EXPECT_EQ(e.nCreator, CREATOR); // the record's own
    EXPECT_EQ(memcmp(e.ident, &g, 16), 0);
    EXPECT_EQ(base->IsSynchronize(F_ARTICLE, a), 1);
    // Once only; a file with an external identifier is only marked.
    base->Synchronize(F_ARTICLE, a, &g);
    base->Synchronize(F_FAMILLE, f, &g);
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(base->IsSynchronize(F_FAMILLE, f), 1);
    EXPECT_EQ(base->GetLog(F_FAMILLE, f, &e), 0);
    base->SynchroEndExtraction(true);
    CloseAndKeep("localrepl_synchronize.vdx");
}

TEST_F(LocalRepl, ATemporaryFileTakesNoPart)
{
    VodexCore::tagDEFFILEINDEX ix{};
    ix.parts[0] = {0, 4, 2};
    short file = 0, first = 0;
    base->NewFile(16, 1, &ix, &file, &first);
    std::vector<uint8_t> row(16, 0);
    const uint32_t t = PutTmpRecord(*base, file, row.data());
    const GUID zero = {}, g = MakeGuid(1);
    tagVXLOGENTRY e;
    memset(&e, 0x55, sizeof e);
    EXPECT_EQ(base->GetLog(file, t, &e), 0);
    EXPECT_EQ(e.nRec, 0u);
    base->AddLog(file, t, Entry(2, 1, 1, &zero, &g));
    EXPECT_EQ(base->IsSynchronize(file, t), 0);
    EXPECT_EQ(base->ReadExternalIdentifiant(file, &g), 0u);
    EXPECT_EQ(Code([&] { base->Synchronize(file, t, &g); }), VodexCore::VXERR_BADFUNCTION);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LocalRepl, PurgeLogRemovesDatedEntriesOfFilesWithAnExternalIdentifier)
{
    const GUID zero = {}, g = MakeGuid(1);
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    uint32_t f[3];
    for (int i = 0; i < 3; ++i) f[i] = PutRecord(*base, F_FAMILLE, Famille("F" + std::to_string(i), 1));
    base->AddLog(F_ARTICLE, a, Entry(2, 0x1000, 1, &zero, &g));
    base->AddLog(F_FAMILLE, f[0], Entry(1, 0x1000, 1, &zero));
    base->AddLog(F_FAMILLE, f[1], Entry(2, 0x2000, 1, &zero));
    base->AddLog(F_FAMILLE, f[2], Entry(1, 0x3000, 1, &zero));
    tagVXLOGENTRY r = Entry(3, 0x1000, 1, &zero);
    r.nRec = 0x4000;
    base->AddRmvLog(F_FAMILLE, r);
    r.nDate = 0x3000;
    r.nRec = 0x5000;
    base->AddRmvLog(F_FAMILLE, r);

    base->PurgeLog(0x2000);
    std::vector<tagVXLOGENTRY> log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].nRec, a); // no external identifier: kept
    EXPECT_EQ(log[1].nRec, f[2]);
    EXPECT_EQ(log[2].nRec, 0x5000u);
    tagVXLOGENTRY e;
    EXPECT_EQ(base->GetLog(F_FAMILLE, f[0], &e), 0);
    EXPECT_EQ(base->IsSynchronize(F_FAMILLE, f[0]), 1); // still replicated, only its entry went
    ASSERT_EQ(Log(true).size(), 1u);

    base->PurgeLog(0); // every date
    log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].nRec, a);
    EXPECT_TRUE(Log(true).empty());
    CloseAndKeep("localrepl_purge.vdx");
}

TEST_F(LocalRepl, UnSynchronizeLeavesNoTraceOfReplication)
{
    const GUID zero = {}, g = MakeGuid(1), s1 = MakeGuid(50), s2 = MakeGuid(60);
    ASSERT_EQ(base->SetSite(s1, "Un"), 1);
    ASSERT_EQ(base->SetSite(s2, "Deux"), 1);
    ASSERT_EQ(base->SetAbonnement(5, s1, 3), 1);
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("F", 1));
    const uint32_t m = PutRecord(*base, F_FAMILLE, Famille("M", 1));
    base->AddLog(F_ARTICLE, a, Entry(2, 1, 1, &s1, &g));
    base->AddLog(F_FAMILLE, f, Entry(1, 1, 1, &zero));
    const short articles[] = {5};
    base->SynchroBeginExtraction(s1, 1, articles);
    base->Synchronize(F_FAMILLE, m, nullptr); // a flag without an entry
    base->SynchroEndExtraction(true);
    tagVXLOGENTRY r = Entry(3, 1, 1, &zero);
    r.nRec = 0x4000;
    base->AddRmvLog(F_FAMILLE, r);

    base->UnSynchronize();
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Log(true).empty());
    for (uint32_t rec : {a, f, m}) EXPECT_EQ(base->IsSynchronize(rec == a ? F_ARTICLE : F_FAMILLE, rec), 0);
    tagVXLOGENTRY e;
    EXPECT_EQ(base->GetLog(F_ARTICLE, a, &e), 0);
    for (const auto& s : base->Description().Sites()) EXPECT_EQ(std::count(s.guid, s.guid + 16, 0), 16);
    for (const auto& ab : base->Description().Abonnements()) EXPECT_EQ(ab.nArticle, 0);
    // The tables were written back.
    ASSERT_EQ(base->Ferme(), 0);
    Open();
    EXPECT_EQ(Code([&] { base->GetSiteRef(s1); }), -2623);
    CloseAndKeep("localrepl_unsynchronize.vdx");
}

TEST_F(LocalRepl, EndingAnExtractionRecordsTheStampAndPurges)
{
    const GUID zero = {}, site = MakeGuid(50);
    ASSERT_EQ(base->SetSite(site, "Depot"), 1);
    const uint32_t f1 = PutRecord(*base, F_FAMILLE, Famille("F1", 1));
    const uint32_t f2 = PutRecord(*base, F_FAMILLE, Famille("F2", 1));
    base->AddLog(F_FAMILLE, f1, Entry(2, 1, 41, &zero));
    base->AddLog(F_FAMILLE, f2, Entry(2, 1, 43, &zero));
    tagVXLOGENTRY r = Entry(3, 1, 40, &zero);
    r.nRec = 0x4000;
    base->AddRmvLog(F_FAMILLE, r);

    base->SetBaseReplication(41);
    const short articles[] = {5, 7};
    base->SynchroBeginExtraction(site, 2, articles);
    base->SynchroEndExtraction(false);
    EXPECT_FALSE(base->IsInSynchroExtraction());
    EXPECT_EQ(base->GetBaseReplication(), 42u);
    int found = 0;
    for (const auto& ab : base->Description().Abonnements())
        if (ab.nArticle == 5 || ab.nArticle == 7) {
            ++found;
            EXPECT_EQ(ab.nStamp, 41);
            EXPECT_EQ(ab.nSite, 31); // the first site takes the last entry
        }
    EXPECT_EQ(found, 2);
    // What every subscription has received left the log.
    std::vector<tagVXLOGENTRY> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].nRec, f2);
    EXPECT_TRUE(Log(true).empty());

    // Without subscriptions everything qualifies.
    base->RmvAbonnement(5, site);
    EXPECT_EQ(Log().size(), 1u);
    base->RmvAbonnement(7, site);
    EXPECT_TRUE(Log().empty());
    tagVXLOGENTRY e;
    EXPECT_EQ(base->GetLog(F_FAMILLE, f2, &e), 0);
    CloseAndKeep("localrepl_extraction.vdx");
}

TEST_F(LocalRepl, JournalledEntriesCarryTheIntegratingSite)
{
    const GUID site = MakeGuid(50);
    ASSERT_EQ(base->SetSite(site, "Depot"), 1);
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    const uint32_t f = PutRecord(*base, F_FAMILLE, Famille("F", 1));
    base->SynchroBeginIntegration(site);
    base->SynchroFileBegin(F_ARTICLE);
    using VodexCore::VodexFile::LocalJournal;
    const uint32_t ea = LocalJournal(*base, F_ARTICLE, a, 2, 9, nullptr);
    const uint32_t ef = LocalJournal(*base, F_FAMILLE, f, 3, 9, nullptr, true);
    base->SynchroFileEnd(F_ARTICLE);
    base->SynchroEndIntegration();
    CLOCALREPLLOG log(base->Store());
    short file = -1;
    LOCALLOGENTRY e = log.Read(ea, &file);
    EXPECT_EQ(file, F_ARTICLE);
    EXPECT_EQ(e.site, 31);
    EXPECT_EQ(e.operation, 2);
    e = log.Read(ef, &file);
    EXPECT_EQ(file, F_FAMILLE);
    EXPECT_EQ(e.site, -1);
    EXPECT_EQ(log.FirstRemoved(), ef);
    // Removing an entry takes it off both chains.
    log.Remove(ef);
    EXPECT_EQ(log.FirstRemoved(), 0u);
    log.Remove(ea);
    EXPECT_EQ(log.First(), 0u);
    base->Store().Commit();
    CloseAndKeep("localrepl_journal.vdx");
}

TEST_F(LocalRepl, ALoopedLogIsReportedNotWalkedForever)
{
    const GUID zero = {}, g = MakeGuid(1);
    const uint32_t a = PutRecord(*base, F_ARTICLE, Article("A", 1));
    base->AddLog(F_ARTICLE, a, Entry(2, 1, 1, &zero, &g));
    const uint32_t entry = base->Store().Dyn().logFirst;
    ASSERT_EQ(base->Ferme(), 0);
    PutFileBE32(path, entry + 8 + 4, entry); // its next is itself
    Open();
    EXPECT_EQ(Code([&] { base->PurgeLog(0); }), VodexCore::VXERR_BADBLOCKREAD);
    EXPECT_EQ(Code([&] { base->UnSynchronize(); }), VodexCore::VXERR_BADBLOCKREAD);
}
