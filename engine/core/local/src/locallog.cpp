// The redo log of an open base: "<base>.vxlog" beside it (localio.h states
// what it guarantees to the store).
//
// Layout, big-endian like the base:
//   header, 64 bytes at 0:
//     0 "VXLOG" 0 3 0, 8 salt, 16 flags, 20 identity of the base when the
//     salt was drawn (length, CRC-32), 28 zeros, 60 CRC-32 of bytes 0 to 59
//   records from 64 on, each:
//     0 "VXR2", 4 record length, 8 salt, 16 sequence (1, 2, ...),
//     20 base length after it, 24 extent count, 28 flags, 32 CRC-32 of the
//     record with this field zero; then per extent: address (4), length (4),
//     bytes; a length with its top bit set is that many zeros, no bytes
//     following. With flag bit 1, the staged extents follow: their count
//     (4), the base length they are staged for (4), then the extents.
//   Flags, bit 0: index pages of the base were held back in the page cache
//   (cache mode 2) when the header or the record was written. Bit 1: the
//   record carries staged extents; bit 2: they start a new stage, those
//   held before are dropped; bit 3: the record applies the stage.
//
// Staged growths. A growth moves the whole used index area (and zeroes what
// it leaves below), about 100 MB at a million records: logged in the change
// that makes it, that change alone would pay for all of it. So the growth
// the base is heading for is staged ahead: while the free space falls
// towards the growth's threshold, each commit logs a slice of the moved
// area's bytes, at the addresses the growth gives them, as staged extents
// (the zeros first, compactly; then the area's bytes; then those of its
// bytes written since they were staged, again). Staged extents are held
// aside: neither the reads nor the base see them. The change that makes the
// growth logs only what the stage lacks (bytes changed since they were
// staged, what no slice reached yet) with the new length and flag bit 3:
// its record applies the held extents first, then its own. So:
//  - replay holds the staged extents of a stage aside, in order (later
//    ones over earlier ones), and applies them at the record with bit 3,
//    which must give the base length they were staged for (-2019
//    otherwise, as for staged extents without a stage begun); a stage whose
//    applying record is not whole in the log is forgotten, never applied in
//    part;
//  - the log is not emptied while a stage is under way or applied and not
//    yet in the base (a new salt would drop the held extents): a checkpoint
//    then drains and flushes the base without the new salt, and the log's
//    thresholds count only what was logged outside stages since. A log past
//    512 MB gives its stage up, the growth then moving everything itself.
//  - a stage is for one growth (the old and the new length): another
//    growth, or one inside an operation that may undo it, gives it up.
//
// Invariants:
//
//  1. A base's identity is the CRC-32 of its first bytes up to its data start
//     (header offset 20; the first 512 bytes when that is not plausible):
//     header, descriptions, record counts, cells, tables and dynamic block.
//     Nearly every change touches them, and a copy of the base made at
//     another moment, a backup put back, or a new base made at the same
//     path does not have the same.
//  2. The base file changes only by a drain of the logged writes (checkpoint,
//     close, replay). A drain writes logged writes beyond the identity's
//     bytes, then, once the base has every one of them, those bytes in one
//     write, then flushes the base; only then does a new salt empty the log,
//     its header taking the identity the drain left. A checkpoint is a drain
//     spread over commits: each writes a slice of what lies beyond the
//     identity's bytes (and flushes the base), the last one the rest, the
//     identity's bytes and the new salt. The records are flushed before any
//     byte of theirs reaches the base, so whatever stops the process, the
//     base has the header's identity, its other bytes each as the header's
//     moment left them or as some record of the log wrote them, or the
//     identity that the header's plus the first k whole records give (k
//     records drained, a later step having failed). Replayed over either,
//     the records, after-images applied in order, give the same base: a
//     byte no record wrote was never changed.
//  3. A log is replayed only when (i) its header is whole (magic, version,
//     CRC); (ii) the base has one of the identities of invariant 2; (iii)
//     each whole record of its salt fits a base: a base length that is a
//     multiple of 512 within the format's 4 GB, and every extent inside that
//     length; (iv) the base the records give has a header length that is a
//     multiple of 512, not below the one it had and not above the last
//     record's, and no record makes the base longer than both that length
//     and its file; (v) the last record (the header, when none) does not say
//     index pages were held back. All of it is checked on the log and the
//     base in memory before anything is written: a log that fails (i) to (iv)
//     is refused with -2019, (v) with -2020, and both files stay as they are.
//     A record that is not whole (cut short, of an older salt, out of
//     sequence, a bad CRC) ends the log: it is what a stop leaves.
//  4. A file named like the log that does not begin with "VXLOG" is no log
//     and is started afresh; one that does but is not a whole header of this
//     version is refused by (i).
//  5. Creating a base removes a log left beside the file it replaces, before
//     the new file takes its place (localcreate.cpp).
//  6. While index pages are held back, every commit says so (a commit with
//     no write is logged when only that changed): a base stopped then has
//     indexes older than its data and is refused by (v) rather than read
//     wrong. Without a log (none could be created) this is not recorded.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include <zlib.h>

