// The local base file: one big-endian file per base.
//
// Layout, from offset 0:
//
//   header | record descriptions | index descriptions | cells | record counts |
//   vrac table | [free-field file table | free-field descriptions] | [link table] |
//   [site table | subscription table] | dynamic block | data area ->  ...free...  <- index area
//
// Invariants the back-end keeps (and checks when it reads a base, a base file
// being outside input):
//
//  1. Every integer of 2 or 4 bytes is big-endian on disk.
//  2. The base length (header offset 12) is a multiple of 512, at most 4 GB - 512,
//     and equals the file's length. It only grows, by SetBaseLen.
//  3. Addresses in the header, the sections and the data area are absolute
//     offsets; 0 means none. An index page is addressed by its distance from the
//     end of the file (a multiple of 512, at least 512), so growth moves the index
//     area without rewriting a page address.
//  4. data start <= data top <= base length - index space used: the data area
//     never reaches the index area. A block is taken from the data top only when
//     it fits below the index area with the 3073-byte reserve kept.
//  5. The root of index i sits at distance (index count - i) * 512 and never moves.
//  6. A block of class k occupies cell size(k) + 8 bytes; its first six bytes are
//     the prefix {u16 cell size, u8 kind, u8 owner, u16 content length}. A free
//     block (kind 2) holds the next free block of its class at offset 4. Free
//     chains are LIFO and a released block never returns to the data top.
//  7. Each dynamic-block field is written alone the moment it changes; the
//     header is rewritten whole only by growth.
//  8. Every completed change is committed once, before the operation returns:
//     its writes are in the base's redo log, flushed, and reach this file at
//     the next checkpoint or close (localio.h). Between drains the file holds
//     what the last drain left; the log replayed over it gives the base.
//  9. Every record block of a file holds the file's one stored length, and a
//     long text block holds at least what its text's length prefix says.
//
// The format has no checksums: what breaks these rules is refused as damage
// (-2017, -2102 - index, -2428), with where it was found in the failure's
// text; bytes changed within them cannot be caught.
#pragma once

#include <cstdint>
#include <cstring>

#include "vodex/core/byteorder.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

