// A set of written byte ranges of a file with their bytes: the writes of a
// base not yet in the file (localio.h). Extents are disjoint and kept by
// start address; a later write replaces the bytes it covers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace VodexCore::VodexFile {

class CEXTENTS {
public:
    using MAP = std::map<uint32_t, std::vector<uint8_t>>;

    bool Empty() const { return m_map.empty(); }
    size_t Count() const { return m_map.size(); }
    size_t Bytes() const { return m_bytes; }
    // One past the last byte held (0 when empty).
    uint32_t End() const;
    const MAP& Map() const { return m_map; }

    void Add(uint32_t addr, const uint8_t* buf, uint32_t len);
    // Every extent of other, over those here.
    void AddAll(const CEXTENTS& other);
    // Copies the held bytes of [addr, addr + len) over buf.
    void Patch(uint32_t addr, uint8_t* buf, uint32_t len) const;
    // Drops what lies at or past len.
    void Trim(uint32_t len);
    void Clear();
    // Calls write(addr, bytes, len) for runs of neighbouring extents (at most
    // maxRun bytes each, unless one extent is longer), in address order;
    // each run leaves the set once write returns.
    template <class WRITE> void Drain(uint32_t maxRun, WRITE write);

private:
    MAP m_map;
    size_t m_bytes = 0;
    std::vector<uint8_t> m_run;
};

template <class WRITE> void CEXTENTS::Drain(uint32_t maxRun, WRITE write)
{
    auto it = m_map.begin();
    while (it != m_map.end()) {
        auto next = std::next(it);
        uint64_t end = uint64_t(it->first) + it->second.size();
        size_t total = it->second.size();
        while (next != m_map.end() && next->first == end && total + next->second.size() <= maxRun) {
            end += next->second.size();
            total += next->second.size();
            ++next;
        }
        if (std::next(it) == next) {
            write(it->first, it->second.data(), uint32_t(total));
        } else {
            m_run.clear();
            for (auto k = it; k != next; ++k) m_run.insert(m_run.end(), k->second.begin(), k->second.end());
            write(it->first, m_run.data(), uint32_t(total));
        }
        for (auto k = it; k != next; ++k) m_bytes -= k->second.size();
        it = m_map.erase(it, next);
    }
}

} // namespace VodexCore::VodexFile
