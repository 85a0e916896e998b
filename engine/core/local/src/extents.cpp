// Disjoint written extents of a file (extents.h).
#include "extents.h"

#include <algorithm>
#include <cstring>

namespace VodexCore::VodexFile {

uint32_t CEXTENTS::End() const
{
    if (m_map.empty()) return 0;
    const auto& last = *m_map.rbegin();
    return last.first + uint32_t(last.second.size());
}

std::vector<uint8_t> CSPARES::Take(const uint8_t* p, size_t n)
{
    // Most large extents have one size (a growth's pieces): the last few
    // kept are enough to look at.
    for (size_t k = m_free.size(), seen = 0; k-- > 0 && seen < 8; ++seen) {
        if (m_free[k].capacity() < n) continue;
        std::vector<uint8_t> v = std::move(m_free[k]);
        m_free.erase(m_free.begin() + std::ptrdiff_t(k));
        m_bytes -= v.capacity();
        v.assign(p, p + n);
        return v;
    }
    return std::vector<uint8_t>(p, p + n);
}

void CSPARES::Give(std::vector<uint8_t>&& v)
{
    if (v.capacity() < kMin || m_bytes + v.capacity() > kMax) return;
    m_bytes += v.capacity();
    m_free.push_back(std::move(v));
}

CEXTENTS::MAP::iterator CEXTENTS::Drop(MAP::iterator it)
{
    m_bytes -= it->second.size();
    if (m_spares) m_spares->Give(std::move(it->second));
    return m_map.erase(it);
}

CEXTENTS::MAP::iterator CEXTENTS::Holder(uint32_t addr)
{
    auto it = m_map.upper_bound(addr);
    if (it != m_map.begin()) {
        auto prev = std::prev(it);
        if (uint64_t(prev->first) + prev->second.size() > addr) it = prev;
    }
    return it;
}

bool CEXTENTS::Inside(MAP::iterator it, uint32_t addr, const uint8_t* buf, uint32_t len)
{
    if (it == m_map.end() || it->first > addr ||
        uint64_t(it->first) + it->second.size() < uint64_t(addr) + len)
        return false;
    memcpy(&it->second[addr - it->first], buf, len);
    return true;
}

void CEXTENTS::Place(MAP::iterator it, uint32_t addr, std::vector<uint8_t>&& bytes)
{
    // The write becomes an extent of its own and the extents it overlaps
    // give up the bytes it covers. They are cut, not joined to it: joining
    // made each of a long row of overlapping writes (a growth's moved area
    // over the pages written since the last checkpoint) copy everything
    // joined before it.
    const uint64_t end = uint64_t(addr) + bytes.size();
    std::vector<uint8_t> tail;
    uint32_t tailAt = 0;
    while (it != m_map.end() && it->first < end) {
        std::vector<uint8_t>& v = it->second;
        const uint64_t from = it->first, to = from + v.size();
        if (to > end) {
            tail.assign(v.begin() + (end - from), v.end());
            tailAt = uint32_t(end);
        }
        if (from < addr) {
            m_bytes -= v.size() - (addr - from);
            v.resize(size_t(addr - from));
            ++it;
        } else {
            it = Drop(it);
        }
    }
    m_bytes += bytes.size();
    it = m_map.emplace_hint(it, addr, std::move(bytes));
    if (!tail.empty()) {
        m_bytes += tail.size();
        m_map.emplace_hint(std::next(it), tailAt, std::move(tail));
    }
}

void CEXTENTS::Add(uint32_t addr, const uint8_t* buf, uint32_t len)
{
    if (len == 0) return;
    auto it = Holder(addr);
    // The usual case: a range written again inside one extent.
    if (Inside(it, addr, buf, len)) return;
    Place(it, addr,
          len >= CSPARES::kMin && m_spares ? m_spares->Take(buf, len) : std::vector<uint8_t>(buf, buf + len));
}

void CEXTENTS::TakeAll(CEXTENTS& other)
{
    for (auto& e : other.m_map) {
        if (e.second.empty()) continue;
        auto it = Holder(e.first);
        if (!Inside(it, e.first, e.second.data(), uint32_t(e.second.size())))
            Place(it, e.first, std::move(e.second));
    }
    other.Clear();
}

bool CEXTENTS::TakeFrom(uint32_t from, size_t budget, uint32_t maxRun, uint32_t maxGap, CEXTENTS& into)
{
    size_t taken = 0;
    auto it = m_map.lower_bound(from);
    while (it != m_map.end()) {
        if (taken >= budget) return false;
        uint64_t end = 0;
        bool gaps = false, cut = false;
        const uint64_t limit = std::min<uint64_t>(maxRun, budget - taken);
        const auto next = RunEnd(it, m_map.end(), limit, maxRun, maxGap, end, gaps, cut);
        taken += size_t(end - it->first);
        while (it != next) {
            const size_t n = it->second.size();
            auto node = m_map.extract(it++);
            m_bytes -= n;
            into.m_bytes += n;
            into.m_map.insert(into.m_map.end(), std::move(node));
        }
        if (cut) return false;
    }
    return true;
}

bool CEXTENTS::Covers(uint32_t addr, uint32_t len) const
{
    auto it = m_map.upper_bound(addr);
    if (it == m_map.begin()) return false;
    --it;
    return uint64_t(it->first) + it->second.size() >= uint64_t(addr) + len;
}

void CEXTENTS::Patch(uint32_t addr, uint8_t* buf, uint32_t len) const
{
    const uint64_t end = uint64_t(addr) + len;
    auto it = m_map.upper_bound(addr);
    if (it != m_map.begin()) --it;
    for (; it != m_map.end() && it->first < end; ++it) {
        const uint64_t from = it->first, to = from + it->second.size();
        if (to <= addr) continue;
        const uint64_t lo = std::max<uint64_t>(from, addr), hi = std::min(to, end);
        memcpy(buf + (lo - addr), &it->second[lo - from], size_t(hi - lo));
    }
}

void CEXTENTS::Trim(uint32_t len)
{
    for (auto it = m_map.lower_bound(len); it != m_map.end();) it = Drop(it);
    if (m_map.empty()) return;
    auto& last = *m_map.rbegin();
    if (uint64_t(last.first) + last.second.size() > len) {
        m_bytes -= last.second.size() - (len - last.first);
        last.second.resize(len - last.first);
    }
}

void CEXTENTS::DropBelow(uint32_t end)
{
    auto it = m_map.begin();
    while (it != m_map.end() && it->first < end) {
        const uint64_t last = uint64_t(it->first) + it->second.size();
        if (last > end) {
            // Its part from end on stays, as an extent of its own.
            std::vector<uint8_t> rest(it->second.begin() + (end - it->first), it->second.end());
            m_bytes -= it->second.size() - rest.size();
            m_map.erase(it);
            m_map.emplace(end, std::move(rest));
            return;
        }
        it = Drop(it);
    }
}

void CEXTENTS::Cut(uint32_t from, uint32_t to)
{
    if (from >= to) return;
    auto it = Holder(from);
    while (it != m_map.end() && it->first < to) {
        std::vector<uint8_t>& v = it->second;
        const uint64_t start = it->first, end = start + v.size();
        if (end > to) {
            std::vector<uint8_t> tail(v.begin() + (to - start), v.end());
            m_bytes += tail.size();
            m_map.emplace_hint(std::next(it), to, std::move(tail));
        }
        if (start < from) {
            m_bytes -= v.size() - (from - start);
            v.resize(size_t(from - start));
            ++it;
        } else {
            it = Drop(it);
        }
    }
}

void CEXTENTS::Clear()
{
    if (m_spares)
        for (auto& e : m_map) m_spares->Give(std::move(e.second));
    m_map.clear();
    m_bytes = 0;
}

void CRANGES::Add(uint32_t addr, uint32_t len)
{
    if (len == 0) return;
    uint64_t lo = addr, hi = uint64_t(addr) + len;
    auto it = m_map.upper_bound(addr);
    if (it != m_map.begin() && std::prev(it)->second >= lo) --it;
    while (it != m_map.end() && it->first <= hi) {
        lo = std::min<uint64_t>(lo, it->first);
        hi = std::max<uint64_t>(hi, it->second);
        m_bytes -= it->second - it->first;
        it = m_map.erase(it);
    }
    m_map.emplace_hint(it, uint32_t(lo), uint32_t(hi));
    m_bytes += hi - lo;
}

void CRANGES::Trim(uint32_t len)
{
    for (auto it = m_map.lower_bound(len); it != m_map.end();) {
        m_bytes -= it->second - it->first;
        it = m_map.erase(it);
    }
    if (!m_map.empty() && m_map.rbegin()->second > len) {
        m_bytes -= m_map.rbegin()->second - len;
        m_map.rbegin()->second = len;
    }
}

bool CRANGES::Remove(uint32_t addr, uint32_t len)
{
    if (len == 0) return false;
    bool removed = false;
    const uint64_t lo = addr, hi = uint64_t(addr) + len;
    auto it = m_map.upper_bound(addr);
    if (it != m_map.begin() && std::prev(it)->second > lo) --it;
    while (it != m_map.end() && it->first < hi) {
        const uint32_t from = it->first, to = it->second;
        removed = true;
        it = m_map.erase(it);
        m_bytes -= to - from;
        if (from < lo) {
            m_map.emplace(from, uint32_t(lo));
            m_bytes += lo - from;
        }
        if (to > hi) {
            it = m_map.emplace(uint32_t(hi), to).first, ++it;
            m_bytes += to - hi;
        }
    }
    return removed;
}

} // namespace VodexCore::VodexFile
