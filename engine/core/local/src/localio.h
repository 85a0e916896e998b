// Positioned I/O on a base file or a scratch file, through the file layer.
//
// All file access of the local back-end goes through this one class, so that
// the file layer's failure injection and flush counting see every call.
// Every failure is thrown as a GXCore::FAILINFO with the file layer's code:
// -110 for a read that ends early, -111 for a write that ends early, -3000 - e
// for a system error e.
//
// The write path of a base opened with Open(), in the order a change
// passes its states:
//
//   collected   WriteAt() / WriteZeros() / SetLength() put the bytes into the
//               pending extents (m_pending); reads see them. With the undo
//               journal on, the first write of a range records its
//               before-image first (see below).
//   logged      Commit() appends the pending extents to the redo log as one
//               record and flushes the log (LogAppend); they join the
//               committed extents (m_committed). From here the change
//               survives a stop: the next Open() replays it (LogReplay).
//   in flight   once the log or the committed bytes pass a threshold, a
//               checkpoint runs spread over the commits that follow: each
//               takes a bounded slice of the committed extents (lowest
//               first, each page once) and hands it to the base's own
//               thread, which writes and flushes it while the change goes on
//               (LogCheckpoint -> HandSlice, baseflush.h). Reads see the
//               slices in flight under the committed writes; a slice that
//               fails goes back under them.
//   in the base a later commit collects the slice; the last step of the
//               checkpoint waits for the thread, writes what is left, the
//               identity's bytes last, and flushes the base
//               (LogDrain -> Drain). Close() drains all at once.
//   log emptied only after that flush: a new salt in the log's header makes
//               every record in it stale (LogWriteHeader); a clean Close()
//               then removes the log.
//
// The undo journal runs beside it and never reaches the disk: it is the
// in-memory list of before-images of the operation under way (JournalStart
// to JournalStop, driven by CLOCALSTORE's undo scope). A failed operation
// writes them back, the last first, as ordinary collected writes, and the
// commit that follows logs the base as it was before the operation. So a
// change is either undone before it is logged, or logged whole.
//
// The rules the path keeps:
//
// 1. Nothing reaches the base before the log record holding it is flushed,
//    so a process or system stopped at any point leaves the base as it was
//    after some whole number of commits, once the log is replayed. Logged
//    writes reach the base in batches (a checkpoint), each page once, a
//    bounded share per commit so that no commit pays for a whole one.
// 2. A record is replayed only if it is whole (length, salt, sequence and
//    checksum agree); replaying writes after-images, so doing it twice is
//    harmless.
// 3. The log is emptied (its salt changed) only after the base was flushed
//    with every logged write, and it is removed only by a close that did so.
// 4. Reads see the slices in flight, the logged and the pending writes: the
//    in-memory state never lags the file.
// 5. A log belongs to one base: its header names the base by the checksum
//    of the base's first bytes; a log that names another base, or whose
//    records do not fit a base, is refused before anything is written
//    (locallog.cpp tells how).
//
// When the log cannot be created the writes still wait for Commit(), which
// then writes and flushes the base itself (durable per change, not atomic
// across a system stop). Files made by Create() or OpenScratch() are written
// straight through; Create() removes a log left beside the base it replaces.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace VodexCore::VodexFile {

class CBASEFLUSHER;
class CBLOCKCACHE;
class CEXTENTS;
class CRANGES;
class CSPARES;
struct PAGERUN;

// Owns a handle of the file layer: the handle it holds when it goes, or when
// another replaces it, is closed with the result ignored. A close whose result
// counts takes the handle with Release() first.
class CFILEHANDLE {
public:
    CFILEHANDLE() = default;
    ~CFILEHANDLE() { Reset(); }
    CFILEHANDLE(const CFILEHANDLE&) = delete;
    CFILEHANDLE& operator=(const CFILEHANDLE&) = delete;
    void Reset(HANDLE h = nullptr) noexcept;
    HANDLE Release()
    {
        HANDLE h = m_h;
        m_h = nullptr;
        return h;
    }
    operator HANDLE() const { return m_h; }

private:
    HANDLE m_h = nullptr;
};

