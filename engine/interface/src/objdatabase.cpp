// VodexObjet::CVXDATABASE and its bridge CDATABASEVODEXIMPL: opening,
// creating and closing a base with its file, index and parameter-record
// objects, and the base-wide operations.
//
// Invariants:
//  1. While a base is open the bridge is the back-end manager's owner of the
//     base number, so the engine's notifications reach DispatchNotify;
//     Close removes the registration before anything is deleted.
//  2. The three object lists are built once by Open and emptied by Close;
//     each object is taken out of its list before it is deleted, so a Close
//     that failed half-way and runs again never deletes one twice.
//  3. Close and DispatchNotify never raise; Close does nothing from inside a
//     call on the base (the message procedure), which still needs it.
#include <cstring>
#include <memory>
#include <stdexcept>

#include "basemode.h"
#include "objbridge.h"
#include "vodex/files/vxrelpath.h"
#include "vodex/intf/sql.h"

using namespace VodexCore::ObjBridge;

namespace VodexObjet {

CVXDATABASE::CVXDATABASE(CVXFACTORY* factory)
    : m_impl(VodexCore::CVODEXFACTORY::Instance()->CreateDatabaseImpl(this, factory))
{
}

CVXDATABASE::~CVXDATABASE()
{
    delete m_impl;
}

void CVXDATABASE::Attach(GXCore::COBSERVER* observer)
{
    m_impl->AttachObserver();
    try {
        COBSERVABLE::Attach(observer);
    } catch (...) {
        m_impl->DetachObserver();
        throw;
    }
}

void CVXDATABASE::Detach(GXCore::COBSERVER* observer)
{
    COBSERVABLE::Detach(observer);
    m_impl->DetachObserver();
}

void CVXDATABASE::Initialize() {}

} // namespace VodexObjet

namespace VodexCore {

namespace {

// Codes after which an opened base stays open with the objects built so far.
bool ToleratedAtOpen(short code)
{
    return code == VXERR_BADINDEXNUM || code == VXERR_NOSUCHFILE || code == VXERR_BADVRACNUM ||
           code == VXERR_BADVRACLENGTH;
}

short CodeOf(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    } catch (...) {
    }
    return 0;
}

} // namespace

CDATABASEVODEXIMPL::CDATABASEVODEXIMPL(CVXDATABASE* database, CVXFACTORY* factory)
    : m_factory(factory), m_db(database)
{
}

CDATABASEVODEXIMPL::~CDATABASEVODEXIMPL()
{
    Close();
    if (!m_bOpen) return;
    // The closing failed part-way: the registration and the objects must not
    // outlive this bridge, whatever the engine answers.
    try {
        if (StillOurs() && VODEXMANAGER::Get().GetBaseOwner(m_nBase) == this)
            VODEXMANAGER::Get().SetBaseOwner(m_nBase, nullptr);
    } catch (...) {
    }
    try {
        DeleteObjects();
    } catch (...) {
    }
    delete m_sql;
}

void CDATABASEVODEXIMPL::CheckOpen() const
{
    // A base closed through the C API is gone for this object too.
    if (!m_bOpen || !StillOurs()) GXCore::ThrowFail(VXERR_NOTOPEN);
}

template <class T> T& CDATABASEVODEXIMPL::At(const std::vector<T*>& list, short n)
{
    if (n < 0 || static_cast<size_t>(n) >= list.size() || !list[n])
        throw std::out_of_range("object number outside the list");
    return *list[n];
}

// ---- lifecycle ----------------------------------------------------------------------------------