#include "baseflush.h"
#include "blockcache.h"
#include "extents.h"
#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localio.h"
#include "localstage.h"
#include "vodex/core/byteorder.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace VodexCore::VodexFile {

using LocalFormat::HDR_BASELEN;
using LocalFormat::HDR_DATAADR;
using LocalFormat::MAX_BASE_LEN;
using LocalFormat::PAGE;

namespace {

// The version byte tells a log of this layout from one an older engine left.
const char kLogMagic[8] = {'V', 'X', 'L', 'O', 'G', 0, 3, 0};
const char kRecordMagic[4] = {'V', 'X', 'R', '2'};
const uint32_t kLogHeader = 64;
const uint32_t kRecordHeader = 36;
enum : uint32_t { H_SALT = 8, H_FLAGS = 16, H_IDENTITY = 20, H_CRC = 60 };
enum : uint32_t { R_LEN = 4, R_SALT = 8, R_SEQ = 16, R_BASELEN = 20, R_COUNT = 24, R_FLAGS = 28, R_CRC = 32 };
const uint32_t kFlagBehind = 1, kFlagStaged = 2, kFlagRestage = 4, kFlagApply = 8;
// An extent's length with this bit is that many zeros, without bytes.
const uint32_t kZeroBit = 0x80000000u;
const uint32_t kZeroMax = 1024 * 1024 * 1024;
// The description sections of the largest base the format allows stay well
// below this; a data start beyond it is no base's.
const uint32_t kIdentityMax = 4 * 1024 * 1024;
// A checkpoint starts when the logged writes waiting for the base hold this
// much memory, or the log twice as much: the writes and the flush of the
// base are shared by a thousand small changes, and a page changed by many of
// them is written once. In a larger index area the pages changed between two
// checkpoints lie farther apart, and fewer of them are near enough to share
// a write (a base ten times larger wrote three times more often per change):
// the waiting writes grow to a fifth of the area (a hundred thousand records,
// about 10 MB of index pages, keep the smallest), within a bound on memory.
const size_t kCheckpointBytes = 2 * 1024 * 1024;
const size_t kCheckpointBytesMax = 16 * 1024 * 1024;
// What each commit writes to the base while a checkpoint is under way: one
// slice and one flush of the base stay within a few milliseconds. Twice what
// the commit itself logged, within those bounds, so that the waiting writes
// shrink at every commit and the checkpoint ends. Once the log was past
// kLogCap before a commit (changes that log more than a slice each, or the
// tail of a growth's record, which holds the whole index area), each commit
// writes at least kSliceMax and twice what it logged, however much that is:
// the log then stops growing faster than the base catches up, and no single
// commit pays for the whole checkpoint. A slice stops at its budget (no run
// of waiting writes gathered past it): half a megabyte keeps the flushes of
// the base per checkpoint as few as when runs went a megabyte past 256 KB.
const size_t kSliceBytes = 512 * 1024;
const size_t kSliceMax = 1024 * 1024;
const uint32_t kLogCap = 64 * 1024 * 1024;
// A log past this ends the checkpoint at once, whatever it costs the commit.
const uint32_t kLogLimit = 1024 * 1024 * 1024;
// Largest piece of a log record built in memory and written at once.
const size_t kLogChunk = 1024 * 1024;

uint64_t NewSalt(uint64_t old)
{
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    uint64_t s = uint64_t(t.QuadPart) * 0x9E3779B97F4A7C15ull ^ (uint64_t(GetCurrentProcessId()) << 32) ^
                 GetTickCount64() ^ (old + 0x632BE59BD9B4E019ull);
    return s == old ? s + 1 : s;
}

uint32_t Crc(const uint8_t* p, size_t n)
{
    uLong c = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: a 4 GB identity is out of reach anyway.
    return uint32_t(crc32(c, p, uInt(n)));
}

uint32_t RecordCrc(const uint8_t* rec, uint32_t len)
{
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, rec, R_CRC);
    static const uint8_t zero[4] = {};
    c = crc32(c, zero, 4);
    if (len > kRecordHeader) c = crc32(c, rec + kRecordHeader, len - kRecordHeader);
    return uint32_t(c);
}

