// The index page cache: slots, chains, lookup, eviction and flushing.
// The header states the invariants and the cache modes.
#include "vodex/core/pagecache.h"

#include <cstring>
#include <new>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

namespace {

void CheckLength(uint32_t len)
{
    if (len > INDEXPAGE_SIZE) Fail(GXERR_SUBSCRIPT, GXERR_SUBSCRIPT);
}

} // namespace

INDEXCACHELEVEL IndexCacheLevelOf(const unsigned char* page)
{
    if (page[2] != 0) return INDEXCACHE_LEAVES;
    const bool root = (page[6] | page[7] | page[8] | page[9]) == 0;
    return root ? INDEXCACHE_ROOTS : INDEXCACHE_BRANCHES;
}

struct CINDEXCACHE::SLOT {
    uint32_t position = 0;
    short base = 0;
    CPAGEFILE* file = nullptr;
    short index = 0;
    unsigned short dirty = 0;
    short next = -1; // use chain of its level (towards the tail) or free chain
    short prev = -1; // use chain of its level (towards the head)
    short level = INDEXCACHE_LEAVES;
    short hashNext = -1;
    short hashPrev = -1;
    unsigned char page[INDEXPAGE_SIZE];
};

CINDEXCACHE::CINDEXCACHE() = default;

CINDEXCACHE::~CINDEXCACHE() = default;

void CINDEXCACHE::SetSize(short n)
{
    if (n < INDEXCACHE_MIN) n = INDEXCACHE_MIN;
    if (n > INDEXCACHE_MAX) n = INDEXCACHE_MAX;
    m_capacity = n;
}

void CINDEXCACHE::Start()
{
    if (m_slots) return;
    std::unique_ptr<SLOT[]> slots(new (std::nothrow) SLOT[m_capacity]);
    // Twice as many buckets as slots, a power of two: chains stay short.
    uint32_t buckets = 1;
    while (buckets < 2u * static_cast<uint32_t>(m_capacity)) buckets <<= 1;
    std::unique_ptr<short[]> heads(new (std::nothrow) short[buckets]);
    if (!slots || !heads) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    for (short i = 0; i < m_capacity; ++i) slots[i].next = (i + 1 < m_capacity) ? short(i + 1) : short(-1);
    for (uint32_t b = 0; b < buckets; ++b) heads[b] = -1;
    m_slots = std::move(slots);
    m_buckets = std::move(heads);
    m_bucketMask = buckets - 1;
    m_freeHead = 0;
    for (LEVEL& l : m_levels) l = LEVEL();
    m_slotCount = m_capacity;
    m_used = 0;
    m_dirty = 0;
    m_counters = COUNTERS();
}

uint32_t CINDEXCACHE::Bucket(short base, uint32_t pos) const
{
    // Pages sit on 512-byte boundaries in the base file; temporary indexes
    // start at 512 in their own files. Mix so neighbours spread.
    uint32_t h = (pos >> 9) * 0x9E3779B1u ^ static_cast<uint16_t>(base) * 0x85EBCA6Bu ^ pos;
    h ^= h >> 15;
    return h & m_bucketMask;
}

void CINDEXCACHE::HashInsert(short s)
{
    SLOT& slot = m_slots[s];
    short& head = m_buckets[Bucket(slot.base, slot.position)];
    slot.hashPrev = -1;
    slot.hashNext = head;
    if (head >= 0) m_slots[head].hashPrev = s;
    head = s;
}

void CINDEXCACHE::HashRemove(short s)
{
    SLOT& slot = m_slots[s];
    if (slot.hashPrev >= 0)
        m_slots[slot.hashPrev].hashNext = slot.hashNext;
    else
        m_buckets[Bucket(slot.base, slot.position)] = slot.hashNext;
    if (slot.hashNext >= 0) m_slots[slot.hashNext].hashPrev = slot.hashPrev;
    slot.hashNext = slot.hashPrev = -1;
}

short CINDEXCACHE::Find(short base, short index, uint32_t pos) const
{
    if (!m_slots) return -1;
    for (short s = m_buckets[Bucket(base, pos)]; s >= 0; s = m_slots[s].hashNext) {
        const SLOT& slot = m_slots[s];
        if (slot.position == pos && slot.base == base && slot.index == index) return s;
    }
    return -1;
}

