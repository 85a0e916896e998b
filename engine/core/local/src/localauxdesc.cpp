// CVXLOCAL: changes of a file's free-field structure, and the creator codes
// and formula texts of free fields.
//
//  1. The descriptions of all files are kept packed in file order: a file's
//     fields follow those of the files before it. A change rebuilds the whole
//     table that way and writes both tables (per-file entries and
//     descriptions) in the version's format.
//  2. Storage order inside a file is stable: the fields kept by a change stay
//     in their order, new fields come after them. A record's free-field area
//     follows storage order, so only a change that removes, shortens,
//     lengthens or retypes a stored field rewrites the records.
//  3. The descriptions are written before the records are rewritten; each
//     record is rewritten whole (old chain released, new one written) and the
//     change ends with one commit, also when it fails.
//  4. A formula text is written to a new block before the description points
//     to it; the block it replaces is released last.
#include <algorithm>
#include <cstring>
#include <vector>

#include "charcvt.h"
#include "localops.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

constexpr uint32_t FORMULA_MAX = 1024;  // characters of a formula text
constexpr uint32_t AUXAREA_MAX = 32766; // bytes of a record's free-field area
constexpr uint32_t VERSION_FORMULA = 0x60000;

bool IsOem(short intf)
{
    return intf == VXINTF_OEM_P || intf == VXINTF_OEM_C;
}

// Application name -> stored name, zero-padded to the field.
void NameToStored(const char* appl, char* out, short intf)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    std::memset(p, 0, VDX_AUXNAMELEN);
    const int n = CharCvt::CLen(reinterpret_cast<const unsigned char*>(appl), VDX_AUXNAMELEN - 1);
    std::memcpy(p, appl, static_cast<size_t>(n));
    CharCvt::SetChars(p, n, IsOem(intf) ? CharCvt::OEM : CharCvt::ANSI);
}

void PutDesc(uint8_t* b, const tagDEFAUXFIELDDESC& d)
{
    PutBE16(b + 0, d.nLen);
    PutBE16(b + 2, d.nType);
    PutBE16(b + 4, d.nRank);
    std::memcpy(b + 6, d.szName, VDX_AUXNAMELEN);
    PutBE16(b + 38, d.nFlags);
    PutBE32(b + 40, d.nCreator);
    PutBE32(b + 44, d.nFormuleAdr);
}

// One field of the new list of the changed file.
struct NEWFIELD {
    tagDEFAUXFIELDDESC desc;
    int from; // position of the continued field in the current descriptions, -1 for a new one
};

// Both free-field tables, as loaded, to the file (big-endian, version format).
void WriteAuxTables(CLOCALSTORE& store, CDESCRIPTION& desc)
{
    const DESCVERSIONINFO& info = desc.VersionInfo();
    const auto& files = desc.AuxFiles();
    const auto& fields = desc.AuxFields();
    std::vector<uint8_t> f(files.size() * 4, 0);
    for (size_t i = 0; i < files.size(); ++i) {
        PutBE16(&f[i * 4], files[i].nFirst);
        PutBE16(&f[i * 4 + 2], files[i].nCount);
    }
    std::vector<uint8_t> d(fields.size() * sizeof(tagDEFAUXFIELDDESC), 0);
    for (size_t i = 0; i < fields.size(); ++i) PutDesc(&d[i * sizeof(tagDEFAUXFIELDDESC)], fields[i]);
    if (info.auxFormat == 50) CvtDefAuxField60to50(d.data(), unsigned(fields.size()));
    if (!f.empty()) store.File().WriteAt(desc.GetAuxFileDescAdr(), f.data(), uint32_t(f.size()));
    if (!fields.empty())
        store.File().WriteAt(desc.GetAuxFieldDescAdr(), d.data(), uint32_t(fields.size()) * info.auxSize);
}

} // namespace