void CDATABASEVODEXIMPL::Open(HINSTANCE instance, short resId, const tagPATHREF* path, short mode,
                              CVXFACTORY* factory)
{
    if (m_bOpen) GXCore::ThrowFail(VXERR_BASEALREADYOPEN);
    if (factory) m_factory = factory;
    try {
        short nBase = -1;
        Check(VX_Ouvre(instance, path, mode, resId, &nBase));
        m_nBase = nBase;
        m_bOpen = 1;
        m_vx = EngineOf(nBase);
        VODEXMANAGER::Get().SetBaseOwner(nBase, this);
        if (m_factory && m_vx->GetResId() != 0 && GetFileResVers() == GetFileVers()) BuildObjects();
    } catch (...) {
        // Only a base that did open stays open on a tolerated code.
        if (m_bOpen && ToleratedAtOpen(CodeOf(std::current_exception()))) return;
        Close();
        throw;
    }
}

void CDATABASEVODEXIMPL::BuildObjects()
{
    const short nVrac = GetNbVrac();
    for (short n = 0; n < nVrac; ++n) {
        CVXVRAC* v = nullptr;
        try {
            v = m_factory->CreateVrac(m_db, n);
        } catch (const GXCore::FAILINFO& f) {
            if (f.GetErreur() != VXERR_BADVRACNUM) throw;
            break;
        }
        std::unique_ptr<CVXVRAC> hold(v);
        m_vracs.push_back(v);
        hold.release();
    }
    const short nFile = GetNbFile();
    for (short n = 0; n < nFile; ++n) {
        std::unique_ptr<CVXFILE> f(new CVXFILE(n, m_db));
        m_files.push_back(f.get());
        f.release();
    }
    const short nIndex = GetNbIndex();
    for (short n = 0; n < nIndex; ++n) {
        std::unique_ptr<CVXINDEX> i(m_factory->CreateIndex(m_db, n));
        m_indexes.push_back(i.get());
        i.release();
    }
    for (CVXVRAC* v : m_vracs) {
        if (!v) continue;
        try {
            if (v->Exist()) v->Read();
        } catch (const GXCore::FAILINFO& f) {
            if (f.GetErreur() != VXERR_BADVRACNUM && f.GetErreur() != VXERR_BADVRACLENGTH) throw;
        }
    }
}

void CDATABASEVODEXIMPL::DeleteObjects()
{
    auto drain = [](auto& list) {
        while (!list.empty()) {
            auto* p = list.front();
            list.erase(list.begin());
            delete p;
        }
    };
    drain(m_vracs);
    drain(m_files);
    drain(m_indexes);
}

bool CDATABASEVODEXIMPL::StillOurs() const noexcept
{
    try {
        // The manager forgets the owner when the base closes, by whichever
        // interface: a base opened since under the same number (even on an
        // engine object at the same address) is not this one's.
        VODEXMANAGER* m = VODEXMANAGER::Existing();
        return m && m->GetBase(m_nBase) == m_vx && m->GetBaseOwner(m_nBase) == this;
    } catch (...) {
        return false;
    }
}

void CDATABASEVODEXIMPL::Close()
{
    if (!m_bOpen) return;
    // From the message procedure of a call on the base (an observer of its
    // growth message): that call still uses the base and these objects. The
    // base stays open; a later Close closes it.
    if (StillOurs() && m_vx->IsInCall()) return;
    try {
        CVXOBSERVABLEMSG msg(VodexObjet::VXOBJMSG_CLOSING, 0, 0, 0, 0, 0);
        m_db->Notify(msg);
        delete m_sql;
        m_sql = nullptr;
        // The manager may already have closed the base (VX_End), and given
        // its number to another: then this object has nothing left to close.
        const bool stillOurs = StillOurs();
        if (stillOurs) VODEXMANAGER::Get().SetBaseOwner(m_nBase, nullptr);
        for (CVXVRAC* v : m_vracs)
            if (v) v->ReleaseLock();
        DeleteObjects();
        if (stillOurs) VX_Ferme(m_nBase);
        m_bOpen = 0;
        m_nBase = -1;
        m_vx = nullptr;
    } catch (...) {
        // Stays marked open: a later Close runs the closing again.
    }
}

