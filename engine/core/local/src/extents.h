// A set of written byte ranges of a file with their bytes: the writes of a
// base not yet in the file (localio.h). Extents are disjoint and kept by
// start address; a later write replaces the bytes it covers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace VodexCore::VodexFile {

// Buffers of extents that left their set, kept for the next large ones:
// under Wine, memory freed in bulk goes back to the system and costs about
// 3 ms a megabyte to touch again, which a growth pays for its whole moved
// area. Only buffers of kMin bytes or more are kept, kMax bytes in all.
class CSPARES {
public:
    static constexpr size_t kMin = 16 * 1024;
    static constexpr size_t kMax = 32 * 1024 * 1024;
    // A buffer holding the n bytes at p.
    std::vector<uint8_t> Take(const uint8_t* p, size_t n);
    void Give(std::vector<uint8_t>&& v);
    size_t Bytes() const { return m_bytes; }

private:
    std::vector<std::vector<uint8_t>> m_free;
    size_t m_bytes = 0;
};

class CEXTENTS {
public:
    // Where the buffers of large extents come from and go (none: the heap).
    void UseSpares(CSPARES* spares) { m_spares = spares; }

    using MAP = std::map<uint32_t, std::vector<uint8_t>>;

    bool Empty() const { return m_map.empty(); }
    size_t Count() const { return m_map.size(); }
    size_t Bytes() const { return m_bytes; }
    // One past the last byte held (0 when empty).
    uint32_t End() const;
    const MAP& Map() const { return m_map; }

    void Add(uint32_t addr, const uint8_t* buf, uint32_t len);
    // Every extent of other, over those here; other is left empty. Its
    // extents move over without a copy unless one falls inside an extent
    // here: fresh memory is dear (a growth hands over the whole index area).
    void TakeAll(CEXTENTS& other);
    // True when one extent holds all of [addr, addr + len).
    bool Covers(uint32_t addr, uint32_t len) const;
    // Copies the held bytes of [addr, addr + len) over buf.
    void Patch(uint32_t addr, uint8_t* buf, uint32_t len) const;
    // Drops what lies at or past len.
    void Trim(uint32_t len);
    // Drops what lies below end.
    void DropBelow(uint32_t end);
    // Drops what lies in [from, to), keeping the extents' other bytes.
    void Cut(uint32_t from, uint32_t to);
    // True when some extent lies below end.
    bool AnyBelow(uint32_t end) const { return !m_map.empty() && m_map.begin()->first < end; }
    void Clear();
    // Calls write(addr, bytes, len) for runs of extents in address order,
    // each run at most maxRun bytes (unless one extent is longer); extents
    // at most maxGap bytes apart share a run, the bytes between them taken
    // by read(addr, bytes, len). Each run leaves the set once written.
    // Only the extents that start at or past from, lowest first, stopping
    // once budget bytes were written; true when none is left there. A run
    // ends where it would pass what is left of the budget (one extent alone
    // excepted, which is never cut), and the drain with it: a slice of a
    // checkpoint writes, and reads between its extents, about its budget and
    // not maxRun more, in as few writes as before.
    template <class WRITE, class READ>
    bool DrainFrom(uint32_t from, size_t budget, uint32_t maxRun, uint32_t maxGap, WRITE write, READ read);
    // The extents DrainFrom would write, moved into `into` (empty) without
    // a copy and left for someone else to write: true when none is left
    // past from.
    bool TakeFrom(uint32_t from, size_t budget, uint32_t maxRun, uint32_t maxGap, CEXTENTS& into);
    // Calls write and read as DrainFrom does for every extent, the set left
    // as it is: another thread may write it while this one reads it. run is
    // the caller's buffer for gathered runs.
    template <class WRITE, class READ>
    void WriteAll(uint32_t maxRun, uint32_t maxGap, std::vector<uint8_t>& run, WRITE write, READ read) const;

private:
    // Where the run that starts at it ends: the extents after it at most
    // maxGap apart whose run stays within `limit` bytes. gaps says whether
    // the file's bytes lie between them, cut whether the limit (below
    // maxRun) stopped the run early.
    template <class IT>
    static IT RunEnd(IT it, IT last, uint64_t limit, uint32_t maxRun, uint32_t maxGap, uint64_t& end,
                     bool& gaps, bool& cut);
    // Writes the extents [it, next) of one run from `start` to `end`.
    template <class IT, class WRITE, class READ>
    static void WriteRun(IT it, IT next, uint64_t start, uint64_t end, bool gaps, std::vector<uint8_t>& run,
                         WRITE write, READ read);

