// Description queries on a module's resources: names, identifiers, types,
// fields and field values, from "CTDS", "CSTR", "CTID" and "CEXT".
#include <cstring>

#include "gxcore/boundary.h"
#include "vodex/intf/vxq.h"
#include "vxqres.h"

using namespace VodexCore;
using namespace VodexCore::Vxq;

namespace {

constexpr short NOTFOUND = 1;

bool HasNoIndexNames(uint32_t version)
{
    return version == 0x20003 || (version >= 0x30000 && version <= 0x30002);
}

void Name(HINSTANCE module, short set, uint32_t version, short str, NAMEPART part, char* out)
{
    CopyName(GetRawString(module, set, StringsByOffset(version), str), part, out);
}

// Name of the type of file (kind 2) or parameter record (kind 3) number p.
void TypeName(HINSTANCE module, short set, uint32_t version, uint16_t kind, short p, NAMEPART part, char* out)
{
    CTDSREADER ctds(module, set, version);
    const uint16_t type = kind == VDX_TID_FILE ? ctds.FileType(p) : ctds.VracType(p);
    Name(module, set, version, ctds.Type(short(type)).nName, part, out);
}

short ById(HINSTANCE module, short set, long version, uint16_t kind, short id, short* pos)
{
    uint16_t p;
    if (!FindIdentifier(module, set, uint32_t(version), kind, uint16_t(id), &p)) return NOTFOUND;
    *pos = short(p);
    return 0;
}

short TypeNameById(HINSTANCE module, short set, long version, uint16_t kind, short id, NAMEPART part,
                   char* out)
{
    return GXCore::Boundary([&]() -> short {
        short p;
        if (ById(module, set, version, kind, id, &p)) return NOTFOUND;
        TypeName(module, set, uint32_t(version), kind, p, part, out);
        return 0;
    });
}

short TypeNameByNumber(HINSTANCE module, short set, long version, uint16_t kind, short p, NAMEPART part,
                       char* out)
{
    return GXCore::Boundary([&] { TypeName(module, set, uint32_t(version), kind, p, part, out); });
}

short FieldName(HINSTANCE module, short set, long version, short f, NAMEPART part, char* out)
{
    CTDSREADER ctds(module, set, uint32_t(version));
    Name(module, set, uint32_t(version), ctds.Field(f).nName, part, out);
    return 0;
}

short FieldNameById(HINSTANCE module, short set, long version, short id, NAMEPART part, char* out)
{
    return GXCore::Boundary([&]() -> short {
        short f;
        if (ById(module, set, version, VDX_TID_FIELD, id, &f)) return NOTFOUND;
        return FieldName(module, set, version, f, part, out);
    });
}

short IndexName(HINSTANCE module, short set, long version, short n, NAMEPART part, char* out)
{
    CTDSREADER ctds(module, set, uint32_t(version));
    Name(module, set, uint32_t(version), ctds.IndexNameString(n), part, out);
    return 0;
}

short IndexNameById(HINSTANCE module, short set, long version, short id, NAMEPART part, char* out)
{
    return GXCore::Boundary([&]() -> short {
        if (HasNoIndexNames(uint32_t(version))) {
            out[0] = 0;
            return NOTFOUND;
        }
        short n;
        if (ById(module, set, version, VDX_TID_INDEX, id, &n)) return NOTFOUND;
        return IndexName(module, set, version, n, part, out);
    });
}

short IndexNameByNumber(HINSTANCE module, short set, long version, short n, NAMEPART part, char* out)
{
    return GXCore::Boundary([&]() -> short {
        if (HasNoIndexNames(uint32_t(version))) {
            out[0] = 0;
            return NOTFOUND;
        }
        return IndexName(module, set, version, n, part, out);
    });
}

short BaseName(HINSTANCE module, short set, long version, NAMEPART part, char* out)
{
    return GXCore::Boundary([&] {
        CTDSREADER ctds(module, set, uint32_t(version));
        Name(module, set, uint32_t(version), ctds.Base().nName, part, out);
    });
}

// Field entry of identifier id: the field's bytes at its offset in a record image.
short FieldBytes(HINSTANCE module, short set, long version, short id, uint16_t* offset, uint32_t* len)
{
    short f;
    if (ById(module, set, version, VDX_TID_FIELD, id, &f)) return NOTFOUND;
    const CTDSREADER ctds(module, set, uint32_t(version));
    const tagDCHAMP c = ctds.Field(f);
    *offset = c.nOffset;
    *len = uint32_t(c.nSize) * c.nCount;
    // The caller hands in an image of the structure that holds the field:
    // the field must lie inside it, so that a malformed set never sends the
    // copy outside the record (-2017).
    for (uint32_t t = 0; t < ctds.TypeNb(); ++t) {
        const tagDTYPE ty = ctds.Type(short(t));
        if (uint32_t(f) < ty.nFirstField || uint32_t(f) >= uint32_t(ty.nFirstField) + ty.nFieldNb) continue;
        if (uint32_t(c.nOffset) + *len > ty.nSize) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        return 0;
    }
    GXCore::ThrowFail(VXERR_BADBLOCKREAD); // a field of no structure
}

} // namespace

