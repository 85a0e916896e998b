// Temporary files and indexes of a local base: the scratch file behind each
// one, the record blocks of a temporary file and the index tree of a
// temporary index.
//
// Scratch file of a temporary index (machine byte order, never checked like a
// base's own pages: it never leaves the process):
//   0    an empty leaf, so that no page has the address 0
//   512  the root; other pages are appended at the end as zero pages, and a
//        freed page is written with kind 2, next 0 and never reused.
// Page addresses are plain offsets in the scratch file.
//
// Scratch file of a temporary file (big-endian like a base's blocks):
//   0    512 zero bytes, so that no record has the address 0
//   then record blocks appended one after another, each
//        {header of the base version's size | u32 slot per index of the file |
//         the record, whole (no long text is stored apart)}
//        with cell size = record length + header size - 6 + 4 x slots, and
//        taking cell size + 8 bytes. The owner byte is the two's complement of
//        the file's number. A deleted record is marked kind 2 and never reused.
//
// Invariants:
//  1. A record address of a temporary file is at least 512, below the file's
//     length, and holds a block of that file's cell size: reads check all
//     three before trusting a header.
//  2. The index slots of a temporary file's records are fixed when the file is
//     made (its own indexes, in rank order); an index built on the file later
//     (NewIndex) has no slot, and an own index of a temporary file is only
//     disposed of with its file.
//  3. Page reads and writes of a temporary index go through the index-page
//     cache under (base, index number, offset) when the base's cache mode is
//     not 0, and are never written through; the state object lives until the
//     index's cached pages are forgotten (TmpIndexDispose).
#pragma once

#include <cstdint>
#include <memory>

#include "indextree.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/pagecache.h"

namespace VodexCore::VodexFile {

class CVXLOCAL;

// ---- temporary files ---------------------------------------------------------------

// The scratch file of one temporary file (kept in tagTMPFILE::pImpl).
class CTMPFILE {
public:
    // number: the temporary file's number; recLen: its record length;
    // slots: its number of own indexes; headerLen: the base version's record
    // header size (6, 12, 22 or 28).
    CTMPFILE(short number, uint16_t recLen, short slots, uint32_t headerLen);
    CTMPFILE(const CTMPFILE&) = delete;
    CTMPFILE& operator=(const CTMPFILE&) = delete;

    // Makes the scratch file with its first zero page.
    void Create();
    // Closes (and so deletes) the scratch file; the file layer's code.
    short Close() { return m_file.Close(); }

    short Number() const { return m_number; }
    uint8_t Owner() const { return uint8_t(-m_number); }
    uint16_t RecLen() const { return m_recLen; }
    short SlotCount() const { return m_slots; }
    uint32_t HeaderLen() const { return m_headerLen; }
    uint16_t CellSize() const;
    uint32_t Length() const { return m_length; }
    CLOCALFILE& File() { return m_file; }

    // Appends a record: the header's cell size, kind, owner and stored length
    // are set here, the other fields written as given; slots null writes zero
    // slots; image is RecLen bytes. Returns the record's address.
    uint32_t Append(LOCALRECHEADER& hdr, const uint32_t* slots, const void* image);
    // Reads the record at adr: header, slots (SlotCount values, may be null)
    // and image (RecLen bytes, may be null). -2428 for a deleted record,
    // -2017 when adr holds no record of this file.
    void Read(uint32_t adr, LOCALRECHEADER& hdr, uint32_t* slots, void* image);
    // True when a live record of this file lies at adr (never fails on a bad address).
    bool IsRecord(uint32_t adr);
    // Rewrites the header of a live record (slots null: left as they are).
    void WriteHeader(uint32_t adr, const LOCALRECHEADER& hdr, const uint32_t* slots);
    // The record's slot of rank now holds leaf.
    void SetSlot(uint32_t adr, short rank, uint32_t leaf);
    // Rewrites the record image in place (RecLen bytes).
    void WriteImage(uint32_t adr, const void* image);
    // Marks the record deleted (kind 2); its block is never reused.
    void MarkFree(uint32_t adr);

private:
    void CheckAddress(uint32_t adr);

    short m_number;
    uint16_t m_recLen;
    short m_slots;
    uint32_t m_headerLen;
    uint32_t m_length = 0;
    CLOCALFILE m_file;
};

// The scratch file of a temporary file of the base: -2426 when file is not a
// temporary file in use.
CTMPFILE& LocalTmpFile(CVXLOCAL& base, short file);

// ---- temporary indexes -----------------------------------------------------------

// The scratch file of one temporary index. tagTMPINDEX::pImpl holds it as a
// pointer to its CLOCALFILE base (TmpIndexFileOf gets it back); the page
// cache writes evicted pages back through PageFile().
class CTMPINDEXFILE : public CLOCALFILE {
public:
    CTMPINDEXFILE() : m_pageFile(*this) {}