// One extent of a log record: bytes null for zeros.
struct EXTENTREF {
    uint32_t addr, len;
    const uint8_t* bytes;
    bool staged;
};

// Invariant 3 (iii) for one whole record: its base length and its extents,
// each passed to fn; false at the first that does not fit.
template <class FN> bool WalkRecord(const uint8_t* r, uint32_t len, FN fn)
{
    const uint32_t baseLen = LoadBE32(r + R_BASELEN), count = LoadBE32(r + R_COUNT);
    if (baseLen == 0 || baseLen % PAGE != 0 || baseLen > MAX_BASE_LEN) return false;
    uint32_t at = kRecordHeader;
    auto extents = [&](uint32_t n, uint32_t limit, bool staged) {
        for (uint32_t k = 0; k < n; ++k) {
            if (len - at < 8) return false;
            const uint32_t addr = LoadBE32(r + at), word = LoadBE32(r + at + 4);
            const bool zeros = (word & kZeroBit) != 0;
            const uint32_t size = word & ~kZeroBit;
            if ((!zeros && size > len - at - 8) || addr > limit || size > limit - addr) return false;
            fn(EXTENTREF{addr, size, zeros ? nullptr : r + at + 8, staged});
            at += 8 + (zeros ? 0 : size);
        }
        return true;
    };
    if (!extents(count, baseLen, false)) return false;
    if (LoadBE32(r + R_FLAGS) & kFlagStaged) {
        if (len - at < 8) return false;
        const uint32_t staged = LoadBE32(r + at), stagedLen = LoadBE32(r + at + 4);
        at += 8;
        if (stagedLen <= baseLen || stagedLen % PAGE != 0 || stagedLen > MAX_BASE_LEN) return false;
        if (!extents(staged, stagedLen, true)) return false;
    }
    return at == len;
}

// Where the staged part of a whole record that fits begins.
uint32_t StagedAt(const uint8_t* r)
{
    uint32_t at = kRecordHeader;
    for (uint32_t k = 0, count = LoadBE32(r + R_COUNT); k < count; ++k) {
        const uint32_t word = LoadBE32(r + at + 4);
        at += 8 + ((word & kZeroBit) ? 0 : word);
    }
    return at;
}

// The extent into the set, zeros as bytes.
void AddExtent(CEXTENTS& to, const EXTENTREF& e)
{
    static const uint8_t zeros[64 * 1024] = {};
    if (e.bytes) {
        to.Add(e.addr, e.bytes, e.len);
        return;
    }
    for (uint32_t done = 0; done < e.len;) {
        const uint32_t n = std::min<uint32_t>(e.len - done, sizeof zeros);
        to.Add(e.addr + done, zeros, n);
        done += n;
    }
}

