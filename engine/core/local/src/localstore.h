// The storage of one open local base file: the dynamic block, the data area
// of blocks given out by size class, growth, vracs, free-field data chains,
// record blocks with their long texts, the index-page I/O and the tables of
// links, sites and subscriptions.
//
// What this layer guarantees (numbers refer to localformat.h):
//  - Every address it reads from the file is checked before it is used: a
//    block must lie in the data area (data start <= a, a + its cell + 8 <=
//    data top) and be of the kind and owner expected, a page distance must lie
//    in the index area. A crafted base gets -2017 (or -2428 for a freed block),
//    never a read or write outside a buffer (invariant 4, 6).
//  - Primitives write what they change at once through the file (collected,
//    localio.h) and never commit; the public operation that called them
//    commits once at its end (invariant 8).
//  - The data top is taken only when the block fits below the index area with
//    the 3073-byte reserve left (invariant 4): -2416 otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localformat.h"
#include "vodex/core/description.h"

namespace VodexCore::VodexFile {

class CLOCALFILE;

// The dynamic block in machine order.
struct LOCALDYN {
    uint32_t dataTop = 0;
    uint32_t reserved = 0;
    uint32_t indexUsed = 0;
    uint32_t freePage = 0;
    uint16_t creatMode = 0;
    uint16_t openCount = 0;
    uint32_t stamp = 0;
    uint8_t guid[16] = {};
    uint32_t logFirst = 0;
    uint32_t logLast = 0;
    uint32_t extFirst = 0;
};

// The 28-byte in-memory form of a record header, machine order.
struct LOCALRECHEADER {
    uint16_t cellSize = 0;
    uint8_t kind = 0;
    uint8_t owner = 0;
    uint16_t storedLen = 0;
    uint16_t prot = 0;
    uint32_t auxAdr = 0;
    uint16_t date = 0;
    uint32_t stamp = 0;
    uint32_t creator = 0;
    uint16_t replFlags = 0;
    uint32_t logAdr = 0;
};

// Index-page access of the base through the page cache (set by the back-end
// while its cache mode is not 0); without it pages go straight to the file.
class ILOCALPAGECACHE {
public:
    virtual ~ILOCALPAGECACHE() = default;
    virtual void ReadPage(short index, uint32_t pos, void* buf, uint32_t len) = 0;
    virtual void WritePage(short index, uint32_t pos, const void* buf, uint32_t len) = 0;
    // Close, and a growth inside another operation: the base's dirty pages
    // written, then all forgotten.
    virtual void FlushForget() = 0;
    // A growth of its own: the dirty pages written before it, the cached
    // pages moved with the index area after it (Moved), as the file has them.
    virtual void Flush() = 0;
    virtual void Moved(uint32_t delta) = 0;
    // Drops unwritten the cached copy of the page at pos: after a failed
    // operation was undone in the file, the cache may hold what the file no
    // longer has.
    virtual void ForgetPageAt(uint32_t pos) = 0;
    // True while pages of the base's own indexes wait in the cache for their
    // file (cache mode 2): the base on disk has older indexes than data.
    virtual bool Behind() const = 0;
};

class CLOCALSTORE {
public:
    explicit CLOCALSTORE(VodexCore::CDESCRIPTION& desc);
    ~CLOCALSTORE();
    CLOCALSTORE(const CLOCALSTORE&) = delete;
    CLOCALSTORE& operator=(const CLOCALSTORE&) = delete;

    // ---- opening and closing ----
    // Opens the file exclusively, loads and checks the description, the
    // dynamic block, the record counts, the vrac table and the tables.
    void Open(const char* path);
    // Closes the file; the result of the close.
    short Close();
    bool IsOpen() const;
    // The path the base was opened with: damage reports name it.
    const char* Path() const { return m_path.c_str(); }
    // Throws code (a damage code) with "<path>: " and the formatted where
    // and what as the failure's text.
    [[noreturn]] void Damage(short code, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));
    CLOCALFILE& File() { return *m_file; }
    const LocalFormat::VERSIONINFO& Version() const { return *m_ver; }
    VodexCore::CDESCRIPTION& Desc() { return m_desc; }

    // Makes the operation's writes durable (logged, localio.h): once per
    // completed operation. The redo log learns with it whether index pages
    // are held back.
    void Commit();

    // A base-file operation that must leave the base as it was when it fails:
    // BeginUndo records the in-memory state and starts the file's undo
    // journal; EndUndo ends it after success; Undo (after a failure) writes
    // every before-image back, the last first, forgets the cached pages and
    // restores the in-memory state. Undo returns false when the file could
    // not be put back (the base is then damaged). The caller commits.
    void BeginUndo();
    void EndUndo();
    bool Undo() noexcept;

