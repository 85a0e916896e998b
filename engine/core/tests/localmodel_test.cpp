// A seeded random workload of inserts, rewrites and deletes on a local base,
// checked against an in-memory model of its four indexes: a counter, a
// unique text, a non-unique text and a descending date (set 3170). Equal
// keys keep their insertion order, a rewrite that changes a key puts the
// record last among its new equals, and unique refusals change nothing.
#include <cstdlib>
#include <map>
#include <random>

#include "gxcore/errcodes.h"
#include "localnav_test.h"
#include "vodex/core/byteorder.h"

using namespace navtest;
using namespace GXCore::ErrCodes;

namespace {

enum : short { SET_MODEL = 3170 };
constexpr short NINDEX = 4;
enum : short { IX_NO = 0, IX_REF = 1, IX_CAT = 2, IX_DATE = 3 };
// Fields outside the keys (see sets/model_60000.vdx).
constexpr size_t AT_MONTANT = 42, AT_QTE = 50;
constexpr short ZONE_TEXT = 0;

struct MODELREC {
    uint32_t no = 0;
    std::string ref, cat;
    uint16_t date = 0;
    std::vector<uint8_t> img;
};

// Keys in index order as byte strings: std::string compares like the
// engine's texts (bytes over the shorter length, then the shorter first).
std::string Be32(uint32_t v)
{
    std::string s(4, '\0');
    VodexCore::StoreBE32(reinterpret_cast<uint8_t*>(&s[0]), v);
    return s;
}
std::string ModelKey(short index, const MODELREC& r)
{
    switch (index) {
    case IX_NO:
        return Be32(r.no); // numbers stay well under 2^31
    case IX_REF:
        return r.ref;
    case IX_CAT:
        return r.cat;
    default: {
        std::string s(2, '\0');
        VodexCore::StoreBE16(reinterpret_cast<uint8_t*>(&s[0]), uint16_t(0xFFFF - r.date)); // descending
        return s;
    }
    }
}

class CMODELRUN {
public:
    CMODELRUN(CBASE& b, uint32_t seed) : b(b), rnd(seed), seed(seed) {}

    // ---- the model ----
    std::map<uint32_t, MODELREC> recs;               // by address
    std::multimap<std::string, uint32_t> ix[NINDEX]; // equal keys in insertion order
    std::vector<uint32_t> live;                      // for picking a record
    std::map<uint32_t, size_t> livePos;

    void ModelAdd(uint32_t adr, const MODELREC& r)
    {
        recs[adr] = r;
        for (short i = 0; i < NINDEX; ++i) ix[i].emplace(ModelKey(i, r), adr);
        livePos[adr] = live.size();
        live.push_back(adr);
    }
    void ModelUnindex(short i, uint32_t adr)
    {
        auto range = ix[i].equal_range(ModelKey(i, recs[adr]));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == adr) {
                ix[i].erase(it);
                return;
            }
        ADD_FAILURE() << "model lost record " << adr << " in index " << i;
    }
    void ModelRemove(uint32_t adr)
    {
        for (short i = 0; i < NINDEX; ++i) ModelUnindex(i, adr);
        recs.erase(adr);
        const size_t at = livePos[adr];
        live[at] = live.back();
        livePos[live[at]] = at;
        live.pop_back();
        livePos.erase(adr);
    }
    std::vector<uint32_t> Order(short i) const
    {
        std::vector<uint32_t> out;
        out.reserve(ix[i].size());
        for (const auto& kv : ix[i]) out.push_back(kv.second);
        return out;
    }