extern "C" {

short VXQ_ResGetBaseName(HINSTANCE module, short set, long version, char* name)
{
    return BaseName(module, set, version, NAME_LONG, name);
}

short VXQ_ResGetBaseShortName(HINSTANCE module, short set, long version, char* name)
{
    return BaseName(module, set, version, NAME_SHORT, name);
}

short VXQ_ResGetBaseType(HINSTANCE module, short set, long version, long* type)
{
    return GXCore::Boundary([&] { *type = long(CTDSREADER(module, set, uint32_t(version)).BaseCode()); });
}

short VXQ_ResGetFileName(HINSTANCE module, short set, long version, short id, char* name)
{
    return TypeNameById(module, set, version, VDX_TID_FILE, id, NAME_LONG, name);
}

short VXQ_ResGetFileShortName(HINSTANCE module, short set, long version, short id, char* name)
{
    return TypeNameById(module, set, version, VDX_TID_FILE, id, NAME_SHORT, name);
}

short VXQ_ResGetVracName(HINSTANCE module, short set, long version, short id, char* name)
{
    return TypeNameById(module, set, version, VDX_TID_VRAC, id, NAME_LONG, name);
}

short VXQ_ResGetVracShortName(HINSTANCE module, short set, long version, short id, char* name)
{
    return TypeNameById(module, set, version, VDX_TID_VRAC, id, NAME_SHORT, name);
}

short VXQ_ResGetFieldName(HINSTANCE module, short set, long version, short id, char* name)
{
    return FieldNameById(module, set, version, id, NAME_LONG, name);
}

short VXQ_ResGetFieldShortName(HINSTANCE module, short set, long version, short id, char* name)
{
    return FieldNameById(module, set, version, id, NAME_SHORT, name);
}

short VXQ_ResGetIndexName(HINSTANCE module, short set, long version, short id, char* name)
{
    return IndexNameById(module, set, version, id, NAME_LONG, name);
}

short VXQ_ResGetIndexShortName(HINSTANCE module, short set, long version, short id, char* name)
{
    return IndexNameById(module, set, version, id, NAME_SHORT, name);
}

short VXQ_ResGetFileInd(HINSTANCE module, short set, long version, short id, short* pos)
{
    return GXCore::Boundary([&] { return ById(module, set, version, VDX_TID_FILE, id, pos); });
}

short VXQ_ResGetVracInd(HINSTANCE module, short set, long version, short id, short* pos)
{
    return GXCore::Boundary([&] { return ById(module, set, version, VDX_TID_VRAC, id, pos); });
}

short VXQ_ResGetIndexInd(HINSTANCE module, short set, long version, short id, short* pos)
{
    return GXCore::Boundary([&] { return ById(module, set, version, VDX_TID_INDEX, id, pos); });
}

short VXQ_ResGetFieldType(HINSTANCE module, short set, long version, short id, short* pos)
{
    return GXCore::Boundary([&] { return ById(module, set, version, VDX_TID_FIELD, id, pos); });
}

short VXQ_ResGetIFileName(HINSTANCE module, short set, long version, short file, char* name)
{
    return TypeNameByNumber(module, set, version, VDX_TID_FILE, file, NAME_LONG, name);
}

short VXQ_ResGetIFileShortName(HINSTANCE module, short set, long version, short file, char* name)
{
    return TypeNameByNumber(module, set, version, VDX_TID_FILE, file, NAME_SHORT, name);
}

short VXQ_ResGetIVracName(HINSTANCE module, short set, long version, short vrac, char* name)
{
    return TypeNameByNumber(module, set, version, VDX_TID_VRAC, vrac, NAME_LONG, name);
}

short VXQ_ResGetIVracShortName(HINSTANCE module, short set, long version, short vrac, char* name)
{
    return TypeNameByNumber(module, set, version, VDX_TID_VRAC, vrac, NAME_SHORT, name);
}

short VXQ_ResGetIFieldName(HINSTANCE module, short set, long version, short field, char* name)
{
    return GXCore::Boundary([&] { return FieldName(module, set, version, field, NAME_LONG, name); });
}

short VXQ_ResGetIFieldShortName(HINSTANCE module, short set, long version, short field, char* name)
{
    return GXCore::Boundary([&] { return FieldName(module, set, version, field, NAME_SHORT, name); });
}

short VXQ_ResGetIIndexName(HINSTANCE module, short set, long version, short index, char* name)
{
    return IndexNameByNumber(module, set, version, index, NAME_LONG, name);
}

short VXQ_ResGetIIndexShortName(HINSTANCE module, short set, long version, short index, char* name)
{
    return IndexNameByNumber(module, set, version, index, NAME_SHORT, name);
}

short VXQ_ResGetIFileType(HINSTANCE module, short set, long version, short file, short* type)
{
    return GXCore::Boundary(
        [&] { *type = short(CTDSREADER(module, set, uint32_t(version)).FileType(file)); });
}

short VXQ_ResGetIVracType(HINSTANCE module, short set, long version, short vrac, short* type)
{
    return GXCore::Boundary(
        [&] { *type = short(CTDSREADER(module, set, uint32_t(version)).VracType(vrac)); });
}

short VXQ_ResGetType(HINSTANCE module, short set, long version, short type, short* desc)
{
    return GXCore::Boundary([&] {
        const tagDTYPE t = CTDSREADER(module, set, uint32_t(version)).Type(type);
        desc[0] = short(t.nSize);
        desc[1] = short(t.nFieldNb);
        desc[2] = short(t.nFirstField);
    });
}

short VXQ_ResGetField(HINSTANCE module, short set, long version, short field, short* desc)
{
    return GXCore::Boundary([&] {
        const tagDCHAMP c = CTDSREADER(module, set, uint32_t(version)).Field(field);
        desc[0] = short(c.nOffset);
        desc[1] = short(c.nSize);
        desc[2] = short(c.nCount);
        desc[3] = c.nType;
    });
}

short VXQ_ResGetFieldVal(HINSTANCE module, short set, long version, short id, const void* record, void* value)
{
    return GXCore::Boundary([&]() -> short {
        uint16_t offset;
        uint32_t len;
        if (FieldBytes(module, set, version, id, &offset, &len)) return NOTFOUND;
        std::memcpy(value, static_cast<const uint8_t*>(record) + offset, len);
        return 0;
    });
}

short VXQ_ResSetFieldVal(HINSTANCE module, short set, long version, short id, void* record, const void* value)
{
    return GXCore::Boundary([&]() -> short {
        uint16_t offset;
        uint32_t len;
        if (FieldBytes(module, set, version, id, &offset, &len)) return NOTFOUND;
        std::memcpy(static_cast<uint8_t*>(record) + offset, value, len);
        return 0;
    });
}

short VXQ_ResGetFieldFlag(HINSTANCE module, short set, short field, long* value)
{
    return GXCore::Boundary([&] {
        const RES cext = Find(module, set, "CEXT");
        *value = 0;
        const uint32_t format = cext.U32(0);
        if (!IsFormatWord(format)) return;
        if (field < 0 || uint32_t(field) >= (cext.size - 4) / 4) GXCore::ThrowFail(VXERR_COHERINDEX);
        *value = long(cext.U32(4 + 4u * uint32_t(field)));
    });
}

} // extern "C"
