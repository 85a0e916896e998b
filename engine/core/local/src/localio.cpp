// Positioned I/O of the local back-end through the file layer: the block
// cache, the pending writes of a base and the undo journal (localio.h; the
// redo log is in locallog.cpp).
#include "localio.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "baseflush.h"
#include "blockcache.h"
#include "extents.h"
#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localstage.h"
#include "vodex/core/pagecache.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace VodexCore::VodexFile {

namespace {
const uint32_t kApplyRun = 1024 * 1024; // neighbouring extents gathered per write
const uint32_t kApplyGap = 16 * 1024;   // widest stretch of the file taken in between
} // namespace

void LocalCheck(short code)
{
    if (code != 0) GXCore::ThrowFail(code);
}

void CFILEHANDLE::Reset(HANDLE h) noexcept
{
    if (m_h) FileClose(m_h);
    m_h = h;
}

CLOCALFILE::CLOCALFILE()
    : m_spares(new CSPARES), m_pending(new CEXTENTS), m_logged(new CRANGES), m_committed(new CEXTENTS),
      m_flusher(new CBASEFLUSHER)
{
    m_pending->UseSpares(m_spares.get());
    m_committed->UseSpares(m_spares.get());
}

CLOCALFILE::~CLOCALFILE()
{
    Close();
}

void CLOCALFILE::OpenHandle(const char* path)
{
    HANDLE h = nullptr;
    LocalCheck(FileOpen(path, &h, FILEOPEN_EXCLUSIVE));
    m_handle.Reset(h);
    m_scratch = false;
    m_cache.reset(new CBLOCKCACHE);
}

void CLOCALFILE::Open(const char* path)
{
    OpenHandle(path);
    try {
        m_length = m_fileLen = GetLength();
        m_deferred = true;
        LogOpen(path); // replays what a stopped process left
    } catch (...) {
        // A refused or failed replay leaves both files as they were.
        m_deferred = false;
        m_pending->Clear();
        m_logged->Clear();
        m_committed->Clear();
        m_log.Reset();
        m_flusher->Stop();
        m_flight.clear();
        m_cache.reset();
        m_handle.Reset();
        throw;
    }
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
    m_handle.Reset(h);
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
            r = VodexCore::GXERR_NOMEMORY;
        }
        short l = LogClose();
        if (r == 0) r = l;
    }
    m_deferred = false;
    m_draining = false;
    m_endWaits = 0;
    m_flusher->Stop(); // a slice left in flight by a failed drain: the log keeps it
    m_flight.clear();
    m_logActive = 0;
    m_indexArea = 0;
    m_stage.reset();
    m_pending->Clear();
    m_logged->Clear();
    m_committed->Clear();
    *m_spares = CSPARES();
    m_cache.reset();
    HANDLE h = m_handle.Release();
    short c = m_scratch ? FileCloseTmp(m_path, h) : FileClose(h);
    return r ? r : c;
}

// ---- reads -------------------------------------------------------------------

void CLOCALFILE::RawRead(uint32_t addr, void* buf, uint32_t len)
{
    DWORD got = 0;
    LocalCheck(FileReadAt(m_handle, addr, buf, len, &got));
    if (got != len) GXCore::ThrowFail(VXFILE_ERR_EOF); // not expected: the layer reports it already
}

bool CLOCALFILE::Waiting(uint32_t addr, uint32_t len) const
{
    if (m_committed->Empty() && m_pending->Empty()) return false;
    uint64_t pos = addr;
    const uint64_t end = uint64_t(addr) + len;
    while (pos < end) {
        // The farthest either set reaches from an extent holding pos.
        uint64_t reach = pos;
        for (const CEXTENTS* e : {m_committed.get(), m_pending.get()}) {
            auto it = e->Map().upper_bound(uint32_t(pos));
            if (it == e->Map().begin()) continue;
            --it;
            reach = std::max<uint64_t>(reach, uint64_t(it->first) + it->second.size());
        }
        if (reach == pos) return false;
        pos = reach;
    }
    return true;
}

