// VodexClient::CVXCLIENT: the engine object of the client back-ends, one per
// open base. Every operation is sent to the engine server as one request
// record and the status of its reply raised (0 and 1 pass); the server holds
// the records, locks, users, queues and temporary files and indexes.
//
// Call pattern of an operation: the request's fixed fields, then its
// variable part, leave through the transport's send buffer; WaitReply reads
// the reply's fixed part, waiting with the user informed while the server
// says the request waits; the status is raised; only then is a variable part
// read, bounded by the caller's buffer (or the field) and the excess drained
// from the connection before the call fails.
//
// A lost server: the transport counts the failure; the next call reports
// -2704, every later one (but the close) fails with code 1, and each poll
// reports the loss to the message procedure and clears the count so that the
// next call tries the connection again.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "vodex/client/netconn.h"
#include "vodex/client/wire.h"
#include "vodex/core/vodex.h"

namespace VodexCore::VodexClient {

// Code of a reply that does not fit what the request allows (a record
// longer than the file's, a list longer than its room): the bytes read are
// not a block of the kind expected.
constexpr short VXCLIENT_BADREPLY = VXERR_BADBLOCKREAD;

class CVXCLIENT : public VodexCore::CVODEX {
public:
    typedef VodexCore::VODEXIMPLMANAGER* (*PFNMANAGER)();

    // kind: the transport (NETKIND_TCP or NETKIND_PIPE) of the deliverable.
    CVXCLIENT(short nBase, VodexCore::VODEXNOTIFMANAGERINTF* notif, short kind, PFNMANAGER manager);
    ~CVXCLIENT() override;

    VodexCore::VODEXIMPLMANAGER* GetImplManager() override;
    short Connect(const char* path) override;
    void BaseRestore() override;
    short Init(HINSTANCE hInst, short resId) override;
    short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) override;
    short Open(const char* path, short mode) override;
    short ReadCreatMode() override { return GetCreatMode(); }
    void ICache(short mode) override {}
    short Ferme() override;

    // Records, vracs and indexes.
    short ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi) override;
    short TestKey(short index, void* image) override;
    short ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    void WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid,
                     uint32_t creator) override;
    uint16_t UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator) override;
    void DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator) override;
    void LitVrac(short vrac, short len, void* buffer) override;
    void EcritVrac(short vrac, short len, const void* buffer) override;
    bool IsVracStored(short vrac) override;
    uint32_t GetBaseFree() override;
    void SetBaseLen(uint32_t len) override;
    void SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq) override;
    short GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner) override;
    short LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    void GetNbElem(short file, short index, uint32_t* count) override;
    short Count(short index, uint32_t recA, uint32_t recB, uint32_t* count) override;
    void LastFirst(short index, uint32_t rec, short* flags) override;
    short GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                      int32_t* fi) override;
    void NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                  uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex) override;
    void AddIndex(short index, uint32_t rec, void* image, const void* key) override;
    void DisposeIndex(short index) override;

    // Sharing, locks, notices, users and messages.
    void SetBaseMode(short mode) override;
    short GetUserNb() override;
    void LockFile(short file, short mode) override;
    void UnLockFile(short file, short mode) override;
    void LockRecord(short file, short mode, uint32_t rec) override;
    void UnLockRecord(short file, short mode, uint32_t rec) override;
    void LockVrac(short vrac, short mode) override;
    void UnLockVrac(short vrac, short mode) override;
    short IsFileLockDl(short file) override;
    short IsFileLockMo(short file) override;
    short IsRecLockMo(short file, uint32_t rec) override;
    void Notify(short number, short code, short wParam, short scope, int32_t lParam) override;
    short Poll() override;
    uint32_t GetModif() override;
    void GetUserName(char* text) override;
    void RegisterFile(short file) override;
    void UnRegisterFile(short file) override;
    void RegisterUser() override;
    void UnRegisterUser() override;
    void RegisterMessage() override;
    void UnRegisterMessage() override;
    void SendMessage(short user, const char* text) override;
    short ReceiveMessage(short* sender, char* text) override;
    void GetUserIDName(short user, char* text) override;
    void GetUserConnected(short* count, short* users) override;
    void GetUserDesc(short user, tagUSERDESC* desc) override;
    void GetFileLockDesc(short selector, tagFILELOCKDESC* desc) override;

    // Temporary files, size, descriptions, links and replication.
    void NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                 short* firstIndex) override;
    void DisposeFile(short file) override;
    uint32_t WalkTree(short index) override;
    uint32_t GetBaseLen() override;
    void SetGrowSize(uint32_t size) override;
    uint32_t GetGrowSize() override;
    void GetRecordProt(short file, uint32_t rec, short* prot) override;
    void SetRecordProt(short file, uint32_t rec, short prot) override;
    void ChangeDesc(short file, short n, const tagDEFAUXFIELD* fields) override;
    short GetAuxData(short file, uint32_t rec, void* buffer) override;
    void SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator) override;
    void GetServeurDesc(char* text) override;
    short IsRecInIndex(short index, uint32_t rec) override;
    short IsRecIndexModified(short index, uint32_t rec) override;
    short IsValidPos(short file, uint32_t rec) override;
    void GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                               uint32_t* stamp) override;
    void SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                               uint32_t stamp) override;
    void BaseReplicate() override;
    uint32_t GetBaseReplication() override;
    void SetBaseReplication(uint32_t stamp) override;
    void SetBaseLink(uint32_t key, const char* path) override;
    short GetBaseLink(uint32_t key, char* path) override;
    short GetBaseLinkNb() override;
    short GetBaseLinkInd(short n, uint32_t* key, char* path) override;
    void SetAuxFieldFormule(short file, short n, const char* text) override;
    void GetAuxFieldFormule(short file, short n, char* text) override;
    void SetAuxCreator(short file, short n, uint32_t creator) override;
    void SetBaseGUID(const GUID& guid) override;
    short SetSite(const GUID& site, const char* name) override;
    void RmvSite(const GUID& site) override;
    short SetAbonnement(short article, const GUID& site, int32_t stamp) override;
    void RmvAbonnement(short article, const GUID& site) override;
    short GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry) override;
    void AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry) override;
    void AddRmvLog(short file, const tagVXLOGENTRY& entry) override;
    short IsSynchronize(short file, uint32_t rec) override;
    void Synchronize(short file, uint32_t rec, const GUID* guid) override;
    void SynchroFileBegin(short file) override;
    void SynchroFileEnd(short file) override;
    void SynchroBeginIntegration(const GUID& site) override;
    void SynchroEndIntegration() override;
    void SynchroBeginExtraction(const GUID& site, short nArticles, const short* articles) override;
    void SynchroEndExtraction(bool abandon) override;
    uint32_t ReadExternalIdentifiant(short file, const void* ident) override;
    short LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) override;
    short LogNext(uint32_t* cursor, tagVXLOGENTRY* entry) override;
    short RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) override;
    short RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry) override;
    void PurgeLog(uint16_t date) override;
    void UnSynchronize() override;

    // The server holds temporary files and indexes: nothing to do here.
    short TmpIndexCreate(short slot, short arg) override { return 0; }
    short TmpIndexDispose(short slot) override { return 0; }
    short TmpFileCreate(short nFields, const tagDEFSQLFIELD* fields, short slot, short nIndex,
                        const tagDEFFILEINDEX* indexes) override
    {
        return 0;
    }
    short TmpFileDispose(short slot) override { return 0; }

    // ---- the request exchange (also for the tests) ---------------------------

    // Reads one reply record's fixed part (size bytes with the header); the
    // rest of its payload stays on the connection.
    void ReadReply(CREPLY& reply, unsigned size);
    // The reply of the request just sent, waiting while the server says the
    // request waits (-2703, -2712), with the cancel request when asked.
    void WaitReply(CREPLY& reply, unsigned size);
    NETCONNECTION* Connection() const { return m_conn; }
    // The connection of a base whose connect the test made itself.
    void AttachConnection(NETCONNECTION* conn);
    // Bytes of the reply's payload behind its fixed part of `size` bytes.
    static unsigned Rest(const CREPLY& reply, unsigned size);
    // The connection count of the connect request: the connections this
    // back-end holds open in the process, this one included.
    static int OpenConnections();

