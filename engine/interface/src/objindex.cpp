// VodexObjet::CVXINDEX and its bridge CINDEXVODEXIMPL.
//
// Two forms of each positional operation: with a record it is the record's
// own operation with this index (the record's marker); with a null record
// it moves the file's current position and end indicator, which every
// record object of the file and every index of the file share.
#include <cstring>
#include <memory>

#include "objbridge.h"
#include "vodex/core/tempnum.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXINDEX::CVXINDEX(short number, CVXDATABASE* database)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateIndexImpl(this, number, database))
{
}

CVXINDEX::CVXINDEX(short number, CVXFILE& file, CVXDATABASE* database)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateIndexImpl(this, number, &file, database))
{
}

CVXINDEX::~CVXINDEX()
{
    delete m_impl;
}

short CVXINDEX::Cmp(const CVXRECORD& a, const CVXRECORD& b) const
{
    return a.Cmp(*this, b);
}

CVXINDEXDYNITERATOR<CVXRECORD>* CVXINDEX::CreateForwardIterator()
{
    if (VodexCore::IsTmpNumber(GetFileNum())) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE);
    return new CVXINDEXDYNITERATOR<CVXRECORD>(*this);
}

CVXLISTINDEXDYNITERATOR<CVXRECORD>* CVXINDEX::CreateListIterator()
{
    if (VodexCore::IsTmpNumber(GetFileNum())) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE);
    return new CVXLISTINDEXDYNITERATOR<CVXRECORD>(*this);
}

} // namespace VodexObjet

