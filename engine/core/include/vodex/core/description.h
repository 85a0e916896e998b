// The database description model: the stored description records of a base,
// the version table, and the loaded description that every engine object holds.
//
// A description is outside input: it comes from a module's resources or from a
// base file that anyone can hand the engine. Loading checks it whole and
// refuses a bad one with -2017 before anything reads through it:
//   1. every section lies inside the resource (or inside the description area
//      of the base, below the data address and the base length);
//   2. file count and index count are not 0, index count >= file count;
//   3. a file has at most 16 indexes, each below the index count, each naming
//      the file back, no index listed twice, every index listed by its file;
//   4. an index has 1 to 16 key parts (8 in the 36-byte formats), each of a
//      known key part type, of the width its type needs, inside its record;
//      the key is at most 128 bytes;
//   5. detached zones lie inside their record;
//   6. cell sizes are non-zero and strictly ascending;
//   7. free-field file entries stay inside the free-field maximum.
// A failed load leaves nothing behind.
//
// All structures here are in the machine's byte order once loaded; their
// widths are the stored widths (the resource is little-endian, a base file
// big-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vodex/core/vodexapi.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

// ---------------------------------------------------------------------------
// Description versions and their sizes.

enum : uint32_t {
    VDX_DESC_20003 = 0x20003,
    VDX_DESC_30000 = 0x30000,
    VDX_DESC_30001 = 0x30001,
    VDX_DESC_30002 = 0x30002,
    VDX_DESC_30003 = 0x30003,
    VDX_DESC_30004 = 0x30004,
    VDX_DESC_40000 = 0x40000,
    VDX_DESC_50000 = 0x50000,
    VDX_DESC_60000 = 0x60000,
    VDX_DESC_CURRENT = VDX_DESC_60000,
    // The only application interface version the engine serves.
    VDX_APPL_INTF_VERSION = 0x40000,
};

struct DESCVERSIONINFO {
    uint32_t version;
    uint16_t headerLen;     // 48 to 78
    uint16_t recordFormat;  // 31 or 32
    uint16_t recordSize;    // 56 or 72
    uint16_t indexFormat;   // 30, 33 or 34
    uint16_t indexSize;     // 34, 36 or 68
    uint16_t auxFormat;     // 0, 50 or 60
    uint16_t auxSize;       // 0, 38 or 48
    uint16_t dynSize;       // 20, 24 or 52
    uint16_t fileEntrySize; // record count width: 2 or 4
    uint16_t maxKeyParts;   // 8 or 16
    bool hasVracNb;         // header offset 52 (else 7 vracs)
    bool hasIndexNb;        // header offset 54 (else offset 17)
    bool hasAuxFields;      // free-field maximum and tables
    bool hasLinks;          // link table
    bool hasSites;          // site and subscription tables
};

// The entry of a valid version, or nullptr.
VODEXCORE_API const DESCVERSIONINFO* GetDescVersionInfo(uint32_t version);
inline bool IsValidDescVersion(uint32_t version)
{
    return GetDescVersionInfo(version) != nullptr;
}

enum : uint32_t {
    VDX_MAXHEADERLEN = 78,
    VDX_MAXINDEXPERFILE = 16,
    VDX_MAXKEYPARTS = 16,
    VDX_MAXKEYLEN = 128,
    VDX_LINKNB = 32,
    VDX_SITENB = 32,
    VDX_ABONNEMENTNB = 255,
    VDX_LINKTABLESIZE = 8448,
    VDX_SITETABLESIZE = 8704,
    VDX_ABONNEMENTTABLESIZE = 2040,
    VDX_OLDVRACNB = 7, // vrac count of versions 0x20003 and 0x30000
};

// Index flags.
enum : uint16_t {
    VDX_INDFLAG_COUNTER = 0x01,
    VDX_INDFLAG_UNIQUE = 0x02,
    VDX_INDFLAG_FIXED = 0x04,
    VDX_INDFLAG_IDENT = 0x08,
    VDX_INDFLAG_EXTIDENT = 0x10,
};

#pragma pack(push, 1)

