// VodexObjet::CVXVRAC and its bridge CVRACVODEXIMPL (a parameter record read
// and written whole, with its hooks), and the lock objects.
//
// Write and Delete run the owner's hooks between VX_Save and VX_Restore, so
// a hook's reads leave every position of its caller as it was; a failing
// before-hook ends the operation before the base changes. Both end by
// releasing the attached locks, whatever happened.
#include <cstring>
#include <memory>

#include "objbridge.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXVRAC::CVXVRAC(short number, CVXDATABASE* database)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateVracImpl(this, number, database))
{
}

CVXVRAC::CVXVRAC(const CVXVRAC& other) : COBSERVABLE(other), m_impl(other.m_impl->Clone(this)) {}

CVXVRAC::~CVXVRAC()
{
    delete m_impl;
}

CVXVRAC& CVXVRAC::operator=(const CVXVRAC& other)
{
    if (this != &other) std::memcpy(GetImage(), other.GetImage(), GetImageSize());
    return *this;
}

void CVXVRAC::Clear()
{
    std::memset(GetImage(), 0, GetImageSize());
}

// ---- locks --------------------------------------------------------------------------------------

CVXLOCK::~CVXLOCK() {}

void CVXLOCK::AddRef()
{
    CSHAREOBJECT::AddRef();
}

void CVXLOCK::Release()
{
    CSHAREOBJECT::Release();
}

long CVXLOCK::GetUseCount() const
{
    return CSHAREOBJECT::GetUseCount();
}

void CVXLOCK::NoMoreRef()
{
    CSHAREOBJECT::NoMoreRef();
}

void CVXLOCK::UnlockQuietly() noexcept
{
    // A destructor's unlock may fail (a record unlock, an engine failure):
    // the lock is gone all the same and the failure stays here.
    try {
        Unlock();
    } catch (...) {
    }
}

CVXLOCKFILE::~CVXLOCKFILE()
{
    UnlockQuietly();
}

void CVXLOCKFILE::Lock()
{
    if (m_held) return;
    m_file->Lock(m_mode);
    m_held = 1;
}

void CVXLOCKFILE::Unlock()
{
    if (!m_held) return;
    m_file->Unlock(m_mode);
    m_held = 0;
}

CVXLOCKRECORD::~CVXLOCKRECORD()
{
    UnlockQuietly();
}

void CVXLOCKRECORD::Lock()
{
    if (m_held) return;
    m_record->Lock(m_mode);
    m_file = &m_record->GetFile();
    m_pos = m_record->GetPos();
    m_held = 1;
}

void CVXLOCKRECORD::Unlock()
{
    if (!m_held) return;
    m_file->UnlockRecord(m_mode, m_pos);
    m_held = 0;
}

CVXLOCKVRACMO::~CVXLOCKVRACMO()
{
    UnlockQuietly();
}

void CVXLOCKVRACMO::Lock()
{
    if (m_held) return;
    m_vrac->Lock(3);
    m_held = 1;
}

void CVXLOCKVRACMO::Unlock()
{
    if (!m_held) return;
    m_vrac->Unlock(3);
    m_held = 0;
}

} // namespace VodexObjet