    // ---- records ----
    uint32_t Rand(uint32_t n) { return uint32_t(rnd() % n); }
    std::string RandRef() { return "R" + std::to_string(Rand(40000)); }
    std::string RandCat() { return "C" + std::to_string(Rand(60)); }
    uint16_t RandDate() { return uint16_t(40000 + Rand(400)); }
    std::string RandText()
    {
        std::string t(Rand(240), ' ');
        for (char& c : t) c = char('a' + Rand(26));
        return t;
    }
    void Put(MODELREC& r)
    {
        if (r.img.empty()) r.img = b.Image(0);
        b.PutLong(r.img, IX_NO, 0, r.no);
        b.PutText(r.img, IX_REF, 0, r.ref);
        b.PutText(r.img, IX_CAT, 0, r.cat);
        VodexCore::StoreBE16(&r.img[b.Part(IX_DATE, 0).nOffset], r.date);
    }
    MODELREC NewRec()
    {
        MODELREC r;
        // Mostly numbered by the counter; now and then a given number, new or not.
        const uint32_t top =
            ix[IX_NO].empty()
                ? 0
                : VodexCore::LoadBE32(reinterpret_cast<const uint8_t*>(ix[IX_NO].rbegin()->first.data()));
        r.no = Rand(10) == 0 ? 1 + Rand(top + 50) : 0;
        r.ref = RandRef();
        r.cat = RandCat();
        r.date = RandDate();
        r.img = b.Image(0);
        for (size_t k = 0; k < 8; ++k) r.img[AT_MONTANT + k] = uint8_t(Rand(256));
        VodexCore::StoreBE32(&r.img[AT_QTE], uint32_t(rnd()));
        b.PutLongText(r.img, 0, ZONE_TEXT, RandText());
        Put(r);
        return r;
    }

    // A marker on the record through a random index, its image checked.
    tagTMARQUEUR Position(uint32_t adr, int op)
    {
        const short index = short(Rand(NINDEX));
        tagTMARQUEUR m{};
        std::vector<uint8_t> img = b.Image(0);
        EXPECT_EQ(Code([&] { b->SetRecordPos(index, adr, img.data(), &m); }), 0) << Where(op);
        EXPECT_EQ(img, recs[adr].img) << Where(op) << ": record " << adr;
        return m;
    }
    std::string Where(int op) const
    {
        return "seed " + std::to_string(seed) + ", operation " + std::to_string(op);
    }

    // ---- operations ----
    void Insert(int op)
    {
        MODELREC r = NewRec();
        const bool dup = ix[IX_REF].count(r.ref) || (r.no && ix[IX_NO].count(Be32(r.no)));
        uint32_t expectNo = r.no;
        if (!expectNo) expectNo = ix[IX_NO].empty() ? 1 : recs[ix[IX_NO].rbegin()->second].no + 1;
        tagTMARQUEUR m{};
        const short code = Code([&] { b->WriteRecord(0, r.img.data(), &m, nullptr, 0); });
        if (dup) {
            ASSERT_EQ(code, VXERR_DUPLICATE) << Where(op) << ": insert of " << r.ref << " / " << r.no;
            uint32_t n = 0;
            b->GetNbElem(0, IX_REF, &n);
            ASSERT_EQ(n, uint32_t(recs.size())) << Where(op) << ": a refused insert added a record";
            ++refusals;
            return;
        }
        ASSERT_EQ(code, 0) << Where(op) << ": insert of " << r.ref << " / " << r.no;
        ASSERT_EQ(b.GetLong(r.img, IX_NO, 0), expectNo) << Where(op) << ": the counter's number";
        ASSERT_EQ(recs.count(m.nRec), 0u) << Where(op) << ": address " << m.nRec << " in use";
        r.no = expectNo;
        ModelAdd(m.nRec, r);
        ++inserts;
    }