// Description header, 78 bytes in 0x60000 (shorter versions stop earlier).
struct tagDEFHEADER {
    uint32_t nVersion;
    uint32_t nCreator;
    uint32_t nType;
    uint32_t nBaseLen;
    uint8_t nFileNb;
    uint8_t nOldIndexNb;
    uint8_t nCelluleNb;
    uint8_t nReserved;
    uint32_t nDataAdr;
    uint32_t nRecordAdr;
    uint32_t nIndexAdr;
    uint32_t nCelluleAdr;
    uint32_t nFileAdr;
    uint32_t nVracAdr;
    uint32_t nDynAdr;
    uint32_t nDescVersion; // the application's own description version
    uint16_t nVracNb;
    uint16_t nIndexNb;
    uint16_t nMaxAuxField;
    uint32_t nAuxFieldAdr;
    uint32_t nAuxFileAdr;
    uint32_t nLinkAdr;
    uint32_t nSiteAdr;
    uint32_t nAbonnementAdr;
};
static_assert(sizeof(tagDEFHEADER) == 78, "description header");

// One key part of an index; also the temporary index part handed in by a program.
struct tagDEFSSINDEX {
    uint16_t nOffset; // offset of the part in the record
    uint8_t nLen;     // length of the part in bytes
    uint8_t nType;    // key part type 0..27
};
static_assert(sizeof(tagDEFSSINDEX) == 4, "key part");

// A zone of a record stored apart from it (length 0: not in use).
struct tagDEFZONE {
    uint16_t nLen;
    uint16_t nOffset;
};

// Record description, format 32 (72 bytes).
struct tagDEFRECORD {
    uint16_t nRecLen;
    uint8_t nIndexNb;
    uint8_t nReserved;
    tagDEFZONE zones[9];
    uint16_t index[16];
};
static_assert(sizeof(tagDEFRECORD) == 72, "record description 32");

// Record description, format 31 (56 bytes): one-byte index numbers.
struct tagDEFRECORD31 {
    uint16_t nRecLen;
    uint8_t nIndexNb;
    uint8_t nReserved;
    tagDEFZONE zones[9];
    uint8_t index[16];
};
static_assert(sizeof(tagDEFRECORD31) == 56, "record description 31");

// Index description, format 34 (68 bytes).
struct tagDEFINDEX {
    uint8_t nFile;
    uint8_t nPartNb; // number of key parts minus one
    uint16_t nFlags;
    tagDEFSSINDEX parts[16];
};
static_assert(sizeof(tagDEFINDEX) == 68, "index description 34");

// Index description, formats 31 and 33 (36 bytes): 8 key parts.
struct tagDEFINDEX33 {
    uint8_t nFile;
    uint8_t nPartNb;
    uint16_t nFlags;
    tagDEFSSINDEX parts[8];
};
static_assert(sizeof(tagDEFINDEX33) == 36, "index description 33");

// Index description, format 30 (34 bytes): no flags.
struct tagDEFINDEX30 {
    uint8_t nFile;
    uint8_t nPartNb;
    tagDEFSSINDEX parts[8];
};
static_assert(sizeof(tagDEFINDEX30) == 34, "index description 30");

// Cell: a size class of the local storage.
struct tagDEFCELLULE {
    uint16_t nLen;
    uint32_t nAdr;
};
static_assert(sizeof(tagDEFCELLULE) == 6, "cell");

// Vrac table entry.
struct tagDEFVRAC {
    uint16_t nLen;
    uint32_t nAdr;
};
static_assert(sizeof(tagDEFVRAC) == 6, "vrac entry");

// Free-field file table entry.
struct tagDEFAUXFILE {
    uint16_t nFirst; // index of the file's first free-field description
    uint16_t nCount; // number of its free fields
};
static_assert(sizeof(tagDEFAUXFILE) == 4, "free-field file entry");

enum : uint32_t { VDX_AUXNAMELEN = 32 };

// Free-field description, stored form, format 60 (48 bytes).
struct tagDEFAUXFIELDDESC {
    uint16_t nLen;
    uint16_t nType;
    uint16_t nRank; // from 1
    char szName[VDX_AUXNAMELEN];
    uint16_t nFlags; // 0x01: has a formula text
    uint32_t nCreator;
    uint32_t nFormuleAdr;
};
static_assert(sizeof(tagDEFAUXFIELDDESC) == 48, "free-field description 60");

enum : uint16_t { VDX_AUXFLAG_FORMULE = 0x01 };

