// The index page cache of the local back-end.
//
// One cache serves the whole process: the local implementation manager derives
// from CINDEXCACHE and is itself the process's one instance. Every open local
// base whose cache mode is not 0 shares it; a page is known by (base number,
// index number, position in its file). Only index pages pass through it;
// records and other blocks are always read and written directly.
//
// Invariants kept by the cache:
//  1. Every slot is on exactly one chain: the free chain, or the use chain
//     (most recently used first). A slot on the use chain is also in the hash
//     bucket of its (base, position), so a lookup costs no walk of the cache.
//  2. At most one slot in use holds a given (base, index, position).
//  3. A clean slot holds the same 512 bytes as its file; a dirty slot holds
//     bytes the file does not have yet and is written before it is reused
//     (eviction of the least recently used slot), when its base is flushed,
//     or when a later write-through writes it whole. Forgetting drops it
//     unwritten, which is only right for pages whose file is going away or
//     whose content no longer matters (freed pages, disposed indexes).
//  4. A failed file read or write leaves no slot claiming content it does not
//     have: a slot whose page could not be read goes back to the free chain,
//     and a page whose write-through failed stays cached and dirty.
//  5. The upper levels of the trees stay before their leaves. Each slot in use
//     has a level, read from its image (LevelOf): roots, other branch pages,
//     leaves (and free pages). The least recently used slot of the lowest
//     level is the one evicted, except that leaves keep at least a quarter of
//     the slots: every search passes through the branch pages above its leaf,
//     so a branch page costs a read to every change below it when it falls
//     out, while leaves reached at random are rarely found again anyway.
//     Within a level the order is least recently used, as in one chain.
//
// Cache modes of a base (kept by the back-end, applied by the helpers below):
//  0  no cache: every index-page read and write goes straight to the file.
//  1  cache with write-through: every write of a page of the base's own
//     indexes reaches the base's file layer (CLOCALFILE) before the call
//     returns, so the back-end's commit logs every completed change. This is
//     the mode that keeps the engine's promise that a completed change is
//     durable when the operation returns.
//  2  cache with deferred writes, an explicit opt-in for speed: a changed page
//     reaches the file only when it is evicted, when the base is flushed (mode
//     change, growth, close) or when the cache is asked to. A completed change
//     is therefore NOT on disk when the operation returns, and a crash can
//     leave the index area older than the data area: the base's redo log
//     records that pages are held back, and the next opening refuses such a
//     base (-2020) rather than read it wrong. Never the default.
// Pages of temporary indexes are never written through, whatever the mode:
// their scratch files die with the process.
//
// The cache serves the engine's one calling thread and takes no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace VodexCore::VodexFile {

// Size of an index page, in the base file as in the scratch files.
constexpr uint32_t INDEXPAGE_SIZE = 512;

// Bounds of the number of page slots: a size given outside is brought inside.
constexpr short INDEXCACHE_MIN = 100;
constexpr short INDEXCACHE_MAX = 1950;

// A file that holds index pages, as the cache sees it: the base file or a
// temporary index's scratch file. The back-end implements it over the file
// layer; tests implement it in memory. Both calls move exactly len bytes at
// the absolute offset pos or throw a GXCore::FAILINFO with the file layer's
// code (-110 for a read that ends early, -3000 - e for a system error e).
// A run of changed bytes of a page: [at, end) from the page's start.
struct PAGERUN {
    uint16_t at, end;
};

// Runs of changed bytes closer than this go in one write: a write of its own
// costs more than the few equal bytes between.
constexpr uint32_t INDEXPAGE_JOIN = 16;
constexpr size_t INDEXPAGE_MAXRUNS = INDEXPAGE_SIZE / (INDEXPAGE_JOIN + 1) + 1;
// The runs in which now differs from was (len bytes, at most a page), in
// order, each ending at a changed byte followed by INDEXPAGE_JOIN equal ones
// or the end; runs receives at most INDEXPAGE_MAXRUNS. Returns their number.
size_t IndexPageRuns(const uint8_t* was, const uint8_t* now, uint32_t len, PAGERUN* runs);

class CPAGEFILE {
public:
    virtual void ReadAt(uint32_t pos, void* buf, uint32_t len) = 0;
    virtual void WriteAt(uint32_t pos, const void* buf, uint32_t len) = 0;
    // The page at pos (len bytes of it) whose file copy differs from it only
    // in the runs: by default each run is written. A file that logs its
    // writes logs the runs alone.
    virtual void WriteRuns(uint32_t pos, const uint8_t* page, uint32_t len, const PAGERUN* runs, size_t n)
    {
        for (size_t k = 0; k < n; ++k)
            WriteAt(pos + runs[k].at, page + runs[k].at, uint32_t(runs[k].end - runs[k].at));
    }

protected:
    ~CPAGEFILE() = default;
};

// Levels of the cache, lowest first: what is evicted first.
enum INDEXCACHELEVEL : int {
    INDEXCACHE_LEAVES = 0, // leaves, free pages, anything not a branch
    INDEXCACHE_BRANCHES,   // branch pages below a root
    INDEXCACHE_ROOTS,      // branch roots (no parent)
    INDEXCACHE_LEVELS
};

