// A small cache of whole file blocks for the local back-end's reads.
//
// Record reads are small (a block prefix, a record, a long text) and land
// near each other: one system read of a block serves many of them. The cache
// is direct-mapped; the owner keeps it equal to the file by passing every
// write through Update() and dropping it when the length changes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace VodexCore::VodexFile {

class CBLOCKCACHE {
public:
    static constexpr uint32_t BLOCK = 16 * 1024; // about fifty 300-byte records
    static constexpr uint32_t SLOTS = 64;        // 1 MB per open file

    struct SLOT {
        uint32_t block = 0;
        uint32_t len = 0; // bytes of the block the file has (short at its end)
        bool used = false;
        std::vector<uint8_t> data;
    };

    CBLOCKCACHE() : m_slots(SLOTS) {}

    // The slot that holds or will hold the block.
    SLOT& SlotOf(uint32_t block) { return m_slots[block % SLOTS]; }
    bool Has(uint32_t block)
    {
        SLOT& s = SlotOf(block);
        return s.used && s.block == block;
    }

    // A write reached the file: cached copies follow it.
    void Update(uint32_t addr, const uint8_t* buf, uint32_t len)
    {
        const uint64_t end = uint64_t(addr) + len;
        for (uint64_t b = addr / BLOCK; b * BLOCK < end; ++b) {
            SLOT& s = SlotOf(uint32_t(b));
            if (!s.used || s.block != b) continue;
            const uint64_t from = b * BLOCK;
            const uint64_t lo = addr > from ? addr : from;
            const uint64_t hi = end < from + BLOCK ? end : from + BLOCK;
            if (hi > from + s.len) {
                s.used = false; // the file grew inside a short block
                continue;
            }
            memcpy(&s.data[lo - from], buf + (lo - addr), size_t(hi - lo));
        }
    }

    // The file grew to `end` by a write. A block cached short (it held the
    // old end, or lay past it) has more bytes in the file now: a write that
    // covers it drops it (Update), one that starts in a later block does
    // not, and the short length would fail every read of the new bytes.
    void Grew(uint32_t end)
    {
        for (SLOT& s : m_slots)
            if (s.used && s.len < BLOCK && uint64_t(s.block) * BLOCK + s.len < end) s.used = false;
    }

    void Clear()
    {
        for (SLOT& s : m_slots) s.used = false;
    }

private:
    std::vector<SLOT> m_slots;
};

} // namespace VodexCore::VodexFile
