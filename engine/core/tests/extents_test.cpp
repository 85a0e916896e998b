// The sets of waiting writes: extents with their bytes, and the byte ranges
// a log record takes from them.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extents.h"

using VodexCore::VodexFile::CEXTENTS;
using VodexCore::VodexFile::CRANGES;
using VodexCore::VodexFile::CSPARES;

namespace {

std::string Bytes(const CEXTENTS& e, uint32_t addr, uint32_t len)
{
    std::string s(len, '.');
    e.Patch(addr, reinterpret_cast<uint8_t*>(&s[0]), len);
    return s;
}

void Put(CEXTENTS& e, uint32_t addr, const std::string& s)
{
    e.Add(addr, reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
}

} // namespace

// Extents taken over those held: apart or touching they move as they are,
// overlapping they replace the bytes they cover; the count of bytes follows.
// A write across two extents keeps the outer ends of both.
TEST(Extents, TakeAllPutsTheNewerBytesOverTheHeldOnes)
{
    CEXTENTS held, newer;
    Put(held, 10, "aaaa");
    Put(held, 20, "bbbb");
    Put(held, 40, "cccc");
    Put(newer, 14, "XX");   // touches the first
    Put(newer, 22, "YYYY"); // overlaps the second's end
    Put(newer, 30, "ZZ");   // apart
    Put(newer, 38, "WWWW"); // overlaps the third's start
    held.TakeAll(newer);
    EXPECT_TRUE(newer.Empty());
    Put(held, 41, "m");   // inside one extent
    Put(held, 12, "QQQ"); // across the first two
    EXPECT_EQ(Bytes(held, 8, 40), "..aaQQQX....bbYYYY....ZZ......WWWmcc....");
    EXPECT_EQ(held.Bytes(), 4u + 2u + 6u + 2u + 6u);
}

TEST(Extents, RangesJoinWhatTouchesOrOverlapsTrimAndCut)
{
    CRANGES r;
    r.Add(100, 10);
    r.Add(120, 5);
    r.Add(110, 10); // fills the gap exactly: one range
    r.Add(200, 4);
    r.Add(90, 12); // overlaps the first's start
    r.Add(300, 0); // nothing
    const CRANGES::MAP want{{90, 125}, {200, 204}};
    EXPECT_EQ(r.Map(), want);
    EXPECT_EQ(r.Bytes(), 39u);
    r.Trim(202);
    const CRANGES::MAP trimmed{{90, 125}, {200, 202}};
    EXPECT_EQ(r.Map(), trimmed);
    EXPECT_EQ(r.Bytes(), 37u);
    r.Trim(100);
    const CRANGES::MAP cut{{90, 100}};
    EXPECT_EQ(r.Map(), cut);
    EXPECT_EQ(r.Bytes(), 10u);
    EXPECT_TRUE(r.Remove(95, 2));
    const CRANGES::MAP split{{90, 95}, {97, 100}};
    EXPECT_EQ(r.Map(), split);
    EXPECT_EQ(r.Bytes(), 8u);
    EXPECT_FALSE(r.Remove(95, 2));
    EXPECT_TRUE(r.Remove(0, 1000));
    EXPECT_EQ(r.Bytes(), 0u);
}

// A large extent's buffer, once its extent is gone, carries the next large
// one: nothing of its old bytes shows through, and the kept bytes are bounded.
TEST(Extents, SpareBuffersCarryOnlyTheirNewBytes)
{
    CSPARES spares;
    CEXTENTS e;
    e.UseSpares(&spares);
    Put(e, 0, std::string(40000, 'o'));
    e.Clear();
    EXPECT_EQ(spares.Bytes(), 40000u);
    Put(e, 1000, std::string(20000, 'n'));
    EXPECT_EQ(spares.Bytes(), 0u) << "the kept buffer was taken";
    EXPECT_EQ(Bytes(e, 999, 20002), "." + std::string(20000, 'n') + ".");
    EXPECT_EQ(e.Bytes(), 20000u);
    for (int i = 0; i < 3000; ++i) spares.Give(std::vector<uint8_t>(CSPARES::kMin));
    EXPECT_LE(spares.Bytes(), CSPARES::kMax);
}

// A drain in slices: each slice writes up to its budget and stops where its
// run of extents would pass it; only a single extent longer than the budget
// goes over. Whatever the slices, the file gets every byte once. A slice
// taken out to be written elsewhere holds what the drain would write, and
// is written in the same runs.
TEST(Extents, DrainSlicesKeepToTheirBudget)
{
    struct {
        size_t budget;
        std::vector<uint32_t> writes; // lengths of the writes of the first slice
        bool done;
    } cases[] = {
        {SIZE_MAX, {64 * 1024}, true},  // everything, one run
        {10 * 1024, {8 * 1024}, false}, // two extents: the third would pass the budget
        {4 * 1024, {4 * 1024}, false},  // exactly one extent
        {1, {4 * 1024}, false},         // one extent, never cut
        {20 * 1024, {20 * 1024}, false},
    };
    for (const auto& c : cases) {
        CEXTENTS e;
        std::string file(80 * 1024, '.');
        std::string want = file;
        for (uint32_t k = 0; k < 16; ++k) {
            std::string piece(4 * 1024, char('a' + k));
            Put(e, 8 * 1024 + k * 4 * 1024, piece);
            want.replace(8 * 1024 + k * 4 * 1024, piece.size(), piece);
        }
        std::vector<uint32_t> lens;
        auto write = [&](uint32_t addr, const uint8_t* b, uint32_t len) {
            lens.push_back(len);
            file.replace(addr, len, reinterpret_cast<const char*>(b), len);
        };
        auto read = [&](uint32_t addr, uint8_t* b, uint32_t len) {
            file.copy(reinterpret_cast<char*>(b), len, addr);
        };
        EXPECT_EQ(e.DrainFrom(0, c.budget, 1024 * 1024, 16 * 1024, write, read), c.done) << c.budget;
        EXPECT_EQ(lens, c.writes) << c.budget;
        int slices = 1;
        while (!e.DrainFrom(0, c.budget, 1024 * 1024, 16 * 1024, write, read)) ++slices;
        EXPECT_EQ(file, want) << c.budget;
        EXPECT_TRUE(e.Empty());
        EXPECT_EQ(e.Bytes(), 0u);
        EXPECT_LE(slices, 17);

        // The same, taken out slice by slice and written from the slice.
        CEXTENTS t;
        for (uint32_t k = 0; k < 16; ++k)
            Put(t, 8 * 1024 + k * 4 * 1024, std::string(4 * 1024, char('a' + k)));
        file.assign(80 * 1024, '.');
        std::vector<uint8_t> run;
        bool done = false;
        for (int k = 0; k < 17 && !done; ++k) {
            CEXTENTS slice;
            const size_t before = t.Bytes();
            done = t.TakeFrom(0, c.budget, 1024 * 1024, 16 * 1024, slice);
            EXPECT_EQ(t.Bytes() + slice.Bytes(), before) << "moved, not copied or lost";
            lens.clear();
            slice.WriteAll(1024 * 1024, 16 * 1024, run, write, read);
            if (k == 0) {
                EXPECT_EQ(done, c.done) << c.budget;
                EXPECT_EQ(lens, c.writes) << c.budget << " taken out";
            }
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(file, want) << c.budget << " taken out";
        EXPECT_TRUE(t.Empty());
        EXPECT_EQ(t.Bytes(), 0u);
    }
}
