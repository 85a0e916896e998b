// The record operations of the SQL engine object against the cluster, with
// the statements counted as the connection sends them: walks in batches,
// searches of every kind at the ends of an index, counts, ranks and
// relative reads.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "recordbase.h"
#include "sqlsets.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

enum : short { F_LIGNE = 1, ILI_CLIENT = 6 };

using IMAGE = std::vector<unsigned char>;
using VodexCore::tagTMARQUEUR;

class Records : public StartedFor<PgTest> {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(GXCore::Boundary([&] { base = std::make_unique<RECORDBASE>(m_conn, kSet, kVersion); }), 0);
        numAt = base->OffsetOf(F_LIGNE, "LI_Num");
        clientAt = base->OffsetOf(F_LIGNE, "LI_Client");
    }
    void TearDown() override
    {
        base.reset();
        PgTest::TearDown();
    }

    // Lines of client C numbered 1 to n, inserted in a shuffled order.
    void Lines(int n)
    {
        Exec(("INSERT INTO F_LIGNE (LI_Client, LI_Num) SELECT 'C', g FROM generate_series(1, " +
              std::to_string(n) + ") g ORDER BY (g * 7) % " + std::to_string(n + 1))
                 .c_str());
        base->ClearSent();
    }

    IMAGE Image() const { return IMAGE(size_t(base->GetRecLen(F_LIGNE)) + 16, 0); }
    IMAGE Key(const char* client, int32_t num) const
    {
        IMAGE r = Image();
        std::memcpy(r.data() + clientAt, client, std::strlen(client));
        std::memcpy(r.data() + numAt, &num, sizeof num);
        return r;
    }
    int32_t Num(const IMAGE& r) const
    {
        int32_t n = 0;
        std::memcpy(&n, r.data() + numAt, sizeof n);
        return n;
    }

    // Runs an operation; its code (a failure's) or its answer.
    template <class F> short Call(F&& f)
    {
        short answer = 0;
        const short code = GXCore::Boundary([&] { answer = f(); });
        return code ? code : answer;
    }

    std::unique_ptr<RECORDBASE> base;
    uint16_t numAt = 0, clientAt = 0;
    tagTMARQUEUR marq{};
    int32_t fi = 0;
};

// Whether a session waits for an advisory lock, as another sees it.
bool WaitsForAdvisoryLock(CADOCONNECTION& c)
{
    CADORECORDSET rows;
    if (c.Execute("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted", ADO_KIND_TEXT,
                  &rows) != 0 ||
        rows.IsEOF())
        return false;
    int32_t n = 0;
    rows.GetFields().GetItem(0).GetNumericLong(&n);
    return n > 0;
}

} // namespace

// A walk of 45 records reads three batches of the navigation function, and
// a fourth call finds the end (a function's batch may come back short
// before it). A first read in the middle closes the cursor: the next step
// starts a batch after the first.
TEST_F(Records, WalkOf45RecordsReadsThreeBatches)
{
    Lines(45);
    IMAGE r = Image();
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    std::vector<int32_t> seen{Num(r)};
    for (;;) {
        const short answer = Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); });
        ASSERT_GE(answer, 0);
        if (answer) break;
        ASSERT_EQ(fi, 0);
        seen.push_back(Num(r));
    }
    EXPECT_EQ(fi, 1);
    ASSERT_EQ(seen.size(), 45u);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(seen[size_t(i)], i + 1);
    // Three batches of records, and the call that finds the end.
    EXPECT_EQ(base->Sent("VX_NextILI_CLIENT"), 4);

    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 6);
    base->ClearSent();
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    ASSERT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 2);
    EXPECT_EQ(base->Sent("VX_NextILI_CLIENT"), 1);
}

