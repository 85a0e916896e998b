// Client operations on temporary files, the base's size and descriptions,
// links, sites, subscriptions, the replication log and synchronisation.
#include <cstring>
#include <vector>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/client/vxclient.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

namespace {

// The log entry of the replies to 90 and 102 to 105, from the operation on.
void TakeLogEntry(const CREPLY& r, unsigned off, tagVXLOGENTRY* e)
{
    e->nOperation = static_cast<int16_t>(r.U16(off));
    e->nDate = r.U16(off + 2);
    e->nCreator = r.U32(off + 4);
    std::memcpy(e->site, r.At(off + 8), 16);
    e->nStamp = static_cast<int32_t>(r.U32(off + 24));
    std::memcpy(e->ident, r.At(off + 28), 32);
}

void PutLogEntry(CREQUEST& req, const tagVXLOGENTRY& e)
{
    req.U16(static_cast<uint16_t>(e.nOperation))
        .U16(e.nDate)
        .U32(e.nCreator)
        .Bytes(e.site, 16)
        .U32(static_cast<uint32_t>(e.nStamp))
        .Bytes(e.ident, 32);
}

} // namespace

// ---- temporary files ---------------------------------------------------------------

void CVXCLIENT::NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                        short* firstIndex)
{
    try {
        if (nIndex < 0 || nIndex > static_cast<short>(VDX_MAXINDEXPERFILE) || (nIndex > 0 && !indexes))
            Fail(VXERR_BADFUNCTION, 0);
        std::vector<tagDEFFILEINDEX> block(indexes, indexes + nIndex);
        for (tagDEFFILEINDEX& x : block) {
            const unsigned last = x.nPartNb < VDX_MAXKEYPARTS ? x.nPartNb : VDX_MAXKEYPARTS - 1;
            for (unsigned p = 0; p <= last; ++p) Swap16(&x.parts[p].nOffset);
            Swap16(&x.nPartNb);
        }
        CREQUEST req(OP_NEWFILE);
        req.U16(static_cast<uint16_t>(recLen)).U16(static_cast<uint16_t>(nIndex));
        CREPLY reply;
        Exchange(req, reply, 40, block.data(), static_cast<unsigned>(block.size() * sizeof(tagDEFFILEINDEX)));
        Drain(Rest(reply, 40));
        short numbers[VDX_MAXINDEXPERFILE];
        for (unsigned i = 0; i < VDX_MAXINDEXPERFILE; ++i)
            numbers[i] = static_cast<short>(reply.U16(6 + 2 * i));
        short file = static_cast<short>(reply.U16(38));
        NewTmpFile(0, nullptr, recLen, nIndex, indexes, numbers, &file);
        if (newFile) *newFile = file;
        if (firstIndex) *firstIndex = nIndex > 0 ? numbers[0] : 0;
    } catch (...) {
        if (newFile) *newFile = 0;
        if (firstIndex) *firstIndex = 0;
        throw;
    }
}

void CVXCLIENT::DisposeFile(short file)
{
    TmpFile(file); // -2426 for a file of the base: nothing is sent
    CREPLY reply;
    CREQUEST req(OP_DISPOSEFILE);
    req.U16(static_cast<uint16_t>(file));
    Send(req);
    WaitReply(reply, 6);
    Drain(Rest(reply, 6));
    FailCbErr(DisposeTmpFile(file));
    Raise(reply.Status());
}

// ---- size of the base -----------------------------------------------------------