void CINDEXCACHE::UnlinkUse(short s)
{
    SLOT& slot = m_slots[s];
    LEVEL& level = m_levels[slot.level];
    if (slot.prev >= 0)
        m_slots[slot.prev].next = slot.next;
    else
        level.head = slot.next;
    if (slot.next >= 0)
        m_slots[slot.next].prev = slot.prev;
    else
        level.tail = slot.prev;
    slot.next = slot.prev = -1;
    --level.count;
}

void CINDEXCACHE::LinkFront(short s)
{
    SLOT& slot = m_slots[s];
    LEVEL& level = m_levels[slot.level];
    slot.prev = -1;
    slot.next = level.head;
    if (level.head >= 0) m_slots[level.head].prev = s;
    level.head = s;
    if (level.tail < 0) level.tail = s;
    ++level.count;
}

void CINDEXCACHE::MoveToFront(short s)
{
    if (m_levels[m_slots[s].level].head == s) return;
    UnlinkUse(s);
    LinkFront(s);
}

// After its image changed: a page that became a branch (a root split) or a
// leaf (a freed page) moves to the chain of its new level, at the front, as
// it was just used.
void CINDEXCACHE::Relevel(short s)
{
    SLOT& slot = m_slots[s];
    const short level = short(IndexCacheLevelOf(slot.page));
    if (level == slot.level) return;
    UnlinkUse(s);
    slot.level = level;
    LinkFront(s);
}

short CINDEXCACHE::Victim() const
{
    const LEVEL& leaves = m_levels[INDEXCACHE_LEAVES];
    if (leaves.count > m_slotCount / 4) return leaves.tail;
    for (int l = INDEXCACHE_LEAVES + 1; l < INDEXCACHE_LEVELS; ++l)
        if (m_levels[l].count > 0) return m_levels[l].tail;
    return leaves.tail;
}

void CINDEXCACHE::PushFree(short s)
{
    SLOT& slot = m_slots[s];
    slot.prev = -1;
    slot.next = m_freeHead;
    MarkDirty(slot, false);
    slot.file = nullptr;
    m_freeHead = s;
}

void CINDEXCACHE::MarkDirty(SLOT& slot, bool dirty)
{
    if (dirty != (slot.dirty != 0)) m_dirty += dirty ? 1 : -1;
    slot.dirty = dirty ? 1 : 0;
}

bool CINDEXCACHE::HasDirty(short base, const CPAGEFILE& file) const
{
    if (m_dirty == 0) return false;
    for (const LEVEL& level : m_levels)
        for (short s = level.head; s >= 0; s = m_slots[s].next) {
            const SLOT& slot = m_slots[s];
            if (slot.dirty && slot.base == base && slot.file == &file) return true;
        }
    return false;
}

// A slot in use goes back to the free chain, unwritten.
void CINDEXCACHE::Release(short s)
{
    HashRemove(s);
    UnlinkUse(s);
    PushFree(s);
    --m_used;
}

void CINDEXCACHE::WriteSlot(SLOT& slot)
{
    slot.file->WriteAt(slot.position, slot.page, INDEXPAGE_SIZE);
    ++m_counters.fileWrites;
    MarkDirty(slot, false);
}

// Takes a free slot, evicting the least recently used one when none is free,
// and puts it at the head of the use chain. The caller fills it and enters it
// in the hash, or gives it back with PushFree when it cannot.
short CINDEXCACHE::TakeSlot()
{
    // A base switched on makes the array (ChangeBaseMode); a caller that
    // skipped that still gets slots rather than a walk off the array.
    if (!m_slots) Start();
    if (m_freeHead < 0) {
        short victim = Victim();
        // Written first: a failed write leaves the dirty page in place.
        if (m_slots[victim].dirty) WriteSlot(m_slots[victim]);
        Release(victim);
    }
    short s = m_freeHead;
    SLOT& slot = m_slots[s];
    m_freeHead = slot.next;
    // A leaf until its image is known (Relevel).
    slot.level = INDEXCACHE_LEAVES;
    LinkFront(s);
    ++m_used;
    return s;
}

void CINDEXCACHE::ForgetBase(short base, short index, bool all)
{
    if (!m_slots) return;
    for (const LEVEL& level : m_levels)
        for (short s = level.head; s >= 0;) {
            short next = m_slots[s].next;
            const SLOT& slot = m_slots[s];
            if ((base == -1 || slot.base == base) && (all || slot.index == index)) Release(s);
            s = next;
        }
}