// Every search kind around and between the keys C/1 to C/5: a search past
// an end reads the record at that end with the end indicator set; a key
// compared and not found answers 1; an equal search that fails is -2607.
// An empty index answers 1 at both ends.
TEST_F(Records, SearchesOfEveryKindAtTheEndsAndBetweenTheKeys)
{
    Lines(5);
    const struct {
        short kind;
        const char* client;
        int32_t num;
        short answer;
        int32_t fi;
        int32_t read; // LI_Num of the record read, 0 for none
    } rows[] = {
        {12, "D", 0, 0, 1, 5}, {11, "B", 0, 0, 1, 1},     {12, "C", 3, 0, 0, 3},    {12, "C", 0, 1, 0, 1},
        {11, "C", 9, 1, 0, 5}, {10, "C", 3, 0, 0, 4},     {9, "C", 1, 1, 1, 0},     {9, "C", 4, 0, 0, 3},
        {17, "C", 2, 0, 0, 2}, {17, "C", 7, -2607, 0, 0}, {7, "C", 1, -2430, 0, 0},
    };
    for (const auto& c : rows) {
        IMAGE r = Key(c.client, c.num);
        fi = -1;
        EXPECT_EQ(Call([&] { return base->ReadSearch(ILI_CLIENT, c.kind, r.data(), &marq, &fi); }), c.answer)
            << c.kind << " " << c.client << "/" << c.num;
        if (c.answer < 0) continue;
        EXPECT_EQ(fi, c.fi) << c.kind << " " << c.client << "/" << c.num;
        if (c.read) {
            EXPECT_EQ(Num(r), c.read) << c.kind << " " << c.client << "/" << c.num;
            EXPECT_EQ(marq.nValid, 1);
        }
    }

    Exec("DELETE FROM F_LIGNE");
    for (short kind : {11, 12}) {
        IMAGE r = Key("C", 1);
        EXPECT_EQ(Call([&] { return base->ReadSearch(ILI_CLIENT, kind, r.data(), &marq, &fi); }), 1) << kind;
        EXPECT_EQ(fi, 1) << kind;
    }
}