// Free-field description, stored form, format 50 (38 bytes), and the
// application form (`tagDEFAUXFIELD`) that has the same layout.
struct tagDEFAUXFIELD {
    uint16_t nLen;
    uint16_t nType;
    uint16_t nRank;
    char szName[VDX_AUXNAMELEN];
};
static_assert(sizeof(tagDEFAUXFIELD) == 38, "free-field description 50");
typedef tagDEFAUXFIELD tagDEFAUXFIELDDESC50;

// Link table entry (264 bytes).
struct tagDEFLINK {
    uint32_t nKey; // 0: free entry
    char szPath[260];
};
static_assert(sizeof(tagDEFLINK) == 264, "link");

// Site (272 bytes).
struct tagDEFSITE {
    uint8_t guid[16]; // all zero: free entry
    char szName[256];
};
static_assert(sizeof(tagDEFSITE) == 272, "site");

// Subscription (8 bytes).
struct tagDEFABONNEMENT {
    uint16_t nSite;
    int32_t nStamp;    // -1: never replicated
    uint16_t nArticle; // 0: free entry
};
static_assert(sizeof(tagDEFABONNEMENT) == 8, "subscription");

// In-memory key part and index description (what `IndGetDesc` returns).
struct tagINDEXPART {
    uint16_t nOffset;
    uint8_t nLen;
    uint8_t nType;
};
struct tagINDEXDESC {
    int16_t nFile;
    int16_t nPartNb; // number of key parts minus one
    uint16_t nFlags;
    tagINDEXPART parts[16];
};
static_assert(sizeof(tagINDEXDESC) == 70, "in-memory index description");

// One index of a temporary file (66 bytes).
struct tagDEFFILEINDEX {
    uint16_t nPartNb; // number of key parts minus one
    tagDEFSSINDEX parts[16];
};
static_assert(sizeof(tagDEFFILEINDEX) == 66, "temporary file index");

// One field of a temporary file (34 bytes).
struct tagDEFSQLFIELD {
    uint16_t nLen;
    uint16_t nType;
    char szName[30];
};
static_assert(sizeof(tagDEFSQLFIELD) == 34, "temporary file field");

// CTDS type entry (8 bytes).
struct tagDTYPE {
    int16_t nName; // CSTR string number, -1 for an anonymous sub-structure
    uint16_t nSize;
    uint16_t nFieldNb;
    uint16_t nFirstField;
};
static_assert(sizeof(tagDTYPE) == 8, "type entry");

// CTDS field entry (12 bytes).
struct tagDCHAMP {
    int16_t nName; // CSTR string number, -1 without a name
    uint16_t nOffset;
    uint16_t nSize;  // size of one element
    uint16_t nCount; // number of elements
    int16_t nType;   // 1..21, or minus a type entry number
    uint16_t nFlag;
};
static_assert(sizeof(tagDCHAMP) == 12, "field entry");

// CTDS identification block (12 bytes).
struct tagDBASE {
    int16_t nSetId;
    char code[4]; // not terminated
    int16_t nName;
    int16_t nFileNb;
    int16_t nVracNb;
};
static_assert(sizeof(tagDBASE) == 12, "CTDS identification block");

// CTID entry (6 bytes).
struct tagDTID {
    uint16_t nKind; // VDX_TID_*
    uint16_t nPos;
    uint16_t nId;
};
static_assert(sizeof(tagDTID) == 6, "identifier entry");

#pragma pack(pop)

enum : uint16_t { VDX_TID_FILE = 2, VDX_TID_VRAC = 3, VDX_TID_INDEX = 4, VDX_TID_FIELD = 6 };

// ---------------------------------------------------------------------------
// Types.

// Stored size of a field of a type and declared length; false when not allowed.
VODEXCORE_API bool GetTypeSize(short type, unsigned short len, unsigned short* size);
// Field type of a key part type, 0 for an unknown code.
VODEXCORE_API short GetTypeFromIndexType(short indexType);
// True for a descending key part type.
bool IsDescIndexType(short indexType);
// True when a free field may have the type.
VODEXCORE_API bool ValidAuxDataType(short type);
// Width a key part of the type must have, 0 when any width is allowed.
unsigned KeyPartWidth(short indexType);

// ---------------------------------------------------------------------------
// Upgrade and downgrade steps, in place over `count` entries. The buffer must
// hold the larger form of all entries.

