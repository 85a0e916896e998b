// Positioned I/O of the local back-end through the file layer: the block
// cache, the pending writes of a base and the undo journal (localio.h; the
// redo log is in locallog.cpp).
#include "vodex/core/localio.h"

#include <algorithm>
#include <cstring>

#include "blockcache.h"
#include "gxcore/failinfo.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace VodexCore::VodexFile {

namespace {
const short kShortWrite = -111;         // not enough disk space
const uint32_t kApplyRun = 1024 * 1024; // neighbouring extents gathered per write
} // namespace

void LocalFail(short code)
{
    throw GXCore::FAILINFO(code, code);
}

void LocalCheck(short code)
{
    if (code != 0) LocalFail(code);
}

CLOCALFILE::CLOCALFILE() = default;

CLOCALFILE::~CLOCALFILE()
{
    Close();
}

void CLOCALFILE::OpenHandle(const char* path)
{
    HANDLE h = nullptr;
    LocalCheck(FileOpen(path, &h, FILEOPEN_EXCLUSIVE));
    m_handle = h;
    m_scratch = false;
    m_cache.reset(new CBLOCKCACHE);
}

void CLOCALFILE::Open(const char* path)
{
    OpenHandle(path);
    try {
        LogOpen(path); // replays what a stopped process left
    } catch (...) {
        m_log = nullptr;
        m_cache.reset();
        FileClose(m_handle);
        m_handle = nullptr;
        throw;
    }
    m_deferred = true;
}

void CLOCALFILE::Create(const char* path, uint32_t type, uint32_t creator)
{
    LocalCheck(FileCreate(path, type, creator));
    OpenHandle(path);
}

void CLOCALFILE::OpenScratch()
{
    HANDLE h = nullptr;
    LocalCheck(FileOpenTmp(m_path, &h));
    m_handle = h;
    m_scratch = true;
    m_cache.reset(new CBLOCKCACHE);
}

short CLOCALFILE::Close()
{
    if (!m_handle) return 0;
    short r = 0;
    if (m_deferred) {
        try {
            Commit();
        } catch (const GXCore::FAILINFO& f) {
            r = f.GetErreur();
        } catch (const std::bad_alloc&) {
            r = -108; // not enough memory
        }
        short l = LogClose();
        if (r == 0) r = l;
    }
    m_deferred = false;
    m_pending.clear();
    m_cache.reset();
    HANDLE h = m_handle;
    m_handle = nullptr;
    short c = m_scratch ? FileCloseTmp(m_path, h) : FileClose(h);
    return r ? r : c;
}

// ---- reads -------------------------------------------------------------------

void CLOCALFILE::RawRead(uint32_t addr, void* buf, uint32_t len)
{
    DWORD got = 0;
    LocalCheck(FileReadAt(m_handle, addr, buf, len, &got));
    if (got != len) LocalFail(VXFILE_ERR_EOF); // not expected: the layer reports it already
}

void CLOCALFILE::ReadAt(uint32_t addr, void* buf, uint32_t len, bool cached)
{
    if (len == 0) return;
    uint8_t* out = static_cast<uint8_t*>(buf);
    if (!cached || !m_cache || len > CBLOCKCACHE::BLOCK) {
        RawRead(addr, out, len);
    } else {
        uint32_t at = addr, left = len;
        uint8_t* to = out;
        while (left) {
            const uint32_t b = at / CBLOCKCACHE::BLOCK, off = at % CBLOCKCACHE::BLOCK;
            const uint32_t n = std::min(left, CBLOCKCACHE::BLOCK - off);
            CBLOCKCACHE::SLOT& s = m_cache->SlotOf(b);
            if (!m_cache->Has(b)) {
                s.used = false;
                s.data.resize(CBLOCKCACHE::BLOCK);
                DWORD got = 0;
                short code =
                    FileReadAt(m_handle, b * CBLOCKCACHE::BLOCK, s.data.data(), CBLOCKCACHE::BLOCK, &got);
                if (code != 0 && code != VXFILE_ERR_EOF) LocalFail(code);
                s.block = b;
                s.len = got;
                s.used = true;
            }
            if (off + n > s.len) LocalFail(VXFILE_ERR_EOF); // past the end of the file
            memcpy(to, &s.data[off], n);
            at += n;
            to += n;
            left -= n;
        }
    }
    if (!m_pending.empty()) PendingPatch(addr, out, len);
}

