// The resources of a description set besides "VDXB": the application record
// layout "CTDS", the string list "CSTR", the identifier map "CTID" and the
// per-field values "CEXT". All little-endian, read in place in the module.
//
// Each parser checks the resource whole when it is attached (sections inside
// the resource, table numbers inside their tables, fields inside their
// structure, no structure that contains itself) and refuses a bad one with
// -2017, so that the accessors never read outside the resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <windows.h>

#include "description.h"

namespace VodexCore {

// A resource held in place (module resources stay mapped while the module is loaded).
struct DESCRES {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Finds a resource of the set: type "VDXB", "CTDS", "CSTR", "CTID" or "CEXT".
// -2000 when it is not in the module.
VODEXCORE_API DESCRES LoadDescResource(HMODULE module, WORD resId, const char* type);
// The same, answering false instead of failing.
VODEXCORE_API bool FindDescResource(HMODULE module, WORD resId, const char* type, DESCRES* out);

// "CTDS": identification block, field entries, file-to-type and vrac-to-type
// tables, type entries, index-name table.
class CCTDS {
public:
    // `version` is the description version of the set (its VDXB). -2001 for
    // a format word other than 0x10000/0x10001 in versions 0x50000 and later,
    // -2017 for a malformed resource.
    void Attach(const DESCRES& res, uint32_t version);
    bool IsAttached() const { return m_res.data != nullptr; }

    uint32_t GetFormat() const { return m_format; } // 0 before 0x50000
    const tagDBASE& Base() const { return m_base; }
    uint32_t GetBaseCode() const; // the four characters as a big-endian number
    short GetFileNb() const { return m_base.nFileNb; }
    short GetVracNb() const { return m_base.nVracNb; }
    unsigned GetFieldNb() const { return m_fieldNb; }
    unsigned GetTypeNb() const { return m_typeNb; }
    unsigned GetIndexNameNb() const { return m_indexNameNb; }

    // Type entry number of a file or vrac; -2426 / -2376 out of range.
    unsigned short GetFileType(short file) const;
    unsigned short GetVracType(short vrac) const;
    // Entries; the number must be inside its table (-2017 otherwise).
    tagDTYPE GetType(unsigned short type) const;
    tagDCHAMP GetField(unsigned short field) const;
    // CSTR string number of an index name; false when the set has none.
    bool GetIndexName(unsigned short index, short* str) const;

private:
    DESCRES m_res;
    uint32_t m_format = 0;
    uint32_t m_ofs[6] = {};
    tagDBASE m_base{};
    unsigned m_fieldNb = 0, m_fileNb = 0, m_vracNb = 0, m_typeNb = 0, m_indexNameNb = 0;
};

// "CSTR": NUL-ended OEM strings; addressed by rank, or by byte offset in
// versions 0x20003 and 0x30000.
class CCSTR {
public:
    void Attach(const DESCRES& res, uint32_t version);
    bool IsAttached() const { return m_res.data != nullptr; }
    // The raw OEM text; false for a number that names no string. -1 gives "".
    bool GetString(short number, std::string* out) const;
    // Long name (before the first ';') and short name (after it).
    static void SplitName(const std::string& s, std::string* name, std::string* shortName);

private:
    DESCRES m_res;
    bool m_byOffset = false;
};

// "CTID": (kind, position, identifier) entries.
class CCTID {
public:
    // -2001 for a format word other than 0x10000/0x10001 in versions 0x50000 and later.
    void Attach(const DESCRES& res, uint32_t version);
    bool IsAttached() const { return m_res.data != nullptr; }
    unsigned GetCount() const { return m_count; }
    tagDTID GetEntry(unsigned i) const;
    // The position of the first entry of that kind and identifier; false when none.
    bool Find(uint16_t kind, uint16_t id, uint16_t* pos) const;
    // The identifier of the first entry of that kind and position; false when none.
    bool FindId(uint16_t kind, uint16_t pos, uint16_t* id) const;

private:
    DESCRES m_res;
    uint32_t m_first = 0;
    unsigned m_count = 0;
};

// "CEXT": one 32-bit value per CTDS field entry.
class CCEXT {
public:
    void Attach(const DESCRES& res);
    bool IsAttached() const { return m_res.data != nullptr; }
    bool IsValidFormat() const { return m_format == 0x10000 || m_format == 0x10001; }
    unsigned GetCount() const { return m_count; }
    // False when the format is not accepted or the field has no value.
    bool GetValue(unsigned field, uint32_t* value) const;

private:
    DESCRES m_res;
    uint32_t m_format = 0;
    unsigned m_count = 0;
};

// The five resources of one set in a module. Each is attached only when
// present; `Load` needs VDXB and CTDS (-2000 otherwise).
class CDESCSET {
public:
    void Load(HMODULE module, WORD resId);
    HMODULE GetModule() const { return m_module; }
    WORD GetResId() const { return m_resId; }
    uint32_t GetVersion() const { return m_version; }
    const DESCRES& Vdxb() const { return m_vdxb; }
    const CCTDS& Ctds() const { return m_ctds; }
    const CCSTR& Cstr() const { return m_cstr; }
    const CCTID& Ctid() const { return m_ctid; }
    const CCEXT& Cext() const { return m_cext; }

private:
    HMODULE m_module = nullptr;
    WORD m_resId = 0;
    uint32_t m_version = 0;
    DESCRES m_vdxb;
    CCTDS m_ctds;
    CCSTR m_cstr;
    CCTID m_ctid;
    CCEXT m_cext;
};

} // namespace VodexCore
