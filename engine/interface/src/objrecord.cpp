// VodexObjet::CVXRECORD's own operations and its bridge CRECORDVODEXIMPL:
// reads, writes, hooks, locks and record-header values of one record object.
//
// Invariants:
//  1. The record keeps its own marker; each read, insert, rewrite or delete
//     hands it to the engine as the file's current position (Handover), so
//     several record objects of one file move independently.
//  2. Keyed reads and the writes work on a copy of the image: the image
//     changes only when a record is really read or written back.
//  3. Every hook runs between a saved and a restored context and marker: a
//     hook's reads leave its caller's positions as they were.
//  4. Write, Update and Delete release the attached locks on every path; a
//     Write whose later steps fail deletes the record it inserted.
#include <cstring>
#include <memory>

#include <objbase.h>

#include "objbridge.h"
#include "vodex/core/tempnum.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXRECORD::CVXRECORD() : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateRecordImpl(this)) {}

CVXRECORD::CVXRECORD(short file, CVXDATABASE* database)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateRecordImpl(this, file, database))
{
}

CVXRECORD::CVXRECORD(CVXFILE& file)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateRecordImpl(this, file))
{
}

CVXRECORD::CVXRECORD(const CVXRECORD& other) : CVXRECORDINTF(other), m_impl(other.m_impl->Clone(this)) {}

CVXRECORD::~CVXRECORD()
{
    delete m_impl;
}

CVXRECORD& CVXRECORD::operator=(const CVXRECORD& other)
{
    if (this != &other) std::memcpy(GetImage(), other.GetImage(), GetImageSize());
    return *this;
}

void CVXRECORD::Clear()
{
    std::memset(GetImage(), 0, GetImageSize());
}

short CVXRECORD::Cmp(const CVXINDEX& index, const CVXRECORD& other) const
{
    const short len = index.GetLen();
    CWORK a(len > 0 ? len : 1), b(len > 0 ? len : 1);
    GetIndexValue(index, a.Get());
    other.GetIndexValue(index, b.Get());
    return index.Cmp(a.Get(), b.Get());
}

GUID CVXRECORD::GetExternalIdentifiant() const
{
    if (GetFile().HasExternalIdentifiant()) GXCore::ThrowFail(VodexCore::VXERR_BADFUNCTION);
    unsigned char ident[32] = {};
    GetExternalIdentifiant(ident);
    GUID g;
    std::memcpy(&g, ident, sizeof g);
    return g;
}

void CVXRECORD::SetExternalIdentifiant(const GUID& guid)
{
    if (GetFile().HasExternalIdentifiant()) GXCore::ThrowFail(VodexCore::VXERR_BADFUNCTION);
    unsigned char ident[32] = {};
    std::memcpy(ident, &guid, sizeof guid);
    SetExternalIdentifiant(static_cast<const void*>(ident));
}

CVXRECORDAUX::CVXRECORDAUX(const CVXRECORD& record)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateRecordAuxImpl(record))
{
}

CVXRECORDAUX::~CVXRECORDAUX()
{
    delete m_impl;
}

} // namespace VodexObjet