// A refused log: the failure's text says which log and why.
[[noreturn]] void Refuse(short code, const std::string& log, const char* fmt, ...)
{
    char text[512];
    int n = snprintf(text, sizeof text, "%s: ", log.c_str());
    if (n < 0 || size_t(n) >= sizeof text) n = 0;
    va_list args;
    va_start(args, fmt);
    vsnprintf(text + n, sizeof text - size_t(n), fmt, args);
    va_end(args);
    GXCore::ThrowFail(code, text);
}

} // namespace

uint32_t CLOCALFILE::IdentityLength(const uint8_t* head, uint32_t headLen, uint32_t length)
{
    uint32_t end = PAGE;
    if (headLen >= HDR_DATAADR + 4) {
        const uint32_t data = LoadBE32(head + HDR_DATAADR);
        if (data >= HDR_DATAADR + 4 && data <= kIdentityMax) end = data;
    }
    return std::min(end, length);
}

CLOCALFILE::IDENTITY CLOCALFILE::IdentityOf(const uint8_t* bytes, uint32_t len)
{
    IDENTITY id;
    id.len = len;
    id.crc = Crc(bytes, len);
    return id;
}

std::string CLOCALFILE::LogPathOf(const char* path)
{
    // By its full name: the log is removed at close, whatever the current
    // folder is by then.
    char full[MAX_PATH] = {};
    return std::string(FileGetFullPathStr(path, full) == 0 ? full : path) + ".vxlog";
}

CLOCALFILE::IDENTITY CLOCALFILE::DiskIdentity(std::vector<uint8_t>* bytes)
{
    uint8_t head[HDR_DATAADR + 4] = {};
    const uint32_t n = std::min<uint32_t>(sizeof head, m_fileLen);
    if (n) RawRead(0, head, n);
    const uint32_t len = IdentityLength(head, n, m_fileLen);
    std::vector<uint8_t> local;
    std::vector<uint8_t>& b = bytes ? *bytes : local;
    b.resize(len);
    if (len) RawRead(0, b.data(), len);
    return IdentityOf(b.data(), len);
}

void CLOCALFILE::LogWriteHeader(uint64_t salt, const IDENTITY& id, uint32_t flags)
{
    uint8_t h[kLogHeader] = {};
    memcpy(h, kLogMagic, sizeof kLogMagic);
    StoreBE64(h + H_SALT, salt);
    StoreBE32(h + H_FLAGS, flags);
    StoreBE32(h + H_IDENTITY, id.len);
    StoreBE32(h + H_IDENTITY + 4, id.crc);
    StoreBE32(h + H_CRC, Crc(h, H_CRC));
    DWORD put = 0;
    LocalCheck(FileWriteAt(m_log, 0, h, sizeof h, &put));
}

void CLOCALFILE::LogOpen(const char* path)
{
    m_logPath = LogPathOf(path);
    if (FileIsDir(m_logPath.c_str()) > 0) return; // no log can go there
    bool created = false;
    if (FileExist(m_logPath.c_str()) > 0) {
        // A log left behind must be replayed before anything reads the base.
        HANDLE log = nullptr;
        LocalCheck(FileOpen(m_logPath.c_str(), &log, FILEOPEN_EXCLUSIVE));
        m_log.Reset(log); // closed by Open() when the replay fails
        m_loggedBehind = false;
        if (LogReplay()) return;
        LocalCheck(FileSetEOF(m_log, 0)); // no log: its bytes are of no use
    } else {
        HANDLE log = nullptr;
        if (FileCreate(m_logPath.c_str(), 0, 0) != 0 ||
            FileOpen(m_logPath.c_str(), &log, FILEOPEN_EXCLUSIVE) != 0) {
            // No log: each commit writes and flushes the base itself.
            FileDelete(m_logPath.c_str());
            return;
        }
        m_log.Reset(log);
        created = true;
    }
    try {
        const IDENTITY id = DiskIdentity();
        m_salt = NewSalt(0);
        LogWriteHeader(m_salt, id, 0);
    } catch (...) {
        m_log.Reset();
        if (created) FileDelete(m_logPath.c_str());
        return;
    }
    m_logPos = kLogHeader;
    m_seq = 1;
    m_loggedBehind = false;
}