    void Rewrite(int op)
    {
        const uint32_t adr = live[Rand(uint32_t(live.size()))];
        tagTMARQUEUR m = Position(adr, op);
        MODELREC r = recs[adr];
        const uint32_t what = Rand(16);
        bool counter = false;
        if (what == 0) {
            r.no += 1 + Rand(5); // a counter never changes
            counter = true;
        } else {
            if (what & 1) r.ref = Rand(4) ? RandRef() : recs[live[Rand(uint32_t(live.size()))]].ref;
            if (what & 2) r.cat = RandCat();
            if (what & 4) r.date = RandDate();
            if (what & 8 || Rand(2)) b.PutLongText(r.img, 0, ZONE_TEXT, RandText());
            VodexCore::StoreBE32(&r.img[AT_QTE], uint32_t(rnd()));
        }
        Put(r);
        uint16_t want = 0;
        for (short i = 0; i < NINDEX; ++i)
            if (ModelKey(i, r) != ModelKey(i, recs[adr])) want |= uint16_t(1u << i);
        bool dup = false;
        if (want & (1u << IX_REF)) dup = ix[IX_REF].count(r.ref) != 0;

        std::vector<uint8_t> img = r.img;
        uint16_t mask = 0xFFFF;
        const short code = Code([&] { mask = b->UpdateRecord(0, img.data(), &m, 0); });
        if (counter) {
            ASSERT_EQ(code, VXERR_INDEXMODIFIED) << Where(op) << ": counter change of " << adr;
            ++refusals;
            Position(adr, op);
            return;
        }
        if (dup) {
            ASSERT_EQ(code, VXERR_DUPLICATE) << Where(op) << ": rewrite of " << adr << " to " << r.ref;
            ++refusals;
            Position(adr, op);
            return;
        }
        ASSERT_EQ(code, 0) << Where(op) << ": rewrite of " << adr;
        ASSERT_EQ(mask, want) << Where(op) << ": changed-key mask of " << adr;
        for (short i = 0; i < NINDEX; ++i)
            if (want & (1u << i)) ModelUnindex(i, adr);
        for (short i = 0; i < NINDEX; ++i)
            if (want & (1u << i)) ix[i].emplace(ModelKey(i, r), adr);
        recs[adr] = r;
        ++rewrites;
    }

    void Delete(int op)
    {
        const uint32_t adr = live[Rand(uint32_t(live.size()))];
        tagTMARQUEUR m = Position(adr, op);
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0) << Where(op) << ": delete of " << adr;
        ModelRemove(adr);
        ++deletes;
    }

    // Inserts, rewrites and deletes in the given shares (per cent).
    void Phase(int count, int insertShare, int rewriteShare)
    {
        for (int k = 0; k < count; ++k) {
            const int op = ops++;
            const int dice = int(Rand(100));
            if (live.empty() || dice < insertShare) {
                Insert(op);
            } else if (dice < insertShare + rewriteShare) {
                Rewrite(op);
            } else {
                Delete(op);
            }
            if (testing::Test::HasFatalFailure()) return;
        }
        uint32_t n = 0;
        b->GetNbElem(0, IX_NO, &n);
        ASSERT_EQ(n, uint32_t(recs.size())) << Where(ops);
    }

    // ---- the whole base against the model ----
    void CheckIndex(short i, const std::string& when)
    {
        SCOPED_TRACE(testing::Message() << when << ", index " << i << ", seed " << seed);
        const std::vector<uint32_t> want = Order(i);
        // Forward with the records read.
        std::vector<uint32_t> got;
        std::vector<uint8_t> img = b.Image(0);
        tagTMARQUEUR m{};
        int32_t fi = 0;
        int bad = 0;
        for (short r = b->ReadFirst(i, img.data(), &m, &fi); r == 0;
             r = b->ReadNext(i, img.data(), &m, &fi)) {
            got.push_back(m.nRec);
            auto it = recs.find(m.nRec);
            if (it == recs.end() || it->second.img != img) {
                if (++bad <= 3) ADD_FAILURE() << "record " << m.nRec << " read differs from the model";
            }
        }
        EXPECT_EQ(fi, 1);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) ASSERT_EQ(got[k], want[k]) << "rank " << k + 1 << " forward";
        EXPECT_EQ(b.Walk(i, false), std::vector<uint32_t>(want.rbegin(), want.rend())) << "backward";

        uint32_t n = 0;
        b->GetNbElem(0, i, &n);
        EXPECT_EQ(n, uint32_t(want.size()));

        // Ranks: both ends, a sample, and one past the end.
        std::vector<uint32_t> ranks = {1u, uint32_t(want.size())};
        for (int k = 0; k < 40 && !want.empty(); ++k) ranks.push_back(1 + Rand(uint32_t(want.size())));
        for (uint32_t r : ranks) {
            if (r == 0) continue;
            ASSERT_EQ(b->LectNb(i, r, img.data(), &m, &fi), 0) << "rank " << r;
            EXPECT_EQ(m.nRec, want[r - 1]) << "rank " << r;
        }
        EXPECT_EQ(b->LectNb(i, uint32_t(want.size()) + 1, img.data(), &m, &fi), 1);
        EXPECT_EQ(fi, 1);

        // Searches: present keys give the first of their equals; absent ones
        // fail the exact search and give the next key's first record.
        for (int k = 0; k < 30 && !live.empty(); ++k) {
            MODELREC r = recs[live[Rand(uint32_t(live.size()))]];
            r.img.clear();
            Put(r);
            const auto first = ix[i].lower_bound(ModelKey(i, r));
            int32_t sfi = -1;
            short st = -1;
            ASSERT_EQ(Code([&] { st = b->ReadSearch(i, 17, r.img.data(), &m, &sfi); }), 0);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(m.nRec, first->second) << "search of a present key";
            EXPECT_EQ(b->TestKey(i, r.img.data()), 0);
        }
        for (int k = 0; k < 30; ++k) {
            MODELREC r;
            r.no = 1 + Rand(60000);
            r.ref = RandRef();
            r.cat = "C" + std::to_string(Rand(70));
            r.date = uint16_t(39990 + Rand(420));
            Put(r);
            const std::string key = ModelKey(i, r);
            if (ix[i].count(key)) continue;
            EXPECT_EQ(b->TestKey(i, r.img.data()), 1);
            int32_t sfi = -1;
            EXPECT_EQ(Code([&] { b->ReadSearch(i, 17, r.img.data(), &m, &sfi); }), VXERR_NOTFOUND);
            const auto next = ix[i].lower_bound(key);
            short st = -1;
            ASSERT_EQ(Code([&] { st = b->ReadSearch(i, 12, r.img.data(), &m, &sfi); }), 0);
            if (next != ix[i].end()) {
                EXPECT_EQ(st, 1);
                EXPECT_EQ(sfi, 0);
                EXPECT_EQ(m.nRec, next->second) << "search above an absent key";
            } else if (!want.empty()) {
                EXPECT_EQ(st, 0);
                EXPECT_EQ(sfi, 1);
                EXPECT_EQ(m.nRec, want.back()) << "search above every key";
            }
        }
        EXPECT_EQ(b.Verify(i), 0);
    }
    void Check(const std::string& when)
    {
        for (short i = 0; i < NINDEX; ++i) {
            CheckIndex(i, when);
            if (testing::Test::HasFatalFailure()) return;
        }
    }

    CBASE& b;
    std::mt19937 rnd;
    uint32_t seed;
    int ops = 0, inserts = 0, rewrites = 0, deletes = 0, refusals = 0;
};

