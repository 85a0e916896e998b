// A small cache of the file's bytes for the local back-end's reads, in two
// tiers that the owner keeps equal to the file alike: it passes every write
// through Update() and drops the cache when the length changes.
//
// Blocks: record reads are small (a block prefix, a record, a long text) and
// land near each other: one system read of a block serves many of them.
// Random record reads in a large base seldom meet a block again, so few are
// kept: enough for reads in file order.
//
// Branch pages: the index-page cache holds the upper levels of every index,
// but a million records' reference index alone has some 5000 pages on the
// level above its leaves, each met at random. The branch pages that cache
// reads from the file are kept here too, so that its misses on that level
// cost no system read as often. Leaves are not kept: met at random over tens
// of thousands, they would only push branches out.
//
// Branch pages go in sets of two: under reads spread at random a slot keeps
// what a wider replacement order would.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace VodexCore::VodexFile {

// Slots of SIZE bytes of the file in sets of WAYS, a unit of the file in set
// (its number modulo N / WAYS), the set's least recently used slot taken
// for the next one; their bytes allocated at first use.
template <uint32_t SIZE, uint32_t N, uint32_t WAYS> class CFILETIER {
    static_assert(N % WAYS == 0, "whole sets");

public:
    static constexpr uint32_t UNIT = SIZE;

    struct SLOT {
        uint32_t unit = 0;
        uint32_t len = 0; // bytes of the unit the file has (short at its end)
        bool used = false;
        uint32_t tick = 0; // its last use
        uint8_t* data = nullptr;
    };

    CFILETIER() : m_slots(N) {}

    // The slot holding the unit (its use noted), or null.
    SLOT* Find(uint32_t unit)
    {
        SLOT* set = Set(unit);
        for (uint32_t w = 0; w < WAYS; ++w)
            if (set[w].used && set[w].unit == unit) {
                set[w].tick = ++m_tick;
                return &set[w];
            }
        return nullptr;
    }
    // The slot the unit goes to, its bytes ready, marked unused until filled.
    SLOT& Take(uint32_t unit)
    {
        SLOT* set = Set(unit);
        SLOT* s = &set[0];
        for (uint32_t w = 1; w < WAYS && s->used; ++w)
            if (!set[w].used || set[w].tick < s->tick) s = &set[w];
        if (!s->data) {
            if (m_bytes.empty()) m_bytes.resize(size_t(SIZE) * N);
            s->data = &m_bytes[size_t(s - m_slots.data()) * SIZE];
        }
        s->used = false;
        s->unit = unit;
        s->tick = ++m_tick;
        return *s;
    }

    void Update(uint32_t addr, const uint8_t* buf, uint32_t len)
    {
        const uint64_t end = uint64_t(addr) + len;
        uint64_t u = addr / SIZE;
        // A write wider than the tier passes each slot once.
        if (len == 0 || (end - 1) / SIZE - u >= N / WAYS) {
            for (SLOT& s : m_slots)
                if (s.used && uint64_t(s.unit) * SIZE < end && uint64_t(s.unit + 1) * SIZE > addr)
                    Copy(s, addr, buf, end);
            return;
        }
        for (; u * SIZE < end; ++u) {
            SLOT* set = Set(uint32_t(u));
            for (uint32_t w = 0; w < WAYS; ++w)
                if (set[w].used && set[w].unit == u) Copy(set[w], addr, buf, end);
        }
    }

    void Grew(uint32_t end)
    {
        for (SLOT& s : m_slots)
            if (s.used && s.len < SIZE && uint64_t(s.unit) * SIZE + s.len < end) s.used = false;
    }

    void Clear()
    {
        for (SLOT& s : m_slots) s.used = false;
    }

private:
    SLOT* Set(uint32_t unit) { return &m_slots[size_t(unit % (N / WAYS)) * WAYS]; }
    static void Copy(SLOT& s, uint32_t addr, const uint8_t* buf, uint64_t end)
    {
        const uint64_t from = uint64_t(s.unit) * SIZE;
        const uint64_t lo = addr > from ? addr : from;
        const uint64_t hi = end < from + SIZE ? end : from + SIZE;
        if (hi > from + s.len) {
            s.used = false; // the file grew inside a short unit
            return;
        }
        memcpy(s.data + (lo - from), buf + (lo - addr), size_t(hi - lo));
    }

    std::vector<SLOT> m_slots;
    std::vector<uint8_t> m_bytes;
    uint32_t m_tick = 0;
};

class CBLOCKCACHE {
public:
    // 256 KB of blocks of about fifty 300-byte records each, the least
    // recently used going: a record, its long text and the free blocks a
    // change takes and gives back lie in the few blocks it met last.
    using BLOCKS = CFILETIER<16 * 1024, 16, 16>;
    using PAGES = CFILETIER<512, 1536, 2>; // 768 KB of branch pages
    static constexpr uint32_t BLOCK = BLOCKS::UNIT;
    static constexpr uint32_t PAGE = PAGES::UNIT;

    BLOCKS blocks;
    PAGES pages;

    // A write reached the file: cached copies follow it.
    void Update(uint32_t addr, const uint8_t* buf, uint32_t len)
    {
        blocks.Update(addr, buf, len);
        pages.Update(addr, buf, len);
    }

    // The file grew to `end` by a write. A unit cached short (it held the
    // old end, or lay past it) has more bytes in the file now: a write that
    // covers it drops it (Update), one that starts in a later unit does
    // not, and the short length would fail every read of the new bytes.
    void Grew(uint32_t end)
    {
        blocks.Grew(end);
        pages.Grew(end);
    }

    void Clear()
    {
        blocks.Clear();
        pages.Clear();
    }
};

} // namespace VodexCore::VodexFile