VODEXCORE_API void CvtDefIndex30to31(void* buf, unsigned count);
VODEXCORE_API void CvtDefIndex31to30(void* buf, unsigned count);
VODEXCORE_API void CvtDefIndex33to34(void* buf, unsigned count);
VODEXCORE_API void CvtDefIndex34to33(void* buf, unsigned count);
VODEXCORE_API void CvtDefRecord31to32(void* buf,
                                      unsigned count); // index numbers widened in stored (big-endian) order
VODEXCORE_API void
CvtDefRecord32to31(void* buf,
                   unsigned count); // index numbers in stored order narrowed to their low byte
VODEXCORE_API void CvtDefAuxField50to60(void* buf, unsigned count);
VODEXCORE_API void CvtDefAuxField60to50(void* buf, unsigned count);

// ---------------------------------------------------------------------------
// Reading the bytes of a base file during the load. `Read` reads exactly `len`
// bytes at `addr` or throws a GXCore::FAILINFO (-110 when the file ends early).
class IDESCSOURCE {
public:
    virtual ~IDESCSOURCE() = default;
    virtual void Read(uint32_t addr, void* buf, uint32_t len) = 0;
};

// A byte block held in memory (a base image in tests, a buffer read whole).
class VODEXCORE_API CMEMDESCSOURCE : public IDESCSOURCE {
public:
    CMEMDESCSOURCE(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    void Read(uint32_t addr, void* buf, uint32_t len) override; // -110 past the end
private:
    const uint8_t* m_data;
    size_t m_size;
};

// ---------------------------------------------------------------------------
// The loaded description of a base.
class VODEXCORE_API CDESCRIPTION {
public:
    CDESCRIPTION() { Free(); }

    // Creation: from a VDXB resource (little-endian, addresses 0); fills the
    // header with type, creator, the base length and every section address.
    // -2001 bad version or application interface, -2017 malformed, -2002 size.
    void CreateFromResource(const void* res, size_t resSize, uint32_t type, uint32_t creator,
                            uint32_t requestedSize, uint32_t applIntfVersion = VDX_APPL_INTF_VERSION);
    // The stored (big-endian) image of the description area written at
    // creation: header, record and index descriptions in the version's own
    // formats, cells, then zeros up to the dynamic block address (exclusive).
    std::vector<uint8_t> BuildStoredImage() const;

    // A description of no file: the header alone, zeroed but for its version,
    // type and creator (a base whose back-end works without the description).
    void CreateHeaderOnly(uint32_t version, uint32_t type, uint32_t creator);

    // Open: reads and checks the description of a base file (big-endian).
    void LoadFromBase(IDESCSOURCE& src, uint32_t applIntfVersion = VDX_APPL_INTF_VERSION);

    void Free();
    bool IsLoaded() const { return m_loaded; }

    // Header.
    const tagDEFHEADER& Header() const { return m_header; }
    const DESCVERSIONINFO& VersionInfo() const { return *m_info; }
    uint32_t GetVersion() const { return m_header.nVersion; }
    uint32_t GetCreator() const { return m_header.nCreator; }
    uint32_t GetType() const { return m_header.nType; }
    uint32_t GetBaseLen() const { return m_header.nBaseLen; }
    void SetBaseLen(uint32_t len) { m_header.nBaseLen = len; }
    short GetFileNb() const { return m_header.nFileNb; }
    short GetIndexNb() const { return static_cast<short>(m_header.nIndexNb); }
    short GetVracNb() const { return static_cast<short>(m_header.nVracNb); }
    short GetCelluleNb() const { return m_header.nCelluleNb; }
    short GetMaxAuxField() const { return static_cast<short>(m_header.nMaxAuxField); }
    uint32_t GetDescVersion() const { return m_header.nDescVersion; }
    uint32_t GetDataDescAdr() const { return m_header.nDataAdr; }
    uint32_t GetRecordDescAdr() const { return m_header.nRecordAdr; }
    uint32_t GetIndexDescAdr() const { return m_header.nIndexAdr; }
    uint32_t GetCelluleDescAdr() const { return m_header.nCelluleAdr; }
    uint32_t GetFileDescAdr() const { return m_header.nFileAdr; }
    uint32_t GetVracDescAdr() const { return m_header.nVracAdr; }
    uint32_t GetDynDescAdr() const { return m_header.nDynAdr; }
    uint32_t GetAuxFieldDescAdr() const { return m_header.nAuxFieldAdr; }
    uint32_t GetAuxFileDescAdr() const { return m_header.nAuxFileAdr; }
    uint32_t GetLinkDescAdr() const { return m_header.nLinkAdr; }
    uint32_t GetSiteDescAdr() const { return m_header.nSiteAdr; }
    uint32_t GetAbonnementDescAdr() const { return m_header.nAbonnementAdr; }
    uint16_t GetHeaderLen() const { return m_info ? m_info->headerLen : 0; }
    uint16_t GetDynSize() const { return m_info ? m_info->dynSize : 0; }
    short GetNbAuxField() const { return m_nbAuxField; }