    // Makes the scratch file: two empty leaves (0 and the root at 512).
    void Create(short number, uint8_t keyLen);
    uint32_t Length() const { return m_length; }
    // A new zero page at the end of the file: its address.
    uint32_t AppendPage();
    CPAGEFILE& PageFile() { return m_pageFile; }

private:
    class CPAGES : public CPAGEFILE {
    public:
        explicit CPAGES(CLOCALFILE& f) : m_f(f) {}
        void ReadAt(uint32_t pos, void* buf, uint32_t len) override { m_f.ReadAt(pos, buf, len); }
        void WriteAt(uint32_t pos, const void* buf, uint32_t len) override { m_f.WriteAt(pos, buf, len); }

    private:
        CLOCALFILE& m_f;
    };
    CPAGES m_pageFile;
    uint32_t m_length = 0;
};

// The state a temporary index slot's pImpl holds (null stays null).
inline CTMPINDEXFILE* TmpIndexFileOf(void* impl)
{
    return static_cast<CTMPINDEXFILE*>(static_cast<CLOCALFILE*>(impl));
}

// Address of the root page of every temporary index.
constexpr uint32_t TMPINDEX_ROOT = LocalFormat::PAGE;

// The pages of one temporary index as a CVXINDEXTREE sees them: appended zero
// pages, no space check, slots written into the records of its temporary file
// when it is one of that file's own indexes, none otherwise.
class CTMPINDEXPAGES : public IINDEXPAGES {
public:
    CTMPINDEXPAGES(CVXLOCAL& base, short index);

    void ReadPage(short index, uint32_t addr, void* buf, uint32_t len) override;
    void WritePage(short index, uint32_t addr, const void* buf, uint32_t len) override;
    bool IsPageAddress(uint32_t addr) override;
    uint32_t AllocatePage(short index) override;
    void FreePage(short index, uint32_t addr) override;
    bool HasRoomFor(const INDEXNEED*, size_t) override { return true; }
    void SetRecordLeaf(short index, uint32_t record, uint32_t from, uint32_t leaf) override;
    const char* CheckRecordLeaf(short index, uint32_t record, uint32_t leaf, uint8_t* key,
                                bool* built) override;
    uint32_t PageLimit() override;

    CTMPINDEXFILE& Scratch() { return *m_scratch; }
    // Rank of the index's slot in its temporary file's records, -1 when none.
    short SlotRank() const { return m_rank; }
    CTMPFILE* SlotFile() const { return m_slotFile; }

private:
    short m_base;
    short m_mode; // the base's cache mode
    CTMPINDEXFILE* m_scratch;
    short m_rank = -1;
    CTMPFILE* m_slotFile = nullptr;
};

// Everything needed to work on one temporary index: its pages, its key order
// (the engine's key comparison) and its tree. Made for one operation; it
// stays valid while the index exists.
class CTMPINDEXACCESS {
public:
    // -2374 when index is not a temporary index in use.
    CTMPINDEXACCESS(CVXLOCAL& base, short index);

    CVXINDEXTREE& Tree() { return m_tree; }
    CTMPINDEXPAGES& Pages() { return m_pages; }
    const VodexCore::tagINDEXDESC& Desc() const { return m_desc; }
    short Index() const { return m_index; }
    // The file the index is on (a file of the base or a temporary file).
    short File() const { return m_desc.nFile; }
    // True when built on a file of the base: its entries may point to records
    // deleted since (readers test each record before they use it).
    bool OnBaseFile() const { return !(uint16_t(m_desc.nFile) & 0x8000); }
    // Rank of the index's slot in its temporary file's records, -1 when none.
    short SlotRank() const { return m_pages.SlotRank(); }

private:
    static INDEXTREEDEF DefOf(short index, const VodexCore::tagINDEXDESC& desc);

    short m_index;
    VodexCore::tagINDEXDESC m_desc; // a copy: the slot table may move
    CTMPINDEXPAGES m_pages;
    CDESCKEYORDER m_order;
    CVXINDEXTREE m_tree;
};

// Key length of an index description: the sum of its part lengths.
uint32_t LocalKeyLen(const VodexCore::tagINDEXDESC& desc);

} // namespace VodexCore::VodexFile