uint32_t CVXCLIENT::GetBaseFree()
{
    CREPLY reply;
    Simple(OP_GETBASEFREE, {}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

void CVXCLIENT::SetBaseLen(uint32_t len)
{
    CREQUEST req(OP_SETBASELEN);
    req.U32(len);
    CREPLY reply;
    Exchange(req, reply, 10);
    Drain(Rest(reply, 10));
    m_desc.SetBaseLen(reply.U32(6));
}

uint32_t CVXCLIENT::GetBaseLen()
{
    CREPLY reply;
    Simple(OP_GETBASELEN, {}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

void CVXCLIENT::SetGrowSize(uint32_t size)
{
    CREQUEST req(OP_SETGROWSIZE);
    req.U32(size);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

uint32_t CVXCLIENT::GetGrowSize()
{
    CREPLY reply;
    Simple(OP_GETGROWSIZE, {}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

// ---- descriptions ---------------------------------------------------------------------

void CVXCLIENT::ChangeDesc(short file, short n, const tagDEFAUXFIELD* fields)
{
    // A base opened without aux fields has no tables to take the server's
    // new ones: refused before anything is sent.
    if (GetMaxAuxField() <= 0) Fail(VXERR_BADFUNCTION, 0);
    if (n < 0 || (n > 0 && !fields)) Fail(VXERR_BADFUNCTION, 0);
    std::vector<tagDEFAUXFIELD> block(fields, fields + n);
    for (tagDEFAUXFIELD& f : block) {
        Swap16(&f.nLen);
        Swap16(&f.nType);
        Swap16(&f.nRank);
        ::CvtSetCStr(f.szName, VDX_AUXNAMELEN);
    }
    CREQUEST req(OP_CHANGEDESC);
    req.U16(static_cast<uint16_t>(file)).U16(static_cast<uint16_t>(n));
    CREPLY reply;
    Exchange(req, reply, 8, block.data(), static_cast<unsigned>(block.size() * sizeof(tagDEFAUXFIELD)));
    ReadAuxTables(Rest(reply, 8));
    m_nNbAuxField = static_cast<short>(reply.U16(6));
}

void CVXCLIENT::ReadAuxTables(unsigned rest)
{
    std::vector<tagDEFAUXFILE>& files = m_desc.AuxFiles();
    std::vector<tagDEFAUXFIELDDESC>& descs = m_desc.AuxFields();
    const size_t nFiles = static_cast<size_t>(GetFileNb()), nFields = static_cast<size_t>(GetMaxAuxField());
    CheckFollowing(
        rest, static_cast<unsigned>(nFiles * sizeof(tagDEFAUXFILE) + nFields * sizeof(tagDEFAUXFIELDDESC)));
    files.resize(nFiles);
    descs.resize(nFields);
    short e = NetReceive(m_conn, files.data(), static_cast<unsigned>(files.size() * sizeof(tagDEFAUXFILE)));
    if (e) FailOSErr(e);
    for (tagDEFAUXFILE& f : files) {
        Swap16(&f.nFirst);
        Swap16(&f.nCount);
    }
    e = NetReceive(m_conn, descs.data(), static_cast<unsigned>(descs.size() * sizeof(tagDEFAUXFIELDDESC)));
    if (e) FailOSErr(e);
    for (tagDEFAUXFIELDDESC& d : descs) {
        Swap16(&d.nLen);
        Swap16(&d.nType);
        Swap16(&d.nRank);
        Swap16(&d.nFlags);
        Swap32(&d.nCreator);
        Swap32(&d.nFormuleAdr);
        d.szName[VDX_AUXNAMELEN - 1] = 0;
        ::CvtGetCStr(d.szName, VDX_AUXNAMELEN);
    }
}

void CVXCLIENT::GetServeurDesc(char* text)
{
    CREPLY reply;
    Simple(OP_GETSERVEURDESC, {}, reply, 262);
    Drain(Rest(reply, 262));
    if (text) TakeText(m_conn, reply.At(6), 256, text, false);
}

// ---- links -------------------------------------------------------------------------

void CVXCLIENT::SetBaseLink(uint32_t key, const char* path)
{
    char field[VX_PATHLEN] = {};
    if (path) {
        // Refused before sending: the field holds 259 characters.
        if (strnlen(path, VX_PATHLEN) >= size_t(VX_PATHLEN)) Fail(VXERR_BADFUNCTION, 0);
        std::strcpy(field, path);
    }
    ::CvtSetCStr(field, VX_PATHLEN);
    CREQUEST req(OP_SETBASELINK);
    req.Bytes(&key, 4).Bytes(field, sizeof field);
    CREPLY reply;
    const short status = Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    FailOSErr(status);
}

short CVXCLIENT::GetBaseLink(uint32_t key, char* path)
{
    CREQUEST req(OP_GETBASELINK);
    req.Bytes(&key, 4);
    CREPLY reply;
    const short status = Exchange(req, reply, 266);
    Drain(Rest(reply, 266));
    FailOSErr(status);
    if (path) TakeText(m_conn, reply.At(6), VX_PATHLEN, path, true);
    return 0;
}

short CVXCLIENT::GetBaseLinkNb()
{
    CREPLY reply;
    const short status = Simple(OP_GETBASELINKNB, {}, reply, 8);
    Drain(Rest(reply, 8));
    FailOSErr(status);
    return static_cast<short>(reply.U16(6));
}

short CVXCLIENT::GetBaseLinkInd(short n, uint32_t* key, char* path)
{
    CREPLY reply;
    const short status = Simple(OP_GETBASELINKIND, {static_cast<uint16_t>(n)}, reply, 270);
    Drain(Rest(reply, 270));
    FailOSErr(status);
    if (key) std::memcpy(key, reply.At(6), 4);
    if (path) TakeText(m_conn, reply.At(10), VX_PATHLEN, path, true);
    return 0;
}

// ---- replication state --------------------------------------------------------------

void CVXCLIENT::BaseReplicate()
{
    CREPLY reply;
    Simple(OP_BASEREPLICATE, {}, reply, 6);
    Drain(Rest(reply, 6));
}

uint32_t CVXCLIENT::GetBaseReplication()
{
    CREPLY reply;
    Simple(OP_GETBASEREPLICATION, {}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

void CVXCLIENT::SetBaseReplication(uint32_t stamp)
{
    CREQUEST req(OP_SETBASEREPLICATION);
    req.U16(0).U32(stamp);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::SetAuxCreator(short file, short n, uint32_t creator)
{
    CREQUEST req(OP_SETAUXCREATOR);
    req.U16(static_cast<uint16_t>(file)).U16(static_cast<uint16_t>(n)).U32(creator);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    CVODEX::SetAuxCreator(file, n, creator);
}

void CVXCLIENT::SetBaseGUID(const GUID& guid)
{
    CREQUEST req(OP_SETBASEGUID);
    req.Bytes(&guid, 16);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    m_guid = guid;
}

// ---- sites and subscriptions -------------------------------------------------------

short CVXCLIENT::SetSite(const GUID& site, const char* name)
{
    // Refused before anything changes: the field holds 255 characters.
    if (name && strnlen(name, 256) >= 256) Fail(VXERR_BADFUNCTION, 0);
    if (CVODEX::SetSite(site, name) == 0) return 0;
    char field[256] = {};
    if (name) std::strcpy(field, name);
    ::CvtGetCStr(field, 256);
    CREQUEST req(OP_SETSITE);
    req.Bytes(&site, 16).Bytes(field, sizeof field);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    return 1;
}

void CVXCLIENT::RmvSite(const GUID& site)
{
    CREQUEST req(OP_RMVSITE);
    req.Bytes(&site, 16);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    CVODEX::RmvSite(site);
}

short CVXCLIENT::SetAbonnement(short article, const GUID& site, int32_t stamp)
{
    if (CVODEX::SetAbonnement(article, site, stamp) == 0) return 0;
    CREQUEST req(OP_SETABONNEMENT);
    req.U16(static_cast<uint16_t>(article)).Bytes(&site, 16).U32(static_cast<uint32_t>(stamp));
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    return 1;
}

void CVXCLIENT::RmvAbonnement(short article, const GUID& site)
{
    CREQUEST req(OP_RMVABONNEMENT);
    req.U16(static_cast<uint16_t>(article)).Bytes(&site, 16);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    CVODEX::RmvAbonnement(article, site);
}

// ---- record log -------------------------------------------------------------------

short CVXCLIENT::GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry)
{
    CREQUEST req(OP_GETRECORDLOG);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    const short status = Exchange(req, reply, 66);
    Drain(Rest(reply, 66));
    if (entry) {
        entry->nFile = file;
        entry->nRec = rec;
        TakeLogEntry(reply, 6, entry);
    }
    return status;
}

void CVXCLIENT::AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry)
{
    CREQUEST req(OP_SETRECORDLOG);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    PutLogEntry(req, entry);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::AddRmvLog(short file, const tagVXLOGENTRY& entry)
{
    CREQUEST req(OP_ADDRMVLOG);
    req.U16(static_cast<uint16_t>(file));
    PutLogEntry(req, entry);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

short CVXCLIENT::IsSynchronize(short file, uint32_t rec)
{
    CREQUEST req(OP_ISSYNCHRONIZE);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

void CVXCLIENT::Synchronize(short file, uint32_t rec, const GUID* guid)
{
    GUID ident = {};
    if (guid) ident = *guid;
    CREQUEST req(OP_SYNCHRONIZE);
    req.U16(static_cast<uint16_t>(file)).U32(rec).Bytes(&ident, 16);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

uint32_t CVXCLIENT::ReadExternalIdentifiant(short file, const void* ident)
{
    uint8_t id[16] = {};
    if (ident) std::memcpy(id, ident, 16);
    CREQUEST req(OP_READEXTERNALIDENTIFIANT);
    req.U16(static_cast<uint16_t>(file)).Bytes(id, 16);
    CREPLY reply;
    Exchange(req, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

short CVXCLIENT::LogWalk(uint16_t op, const uint32_t* from, uint32_t* cursor, tagVXLOGENTRY* entry)
{
    CREQUEST req(op);
    if (from) req.U32(*from);
    CREPLY reply;
    Exchange(req, reply, 76);
    Drain(Rest(reply, 76));
    const uint32_t rec = reply.U32(8);
    if (rec == 0) return 1; // the end: nothing handed out
    if (cursor) *cursor = reply.U32(12);
    if (entry) {
        entry->nFile = static_cast<int16_t>(reply.U16(6));
        entry->nRec = rec;
        TakeLogEntry(reply, 16, entry);
    }
    return 0;
}

short CVXCLIENT::LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    return LogWalk(OP_LOGFIRST, nullptr, cursor, entry);
}

short CVXCLIENT::LogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    const uint32_t from = *cursor;
    return LogWalk(OP_LOGNEXT, &from, cursor, entry);
}

short CVXCLIENT::RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    return LogWalk(OP_RMVLOGFIRST, nullptr, cursor, entry);
}

short CVXCLIENT::RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    const uint32_t from = *cursor;
    return LogWalk(OP_RMVLOGNEXT, &from, cursor, entry);
}

void CVXCLIENT::PurgeLog(uint16_t date)
{
    CREPLY reply;
    Simple(OP_PURGELOG, {date}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnSynchronize()
{
    CREPLY reply;
    Simple(OP_UNSYNCHRONIZE, {}, reply, 6);
    Drain(Rest(reply, 6));
}

// ---- synchronisation phases ---------------------------------------------------------

void CVXCLIENT::SynchroFileBegin(short file)
{
    if (!IsInSynchroFile(file)) {
        CREPLY reply;
        Simple(OP_SYNCHROFILEBEGIN, {static_cast<uint16_t>(file)}, reply, 6);
        Drain(Rest(reply, 6));
    }
    CVODEX::SynchroFileBegin(file);
}

void CVXCLIENT::SynchroFileEnd(short file)
{
    CVODEX::SynchroFileEnd(file);
    if (!IsInSynchroFile(file)) {
        CREPLY reply;
        Simple(OP_SYNCHROFILEEND, {static_cast<uint16_t>(file)}, reply, 6);
        Drain(Rest(reply, 6));
    }
}

void CVXCLIENT::SynchroBeginIntegration(const GUID& site)
{
    CREQUEST req(OP_SYNCHROBEGININTEGRATION);
    req.Bytes(&site, 16);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
    CVODEX::SynchroBeginIntegration(site);
}

void CVXCLIENT::SynchroEndIntegration()
{
    CREPLY reply;
    Simple(OP_SYNCHROENDINTEGRATION, {}, reply, 6);
    Drain(Rest(reply, 6));
    CVODEX::SynchroEndIntegration();
}

void CVXCLIENT::SynchroBeginExtraction(const GUID& site, short nArticles, const short* articles)
{
    if (nArticles < 0 || (nArticles > 0 && !articles)) Fail(VXERR_BADFUNCTION, 0);
    std::vector<uint16_t> block(articles, articles + nArticles);
    for (uint16_t& a : block) Swap16(&a);
    CREQUEST req(OP_SYNCHROBEGINEXTRACTION);
    req.Bytes(&site, 16).U16(static_cast<uint16_t>(nArticles));
    CREPLY reply;
    Exchange(req, reply, 6, block.data(), static_cast<unsigned>(block.size() * 2));
    Drain(Rest(reply, 6));
    CVODEX::SynchroBeginExtraction(site, nArticles, articles);
}

void CVXCLIENT::SynchroEndExtraction(bool abandon)
{
    CREPLY reply;
    const short status = Simple(OP_SYNCHROENDEXTRACTION, {static_cast<uint16_t>(abandon ? 1 : 0)}, reply, 6);
    const short n = GetNbSynchroArticle();
    const unsigned need = !abandon && n > 0 ? static_cast<unsigned>(n) * 8 : 0;
    if (status != 0 || need == 0) Drain(Rest(reply, 6));
    FailOSErr(status);
    CheckFollowing(Rest(reply, 6), need);
    if (need) {
        std::vector<uint8_t> block(static_cast<size_t>(n) * 8);
        short e = NetReceive(m_conn, block.data(), static_cast<unsigned>(block.size()));
        if (e) FailOSErr(e);
        for (short i = 0; i < n; ++i) {
            const uint8_t* p = block.data() + i * 8;
            const short ref = static_cast<short>(LoadBE16(p));
            const int32_t stamp = static_cast<int32_t>(LoadBE32(p + 2));
            const short file = static_cast<short>(LoadBE16(p + 6));
            CVODEX::SetAbonnement(file, GetSiteByRef(ref), stamp);
        }
    }
    CVODEX::SynchroEndExtraction(abandon);
}

} // namespace VodexCore::VodexClient