// ---- writes ------------------------------------------------------------------

void CLOCALFILE::RawWrite(uint32_t addr, const void* buf, uint32_t len)
{
    DWORD put = 0;
    short code = FileWriteAt(m_handle, addr, buf, len, &put);
    // Whatever reached the file, the cache must not keep the old bytes.
    if (m_cache) {
        if (code == 0 && put == len)
            m_cache->Update(addr, static_cast<const uint8_t*>(buf), len);
        else
            m_cache->Clear();
    }
    LocalCheck(code);
    if (put != len) LocalFail(kShortWrite); // the layer does not report a short write
}

void CLOCALFILE::Put(uint32_t addr, const void* buf, uint32_t len)
{
    if (m_deferred)
        PendingAdd(addr, static_cast<const uint8_t*>(buf), len);
    else
        RawWrite(addr, buf, len);
}

void CLOCALFILE::WriteAt(uint32_t addr, const void* buf, uint32_t len)
{
    if (len == 0) return;
    if (m_journal) Note(addr, len);
    Put(addr, buf, len);
}

void CLOCALFILE::WriteUnjournaled(uint32_t addr, const void* buf, uint32_t len)
{
    if (len) Put(addr, buf, len);
}

void CLOCALFILE::WriteZeros(uint32_t addr, uint32_t len)
{
    static const uint8_t zeros[4096] = {};
    while (len) {
        uint32_t n = len < sizeof zeros ? len : uint32_t(sizeof zeros);
        WriteAt(addr, zeros, n);
        addr += n;
        len -= n;
    }
}

void CLOCALFILE::SetLength(uint32_t len)
{
    if (m_cache) m_cache->Clear();
    LocalCheck(FileSetEOF(m_handle, len));
    PendingTrim(len);
}

uint32_t CLOCALFILE::GetLength()
{
    DWORD size = 0;
    LocalCheck(FileSetPosEOF(m_handle, &size));
    if (!m_pending.empty()) {
        const auto& last = *m_pending.rbegin();
        size = std::max<DWORD>(size, last.first + uint32_t(last.second.size()));
    }
    return size;
}

void CLOCALFILE::Flush()
{
    LocalCheck(FileFlush(m_handle));
}

void CLOCALFILE::Commit()
{
    if (!m_deferred) {
        Flush();
        return;
    }
    if (m_pending.empty()) return; // everything written is durable already
    if (!m_log) {
        PendingApply();
        Flush();
        return;
    }
    // The changes are durable once the log has them; a failure after that
    // is still reported (the disk is failing), and what did not reach the
    // base stays pending for the next commit or the next open's replay.
    LogAppend();
    PendingApply();
    LogCheckpoint();
}

// ---- pending writes ----------------------------------------------------------

void CLOCALFILE::PendingAdd(uint32_t addr, const uint8_t* buf, uint32_t len)
{
    const uint64_t end = uint64_t(addr) + len;
    auto it = m_pending.upper_bound(addr);
    if (it != m_pending.begin()) {
        auto prev = std::prev(it);
        if (uint64_t(prev->first) + prev->second.size() > addr) it = prev;
    }
    // The usual case: a range written again inside one extent.
    if (it != m_pending.end() && it->first <= addr && uint64_t(it->first) + it->second.size() >= end) {
        memcpy(&it->second[addr - it->first], buf, len);
        return;
    }
    // Otherwise one extent replaces the write and those it overlaps.
    uint32_t lo = addr;
    uint64_t hi = end;
    auto last = it;
    while (last != m_pending.end() && last->first < end) {
        lo = std::min(lo, last->first);
        hi = std::max<uint64_t>(hi, uint64_t(last->first) + last->second.size());
        ++last;
    }
    std::vector<uint8_t> merged(size_t(hi - lo));
    for (auto k = it; k != last; ++k) memcpy(&merged[k->first - lo], k->second.data(), k->second.size());
    memcpy(&merged[addr - lo], buf, len);
    m_pending.erase(it, last);
    m_pending.emplace(lo, std::move(merged));
}