namespace VodexCore {

CRECORDVODEXIMPL::CRECORDVODEXIMPL(CVXRECORD* owner, short file, CVXDATABASE* database, CVXFILE* fileObject)
    : m_nFile(file), m_owner(owner)
{
    if (!database || !database->IsOpen()) return;
    m_nBase = database->GetRef();
    m_vx = EngineOf(m_nBase);
    m_file = fileObject ? fileObject : &database->GetFile(file);
    m_db = database;
}

CRECORDVODEXIMPL::~CRECORDVODEXIMPL()
{
    m_locks.Release();
    DropOldValue();
    DropLog();
}

void CRECORDVODEXIMPL::Attached() const
{
    if (!m_db) GXCore::ThrowFail(VXERR_NOTOPEN);
}

void CRECORDVODEXIMPL::Positioned() const
{
    if (m_marq.nRec == 0) GXCore::ThrowFail(VXERR_BADMARKER);
}

void CRECORDVODEXIMPL::NotTemporary() const
{
    if (IsTmpNumber(m_nFile)) GXCore::ThrowFail(VXERR_BADFUNCTION);
}

void CRECORDVODEXIMPL::DropOldValue() noexcept
{
    CVXRECORD* old = m_old;
    m_old = nullptr;
    try {
        delete old;
    } catch (...) {
    }
}

void CRECORDVODEXIMPL::DropLog() noexcept
{
    CVXLOG* log = m_log;
    m_log = nullptr;
    try {
        delete log;
    } catch (...) {
    }
}

void CRECORDVODEXIMPL::Handover(bool dropOld)
{
    m_invalid = 0;
    m_vx->SetMarqueur(m_nFile, &m_marq);
    std::memset(&m_ident, 0, sizeof m_ident);
    if (dropOld) DropOldValue();
    DropLog();
}

template <class F> void CRECORDVODEXIMPL::Hook(F&& call)
{
    CSAVEDCONTEXT saved;
    const tagTMARQUEUR marker = m_marq;
    struct RESTORE {
        CRECORDVODEXIMPL* self;
        tagTMARQUEUR marker;
        ~RESTORE() { self->m_marq = marker; }
    } restore{this, marker};
    call();
}

bool CRECORDVODEXIMPL::HasExtIndex()
{
    return m_file->HasExternalIdentifiant() != 0;
}

short CRECORDVODEXIMPL::ExtIndexNum()
{
    return m_file->GetExternalIdentifiantIndex().GetIndexNum();
}

void CRECORDVODEXIMPL::EnsureGuid(bool replicationTest)
{
    if (replicationTest && !m_file->IsInSynchro()) return;
    if (HasExtIndex() || !IsZeroGuid(&m_ident)) return;
    FailOLEErr(CoCreateGuid(&m_ident));
}

// ---- attachment ---------------------------------------------------------------------------------

CRECORDIMPL* CRECORDVODEXIMPL::Clone(CVXRECORD* newOwner)
{
    std::unique_ptr<CRECORDVODEXIMPL> copy(new CRECORDVODEXIMPL(newOwner, m_nFile, nullptr));
    copy->m_nBase = m_nBase;
    copy->m_file = m_file;
    copy->m_db = m_db;
    copy->m_vx = m_vx;
    copy->m_indMod = m_indMod;
    copy->m_marq = m_marq;
    copy->m_invalid = m_invalid;
    copy->m_ident = m_ident;
    return copy.release();
}

void CRECORDVODEXIMPL::AttachDatabase(CVXDATABASE& database)
{
    if (&database == m_db) return;
    DetachDatabase();
    const short nBase = database.GetRef();
    CVODEX* vx = EngineOf(nBase);
    CVXFILE* file = &database.GetFile(m_nFile);
    m_nBase = nBase;
    m_vx = vx;
    m_file = file;
    m_db = &database;
}

void CRECORDVODEXIMPL::DetachDatabase()
{
    m_db = nullptr;
    m_file = nullptr;
    m_vx = nullptr;
    m_nBase = -1;
    std::memset(&m_marq, 0, sizeof m_marq);
    m_indMod = 0;
    m_invalid = 0;
    std::memset(&m_ident, 0, sizeof m_ident);
    DropOldValue();
    DropLog();
}

void CRECORDVODEXIMPL::AttachFile(CVXFILE& file)
{
    m_nFile = file.GetFileNum();
    if (&file.GetDatabase() != m_db) {
        DetachDatabase();
        m_nBase = file.GetDatabase().GetRef();
        m_vx = EngineOf(m_nBase);
        m_db = &file.GetDatabase();
    }
    m_file = &file;
}

void CRECORDVODEXIMPL::AttachTo(const CVXINDEX& index)
{
    AttachDatabase(index.GetDatabase());
}

CVXDATABASE& CRECORDVODEXIMPL::GetDatabase()
{
    Attached();
    return *m_db;
}

CVXFILE& CRECORDVODEXIMPL::GetFile()
{
    Attached();
    return *m_file;
}

CVXINDEX& CRECORDVODEXIMPL::GetIndex(short n)
{
    Attached();
    return m_file->GetIndex(n);
}

short CRECORDVODEXIMPL::GetNbIndex()
{
    Attached();
    return m_file->GetNbIndex();
}

short CRECORDVODEXIMPL::GetFileNum()
{
    return m_nFile;
}

long CRECORDVODEXIMPL::GetPos()
{
    return static_cast<long>(m_marq.nRec);
}

CVXLOCK* CRECORDVODEXIMPL::CreateLock(short kind, int lockNow)
{
    if (kind == 3) return new VodexObjet::CVXLOCKRECORDMO(*m_owner, lockNow);
    if (kind == 4) return new VodexObjet::CVXLOCKRECORDRD(*m_owner, lockNow);
    GXCore::ThrowFail(VXERR_BADFUNCTION);
}

int CRECORDVODEXIMPL::IsTemporary()
{
    return IsTmpNumber(m_nFile) ? 1 : 0;
}

// ---- keys and identifiers -----------------------------------------------------------------------

void CRECORDVODEXIMPL::GetIndexValue(const CVXINDEX& index, void* key)
{
    AttachTo(index);
    Check(VX_GetIndex(m_nBase, index.GetIndexNum(), key, static_cast<const CVXRECORD*>(m_owner)->GetImage()));
}

void CRECORDVODEXIMPL::SetIndexValue(const CVXINDEX& index, const void* key)
{
    AttachTo(index);
    Check(VX_SetIndex(m_nBase, index.GetIndexNum(), key, m_owner->GetImage()));
}

namespace {
constexpr size_t IDENTLEN = 32;
constexpr size_t KEYBUF = VodexCore::VDX_MAXKEYLEN;

// The key of an identifier index in application layout (32 bytes at most).
void KeyOut(CVODEX* vx, short nBase, short index, const void* image, void* value)
{
    unsigned char key[KEYBUF] = {};
    Check(VX_GetIndex(nBase, index, key, image));
    vx->CvtGetApplInd(index, key);
    const short len = KeyLen(vx, index);
    std::memcpy(value, key, len < static_cast<short>(IDENTLEN) ? len : IDENTLEN);
}

// 32 bytes of an application-layout key, spread into the image.
void KeyIn(CVODEX* vx, short nBase, short index, const void* value, void* image)
{
    unsigned char key[KEYBUF] = {};
    std::memcpy(key, value, IDENTLEN);
    vx->CvtSetApplInd(index, key);
    Check(VX_SetIndex(nBase, index, key, image));
}
} // namespace

void CRECORDVODEXIMPL::GetIdentifiant(void* value)
{
    Attached();
    InBracket(m_vx, VXOP_NONE, 0, [&] {
        const short index = m_file->GetIdentifiantIndex().GetIndexNum();
        KeyOut(m_vx, m_nBase, index, static_cast<const CVXRECORD*>(m_owner)->GetImage(), value);
    });
}

void CRECORDVODEXIMPL::SetIdentifiant(const void* value)
{
    Attached();
    InBracket(m_vx, VXOP_NONE, 0, [&] {
        const short index = m_file->GetIdentifiantIndex().GetIndexNum();
        KeyIn(m_vx, m_nBase, index, value, m_owner->GetImage());
    });
}

void CRECORDVODEXIMPL::GetExternalIdentifiant(void* value)
{
    Attached();
    if (HasExtIndex()) {
        InBracket(m_vx, VXOP_NONE, 0, [&] {
            KeyOut(m_vx, m_nBase, ExtIndexNum(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), value);
        });
        return;
    }
    if (IsZeroGuid(&m_ident)) {
        const CVXLOG& log = GetLog();
        if (log.IsDefault() && !m_vx->IsInSynchroExtraction()) {
            std::memset(&m_ident, 0, sizeof m_ident);
            GXCore::ThrowFail(VXERR_NOIDENTIFIER);
        }
    }
    std::memcpy(value, &m_ident, sizeof m_ident);
}

void CRECORDVODEXIMPL::SetExternalIdentifiant(const void* value)
{
    Attached();
    if (HasExtIndex()) {
        InBracket(m_vx, VXOP_NONE, 0,
                  [&] { KeyIn(m_vx, m_nBase, ExtIndexNum(), value, m_owner->GetImage()); });
        return;
    }
    // The next Write stores it with the record.
    std::memcpy(&m_ident, value, sizeof m_ident);
}

short CRECORDVODEXIMPL::GetExternalIdentifiantNbPart()
{
    Attached();
    return IdentNbPart(*m_file);
}

void CRECORDVODEXIMPL::GetExternalIdentifiantPart(const void* identifier, short part, char* text)
{
    Attached();
    IdentPartText(*m_file, identifier, part, text);
}

void CRECORDVODEXIMPL::GetExternalIdentifiantPart(const void* identifier, short part, void* value)
{
    Attached();
    IdentPartBytes(*m_file, identifier, part, value);
}

void CRECORDVODEXIMPL::SetExternalIdentifiantPart(void* identifier, short part, const char* text)
{
    Attached();
    IdentSetPartText(*m_file, identifier, part, text);
}

void CRECORDVODEXIMPL::SetExternalIdentifiantPart(void* identifier, short part, const void* value)
{
    Attached();
    IdentSetPartBytes(*m_file, identifier, part, value);
}

// ---- reads --------------------------------------------------------------------------------------

void CRECORDVODEXIMPL::SetPos(const CVXINDEX& index, long pos)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    InBracket(m_vx, VXOP_SETRECORDPOS, m_nFile, [&] {
        void* image = m_owner->GetImage();
        m_vx->SetFI(m_nFile, 0);
        tagTMARQUEUR marq = m_marq;
        m_vx->SetRecordPos(idx, static_cast<uint32_t>(pos), image, &marq);
        m_marq = marq;
        Handover(true);
        m_vx->CvtGetApplRec(m_nFile, image);
    });
}