void CDATABASEVODEXIMPL::Create(HINSTANCE instance, short resId, const tagPATHREF* path, short mode,
                                uint32_t type, uint32_t creator, uint32_t size)
{
    if (m_bOpen) GXCore::ThrowFail(VXERR_BASEALREADYOPEN);
    Check(VX_Create(instance, path, mode, type, creator, size, resId));
}

int CDATABASEVODEXIMPL::IsOpen()
{
    return m_bOpen && StillOurs() ? 1 : 0;
}

short CDATABASEVODEXIMPL::GetRef()
{
    return m_nBase;
}

CVXVRAC& CDATABASEVODEXIMPL::GetVrac(short n)
{
    return At(m_vracs, n);
}

CVXFILE& CDATABASEVODEXIMPL::GetFile(short n)
{
    return At(m_files, n);
}

CVXINDEX& CDATABASEVODEXIMPL::GetIndex(short n)
{
    return At(m_indexes, n);
}

short CDATABASEVODEXIMPL::GetNbVrac()
{
    CheckOpen();
    return CodeOnly(m_vx, VXOP_GETVRACNB, 0, [&] { return m_vx->GetVracNb(); });
}

short CDATABASEVODEXIMPL::GetNbFile()
{
    CheckOpen();
    return CodeOnly(m_vx, VXOP_GETRECORDNB, 0, [&] { return m_vx->GetFileNb(); });
}

short CDATABASEVODEXIMPL::GetNbIndex()
{
    CheckOpen();
    return CodeOnly(m_vx, VXOP_GETINDEXNB, 0, [&] { return m_vx->GetIndexNb(); });
}

CVXRECORD* CDATABASEVODEXIMPL::CreateRecord(short file)
{
    if (!m_factory) GXCore::ThrowFail(VXERR_NOTOPEN);
    return m_factory->CreateRecord(m_db, file);
}

CVXVRAC* CDATABASEVODEXIMPL::CreateVrac(short n)
{
    if (!m_factory) GXCore::ThrowFail(VXERR_NOTOPEN);
    return m_factory->CreateVrac(m_db, n);
}

CVXINDEX* CDATABASEVODEXIMPL::CreateIndex(short n)
{
    if (!m_factory) GXCore::ThrowFail(VXERR_NOTOPEN);
    return m_factory->CreateIndex(m_db, n);
}

CVXFILE* CDATABASEVODEXIMPL::CreateFileA(short recLen, short nIndex, const tagDEFFILEINDEX* indexes)
{
    CheckOpen();
    short file = 0, firstIndex = 0;
    Check(VX_NewFile(m_nBase, recLen, nIndex, indexes, &file, &firstIndex));
    try {
        return new CVXFILE(file, m_db);
    } catch (...) {
        VX_DisposeFile(m_nBase, file);
        throw;
    }
}

CVXFILE* CDATABASEVODEXIMPL::CreateFileSql(short nFields, const tagDEFSQLFIELD* fields, short nIndex,
                                           const tagDEFFILEINDEX* indexes, VodexSQL::CVXCOMMAND& command)
{
    CheckOpen();
    if (nIndex < 1 || nIndex > 16) GXCore::ThrowFail(VXERR_BADFUNCTION);
    short file = 0;
    short numbers[16] = {};
    InBracket(m_vx, VXOP_NONE, 0,
              [&] { m_vx->SqlNewFile(nFields, fields, nIndex, indexes, command, numbers, &file); });
    try {
        return new CVXFILE(file, m_db);
    } catch (...) {
        VX_DisposeFile(m_nBase, file);
        throw;
    }
}

CVXLOGITERATOR* CDATABASEVODEXIMPL::CreateLogIterator()
{
    CheckOpen();
    return new CVXLOGITERATOR(*m_db, 0);
}

CVXLOGITERATOR* CDATABASEVODEXIMPL::CreateRmvLogIterator()
{
    CheckOpen();
    return new CVXLOGITERATOR(*m_db, 1);
}

// ---- links, sizes, versions, identity ------------------------------------------------------------