    // Files and indexes of the base (no temporary numbers here: -2426 / -2374).
    unsigned short GetRecLen(short file) const;
    short GetFileNbInd(short file) const;
    short GetFileIndex(short file, short rank) const;
    short IndexEntry(short index) const; // rank of the index within its file
    short GetRec(short index) const;     // file of the index
    const tagINDEXDESC& IndGetDesc(short index) const;
    short GetKeyLen(short index) const; // sum of the part lengths
    bool HasIdentifiant(short file) const;
    bool HasExternalIdentifiant(short file) const;
    short GetIdentifiantIndex(short file) const;         // -2627 when none
    short GetExternalIdentifiantIndex(short file) const; // -2627 when none

    const tagDEFRECORD& Record(short file) const;
    const tagDEFINDEX& Index(short index) const;
    const std::vector<tagDEFRECORD>& Records() const { return m_records; }
    const std::vector<tagDEFINDEX>& Indexes() const { return m_indexes; }
    const std::vector<tagINDEXDESC>& IndexDescs() const { return m_indexDescs; }
    const std::vector<tagDEFCELLULE>& Cellules() const { return m_cellules; }
    std::vector<tagDEFCELLULE>& Cellules() { return m_cellules; }
    // Free-field tables (loaded only when the maximum is above 0), format 60.
    const std::vector<tagDEFAUXFILE>& AuxFiles() const { return m_auxFiles; }
    std::vector<tagDEFAUXFILE>& AuxFiles() { return m_auxFiles; }
    const std::vector<tagDEFAUXFIELDDESC>& AuxFields() const { return m_auxFields; }
    std::vector<tagDEFAUXFIELDDESC>& AuxFields() { return m_auxFields; }
    // Link, site and subscription tables when their address is not 0. Numbers
    // in machine order; texts as stored.
    const std::vector<tagDEFLINK>& Links() const { return m_links; }
    std::vector<tagDEFLINK>& Links() { return m_links; }
    const std::vector<tagDEFSITE>& Sites() const { return m_sites; }
    std::vector<tagDEFSITE>& Sites() { return m_sites; }
    const std::vector<tagDEFABONNEMENT>& Abonnements() const { return m_abonnements; }
    std::vector<tagDEFABONNEMENT>& Abonnements() { return m_abonnements; }

    // Stored (big-endian) header of the version's length, as a back-end writes
    // it back after a growth.
    std::vector<uint8_t> BuildStoredHeader() const;

private:
    void Validate(uint32_t limit) const; // the checks of the file comment; throws -2017
    void BuildIndexDescs();
    void CheckFile(short file) const;
    void CheckIndex(short index) const;

    bool m_loaded = false;
    const DESCVERSIONINFO* m_info = nullptr;
    tagDEFHEADER m_header{};
    std::vector<tagDEFRECORD> m_records;
    std::vector<tagDEFINDEX> m_indexes;
    std::vector<tagINDEXDESC> m_indexDescs;
    std::vector<tagDEFCELLULE> m_cellules;
    std::vector<tagDEFAUXFILE> m_auxFiles;
    std::vector<tagDEFAUXFIELDDESC> m_auxFields;
    std::vector<tagDEFLINK> m_links;
    std::vector<tagDEFSITE> m_sites;
    std::vector<tagDEFABONNEMENT> m_abonnements;
    short m_nbAuxField = 0;
};

// Layout computed at creation, exposed for tests and the back-end.
// Fills every address of `hdr` from its counts and version (steps 3 to 5 of
// the creation), leaves base length untouched.
VODEXCORE_API void ComputeDescLayout(tagDEFHEADER& hdr, const DESCVERSIONINFO& info);
// Base length for a requested creation size (next multiple of 512 strictly above).
uint32_t CreationBaseLen(uint32_t requestedSize);

} // namespace VodexCore