void CRECORDVODEXIMPL::ResetPos()
{
    Attached();
    m_vx->GetMarqueur(m_nFile, &m_marq);
}

void CRECORDVODEXIMPL::InvalPos()
{
    m_invalid = 1;
}

short CRECORDVODEXIMPL::KeyedRead(const CVXINDEX& index, short kind)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    return InBracket(m_vx, kind, m_nFile, [&]() -> short {
        const unsigned short size = m_owner->GetImageSize();
        CWORK buffer(size);
        std::memcpy(buffer.Get(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), size);
        m_vx->CvtSetInterface(m_nFile, idx, buffer.Get(), false);
        tagTMARQUEUR marq = m_marq;
        int32_t fi = 0;
        const short r = m_vx->ReadSearch(idx, kind, buffer.Get(), &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        // An equal search that found nothing leaves image, marker and end
        // indicator as they were.
        if (kind == VXACC_EQUAL && (fi != 0 || r != 0)) GXCore::ThrowFail(VXERR_NOTFOUND);
        if (fi != 0) {
            // Off an end: the back-end may have read the end record, which
            // neither reaches the image nor becomes the current record (a
            // rewrite would put this image over it).
            marq.nRec = m_marq.nRec;
            marq.nValid = 0;
        }
        m_marq = marq;
        Handover(true);
        m_vx->SetFI(m_nFile, fi);
        if (fi != 0) return 1;
        m_vx->CvtGetApplRec(m_nFile, buffer.Get());
        std::memcpy(m_owner->GetImage(), buffer.Get(), size);
        return r;
    });
}

