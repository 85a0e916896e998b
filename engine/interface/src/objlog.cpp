// VodexObjet::CVXLOG (one entry of the replication or removal log) and
// CVXLOGITERATOR, with their bridges. An entry made from a record reads the
// engine inside the call bracket; the iterators call the engine's log walks
// outside it.
#include <cstring>
#include <memory>

#include <objbase.h>

#include "objbridge.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXLOG::CVXLOG(const CVXRECORD& record) : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateLogImpl(record))
{
}

CVXLOG::CVXLOG(CVXDATABASE& database, CVXFILE& file, long pos, short operation, unsigned short modification,
               long creator, const GUID& site, long replication, const void* ident)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateLogImpl(database, file, pos, operation, modification,
                                                                 creator, site, replication, ident))
{
}

CVXLOG::~CVXLOG()
{
    delete m_impl;
}

GUID CVXLOG::GetExternalIdentifiant() const
{
    if (GetFile().HasExternalIdentifiant()) GXCore::ThrowFail(VodexCore::VXERR_BADFUNCTION);
    unsigned char ident[16] = {};
    GetExternalIdentifiant(static_cast<void*>(ident));
    GUID g;
    std::memcpy(&g, ident, sizeof g);
    return g;
}

CVXLOGITERATOR::CVXLOGITERATOR(CVXDATABASE& database, int removed)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateLogIteratorImpl(database, removed))
{
}

CVXLOGITERATOR::~CVXLOGITERATOR()
{
    delete m_impl;
}

void CVXLOGITERATOR::First()
{
    m_impl->First();
}

void CVXLOGITERATOR::Next()
{
    m_impl->Next();
}

int CVXLOGITERATOR::GetFI() const
{
    return m_impl->GetFI();
}

CVXLOG& CVXLOGITERATOR::GetCurrent()
{
    return const_cast<CVXLOG&>(static_cast<const VodexCore::CLOGITERATORIMPL*>(m_impl)->GetCurrent());
}

const CVXLOG& CVXLOGITERATOR::GetCurrent() const
{
    return static_cast<const VodexCore::CLOGITERATORIMPL*>(m_impl)->GetCurrent();
}

} // namespace VodexObjet