private:
    // Sends a request: the fixed part, then `len` bytes of variable part.
    void Send(CREQUEST& req, const void* var = nullptr, unsigned len = 0);
    // Send, WaitReply of `size` bytes, status raised (0 and 1 pass); returns it.
    short Exchange(CREQUEST& req, CREPLY& reply, unsigned size, const void* var = nullptr, unsigned len = 0);
    // Reads `len` bytes of variable part into at most `room` bytes of `out`;
    // more than `room` is drained and fails the call, the connection counted
    // as failed.
    void ReadVar(void* out, unsigned len, unsigned room);
    void Drain(unsigned len);
    // Before reading `need` bytes of records that follow a reply (the aux
    // tables of 54, the subscriptions of 99): a server may count them in
    // the reply's payload or send them behind it; any other length fails
    // the call, what it announced drained.
    void CheckFollowing(unsigned rest, unsigned need);
    // A simple request with 16-bit fields and a fixed reply; returns the status.
    short Simple(uint16_t op, std::initializer_list<uint16_t> fields, CREPLY& reply, unsigned size);
    void Raise(short code);
    short ReadRecord(uint16_t op, short index, void* buffer, const tagTMARQUEUR* from, tagTMARQUEUR* marq,
                     int32_t* fi, uint32_t extra, bool hasExtra);
    void ReadDescription();
    void ReadAuxTables(unsigned rest);
    short LogWalk(uint16_t op, const uint32_t* from, uint32_t* cursor, tagVXLOGENTRY* entry);
    short BaseFromPath(const char* path, char* server);

    NETCONNECTION* m_conn = nullptr;
    char m_szUserName[34] = {};
    char m_szServerDir[VX_PATHLEN] = {};
    int32_t m_bServerGone = 0;
    short m_nKind;
    PFNMANAGER m_manager;
};

// Copies a text field of a reply, converted to the application's set when
// asked. A field without its zero is not a reply to trust: the connection
// counts a failure and the call fails.
void TakeText(NETCONNECTION* conn, const uint8_t* from, unsigned size, char* out, bool convert);

// Network user name under which the station uses the server of a path
// (at most 33 characters); 0 or -e-3000.
short NetGetUserName(const char* path, char* name);

} // namespace VodexCore::VodexClient
