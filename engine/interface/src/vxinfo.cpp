// C API: properties of an open base, parameter records, descriptions of
// files and indexes, keys, temporary indexes and files.
#include <cstring>

#include "basemode.h"
#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// The conversion of a vrac works on its whole layout, whatever length the
// caller reads or writes: it runs in a scratch block large enough for any
// layout (sizes are 16-bit), never past the caller's length.
constexpr unsigned long VRAC_SCRATCH = 0x10000;

// Index types whose first byte holds the text's length.
bool IsTextKeyType(uint8_t type)
{
    return type == 0 || type == 6 || type == 7 || type == 10 || type == 16 || type == 17;
}

} // namespace

extern "C" {

// ---- properties of a base ------------------------------------------------------------------

short WINAPI VX_GetBaseVers(short base, uint32_t* version)
{
    return Call(base, VXOP_GETBASEVERS, 0, [&](CVODEX& vx) {
        Need(version);
        *version = vx.GetVersion();
    });
}

short WINAPI VX_GetFileVers(short base, uint32_t* version)
{
    return Call(base, VXOP_GETFILEVERS, 0, [&](CVODEX& vx) {
        Need(version);
        *version = vx.GetDescVersion();
    });
}

short WINAPI VX_GetBaseCreator(short base, uint32_t* creator)
{
    return Call(base, VXOP_GETBASECREATOR, 0, [&](CVODEX& vx) {
        Need(creator);
        *creator = vx.GetCreator();
    });
}

short WINAPI VX_GetBaseType(short base, uint32_t* type)
{
    return Call(base, VXOP_GETBASETYPE, 0, [&](CVODEX& vx) {
        Need(type);
        *type = vx.GetType();
    });
}

short WINAPI VX_GetBaseLen(short base, uint32_t* size)
{
    return Call(base, VXOP_GETBASELEN, 0, [&](CVODEX& vx) {
        Need(size);
        *size = vx.GetBaseLen();
    });
}

short WINAPI VX_GetBaseFree(short base, uint32_t* freeSpace)
{
    if (freeSpace) *freeSpace = 0;
    return Call(base, VXOP_GETBASEFREE, 0, [&](CVODEX& vx) {
        Need(freeSpace);
        *freeSpace = vx.GetBaseFree();
    });
}

short WINAPI VX_SetBaseLen(short base, uint32_t size)
{
    return Call(base, VXOP_SETBASELEN, 0, [&](CVODEX& vx) { vx.SetBaseLen(size); });
}

short WINAPI VX_GetBaseMode(short base, short* mode)
{
    return Call(base, VXOP_GETBASEMODE, 0, [&](CVODEX& vx) {
        Need(mode);
        *mode = vx.GetMode();
    });
}

short WINAPI VX_SetBaseMode(short base, short mode)
{
    return Call(base, VXOP_SETBASEMODE, 0, [&](CVODEX& vx) { vx.SetBaseMode(MapBaseMode(mode)); });
}

short WINAPI VX_ICache(short base, short size)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) { vx.ICache(size); });
}

short WINAPI VX_GetVracNb(short base, short* count)
{
    return Call(base, VXOP_GETVRACNB, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetVracNb();
    });
}

short WINAPI VX_GetRecordNb(short base, short* count)
{
    return Call(base, VXOP_GETRECORDNB, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetFileNb();
    });
}

short WINAPI VX_GetRecordLen(short base, short file, unsigned short* length)
{
    return Call(base, VXOP_GETRECORDLEN, 0, [&](CVODEX& vx) {
        Need(length);
        vx.ValidRecord(file);
        *length = vx.GetRecLen(file);
    });
}

// ---- parameter records ------------------------------------------------------------------------

short WINAPI VX_LitVrac(short base, short number, unsigned short length, void* buffer)
{
    return Call(base, VXOP_LITVRAC, number, [&](CVODEX& vx) {
        if (!vx.ValidPoub(number)) Fail(VXERR_BADVRACNUM, VXERR_BADVRACNUM);
        if (length == 0) {
            vx.LitVrac(number, 0, buffer);
            return;
        }
        Need(buffer);
        CCOPY scratch(VRAC_SCRATCH);
        vx.LitVrac(number, static_cast<short>(length), scratch.Get());
        vx.CvtGetApplVrac(number, scratch.Get());
        std::memcpy(buffer, scratch.Get(), length);
    });
}