// Counts between records, first and last answers, ranks past the end and
// steps relative to a record, on C/1 to C/5.
TEST_F(Records, CountsRanksAndRelativeSteps)
{
    Lines(5);
    IMAGE r = Image();
    std::vector<uint32_t> marks;
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    do marks.push_back(marq.nRec);
    while (Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }) == 0);
    ASSERT_EQ(marks.size(), 5u);

    uint32_t count = 99;
    EXPECT_EQ(Call([&] { return base->Count(ILI_CLIENT, marks[0], marks[4], &count); }), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Call([&] { return base->Count(ILI_CLIENT, marks[1], marks[2], &count); }), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(Call([&] { return base->Count(ILI_CLIENT, marks[2], marks[2], &count); }), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Call([&] {
                  base->GetNbElem(F_LIGNE, ILI_CLIENT, &count);
                  return 0;
              }),
              0);
    EXPECT_EQ(count, 5u);

    const short lastFirst[] = {1, 0, 0, 0, 2};
    for (size_t i = 0; i < 5; ++i) {
        short flags = -1;
        EXPECT_EQ(Call([&] {
                      base->LastFirst(ILI_CLIENT, marks[i], &flags);
                      return 0;
                  }),
                  0);
        EXPECT_EQ(flags, lastFirst[i]) << i;
    }

    // From the next-to-last record, 5 steps pass one record and read the last.
    const struct {
        size_t from;
        int32_t steps;
        int32_t moved;
        int32_t fi;
        int32_t read;
    } steps[] = {{3, 5, 1, 0, 5}, {2, -2, -2, 0, 1}, {2, 0, 0, 0, 3}, {4, 1, 0, 1, 0}, {1, -9, -1, 0, 1}};
    for (const auto& s : steps) {
        marq = tagTMARQUEUR{0, marks[s.from], ILI_CLIENT, 1};
        int32_t moved = -1;
        IMAGE out = Image();
        EXPECT_EQ(
            Call([&] { return base->GetRelative(ILI_CLIENT, s.steps, out.data(), &moved, &marq, &fi); }),
            s.fi);
        EXPECT_EQ(moved, s.moved) << s.from << " " << s.steps;
        EXPECT_EQ(fi, s.fi) << s.from << " " << s.steps;
        if (s.read) {
            EXPECT_EQ(Num(out), s.read) << s.from << " " << s.steps;
        }
    }

    Exec("DELETE FROM F_LIGNE WHERE LI_Num = 5");
    EXPECT_EQ(Call([&] { return base->LectNb(ILI_CLIENT, 10, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 4);
    EXPECT_EQ(Call([&] { return base->LectNb(ILI_CLIENT, 2, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 2);
    short flags = 0;
    Exec("DELETE FROM F_LIGNE WHERE LI_Num > 1");
    EXPECT_EQ(Call([&] {
                  base->LastFirst(ILI_CLIENT, marks[0], &flags);
                  return 0;
              }),
              0);
    EXPECT_EQ(flags, 3);
}

// Deleting the first record, then stepping forward, reads the new first;
// deleting one in the middle, then stepping back, reads the one before it;
// deleting the only record leaves nothing to step to.
TEST_F(Records, DeleteThenStepGoesOnFromTheDeletedPlace)
{
    Lines(5);
    IMAGE r = Image();
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    ASSERT_EQ(Call([&] {
                  base->DeleteRecord(F_LIGNE, &marq, 0);
                  return 0;
              }),
              0);
    EXPECT_EQ(marq.nValid, 0);
    EXPECT_EQ(marq.nRec, 1u);
    ASSERT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 2);

    ASSERT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    ASSERT_EQ(Num(r), 3);
    ASSERT_EQ(Call([&] {
                  base->DeleteRecord(F_LIGNE, &marq, 0);
                  return 0;
              }),
              0);
    EXPECT_EQ(marq.nRec, 2u);
    ASSERT_EQ(Call([&] { return base->ReadPrevious(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 2);
    EXPECT_EQ(marq.nValid, 1);
    // Forward from a deletion in the middle reads the record after it.
    ASSERT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    EXPECT_EQ(Num(r), 4);

    Exec("DELETE FROM F_LIGNE WHERE LI_Num <> 4");
    ASSERT_EQ(Call([&] {
                  base->DeleteRecord(F_LIGNE, &marq, 0);
                  return 0;
              }),
              0);
    EXPECT_EQ(marq.nRec, 1u);
    EXPECT_EQ(Call([&] { return base->ReadNext(ILI_CLIENT, r.data(), &marq, &fi); }), 1);
    EXPECT_EQ(fi, 1);
    EXPECT_EQ(Call([&] {
                  base->DeleteRecord(F_LIGNE, &marq, 0);
                  return 0;
              }),
              -2409);
}

// A rewrite answers the indexes whose key changed, by their rank in the
// file: the second index's part alone gives bit 1; a rewrite that changes
// nothing sends no update and records a mask of 0.
TEST_F(Records, RewriteAnswersTheIndexesWhoseKeyChanged)
{
    Lines(2);
    const uint16_t qteAt = base->OffsetOf(F_LIGNE, "LI_Qte");
    const uint16_t jourAt = base->OffsetOf(F_LIGNE, "LI_Jour");
    const uint16_t heureAt = base->OffsetOf(F_LIGNE, "LI_Heure");
    IMAGE r = Image();
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    const struct {
        const char* what;
        std::function<void(IMAGE&)> change;
        uint16_t mask;
        int updates;
    } rows[] = {
        {"nothing", [](IMAGE&) {}, 0, 0},
        {"second index", [&](IMAGE& i) { i[qteAt + 7] = 0x40; }, 2, 1},
        {"first index", [&](IMAGE& i) { i[clientAt] = 'D'; }, 1, 1},
        {"part of both", [&](IMAGE& i) { i[numAt] = 9; }, 3, 1},
        {"descending part",
         [&](IMAGE& i) {
             const int32_t day = 2024 << 16 | 5 << 8 | 7; // a long date
             std::memcpy(i.data() + jourAt, &day, sizeof day);
         },
         2, 1},
        {"no key", [&](IMAGE& i) { i[heureAt] = 1; }, 0, 1},
    };
    for (const auto& c : rows) {
        c.change(r);
        base->ClearSent();
        uint16_t mask = 0xFFFF;
        ASSERT_EQ(Call([&] {
                      mask = base->UpdateRecord(F_LIGNE, r.data(), &marq, 0);
                      return 0;
                  }),
                  0)
            << c.what;
        EXPECT_EQ(mask, c.mask) << c.what;
        EXPECT_EQ(base->GetLastMod(F_LIGNE), c.mask) << c.what;
        EXPECT_EQ(base->Sent("UPDATE F_LIGNE"), c.updates) << c.what;
        IMAGE back = Image();
        ASSERT_EQ(Call([&] {
                      base->SetRecordPos(ILI_CLIENT, marq.nRec, back.data(), &marq);
                      return 0;
                  }),
                  0);
        EXPECT_EQ(std::memcmp(back.data(), r.data(), size_t(base->GetRecLen(F_LIGNE))), 0) << c.what;
    }
    marq.nValid = 0;
    EXPECT_EQ(Call([&] { return base->UpdateRecord(F_LIGNE, r.data(), &marq, 0); }), -2410);
    Exec("DELETE FROM F_LIGNE");
    marq.nValid = 1;
    EXPECT_EQ(Call([&] { return base->UpdateRecord(F_LIGNE, r.data(), &marq, 0); }), -2428);
}

// A rewrite chosen as the victim of a deadlock is repeated whole once the
// other session lets it through: the record is rewritten once, after at least
// two attempts. The rewrite waits in a trigger for a lock of the other
// session, which then asks for the row the rewrite holds. On a loaded machine
// the sessions' waits can line up so that an attempt is repeated more than
// once (the lock time-out, the deadlock search and the retry delay race each
// other); what counts is one record rewritten once.
TEST_F(Records, RewriteDeadlockedIsRepeatedWhole)
{
    Lines(1);
    Exec("CREATE FUNCTION tg_wait() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "PERFORM pg_advisory_xact_lock(42); RETURN NEW; END $$");
    Exec("CREATE TRIGGER tg_wait BEFORE UPDATE ON F_LIGNE FOR EACH ROW EXECUTE FUNCTION tg_wait()");
    IMAGE r = Image();
    ASSERT_EQ(Call([&] { return base->ReadFirst(ILI_CLIENT, r.data(), &marq, &fi); }), 0);
    r[clientAt] = 'E';
    CADOCONNECTION other = Connect();
    Exec(other, "BEGIN");
    Exec(other, "SELECT pg_advisory_xact_lock(42)");
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* c = static_cast<CADOCONNECTION*>(p);
            // Once the write waits for this session's lock.
            for (int i = 0; i < 200 && !WaitsForAdvisoryLock(*c); ++i) Sleep(50);
            c->Execute("UPDATE F_LIGNE SET LI_Qte = 1", ADO_KIND_TEXT);
            Sleep(200);
            c->Execute("COMMIT", ADO_KIND_TEXT);
            return 0;
        },
        &other, 0, nullptr);
    ASSERT_TRUE(thread);
    base->ClearSent();
    uint16_t mask = 0;
    const short code = Call([&] {
        mask = base->UpdateRecord(F_LIGNE, r.data(), &marq, 0);
        return 0;
    });
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(mask, 1);
    EXPECT_GE(base->Sent("UPDATE F_LIGNE SET LI_Client"), 2);
    EXPECT_EQ(Scalar("SELECT LI_Client || '/' || LI_Qte::integer FROM F_LIGNE"), "E/1");
}
