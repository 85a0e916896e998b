// The redo log of an open base: "<base>.vxlog" beside it (localio.h states
// the invariants).
//
// Layout, big-endian like the base:
//   header, 32 bytes at 0: "VXLOG" 0 1 0, salt (8), 16 bytes zero
//   records from 32 on, each:
//     0 "VXR1", 4 record length, 8 salt, 16 sequence (1, 2, ...),
//     20 base length after it, 24 extent count, 28 CRC-32 of the record
//     with this field zero; then per extent: address (4), length (4), bytes.
// The salt changes whenever the log is emptied, so the records of an earlier
// period left further on in the file are never taken for new ones.
#include <cstring>
#include <new>

#include <zlib.h>

#include "blockcache.h"
#include "extents.h"
#include "gxcore/failinfo.h"
#include "vodex/core/byteorder.h"
#include "vodex/core/localio.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/files/vxfileio.h"

namespace VodexCore::VodexFile {

namespace {

const char kLogMagic[8] = {'V', 'X', 'L', 'O', 'G', 0, 1, 0};
const char kRecordMagic[4] = {'V', 'X', 'R', '1'};
const uint32_t kLogHeader = 32;
const uint32_t kRecordHeader = 32;
// The log is emptied past this size, or when the logged writes waiting for
// the base hold this much memory: the writes and the flush of the base are
// shared by a thousand small changes, and a page changed by many of them is
// written once.
const uint32_t kCheckpointAt = 4 * 1024 * 1024;
const size_t kCheckpointBytes = 2 * 1024 * 1024;

uint64_t NewSalt(uint64_t old)
{
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    uint64_t s = uint64_t(t.QuadPart) * 0x9E3779B97F4A7C15ull ^ (uint64_t(GetCurrentProcessId()) << 32) ^
                 GetTickCount64() ^ (old + 0x632BE59BD9B4E019ull);
    return s == old ? s + 1 : s;
}

uint32_t RecordCrc(const uint8_t* rec, uint32_t len)
{
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, rec, 28);
    static const uint8_t zero[4] = {};
    c = crc32(c, zero, 4);
    if (len > kRecordHeader) c = crc32(c, rec + kRecordHeader, len - kRecordHeader);
    return uint32_t(c);
}

} // namespace

void CLOCALFILE::LogWriteHeader(HANDLE log, uint64_t salt)
{
    uint8_t h[kLogHeader] = {};
    memcpy(h, kLogMagic, sizeof kLogMagic);
    StoreBE64(h + 8, salt);
    DWORD put = 0;
    LocalCheck(FileWriteAt(log, 0, h, sizeof h, &put));
}

void CLOCALFILE::LogOpen(const char* path)
{
    // By its full name: the log is removed at close, whatever the current
    // folder is by then.
    char full[MAX_PATH] = {};
    m_logPath = std::string(FileGetFullPathStr(path, full) == 0 ? full : path) + ".vxlog";
    HANDLE log = nullptr;
    if (FileIsDir(m_logPath.c_str()) > 0) return; // no log can go there
    if (FileExist(m_logPath.c_str()) > 0) {
        // A log left behind must be replayed before anything reads the base.
        LocalCheck(FileOpen(m_logPath.c_str(), &log, FILEOPEN_EXCLUSIVE));
        try {
            LogReplay(log);
        } catch (...) {
            FileClose(log);
            throw;
        }
    } else if (FileCreate(m_logPath.c_str(), 0, 0) != 0 ||
               FileOpen(m_logPath.c_str(), &log, FILEOPEN_EXCLUSIVE) != 0) {
        // No log: each commit writes and flushes the base itself.
        FileDelete(m_logPath.c_str());
        return;
    } else {
        m_salt = NewSalt(0);
        try {
            LogWriteHeader(log, m_salt);
        } catch (...) {
            FileClose(log);
            FileDelete(m_logPath.c_str());
            return;
        }
    }
    m_log = log;
    m_logPos = kLogHeader;
    m_seq = 1;
}