    // The one way a base-file operation uses the above: constructed before
    // its first write; Commit() commits and ends the undo; left any other way
    // (a failure, the commit's included) it undoes and commits, the first
    // failure staying the one reported.
    class CUNDOSCOPE {
    public:
        explicit CUNDOSCOPE(CLOCALSTORE& store) : m_store(store) { m_store.BeginUndo(); }
        ~CUNDOSCOPE()
        {
            if (m_done) return;
            m_store.Undo();
            try {
                m_store.Commit();
            } catch (...) {
            }
        }
        CUNDOSCOPE(const CUNDOSCOPE&) = delete;
        CUNDOSCOPE& operator=(const CUNDOSCOPE&) = delete;
        void Commit()
        {
            m_store.Commit();
            m_done = true;
            m_store.EndUndo();
        }

    private:
        CLOCALSTORE& m_store;
        bool m_done = false;
    };

    // ---- dynamic block: each setter writes its field at once ----
    const LOCALDYN& Dyn() const { return m_dyn; }
    void SetDataTop(uint32_t v) { m_dyn.dataTop = WriteDyn(LocalFormat::DYN_DATATOP, v); }
    void SetIndexUsed(uint32_t v) { m_dyn.indexUsed = WriteDyn(LocalFormat::DYN_INDEXUSED, v); }
    void SetFreePage(uint32_t v) { m_dyn.freePage = WriteDyn(LocalFormat::DYN_FREEPAGE, v); }
    void SetCreatMode(uint16_t v) { m_dyn.creatMode = WriteDyn(LocalFormat::DYN_CREATMODE, v); }
    void SetOpenCount(uint16_t v) { m_dyn.openCount = WriteDyn(LocalFormat::DYN_OPENCOUNT, v); }
    // No field before 0x40000: kept in memory only.
    void SetStamp(uint32_t v) { m_dyn.stamp = WriteDyn(LocalFormat::DYN_STAMP, v); }
    void SetGUID(const uint8_t* g); // 0x60000 only
    void SetLogFirst(uint32_t v) { m_dyn.logFirst = WriteDyn(LocalFormat::DYN_LOGFIRST, v); }
    void SetLogLast(uint32_t v) { m_dyn.logLast = WriteDyn(LocalFormat::DYN_LOGLAST, v); }
    void SetExtFirst(uint32_t v) { m_dyn.extFirst = WriteDyn(LocalFormat::DYN_EXTFIRST, v); }

    // ---- space ----
    uint32_t BaseLen() const { return m_desc.GetBaseLen(); }
    uint32_t DataStart() const { return m_desc.GetDataDescAdr(); }
    uint32_t FreeSpace() const; // base length - index space used - data top
    uint32_t GetGrowSize() const { return m_growSize; }
    void SetGrowSize(uint32_t v) { m_growSize = v; }
    // SetBaseLen: grows by at least `growth` bytes (next multiple of 512
    // strictly above), moves the index area, rewrites the header; the caller
    // commits.
    // -2416 when the base would pass 4 GB.
    void Grow(uint32_t growth);
    // Automatic growth before an insert, rewrite or free-field write: when the
    // grow size is not 0 and less than 51200 bytes are free. `progress` gets
    // the kind 1 before and 3 after, also when the growth fails.
    void AutoGrow(const std::function<void(short kind)>& progress);

    // Size classes.
    short FindClass(uint32_t len) const; // -2100 when above the largest cell
    uint16_t CellSize(short k) const;
    // A block for `len` content bytes: its address and cell size. -2416 when none.
    uint32_t Allocate(uint32_t len, uint16_t* cell);
    // Puts the block on its class's free chain (LIFO).
    void Release(uint32_t adr, uint16_t cell);
    // Reads the block's prefix and releases it; -2429 when already free.
    void ReleaseBlock(uint32_t adr);
    // Keeps the block when `len` falls in its class, else moves it.
    uint32_t Reallocate(uint32_t oldAdr, uint32_t len, uint16_t* cell);

    // Block prefix of a block, checked to lie in the data area (-2017).
    struct PREFIX {
        uint16_t cell;
        uint8_t kind;
        uint8_t owner;
        uint16_t length;
        uint32_t next; // bytes 4..7 as a u32 (free chain)
    };
    PREFIX ReadPrefix(uint32_t adr);
    // A data block of the kind: -2428 when freed, -2017 for another kind or a
    // content longer than its cell.
    PREFIX ReadDataBlock(uint32_t adr, uint8_t kind);
    // The same checks on the first bytes of a block already read (at least
    // BLK_DATA), for a read that took the prefix with what follows it.
    PREFIX PrefixOf(uint32_t adr, const uint8_t* bytes) const;
    PREFIX DataBlockOf(uint32_t adr, uint8_t kind, const PREFIX& p) const;
    // True when len bytes at adr lie in the data area: they may be read at
    // once, whatever block starts there.
    bool InDataArea(uint32_t adr, uint32_t len) const
    {
        return adr >= DataStart() && uint64_t(adr) + len <= m_dyn.dataTop;
    }
    void WriteDataBlock(uint32_t adr, uint16_t cell, uint8_t kind, uint8_t owner, const void* data,
                        uint16_t len);