namespace {
std::string BasePathOf(CVODEX* vx)
{
    tagPATHREF p;
    vx->GetFileName(&p);
    return p.szPath;
}
} // namespace

void CDATABASEVODEXIMPL::SetLink(uint32_t key, const tagPATHREF* path)
{
    CheckOpen();
    InBracket(m_vx, VXOP_SETBASELINK, 0, [&] {
        if (!path) {
            m_vx->SetBaseLink(key, nullptr);
            return;
        }
        char text[VX_PATHLEN] = {};
        Check(VodexFiles::MakeRelPath(BasePathOf(m_vx).c_str(), path->szPath, text));
        m_vx->SetBaseLink(key, text);
    });
}

int CDATABASEVODEXIMPL::GetLink(uint32_t key, tagPATHREF* path)
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETBASELINK, 0, [&] {
        char text[VX_PATHLEN] = {};
        if (!FoundOrNot([&] { return m_vx->GetBaseLink(key, text); })) return 0;
        Check(VodexFiles::ResolveRelPath(BasePathOf(m_vx).c_str(), text, path->szPath));
        return 1;
    });
}

short CDATABASEVODEXIMPL::GetNbLink()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETBASELINKNB, 0, [&] { return m_vx->GetBaseLinkNb(); });
}

int CDATABASEVODEXIMPL::GetLinkInd(short i, uint32_t* key, tagPATHREF* path)
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETBASELINKIND, 0, [&] {
        char text[VX_PATHLEN] = {};
        if (!FoundOrNot([&] { return m_vx->GetBaseLinkInd(i, key, text); })) return 0;
        Check(VodexFiles::ResolveRelPath(BasePathOf(m_vx).c_str(), text, path->szPath));
        return 1;
    });
}

void CDATABASEVODEXIMPL::SetCache(short size)
{
    CheckOpen();
    InBracket(m_vx, VXOP_NONE, 0, [&] { m_vx->ICache(size); });
}

void CDATABASEVODEXIMPL::SetLen(uint32_t size)
{
    CheckOpen();
    InBracket(m_vx, VXOP_SETBASELEN, 0, [&] { m_vx->SetBaseLen(size); });
}

uint32_t CDATABASEVODEXIMPL::GetLen()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETBASELEN, 0, [&] { return m_vx->GetBaseLen(); });
}

uint32_t CDATABASEVODEXIMPL::GetFree()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETBASEFREE, 0, [&] { return m_vx->GetBaseFree(); });
}

void CDATABASEVODEXIMPL::SetGrowSize(uint32_t size)
{
    CheckOpen();
    InBracket(m_vx, VXOP_SETGROWSIZE, 0, [&] { m_vx->SetGrowSize(size); });
}

uint32_t CDATABASEVODEXIMPL::GetGrowSize()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETGROWSIZE, 0, [&] { return m_vx->GetGrowSize(); });
}

uint32_t CDATABASEVODEXIMPL::GetBaseVers()
{
    CheckOpen();
    return m_vx->GetVersion();
}

uint32_t CDATABASEVODEXIMPL::GetBaseResVers()
{
    CheckOpen();
    uint32_t v = 0;
    Check(VX_GetBaseResVers(m_vx->GetInstance(), m_vx->GetResId(), &v));
    return v;
}

uint32_t CDATABASEVODEXIMPL::GetFileVers()
{
    CheckOpen();
    return m_vx->GetDescVersion();
}

uint32_t CDATABASEVODEXIMPL::GetFileResVers()
{
    CheckOpen();
    uint32_t v = 0;
    Check(VX_GetFileResVers(m_vx->GetInstance(), m_vx->GetResId(), &v));
    return v;
}

uint32_t CDATABASEVODEXIMPL::GetCreator()
{
    CheckOpen();
    return m_vx->GetCreator();
}

uint32_t CDATABASEVODEXIMPL::GetType()
{
    CheckOpen();
    return m_vx->GetType();
}