bool CLOCALFILE::LogReplay()
{
    DWORD size = 0;
    LocalCheck(FileSetPosEOF(m_log, &size));
    std::vector<uint8_t> all(size);
    if (size) {
        DWORD got = 0;
        LocalCheck(FileReadAt(m_log, 0, all.data(), size, &got));
    }
    if (size < 5 || memcmp(all.data(), kLogMagic, 5) != 0) return false; // invariant 4
    // (i): a whole header of this version.
    if (size < kLogHeader || memcmp(all.data(), kLogMagic, sizeof kLogMagic) != 0 ||
        LoadBE32(&all[H_CRC]) != Crc(all.data(), H_CRC))
        Refuse(VXERR_LOGMISMATCH, m_logPath, "header of another version, or damaged");
    const uint64_t salt = LoadBE64(&all[H_SALT]);
    IDENTITY logged;
    logged.len = LoadBE32(&all[H_IDENTITY]);
    logged.crc = LoadBE32(&all[H_IDENTITY + 4]);
    std::vector<uint8_t> region;
    const IDENTITY disk = DiskIdentity(&region);
    bool ours = disk == logged;
    bool behind = (LoadBE32(&all[H_FLAGS]) & kFlagBehind) != 0;

    // Whole records of this salt, in sequence; the first that is not whole
    // ends the log.
    std::vector<uint32_t> records;
    uint32_t pos = kLogHeader, seq = 1, lastLen = 0;
    // The stage under way: its base length, and its bytes in the identity's.
    bool staging = false;
    uint32_t stagedLen = 0;
    CEXTENTS stagedRegion;
    while (size - pos >= kRecordHeader) {
        const uint8_t* r = &all[pos];
        const uint32_t len = LoadBE32(r + R_LEN);
        if (memcmp(r, kRecordMagic, 4) != 0 || len < kRecordHeader || len > size - pos) break;
        if (LoadBE64(r + R_SALT) != salt || LoadBE32(r + R_SEQ) != seq ||
            LoadBE32(r + R_CRC) != RecordCrc(r, len))
            break;
        // (iii): whole, so what does not fit a base was not written for this one.
        const uint32_t baseLen = LoadBE32(r + R_BASELEN), flags = LoadBE32(r + R_FLAGS);
        if (!WalkRecord(r, len, [](const EXTENTREF&) {}))
            Refuse(VXERR_LOGMISMATCH, m_logPath, "record %u at %u does not fit a base of %u bytes",
                   unsigned(seq), unsigned(pos), unsigned(baseLen));
        if ((flags & kFlagApply) && (!staging || stagedLen != baseLen))
            Refuse(VXERR_LOGMISMATCH, m_logPath, "record %u at %u applies no stage of a base of %u bytes",
                   unsigned(seq), unsigned(pos), unsigned(baseLen));
        if (!ours) {
            // (ii): the base as a drain of the records so far left it?
            if (flags & kFlagApply) stagedRegion.Patch(0, region.data(), uint32_t(region.size()));
            WalkRecord(r, len, [&](const EXTENTREF& e) {
                if (e.staged || e.addr >= region.size()) return;
                const size_t n = std::min<size_t>(e.len, region.size() - e.addr);
                if (e.bytes)
                    memcpy(&region[e.addr], e.bytes, n);
                else
                    memset(&region[e.addr], 0, n);
            });
            ours = IdentityOf(region.data(), uint32_t(region.size())) == disk;
        }
        if (flags & kFlagApply) {
            staging = false;
            stagedRegion.Clear();
        }
        if (flags & kFlagStaged) {
            const uint32_t forLen = LoadBE32(r + StagedAt(r) + 4);
            if (flags & kFlagRestage) {
                staging = true;
                stagedLen = forLen;
                stagedRegion.Clear();
            } else if (!staging || forLen != stagedLen) {
                Refuse(VXERR_LOGMISMATCH, m_logPath, "record %u at %u stages extents of no stage begun",
                       unsigned(seq), unsigned(pos));
            }
            WalkRecord(r, len, [&](const EXTENTREF& e) {
                if (e.staged && e.addr < region.size())
                    AddExtent(
                        stagedRegion,
                        {e.addr, uint32_t(std::min<size_t>(e.len, region.size() - e.addr)), e.bytes, true});
            });
        }
        lastLen = baseLen;
        behind = (flags & kFlagBehind) != 0;
        records.push_back(pos);
        pos += len;
        ++seq;
    }
    if (!ours)
        Refuse(VXERR_LOGMISMATCH, m_logPath,
               "written for another base (identity %08X of %u bytes, the base has %08X)",
               unsigned(logged.crc), unsigned(logged.len), unsigned(disk.crc));
    // (v): the indexes are older than the data; nothing in the log has them.
    if (behind)
        Refuse(VXERR_INDEXBEHIND, m_logPath, "index pages were held back in the cache when it stopped");

    // The records in memory, as logged writes waiting for the base.
    uint8_t len4[4] = {};
    if (m_fileLen >= HDR_BASELEN + 4) RawRead(HDR_BASELEN, len4, 4);
    const uint32_t oldHeaderLen = LoadBE32(len4);
    try {
        // A stage's extents wait aside for the record that applies them; a
        // stage never applied is forgotten.
        CEXTENTS held;
        held.UseSpares(m_spares.get());
        for (uint32_t at : records) {
            const uint8_t* r = &all[at];
            const uint32_t len = LoadBE32(r + R_LEN), flags = LoadBE32(r + R_FLAGS);
            m_length = std::max(m_length, LoadBE32(r + R_BASELEN));
            if (flags & kFlagApply) m_committed->TakeAll(held);
            if (flags & kFlagRestage) held.Clear();
            WalkRecord(r, len, [&](const EXTENTREF& e) { AddExtent(e.staged ? held : *m_committed, e); });
        }
        if (!records.empty()) {
            // (iv): the base they give.
            ReadCommitted(HDR_BASELEN, len4, 4);
            const uint32_t headerLen = LoadBE32(len4);
            if (headerLen % PAGE != 0 || headerLen < oldHeaderLen || headerLen > lastLen ||
                m_length > std::max(headerLen, m_fileLen))
                Refuse(VXERR_LOGMISMATCH, m_logPath,
                       "the records give a base length of %u in its header (%u before), %u in its records",
                       unsigned(headerLen), unsigned(oldHeaderLen), unsigned(m_length));
        }
    } catch (...) {
        m_committed->Clear();
        m_length = m_fileLen;
        throw;
    }
    m_salt = salt;
    LogDrain(true);
    return true;
}