void CLOCALFILE::PendingPatch(uint32_t addr, uint8_t* buf, uint32_t len) const
{
    const uint64_t end = uint64_t(addr) + len;
    auto it = m_pending.upper_bound(addr);
    if (it != m_pending.begin()) --it;
    for (; it != m_pending.end() && it->first < end; ++it) {
        const uint64_t from = it->first, to = from + it->second.size();
        if (to <= addr) continue;
        const uint64_t lo = std::max<uint64_t>(from, addr), hi = std::min(to, end);
        memcpy(buf + (lo - addr), &it->second[lo - from], size_t(hi - lo));
    }
}

void CLOCALFILE::PendingTrim(uint32_t len)
{
    auto it = m_pending.lower_bound(len);
    m_pending.erase(it, m_pending.end());
    if (m_pending.empty()) return;
    auto& last = *m_pending.rbegin();
    if (uint64_t(last.first) + last.second.size() > len) last.second.resize(len - last.first);
}

void CLOCALFILE::PendingApply()
{
    std::vector<uint8_t> run;
    auto it = m_pending.begin();
    while (it != m_pending.end()) {
        auto next = std::next(it);
        uint64_t end = uint64_t(it->first) + it->second.size();
        size_t total = it->second.size();
        while (next != m_pending.end() && next->first == end && total + next->second.size() <= kApplyRun) {
            end += next->second.size();
            total += next->second.size();
            ++next;
        }
        if (std::next(it) == next) {
            RawWrite(it->first, it->second.data(), uint32_t(total));
        } else {
            run.clear();
            for (auto k = it; k != next; ++k) run.insert(run.end(), k->second.begin(), k->second.end());
            RawWrite(it->first, run.data(), uint32_t(total));
        }
        it = m_pending.erase(it, next);
    }
}

// ---- undo journal ------------------------------------------------------------

void CLOCALFILE::Note(uint32_t addr, uint32_t len)
{
    if (addr >= m_limit) return;
    if (len > m_limit - addr) len = m_limit - addr;
    if (JournalHas(addr, len)) return;
    const size_t at = m_images.size();
    m_images.resize(at + len);
    try {
        ReadAt(addr, &m_images[at], len);
    } catch (...) {
        m_images.resize(at);
        throw;
    }
    m_undo.push_back({addr, len, at});
}

bool CLOCALFILE::JournalHas(uint32_t addr, uint32_t len) const
{
    // A range already recorded whole keeps its first before-image; the
    // latest entries are the likeliest.
    for (auto u = m_undo.rbegin(); u != m_undo.rend(); ++u)
        if (addr >= u->pos && uint64_t(addr) + len <= uint64_t(u->pos) + u->len) return true;
    return false;
}

void CLOCALFILE::JournalAdd(uint32_t addr, const void* before, uint32_t len)
{
    const size_t at = m_images.size();
    m_images.resize(at + len);
    memcpy(&m_images[at], before, len);
    m_undo.push_back({addr, len, at});
}

void CLOCALFILE::JournalStart()
{
    m_undo.clear();
    m_images.clear();
    m_limit = 0xFFFFFFFFu;
    m_journal = true;
}

void CLOCALFILE::JournalStop()
{
    m_journal = false;
    m_undo.clear();
    m_images.clear();
}

void CLOCALFILE::JournalDrop(size_t mark)
{
    if (mark >= m_undo.size()) return;
    m_images.resize(m_undo[mark].at);
    m_undo.resize(mark);
}

bool CLOCALFILE::JournalUndo(size_t mark) noexcept
{
    bool ok = true;
    while (m_undo.size() > mark) {
        const UNDO u = m_undo.back();
        try {
            Put(u.pos, &m_images[u.at], u.len);
        } catch (...) {
            ok = false;
        }
        m_undo.pop_back();
        m_images.resize(u.at);
    }
    return ok;
}

} // namespace VodexCore::VodexFile