void CLOCALFILE::LogReplay(HANDLE log)
{
    DWORD size = 0;
    LocalCheck(FileSetPosEOF(log, &size));
    std::vector<uint8_t> all(size);
    if (size) {
        DWORD got = 0;
        LocalCheck(FileReadAt(log, 0, all.data(), size, &got));
    }
    uint64_t salt = 0;
    bool any = false;
    if (size >= kLogHeader && memcmp(all.data(), kLogMagic, sizeof kLogMagic) == 0) {
        salt = LoadBE64(&all[8]);
        uint32_t pos = kLogHeader, seq = 1;
        // Whole records of this salt, in sequence; the first that is not
        // ends the log (a record cut short by the stop, or an older one).
        while (size - pos >= kRecordHeader) {
            const uint8_t* r = &all[pos];
            const uint32_t len = LoadBE32(r + 4);
            if (memcmp(r, kRecordMagic, 4) != 0 || len < kRecordHeader || len > size - pos) break;
            if (LoadBE64(r + 8) != salt || LoadBE32(r + 16) != seq || LoadBE32(r + 28) != RecordCrc(r, len))
                break;
            const uint32_t baseLen = LoadBE32(r + 20), count = LoadBE32(r + 24);
            // Extents checked whole before any is written.
            uint32_t at = kRecordHeader;
            bool whole = true;
            for (uint32_t k = 0; k < count && whole; ++k) {
                if (len - at < 8)
                    whole = false;
                else {
                    const uint32_t n = LoadBE32(r + at + 4);
                    whole = n <= len - at - 8;
                    at += 8 + (whole ? n : 0);
                }
            }
            if (!whole || at != len) break;
            if (GetLength() < baseLen) SetLength(baseLen);
            at = kRecordHeader;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t addr = LoadBE32(r + at), n = LoadBE32(r + at + 4);
                if (n) RawWrite(addr, r + at + 8, n);
                at += 8 + n;
            }
            any = true;
            pos += len;
            ++seq;
        }
    }
    // The base holds the replayed changes on disk before the records die.
    if (any) Flush();
    m_salt = NewSalt(salt);
    LogWriteHeader(log, m_salt);
    if (any) LocalCheck(FileFlush(log));
}

void CLOCALFILE::LogAppend()
{
    const uint32_t baseLen = GetLength();
    size_t len = kRecordHeader;
    const CEXTENTS::MAP& pending = m_pending->Map();
    for (const auto& e : pending) len += 8 + e.second.size();
    if (len > 0x7FFFFFFFu) LocalFail(VodexCore::VXERR_NOMEM); // beyond any base
    m_record.resize(len);
    uint8_t* r = m_record.data();
    memcpy(r, kRecordMagic, 4);
    StoreBE32(r + 4, uint32_t(len));
    StoreBE64(r + 8, m_salt);
    StoreBE32(r + 16, m_seq);
    StoreBE32(r + 20, baseLen);
    StoreBE32(r + 24, uint32_t(pending.size()));
    size_t at = kRecordHeader;
    for (const auto& e : pending) {
        StoreBE32(r + at, e.first);
        StoreBE32(r + at + 4, uint32_t(e.second.size()));
        memcpy(r + at + 8, e.second.data(), e.second.size());
        at += 8 + e.second.size();
    }
    StoreBE32(r + 28, RecordCrc(r, uint32_t(len)));
    DWORD put = 0;
    LocalCheck(FileWriteAt(m_log, m_logPos, r, uint32_t(len), &put));
    LocalCheck(FileFlush(m_log));
    m_logPos += uint32_t(len);
    ++m_seq;
}

void CLOCALFILE::LogCheckpoint()
{
    if (m_logPos < kCheckpointAt && m_committed->Bytes() < kCheckpointBytes) return;
    // A failure leaves the log as it was: it keeps growing, and the next
    // commit tries again.
    Drain(*m_committed);
    Flush();
    const uint64_t salt = NewSalt(m_salt);
    LogWriteHeader(m_log, salt);
    m_salt = salt;
    m_logPos = kLogHeader;
    m_seq = 1;
    // Should this flush fail, the next record's flush carries the header;
    // the old records only repeat what the base holds on disk.
    LocalCheck(FileFlush(m_log));
}

short CLOCALFILE::LogClose()
{
    if (!m_log) return 0;
    // The log goes only once the base holds every logged change on disk;
    // otherwise the next open replays it.
    short r = 0;
    try {
        Drain(*m_committed);
        Flush();
    } catch (const GXCore::FAILINFO& f) {
        r = f.GetErreur();
    } catch (const std::bad_alloc&) {
        r = VodexCore::VXERR_NOMEM;
    }
    FileClose(m_log);
    m_log = nullptr;
    if (r == 0) FileDelete(m_logPath.c_str());
    return r;
}

} // namespace VodexCore::VodexFile