void CDATABASEVODEXIMPL::SetMode(short mode)
{
    CheckOpen();
    InBracket(m_vx, VXOP_SETBASEMODE, 0, [&] { m_vx->SetBaseMode(VodexIntf::MapBaseMode(mode)); });
}

short CDATABASEVODEXIMPL::GetMode()
{
    CheckOpen();
    return m_vx->GetMode();
}

short CDATABASEVODEXIMPL::GetCreatMode()
{
    CheckOpen();
    return m_vx->GetCreatMode();
}

void CDATABASEVODEXIMPL::GetName(char* text)
{
    CheckOpen();
    tagPATHREF full, name = {};
    m_vx->GetFileName(&full);
    Check(FileGetName(&full, &name));
    std::strcpy(text, name.szPath);
}

void CDATABASEVODEXIMPL::GetFullName(tagPATHREF* path)
{
    CheckOpen();
    m_vx->GetFileName(path);
}

short CDATABASEVODEXIMPL::GetResId()
{
    CheckOpen();
    return m_vx->GetResId();
}

HINSTANCE CDATABASEVODEXIMPL::GetInstance()
{
    CheckOpen();
    return m_vx->GetInstance();
}

short CDATABASEVODEXIMPL::GetAcces()
{
    CheckOpen();
    VODEXIMPLMANAGER* impl = m_vx->GetImplManager();
    if (!impl) GXCore::ThrowFail(VXERR_NOIMPLEMENTATION);
    return impl->GetAcces();
}

void CDATABASEVODEXIMPL::SetInterface(short intf)
{
    CheckOpen();
    m_vx->SetInterface(intf);
}

short CDATABASEVODEXIMPL::GetInterface()
{
    CheckOpen();
    return m_vx->GetInterface();
}

void CDATABASEVODEXIMPL::GetServeurDesc(char* text)
{
    CheckOpen();
    InBracket(m_vx, VXOP_GETSERVEURDESC, 0, [&] { m_vx->GetServeurDesc(text); });
}

uint32_t CDATABASEVODEXIMPL::GetModification()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETMODIF, 0, [&] { return m_vx->GetModif(); });
}

short CDATABASEVODEXIMPL::GetAuxMaxField()
{
    CheckOpen();
    return m_vx->GetMaxAuxField();
}

short CDATABASEVODEXIMPL::GetAuxNbField()
{
    CheckOpen();
    return m_vx->GetNbAuxField();
}

void CDATABASEVODEXIMPL::SetAuxDataCreator(uint32_t creator)
{
    m_auxCreator = creator;
}

uint32_t CDATABASEVODEXIMPL::GetAuxDataCreator()
{
    return m_auxCreator;
}

void CDATABASEVODEXIMPL::GetPath(const char* text, tagPATHREF* path)
{
    CheckOpen();
    Check(VodexFiles::ResolveRelPath(BasePathOf(m_vx).c_str(), text, path->szPath));
}

void CDATABASEVODEXIMPL::SetPath(const tagPATHREF* path, char* text)
{
    CheckOpen();
    Check(VodexFiles::MakeRelPath(BasePathOf(m_vx).c_str(), path->szPath, text));
}

void CDATABASEVODEXIMPL::GetMultimediaPath(const char*, const tagPATHREF*, tagPATHREF*)
{
    CheckOpen();
    // The C API's multimedia folder function is not part of this library yet.
    GXCore::ThrowFail(VXERR_BADFUNCTION);
}

// ---- users and messages ------------------------------------------------------------------------

int CDATABASEVODEXIMPL::Poll()
{
    CheckOpen();
    return CodeOnly(m_vx, VXOP_POLL, 0, [&] { return m_vx->Poll(); });
}

short CDATABASEVODEXIMPL::GetUserNb()
{
    CheckOpen();
    return InBracket(m_vx, VXOP_GETUSERNB, 0, [&] { return m_vx->GetUserNb(); });
}