void CRECORDVODEXIMPL::ReadEqual(const CVXINDEX& index)
{
    KeyedRead(index, VXACC_EQUAL);
}

int CRECORDVODEXIMPL::ReadGreater(const CVXINDEX& index)
{
    return KeyedRead(index, VXACC_GREATER);
}

int CRECORDVODEXIMPL::ReadEqGreater(const CVXINDEX& index)
{
    return KeyedRead(index, VXACC_EQGREATER);
}

int CRECORDVODEXIMPL::ReadLesser(const CVXINDEX& index)
{
    return KeyedRead(index, VXACC_LESSER);
}

int CRECORDVODEXIMPL::ReadEqLesser(const CVXINDEX& index)
{
    return KeyedRead(index, VXACC_EQLESSER);
}

void CRECORDVODEXIMPL::Positional(const CVXINDEX& index, short code)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    InBracket(m_vx, code, m_nFile, [&] {
        void* image = m_owner->GetImage();
        tagTMARQUEUR marq = m_marq;
        int32_t fi = 0;
        short r;
        switch (code) {
        case VXACC_FIRST:
            r = m_vx->ReadFirst(idx, image, &marq, &fi);
            break;
        case VXACC_LAST:
            r = m_vx->ReadLast(idx, image, &marq, &fi);
            break;
        default:
            // An invalidated position is found again from its record address.
            if (m_invalid) marq.nIndex = 255;
            r = code == VXACC_PREVIOUS ? m_vx->ReadPrevious(idx, image, &marq, &fi)
                                       : m_vx->ReadNext(idx, image, &marq, &fi);
            break;
        }
        if (r < 0) GXCore::ThrowFail(r);
        m_marq = marq;
        Handover(true);
        m_vx->SetFI(m_nFile, fi);
        if (fi == 0 && r == 0) m_vx->CvtGetApplRec(m_nFile, image);
    });
}

void CRECORDVODEXIMPL::First(const CVXINDEX& index)
{
    Positional(index, VXACC_FIRST);
}

void CRECORDVODEXIMPL::Last(const CVXINDEX& index)
{
    Positional(index, VXACC_LAST);
}

void CRECORDVODEXIMPL::Previous(const CVXINDEX& index)
{
    Positional(index, VXACC_PREVIOUS);
}

void CRECORDVODEXIMPL::Next(const CVXINDEX& index)
{
    Positional(index, VXACC_NEXT);
}