void CINDEXCACHE::FlushBase(short base, short index, bool all)
{
    if (!m_slots) return;
    for (const LEVEL& level : m_levels)
        for (short s = level.head; s >= 0; s = m_slots[s].next) {
            SLOT& slot = m_slots[s];
            if (slot.dirty && (base == -1 || slot.base == base) && (all || slot.index == index))
                WriteSlot(slot);
        }
}

void CINDEXCACHE::ReadPage(short base, short index, CPAGEFILE& file, uint32_t pos, void* buf, uint32_t len)
{
    CheckLength(len);
    short s = Find(base, index, pos);
    if (s >= 0) {
        ++m_counters.readHits;
        MoveToFront(s);
        memcpy(buf, m_slots[s].page, len);
        return;
    }
    s = TakeSlot();
    SLOT& slot = m_slots[s];
    ++m_counters.fileReads;
    try {
        file.ReadAt(pos, slot.page, INDEXPAGE_SIZE);
    } catch (...) {
        UnlinkUse(s);
        PushFree(s);
        --m_used;
        throw;
    }
    memcpy(buf, slot.page, len);
    slot.position = pos;
    slot.base = base;
    slot.file = &file;
    slot.index = index;
    MarkDirty(slot, false);
    HashInsert(s);
    Relevel(s);
}

void CINDEXCACHE::WritePage(bool writeThrough, short base, short index, CPAGEFILE& file, uint32_t pos,
                            const void* buf, uint32_t len)
{
    CheckLength(len);
    short s = Find(base, index, pos);
    const bool found = s >= 0;
    bool wasDirty = false;
    if (found) {
        ++m_counters.writeHits;
        MoveToFront(s);
        wasDirty = m_slots[s].dirty != 0;
    } else {
        s = TakeSlot();
        SLOT& slot = m_slots[s];
        // A whole page needs nothing from the file; a header write keeps the
        // rest of the page, which must be read first.
        if (len < INDEXPAGE_SIZE) {
            ++m_counters.fileReads;
            try {
                file.ReadAt(pos, slot.page, INDEXPAGE_SIZE);
            } catch (...) {
                UnlinkUse(s);
                PushFree(s);
                --m_used;
                throw;
            }
        }
        slot.position = pos;
        slot.base = base;
        slot.file = &file;
        slot.index = index;
        HashInsert(s);
    }
    SLOT& slot = m_slots[s];
    if (writeThrough && found && !wasDirty) {
        // The file holds the cached image: only the bytes that differ go to
        // it. An insertion changes a leaf from its entry on and its
        // ancestors' counts only; the log then carries those bytes, not
        // whole pages.
        WriteChanged(s, file, pos, static_cast<const uint8_t*>(buf), len);
        return;
    }
    memcpy(slot.page, buf, len);
    Relevel(s);
    MarkDirty(slot, !writeThrough);
    if (!writeThrough) return;
    // Until the file has the bytes, the page counts as dirty (invariant 3).
    MarkDirty(slot, true);
    if (wasDirty)
        // Earlier deferred changes live beyond len too: write the whole page.
        file.WriteAt(pos, slot.page, INDEXPAGE_SIZE);
    else
        file.WriteAt(pos, buf, len);
    ++m_counters.fileWrites;
    MarkDirty(slot, false);
}

namespace {

uint64_t Word(const uint8_t* p)
{
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}

// Bytes of a page compared eight at a time: every write through the cache
// compares the whole page, and a deletion's shifted entries differ almost
// everywhere from the removed entry on. The machine is little-endian, so the
// lowest set byte of a difference is its first byte.
uint32_t FirstDiff(const uint8_t* a, const uint8_t* b, uint32_t at, uint32_t len)
{
    for (; at + 8 <= len; at += 8)
        if (const uint64_t x = Word(a + at) ^ Word(b + at)) return at + uint32_t(__builtin_ctzll(x)) / 8;
    while (at < len && a[at] == b[at]) ++at;
    return at;
}

} // namespace

size_t IndexPageRuns(const uint8_t* was, const uint8_t* now, uint32_t len, PAGERUN* runs)
{
    size_t n = 0;
    for (uint32_t at = FirstDiff(was, now, 0, len); at < len;
         at = FirstDiff(was, now, runs[n - 1].end, len)) {
        // The run goes on to the last change followed by fewer than
        // INDEXPAGE_JOIN equal bytes; a word with changes moves its end to
        // its last changed byte at once.
        uint32_t end = at + 1;
        for (uint32_t k = end; k < len && k - end < INDEXPAGE_JOIN;) {
            if (k + 8 > len) {
                if (was[k] != now[k]) end = k + 1;
                ++k;
                continue;
            }
            if (const uint64_t x = Word(was + k) ^ Word(now + k)) {
                if (k + uint32_t(__builtin_ctzll(x)) / 8 - end >= INDEXPAGE_JOIN) break;
                end = k + 8 - uint32_t(__builtin_clzll(x)) / 8;
            }
            k += 8;
        }
        runs[n++] = {uint16_t(at), uint16_t(end)};
    }
    return n;
}