short CDATABASEVODEXIMPL::GetUser()
{
    CheckOpen();
    return m_vx->GetUser();
}

void CDATABASEVODEXIMPL::GetUserNameA(char* text)
{
    CheckOpen();
    m_vx->GetUserNameA(text);
}

void CDATABASEVODEXIMPL::GetUserIDName(short user, char* text)
{
    CheckOpen();
    InBracket(m_vx, VXOP_GETUSERIDNAME, 0, [&] {
        if (user == m_vx->GetUser())
            m_vx->GetUserNameA(text);
        else
            m_vx->GetUserIDName(user, text);
    });
}

void CDATABASEVODEXIMPL::GetUserConnected(short* count, short* users)
{
    CheckOpen();
    InBracket(m_vx, VXOP_GETUSERCONNECTED, 0, [&] { m_vx->GetUserConnected(count, users); });
}

void CDATABASEVODEXIMPL::GetUserDesc(short user, tagUSERDESC* desc)
{
    CheckOpen();
    InBracket(m_vx, VXOP_GETUSERCONNECTED, 0, [&] {
        if (user != m_vx->GetUser()) {
            m_vx->GetUserDesc(user, desc);
            return;
        }
        desc->nState = 0;
        std::strncpy(desc->szName, m_vx->GetApplName(), 33);
        desc->szName[33] = 0;
    });
}

void CDATABASEVODEXIMPL::GetFileLockDesc(short file, tagFILELOCKDESC* desc)
{
    CheckOpen();
    InBracket(m_vx, VXOP_GETFILELOCKDESC, 0, [&] { m_vx->GetFileLockDesc(file, desc); });
}

void CDATABASEVODEXIMPL::SendMessageA(short user, const char* text)
{
    CheckOpen();
    InBracket(m_vx, VXOP_SENDMESSAGE, 0, [&] { m_vx->SendMessageA(user, text); });
}

int CDATABASEVODEXIMPL::ReceiveMessage(short* user, char* text)
{
    CheckOpen();
    return InBracket(m_vx, VXOP_RECEIVEMESSAGE, 0, [&] { return m_vx->ReceiveMessage(user, text); });
}

// ---- SQL access --------------------------------------------------------------------------------

VodexSQL::CVXCONNECTION& CDATABASEVODEXIMPL::GetSqlConnection()
{
    CheckOpen();
    if (!m_sql) {
        InBracket(m_vx, VXOP_NONE, 0, [&] {
            std::unique_ptr<VodexSQL::CVXCONNECTION> c(new VodexSQL::CVXCONNECTION);
            VodexSQL::SqlGetConnection(m_vx, *c);
            m_sql = c.release();
        });
    }
    return *m_sql;
}

void CDATABASEVODEXIMPL::GetSqlConnection(VodexSQL::CVXCONNECTION& connection)
{
    CheckOpen();
    VodexSQL::SqlGetConnection(m_vx, connection);
}

short CDATABASEVODEXIMPL::GetSqlDatabaseType()
{
    CheckOpen();
    return m_vx->GetDatabaseType();
}

void CDATABASEVODEXIMPL::GetSqlServeur(char* text)
{
    CheckOpen();
    m_vx->GetServeur(text);
}

void CDATABASEVODEXIMPL::GetSqlDatabase(char* text)
{
    CheckOpen();
    m_vx->GetDataBase(text);
}

int CDATABASEVODEXIMPL::ValidateSqlSchema()
{
    if (!ValidateSqlSysSchema()) return 0;
    const short nFile = GetNbFile();
    for (short f = 0; f < nFile; ++f)
        if (!ValidateSqlFileSchema(f)) return 0;
    const short nVrac = GetNbVrac();
    for (short v = 0; v < nVrac; ++v)
        if (!ValidateSqlVracSchema(v)) return 0;
    return 1;
}