short WINAPI VX_EcritVrac(short base, short number, unsigned short length, const void* buffer)
{
    return Call(base, VXOP_ECRITVRAC, number, [&](CVODEX& vx) {
        if (!vx.ValidPoub(number)) Fail(VXERR_BADVRACNUM, VXERR_BADVRACNUM);
        if (length == 0) {
            vx.EcritVrac(number, 0, nullptr);
            return;
        }
        Need(buffer);
        CCOPY block(VRAC_SCRATCH, buffer, length);
        vx.CvtSetApplVrac(number, block.Get());
        vx.EcritVrac(number, static_cast<short>(length), block.Get());
    });
}

// ---- descriptions of files and indexes -------------------------------------------------------------

short WINAPI VX_GetIndexNb(short base, short file, short* count)
{
    return Call(base, VXOP_GETINDEXNB, file, [&](CVODEX& vx) {
        Need(count);
        vx.ValidRecord(file);
        *count = vx.GetFileNbInd(file);
    });
}

short WINAPI VX_GetIndexRecord(short base, short index, short* file)
{
    return Call(base, VXOP_GETINDEXRECORD, 0, [&](CVODEX& vx) {
        Need(file);
        vx.ValidIndex(index);
        *file = vx.GetRec(index);
    });
}

short WINAPI VX_GetIndexInd(short base, short index, short* rank)
{
    return Call(base, VXOP_GETINDEXIND, 0, [&](CVODEX& vx) {
        Need(rank);
        vx.ValidIndex(index);
        *rank = vx.IndexEntry(index);
    });
}

short WINAPI VX_GetIndIndex(short base, short file, short rank, short* index)
{
    return Call(base, VXOP_GETINDINDEX, file, [&](CVODEX& vx) {
        Need(index);
        vx.ValidRecord(file);
        if (rank < 0 || rank >= vx.GetFileNbInd(file)) Fail(VXERR_BADINDEXNUM, VXERR_BADINDEXNUM);
        *index = vx.GetFileIndex(file, rank);
    });
}

short WINAPI VX_GetIndexDesc(short base, short index, tagDEFSSINDEX* parts, short* last)
{
    short r = Call(base, VXOP_GETINDEXDESC, 0, [&](CVODEX& vx) {
        Need(parts);
        Need(last);
        vx.ValidIndex(index);
        const tagINDEXDESC& d = *vx.IndGetDesc(index);
        const int n = d.nPartNb < 16 ? d.nPartNb : 15;
        for (int i = 0; i <= n; ++i) {
            parts[i].nOffset = d.parts[i].nOffset;
            parts[i].nLen = d.parts[i].nLen;
            parts[i].nType = d.parts[i].nType;
        }
        *last = static_cast<short>(n);
    });
    if (r && last) *last = 0;
    return r;
}

short WINAPI VX_GetIndexFlag(short base, short index, unsigned short* flags)
{
    return Call(base, VXOP_GETINDEXFLAG, 0, [&](CVODEX& vx) {
        Need(flags);
        vx.ValidIndex(index);
        *flags = vx.IndGetDesc(index)->nFlags;
    });
}

short WINAPI VX_GetIndexLen(short base, short index, short* length)
{
    return Call(base, VXOP_GETINDEXLEN, 0, [&](CVODEX& vx) {
        Need(length);
        vx.ValidIndex(index);
        const tagINDEXDESC& d = *vx.IndGetDesc(index);
        int len = 0;
        for (int i = 0; i <= d.nPartNb && i < 16; ++i) len += d.parts[i].nLen;
        *length = static_cast<short>(len);
    });
}

short WINAPI VX_IsRecInIndex(short base, short index, uint32_t pos)
{
    return Call(base, VXOP_ISRECININDEX, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        return vx.IsRecInIndex(index, pos);
    });
}

short WINAPI VX_IsRecIndexModified(short base, short index, uint32_t pos)
{
    return Call(base, VXOP_ISRECINDEXMODIFIED, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        return vx.IsRecIndexModified(index, pos);
    });
}

// ---- keys ------------------------------------------------------------------------------------