void CLOCALFILE::ReadVia(uint32_t addr, void* buf, uint32_t len, VIA via)
{
    if (len == 0) return;
    uint8_t* out = static_cast<uint8_t*>(buf);
    // Bytes the waiting writes hold whole (a page or a record written since
    // the last checkpoint reached them, a before-image of this change's own
    // new pages) come from memory alone: the file is not read for them.
    const bool held = Waiting(addr, len);
    if (m_deferred && uint64_t(addr) + len > m_fileLen) {
        // A base grown since the last checkpoint: zeros up to its new length,
        // under the pending writes.
        if (uint64_t(addr) + len > m_length) GXCore::ThrowFail(VXFILE_ERR_EOF);
        const uint32_t below = addr < m_fileLen ? m_fileLen - addr : 0;
        if (below && !held) ReadFile(addr, out, below, via);
        memset(out + below, 0, len - below);
    } else if (!held) {
        ReadFile(addr, out, len, via);
    }
    for (const auto& slice : m_flight) slice->Patch(addr, out, len);
    if (!m_committed->Empty()) m_committed->Patch(addr, out, len);
    if (!m_pending->Empty()) m_pending->Patch(addr, out, len);
}

void CLOCALFILE::ReadCommitted(uint32_t addr, uint8_t* out, uint32_t len)
{
    const uint32_t below = addr < m_fileLen ? std::min(len, m_fileLen - addr) : 0;
    if (below) ReadFile(addr, out, below, VIA::BLOCKS);
    memset(out + below, 0, len - below);
    for (const auto& slice : m_flight) slice->Patch(addr, out, len);
    m_committed->Patch(addr, out, len);
}

void CLOCALFILE::ReadFile(uint32_t addr, uint8_t* out, uint32_t len, VIA via)
{
    if (m_cache && via == VIA::BRANCHES && addr % CBLOCKCACHE::PAGE + len <= CBLOCKCACHE::PAGE) {
        ReadBranch(addr, out, len);
        return;
    }
    if (via != VIA::BLOCKS || !m_cache || len > CBLOCKCACHE::BLOCK) {
        RawRead(addr, out, len);
        return;
    }
    auto& blocks = m_cache->blocks;
    while (len) {
        const uint32_t b = addr / CBLOCKCACHE::BLOCK, off = addr % CBLOCKCACHE::BLOCK;
        const uint32_t n = std::min(len, CBLOCKCACHE::BLOCK - off);
        auto* s = blocks.Find(b);
        if (!s) {
            s = &blocks.Take(b);
            DWORD got = 0;
            short code = FileReadAt(m_handle, b * CBLOCKCACHE::BLOCK, s->data, CBLOCKCACHE::BLOCK, &got);
            if (code != 0 && code != VXFILE_ERR_EOF) GXCore::ThrowFail(code);
            s->len = got;
            s->used = true;
        }
        if (off + n > s->len) GXCore::ThrowFail(VXFILE_ERR_EOF); // past the end of the file
        memcpy(out, &s->data[off], n);
        addr += n;
        out += n;
        len -= n;
    }
}

void CLOCALFILE::ReadBranch(uint32_t addr, uint8_t* out, uint32_t len)
{
    auto& pages = m_cache->pages;
    const uint32_t p = addr / CBLOCKCACHE::PAGE, off = addr % CBLOCKCACHE::PAGE;
    if (const auto* s = pages.Find(p)) {
        if (off + len > s->len) GXCore::ThrowFail(VXFILE_ERR_EOF);
        memcpy(out, s->data + off, len);
        return;
    }
    // A whole page inside the file, or just the bytes asked for.
    if (uint64_t(p + 1) * CBLOCKCACHE::PAGE > m_fileLen) {
        RawRead(addr, out, len);
        return;
    }
    uint8_t page[CBLOCKCACHE::PAGE];
    RawRead(p * CBLOCKCACHE::PAGE, page, CBLOCKCACHE::PAGE);
    memcpy(out, page + off, len);
    if (page[LocalFormat::PG_KIND] != LocalFormat::PGKIND_BRANCH) return;
    auto& s = pages.Take(p);
    memcpy(s.data, page, CBLOCKCACHE::PAGE);
    s.len = CBLOCKCACHE::PAGE;
    s.used = true;
}