size_t CLOCALFILE::LogAppend()
{
    const uint32_t baseLen = GetLength();
    // The ranges to log, their bytes as the pending writes hold them.
    const CRANGES::MAP& ranges = m_logged->Map();
    size_t len = kRecordHeader;
    for (const auto& e : ranges) len += 8 + (e.second - e.first);
    const size_t own = len;
    // The staged growth's share: the slices staged since the last record,
    // or, once the growth is made, the flag that applies them.
    const bool apply = m_stage && m_stage->apply;
    const bool staged = m_stage && !apply && !(m_stage->logZeros.Empty() && m_stage->logBytes.Empty());
    size_t stagedCount = 0;
    if (staged) {
        len += 8;
        for (const auto& z : m_stage->logZeros.Map()) {
            const size_t pieces = (size_t(z.second - z.first) + kZeroMax - 1) / kZeroMax;
            stagedCount += pieces;
            len += 8 * pieces;
        }
        for (const auto& e : m_stage->logBytes.Map()) len += 8 + (e.second - e.first);
        stagedCount += m_stage->logBytes.Map().size();
    }
    if (len > 0x7FFFFFFFu) GXCore::ThrowFail(VodexCore::GXERR_NOMEMORY); // beyond any base
    uint32_t flags = m_behind ? kFlagBehind : 0;
    if (staged) flags |= kFlagStaged | (m_stage->restage ? kFlagRestage : 0);
    if (apply) flags |= kFlagApply;
    // The record goes out through a buffer of bounded size, so that one as
    // large as a growth's moved index area is never built whole (allocating
    // and filling it cost more than writing it). A record longer than the
    // buffer gets its checksum last, in its header's place; the flush covers
    // it all, and a record cut short anywhere fails its checksum.
    m_record.resize(std::min(len, kLogChunk));
    uint8_t* const buf = m_record.data();
    memset(buf, 0, kRecordHeader);
    memcpy(buf, kRecordMagic, 4);
    StoreBE32(buf + R_LEN, uint32_t(len));
    StoreBE64(buf + R_SALT, m_salt);
    StoreBE32(buf + R_SEQ, m_seq);
    StoreBE32(buf + R_BASELEN, baseLen);
    StoreBE32(buf + R_COUNT, uint32_t(ranges.size()));
    StoreBE32(buf + R_FLAGS, flags);
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t at = kRecordHeader; // filled part of the buffer
    uint32_t out = m_logPos;   // where the buffer goes
    DWORD n = 0;
    auto room = [&]() {
        if (at < m_record.size()) return;
        crc = crc32(crc, buf, uInt(at));
        LocalCheck(FileWriteAt(m_log, out, buf, uint32_t(at), &n));
        out += uint32_t(at);
        at = 0;
    };
    auto put8 = [&](uint32_t a, uint32_t b) {
        uint8_t head[8];
        StoreBE32(head, a);
        StoreBE32(head + 4, b);
        for (uint32_t k = 0; k < 8; ++k) {
            room();
            buf[at++] = head[k];
        }
    };
    // An extent: its address and length, then its bytes as `from` holds them.
    auto extent = [&](uint32_t first, uint32_t end, const CEXTENTS& from) {
        put8(first, end - first);
        for (uint32_t a = first; a < end;) {
            room();
            const uint32_t k = uint32_t(std::min<size_t>(end - a, m_record.size() - at));
            from.Patch(a, buf + at, k);
            at += k;
            a += k;
        }
    };
    for (const auto& e : ranges) extent(e.first, e.second, *m_pending);
    if (staged) {
        // The zeros first: staged bytes logged with them may lie over them.
        put8(uint32_t(stagedCount), m_stage->newLen);
        for (const auto& z : m_stage->logZeros.Map())
            for (uint32_t a = z.first; a < z.second;) {
                const uint32_t k = std::min(z.second - a, kZeroMax);
                put8(a, k | kZeroBit);
                a += k;
            }
        for (const auto& e : m_stage->logBytes.Map()) extent(e.first, e.second, m_stage->bytes);
    }
    // The checksum field was zero while it was summed, as RecordCrc has it.
    crc = crc32(crc, buf, uInt(at));
    if (out == m_logPos) { // the whole record in the buffer: one write
        StoreBE32(buf + R_CRC, uint32_t(crc));
        LocalCheck(FileWriteAt(m_log, out, buf, uint32_t(at), &n));
    } else {
        LocalCheck(FileWriteAt(m_log, out, buf, uint32_t(at), &n));
        uint8_t sum[4];
        StoreBE32(sum, uint32_t(crc));
        LocalCheck(FileWriteAt(m_log, m_logPos + R_CRC, sum, 4, &n));
    }
    LocalCheck(FileFlush(m_log));
    m_logPos += uint32_t(len);
    ++m_seq;
    m_loggedBehind = m_behind;
    m_logActive += own;
    if (staged) {
        m_stage->logZeros.Clear();
        m_stage->logBytes.Clear();
        m_stage->restage = false;
    }
    if (apply) {
        // What the growth took from the stage waits for the base like any
        // logged write.
        m_logActive += m_stage->applied;
        m_stage.reset();
    }
    return own;
}

