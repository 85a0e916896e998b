// CVODEX: numbering and bookkeeping of temporary indexes and files (see
// tempnum.h for the invariants). The back-end keeps their contents through
// TmpIndexCreate/TmpIndexDispose and TmpFileCreate/TmpFileDispose.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

template <class SLOT> short FreeSlot(const std::vector<SLOT>& slots)
{
    for (size_t s = 0; s < slots.size(); ++s)
        if (!slots[s].bUsed) return static_cast<short>(s);
    return -1;
}

} // namespace

short CVODEX::TmpIndex(short index) const
{
    if (m_nAccMode != VXACCMODE_CLIENT) {
        const short s = TmpSlotOfNumber(index);
        if (IsTmpNumber(index) && s >= 0 && s < static_cast<short>(m_tmpIndexes.size()) &&
            m_tmpIndexes[s].bUsed && m_tmpIndexes[s].nIndex == index)
            return s;
    } else {
        for (size_t s = 0; s < m_tmpIndexes.size(); ++s)
            if (m_tmpIndexes[s].bUsed && m_tmpIndexes[s].nIndex == index) return static_cast<short>(s);
    }
    Fail(VXERR_BADINDEXNUM, 0);
    return -1;
}

short CVODEX::TmpFile(short file) const
{
    if (m_nAccMode != VXACCMODE_CLIENT) {
        const short s = TmpSlotOfNumber(file);
        if (IsTmpNumber(file) && s >= 0 && s < static_cast<short>(m_tmpFiles.size()) && m_tmpFiles[s].bUsed &&
            m_tmpFiles[s].nFile == file)
            return s;
    } else {
        for (size_t s = 0; s < m_tmpFiles.size(); ++s)
            if (m_tmpFiles[s].bUsed && m_tmpFiles[s].nFile == file) return static_cast<short>(s);
    }
    Fail(VXERR_NOSUCHFILE, 0);
    return -1;
}

void CVODEX::ReleaseTmpIndexSlot(short slot, bool added)
{
    if (added && slot == static_cast<short>(m_tmpIndexes.size()) - 1) {
        m_tmpIndexes.pop_back();
        m_tmpIndexDescs.pop_back();
    } else {
        m_tmpIndexes[slot] = tagTMPINDEX{};
        m_tmpIndexDescs[slot] = tagINDEXDESC{};
    }
    --m_nTmpIndexUsed;
    while (!m_tmpIndexes.empty() && !m_tmpIndexes.back().bUsed) {
        m_tmpIndexes.pop_back();
        m_tmpIndexDescs.pop_back();
    }
    if (m_tmpIndexes.empty()) {
        std::vector<tagTMPINDEX>().swap(m_tmpIndexes);
        std::vector<tagINDEXDESC>().swap(m_tmpIndexDescs);
    }
}

void CVODEX::ReleaseTmpFileSlot(short slot, bool added)
{
    if (added && slot == static_cast<short>(m_tmpFiles.size()) - 1)
        m_tmpFiles.pop_back();
    else
        m_tmpFiles[slot] = tagTMPFILE{};
    --m_nTmpFileUsed;
    while (!m_tmpFiles.empty() && !m_tmpFiles.back().bUsed) m_tmpFiles.pop_back();
    if (m_tmpFiles.empty()) std::vector<tagTMPFILE>().swap(m_tmpFiles);
}

void CVODEX::NewTmpIndex(short file, short arg, short nPartNb, const tagDEFSSINDEX* parts, short* index)
{
    if (m_nTmpIndexUsed >= VX_MAXTMP) Fail(VXERR_TOOMANYTEMP, 0);
    // The key parts are outside input: they must fit the record and the key
    // buffers of the back-end before anything is built from them.
    ValidRecord(file);
    if (nPartNb < 0 || nPartNb >= static_cast<short>(VDX_MAXKEYPARTS) || !parts) Fail(VXERR_BADFUNCTION, 0);
    const unsigned recLen = GetRecLen(file);
    unsigned keyLen = 0;
    for (int i = 0; i <= nPartNb; ++i) {
        const tagDEFSSINDEX& p = parts[i];
        if (p.nLen == 0 || p.nType > VXKEY_LAST || p.nOffset + p.nLen > recLen) Fail(VXERR_BADFUNCTION, 0);
        keyLen += p.nLen;
    }
    if (keyLen > VDX_MAXKEYLEN) Fail(VXERR_BADFUNCTION, 0);

    short slot = FreeSlot(m_tmpIndexes);
    const bool added = slot < 0;
    if (added) {
        m_tmpIndexes.push_back(tagTMPINDEX{});
        m_tmpIndexDescs.push_back(tagINDEXDESC{});
        slot = static_cast<short>(m_tmpIndexes.size() - 1);
    }
    ++m_nTmpIndexUsed;
    try {
        tagTMPINDEX& t = m_tmpIndexes[slot];
        t = tagTMPINDEX{};
        t.bUsed = 1;
        t.bCreated = 0;
        t.nIndex = m_nAccMode == VXACCMODE_CLIENT ? *index : TmpNumberOfSlot(slot);

        tagINDEXDESC& d = m_tmpIndexDescs[slot];
        d = tagINDEXDESC{};
        d.nFile = file;
        d.nPartNb = nPartNb;
        d.nFlags = 0;
        for (int i = 0; i <= nPartNb; ++i) {
            d.parts[i].nOffset = parts[i].nOffset;
            d.parts[i].nLen = parts[i].nLen;
            d.parts[i].nType = parts[i].nType;
        }

        if (short r = TmpIndexCreate(slot, arg)) Fail(r, 0);
        tagTMPINDEX& created = m_tmpIndexes[slot];
        created.bCreated = 1;
        created.nCount = 0;
        *index = created.nIndex;
    } catch (...) {
        ReleaseTmpIndexSlot(slot, added);
        throw;
    }
}