    // ---- record counts and vracs ----
    uint32_t GetRecordCount(short file) const;
    void SetRecordCount(short file, uint32_t n);
    bool IsVracStored(short vrac) const; // stored length not 0
    uint16_t GetVracLen(short vrac) const;
    // Vrac write (length 0 removes it) and read; -2376, -2419, -2017, -2428.
    void WriteVrac(short vrac, const void* data, uint16_t len);
    void ReadVrac(short vrac, void* data, uint16_t len);

    // ---- free-field data chains (kind 5) ----
    // `first` is the record header's field; writing may change it.
    void WriteAuxData(short file, uint32_t& first, const void* data, uint32_t total);
    void ReadAuxData(short file, uint32_t first, void* data, uint32_t size);
    void ReleaseAuxData(uint32_t& first);

    // ---- record blocks ----
    uint16_t RecHeaderLen() const { return m_ver->recHeaderLen; }
    // Span of a long text field of declared size s.
    static uint32_t LongTextSpan(uint32_t s);
    // Length of a file's record once its long texts are replaced by addresses.
    uint32_t StoredRecLen(short file) const;
    // Writes a new record of a base file: allocates its block and its long
    // texts, writes header (kind, owner, stored length set here), zero slots
    // and the stored record. The caller's image is not changed.
    uint32_t InsertRecord(short file, LOCALRECHEADER& hdr, const uint8_t* image);
    // Reads a record; with `check` the owner and length are verified and a
    // missing long text fails. `slots` receives the index slots (may be null),
    // `image` the application image (may be null).
    // With texts (and check and image), the long-text blocks read for the
    // image, in the order of their fields.
    // A record's long fields: at most as many as a description holds.
    static constexpr size_t MAXZONES = sizeof(VodexCore::tagDEFRECORD::zones) / sizeof(VodexCore::tagDEFZONE);
    struct TEXTBLOCKS {
        uint32_t adr[MAXZONES];
        uint16_t cell[MAXZONES];
        size_t n = 0;
    };
    void ReadRecord(uint32_t adr, short file, LOCALRECHEADER& hdr, uint32_t* slots, uint8_t* image,
                    bool check, TEXTBLOCKS* texts = nullptr);
    // Writes the header and slots of an existing record.
    void WriteRecordHeader(uint32_t adr, short file, const LOCALRECHEADER& hdr, const uint32_t* slots);
    // Slot `slot` of the record at adr now holds `value` instead of `was`,
    // written without reading the record (a leaf split moves dozens of
    // records, each in a block of the base the block cache seldom holds):
    // only the address is checked, and the undo journal records `was`.
    void WriteRecordSlot(uint32_t adr, short file, short slot, uint32_t was, uint32_t value);
    // Rewrites the record in place, its slots kept (both steps below).
    void RewriteRecord(uint32_t adr, short file, LOCALRECHEADER& hdr, const uint8_t* image);
    // Releases the long texts, the free-field chain and the block of a record
    // this operation read whole (ReadRecord with check, image and texts):
    // what that read found and checked is not read again.
    void DeleteRecord(uint32_t adr, short file, const LOCALRECHEADER& hdr, const TEXTBLOCKS& texts);
    // The same, reading the record first.
    void DeleteRecord(uint32_t adr, short file);

    // A rewrite in two steps around the index changes, so that its text
    // blocks are taken before the index pages are counted: PrepareRewrite
    // checks every long text against its span (-2415) and writes each changed
    // text to a new block, touching nothing of the record; WriteRewrite writes
    // header, slots and stored record in one write, then frees the replaced
    // texts. A failure on the way is put back by the operation's undo scope.
    struct REWRITE {
        std::vector<uint8_t> stored;   // the new stored record
        std::vector<uint32_t> dropped; // long-text blocks the new record no longer uses
    };
    void PrepareRewrite(uint32_t adr, short file, const uint8_t* image, REWRITE& rw);
    void WriteRewrite(uint32_t adr, short file, const LOCALRECHEADER& hdr, const uint32_t* slots,
                      REWRITE& rw);
    // Address of a vrac's block (0 when none).
    uint32_t GetVracAdr(short vrac) const
    {
        return vrac >= 0 && size_t(vrac) < m_vracs.size() ? m_vracs[size_t(vrac)].nAdr : 0;
    }