int CRECORDVODEXIMPL::ReadAbsolute(const CVXINDEX& index, unsigned long rank)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    return InBracket(m_vx, VXOP_LECTNB, m_nFile, [&]() -> short {
        void* image = m_owner->GetImage();
        tagTMARQUEUR marq = m_marq;
        int32_t fi = 0;
        const short r = m_vx->LectNb(idx, static_cast<uint32_t>(rank), image, &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        m_vx->SetFI(m_nFile, fi);
        if (r == 0) {
            m_marq = marq;
            Handover(true);
            m_vx->CvtGetApplRec(m_nFile, image);
        }
        return r;
    });
}

int CRECORDVODEXIMPL::ReadRelative(const CVXINDEX& index, long count, unsigned long* moved)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    return InBracket(m_vx, VXOP_GETRELATIVE, m_nFile, [&]() -> short {
        void* image = m_owner->GetImage();
        tagTMARQUEUR marq = m_marq;
        if (m_invalid) marq.nIndex = 255;
        int32_t fi = 0, n = 0;
        const short r = m_vx->GetRelative(idx, count, image, &n, &marq, &fi);
        if (r < 0) GXCore::ThrowFail(r);
        if (moved) *moved = static_cast<unsigned long>(n);
        m_vx->SetFI(m_nFile, fi);
        if (r == 0) {
            m_marq = marq;
            Handover(true);
            m_vx->CvtGetApplRec(m_nFile, image);
        }
        return r;
    });
}

int CRECORDVODEXIMPL::ReadIdentifiant(const void* value)
{
    Attached();
    SetIdentifiant(value);
    return ReadEqGreater(m_file->GetIdentifiantIndex());
}

int CRECORDVODEXIMPL::ReadExternalIdentifiant(const void* value)
{
    Attached();
    if (HasExtIndex()) {
        SetExternalIdentifiant(value);
        return ReadEqGreater(m_file->GetExternalIdentifiantIndex());
    }
    return InBracket(m_vx, VXOP_READEXTERNALIDENT, m_nFile, [&] {
        const uint32_t pos = m_vx->ReadExternalIdentifiant(m_nFile, value);
        if (pos == 0) return 1;
        SetPos(m_file->GetIndex(0), static_cast<long>(pos));
        std::memcpy(&m_ident, value, sizeof m_ident);
        return 0;
    });
}

int CRECORDVODEXIMPL::Exist(const CVXINDEX& index)
{
    AttachTo(index);
    const short idx = index.GetIndexNum();
    return InBracket(m_vx, VXACC_TESTKEY, m_nFile, [&] {
        const unsigned short size = m_owner->GetImageSize();
        CWORK buffer(size);
        std::memcpy(buffer.Get(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), size);
        m_vx->CvtSetInterface(m_nFile, idx, buffer.Get(), false);
        const short r = m_vx->TestKey(idx, buffer.Get());
        if (r < 0) GXCore::ThrowFail(r);
        return r == 0 ? 1 : 0;
    });
}