class CLOCALFILE {
public:
    CLOCALFILE();
    ~CLOCALFILE(); // closes, ignoring the result
    CLOCALFILE(const CLOCALFILE&) = delete;
    CLOCALFILE& operator=(const CLOCALFILE&) = delete;

    // Opens an existing base exclusively for read and write, replaying the
    // log a stopped process left beside it. A log of another base fails with
    // -2019, one that says index pages were held back with -2020; both files
    // are then left as they were.
    void Open(const char* path);
    // Creates (replacing) and opens exclusively, written straight through.
    void Create(const char* path, uint32_t type, uint32_t creator);
    // A scratch file in the temporary folder that the system deletes on close.
    void OpenScratch();
    // Closes; a base commits what is pending and, once its writes are
    // flushed, removes its log. Returns the file layer's code (0 when nothing
    // was open).
    short Close();
    bool IsOpen() const { return HANDLE(m_handle) != nullptr; }
    HANDLE Handle() const { return m_handle; }
    const char* ScratchPath() const { return m_path; }

    // How a read reaches the file's bytes (blockcache.h): through the cache
    // of blocks (small reads), past it (callers that keep their own copy),
    // or, for an index page the index-page cache reads, through the cache of
    // branch pages.
    enum class VIA : uint8_t { FILE, BLOCKS, BRANCHES };
    void ReadAt(uint32_t addr, void* buf, uint32_t len, bool cached = true)
    {
        ReadVia(addr, buf, len, cached ? VIA::BLOCKS : VIA::FILE);
    }
    void ReadVia(uint32_t addr, void* buf, uint32_t len, VIA via);
    void WriteAt(uint32_t addr, const void* buf, uint32_t len);
    // A write the undo journal does not see: the page cache's, whose pages
    // the store records itself from the cached copy.
    void WriteUnjournaled(uint32_t addr, const void* buf, uint32_t len);
    // The same for a cached index page that differs from the file's bytes
    // only in the runs: the log receives the runs, the base the whole page
    // (so that a checkpoint writes pages whole, without reading around
    // their changed bytes).
    void WriteRuns(uint32_t addr, const uint8_t* page, uint32_t len, const PAGERUN* runs, size_t n);
    void WriteZeros(uint32_t addr, uint32_t len);
    void SetLength(uint32_t len);
    uint32_t GetLength();
    // Makes the writes so far durable (one flush).
    void Commit();
    // True while the base is protected by its redo log.
    bool Logged() const { return HANDLE(m_log) != nullptr; }
    // Whether, at the next commit, index pages of the base are held back in
    // the page cache (cache mode 2): the log records it with the commit, so
    // that a base stopped in that state is not opened as if it were whole.
    void SetIndexBehind(bool behind) { m_behind = behind; }
    // Bytes of the base's index area in use: the checkpoint waits for more
    // changes in a larger one (locallog.cpp).
    void SetIndexArea(uint32_t bytes) { m_indexArea = bytes; }

    // A growth prepared ahead of the change that makes it (localstage.cpp):
    // the area [low, oldLen) moving up by newLen - oldLen, and the zeros it
    // leaves over [low, zeroEnd). Each call stages about budget bytes more
    // (the zeros first, then the area's bytes, then those written since they
    // were staged), which the next commit logs aside: they reach neither
    // the reads nor the base until the growth's own commit applies them.
    // Another growth than the one staged starts afresh. Once every byte was
    // staged, a change that used no free space (usedSpace false) brings the
    // growth no nearer and stages nothing: what it wrote over staged bytes
    // goes with the next slices.
    void StageGrowth(uint32_t low, uint32_t oldLen, uint32_t newLen, uint32_t zeroEnd, size_t budget,
                     bool usedSpace);
    // Bytes the staged growth still lacks (all of them for another growth).
    uint64_t StageLacks(uint32_t low, uint32_t oldLen, uint32_t newLen, uint32_t zeroEnd) const;
    bool StageMatches(uint32_t low, uint32_t oldLen, uint32_t newLen) const;
    // Matches, and every slice of it is in the log.
    bool StageReady(uint32_t low, uint32_t oldLen, uint32_t newLen) const;
    void StageCancel();
    // The growth itself, once StageReady: moves what was not staged or
    // changed since (as it is now) and zeroes what was not staged. Its last
    // step, ApplyStaged, puts the staged bytes among the pending writes
    // (where the growth's own writes do not reach) without logging them
    // again: the commit's record applies them. A failure of either cancels
    // the stage.
    void MoveStaged(uint32_t low, uint32_t oldLen, uint32_t zeroEnd);
    void ApplyStaged();