    // ---- index pages (distances from the end of the file) ----
    // Pages of index `index` by distance; -2017 outside the index area.
    void ReadPage(short index, uint32_t distance, void* buf, uint32_t len = LocalFormat::PAGE);
    void WritePage(short index, uint32_t distance, const void* buf, uint32_t len = LocalFormat::PAGE);
    // The free page chain, on the same path: a freed page leaves the cache
    // under every index and goes to the file, so pages on the chain are
    // never cached and a page changing hands meets no stale copy; the head
    // of a free page is read from the file.
    void WriteFreePage(uint32_t distance, const void* page);
    void ReadFreePage(uint32_t distance, void* buf, uint32_t len);
    // The cache used while the base's cache mode is not 0 (null: none).
    void SetPageCache(ILOCALPAGECACHE* cache) { m_cache = cache; }

    // ---- links, sites, subscriptions (the description's tables) ----
    bool HasLinks() const { return m_desc.GetLinkDescAdr() != 0; }
    bool HasSites() const { return m_desc.GetSiteDescAdr() != 0; }
    bool HasAbonnements() const { return m_desc.GetAbonnementDescAdr() != 0; }
    void WriteLinks(); // whole table, big-endian, texts as stored
    void WriteSites();
    void WriteAbonnements();
    // Links; paths in the application's ANSI set, stored converted. -2430
    // without a link table, -2616 when all 32 entries are used.
    void SetLink(uint32_t key, const char* path);
    bool GetLink(uint32_t key, char* path) const; // false: no such key
    short GetLinkNb() const;
    bool GetLinkInd(short n, uint32_t* key, char* path) const; // false past the last

private:
    // A slice of the next automatic growth staged ahead, logged with the
    // commit (localio.h): no single change then moves the whole index area.
    void StageGrowth();
    void LoadDyn();
    void LoadTables();
    // Writes a dynamic-block field alone at its offset (invariant 7) and
    // returns the value for the in-memory copy; a field past the version's
    // block is kept in memory only.
    uint32_t WriteDyn(uint32_t off, uint32_t v);
    uint16_t WriteDyn(uint32_t off, uint16_t v);
    void CheckBlockRange(uint32_t adr, uint32_t cell) const;
    void DecodeHeader(const uint8_t* disk, LOCALRECHEADER& h) const;
    void EncodeHeader(const LOCALRECHEADER& h, uint8_t* disk) const;
    const VodexCore::tagDEFRECORD& RecDesc(short file) const;
    void WriteLongTexts(short file, const uint8_t* image, uint8_t* stored, std::vector<uint32_t>* made);
    void ReadLongTexts(short file, const uint8_t* stored, uint8_t* image, bool check, TEXTBLOCKS* texts);
    // -2428 when the block at adr was released, -2017 when it holds no record.
    void CheckRecordPrefix(uint32_t adr, short file, const PREFIX& p) const;
    // A record block of a file, checked as ReadRecord does, read with its
    // slots (and with stored, its stored record) in one read of the file
    // layer, each of which looks up the waiting writes: the block's first
    // byte, the slots after the header.
    struct RECBLOCK;
    const uint8_t* ReadRecordBlock(uint32_t adr, short file, LOCALRECHEADER& hdr, bool stored, RECBLOCK& b);
    uint32_t PageOffset(uint32_t distance, uint32_t len) const;

    VodexCore::CDESCRIPTION& m_desc;
    std::string m_path;
    const LocalFormat::VERSIONINFO* m_ver = nullptr;
    std::unique_ptr<CLOCALFILE> m_file;
    LOCALDYN m_dyn;
    uint32_t m_growSize = LocalFormat::DEFAULT_GROW;
    uint32_t m_stageFree = 0; // the free space at the last commit that staged
    std::vector<uint32_t> m_counts;
    std::vector<VodexCore::tagDEFVRAC> m_vracs;
    ILOCALPAGECACHE* m_cache = nullptr;
    // The in-memory state at BeginUndo.
    LOCALDYN m_undoDyn;
    std::vector<uint32_t> m_undoCounts;
    std::vector<uint32_t> m_undoCells;
    std::vector<VodexCore::tagDEFVRAC> m_undoVracs;
    std::vector<uint32_t> m_undoPages;
};

// Reads a record header of the version's size into the 28-byte form.
void LocalDecodeRecHeader(const uint8_t* disk, uint32_t headerLen, LOCALRECHEADER& h);
void LocalEncodeRecHeader(const LOCALRECHEADER& h, uint32_t headerLen, uint8_t* disk);

} // namespace VodexCore::VodexFile