uint32_t CLOCALFILE::CommittedIdentityLength()
{
    const uint32_t length = std::max(m_length, m_committed->End());
    uint8_t head[HDR_DATAADR + 4] = {};
    const uint32_t n = std::min<uint32_t>(sizeof head, length);
    ReadCommitted(0, head, n);
    return IdentityLength(head, n, length);
}

bool CLOCALFILE::DrainSlice(size_t budget)
{
    // The identity's bytes wait for the last step (invariant 2).
    return Drain(*m_committed, CommittedIdentityLength(), budget);
}

void CLOCALFILE::LogDrain(bool restart)
{
    LocalCheck(m_flusher->Wait()); // a slice's flush under way ends first
    if (m_committed->Empty() && !restart && !m_unflushed) return;
    // The identity's bytes as the drain leaves them (invariant 2).
    const uint32_t idLen = CommittedIdentityLength();
    std::vector<uint8_t> region(idLen);
    ReadCommitted(0, region.data(), idLen);
    const bool regionWrite = m_committed->AnyBelow(idLen);
    if (!m_committed->Empty()) {
        m_committed->DropBelow(idLen);
        try {
            Drain(*m_committed);
            if (regionWrite) RawWrite(0, region.data(), idLen);
            Flush();
        } catch (...) {
            // Reads keep seeing the identity's bytes as logged.
            if (regionWrite) m_committed->Add(0, region.data(), idLen);
            throw;
        }
    } else if (m_unflushed) {
        // The last slice of a spread checkpoint drained everything: its
        // writes too reach the disk before the log lets go of them.
        Flush();
    }
    if (restart) m_logActive = 0;
    // A new salt would drop the stage the log holds aside (see above).
    if (!restart || m_stage) return;
    // Should the flush fail, the next record's flush carries the header;
    // the old records only repeat what the base holds on disk.
    const uint64_t salt = NewSalt(m_salt);
    LogWriteHeader(salt, IdentityOf(region.data(), idLen), m_loggedBehind ? kFlagBehind : 0);
    m_salt = salt;
    m_logPos = kLogHeader;
    m_seq = 1;
    LocalCheck(FileFlush(m_log));
}