void CVXLOCAL::ChangeDesc(short file, short n, const tagDEFAUXFIELD* given)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file) || n < 0 || (n > 0 && !given)) Fail(VXERR_BADFUNCTION, 0);
    LocalRefuseDamaged(*this, file);
    const short maxAux = GetMaxAuxField();
    auto& files = m_desc.AuxFiles();
    auto& fields = m_desc.AuxFields();
    if (maxAux <= 0 || files.size() != size_t(GetFileNb()) || fields.size() != size_t(maxAux))
        Fail(VXERR_TOOMANYAUXFIELDS, 0);
    const tagDEFAUXFILE cur = files[file];
    if (n > cur.nCount && m_nNbAuxField - cur.nCount + n > maxAux) Fail(VXERR_TOOMANYAUXFIELDS, 0);

    // The new list: types and lengths checked, each continuation found. The
    // identifier (given in nRank) is the rank of the current field continued;
    // one outside the current ranks, or naming a field already continued,
    // makes a new field.
    std::vector<NEWFIELD> list(static_cast<size_t>(n));
    std::vector<int> continuedBy(cur.nCount, -1); // by storage position within the file
    uint32_t total = 0;
    for (short i = 0; i < n; ++i) {
        const tagDEFAUXFIELD& g = given[i];
        short size = 0;
        if (!ValidAuxDataType(short(g.nType)) || !GetTypeSize(short(g.nType), short(g.nLen), &size) ||
            size <= 0)
            Fail(VXERR_BADAUXTYPE, 0);
        total += uint16_t(size);
        NEWFIELD& nf = list[i];
        std::memset(&nf.desc, 0, sizeof nf.desc);
        nf.desc.nLen = uint16_t(size);
        nf.desc.nType = g.nType;
        nf.desc.nRank = uint16_t(i + 1);
        char name[VDX_AUXNAMELEN + 1];
        std::memcpy(name, g.szName, VDX_AUXNAMELEN);
        name[VDX_AUXNAMELEN] = 0;
        NameToStored(name, nf.desc.szName, m_nInterface);
        nf.from = -1;
        const int pos = g.nRank >= 1 ? AuxFieldPos(file, short(g.nRank - 1)) : -1;
        if (pos >= 0 && continuedBy[pos - cur.nFirst] < 0) {
            nf.from = pos;
            continuedBy[pos - cur.nFirst] = i;
        }
    }
    if (n > 0 && (total < 1 || total > AUXAREA_MAX)) Fail(VXERR_AUXRECORDTOOLONG, 0);

    // Whether the stored areas change.
    bool rewrite = n < cur.nCount;
    for (unsigned k = 0; k < cur.nCount && !rewrite; ++k) {
        const int by = continuedBy[k];
        const tagDEFAUXFIELDDESC& old = fields[cur.nFirst + k];
        rewrite = by < 0 || list[by].desc.nLen != old.nLen || list[by].desc.nType != old.nType;
    }

    // The file's new descriptions in storage order: kept ones, then new ones.
    std::vector<tagDEFAUXFIELDDESC> mine;
    std::vector<uint32_t> released; // formula blocks of removed fields
    for (unsigned k = 0; k < cur.nCount; ++k) {
        const tagDEFAUXFIELDDESC& old = fields[cur.nFirst + k];
        const int by = continuedBy[k];
        if (by < 0) {
            if ((old.nFlags & VDX_AUXFLAG_FORMULE) && old.nFormuleAdr) released.push_back(old.nFormuleAdr);
            continue;
        }
        tagDEFAUXFIELDDESC d = old; // creator and formula stay with the field
        d.nLen = list[by].desc.nLen;
        d.nType = list[by].desc.nType;
        d.nRank = list[by].desc.nRank;
        std::memcpy(d.szName, list[by].desc.szName, VDX_AUXNAMELEN);
        mine.push_back(d);
    }
    for (const NEWFIELD& nf : list)
        if (nf.from < 0) mine.push_back(nf.desc);

    // The old layout of the areas, for the rewrite.
    struct OLDPART {
        uint16_t len;
        int to; // offset in the new area, -1 dropped or zero-filled
    };
    std::vector<OLDPART> oldParts;
    const uint32_t oldTotal = GetAuxDataLen(file);
    if (rewrite) {
        std::vector<uint32_t> newOffset(mine.size(), 0);
        for (size_t j = 1; j < mine.size(); ++j) newOffset[j] = newOffset[j - 1] + mine[j - 1].nLen;
        size_t kept = 0;
        for (unsigned k = 0; k < cur.nCount; ++k) {
            const tagDEFAUXFIELDDESC& old = fields[cur.nFirst + k];
            const int by = continuedBy[k];
            int to = -1;
            if (by >= 0) {
                if (list[by].desc.nLen == old.nLen && list[by].desc.nType == old.nType)
                    to = int(newOffset[kept]);
                ++kept;
            }
            oldParts.push_back({old.nLen, to});
        }
    }

    // Records to rewrite, in the order of the file's first index, taken before
    // anything changes (growth moves the index area).
    std::vector<uint32_t> records;
    if (rewrite && oldTotal > 0) {
        CINDEXREF ix(*this, GetFileIndex(file, 0));
        INDEXCURSOR c;
        for (bool any = ix->First(c); any; any = ix->Next(c)) records.push_back(ix->RecordAt(c));
    }

    // The tables rebuilt packed in file order.
    std::vector<tagDEFAUXFIELDDESC> packed;
    packed.reserve(size_t(maxAux));
    std::vector<tagDEFAUXFILE> newFiles(files.size());
    for (size_t f = 0; f < files.size(); ++f) {
        newFiles[f].nFirst = uint16_t(packed.size());
        if (short(f) == file) {
            packed.insert(packed.end(), mine.begin(), mine.end());
            newFiles[f].nCount = uint16_t(mine.size());
        } else {
            for (unsigned k = 0; k < files[f].nCount; ++k) packed.push_back(fields[files[f].nFirst + k]);
            newFiles[f].nCount = files[f].nCount;
        }
    }
    if (packed.size() > size_t(maxAux)) Fail(VXERR_TOOMANYAUXFIELDS, 0);
    packed.resize(size_t(maxAux), tagDEFAUXFIELDDESC{});

    CLOCALOPS ops(*this);
    bool tablesWritten = false;
    try {
        files.swap(newFiles);
        fields.swap(packed);
        RecountAuxFields();
        WriteAuxTables(*m_store, m_desc);
        tablesWritten = true;
        for (uint32_t adr : released) m_store->ReleaseBlock(adr);

        // Each record gets its new chain before its header points to it; the
        // old chain goes last, so a failure leaves every record readable.
        const uint32_t newTotal = GetAuxDataLen(file);
        std::vector<uint8_t> oldArea(oldTotal), newArea(newTotal);
        for (uint32_t rec : records) {
            LocalMakeRoom(*this, *m_store, RESERVE_INSERT);
            LOCALRECHEADER h;
            uint32_t slots[VDX_MAXINDEXPERFILE] = {};
            ops.ReadRec(file, rec, h, slots, nullptr);
            if (h.auxAdr == 0) continue;
            m_store->ReadAuxData(file, h.auxAdr, oldArea.data(), oldTotal);
            uint32_t oldChain = h.auxAdr, newChain = 0;
            if (newTotal > 0) {
                std::fill(newArea.begin(), newArea.end(), 0);
                uint32_t at = 0;
                for (const OLDPART& p : oldParts) {
                    if (p.to >= 0) std::memcpy(&newArea[size_t(p.to)], &oldArea[at], p.len);
                    at += p.len;
                }
                m_store->WriteAuxData(file, newChain, newArea.data(), newTotal);
            }
            h.auxAdr = newChain;
            m_store->WriteRecordHeader(rec, file, h, slots);
            m_store->ReleaseAuxData(oldChain);
        }
    } catch (...) {
        if (!tablesWritten) {
            // Nothing reached the file that the loaded tables do not say.
            files.swap(newFiles);
            fields.swap(packed);
            RecountAuxFields();
        }
        try {
            ops.Commit();
        } catch (...) {
        }
        throw;
    }
    ops.Commit();
}