void CRECORDVODEXIMPL::Add(const CVXINDEX& index)
{
    AttachTo(index);
    if (!index.IsTemporary()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    const short idx = index.GetIndexNum();
    InBracket(m_vx, VXOP_ADDINDEX, m_nFile, [&] {
        const unsigned short size = m_owner->GetImageSize();
        CWORK buffer(size);
        std::memcpy(buffer.Get(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), size);
        m_vx->CvtSetInterface(m_nFile, idx, buffer.Get(), false);
        m_vx->AddIndex(idx, m_marq.nRec, buffer.Get(), nullptr);
    });
}

// ---- writes -------------------------------------------------------------------------------------

namespace {
// The file lock of kind 1 for the length of a write, released on every path.
class CWRITELOCK {
public:
    explicit CWRITELOCK(CVXFILE& file) : m_file(file) { m_file.Lock(1); }
    ~CWRITELOCK()
    {
        try {
            m_file.Unlock(1);
        } catch (...) {
        }
    }

private:
    CVXFILE& m_file;
};

bool EvaluatesOn(CVXFILE& file, short a, short b)
{
    if (file.IsTemporary()) return false;
    const short option = file.GetAuxDataEvalOption();
    return (option == a || option == b) && file.IsAuxDataCalculable();
}
} // namespace

void CRECORDVODEXIMPL::UndoInsert() noexcept
{
    try {
        InBracket(m_vx, VXACC_DELETE, m_nFile, [&] {
            tagTMARQUEUR marq = m_marq;
            m_vx->DeleteRecord(m_nFile, &marq, 0);
            m_marq = marq;
            Handover(true);
            m_indMod = 0;
        });
    } catch (...) {
    }
}

void CRECORDVODEXIMPL::Write()
{
    bool inserted = false;
    try {
        Attached();
        CWRITELOCK lock(*m_file);
        BeforeWrite();
        InBracket(m_vx, VXACC_INSERT, m_nFile, [&] {
            EnsureGuid(true);
            const unsigned short size = m_owner->GetImageSize();
            CWORK buffer(size);
            std::memcpy(buffer.Get(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), size);
            m_vx->CvtSetApplRec(m_nFile, buffer.Get());
            tagTMARQUEUR marq = m_marq;
            m_vx->WriteRecord(m_nFile, buffer.Get(), &marq, IsZeroGuid(&m_ident) ? nullptr : &m_ident, 0);
            m_marq = marq;
            inserted = true;
            Handover(true);
            // The engine may have filled fields (counters) on insert.
            m_vx->CvtGetApplRec(m_nFile, buffer.Get());
            std::memcpy(m_owner->GetImage(), buffer.Get(), size);
            m_indMod = 0;
        });
        if (EvaluatesOn(*m_file, 1, 3)) EvaluateAuxData();
        AfterWrite();
    } catch (...) {
        if (inserted) UndoInsert();
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

void CRECORDVODEXIMPL::Update()
{
    try {
        Attached();
        Positioned();
        CWRITELOCK lock(*m_file);
        BeforeUpdate();
        InBracket(m_vx, VXACC_REWRITE, m_nFile, [&] {
            const unsigned short size = m_owner->GetImageSize();
            CWORK buffer(size);
            std::memcpy(buffer.Get(), static_cast<const CVXRECORD*>(m_owner)->GetImage(), size);
            m_vx->CvtSetApplRec(m_nFile, buffer.Get());
            tagTMARQUEUR marq = m_marq;
            m_vx->UpdateRecord(m_nFile, buffer.Get(), &marq, 0);
            m_marq = marq;
            Handover(false);
            m_indMod = m_vx->GetLastMod(m_nFile);
        });
        if (EvaluatesOn(*m_file, 2, 3)) EvaluateAuxData();
        AfterUpdate();
    } catch (...) {
        DropOldValue();
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

void CRECORDVODEXIMPL::Delete()
{
    try {
        Attached();
        Positioned();
        CWRITELOCK lock(*m_file);
        BeforeDelete();
        InBracket(m_vx, VXACC_DELETE, m_nFile, [&] {
            tagTMARQUEUR marq = m_marq;
            m_vx->DeleteRecord(m_nFile, &marq, 0);
            m_marq = marq;
            Handover(false);
            m_indMod = 0;
        });
        AfterDelete();
    } catch (...) {
        DropOldValue();
        ReleaseLock();
        throw;
    }
    ReleaseLock();
}

// ---- locks --------------------------------------------------------------------------------------

void CRECORDVODEXIMPL::Lock(short kind)
{
    Attached();
    Positioned();
    if (!Shared() || IsTmpNumber(m_nFile)) return;
    InBracket(m_vx, VXOP_LOCKRECORD, m_nFile, [&] { m_vx->LockRecord(m_nFile, kind, m_marq.nRec); });
}

void CRECORDVODEXIMPL::Unlock(short kind)
{
    Attached();
    Positioned();
    if (!Shared() || IsTmpNumber(m_nFile)) return;
    try {
        InBracket(m_vx, VXOP_UNLOCKRECORD, m_nFile, [&] { m_vx->UnLockRecord(m_nFile, kind, m_marq.nRec); });
    } catch (const GXCore::FAILINFO& f) {
        if (f.GetErreur() != VXERR_NOTLOCKED) throw;
    }
}

int CRECORDVODEXIMPL::IsLockMo()
{
    Attached();
    Positioned();
    if (!Shared() || IsTmpNumber(m_nFile)) return 0;
    return InBracket(m_vx, VXOP_ISRECLOCKMO, m_nFile,
                     [&] { return m_vx->IsRecLockMo(m_nFile, m_marq.nRec); });
}

void CRECORDVODEXIMPL::AddLock(CVXLOCK* lock)
{
    m_locks.Add(lock);
}

void CRECORDVODEXIMPL::ReleaseLock()
{
    m_locks.Release();
}

short CRECORDVODEXIMPL::GetIndMod()
{
    return static_cast<short>(m_indMod);
}

// ---- record header values -----------------------------------------------------------------------

short CRECORDVODEXIMPL::GetProtection()
{
    Attached();
    Positioned();
    return InBracket(m_vx, VXOP_GETRECORDPROT, m_nFile, [&] {
        short prot = 0;
        m_vx->GetRecordProt(m_nFile, m_marq.nRec, &prot);
        return prot;
    });
}

void CRECORDVODEXIMPL::SetProtection(short prot)
{
    Attached();
    Positioned();
    InBracket(m_vx, VXOP_SETRECORDPROT, m_nFile, [&] { m_vx->SetRecordProt(m_nFile, m_marq.nRec, prot); });
}

namespace {
struct MODIFICATION {
    uint16_t date = 0;
    uint32_t creator = 0;
    uint32_t stamp = 0;
};
} // namespace

#define VXOBJ_READMODIF(R, NAME, FIELD)                                                                      \
    R CRECORDVODEXIMPL::NAME()                                                                               \
    {                                                                                                        \
        Attached();                                                                                          \
        Positioned();                                                                                        \
        return InBracket(m_vx, VXOP_GETRECORDMODIFICATION, m_nFile, [&] {                                    \
            MODIFICATION m;                                                                                  \
            m_vx->GetRecordModification(m_nFile, m_marq.nRec, &m.date, &m.creator, &m.stamp);                \
            return static_cast<R>(m.FIELD);                                                                  \
        });                                                                                                  \
    }
VXOBJ_READMODIF(unsigned short, GetModification, date)
VXOBJ_READMODIF(long, GetCreator, creator)
VXOBJ_READMODIF(long, GetReplication, stamp)
#undef VXOBJ_READMODIF

// The engine leaves every value passed as 0 unchanged: these cannot store 0.
#define VXOBJ_WRITEMODIF(T, NAME, DATE, CREATOR, STAMP)                                                      \
    void CRECORDVODEXIMPL::NAME(T value)                                                                     \
    {                                                                                                        \
        Attached();                                                                                          \
        Positioned();                                                                                        \
        InBracket(m_vx, VXOP_SETRECORDMODIFICATION, m_nFile,                                                 \
                  [&] { m_vx->SetRecordModification(m_nFile, m_marq.nRec, DATE, CREATOR, STAMP); });         \
    }
VXOBJ_WRITEMODIF(unsigned short, SetModification, value, 0, 0)
VXOBJ_WRITEMODIF(long, SetCreator, 0, static_cast<uint32_t>(value), 0)
VXOBJ_WRITEMODIF(long, SetReplication, 0, 0, static_cast<uint32_t>(value))
#undef VXOBJ_WRITEMODIF

// ---- replication log ----------------------------------------------------------------------------

const CVXLOG& CRECORDVODEXIMPL::GetLog()
{
    Attached();
    NotTemporary();
    Positioned();
    if (!m_log) m_log = new CVXLOG(*m_owner);
    if (!HasExtIndex()) {
        unsigned char ident[IDENTLEN] = {};
        m_log->GetExternalIdentifiant(ident);
        std::memcpy(&m_ident, ident, sizeof m_ident);
    }
    return *m_log;
}

void CRECORDVODEXIMPL::AddLog(const CVXLOG& entry)
{
    Attached();
    NotTemporary();
    Positioned();
    InBracket(m_vx, VXOP_ADDLOG, m_nFile, [&] {
        std::memset(&m_ident, 0, sizeof m_ident);
        DropLog();
        if (entry.IsDefault()) {
            SetModification(entry.GetModification());
            SetCreator(entry.GetCreator());
            SetReplication(entry.GetReplication());
            return;
        }
        if (!HasExtIndex()) {
            unsigned char ident[IDENTLEN] = {};
            entry.GetExternalIdentifiant(ident);
            std::memcpy(&m_ident, ident, sizeof m_ident);
        }
        tagVXLOGENTRY e;
        std::memset(&e, 0, sizeof e);
        e.nFile = m_nFile;
        e.nRec = m_marq.nRec;
        e.nOperation = entry.GetOperation();
        e.nDate = entry.GetModification();
        e.nCreator = static_cast<uint32_t>(entry.GetCreator());
        const GUID site = entry.GetSite();
        std::memcpy(e.site, &site, sizeof e.site);
        e.nStamp = entry.GetReplication();
        std::memcpy(e.ident, &m_ident, sizeof m_ident);
        m_vx->AddLog(m_nFile, m_marq.nRec, e);
    });
}

void CRECORDVODEXIMPL::Synchronize()
{
    Attached();
    NotTemporary();
    Positioned();
    InBracket(m_vx, VXOP_SYNCHRONIZE, m_nFile, [&] {
        EnsureGuid(false);
        m_vx->Synchronize(m_nFile, m_marq.nRec, &m_ident);
    });
}

int CRECORDVODEXIMPL::IsSynchronize()
{
    Attached();
    NotTemporary();
    Positioned();
    return InBracket(m_vx, VXOP_ISSYNCHRONIZE, m_nFile,
                     [&] { return m_vx->IsSynchronize(m_nFile, m_marq.nRec); });
}

// ---- free fields --------------------------------------------------------------------------------

CVXRECORDAUX* CRECORDVODEXIMPL::CreateAuxData()
{
    Attached();
    NotTemporary();
    Positioned();
    return new CVXRECORDAUX(*m_owner);
}

void CRECORDVODEXIMPL::EvaluateAuxData()
{
    Attached();
    NotTemporary();
    Positioned();
    if (!m_file->IsAuxDataCalculable()) return;
    std::unique_ptr<CVXRECORDAUX> aux(CreateAuxData());
    const bool existed = aux->Read() == 0;
    const short n = m_file->GetAuxDataNbField();
    const uint32_t own = m_db->GetAuxDataCreator();
    for (short i = 0; i < n; ++i) {
        if (!m_file->IsAuxFieldCalculable(i)) continue;
        const uint32_t creator = m_file->GetAuxFieldCreator(i);
        if (creator != 0 && creator != own) continue;
        DoEvalAuxData(*aux, i);
    }
    if (!aux->IsEmpty())
        aux->Write();
    else if (existed)
        aux->Delete();
}

void CRECORDVODEXIMPL::EvaluateAuxData(short field)
{
    Attached();
    NotTemporary();
    Positioned();
    if (!m_file->IsAuxFieldCalculable(field)) return;
    const uint32_t creator = m_file->GetAuxFieldCreator(field);
    if (creator != 0 && creator != m_db->GetAuxDataCreator()) return;
    std::unique_ptr<CVXRECORDAUX> aux(CreateAuxData());
    const bool existed = aux->Read() == 0;
    DoEvalAuxData(*aux, field);
    if (!aux->IsEmpty())
        aux->Write();
    else if (existed)
        aux->Delete();
}

// ---- hooks --------------------------------------------------------------------------------------

void CRECORDVODEXIMPL::ValidFields()
{
    m_owner->ValidFields();
}

void CRECORDVODEXIMPL::Initialize()
{
    m_owner->Initialize();
}

void CRECORDVODEXIMPL::BeforeWrite()
{
    Hook([&] {
        ValidFields();
        m_owner->BeforeWrite();
    });
}

void CRECORDVODEXIMPL::AfterWrite()
{
    Hook([&] { m_owner->AfterWrite(); });
}

void CRECORDVODEXIMPL::BeforeUpdate()
{
    Hook([&] {
        DropOldValue();
        ValidFields();
        m_owner->BeforeUpdate();
    });
}

void CRECORDVODEXIMPL::AfterUpdate()
{
    Hook([&] {
        m_owner->AfterUpdate();
        DropOldValue();
    });
}

void CRECORDVODEXIMPL::BeforeDelete()
{
    Hook([&] {
        DropOldValue();
        m_owner->BeforeDelete();
    });
}

void CRECORDVODEXIMPL::AfterDelete()
{
    Hook([&] {
        m_owner->AfterDelete();
        DropOldValue();
    });
}

void CRECORDVODEXIMPL::DoEvalAuxData(CVXRECORDAUX& aux, short field)
{
    Hook([&] { m_owner->DoEvalAuxData(aux, field); });
}

void CRECORDVODEXIMPL::RecordNotify(short scope, short kind)
{
    Attached();
    m_file->FileNotify(scope, kind, static_cast<long>(m_marq.nRec),
                       kind == VodexObjet::VXOBJMSG_RECUPDATE ? static_cast<short>(m_indMod) : 0);
}

const CVXRECORD& CRECORDVODEXIMPL::GetOldValue()
{
    Attached();
    Positioned();
    if (!m_old) {
        CSAVEDCONTEXT saved;
        std::unique_ptr<CVXRECORD> old(m_file->CreateRecord());
        if (!old) GXCore::ThrowFail(GXERR_NOMEMORY);
        old->SetPos(m_file->GetIndex(0), static_cast<long>(m_marq.nRec));
        m_old = old.release();
    }
    return *m_old;
}

tagTMARQUEUR CRECORDVODEXIMPL::GetMarker()
{
    return m_marq;
}

void CRECORDVODEXIMPL::SetMarker(const tagTMARQUEUR& marker)
{
    m_marq = marker;
}

} // namespace VodexCore