uint32_t Seed()
{
    // VX_MODEL_SEED replays another run.
    const char* s = getenv("VX_MODEL_SEED");
    return s && *s ? uint32_t(strtoul(s, nullptr, 0)) : 20261216u;
}

} // namespace

TEST(LocalModel, RandomWorkloadMatchesModel)
{
    const uint32_t seed = Seed();
    printf("local model workload: seed %u\n", seed);
    CBASE b(SET_MODEL, "model", 400000);
    CMODELRUN run(b, seed);

    struct PHASE {
        const char* name;
        int count, insertShare, rewriteShare;
        short cache;
    } phases[] = {
        {"growth", 7000, 70, 20, 0},
        {"mixed, cached pages", 7000, 40, 40, 1},
        {"shrink", 7000, 25, 35, 0},
    };
    for (const PHASE& p : phases) {
        b.Cache(p.cache);
        run.Phase(p.count, p.insertShare, p.rewriteShare);
        ASSERT_FALSE(HasFatalFailure()) << p.name;
        run.Check(std::string("after ") + p.name);
        ASSERT_FALSE(HasFatalFailure()) << p.name;
    }
    printf("  %d operations: %d inserts, %d rewrites, %d deletes, %d refusals; %zu records left\n", run.ops,
           run.inserts, run.rewrites, run.deletes, run.refusals, run.recs.size());
    EXPECT_GT(run.refusals, 100);

    b.Close();
    b.Open();
    run.Check("after reopening");
    b.Keep("model_random");
}