namespace VodexCore {

namespace {
constexpr size_t IDENTLEN = 32;

// The external identifier of an entry as the engine gives it, in
// application layout: the key converted when the file has an
// external-identifier index.
void IdentToAppl(CVODEX* vx, CVXFILE& file, const uint8_t* stored, unsigned char* out)
{
    if (!file.HasExternalIdentifiant()) {
        std::memcpy(out, stored, IDENTLEN);
        return;
    }
    unsigned char key[VDX_MAXKEYLEN] = {};
    std::memcpy(key, stored, IDENTLEN);
    vx->CvtGetApplInd(file.GetExternalIdentifiantIndex().GetIndexNum(), key);
    std::memcpy(out, key, IDENTLEN);
}
} // namespace

CLOGVODEXIMPL::CLOGVODEXIMPL(const CVXRECORD& record)
    : m_db(&record.GetDatabase()), m_file(&record.GetFile()), m_vx(EngineOf(m_db->GetRef()))
{
    InBracket(m_vx, 210, record.GetFileNum(), [&] {
        if (record.IsTemporary()) GXCore::ThrowFail(VXERR_BADFUNCTION);
        if (record.GetPos() == 0) GXCore::ThrowFail(VXERR_BADMARKER);
        m_pos = record.GetPos();
        tagVXLOGENTRY e;
        std::memset(&e, 0, sizeof e);
        m_default = m_vx->GetLog(record.GetFileNum(), static_cast<uint32_t>(m_pos), &e) == 0 ? 1 : 0;
        m_operation = e.nOperation;
        m_modification = e.nDate;
        m_creator = static_cast<int32_t>(e.nCreator);
        std::memcpy(&m_site, e.site, sizeof m_site);
        m_replication = e.nStamp;
        if (m_file->HasExternalIdentifiant()) {
            IdentToAppl(m_vx, *m_file, e.ident, m_ident);
        } else if (m_default) {
            // No stored entry: the record gets a new identity for its entry.
            GUID g;
            FailOLEErr(CoCreateGuid(&g));
            std::memset(m_ident, 0, sizeof m_ident);
            std::memcpy(m_ident, &g, sizeof g);
        } else {
            std::memcpy(m_ident, e.ident, sizeof m_ident);
        }
    });
}

CLOGVODEXIMPL::CLOGVODEXIMPL(CVXDATABASE& database, CVXFILE& file, long pos, short operation,
                             unsigned short modification, long creator, const GUID& site, long replication,
                             const void* ident)
    : m_db(&database), m_file(&file), m_vx(EngineOf(database.GetRef())), m_operation(operation),
      m_modification(modification), m_creator(creator), m_site(site), m_replication(replication), m_pos(pos)
{
    if (ident) std::memcpy(m_ident, ident, sizeof m_ident);
}

CLOGVODEXIMPL::~CLOGVODEXIMPL() {}

CVXDATABASE& CLOGVODEXIMPL::GetDatabase()
{
    return *m_db;
}

CVXFILE& CLOGVODEXIMPL::GetFile()
{
    return *m_file;
}

long CLOGVODEXIMPL::GetPos()
{
    return m_pos;
}

int CLOGVODEXIMPL::IsDefault()
{
    return m_default;
}

void CLOGVODEXIMPL::GetExternalIdentifiant(void* value)
{
    size_t len = 16;
    if (m_file->HasExternalIdentifiant()) {
        const short keyLen = m_file->GetExternalIdentifiantIndex().GetLen();
        len = keyLen > 0 && static_cast<size_t>(keyLen) < IDENTLEN ? keyLen : IDENTLEN;
    }
    std::memcpy(value, m_ident, len);
}

short CLOGVODEXIMPL::GetExternalIdentifiantNbPart()
{
    return IdentNbPart(*m_file);
}

void CLOGVODEXIMPL::GetExternalIdentifiantPart(const void* identifier, short part, char* text)
{
    IdentPartText(*m_file, identifier, part, text);
}

void CLOGVODEXIMPL::GetExternalIdentifiantPart(const void* identifier, short part, void* value)
{
    IdentPartBytes(*m_file, identifier, part, value);
}

short CLOGVODEXIMPL::GetOperation()
{
    return m_operation;
}

GUID CLOGVODEXIMPL::GetSite()
{
    return m_site;
}

unsigned short CLOGVODEXIMPL::GetModification()
{
    return m_modification;
}

long CLOGVODEXIMPL::GetCreator()
{
    return m_creator;
}

long CLOGVODEXIMPL::GetReplication()
{
    return m_replication;
}

// ---- iterators ----------------------------------------------------------------------------------

CLOGITERATORVODEXIMPL::CLOGITERATORVODEXIMPL(CVXDATABASE& database, bool removed)
    : m_db(&database), m_vx(EngineOf(database.GetRef())), m_removed(removed)
{
    First();
}

CLOGITERATORVODEXIMPL::~CLOGITERATORVODEXIMPL()
{
    delete m_current;
}

void CLOGITERATORVODEXIMPL::Step(bool first)
{
    tagVXLOGENTRY e;
    std::memset(&e, 0, sizeof e);
    short r;
    if (first)
        r = m_removed ? m_vx->RmvLogFirst(&m_cursor, &e) : m_vx->LogFirst(&m_cursor, &e);
    else
        r = m_removed ? m_vx->RmvLogNext(&m_cursor, &e) : m_vx->LogNext(&m_cursor, &e);
    if (r < 0) GXCore::ThrowFail(r);
    m_fi = r != 0 ? 1 : 0;
    CVXLOG* old = m_current;
    m_current = nullptr;
    delete old;
    if (m_fi) return;
    CVXFILE& file = m_db->GetFile(e.nFile);
    unsigned char ident[IDENTLEN] = {};
    IdentToAppl(m_vx, file, e.ident, ident);
    GUID site;
    std::memcpy(&site, e.site, sizeof site);
    m_current = new CVXLOG(*m_db, file, static_cast<long>(e.nRec), e.nOperation, e.nDate,
                           static_cast<long>(e.nCreator), site, e.nStamp, ident);
}

void CLOGITERATORVODEXIMPL::First()
{
    Step(true);
}

void CLOGITERATORVODEXIMPL::Next()
{
    if (m_fi) GXCore::ThrowFail(VXERR_BADMARKER);
    Step(false);
}

CVXLOG& CLOGITERATORVODEXIMPL::GetCurrent()
{
    if (!m_current) GXCore::ThrowFail(VXERR_BADMARKER);
    return *m_current;
}

const CVXLOG& CLOGITERATORVODEXIMPL::GetCurrent() const
{
    if (!m_current) GXCore::ThrowFail(VXERR_BADMARKER);
    return *m_current;
}

} // namespace VodexCore
