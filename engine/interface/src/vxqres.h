// Readers of the description resources for the description queries.
//
// The queries read the resources in place at every call and keep nothing.
// A resource is outside input (any module can carry one), so:
//   1. every read goes through At(), which refuses a read past the resource
//      with -2017;
//   2. a number a caller hands in is checked against the table it indexes
//      before anything is read (-2620 fields and types, -2374 indexes,
//      -2426 files, -2376 parameter records);
//   3. texts are copied into fixed work areas, never past them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "vodex/core/description.h"
#include "vodex/intf/vxq.h"

namespace VodexCore::Vxq {

// One resource held in place.
struct RES {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    // n bytes at ofs, -2017 when they are not all inside.
    const uint8_t* At(uint64_t ofs, uint64_t n) const
    {
        if (ofs > size || n > size - ofs) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        return data + ofs;
    }
    uint16_t U16(uint64_t ofs) const
    {
        uint16_t v;
        std::memcpy(&v, At(ofs, 2), 2);
        return v;
    }
    uint32_t U32(uint64_t ofs) const
    {
        uint32_t v;
        std::memcpy(&v, At(ofs, 4), 4);
        return v;
    }
    // The NUL-ended string at ofs (a string cut by the end of the resource ends there).
    std::string Str(uint64_t ofs) const
    {
        const uint8_t* p = At(ofs, 0);
        return std::string(reinterpret_cast<const char*>(p),
                           strnlen(reinterpret_cast<const char*>(p), size - ofs));
    }
};

// -2000 when the module has no such resource.
RES Find(HINSTANCE module, short set, const char* type);
bool TryFind(HINSTANCE module, short set, const char* type, RES* out);

// Version groups of "CTDS", "CTID" and the SQL texts.
enum GROUP { GROUP_EARLY, GROUP_MIDDLE, GROUP_LATER };
GROUP Group(uint32_t version);
bool IsFormatWord(uint32_t word);
// "CSTR" addresses strings by byte offset in these versions, by rank in the others.
bool StringsByOffset(uint32_t version);

// "CTDS" of a set.
class CTDSREADER {
public:
    CTDSREADER(HINSTANCE module, short set, uint32_t version);
    const tagDBASE& Base() const { return m_base; }
    uint32_t BaseCode() const; // big-endian number of the four characters
    bool HasIndexNames() const { return m_hasIndexNames; }
    tagDCHAMP Field(short field) const; // -2620 outside the field entries
    tagDTYPE Type(short type) const;    // -2620 outside the type entries
    uint32_t TypeNb() const { return m_typeNb; }
    uint16_t FileType(short file) const;      // -2426
    uint16_t VracType(short vrac) const;      // -2376
    short IndexNameString(short index) const; // -2374 outside the index-name table

private:
    RES m_res;
    uint32_t m_ofs[6] = {};
    tagDBASE m_base{};
    uint32_t m_fieldNb = 0, m_fileNb = 0, m_vracNb = 0, m_typeNb = 0, m_indexNameNb = 0;
    bool m_hasIndexNames = false;
};

// "CTID": the position of (kind, identifier); false when no entry has them.
bool FindIdentifier(HINSTANCE module, short set, uint32_t version, uint16_t kind, uint16_t id, uint16_t* pos);

// "CSTR": a string by number, OEM text as stored; -1 gives "". A number
// that names no string is a malformed description (-2017).
std::string GetRawString(HINSTANCE module, short set, bool byOffset, short number);

// A name through the 260-byte work area: OEM to ANSI, then the long part
// (before the first ';') or the short one (after it, or all without ';').
enum NAMEPART { NAME_WHOLE, NAME_LONG, NAME_SHORT };
void CopyName(const std::string& oem, NAMEPART part, char* out);

// A text handed out unchanged into a caller buffer of VXQ_SQLTEXTLEN bytes:
// -2415 (and "") when it does not fit.
void CopyText(const std::string& text, char* out);

// "VDXB" header and arrays, early forms widened.
class VDXBREADER {
public:
    // -2000 missing; -2001 version outside the list or the engine interface
    // not started with interface version 0x40000; -2017 arrays past the end.
    VDXBREADER(HINSTANCE module, short set);
    uint32_t Version() const { return m_version; }
    short FileNb() const { return m_fileNb; }
    short VracNb() const { return m_vracNb; }
    short IndexNb() const { return m_indexNb; }
    tagDEFRECORD Record(short file) const; // -2426
    tagINDEXDESC Index(short index) const; // -2374

private:
    RES m_res;
    uint32_t m_version = 0;
    uint32_t m_headerLen = 0, m_recordSize = 0, m_indexSize = 0;
    short m_fileNb = 0, m_vracNb = 0, m_indexNb = 0;
};

// The application interface version the engine interface was started with
// (0 when it is not started).
uint32_t ApplIntfVersion();
// The description access that the back-end manager gives (vxqmanager.cpp).
VXQBASEACCESS* ManagerAccess();

} // namespace VodexCore::Vxq
