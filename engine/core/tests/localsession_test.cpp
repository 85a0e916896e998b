// Long seeded sessions of mixed work on one open base: inserts, rewrites,
// deletes, reads, explicit growth and cache mode changes, long enough for
// the redo log to pass its checkpoint size several times. No operation may
// fail for want of anything but a refused key, and the base reads back
// whole at the end.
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
enum : short { IX_NO = 0, IX_REF = 1 };
constexpr short ZONE_TEXT = 0;

struct SESSION {
    SESSION(CBASE& b, uint32_t seed) : b(b), rnd(seed), seed(seed) {}

    uint32_t Rand(uint32_t n) { return uint32_t(rnd() % n); }
    std::string Where(int op) const
    {
        return "seed " + std::to_string(seed) + ", operation " + std::to_string(op);
    }
    std::vector<uint8_t> NewImage()
    {
        std::vector<uint8_t> img = b.Image(0);
        b.PutText(img, IX_REF, 0, "R" + std::to_string(Rand(60000)));
        b.PutText(img, 2, 0, "C" + std::to_string(Rand(60)));
        VodexCore::StoreBE16(&img[b.Part(3, 0).nOffset], uint16_t(40000 + Rand(400)));
        std::string t(Rand(240), ' ');
        for (char& c : t) c = char('a' + Rand(26));
        b.PutLongText(img, 0, ZONE_TEXT, t);
        return img;
    }

    void Step(int op)
    {
        const uint32_t dice = Rand(1000);
        if (live.empty() || dice < 450) {
            std::vector<uint8_t> img = NewImage();
            tagTMARQUEUR m{};
            const short r = Code([&] { b->WriteRecord(0, img.data(), &m, nullptr, 0); });
            ASSERT_TRUE(r == 0 || r == VXERR_DUPLICATE) << Where(op) << ": insert gave " << r;
            if (r == 0) {
                live[m.nRec] = img;
                ++inserts;
            }
        } else if (dice < 800) {
            auto it = std::next(live.begin(), long(Rand(uint32_t(live.size()))));
            std::vector<uint8_t> img = b.Read(IX_REF, it->first);
            ASSERT_EQ(img, it->second) << Where(op) << ": record " << it->first;
            std::vector<uint8_t> next = NewImage();
            memcpy(&next[b.Part(IX_NO, 0).nOffset], &img[b.Part(IX_NO, 0).nOffset], 4); // the counter stays
            tagTMARQUEUR m{};
            b->SetRecordPos(IX_REF, it->first, img.data(), &m);
            const short r = Code([&] { b->UpdateRecord(0, next.data(), &m, 0); });
            ASSERT_TRUE(r == 0 || r == VXERR_DUPLICATE) << Where(op) << ": rewrite gave " << r;
            if (r == 0) {
                it->second = next;
                ++rewrites;
            }
        } else if (dice < 960) {
            auto it = std::next(live.begin(), long(Rand(uint32_t(live.size()))));
            tagTMARQUEUR m{};
            std::vector<uint8_t> img = b.Read(IX_REF, it->first, &m);
            ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0) << Where(op) << ": delete";
            live.erase(it);
        } else if (dice < 965) {
            // Explicit growth: from a page to a few hundred kilobytes.
            const uint32_t kinds[] = {0, 1, 511, 512, 1000, 4096, 20000, 102400, 300000};
            const uint32_t growth = kinds[Rand(9)] + (Rand(2) ? Rand(4096) : 0);
            const uint32_t before = b->GetBaseLen();
            ASSERT_EQ(Code([&] { b->SetBaseLen(growth); }), 0) << Where(op) << ": growth of " << growth;
            ASSERT_EQ(b->GetBaseLen(), LF::GrownLength(before, growth)) << Where(op);
            ++growths;
        } else {
            b.Cache(short(Rand(3)));
        }
    }

    void CheckAll()
    {
        for (const auto& kv : live) ASSERT_EQ(b.Read(IX_REF, kv.first), kv.second) << "record " << kv.first;
        for (short i = 0; i < NINDEX; ++i) {
            EXPECT_EQ(b.Walk(i).size(), live.size()) << "index " << i;
            EXPECT_EQ(b.Verify(i), 0) << "index " << i;
        }
    }

    CBASE& b;
    std::mt19937 rnd;
    uint32_t seed;
    std::map<uint32_t, std::vector<uint8_t>> live;
    int inserts = 0, rewrites = 0, growths = 0;
};

} // namespace

TEST(LocalSession, LongMixedSessionsWithGrowthKeepWorking)
{
    // VX_SESSION_SEED replays one session; VX_SESSION_COUNT runs more.
    const char* s = getenv("VX_SESSION_SEED");
    const char* n = getenv("VX_SESSION_COUNT");
    const uint32_t first = s && *s ? uint32_t(strtoul(s, nullptr, 0))
                                   : 102u; // grows, then fails every insert with -110 before its mend
    const int count = n && *n ? atoi(n) : 1;
    const int ops = getenv("VX_SESSION_OPS") ? atoi(getenv("VX_SESSION_OPS")) : 9000;
    for (int k = 0; k < count; ++k) {
        const uint32_t seed = first + uint32_t(k);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        CBASE b(SET_MODEL, "session", 100000 + seed % 7 * 70000);
        SESSION run(b, seed);
        for (int op = 0; op < ops; ++op) {
            run.Step(op);
            if (HasFatalFailure()) {
                printf("session seed %u failed at operation %d\n", seed, op);
                return;
            }
        }
        run.CheckAll();
        b.Keep("session_" + std::to_string(seed));
        printf("session seed %u: %d inserts, %d rewrites, %d growths, %zu records, base %u bytes\n", seed,
               run.inserts, run.rewrites, run.growths, run.live.size(), b->GetBaseLen());
    }
}