// The level of a page from its image: the kind at offset 2 and the parent at
// 6 (zero in either byte order).
INDEXCACHELEVEL IndexCacheLevelOf(const unsigned char* page);

class CINDEXCACHE {
public:
    // The four counters; nothing in the engine reads them, tests and
    // benchmarks do.
    struct COUNTERS {
        uint32_t fileReads = 0;  // pages read from a file
        uint32_t readHits = 0;   // reads served from the cache
        uint32_t fileWrites = 0; // page writes that reached a file
        uint32_t writeHits = 0;  // writes absorbed by a cached page
    };

    CINDEXCACHE();
    CINDEXCACHE(const CINDEXCACHE&) = delete;
    CINDEXCACHE& operator=(const CINDEXCACHE&) = delete;

    // Capacity, clamped to INDEXCACHE_MIN..INDEXCACHE_MAX; takes effect when
    // the slot array is made (a started cache keeps its slot count).
    virtual void SetSize(short n);
    // Makes the slot array on first use (-100 when memory is short); does
    // nothing once it exists.
    virtual void Start();
    // Drops unwritten every slot of base (every base when base is -1) and of
    // index (any index when all is set).
    virtual void ForgetBase(short base, short index, bool all);
    // Writes every dirty slot matching as in ForgetBase; they stay cached.
    virtual void FlushBase(short base, short index, bool all);
    // Copies the first len bytes (at most 512) of a page into buf.
    virtual void ReadPage(short base, short index, CPAGEFILE& file, uint32_t pos, void* buf, uint32_t len);
    // Replaces the first len bytes (at most 512) of a page; with writeThrough
    // they also go to the file before the call returns.
    virtual void WritePage(bool writeThrough, short base, short index, CPAGEFILE& file, uint32_t pos,
                           const void* buf, uint32_t len);
    virtual void CountFileRead();
    virtual void CountFileWrite();
    // Drops unwritten the cached copy of the page at pos of file, if any.
    virtual void ForgetPage(short base, const CPAGEFILE& file, uint32_t pos);
    virtual ~CINDEXCACHE();

    // How a base uses the cache, by its cache mode. ownIndex is false for the
    // pages of a temporary index, which are never written through.
    void ReadIndexPage(short mode, short base, short index, CPAGEFILE& file, uint32_t pos, void* buf,
                       uint32_t len);
    void WriteIndexPage(short mode, bool ownIndex, short base, short index, CPAGEFILE& file, uint32_t pos,
                        const void* buf, uint32_t len);
    // Switches a base from mode current to mode wanted and returns the mode to
    // store (ICache). A mode outside 0..2 fails with -2430; on a failure the
    // base keeps its current mode.
    short ChangeBaseMode(short base, short current, short wanted);
    // Close of a base: its dirty pages written, then all forgotten.
    void FlushForgetBase(short base);
    // A growth moved every page of the base held in file by delta bytes, as
    // it was: the cached copies follow it instead of being read again.
    void MoveFile(short base, const CPAGEFILE& file, uint32_t delta);

    short GetCapacity() const { return m_capacity; }
    short GetSlotCount() const { return m_slotCount; }
    bool IsStarted() const { return m_slots != nullptr; }
    int GetUsedCount() const { return m_used; }
    const COUNTERS& GetCounters() const { return m_counters; }
    // True when the page is cached (and, with dirty, not yet in its file).
    bool IsCached(short base, short index, uint32_t pos, bool* dirty = nullptr) const;
    // True when a page of the base held in file is not yet in it.
    bool HasDirty(short base, const CPAGEFILE& file) const;
    // Slots in use at a level (INDEXCACHELEVEL).
    int GetLevelCount(int level) const
    {
        return level >= 0 && level < INDEXCACHE_LEVELS ? m_levels[level].count : 0;
    }

private:
    struct SLOT;

    short Find(short base, short index, uint32_t pos) const;
    short TakeSlot();
    void MoveToFront(short s);
    void UnlinkUse(short s);
    void PushFree(short s);
    void HashInsert(short s);
    void HashRemove(short s);
    uint32_t Bucket(short base, uint32_t pos) const;
    void WriteSlot(SLOT& slot);
    void WriteChanged(short s, CPAGEFILE& file, uint32_t pos, const uint8_t* buf, uint32_t len);
    void Release(short s);
    void MarkDirty(SLOT& slot, bool dirty);
    void LinkFront(short s);
    void Relevel(short s);
    short Victim() const;

    short m_capacity = INDEXCACHE_MIN;
    short m_freeHead = -1;
    // One use chain per level, most recently used first.
    struct LEVEL {
        short head = -1, tail = -1;
        int count = 0;
    };
    LEVEL m_levels[INDEXCACHE_LEVELS];
    short m_slotCount = 0;
    COUNTERS m_counters;
    std::unique_ptr<SLOT[]> m_slots;
    // Hash buckets over (base, position): heads of chains of slots in use.
    std::unique_ptr<short[]> m_buckets;
    uint32_t m_bucketMask = 0;
    int m_used = 0;
    int m_dirty = 0; // slots in use not yet in their file
};

} // namespace VodexCore::VodexFile