short WINAPI VX_GetIndex(short base, short index, void* key, const void* record)
{
    return Call(base, VXOP_GETINDEX, 0, [&](CVODEX& vx) {
        Need(key);
        Need(record);
        vx.ValidIndex(index);
        const tagINDEXDESC& d = *vx.IndGetDesc(index);
        const unsigned long len = vx.GetRecLen(d.nFile);
        CCOPY copy(len, record, len);
        vx.CvtSetInterface(d.nFile, index, copy.Get(), false);
        unsigned char* out = static_cast<unsigned char*>(key);
        const bool normalise = vx.GetAccMode() != 3;
        for (int i = 0; i <= d.nPartNb && i < 16; ++i) {
            const tagINDEXPART& p = d.parts[i];
            if (p.nOffset + p.nLen > len) Fail(VXERR_BADBLOCKREAD, VXERR_BADBLOCKREAD);
            std::memcpy(out, copy.Bytes() + p.nOffset, p.nLen);
            if (normalise && p.nLen > 0 && IsTextKeyType(p.nType)) {
                if (out[0] < p.nLen)
                    std::memset(out + 1 + out[0], 0, p.nLen - 1 - out[0]);
                else
                    out[0] = static_cast<unsigned char>(p.nLen - 1);
            }
            out += p.nLen;
        }
    });
}

short WINAPI VX_SetIndex(short base, short index, const void* key, void* record)
{
    return Call(base, VXOP_SETINDEX, 0, [&](CVODEX& vx) {
        Need(key);
        Need(record);
        vx.ValidIndex(index);
        const tagINDEXDESC& d = *vx.IndGetDesc(index);
        const unsigned long len = vx.GetRecLen(d.nFile);
        vx.CvtSetInterface(d.nFile, index, record, false);
        const unsigned char* in = static_cast<const unsigned char*>(key);
        unsigned char* rec = static_cast<unsigned char*>(record);
        for (int i = 0; i <= d.nPartNb && i < 16; ++i) {
            const tagINDEXPART& p = d.parts[i];
            if (p.nOffset + p.nLen > len) Fail(VXERR_BADBLOCKREAD, VXERR_BADBLOCKREAD);
            std::memcpy(rec + p.nOffset, in, p.nLen);
            in += p.nLen;
        }
        vx.CvtGetInterface(d.nFile, index, record, false);
    });
}

short WINAPI VX_CmpIndex(short base, short index, const void* key1, const void* key2, short* order)
{
    return Call(base, VXOP_CMPINDEX, 0, [&](CVODEX& vx) {
        Need(key1);
        Need(key2);
        Need(order);
        vx.ValidIndex(index);
        *order = vx.CmpIndex(index, key1, key2);
    });
}

// ---- temporary indexes and files ---------------------------------------------------------------

short WINAPI VX_NewIndex(short base, short file, short source, short partCount, const tagDEFSSINDEX* parts,
                         void* filterValue, uint32_t first, uint32_t last, VXFILTERPROC filter,
                         short* newIndex)
{
    if (newIndex) *newIndex = 0;
    short r = Call(base, VXOP_NEWINDEX, file, [&](CVODEX& vx) {
        Need(newIndex);
        Need(parts);
        vx.ValidRecord(file);
        vx.ValidIndex(source);
        vx.NewIndex(file, source, partCount, parts, filterValue, first, last, filter, newIndex);
    });
    if (r && newIndex) *newIndex = 0;
    return r;
}

short WINAPI VX_AddIndex(short base, short index, uint32_t pos, const void* record)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        const short file = vx.GetRec(index);
        vx.InitProc(VXOP_ADDINDEX, file);
        if (!IsTmp(index)) Fail(VXERR_BADINDEXNUM, VXERR_BADINDEXNUM);
        if (!record) {
            vx.AddIndex(index, pos, nullptr, nullptr);
            return;
        }
        const unsigned long len = vx.GetRecLen(file);
        CCOPY copy(len, record, len);
        vx.CvtSetInterface(file, index, copy.Get(), false);
        vx.AddIndex(index, pos, copy.Get(), nullptr);
    });
}

short WINAPI VX_DisposeIndex(short base, short index)
{
    return Call(base, VXOP_DISPOSEINDEX, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        if (!IsTmp(index)) Fail(VXERR_BADINDEXNUM, VXERR_BADINDEXNUM);
        vx.DisposeIndex(index);
    });
}

short WINAPI VX_NewFile(short base, short recordLength, short indexCount, const tagDEFFILEINDEX* indexes,
                        short* newFile, short* firstIndex)
{
    return Call(base, VXOP_NEWFILE, 0, [&](CVODEX& vx) {
        if (indexCount < 1 || indexCount > 16) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
        Need(indexes);
        Need(newFile);
        Need(firstIndex);
        vx.NewFile(recordLength, indexCount, indexes, newFile, firstIndex);
    });
}

short WINAPI VX_DisposeFile(short base, short file)
{
    return Call(base, VXOP_DISPOSEFILE, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        vx.DisposeFile(file);
    });
}

} // extern "C"