namespace VodexCore {

CINDEXVODEXIMPL::CINDEXVODEXIMPL(CVXINDEX* owner, short number, CVXFILE* file, CVXDATABASE* database)
    : m_nIndex(number), m_nBase(database->GetRef()), m_file(file), m_db(database), m_owner(owner),
      m_vx(EngineOf(m_nBase))
{
    m_nFile = InBracket(m_vx, 161, 0, [&] {
        m_vx->ValidIndex(m_nIndex);
        return m_vx->GetRec(m_nIndex);
    });
}

CINDEXVODEXIMPL::~CINDEXVODEXIMPL()
{
    // A temporary index of a temporary file goes with its file.
    if (IsTmpNumber(m_nIndex) && !IsTmpNumber(m_nFile)) VX_DisposeIndex(m_nBase, m_nIndex);
}

bool CINDEXVODEXIMPL::LockNoop() const
{
    return !m_vx->IsMulti() || IsTmpNumber(m_nIndex);
}

CVXDATABASE& CINDEXVODEXIMPL::GetDatabase()
{
    return *m_db;
}

CVXFILE& CINDEXVODEXIMPL::GetFile()
{
    return m_file ? *m_file : m_db->GetFile(m_nFile);
}

short CINDEXVODEXIMPL::GetIndexNum()
{
    return m_nIndex;
}

short CINDEXVODEXIMPL::GetFileNum()
{
    return m_nFile;
}

short CINDEXVODEXIMPL::GetIndice()
{
    return InBracket(m_vx, 125, 0, [&] { return m_vx->IndexEntry(m_nIndex); });
}

void CINDEXVODEXIMPL::GetSqlName(char* name)
{
    InBracket(m_vx, 0, 0, [&] {
        if (!IsTmpNumber(m_nIndex)) GXCore::ThrowFail(VXERR_BADFUNCTION);
        m_vx->SqlGetIndexName(m_nIndex, name);
    });
}

CVXINDEX* CINDEXVODEXIMPL::CreateIndex(short parts, const tagDEFSSINDEX* descriptions, void* context,
                                       long from, long to, VXFILTERPROC filter)
{
    short index = 0;
    Check(VX_NewIndex(m_nBase, m_nFile, m_nIndex, parts, descriptions, context, static_cast<uint32_t>(from),
                      static_cast<uint32_t>(to), filter, &index));
    try {
        return new CVXINDEX(index, m_db);
    } catch (...) {
        VX_DisposeIndex(m_nBase, index);
        throw;
    }
}

int CINDEXVODEXIMPL::IsTemporary()
{
    return IsTmpNumber(m_nIndex) ? 1 : 0;
}

short CINDEXVODEXIMPL::GetDescription(tagDEFSSINDEX* parts)
{
    return InBracket(m_vx, 144, 0, [&] {
        const tagINDEXDESC& d = *m_vx->IndGetDesc(m_nIndex);
        const short last = d.nPartNb < 16 ? d.nPartNb : 15;
        for (short i = 0; i <= last; ++i) {
            parts[i].nOffset = d.parts[i].nOffset;
            parts[i].nLen = d.parts[i].nLen;
            parts[i].nType = d.parts[i].nType;
        }
        return last;
    });
}

short CINDEXVODEXIMPL::GetFlag()
{
    return InBracket(m_vx, 159, 0, [&] { return static_cast<short>(m_vx->IndGetDesc(m_nIndex)->nFlags); });
}

short CINDEXVODEXIMPL::GetLen()
{
    return InBracket(m_vx, 128, 0, [&] {
        const tagINDEXDESC& d = *m_vx->IndGetDesc(m_nIndex);
        short len = 0;
        for (short i = 0; i <= d.nPartNb && i < 16; ++i) len = static_cast<short>(len + d.parts[i].nLen);
        return len;
    });
}

short CINDEXVODEXIMPL::Cmp(const void* a, const void* b)
{
    return InBracket(m_vx, 130, 0, [&] { return m_vx->CmpIndex(m_nIndex, a, b); });
}

void CINDEXVODEXIMPL::GetValue(const CVXRECORD& record, void* key)
{
    record.GetIndexValue(*m_owner, key);
}

void CINDEXVODEXIMPL::SetValue(CVXRECORD& record, const void* key)
{
    record.SetIndexValue(*m_owner, key);
}

int CINDEXVODEXIMPL::IsInIndex(long pos)
{
    return InBracket(m_vx, 187, 0, [&] { return m_vx->IsRecInIndex(m_nIndex, static_cast<uint32_t>(pos)); });
}

int CINDEXVODEXIMPL::IsModified(long pos)
{
    return InBracket(m_vx, 188, 0,
                     [&] { return m_vx->IsRecIndexModified(m_nIndex, static_cast<uint32_t>(pos)); });
}

void CINDEXVODEXIMPL::Lock(long pos, short kind)
{
    if (LockNoop()) return;
    InBracket(m_vx, 136, m_nFile, [&] { m_vx->LockRecord(m_nFile, kind, static_cast<uint32_t>(pos)); });
}

void CINDEXVODEXIMPL::Unlock(long pos, short kind)
{
    if (LockNoop()) return;
    InBracket(m_vx, 137, m_nFile, [&] { m_vx->UnLockRecord(m_nFile, kind, static_cast<uint32_t>(pos)); });
}

int CINDEXVODEXIMPL::IsLockMo(long pos)
{
    if (LockNoop()) return 0;
    return InBracket(m_vx, 147, m_nFile,
                     [&] { return m_vx->IsRecLockMo(m_nFile, static_cast<uint32_t>(pos)); });
}

long CINDEXVODEXIMPL::GetPos()
{
    return InBracket(m_vx, 124, m_nFile, [&] {
        tagTMARQUEUR m;
        m_vx->GetMarqueur(m_nFile, &m);
        return static_cast<long>(m.nRec);
    });
}

unsigned long CINDEXVODEXIMPL::GetNbElem()
{
    return InBracket(m_vx, 118, m_nFile, [&] {
        uint32_t n = 0;
        m_vx->GetNbElem(m_nFile, m_nIndex, &n);
        return static_cast<unsigned long>(n);
    });
}

int CINDEXVODEXIMPL::GetFI()
{
    return InBracket(m_vx, 0, m_nFile, [&] { return m_vx->GetFI(m_nFile) != 0 ? 1 : 0; });
}

unsigned long CINDEXVODEXIMPL::GetAbsolutePosition(long pos)
{
    // The file's current position is the one before the call afterwards.
    CSAVEDCONTEXT saved;
    First(nullptr);
    return Count(GetPos(), pos);
}

unsigned long CINDEXVODEXIMPL::Count(long from, long to)
{
    try {
        return InBracket(m_vx, 120, m_nFile, [&]() -> unsigned long {
            m_vx->SetFI(m_nFile, 0);
            try {
                uint32_t n = 0;
                if (m_vx->Count(m_nIndex, static_cast<uint32_t>(from), static_cast<uint32_t>(to), &n) != 0)
                    GXCore::ThrowFail(VXERR_BADMARKER);
                return n;
            } catch (...) {
                m_vx->SetFI(m_nFile, 1);
                return 1;
            }
        });
    } catch (...) {
        return 1;
    }
}

short CINDEXVODEXIMPL::LastFirst(long pos)
{
    return InBracket(m_vx, 143, m_nFile, [&] {
        short flags = 0;
        m_vx->LastFirst(m_nIndex, static_cast<uint32_t>(pos), &flags);
        return flags;
    });
}

void CINDEXVODEXIMPL::SetPos(long pos, CVXRECORD* record)
{
    if (record) {
        record->SetPos(*m_owner, pos);
        return;
    }
    InBracket(m_vx, 123, m_nFile, [&] {
        m_vx->SetFI(m_nFile, 0);
        tagTMARQUEUR marq = {};
        m_vx->SetRecordPos(m_nIndex, static_cast<uint32_t>(pos), nullptr, &marq);
        m_vx->SetMarqueur(m_nFile, &marq);
    });
}

void CINDEXVODEXIMPL::ReadEqual(CVXRECORD& record)
{
    record.ReadEqual(*m_owner);
}

int CINDEXVODEXIMPL::ReadGreater(CVXRECORD& record)
{
    return record.ReadGreater(*m_owner);
}

int CINDEXVODEXIMPL::ReadEqGreater(CVXRECORD& record)
{
    return record.ReadEqGreater(*m_owner);
}

int CINDEXVODEXIMPL::ReadLesser(CVXRECORD& record)
{
    return record.ReadLesser(*m_owner);
}

int CINDEXVODEXIMPL::ReadEqLesser(CVXRECORD& record)
{
    return record.ReadEqLesser(*m_owner);
}

int CINDEXVODEXIMPL::ReadAbsolute(unsigned long rank, CVXRECORD* record)
{
    if (record) return record->ReadAbsolute(*m_owner, rank);
    return InBracket(m_vx, 117, m_nFile, [&] {
        tagTMARQUEUR marq = {};
        int32_t fi = 0;
        const short r = m_vx->LectNb(m_nIndex, static_cast<uint32_t>(rank), nullptr, &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        m_vx->SetFI(m_nFile, fi);
        if (r == 0) m_vx->SetMarqueur(m_nFile, &marq);
        return static_cast<int>(r);
    });
}

int CINDEXVODEXIMPL::ReadRelative(long count, CVXRECORD* record, unsigned long* moved)
{
    if (record) {
        record->ResetPos();
        return record->ReadRelative(*m_owner, count, moved);
    }
    return InBracket(m_vx, 119, m_nFile, [&] {
        tagTMARQUEUR marq;
        m_vx->GetMarqueur(m_nFile, &marq);
        int32_t fi = 0, n = 0;
        const short r = m_vx->GetRelative(m_nIndex, count, nullptr, &n, &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        if (moved) *moved = static_cast<unsigned long>(n);
        m_vx->SetFI(m_nFile, fi);
        if (r == 0) m_vx->SetMarqueur(m_nFile, &marq);
        return static_cast<int>(r);
    });
}

void CINDEXVODEXIMPL::FileStep(short code, short (CVODEX::*read)(short, void*, tagTMARQUEUR*, int32_t*),
                               bool fromCurrent) const
{
    InBracket(m_vx, code, m_nFile, [&] {
        tagTMARQUEUR marq = {};
        if (fromCurrent) m_vx->GetMarqueur(m_nFile, &marq);
        int32_t fi = 0;
        const short r = (m_vx->*read)(m_nIndex, nullptr, &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        m_vx->SetMarqueur(m_nFile, &marq);
        m_vx->SetFI(m_nFile, fi);
    });
}

void CINDEXVODEXIMPL::First(CVXRECORD* record)
{
    if (record)
        record->First(*m_owner);
    else
        FileStep(VXACC_FIRST, &CVODEX::ReadFirst, false);
}

void CINDEXVODEXIMPL::Last(CVXRECORD* record)
{
    if (record)
        record->Last(*m_owner);
    else
        FileStep(VXACC_LAST, &CVODEX::ReadLast, false);
}

void CINDEXVODEXIMPL::Previous(CVXRECORD* record)
{
    if (record) {
        record->ResetPos();
        record->Previous(*m_owner);
    } else {
        FileStep(VXACC_PREVIOUS, &CVODEX::ReadPrevious, true);
    }
}

void CINDEXVODEXIMPL::Next(CVXRECORD* record)
{
    if (record) {
        record->ResetPos();
        record->Next(*m_owner);
    } else {
        FileStep(VXACC_NEXT, &CVODEX::ReadNext, true);
    }
}

int CINDEXVODEXIMPL::Exist(const CVXRECORD& record)
{
    return record.Exist(*m_owner);
}

void CINDEXVODEXIMPL::Add(const CVXRECORD& record)
{
    record.Add(*m_owner);
}

unsigned long CINDEXVODEXIMPL::WalkTree()
{
    return InBracket(m_vx, 158, 0, [&] { return static_cast<unsigned long>(m_vx->WalkTree(m_nIndex)); });
}

} // namespace VodexCore