    // The base's identity as the log records it: the CRC-32 of its first
    // bytes, up to its data start (the header, the descriptions, the tables
    // and the dynamic block). `head` holds the first bytes of the base (at
    // least 24 when the file has them), `length` its length.
    struct IDENTITY {
        uint32_t len = 0, crc = 0;
        bool operator==(const IDENTITY& o) const { return len == o.len && crc == o.crc; }
        bool operator!=(const IDENTITY& o) const { return !(*this == o); }
    };
    static uint32_t IdentityLength(const uint8_t* head, uint32_t headLen, uint32_t length);
    static IDENTITY IdentityOf(const uint8_t* bytes, uint32_t len);
    // The name of the log of the base at path.
    static std::string LogPathOf(const char* path);

    // The undo journal of the operation under way: while it is on, the first
    // write of each range below the limit records the range's before-image,
    // so that a failed operation can put the file back. The buffers are kept
    // between operations.
    void JournalStart();
    void JournalStop();
    bool Journaling() const { return m_journal; }
    size_t JournalMark() const { return m_undo.size(); }
    // Ranges at or above the limit are not recorded (growth: the length is
    // put back instead).
    void JournalLimit(uint32_t limit) { m_limit = limit; }
    // True when the range is recorded whole (nothing to do for it).
    bool JournalHas(uint32_t addr, uint32_t len) const;
    // Records a before-image the caller has at hand.
    void JournalAdd(uint32_t addr, const void* before, uint32_t len);
    // Calls fn(pos, len) for each recorded range.
    template <class FN> void JournalRanges(FN fn) const
    {
        for (const UNDO& u : m_undo) fn(u.pos, u.len);
    }
    // Forgets the entries after mark (they stay as written).
    void JournalDrop(size_t mark);
    // Writes the before-images after mark back, the last first, and drops
    // them; false when a write failed (the file is then damaged).
    bool JournalUndo(size_t mark) noexcept;

private:
    void OpenHandle(const char* path);
    void Note(uint32_t addr, uint32_t len);
    // Into the pending writes of a base, straight to the file otherwise.
    void Put(uint32_t addr, const void* buf, uint32_t len);
    void RawRead(uint32_t addr, void* buf, uint32_t len);
    // From the file, through the cache via says.
    void ReadFile(uint32_t addr, uint8_t* out, uint32_t len, VIA via);
    // From the file, a branch page kept: a whole page's read.
    void ReadBranch(uint32_t addr, uint8_t* out, uint32_t len);
    // True when the logged and pending writes together hold every byte of
    // [addr, addr + len).
    bool Waiting(uint32_t addr, uint32_t len) const;
    void RawWrite(uint32_t addr, const void* buf, uint32_t len);
    void Flush();
    // Hands the committed extents past from, about budget bytes, to the
    // base's thread (written here when it has none).
    void HandSlice(uint32_t from, size_t budget);
    // Takes the results of the slices in flight that are done, waiting for
    // the oldest `wait` of them (SIZE_MAX: all). A failed one goes back,
    // with every slice after it, under the committed writes, and its
    // failure is thrown.
    void Collect(size_t wait);
    // Bytes of the base as the file, the slices in flight and the logged
    // writes make them (the pending ones left out): zeros past the file's
    // end.
    void ReadCommitted(uint32_t addr, uint8_t* out, uint32_t len);