// ---- writes ------------------------------------------------------------------

void CLOCALFILE::RawWrite(uint32_t addr, const void* buf, uint32_t len)
{
    DWORD put = 0;
    m_unflushed = true;
    short code = FileWriteAt(m_handle, addr, buf, len, &put);
    // Whatever reached the file, the cache must not keep the old bytes.
    if (m_cache) {
        if (code == 0 && put == len)
            m_cache->Update(addr, static_cast<const uint8_t*>(buf), len);
        else
            m_cache->Clear();
    }
    LocalCheck(code);
    if (put != len) GXCore::ThrowFail(GXERR_DISKFULL); // the layer does not report a short write
    if (addr + len > m_fileLen) {
        m_fileLen = addr + len;
        if (m_cache) m_cache->Grew(m_fileLen);
    }
    if (m_fileLen > m_length) m_length = m_fileLen;
}

void CLOCALFILE::Put(uint32_t addr, const void* buf, uint32_t len)
{
    if (m_deferred) {
        if (m_stage) StageDirty(addr, len);
        m_pending->Add(addr, static_cast<const uint8_t*>(buf), len);
        if (m_log) m_logged->Add(addr, len);
    } else {
        RawWrite(addr, buf, len);
    }
}

void CLOCALFILE::WriteRuns(uint32_t addr, const uint8_t* page, uint32_t len, const PAGERUN* runs, size_t n)
{
    if (!m_deferred || !m_log) {
        for (size_t k = 0; k < n; ++k)
            if (runs[k].at < runs[k].end && runs[k].end <= len)
                Put(addr + runs[k].at, page + runs[k].at, uint32_t(runs[k].end - runs[k].at));
        return;
    }
    // The bytes outside the runs are the file's already: in the base they
    // cost nothing, in the log they would.
    if (m_stage) StageDirty(addr, len);
    m_pending->Add(addr, page, len);
    for (size_t k = 0; k < n; ++k)
        if (runs[k].at < runs[k].end && runs[k].end <= len)
            m_logged->Add(addr + runs[k].at, uint32_t(runs[k].end - runs[k].at));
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
    static const uint8_t zeros[64 * 1024] = {}; // pieces large enough for the spare buffers
    while (len) {
        uint32_t n = len < sizeof zeros ? len : uint32_t(sizeof zeros);
        WriteAt(addr, zeros, n);
        addr += n;
        len -= n;
    }
}

void CLOCALFILE::SetLength(uint32_t len)
{
    if (m_stage && m_stage->newLen != len) StageCancel(); // another growth
    // A slice in flight may reach past a shorter length: it lands first.
    if (len < m_length && !m_flight.empty()) Collect(SIZE_MAX);
    m_pending->Trim(len);
    m_logged->Trim(len);
    m_committed->Trim(len);
    // A base grows with the writes that fill the new space: a stop before
    // they are logged leaves its file as it was.
    if (m_deferred && len >= m_fileLen) {
        m_length = len;
        return;
    }
    if (m_cache) m_cache->Clear();
    LocalCheck(FileSetEOF(m_handle, len));
    m_length = m_fileLen = len;
}

uint32_t CLOCALFILE::GetLength()
{
    if (m_deferred) return std::max<uint32_t>({m_length, m_pending->End(), m_committed->End()});
    DWORD size = 0;
    LocalCheck(FileSetPosEOF(m_handle, &size));
    return size;
}

void CLOCALFILE::Flush()
{
    LocalCheck(FileFlush(m_handle));
    m_unflushed = false;
}

