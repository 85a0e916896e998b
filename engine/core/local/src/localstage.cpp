// A growth staged ahead of the change that makes it (localio.h, StageGrowth):
// the bytes the growth will move, and the zeros it will leave, logged a
// slice per commit beforehand, so that the growth's own commit logs only
// what changed since (locallog.cpp tells how the log holds them aside).
#include "localstage.h"

#include <algorithm>
#include <cstring>

#include "extents.h"
#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localio.h"

namespace VodexCore::VodexFile {

using LocalFormat::PAGE;

namespace {
// Staged bytes go in pieces of this size: the spare buffers take them back.
const uint32_t kStagePiece = 64 * 1024;
// A log grown past this while a growth is staged (it cannot be emptied
// before the growth applies the stage) gives the stage up.
const uint32_t kStageLogMax = 512 * 1024 * 1024;
const uint8_t kZeros[kStagePiece] = {};
// A page written again within this many commits of being staged again is
// left to the growth's own record.
const uint32_t kHot = 8;

// Staged bytes into the stage's set, joined to a staged extent they touch
// while the two stay within a piece: commits stage a few kilobytes each,
// and the growth's commit hands the set over an extent at a time (a map
// node each, some 13000 for a million records' index area in small pieces).
void StageAdd(CEXTENTS& bytes, std::vector<uint8_t>& joined, uint32_t addr, const uint8_t* buf, uint32_t len)
{
    const CEXTENTS::MAP& map = bytes.Map();
    auto next = map.lower_bound(addr);
    uint32_t from = addr, to = addr + len;
    const std::vector<uint8_t>* below = nullptr;
    const std::vector<uint8_t>* above = nullptr;
    if (next != map.begin()) {
        const auto prev = std::prev(next);
        if (prev->first + prev->second.size() == addr && prev->second.size() + len <= kStagePiece) {
            below = &prev->second;
            from = prev->first;
        }
    }
    if (next != map.end() && next->first == to && next->second.size() + (to - from) <= kStagePiece) {
        above = &next->second;
        to += uint32_t(above->size());
    }
    if (!below && !above) {
        bytes.Add(addr, buf, len);
        return;
    }
    joined.resize(to - from);
    uint8_t* out = joined.data();
    if (below) out = std::copy(below->begin(), below->end(), out);
    out = std::copy(buf, buf + len, out);
    if (above) std::copy(above->begin(), above->end(), out);
    bytes.Add(from, joined.data(), to - from);
}

} // namespace

bool CLOCALFILE::StageMatches(uint32_t low, uint32_t oldLen, uint32_t newLen) const
{
    return m_stage && !m_stage->apply && m_stage->oldLen == oldLen && m_stage->newLen == newLen &&
           low <= m_stage->low;
}

void CLOCALFILE::ReadHeld(uint32_t addr, uint8_t* buf, uint32_t len)
{
    // Pages written lately wait whole in the pending or the logged writes;
    // the file is read for the others.
    if (m_pending->Covers(addr, len)) {
        m_pending->Patch(addr, buf, len);
    } else if (m_committed->Covers(addr, len)) {
        m_committed->Patch(addr, buf, len);
        m_pending->Patch(addr, buf, len);
    } else {
        ReadAt(addr, buf, len, false);
    }
}

bool CLOCALFILE::StageReady(uint32_t low, uint32_t oldLen, uint32_t newLen) const
{
    return StageMatches(low, oldLen, newLen) && !m_stage->restage && m_stage->logZeros.Empty() &&
           m_stage->logBytes.Empty();
}

void CLOCALFILE::StageCancel()
{
    // Once applied, the staged bytes wait among the pending writes for the
    // record that says so: only that record ends the stage.
    if (m_stage && !m_stage->apply) m_stage.reset();
}

void CLOCALFILE::StageDirty(uint32_t addr, uint32_t len)
{
    if (m_stage && !m_stage->apply && m_stage->clean.Remove(addr, len)) m_stage->fresh.Add(addr, len);
}

uint64_t CLOCALFILE::StageLacks(uint32_t low, uint32_t oldLen, uint32_t newLen, uint32_t zeroEnd) const
{
    const uint64_t all = uint64_t(oldLen - low) + (zeroEnd > low ? zeroEnd - low : 0);
    if (!StageMatches(low, oldLen, newLen)) return all;
    const STAGE& s = *m_stage;
    return all - std::min<uint64_t>(all, s.clean.Bytes() + (s.zeroTo - s.zeroFrom));
}

void CLOCALFILE::StageGrowth(uint32_t low, uint32_t oldLen, uint32_t newLen, uint32_t zeroEnd, size_t budget,
                             bool usedSpace)
{
    if (!m_log || !m_deferred || newLen <= oldLen || low >= oldLen) return;
    if (m_stage && m_stage->apply) return; // the growth is made, its commit not yet logged
    if (m_logPos > kStageLogMax) {
        StageCancel();
        return;
    }
    if (!StageMatches(low, oldLen, newLen)) {
        std::unique_ptr<STAGE> s(new STAGE);
        s->oldLen = oldLen;
        s->newLen = newLen;
        s->low = s->zeroFrom = s->zeroTo = s->cursor = s->areaLow = low;
        s->zeroEnd = std::max(low, zeroEnd);
        s->bytes.UseSpares(m_spares.get());
        m_stage = std::move(s);
    }
    STAGE& s = *m_stage;
    // Deletes and rewrites made while a stage waits would otherwise log a
    // slice each (four times a delete's own record), however long the
    // growth stays away.
    if (!usedSpace && s.Passed(low, newLen)) return;
    const uint32_t d = s.Delta();
    ++s.commits;
    std::vector<uint8_t>& buf = m_stageBuf;
    // The area's bytes at [at, at + n): the change's own from its pending
    // writes, others read.
    auto stage = [&](uint32_t at, uint32_t n) {
        buf.resize(n);
        ReadHeld(at, buf.data(), n);
        StageAdd(s.bytes, s.joined, at + d, buf.data(), n);
        s.logBytes.Add(at + d, n);
        s.clean.Add(at, n);
    };
    size_t done = 0;
    try {
        // The staged pages written since, again, while the pending writes
        // hold them; not those staged again lately: pages written by nearly
        // every change (the roots, the last leaf of a counter) would be
        // logged twice each time, and go with the growth instead. Within
        // the slice: those left wait for the next commits.
        uint32_t reached = 0; // the fresh bytes below it are taken
        for (const auto& r : s.fresh.Map()) {
            for (uint32_t p = r.first - r.first % PAGE; p < std::min(r.second, oldLen) && done < budget;
                 p += PAGE) {
                const uint32_t from = std::max(p, r.first), to = std::min(p + PAGE, r.second);
                uint32_t& last = s.RestagedAt(p);
                if ((last && s.commits - last < kHot) || !m_pending->Covers(from, to - from)) {
                    s.cooling.Add(from, to - from);
                } else {
                    last = s.commits;
                    stage(from, to - from);
                    done += to - from;
                }
                reached = to;
            }
            if (done >= budget) break;
        }
        if (done < budget)
            s.fresh.Clear();
        else
            s.fresh.Remove(0, reached);
        // Those left aside are staged once they were not written for a while
        // (or at the next commit, when the pending writes did not hold them).
        std::vector<std::pair<uint32_t, uint32_t>> cooled;
        for (const auto& r : s.cooling.Map())
            for (uint32_t p = r.first - r.first % PAGE; p < r.second; p += PAGE) {
                const uint32_t from = std::max(p, r.first), to = std::min(p + PAGE, r.second);
                const uint32_t last = s.RestagedAt(p);
                if (!last || s.commits - last >= kHot) cooled.emplace_back(from, to);
            }
        for (const auto& c : cooled) {
            if (done >= budget) break;
            s.cooling.Remove(c.first, c.second - c.first);
            s.RestagedAt(c.first - c.first % PAGE) = s.commits;
            stage(c.first, c.second - c.first);
            done += c.second - c.first;
        }
        // The zeros before the area's bytes: those staged later go over any
        // that land where the zeros are (the area grows down while it waits).
        while (done < budget && s.zeroTo < s.zeroEnd) {
            const uint32_t n = std::min<uint32_t>(s.zeroEnd - s.zeroTo, kStagePiece);
            StageAdd(s.bytes, s.joined, s.zeroTo, kZeros, n);
            s.logZeros.Add(s.zeroTo, n);
            s.zeroTo += n;
            done += n;
        }
        if (s.zeroTo < s.zeroEnd) return;
        // The area took pages below itself since the stage began: the zeros
        // the growth leaves start lower, and no staged page goes there as
        // long as they stay below where the moved area will begin.
        while (done < budget && low < s.zeroFrom && s.zeroFrom <= newLen - (oldLen - low)) {
            const uint32_t n = std::min(kStagePiece, s.zeroFrom - low);
            s.zeroFrom -= n;
            StageAdd(s.bytes, s.joined, s.zeroFrom, kZeros, n);
            s.logZeros.Add(s.zeroFrom, n);
            done += n;
        }
        // Those pages themselves, top down: written by the changes, so
        // mostly still waiting in memory.
        while (done < budget && low < s.areaLow) {
            const uint32_t n = std::min(kStagePiece, s.areaLow - low);
            s.areaLow -= n;
            stage(s.areaLow, n);
            done += n;
        }
        // Then one pass over the area as it was, skipping what is staged.
        uint32_t at = s.cursor;
        while (done < budget && at < oldLen) {
            const CRANGES::MAP& clean = s.clean.Map();
            auto next = clean.upper_bound(at);
            if (next != clean.begin() && std::prev(next)->second > at) {
                at = std::prev(next)->second; // staged and unchanged
                continue;
            }
            const uint32_t gapEnd = next == clean.end() ? oldLen : std::min(oldLen, next->first);
            const uint32_t n = uint32_t(std::min<size_t>({gapEnd - at, budget - done, kStagePiece}));
            stage(at, n);
            at += n;
            done += n;
        }
        s.cursor = at;
    } catch (...) {
        // Staging is only ahead of time: the growth moves everything itself.
        StageCancel();
    }
}

void CLOCALFILE::MoveStaged(uint32_t low, uint32_t oldLen, uint32_t zeroEnd)
{
    STAGE& s = *m_stage;
    const uint32_t d = s.Delta();
    try {
        // What was not staged or changed since, listed before anything is
        // written (the writes below change what counts as clean).
        std::vector<std::pair<uint32_t, uint32_t>> moved;
        uint32_t at = low;
        for (const auto& r : s.clean.Map()) {
            if (r.second <= at) continue;
            if (r.first >= oldLen) break;
            if (r.first > at) moved.emplace_back(at, r.first);
            at = std::max(at, r.second);
        }
        if (at < oldLen) moved.emplace_back(at, oldLen);
        // Top down, so that no byte is overwritten before it moved.
        std::vector<uint8_t>& buf = m_stageBuf;
        for (auto r = moved.rbegin(); r != moved.rend(); ++r) {
            s.bytes.Cut(r->first + d, r->second + d);
            for (uint32_t top = r->second; top > r->first;) {
                const uint32_t n = std::min(kStagePiece, top - r->first);
                buf.resize(n);
                ReadHeld(top - n, buf.data(), n);
                WriteAt(top - n + d, buf.data(), n);
                top -= n;
            }
        }
        // The zeros not staged: below the stage's (the area grew down) and
        // past them.
        const uint32_t lowEnd = std::min(zeroEnd, s.zeroFrom);
        if (lowEnd > low) WriteZeros(low, lowEnd - low);
        const uint32_t highFrom = std::max(low, s.zeroTo);
        if (zeroEnd > highFrom) WriteZeros(highFrom, zeroEnd - highFrom);
    } catch (...) {
        StageCancel();
        throw;
    }
}

void CLOCALFILE::ApplyStaged()
{
    STAGE& s = *m_stage;
    if (s.bytes.Empty()) {
        s.apply = true;
        return;
    }
    // The pending writes where the staged bytes go below the old end (a
    // failure cuts the rest with the length), kept to put back.
    const uint32_t from = s.bytes.Map().begin()->first, to = std::max(from, s.oldLen);
    CEXTENTS before;
    for (const auto& e : m_pending->Map())
        if (e.first < to && e.first + e.second.size() > from)
            before.Add(e.first, e.second.data(), uint32_t(e.second.size()));
    try {
        s.applied = s.bytes.Bytes();
        m_pending->TakeAll(s.bytes);
    } catch (...) {
        try {
            m_pending->Cut(from, to);
            m_pending->TakeAll(before);
        } catch (...) {
        }
        StageCancel();
        throw;
    }
    s.apply = true;
    s.clean.Clear();
}

} // namespace VodexCore::VodexFile