short CVODEX::DisposeTmpIndex(short index)
{
    const short slot = TmpIndex(index);
    const short file = m_tmpIndexDescs[slot].nFile;
    const short r = TmpIndexDispose(slot);
    // An index of a temporary file leaves that file's list too.
    if (IsTmpNumber(file)) {
        for (tagTMPFILE& f : m_tmpFiles) {
            if (!f.bUsed || f.nFile != file) continue;
            short k = 0;
            for (short i = 0; i < f.nIndexNb; ++i)
                if (f.index[i] != index) f.index[k++] = f.index[i];
            for (short i = k; i < f.nIndexNb; ++i) f.index[i] = 0;
            f.nIndexNb = k;
        }
    }
    ReleaseTmpIndexSlot(slot, false);
    return r;
}

void CVODEX::NewTmpFile(short nFields, const tagDEFSQLFIELD* fields, short recLen, short nIndex,
                        const tagDEFFILEINDEX* indexes, short* indexNumbers, short* file)
{
    if (m_nTmpFileUsed >= VX_MAXTMP) Fail(VXERR_TOOMANYTEMP, 0);
    if (nIndex < 0 || nIndex > static_cast<short>(VDX_MAXINDEXPERFILE) || (nIndex > 0 && !indexes))
        Fail(VXERR_BADFUNCTION, 0);

    // Record length: the sum of the field sizes when fields are given.
    unsigned len = 0;
    if (nFields > 0 && fields) {
        for (short i = 0; i < nFields; ++i) {
            short size = 0;
            if (!GetTypeSize(static_cast<short>(fields[i].nType), static_cast<short>(fields[i].nLen), &size))
                Fail(VXERR_BADFIELDTYPE, 0);
            len += static_cast<unsigned>(size);
        }
    } else {
        if (recLen < 0) Fail(VXERR_BADFUNCTION, 0);
        len = static_cast<unsigned>(recLen);
    }
    if (len > 0xFFFF) Fail(VXERR_BADFUNCTION, 0);

    short slot = FreeSlot(m_tmpFiles);
    const bool added = slot < 0;
    if (added) {
        m_tmpFiles.push_back(tagTMPFILE{});
        slot = static_cast<short>(m_tmpFiles.size() - 1);
    }
    ++m_nTmpFileUsed;
    const short number = m_nAccMode == VXACCMODE_CLIENT ? *file : TmpNumberOfSlot(slot);
    {
        tagTMPFILE& f = m_tmpFiles[slot];
        f = tagTMPFILE{};
        f.bUsed = 1;
        f.bCreated = 0;
        f.nCount = 0;
        f.nFile = number;
        f.nRecLen = static_cast<uint16_t>(len);
        f.nIndexNb = 0; // grows as the indexes are made
    }
    try {
        if (short r = TmpFileCreate(nFields, fields, slot, nIndex, indexes)) Fail(r, 0);
        m_tmpFiles[slot].bCreated = 1;
    } catch (...) {
        ReleaseTmpFileSlot(slot, added);
        throw;
    }

    try {
        for (short i = 0; i < nIndex; ++i) {
            short num = indexNumbers ? indexNumbers[i] : 0;
            NewTmpIndex(number, 0, static_cast<short>(indexes[i].nPartNb), indexes[i].parts, &num);
            tagTMPFILE& f = m_tmpFiles[slot];
            f.index[i] = num;
            f.nIndexNb = static_cast<int16_t>(i + 1);
            if (indexNumbers) indexNumbers[i] = num;
        }
    } catch (...) {
        // Undo: the indexes made so far, the back-end's file, the slot.
        while (m_tmpFiles[slot].nIndexNb > 0) {
            try {
                DisposeTmpIndex(m_tmpFiles[slot].index[m_tmpFiles[slot].nIndexNb - 1]);
            } catch (...) {
                --m_tmpFiles[slot].nIndexNb;
            }
        }
        try {
            TmpFileDispose(slot);
        } catch (...) {
        }
        ReleaseTmpFileSlot(slot, added);
        throw;
    }
    *file = number;
}

short CVODEX::DisposeTmpFile(short file)
{
    short slot = TmpFile(file);
    // Its indexes first: those it was made with and any built on it since.
    for (size_t s = m_tmpIndexes.size(); s-- > 0;) {
        if (s < m_tmpIndexes.size() && m_tmpIndexes[s].bUsed && m_tmpIndexDescs[s].nFile == file)
            DisposeTmpIndex(m_tmpIndexes[s].nIndex);
    }
    slot = TmpFile(file);
    const short r = TmpFileDispose(slot);
    ReleaseTmpFileSlot(slot, false);
    return r;
}

void CVODEX::DisposeAllTmp()
{
    for (size_t s = m_tmpFiles.size(); s-- > 0;) {
        if (s >= m_tmpFiles.size() || !m_tmpFiles[s].bUsed) continue;
        try {
            DisposeTmpFile(m_tmpFiles[s].nFile);
        } catch (...) {
            ReleaseTmpFileSlot(static_cast<short>(s), false);
        }
    }
    for (size_t s = m_tmpIndexes.size(); s-- > 0;) {
        if (s >= m_tmpIndexes.size() || !m_tmpIndexes[s].bUsed) continue;
        try {
            DisposeTmpIndex(m_tmpIndexes[s].nIndex);
        } catch (...) {
            ReleaseTmpIndexSlot(static_cast<short>(s), false);
        }
    }
}

} // namespace VodexCore
