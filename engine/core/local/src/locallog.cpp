// The redo log of an open base: "<base>.vxlog" beside it (localio.h states
// what it guarantees to the store).
//
// Layout, big-endian like the base:
//   header, 64 bytes at 0:
//     0 "VXLOG" 0 2 0, 8 salt, 16 flags, 20 identity of the base when the
//     salt was drawn (length, CRC-32), 28 zeros, 60 CRC-32 of bytes 0 to 59
//   records from 64 on, each:
//     0 "VXR2", 4 record length, 8 salt, 16 sequence (1, 2, ...),
//     20 base length after it, 24 extent count, 28 flags, 32 CRC-32 of the
//     record with this field zero; then per extent: address (4), length (4),
//     bytes.
//   Flags, bit 0: index pages of the base were held back in the page cache
//   (cache mode 2) when the header or the record was written.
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

#include "blockcache.h"
#include "extents.h"
#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localio.h"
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
const char kLogMagic[8] = {'V', 'X', 'L', 'O', 'G', 0, 2, 0};
const char kRecordMagic[4] = {'V', 'X', 'R', '2'};
const uint32_t kLogHeader = 64;
const uint32_t kRecordHeader = 36;
enum : uint32_t { H_SALT = 8, H_FLAGS = 16, H_IDENTITY = 20, H_CRC = 60 };
enum : uint32_t { R_LEN = 4, R_SALT = 8, R_SEQ = 16, R_BASELEN = 20, R_COUNT = 24, R_FLAGS = 28, R_CRC = 32 };
const uint32_t kFlagBehind = 1;
// The description sections of the largest base the format allows stay well
// below this; a data start beyond it is no base's.
const uint32_t kIdentityMax = 4 * 1024 * 1024;
// The log is emptied past this size, or when the logged writes waiting for
// the base hold this much memory: the writes and the flush of the base are
// shared by a thousand small changes, and a page changed by many of them is
// written once.
const uint32_t kCheckpointAt = 4 * 1024 * 1024;
const size_t kCheckpointBytes = 2 * 1024 * 1024;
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

// Invariant 3 (iii) for one whole record: its base length and its extents.
bool RecordFits(const uint8_t* r, uint32_t len)
{
    const uint32_t baseLen = LoadBE32(r + R_BASELEN), count = LoadBE32(r + R_COUNT);
    if (baseLen == 0 || baseLen % PAGE != 0 || baseLen > MAX_BASE_LEN) return false;
    uint32_t at = kRecordHeader;
    for (uint32_t k = 0; k < count; ++k) {
        if (len - at < 8) return false;
        const uint32_t addr = LoadBE32(r + at), n = LoadBE32(r + at + 4);
        if (n > len - at - 8 || addr > baseLen || n > baseLen - addr) return false;
        at += 8 + n;
    }
    return at == len;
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
    while (size - pos >= kRecordHeader) {
        const uint8_t* r = &all[pos];
        const uint32_t len = LoadBE32(r + R_LEN);
        if (memcmp(r, kRecordMagic, 4) != 0 || len < kRecordHeader || len > size - pos) break;
        if (LoadBE64(r + R_SALT) != salt || LoadBE32(r + R_SEQ) != seq ||
            LoadBE32(r + R_CRC) != RecordCrc(r, len))
            break;
        // (iii): whole, so what does not fit a base was not written for this one.
        if (!RecordFits(r, len))
            Refuse(VXERR_LOGMISMATCH, m_logPath, "record %u at %u does not fit a base of %u bytes",
                   unsigned(seq), unsigned(pos), unsigned(LoadBE32(r + R_BASELEN)));
        if (!ours) {
            // (ii): the base as a drain of the records so far left it?
            const uint32_t count = LoadBE32(r + R_COUNT);
            uint32_t e = kRecordHeader;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t addr = LoadBE32(r + e), n = LoadBE32(r + e + 4);
                if (addr < region.size())
                    memcpy(&region[addr], r + e + 8, std::min<size_t>(n, region.size() - addr));
                e += 8 + n;
            }
            ours = IdentityOf(region.data(), uint32_t(region.size())) == disk;
        }
        lastLen = LoadBE32(r + R_BASELEN);
        behind = (LoadBE32(r + R_FLAGS) & kFlagBehind) != 0;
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
        for (uint32_t at : records) {
            const uint8_t* r = &all[at];
            const uint32_t count = LoadBE32(r + R_COUNT);
            m_length = std::max(m_length, LoadBE32(r + R_BASELEN));
            uint32_t e = kRecordHeader;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t addr = LoadBE32(r + e), n = LoadBE32(r + e + 4);
                m_committed->Add(addr, r + e + 8, n);
                e += 8 + n;
            }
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
    if (len > 0x7FFFFFFFu) GXCore::ThrowFail(VodexCore::GXERR_NOMEMORY); // beyond any base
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
    StoreBE32(buf + R_FLAGS, m_behind ? kFlagBehind : 0);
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
    for (const auto& e : ranges) {
        uint8_t head[8];
        StoreBE32(head, e.first);
        StoreBE32(head + 4, e.second - e.first);
        for (uint32_t k = 0; k < 8; ++k) {
            room();
            buf[at++] = head[k];
        }
        for (uint32_t a = e.first; a < e.second;) {
            room();
            const uint32_t k = uint32_t(std::min<size_t>(e.second - a, m_record.size() - at));
            m_pending->Patch(a, buf + at, k);
            at += k;
            a += k;
        }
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
    return len;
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
    if (!restart) return;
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
        if (m_logPos < kCheckpointAt && m_committed->Bytes() < kCheckpointBytes) return;
        m_draining = true;
    }
    // A failure leaves the log as it was: it keeps growing, and the next
    // commit goes on where this one stopped.
    const bool pastCap = m_logPos - logged > kLogCap; // the log before this commit's record
    const size_t budget = m_logPos > kLogLimit ? SIZE_MAX
                          : pastCap            ? std::max(kSliceMax, 2 * logged)
                                               : std::min(kSliceMax, std::max(kSliceBytes, 2 * logged));
    if (!DrainSlice(budget)) {
        Flush();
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