    // The extent holding addr, or the first past it.
    MAP::iterator Holder(uint32_t addr);
    // Copies the bytes into the extent it when it holds them all.
    bool Inside(MAP::iterator it, uint32_t addr, const uint8_t* buf, uint32_t len);
    // The bytes as an extent at addr (it from Holder), over those held.
    void Place(MAP::iterator it, uint32_t addr, std::vector<uint8_t>&& bytes);

    // Drops the extent at it, its buffer to the spares.
    MAP::iterator Drop(MAP::iterator it);

    MAP m_map;
    size_t m_bytes = 0;
    std::vector<uint8_t> m_run;
    CSPARES* m_spares = nullptr;
};

template <class IT>
IT CEXTENTS::RunEnd(IT it, IT last, uint64_t limit, uint32_t maxRun, uint32_t maxGap, uint64_t& end,
                    bool& gaps, bool& cut)
{
    const uint64_t start = it->first;
    end = start + it->second.size();
    gaps = cut = false;
    auto next = std::next(it);
    while (next != last && next->first - end <= maxGap) {
        const uint64_t joined = next->first + next->second.size() - start;
        if (joined > limit) {
            cut = limit < maxRun;
            break;
        }
        gaps = gaps || next->first != end;
        end = uint64_t(next->first) + next->second.size();
        ++next;
    }
    return next;
}

template <class IT, class WRITE, class READ>
void CEXTENTS::WriteRun(IT it, IT next, uint64_t start, uint64_t end, bool gaps, std::vector<uint8_t>& run,
                        WRITE write, READ read)
{
    if (std::next(it) == next) {
        write(uint32_t(start), it->second.data(), uint32_t(it->second.size()));
        return;
    }
    run.resize(size_t(end - start));
    if (gaps) read(uint32_t(start), run.data(), uint32_t(end - start));
    for (auto k = it; k != next; ++k) std::copy(k->second.begin(), k->second.end(), &run[k->first - start]);
    write(uint32_t(start), run.data(), uint32_t(end - start));
}

template <class WRITE, class READ>
bool CEXTENTS::DrainFrom(uint32_t from, size_t budget, uint32_t maxRun, uint32_t maxGap, WRITE write,
                         READ read)
{
    size_t written = 0;
    auto it = m_map.lower_bound(from);
    while (it != m_map.end()) {
        if (written >= budget) return false;
        uint64_t end = 0;
        bool gaps = false, cut = false;
        const uint64_t limit = std::min<uint64_t>(maxRun, budget - written);
        const auto next = RunEnd(it, m_map.end(), limit, maxRun, maxGap, end, gaps, cut);
        WriteRun(it, next, it->first, end, gaps, m_run, write, read);
        written += size_t(end - it->first);
        while (it != next) it = Drop(it);
        if (cut) return false;
    }
    return true;
}

template <class WRITE, class READ>
void CEXTENTS::WriteAll(uint32_t maxRun, uint32_t maxGap, std::vector<uint8_t>& run, WRITE write,
                        READ read) const
{
    for (auto it = m_map.begin(); it != m_map.end();) {
        uint64_t end = 0;
        bool gaps = false, cut = false;
        const auto next = RunEnd(it, m_map.end(), maxRun, maxRun, maxGap, end, gaps, cut);
        WriteRun(it, next, it->first, end, gaps, run, write, read);
        it = next;
    }
}

// Byte ranges without their bytes: disjoint, apart (touching ranges are
// joined), kept by start address.
class CRANGES {
public:
    using MAP = std::map<uint32_t, uint32_t>; // start -> end

    bool Empty() const { return m_map.empty(); }
    const MAP& Map() const { return m_map; }
    void Add(uint32_t addr, uint32_t len);
    // Drops what lies at or past len.
    void Trim(uint32_t len);
    // Drops what lies in [addr, addr + len), splitting a range around it;
    // true when something was dropped.
    bool Remove(uint32_t addr, uint32_t len);
    // Bytes covered: kept as the ranges change, as a staged growth asks at
    // every commit of ranges that many changes may have cut into pieces.
    uint64_t Bytes() const { return m_bytes; }
    void Clear()
    {
        m_map.clear();
        m_bytes = 0;
    }

private:
    MAP m_map;
    uint64_t m_bytes = 0;
};

} // namespace VodexCore::VodexFile
