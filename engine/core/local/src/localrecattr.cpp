// CVXLOCAL: what a record header carries besides the record: protection,
// modification stamps and free-field data. Each change of a base file ends
// with one commit, on failure too.
#include <cstring>

#include "localops.h"
#include "localrepl.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

// Reads a record's header and slots, lets change alter the header, writes it
// back and commits a base file (also when the change fails).
template <class F> void ChangeHeader(CVXLOCAL& base, CLOCALOPS& ops, short file, uint32_t rec, F&& change)
{
    base.ValidRecord(file);
    LocalRefuseDamaged(base, file);
    LOCALRECHEADER h;
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    ops.ReadRec(file, rec, h, slots, nullptr);
    if (CLOCALOPS::IsTmp(file)) {
        change(h);
        LocalTmpFile(base, file).WriteHeader(rec, h, nullptr);
        return;
    }
    try {
        change(h);
        ops.store.WriteRecordHeader(rec, file, h, slots);
    } catch (...) {
        try {
            ops.Commit();
        } catch (...) {
        }
        throw;
    }
    ops.Commit();
}

} // namespace

void CVXLOCAL::GetRecordProt(short file, uint32_t rec, short* prot)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LOCALRECHEADER h;
    ops.ReadRec(file, rec, h, nullptr, nullptr);
    if (prot) *prot = short(h.prot);
}

void CVXLOCAL::SetRecordProt(short file, uint32_t rec, short prot)
{
    CLOCALOPS ops(*this);
    ChangeHeader(*this, ops, file, rec, [&](LOCALRECHEADER& h) { h.prot = uint16_t(prot); });
}

void CVXLOCAL::GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                                     uint32_t* stamp)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LOCALRECHEADER h;
    ops.ReadRec(file, rec, h, nullptr, nullptr);
    if (date) *date = h.date;
    if (creator) *creator = h.creator;
    if (stamp) *stamp = h.stamp;
}

void CVXLOCAL::SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                                     uint32_t stamp)
{
    CLOCALOPS ops(*this);
    ChangeHeader(*this, ops, file, rec, [&](LOCALRECHEADER& h) {
        if (date) h.date = date;
        if (stamp) h.stamp = stamp;
        if (creator) h.creator = creator;
    });
}

short CVXLOCAL::GetAuxData(short file, uint32_t rec, void* buffer)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LOCALRECHEADER h;
    ops.ReadRec(file, rec, h, nullptr, nullptr);
    if (CLOCALOPS::IsTmp(file) || h.auxAdr == 0) return 1;
    // Without a buffer the caller only asks whether the record has data.
    if (buffer) m_store->ReadAuxData(file, h.auxAdr, buffer, GetAuxDataLen(file));
    return 0;
}

void CVXLOCAL::SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    // Records of a temporary file carry no free-field data.
    if (CLOCALOPS::IsTmp(file)) Fail(VXERR_BADFUNCTION, 0);
    LocalRefuseDamaged(*this, file);
    CGROWTHCOMMIT grown(*m_store, LocalMakeRoom(*this, *m_store, RESERVE_INSERT));
    LOCALRECHEADER h;
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    ops.ReadRec(file, rec, h, slots, nullptr);
    grown.Release();
    try {
        h.date = LocalToday();
        h.stamp = m_store->Dyn().stamp;
        h.creator = creator ? creator : GetApplCreator();
        std::vector<uint8_t> image;
        if (m_store->HasSites() && !h.logAdr && IsInSynchroFile(file)) {
            // A new entry of a file with an external identifier needs its key.
            image.assign(GetRecLen(file) + 2u, 0);
            LOCALRECHEADER r;
            ops.ReadRec(file, rec, r, nullptr, image.data());
        }
        LOCALLOGENTRY old;
        uint32_t oldAdr = 0, made = 0;
        LocalRewriteHook(*this, *m_store, file, rec, image.empty() ? nullptr : image.data(), h, &old, &oldAdr,
                         &made);
        if (buffer)
            m_store->WriteAuxData(file, h.auxAdr, buffer, GetAuxDataLen(file));
        else
            m_store->ReleaseAuxData(h.auxAdr);
        m_store->WriteRecordHeader(rec, file, h, slots);
    } catch (...) {
        try {
            ops.Commit();
        } catch (...) {
        }
        throw;
    }
    ops.Commit();
}

} // namespace VodexCore::VodexFile