void CLOCALFILE::LogCheckpoint(size_t logged)
{
    if (!m_draining) {
        const size_t bytes = std::clamp<size_t>(m_indexArea / 5, kCheckpointBytes, kCheckpointBytesMax);
        if (m_logActive < 2 * uint64_t(bytes) && m_committed->Bytes() < bytes) return;
        m_draining = true;
    }
    // A failure leaves the log as it was: it keeps growing, and the next
    // commit goes on where this one stopped.
    const bool pastCap = m_logActive - logged > kLogCap; // the log before this commit's record
    const size_t budget = m_logActive > kLogLimit ? SIZE_MAX
                          : pastCap               ? std::max(kSliceMax, 2 * logged)
                                                  : std::min(kSliceMax, std::max(kSliceBytes, 2 * logged));
    if (!DrainSlice(budget)) {
        // The slice reaches the disk while the change goes on; the base is
        // flushed here again before the log lets go of it (LogDrain).
        FlushSlice();
        return;
    }
    LogDrain(true);
    m_draining = false;
}

short CLOCALFILE::LogClose()
{
    if (!m_log) return 0;
    // The log goes only once the base holds every logged change on disk;
    // otherwise the next open replays it.
    short r = 0;
    try {
        LogDrain(false);
    } catch (const GXCore::FAILINFO& f) {
        r = f.GetErreur();
    } catch (const std::bad_alloc&) {
        r = VodexCore::GXERR_NOMEMORY;
    }
    m_log.Reset();
    if (r == 0) FileDelete(m_logPath.c_str());
    return r;
}

} // namespace VodexCore::VodexFile