namespace VodexCore {

namespace ObjBridge {

void CLOCKLIST::Add(CVXLOCK* lock)
{
    if (!lock) GXCore::ThrowFail(VXERR_BADFUNCTION);
    m_locks.reserve(m_locks.size() + 1);
    lock->AddRef();
    m_locks.push_back(lock);
}

void CLOCKLIST::Release() noexcept
{
    std::vector<CVXLOCK*> locks;
    locks.swap(m_locks);
    for (CVXLOCK* lock : locks) {
        try {
            lock->Release();
        } catch (...) {
        }
    }
}

} // namespace ObjBridge

CVRACVODEXIMPL::CVRACVODEXIMPL(CVXVRAC* owner, short number, CVXDATABASE* database)
    : m_nVrac(number), m_owner(owner)
{
    if (!database) return;
    m_db = database;
    if (database->IsOpen()) {
        m_nBase = database->GetRef();
        m_vx = EngineOf(m_nBase);
    }
}

CVRACVODEXIMPL::~CVRACVODEXIMPL()
{
    m_locks.Release();
    DropOldValue();
}

void CVRACVODEXIMPL::Bound() const
{
    if (!m_db || !m_vx) GXCore::ThrowFail(VXERR_NOTOPEN);
}

void CVRACVODEXIMPL::DropOldValue() noexcept
{
    CVXVRAC* old = m_old;
    m_old = nullptr;
    try {
        delete old;
    } catch (...) {
    }
}

CVRACIMPL* CVRACVODEXIMPL::Clone(CVXVRAC* newOwner)
{
    return new CVRACVODEXIMPL(newOwner, m_nVrac, m_db);
}

void CVRACVODEXIMPL::AttachDatabase(CVXDATABASE& database)
{
    if (&database == m_db) return;
    DetachDatabase();
    m_nBase = database.GetRef();
    m_vx = EngineOf(m_nBase);
    m_db = &database;
}

void CVRACVODEXIMPL::DetachDatabase()
{
    m_db = nullptr;
    m_vx = nullptr;
    m_nBase = -1;
    DropOldValue();
}

CVXDATABASE& CVRACVODEXIMPL::GetDatabase()
{
    if (!m_db) GXCore::ThrowFail(VXERR_NOTOPEN);
    return *m_db;
}

short CVRACVODEXIMPL::GetVracNum()
{
    return m_nVrac;
}

CVXLOCK* CVRACVODEXIMPL::CreateLock(short kind, int lockNow)
{
    if (kind != 3) GXCore::ThrowFail(VXERR_BADFUNCTION);
    return new VodexObjet::CVXLOCKVRACMO(*m_owner, lockNow);
}

int CVRACVODEXIMPL::Exist()
{
    Bound();
    return InBracket(m_vx, 0, m_nVrac, [&] { return m_vx->IsVracStored(m_nVrac) ? 1 : 0; });
}

void CVRACVODEXIMPL::Read()
{
    Bound();
    InBracket(m_vx, 114, m_nVrac, [&] {
        void* image = m_owner->GetImage();
        m_vx->LitVrac(m_nVrac, static_cast<short>(m_owner->GetImageSize()), image);
        m_vx->CvtGetApplVrac(m_nVrac, image);
    });
}

void CVRACVODEXIMPL::Write()
{
    try {
        Bound();
        BeforeWrite();
        InBracket(m_vx, 115, m_nVrac, [&] {
            const unsigned short size = m_owner->GetImageSize();
            CWORK copy(size);
            std::memcpy(copy.Get(), static_cast<const CVXVRAC*>(m_owner)->GetImage(), size);
            m_vx->CvtSetApplVrac(m_nVrac, copy.Get());
            m_vx->EcritVrac(m_nVrac, static_cast<short>(size), copy.Get());
        });
        AfterWrite();
    } catch (...) {
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

void CVRACVODEXIMPL::Delete()
{
    try {
        Bound();
        BeforeDelete();
        InBracket(m_vx, 115, m_nVrac, [&] { m_vx->EcritVrac(m_nVrac, 0, nullptr); });
        AfterDelete();
    } catch (...) {
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

void CVRACVODEXIMPL::Lock(short mode)
{
    Bound();
    if (!m_vx->IsMulti()) return;
    InBracket(m_vx, 138, m_nVrac, [&] { m_vx->LockVrac(m_nVrac, mode); });
}

void CVRACVODEXIMPL::Unlock(short mode)
{
    Bound();
    if (!m_vx->IsMulti()) return;
    try {
        InBracket(m_vx, 139, m_nVrac, [&] { m_vx->UnLockVrac(m_nVrac, mode); });
    } catch (const GXCore::FAILINFO& f) {
        if (f.GetErreur() != VXERR_NOTLOCKED) throw;
    }
}

void CVRACVODEXIMPL::AddLock(CVXLOCK* lock)
{
    m_locks.Add(lock);
}

void CVRACVODEXIMPL::ReleaseLock()
{
    m_locks.Release();
}

void CVRACVODEXIMPL::ValidFields()
{
    m_owner->ValidFields();
}

void CVRACVODEXIMPL::Initialize()
{
    m_owner->Initialize();
}

void CVRACVODEXIMPL::BeforeWrite()
{
    CSAVEDCONTEXT saved;
    DropOldValue();
    m_owner->ValidFields();
    m_owner->BeforeWrite();
}

void CVRACVODEXIMPL::AfterWrite()
{
    CSAVEDCONTEXT saved;
    // What BeforeWrite read is the value before the write: the hook reads
    // the record as now stored.
    DropOldValue();
    m_owner->AfterWrite();
    DropOldValue();
}

void CVRACVODEXIMPL::BeforeDelete()
{
    CSAVEDCONTEXT saved;
    DropOldValue();
    m_owner->BeforeDelete();
}

void CVRACVODEXIMPL::AfterDelete()
{
    CSAVEDCONTEXT saved;
    m_owner->AfterDelete();
    DropOldValue();
}

void CVRACVODEXIMPL::VracNotify(short scope, short code)
{
    // No base number to give the engine while unbound.
    Bound();
    Check(VX_Notify(m_nBase, m_nVrac, code, static_cast<short>(m_owner->GetImageSize()), scope, 0));
}

void CVRACVODEXIMPL::Notify(const CVXOBSERVABLEMSG& msg)
{
    static_cast<GXCore::COBSERVABLE*>(m_owner)->Notify(msg);
}

const CVXVRAC& CVRACVODEXIMPL::GetOldValue()
{
    Bound();
    if (!m_old) {
        std::unique_ptr<CVXVRAC> old(m_db->CreateVrac(m_nVrac));
        if (!old) GXCore::ThrowFail(GXERR_NOMEMORY);
        old->Read();
        m_old = old.release();
    }
    return *m_old;
}

} // namespace VodexCore