namespace LocalFormat {

// ---- byte order -------------------------------------------------------------

// The one set of big-endian helpers (byteorder.h), under the names the
// back-end's sources use.
inline uint16_t GetBE16(const void* p)
{
    return LoadBE16(p);
}
inline uint32_t GetBE32(const void* p)
{
    return LoadBE32(p);
}
inline void PutBE16(void* p, uint16_t v)
{
    StoreBE16(p, v);
}
inline void PutBE32(void* p, uint32_t v)
{
    StoreBE32(p, v);
}

// ---- sizes and reserves -----------------------------------------------------

constexpr uint32_t PAGE = 512;                 // index pages; base lengths are multiples of it
constexpr uint32_t MAX_BASE_LEN = 0xFFFFFE00u; // largest multiple of 512 a u32 holds
constexpr uint32_t MIN_CREATE_SIZE = 10000;    // and data start + 10000 + indexes * 512
constexpr uint32_t CREATE_MARGIN = 10000;
constexpr uint32_t DEFAULT_GROW = 102400;  // grow size when a base is opened
constexpr uint32_t AUTOGROW_BELOW = 51200; // automatic growth when less is free
constexpr uint32_t RESERVE_BLOCK = 3073;   // data top used only while more is free
constexpr uint32_t RESERVE_INSERT = 5120;  // insert / free-field write refused below
constexpr uint32_t RESERVE_REWRITE = 2560; // rewrite refused below
constexpr uint32_t BLOCK_OVERHEAD = 8;     // a block of cell size c takes c + 8 bytes
constexpr uint32_t AUXPART_MAX = 16380;    // data bytes per free-field part

// ---- versions ---------------------------------------------------------------

struct VERSIONINFO {
    uint32_t version;
    uint16_t headerLen;    // description header bytes
    uint16_t countEntry;   // record-count table entry: 2 or 4
    uint16_t dynLen;       // dynamic block bytes
    uint8_t pageFlags;     // flags byte of the base's own index pages
    uint8_t recHeaderLen;  // fixed part of a record block: 6, 12, 22 or 28
    uint16_t recDescLen;   // tagDEFRECORD on disk: 56 or 72
    uint16_t indexDescLen; // tagDEFINDEX on disk: 34, 36 or 68
    uint16_t auxDescLen;   // tagDEFAUXFIELDDESC on disk: 0, 38 or 48
    bool hasAux;           // header carries free-field fields (0x30002 on)
    bool hasLinks;         // 0x40000 on
    bool hasSites;         // site and subscription tables, 0x60000
};

// nullptr for a version that is not one of the nine.
const VERSIONINFO* FindVersion(uint32_t version);

// ---- description header (offsets of Part of the description model) ---------

enum : uint32_t {
    HDR_VERSION = 0,
    HDR_CREATOR = 4,
    HDR_TYPE = 8,
    HDR_BASELEN = 12,
    HDR_FILENB = 16,     // u8
    HDR_OLDINDEXNB = 17, // u8
    HDR_CELLNB = 18,     // u8
    HDR_DATAADR = 20,
    HDR_RECDESCADR = 24,
    HDR_INDEXDESCADR = 28,
    HDR_CELLADR = 32,
    HDR_FILETABADR = 36,
    HDR_VRACTABADR = 40,
    HDR_DYNADR = 44,
    HDR_DESCVERSION = 48,
    HDR_VRACNB = 52,  // u16
    HDR_INDEXNB = 54, // u16
    HDR_AUXMAX = 56,  // u16
    HDR_AUXDESCADR = 58,
    HDR_AUXFILEADR = 62,
    HDR_LINKADR = 66,
    HDR_SITEADR = 70,
    HDR_SUBSADR = 74,
    HDR_MAXLEN = 78,
};

// ---- dynamic block ----------------------------------------------------------

enum : uint32_t {
    DYN_DATATOP = 0,
    DYN_RESERVED = 4,
    DYN_INDEXUSED = 8,
    DYN_FREEPAGE = 12,
    DYN_CREATMODE = 16, // u16
    DYN_OPENCOUNT = 18, // u16
    DYN_STAMP = 20,     // 0x40000 on; older bases read 1
    DYN_GUID = 24,      // 16 bytes, 0x60000
    DYN_LOGFIRST = 40,
    DYN_LOGLAST = 44,
    DYN_EXTFIRST = 48,
    DYN_MAXLEN = 52,
};

// ---- blocks -----------------------------------------------------------------

enum : uint8_t {
    KIND_VRAC = 0,
    KIND_RECORD = 1,
    KIND_FREE = 2,
    KIND_LONGTEXT = 3,
    KIND_AUXDATA = 5,
    KIND_FORMULA = 6,
    KIND_LOG = 7,
};

enum : uint32_t {
    BLK_CELLSIZE = 0, // u16
    BLK_KIND = 2,     // u8
    BLK_OWNER = 3,    // u8
    BLK_LENGTH = 4,   // u16 content length
    BLK_NEXTFREE = 4, // u32, free blocks
    BLK_DATA = 8,     // content of vrac, long text, formula and log blocks
    AUX_NEXT = 6,     // u32 next free-field part
    AUX_DATA = 10,
    LOG_ENTRY_LEN = 62,
};

// Record header, always handled in its 28-byte form in memory.
enum : uint32_t {
    REC_CELLSIZE = 0,
    REC_KIND = 2,
    REC_OWNER = 3,
    REC_STOREDLEN = 4,
    REC_PROT = 6,   // 0x30002 on
    REC_AUXADR = 8, // 0x30002 on
    REC_DATE = 12,  // 0x40000 on
    REC_STAMP = 14,
    REC_CREATOR = 18,
    REC_REPLFLAGS = 22, // 0x60000
    REC_LOGADR = 24,
    REC_HEADER_MAX = 28,
};

// ---- index pages ------------------------------------------------------------

enum : uint32_t {
    PG_INDEX8 = 0, // index number when flags bit 1 is clear
    PG_KEYLEN = 1,
    PG_KIND = 2, // 0 branch, 1 leaf, 2 free
    PG_FLAGS = 3,
    PG_USED = 4,
    PG_PARENT = 6,
    PG_NEXT = 10,
    PG_PREV = 14,
    PG_COUNT = 18,   // flags bit 0
    PG_INDEX16 = 22, // flags bit 1
};
enum : uint8_t { PGFLAG_COUNT = 1, PGFLAG_INDEX16 = 2, PGKIND_BRANCH = 0, PGKIND_LEAF = 1, PGKIND_FREE = 2 };

// Bytes of a page header (where entries start) for a flags byte: 18, 22 or 24.
inline uint32_t PageHeaderLen(uint8_t flags)
{
    return (flags & PGFLAG_INDEX16) ? 24 : (flags & PGFLAG_COUNT) ? 22 : 18;
}

// An empty root leaf, big-endian, as creation writes it.
void MakeEmptyRoot(uint8_t* page, uint8_t flags, uint16_t index, uint8_t keyLen);

// ---- tables of links, sites and subscriptions -------------------------------

constexpr uint32_t LINK_COUNT = 32, LINK_LEN = 264, LINK_PATH = 260;
constexpr uint32_t SITE_COUNT = 32, SITE_LEN = 272, SITE_NAME = 256;
constexpr uint32_t SUBS_COUNT = 255, SUBS_LEN = 8;
constexpr uint32_t LINK_TABLE = LINK_COUNT * LINK_LEN; // 8448
constexpr uint32_t SITE_TABLE = SITE_COUNT * SITE_LEN; // 8704
constexpr uint32_t SUBS_TABLE = SUBS_COUNT * SUBS_LEN; // 2040

// ---- arithmetic -------------------------------------------------------------

// Next multiple of 512 strictly above n, or 0 when it would pass MAX_BASE_LEN.
inline uint32_t NextPageAbove(uint64_t n)
{
    uint64_t r = n + PAGE - (n % PAGE);
    return r > MAX_BASE_LEN ? 0 : uint32_t(r);
}

// Length after SetBaseLen(growth); 0 when it would pass 4 GB.
inline uint32_t GrownLength(uint32_t oldLen, uint32_t growth)
{
    return NextPageAbove(uint64_t(oldLen) + growth);
}

// Growth asked by automatic growth: the larger of the grow size and 5 % of the length.
inline uint32_t AutoGrowth(uint32_t baseLen, uint32_t growSize)
{
    uint32_t pct = uint32_t(uint64_t(baseLen) * 5 / 100);
    return growSize > pct ? growSize : pct;
}

// Packed date of a day: (year - 1900) << 9 | month << 5 | day; 0xFF9F from 2028 on.
inline uint16_t PackDate(int year, int month, int day)
{
    if (year >= 2028) return 0xFF9F;
    return uint16_t(((year - 1900) << 9) | (month << 5) | day);
}

} // namespace LocalFormat
} // namespace VodexCore::VodexFile