    // Writes the extents to the base, neighbours in one call; those written
    // leave the set. With from and budget, only those at or past from,
    // lowest first, about budget bytes: true when none is left there.
    bool Drain(CEXTENTS& extents, uint32_t from = 0, size_t budget = SIZE_MAX);
    // The length of the identity's bytes of the base the logged writes give.
    uint32_t CommittedIdentityLength();

    // The redo log (locallog.cpp).
    void LogOpen(const char* path);
    // False when the file is no log at all (it is then started afresh).
    bool LogReplay();
    // Appends the pending extents as one record; the bytes it logged.
    size_t LogAppend();
    // After a commit that logged `logged` bytes: starts a checkpoint past
    // the thresholds, or goes on with the one under way by a slice.
    void LogCheckpoint(size_t logged);
    // The logged writes into the base, its identity's bytes last (see
    // locallog.cpp); with restart, the log is emptied under a new salt.
    void LogDrain(bool restart);
    void LogWriteHeader(uint64_t salt, const IDENTITY& id, uint32_t flags);
    // Bytes as ReadAt gives them, from memory when the writes waiting
    // there hold them.
    void ReadHeld(uint32_t addr, uint8_t* buf, uint32_t len);
    // Marks the staged bytes of the area at addr as changed since.
    void StageDirty(uint32_t addr, uint32_t len);
    // The identity of the base as its file holds it (and, given bytes, the
    // bytes it covers).
    IDENTITY DiskIdentity(std::vector<uint8_t>* bytes = nullptr);
    short LogClose();

    struct UNDO {
        uint32_t pos, len;
        size_t at; // offset of the before-image in m_images
    };
    bool m_journal = false;
    uint32_t m_limit = 0xFFFFFFFFu;
    std::vector<UNDO> m_undo;
    std::vector<uint8_t> m_images;

    bool m_deferred = false;               // writes wait for Commit()
    std::unique_ptr<CSPARES> m_spares;     // buffers of large extents, for the next ones
    std::unique_ptr<CEXTENTS> m_pending;   // written since the last commit
    std::unique_ptr<CRANGES> m_logged;     // the ranges of them the next log record holds
    std::unique_ptr<CEXTENTS> m_committed; // in the log, not yet in the base
    uint32_t m_length = 0;                 // the base's length, growth included
    uint32_t m_fileLen = 0;                // its file's length
    std::unique_ptr<CBLOCKCACHE> m_cache;

    CFILEHANDLE m_log;
    std::string m_logPath;
    uint64_t m_salt = 0;
    uint32_t m_logPos = 0; // where the next record goes
    uint32_t m_seq = 0;    // sequence number of the next record
    std::vector<uint8_t> m_record;
    bool m_behind = false;       // index pages held back, as the store says
    bool m_loggedBehind = false; // as the log last recorded it
    bool m_draining = false;     // a checkpoint is under way, spread over the commits
    bool m_unflushed = false;    // the base was written since its last flush (on this thread)
    uint32_t m_endWaits = 0;     // commits of the checkpoint's tail that found the thread idle
    std::unique_ptr<CBASEFLUSHER> m_flusher;
    // The slices handed to it, oldest first, until collected.
    std::deque<std::unique_ptr<CEXTENTS>> m_flight;
    // Bytes logged outside staged growths since the base last had them all:
    // what the checkpoint's thresholds measure.
    uint64_t m_logActive = 0;
    uint32_t m_indexArea = 0; // as the store last said

    struct STAGE;
    std::unique_ptr<STAGE> m_stage; // the growth staged ahead, if any
    std::vector<uint8_t> m_stageBuf;

    CFILEHANDLE m_handle;
    bool m_scratch = false;
    char m_path[260] = {};
};

// Throws the failure of a file layer code (nothing for 0).
void LocalCheck(short code);

} // namespace VodexCore::VodexFile
