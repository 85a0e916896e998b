// C API: free fields (descriptions per file, data blocks per record, single
// values inside a block, evaluation of calculated free fields).
#include <cstring>
#include <vector>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// The file test of the free-field exports: valid, and not temporary.
void ValidAuxFile(CVODEX& vx, short file)
{
    vx.ValidRecord(file);
    if (IsTmp(file)) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
}

} // namespace

extern "C" {

short WINAPI VX_GetAuxMaxField(short base, short* count)
{
    return Call(base, VXOP_GETAUXMAXFIELD, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetMaxAuxField();
    });
}

short WINAPI VX_GetAuxNbField(short base, short* count)
{
    return Call(base, VXOP_GETAUXNBFIELD, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetNbAuxField();
    });
}

short WINAPI VX_GetAuxDataLen(short base, short file, unsigned short* length)
{
    return Call(base, VXOP_GETAUXDATALEN, file, [&](CVODEX& vx) {
        Need(length);
        vx.ValidRecord(file);
        *length = vx.GetAuxDataLen(file);
    });
}

short WINAPI VX_GetAuxDataNbField(short base, short file, short* count)
{
    return Call(base, VXOP_GETAUXDATANBFIELD, file, [&](CVODEX& vx) {
        Need(count);
        ValidAuxFile(vx, file);
        *count = static_cast<short>(vx.GetAuxFileNbField(file));
    });
}

short WINAPI VX_GetAuxDataStruct(short base, short file, tagDEFAUXFIELD* fields)
{
    return Call(base, VXOP_GETAUXDATASTRUCT, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        if (vx.GetAuxFileNbField(file) == 0) return;
        Need(fields);
        vx.GetDefAuxField(file, fields);
    });
}

short WINAPI VX_GetAuxDataFStruct(short base, short file, short n, tagDEFAUXFIELD* field)
{
    return Call(base, VXOP_GETAUXDATAFSTRUCT, file, [&](CVODEX& vx) -> short {
        ValidAuxFile(vx, file);
        const short count = static_cast<short>(vx.GetAuxFileNbField(file));
        if (count == 0 || n < 0 || n >= count) return 1;
        Need(field);
        tagDEFAUXFIELDDESC d;
        if (vx.GetAuxDataFStruct(file, n, &d) != 0) return 1;
        // The application form of the name, as the whole-list read gives it.
        std::vector<tagDEFAUXFIELD> all(static_cast<size_t>(count));
        vx.GetDefAuxField(file, all.data());
        *field = all[static_cast<size_t>(n)];
        return 0;
    });
}

short WINAPI VX_GetAuxFieldInd(short base, short file, const char* name, short* n)
{
    return Call(base, VXOP_GETAUXFIELDIND, file, [&](CVODEX& vx) {
        Need(n);
        ValidAuxFile(vx, file);
        return vx.GetAuxFieldInd(file, name, n);
    });
}

short WINAPI VX_SetAuxDataStruct(short base, short file, short count, const tagDEFAUXFIELD* fields)
{
    return Call(base, VXOP_SETAUXDATASTRUCT, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        vx.SetAuxStruct(file, count, fields);
    });
}

short WINAPI VX_GetAuxData(short base, short file, uint32_t pos, void* buffer)
{
    return Call(base, VXOP_GETAUXDATA, file, [&](CVODEX& vx) -> short {
        ValidAuxFile(vx, file);
        short r = vx.GetAuxData(file, pos, buffer);
        if (r == 0 && buffer) vx.CvtGetApplAux(file, buffer);
        return r;
    });
}

short WINAPI VX_SetAuxData(short base, short file, uint32_t pos, const void* buffer)
{
    return Call(base, VXOP_SETAUXDATA, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        if (!buffer) {
            vx.SetAuxData(file, pos, nullptr, 0);
            return;
        }
        const unsigned long len = vx.GetAuxDataLen(file);
        CCOPY copy(len, buffer, len);
        vx.CvtSetApplAux(file, copy.Get());
        vx.SetAuxData(file, pos, copy.Get(), 0);
    });
}

short WINAPI VX_GetAuxDataField(short base, short file, short n, const void* block, void* value)
{
    return Call(base, VXOP_GETAUXDATAFIELD, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        Need(block);
        Need(value);
        vx.GetAuxDataField(file, n, block, value);
    });
}

short WINAPI VX_SetAuxDataField(short base, short file, short n, void* block, const void* value)
{
    return Call(base, VXOP_SETAUXDATAFIELD, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        Need(block);
        Need(value);
        vx.SetAuxDataField(file, n, block, value);
    });
}

short WINAPI VX_AuxDataEvaluate(short base, short file, uint32_t pos)
{
    return Call(base, VXOP_AUXDATAEVALUATE, file, [&](CVODEX& vx) {
        ValidAuxFile(vx, file);
        VODEXMANAGER& m = VODEXMANAGER::Get();
        VODEXBASEOWNER* owner = m.GetBaseOwner(base);
        if (!owner) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
        if (!owner->IsAuxDataCalculable(file)) return;
        // The evaluation reads and writes through the object API: every
        // base's positions are put back as they were, on every path.
        HGLOBAL saved = m.SaveContext();
        try {
            owner->EvaluateAuxData(file, pos);
        } catch (...) {
            m.RestoreContext(saved);
            throw;
        }
        m.RestoreContext(saved);
    });
}

} // extern "C"