void CVXLOCAL::SetAuxCreator(short file, short n, uint32_t creator)
{
    CheckOpen();
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) Fail(VXERR_BADFUNCTION, 0);
    // Stored in the base's descriptions (the 38-byte ones of older versions
    // have no place for it and keep it for the session only).
    tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[size_t(pos)];
    const uint32_t before = d.nCreator;
    if (before == creator) return;
    CLOCALOPS ops(*this);
    try {
        d.nCreator = creator;
        WriteAuxTables(*m_store, m_desc);
    } catch (...) {
        d.nCreator = before;
        try {
            ops.Commit();
        } catch (...) {
        }
        throw;
    }
    ops.Commit();
}

void CVXLOCAL::SetAuxFieldFormule(short file, short n, const char* text)
{
    CheckOpen();
    if (GetVersion() != VERSION_FORMULA) Fail(VXERR_BADFUNCTION, 0);
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) Fail(VXERR_BADFUNCTION, 0);
    // A longer text would not come back whole: refused rather than cut.
    const size_t len = text ? std::strlen(text) : 0;
    if (len > FORMULA_MAX) Fail(VXERR_BADFUNCTION, 0);

    tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[size_t(pos)];
    const uint32_t old = (d.nFlags & VDX_AUXFLAG_FORMULE) ? d.nFormuleAdr : 0;
    if (len == 0 && !(d.nFlags & VDX_AUXFLAG_FORMULE)) return;

    CLOCALOPS ops(*this);
    if (len > 0) LocalMakeRoom(*this, *m_store, RESERVE_INSERT);
    const tagDEFAUXFIELDDESC before = d;
    try {
        if (len > 0) {
            std::vector<uint8_t> stored(text, text + len);
            CharCvt::SetChars(stored.data(), int(len), CharCvt::ANSI);
            uint16_t cell = 0;
            const uint32_t adr = m_store->Allocate(uint32_t(len), &cell);
            m_store->WriteDataBlock(adr, cell, KIND_FORMULA, uint8_t(file), stored.data(), uint16_t(len));
            d.nFormuleAdr = adr;
            d.nFlags |= VDX_AUXFLAG_FORMULE;
        } else {
            d.nFormuleAdr = 0;
            d.nFlags &= uint16_t(~VDX_AUXFLAG_FORMULE);
        }
        WriteAuxTables(*m_store, m_desc);
        if (old) m_store->ReleaseBlock(old);
    } catch (...) {
        d = before;
        try {
            ops.Commit();
        } catch (...) {
        }
        throw;
    }
    ops.Commit();
}

void CVXLOCAL::GetAuxFieldFormule(short file, short n, char* text)
{
    CheckOpen();
    if (GetVersion() != VERSION_FORMULA) Fail(VXERR_BADFUNCTION, 0);
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) Fail(VXERR_BADFUNCTION, 0);
    if (!text) Fail(VXERR_BADFUNCTION, 0);
    const tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[size_t(pos)];
    text[0] = 0;
    if (!(d.nFlags & VDX_AUXFLAG_FORMULE)) return;
    const CLOCALSTORE::PREFIX p = m_store->ReadDataBlock(d.nFormuleAdr, KIND_FORMULA);
    const uint32_t len = std::min<uint32_t>(p.length, FORMULA_MAX);
    m_store->File().ReadAt(d.nFormuleAdr + BLK_DATA, text, len);
    text[len] = 0;
    CharCvt::GetChars(reinterpret_cast<unsigned char*>(text), int(len), CharCvt::ANSI);
}

} // namespace VodexCore::VodexFile