void CLOCALFILE::HandSlice(uint32_t from, size_t budget)
{
    auto slice = std::make_unique<CEXTENTS>();
    slice->UseSpares(m_spares.get());
    m_committed->TakeFrom(from, budget, kApplyRun, kApplyGap, *slice);
    if (slice->Empty()) return;
    m_length = std::max(m_length, slice->End());
    if (m_flusher->Hand(m_handle, slice.get(), kApplyRun, kApplyGap)) {
        m_flight.push_back(std::move(slice));
        return;
    }
    try {
        Drain(*slice, from);
        Flush();
    } catch (...) {
        slice->TakeAll(*m_committed); // what did not reach the base, under the newer writes
        m_committed.swap(slice);
        throw;
    }
}

void CLOCALFILE::Collect(size_t wait)
{
    short code = 0;
    for (size_t n = 0; !m_flight.empty() && m_flusher->Collect(n < wait, &code); ++n) {
        std::unique_ptr<CEXTENTS> slice = std::move(m_flight.front());
        m_flight.pop_front();
        if (code != 0) {
            // Nothing of it, nor of the slices after it (they may hold newer
            // bytes of its ranges), is known to be on the disk: all go back,
            // the oldest lowest, under the committed writes. What the file
            // holds of them now is unknown to the cache.
            for (short later = 0; m_flusher->Collect(true, &later);) {
                slice->TakeAll(*m_flight.front());
                m_flight.pop_front();
            }
            slice->TakeAll(*m_committed);
            m_committed.swap(slice);
            if (m_cache) m_cache->Clear();
            GXCore::ThrowFail(code);
        }
        // In the file now: the cache may have read its ranges while they
        // were being written.
        const uint32_t end = slice->End();
        if (m_cache)
            for (const auto& e : slice->Map())
                m_cache->Update(e.first, e.second.data(), uint32_t(e.second.size()));
        if (end > m_fileLen) {
            m_fileLen = end;
            if (m_cache) m_cache->Grew(m_fileLen);
        }
        if (m_fileLen > m_length) m_length = m_fileLen;
        slice->Clear();
    }
}

void CLOCALFILE::Commit()
{
    if (!m_deferred) {
        Flush();
        return;
    }
    // Everything written is durable already, and the log says whether
    // index pages are held back.
    if (m_pending->Empty() && (!m_log || m_behind == m_loggedBehind)) return;
    if (!m_log) {
        m_logged->Clear();
        Drain(*m_pending);
        Flush();
        return;
    }
    // The changes are durable once the log has them. A failing checkpoint
    // is still reported (the disk is failing); what did not reach the base
    // stays logged for the next checkpoint or the next open's replay.
    const size_t logged = LogAppend();
    m_logged->Clear();
    if (m_committed->Empty()) {
        m_committed.swap(m_pending); // right after a checkpoint: nothing to merge
    } else {
        m_committed->TakeAll(*m_pending);
    }
    LogCheckpoint(logged);
}

bool CLOCALFILE::Drain(CEXTENTS& extents, uint32_t from, size_t budget)
{
    // Extents a little apart go in one write with the file's bytes between
    // them: one read and one write instead of a write each (index pages
    // changed by many commits lie scattered over the index area).
    auto write = [this](uint32_t addr, const uint8_t* bytes, uint32_t len) { RawWrite(addr, bytes, len); };
    auto read = [this](uint32_t addr, uint8_t* bytes, uint32_t len) {
        const uint32_t below = addr < m_fileLen ? std::min(len, m_fileLen - addr) : 0;
        if (below) RawRead(addr, bytes, below);
        memset(bytes + below, 0, len - below);
    };
    if (!extents.DrainFrom(from, budget, kApplyRun, kApplyGap, write, read)) return false;
    if (from == 0 && m_length > m_fileLen) {
        LocalCheck(FileSetEOF(m_handle, m_length));
        m_fileLen = m_length;
        if (m_cache) m_cache->Clear();
    }
    return true;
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