int CDATABASEVODEXIMPL::ValidateSqlSysSchema()
{
    CheckOpen();
    return m_vx->ValidateSqlSysSchema() != 0 ? 1 : 0;
}

int CDATABASEVODEXIMPL::ValidateSqlFileSchema(short file)
{
    CheckOpen();
    return m_vx->ValidateSqlFileSchema(file) != 0 ? 1 : 0;
}

int CDATABASEVODEXIMPL::ValidateSqlVracSchema(short vrac)
{
    CheckOpen();
    return m_vx->ValidateSqlVracSchema(vrac) != 0 ? 1 : 0;
}

// Each covers the whole base in one call (the slot's number is not used).
#define VXOBJ_ALLINDEXES(NAME)                                                                               \
    void CDATABASEVODEXIMPL::NAME()                                                                          \
    {                                                                                                        \
        CheckOpen();                                                                                         \
        m_vx->NAME(0);                                                                                       \
    }
VXOBJ_ALLINDEXES(ContrainteSqlCreate)
VXOBJ_ALLINDEXES(ContrainteSqlDelete)
VXOBJ_ALLINDEXES(IndexSqlCreate)
VXOBJ_ALLINDEXES(IndexSqlDelete)
VXOBJ_ALLINDEXES(ContrainteSqlUpdateLink)
#undef VXOBJ_ALLINDEXES

// ---- observers and notifications -----------------------------------------------------------------

void CDATABASEVODEXIMPL::AttachObserver()
{
    CheckOpen();
    InBracket(m_vx, VXOP_REGISTERUSER, 0, [&] {
        m_vx->RegisterUser();
        try {
            m_vx->RegisterMessage();
        } catch (...) {
            try {
                m_vx->UnRegisterUser();
            } catch (...) {
            }
            throw;
        }
    });
}

void CDATABASEVODEXIMPL::DetachObserver()
{
    // The registrations went with the base: nothing to undo once it closed.
    if (!m_bOpen || !StillOurs()) return;
    InBracket(m_vx, VXOP_UNREGISTERUSER, 0, [&] {
        m_vx->UnRegisterUser();
        m_vx->UnRegisterMessage();
    });
}

void CDATABASEVODEXIMPL::DispatchNotify(const CVXOBSERVABLEMSG& msg)
{
    try {
        const short code = msg.GetMsg();
        if (code >= 4 && code <= 6)
            static_cast<GXCore::COBSERVABLE&>(GetFile(msg.GetFile())).Notify(msg);
        else if (code >= 7 && code <= 9)
            static_cast<GXCore::COBSERVABLE&>(GetVrac(msg.GetFile())).Notify(msg);
        else
            m_db->Notify(msg);
    } catch (...) {
    }
}

void CDATABASEVODEXIMPL::DispatchNotify(short message, short file, short wParam, LPARAM lParam, short user,
                                        uint32_t modif)
{
    try {
        CVXOBSERVABLEMSG msg(message, file, wParam, lParam, user, modif);
        DispatchNotify(msg);
    } catch (...) {
    }
}

int CDATABASEVODEXIMPL::IsNotifyAborted()
{
    return m_abort;
}

void CDATABASEVODEXIMPL::ClearNotifyAbort()
{
    m_abort = 0;
}

void CDATABASEVODEXIMPL::NotifyAbort()
{
    m_abort = 1;
}

bool CDATABASEVODEXIMPL::IsAuxDataCalculable(short file)
{
    return GetFile(file).IsAuxDataCalculable() != 0;
}

void CDATABASEVODEXIMPL::EvaluateAuxData(short file, uint32_t pos)
{
    std::unique_ptr<CVXRECORD> record(CreateRecord(file));
    if (!record) GXCore::ThrowFail(GXERR_NOMEMORY);
    CVXFILE& f = GetFile(file);
    record->SetPos(f.GetIndex(0), static_cast<long>(pos));
    record->EvaluateAuxData();
}

} // namespace VodexCore
