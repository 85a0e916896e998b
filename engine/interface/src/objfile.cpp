// VodexObjet::CVXFILE and its bridge CFILEVODEXIMPL: structure, locks,
// replication state, free-field descriptions and notifications of one file.
//
// A temporary file (number with bit 0x8000) has its own index objects, made
// with it; its lock and replication operations do nothing, its free-field
// operations are refused, and deleting its object removes it from the base.
#include <cstring>
#include <memory>
#include <stdexcept>

#include "objbridge.h"
#include "vodex/core/tempnum.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXFILE::CVXFILE(short number, CVXDATABASE* database)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateFileImpl(this, number, database))
{
}

CVXFILE::~CVXFILE()
{
    delete m_impl;
}

void CVXFILE::Attach(GXCore::COBSERVER* observer)
{
    m_impl->AttachObserver();
    try {
        COBSERVABLE::Attach(observer);
    } catch (...) {
        m_impl->DetachObserver();
        throw;
    }
}

void CVXFILE::Detach(GXCore::COBSERVER* observer)
{
    COBSERVABLE::Detach(observer);
    m_impl->DetachObserver();
}

} // namespace VodexObjet

namespace VodexCore {

namespace {
constexpr size_t MAX_FORMULA = 1024;

short Found(short index)
{
    if (index < 0) GXCore::ThrowFail(VXERR_NOIDENTIFIER);
    return index;
}
} // namespace

CFILEVODEXIMPL::CFILEVODEXIMPL(CVXFILE* owner, short number, CVXDATABASE* database)
    : m_nFile(number), m_nBase(database->GetRef()), m_db(database), m_owner(owner), m_vx(EngineOf(m_nBase))
{
    if (!IsTmpNumber(m_nFile)) return;
    try {
        const short n = GetNbIndex();
        InBracket(m_vx, 126, m_nFile, [&] {
            for (short i = 0; i < n; ++i) {
                const short index = m_vx->GetFileIndex(m_nFile, i);
                std::unique_ptr<CVXINDEX> object(new CVXINDEX(index, *m_owner, m_db));
                m_indexes.push_back(object.get());
                object.release();
            }
        });
    } catch (...) {
        for (CVXINDEX* i : m_indexes) delete i;
        m_indexes.clear();
        throw;
    }
}

CFILEVODEXIMPL::~CFILEVODEXIMPL()
{
    try {
        while (!m_indexes.empty()) {
            CVXINDEX* i = m_indexes.back();
            m_indexes.pop_back();
            delete i;
        }
        if (IsTmpNumber(m_nFile)) VX_DisposeFile(m_nBase, m_nFile);
    } catch (...) {
    }
}

void CFILEVODEXIMPL::NotTemporary() const
{
    if (IsTmpNumber(m_nFile)) GXCore::ThrowFail(VXERR_BADFUNCTION);
}

// ---- structure and records ----------------------------------------------------------------------

CVXDATABASE& CFILEVODEXIMPL::GetDatabase()
{
    return *m_db;
}

CVXINDEX& CFILEVODEXIMPL::GetIndex(short n)
{
    if (IsTmpNumber(m_nFile)) {
        if (n < 0 || static_cast<size_t>(n) >= m_indexes.size()) throw std::out_of_range("index of the file");
        return *m_indexes[n];
    }
    const short index = InBracket(m_vx, 126, m_nFile, [&] { return m_vx->GetFileIndex(m_nFile, n); });
    return m_db->GetIndex(index);
}

short CFILEVODEXIMPL::GetNbIndex()
{
    return InBracket(m_vx, 127, m_nFile, [&] { return m_vx->GetFileNbInd(m_nFile); });
}

short CFILEVODEXIMPL::GetFileNum()
{
    return m_nFile;
}

void CFILEVODEXIMPL::GetSqlName(char* text)
{
    InBracket(m_vx, 0, 0, [&] {
        if (!IsTmpNumber(m_nFile)) GXCore::ThrowFail(VXERR_BADFUNCTION);
        m_vx->SqlGetFileName(m_nFile, text);
    });
}

CVXRECORD* CFILEVODEXIMPL::CreateRecord()
{
    return m_db->CreateRecord(m_nFile);
}

CVXINDEX* CFILEVODEXIMPL::CreateIndexSql(short count, const tagDEFSSINDEX* parts,
                                         VodexSQL::CVXCOMMAND& command)
{
    short index = 0;
    InBracket(m_vx, 0, m_nFile, [&] { m_vx->SqlNewIndex(m_nFile, count, parts, command, &index); });
    try {
        return new CVXINDEX(index, m_db);
    } catch (...) {
        VX_DisposeIndex(m_nBase, index);
        throw;
    }
}

CVXLOCK* CFILEVODEXIMPL::CreateLock(short kind, int lockNow)
{
    switch (kind) {
    case 0:
        return new VodexObjet::CVXLOCKFILESH(*m_owner, lockNow);
    case 1:
        return new VodexObjet::CVXLOCKFILEEX(*m_owner, lockNow);
    case 2:
        return new VodexObjet::CVXLOCKFILEDL(*m_owner, lockNow);
    case 3:
        return new VodexObjet::CVXLOCKFILEMO(*m_owner, lockNow);
    default:
        GXCore::ThrowFail(VXERR_BADFUNCTION);
    }
}

int CFILEVODEXIMPL::HasIdentifiant()
{
    if (IsTmpNumber(m_nFile)) return 0;
    return InBracket(m_vx, 0, m_nFile, [&] {
        return FlaggedIndex(m_vx, m_nFile, VDX_INDFLAG_IDENT | VDX_INDFLAG_EXTIDENT) >= 0 ? 1 : 0;
    });
}

int CFILEVODEXIMPL::HasExternalIdentifiant()
{
    if (IsTmpNumber(m_nFile)) return 0;
    return InBracket(m_vx, 0, m_nFile,
                     [&] { return FlaggedIndex(m_vx, m_nFile, VDX_INDFLAG_EXTIDENT) >= 0 ? 1 : 0; });
}

CVXINDEX& CFILEVODEXIMPL::GetIdentifiantIndex()
{
    NotTemporary();
    const short index = InBracket(m_vx, 0, m_nFile, [&] {
        return Found(FlaggedIndex(m_vx, m_nFile, VDX_INDFLAG_IDENT | VDX_INDFLAG_EXTIDENT));
    });
    return m_db->GetIndex(index);
}

CVXINDEX& CFILEVODEXIMPL::GetExternalIdentifiantIndex()
{
    NotTemporary();
    const short index =
        InBracket(m_vx, 0, m_nFile, [&] { return Found(FlaggedIndex(m_vx, m_nFile, VDX_INDFLAG_EXTIDENT)); });
    return m_db->GetIndex(index);
}

int CFILEVODEXIMPL::IsTemporary()
{
    return IsTmpNumber(m_nFile) ? 1 : 0;
}

short CFILEVODEXIMPL::GetLen()
{
    return InBracket(m_vx, 122, 0, [&] { return static_cast<short>(m_vx->GetRecLen(m_nFile)); });
}

int CFILEVODEXIMPL::IsValidPos(long pos)
{
    return InBracket(m_vx, 190, 0, [&] { return m_vx->IsValidPos(m_nFile, static_cast<uint32_t>(pos)); });
}

unsigned long CFILEVODEXIMPL::GetNbElem()
{
    return InBracket(m_vx, 118, m_nFile, [&] {
        uint32_t n = 0;
        m_vx->GetNbElem(m_nFile, 0, &n);
        return static_cast<unsigned long>(n);
    });
}

// ---- locks --------------------------------------------------------------------------------------

void CFILEVODEXIMPL::Lock(short mode)
{
    if (IsTmpNumber(m_nFile) || !Shared()) return;
    InBracket(m_vx, 134, m_nFile, [&] { m_vx->LockFile(m_nFile, mode); });
}

void CFILEVODEXIMPL::Unlock(short mode)
{
    if (IsTmpNumber(m_nFile) || !Shared()) return;
    try {
        InBracket(m_vx, 135, m_nFile, [&] { m_vx->UnLockFile(m_nFile, mode); });
    } catch (const GXCore::FAILINFO& f) {
        if (f.GetErreur() != VXERR_NOTLOCKED) throw;
    }
}

int CFILEVODEXIMPL::IsLockDl()
{
    if (IsTmpNumber(m_nFile) || !Shared()) return 0;
    return InBracket(m_vx, 145, m_nFile, [&] { return m_vx->IsFileLockDl(m_nFile); });
}

int CFILEVODEXIMPL::IsLockMo()
{
    if (IsTmpNumber(m_nFile) || !Shared()) return 0;
    return InBracket(m_vx, 146, m_nFile, [&] { return m_vx->IsFileLockMo(m_nFile); });
}

void CFILEVODEXIMPL::LockRecord(short mode, long pos)
{
    if (IsTmpNumber(m_nFile) || !Shared()) return;
    InBracket(m_vx, 136, m_nFile, [&] { m_vx->LockRecord(m_nFile, mode, static_cast<uint32_t>(pos)); });
}

void CFILEVODEXIMPL::UnlockRecord(short mode, long pos)
{
    if (IsTmpNumber(m_nFile) || !Shared()) return;
    InBracket(m_vx, 137, m_nFile, [&] { m_vx->UnLockRecord(m_nFile, mode, static_cast<uint32_t>(pos)); });
}

int CFILEVODEXIMPL::IsLockRecordMo(long pos)
{
    if (IsTmpNumber(m_nFile) || !Shared()) return 0;
    return InBracket(m_vx, 147, m_nFile,
                     [&] { return m_vx->IsRecLockMo(m_nFile, static_cast<uint32_t>(pos)); });
}

// ---- replication --------------------------------------------------------------------------------

void CFILEVODEXIMPL::SynchroBegin()
{
    if (IsTmpNumber(m_nFile)) return;
    InBracket(m_vx, 214, m_nFile, [&] { m_vx->SynchroFileBegin(m_nFile); });
}

void CFILEVODEXIMPL::SynchroEnd()
{
    if (IsTmpNumber(m_nFile)) return;
    InBracket(m_vx, 215, m_nFile, [&] { m_vx->SynchroFileEnd(m_nFile); });
}

int CFILEVODEXIMPL::IsInSynchro()
{
    return InBracket(m_vx, 0, 0, [&] {
        return IsTmpNumber(m_nFile) ? 0 : m_vx->IsInSynchroFile(m_nFile) ? 1 : 0;
    });
}

// ---- free fields --------------------------------------------------------------------------------

short CFILEVODEXIMPL::GetAuxDataLen()
{
    return InBracket(m_vx, 168, m_nFile, [&] { return static_cast<short>(m_vx->GetAuxDataLen(m_nFile)); });
}

short CFILEVODEXIMPL::GetAuxDataNbField()
{
    NotTemporary();
    return InBracket(m_vx, 169, m_nFile,
                     [&] { return static_cast<short>(m_vx->GetAuxFileNbField(m_nFile)); });
}

void CFILEVODEXIMPL::GetAuxDataStruct(tagDEFAUXFIELD* fields)
{
    NotTemporary();
    InBracket(m_vx, 170, m_nFile, [&] { m_vx->GetDefAuxField(m_nFile, fields); });
}

int CFILEVODEXIMPL::GetAuxDataFStruct(short i, tagDEFAUXFIELD* field)
{
    NotTemporary();
    return InBracket(m_vx, 183, m_nFile, [&] {
        tagDEFAUXFIELDDESC d;
        std::memset(&d, 0, sizeof d);
        const short r = m_vx->GetAuxDataFStruct(m_nFile, i, &d);
        if (r == 0) {
            field->nLen = d.nLen;
            field->nType = d.nType;
            field->nRank = d.nRank;
            std::memcpy(field->szName, d.szName, sizeof field->szName);
        }
        return static_cast<int>(r);
    });
}

short CFILEVODEXIMPL::GetAuxFieldInd(const char* name)
{
    NotTemporary();
    return InBracket(m_vx, 184, m_nFile, [&]() -> short {
        short n = -1;
        try {
            if (m_vx->GetAuxFieldInd(m_nFile, name, &n) != 0) return -1;
        } catch (const GXCore::FAILINFO& f) {
            if (f.GetErreur() == VXSTAT_NOTFOUND) return -1;
            throw;
        }
        return n;
    });
}

void CFILEVODEXIMPL::SetAuxDataStruct(short count, const tagDEFAUXFIELD* fields)
{
    NotTemporary();
    InBracket(m_vx, 171, m_nFile, [&] { m_vx->SetAuxStruct(m_nFile, count, fields); });
}

tagDEFAUXFIELDDESC CFILEVODEXIMPL::FieldDesc(short i)
{
    NotTemporary();
    return InBracket(m_vx, 183, m_nFile, [&] {
        tagDEFAUXFIELDDESC d;
        std::memset(&d, 0, sizeof d);
        if (m_vx->GetAuxDataFStruct(m_nFile, i, &d) != 0) GXCore::ThrowFail(VXERR_BADFUNCTION);
        return d;
    });
}

short CFILEVODEXIMPL::GetAuxFieldLen(short i)
{
    return static_cast<short>(FieldDesc(i).nLen);
}

short CFILEVODEXIMPL::GetAuxFieldType(short i)
{
    return static_cast<short>(FieldDesc(i).nType);
}

void CFILEVODEXIMPL::GetAuxFieldName(short i, char* name)
{
    const tagDEFAUXFIELDDESC d = FieldDesc(i);
    std::memcpy(name, d.szName, sizeof d.szName);
    name[sizeof d.szName - 1] = 0;
}

int CFILEVODEXIMPL::IsAuxFieldCalculable(short i)
{
    return (FieldDesc(i).nFlags & 1) ? 1 : 0;
}

uint32_t CFILEVODEXIMPL::GetAuxFieldCreator(short i)
{
    return FieldDesc(i).nCreator;
}

void CFILEVODEXIMPL::SetAuxFieldCreator(short i, uint32_t creator)
{
    NotTemporary();
    InBracket(m_vx, 202, m_nFile, [&] {
        FieldDesc(i);
        m_vx->SetAuxCreator(m_nFile, i, creator);
    });
}

void CFILEVODEXIMPL::GetAuxFieldFormule(short i, char* text)
{
    NotTemporary();
    InBracket(m_vx, 201, m_nFile, [&] {
        const tagDEFAUXFIELDDESC d = FieldDesc(i);
        if (d.nFlags & 1)
            m_vx->GetAuxFieldFormule(m_nFile, i, text);
        else
            text[0] = 0;
    });
}

void CFILEVODEXIMPL::SetAuxFieldFormule(short i, const char* text)
{
    NotTemporary();
    InBracket(m_vx, 202, m_nFile, [&] {
        FieldDesc(i);
        if (text && std::strlen(text) > MAX_FORMULA) GXCore::ThrowFail(VXERR_BADFUNCTION);
        m_vx->SetAuxFieldFormule(m_nFile, i, text);
    });
}

int CFILEVODEXIMPL::IsAuxDataCalculable()
{
    if (IsTmpNumber(m_nFile)) return 0;
    const uint32_t own = m_db->GetAuxDataCreator();
    for (short i = static_cast<short>(GetAuxDataNbField() - 1); i >= 0; --i) {
        const uint32_t creator = GetAuxFieldCreator(i);
        if ((creator == 0 || creator == own) && IsAuxFieldCalculable(i)) return 1;
    }
    return 0;
}

void CFILEVODEXIMPL::SetAuxDataEvalOption(short option)
{
    NotTemporary();
    if (option < 0 || option > 3) GXCore::ThrowFail(VXERR_BADFUNCTION);
    m_evalOption = option;
}

short CFILEVODEXIMPL::GetAuxDataEvalOption()
{
    return m_evalOption;
}

// ---- observers and notifications -----------------------------------------------------------------

void CFILEVODEXIMPL::AttachObserver()
{
    if (IsTmpNumber(m_nFile)) return;
    InBracket(m_vx, 156, m_nFile, [&] { m_vx->RegisterFile(m_nFile); });
}

void CFILEVODEXIMPL::DetachObserver()
{
    if (IsTmpNumber(m_nFile)) return;
    InBracket(m_vx, 157, m_nFile, [&] { m_vx->UnRegisterFile(m_nFile); });
}

void CFILEVODEXIMPL::FileNotify(short scope, short code, long lParam, short wParam)
{
    if (!IsTmpNumber(m_nFile)) {
        Check(VX_Notify(m_nBase, m_nFile, code, wParam, scope, lParam));
        return;
    }
    // Other stations cannot see a temporary file: the message stays here.
    if (scope != 1 && scope != 3) return;
    CVXOBSERVABLEMSG msg(code, m_nFile, wParam, lParam, 0, 0);
    Notify(msg);
}

void CFILEVODEXIMPL::Notify(const CVXOBSERVABLEMSG& msg)
{
    static_cast<GXCore::COBSERVABLE*>(m_owner)->Notify(msg);
}

} // namespace VodexCore