void CINDEXCACHE::WriteChanged(short s, CPAGEFILE& file, uint32_t pos, const uint8_t* buf, uint32_t len)
{
    SLOT& slot = m_slots[s];
    PAGERUN runs[INDEXPAGE_MAXRUNS];
    const size_t n = IndexPageRuns(slot.page, buf, len, runs);
    if (n == 0) return;
    // The new image is cached first and the page counts as dirty until the
    // file has every run (invariant 3): a failed write leaves it to be
    // written whole.
    memcpy(slot.page, buf, len);
    Relevel(s);
    MarkDirty(slot, true);
    file.WriteRuns(pos, slot.page, INDEXPAGE_SIZE, runs, n);
    ++m_counters.fileWrites;
    MarkDirty(slot, false);
}

void CINDEXCACHE::CountFileRead()
{
    ++m_counters.fileReads;
}

void CINDEXCACHE::CountFileWrite()
{
    ++m_counters.fileWrites;
}

void CINDEXCACHE::ForgetPage(short base, const CPAGEFILE& file, uint32_t pos)
{
    if (!m_slots) return;
    // The page may be cached under any index number (a freed page changes
    // hands): drop every copy of that place of that file.
    for (short s = m_buckets[Bucket(base, pos)]; s >= 0;) {
        short next = m_slots[s].hashNext;
        const SLOT& slot = m_slots[s];
        if (slot.position == pos && slot.base == base && slot.file == &file) Release(s);
        s = next;
    }
}

bool CINDEXCACHE::IsCached(short base, short index, uint32_t pos, bool* dirty) const
{
    short s = Find(base, index, pos);
    if (dirty) *dirty = s >= 0 && m_slots[s].dirty;
    return s >= 0;
}

void CINDEXCACHE::ReadIndexPage(short mode, short base, short index, CPAGEFILE& file, uint32_t pos, void* buf,
                                uint32_t len)
{
    if (mode == 0) {
        CheckLength(len);
        CountFileRead();
        file.ReadAt(pos, buf, len);
        return;
    }
    ReadPage(base, index, file, pos, buf, len);
}

void CINDEXCACHE::WriteIndexPage(short mode, bool ownIndex, short base, short index, CPAGEFILE& file,
                                 uint32_t pos, const void* buf, uint32_t len)
{
    if (mode == 0) {
        CheckLength(len);
        CountFileWrite();
        file.WriteAt(pos, buf, len);
        return;
    }
    // Mode 2 is the explicit opt-in that defers writes (see the header).
    WritePage(ownIndex && mode == 1, base, index, file, pos, buf, len);
}

short CINDEXCACHE::ChangeBaseMode(short base, short current, short wanted)
{
    if (wanted < 0 || wanted > 2) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    if (wanted == current) return current;
    if (wanted == 0) {
        FlushForgetBase(base);
    } else {
        if (current == 2) FlushBase(base, 0, true);
        if (current == 0) Start();
    }
    return wanted;
}

void CINDEXCACHE::MoveFile(short base, const CPAGEFILE& file, uint32_t delta)
{
    if (!m_slots || delta == 0) return;
    // Out of the hash first, all of them, then back under the new place: a
    // moved page must never meet one not yet moved at its old place.
    auto moves = [&](const SLOT& slot) { return slot.base == base && slot.file == &file; };
    for (const LEVEL& level : m_levels)
        for (short s = level.head; s >= 0; s = m_slots[s].next)
            if (moves(m_slots[s])) HashRemove(s);
    for (const LEVEL& level : m_levels)
        for (short s = level.head; s >= 0; s = m_slots[s].next)
            if (moves(m_slots[s])) {
                m_slots[s].position += delta;
                HashInsert(s);
            }
}

void CINDEXCACHE::FlushForgetBase(short base)
{
    FlushBase(base, 0, true);
    ForgetBase(base, 0, true);
}

} // namespace VodexCore::VodexFile
