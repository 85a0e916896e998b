// VodexRel::CVXSQL: the engine object of a base kept in a database of its
// own on the server. The engine interface makes one per base number through
// the back-end's factory, asks Connect whether it serves a base file, calls
// Init, then Create or Open, every operation through the virtual slots of
// CVODEX, and Ferme. The object owns the one connection of the open base and
// the SQL description built at Init.
//
// The base file is a small profile file (at most 10000 bytes) whose section
// "VODEX" names the data source ("ServeurSQL"), the creator ("Createur") and
// the base type ("Type").
//
// The operations live one concern a file: vxsqlbase.cpp the life cycle and
// size, vxsqlschema.cpp the schema checks and SQL-built temporary objects,
// vxsqlread.cpp the reads, vxsqlwrite.cpp the writes and vracs,
// vxsqlcount.cpp counts and ranks, vxsqltmpindex.cpp the temporary indexes,
// vxsqltemp.cpp the server side of temporary files and indexes,
// vxsqlmode.cpp the base mode and the lock operations, vxsqllocks.cpp the
// lock counts and the server's lock procedures, vxsqlbook.cpp the write
// bookkeeping, vxsqlshared.cpp the operations of sharing, users, free
// fields and replication, sqldescchange.cpp the description change of open
// mode 9.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vodex/core/vodex.h"
#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqlschema.h"

namespace VodexCore::VodexRel {

// The base file's limit: a larger file is no base file of this back-end.
constexpr uint32_t SQL_BASEFILE_MAX = 10000;
// The generation of the server objects this back-end makes and serves.
constexpr int32_t SQL_SERVER_VERSION = 0x30001;
// The version of the header of a base initialised without its description.
constexpr uint32_t SQL_BARE_DESC_VERSION = 0x60000;
// Create on a type that the database holds already: the system's "file
// exists" error.
constexpr short SQLERR_BASEEXISTS = -3000 - ERROR_FILE_EXISTS;

// The generations of server objects a base may hold.
bool IsValidSchemaVersion(int32_t version);

// A file's cursor: the rows of its last index walk.
struct tagSQLCURSOR {
    int16_t nIndex = -1;
    int16_t nFile = 0;
    CADORECORDSET rows;
    int32_t bOpen = 0;
};

// This connection's counts of the locks of one file, per mode: shared (0),
// exclusive (1), modify (3), delete (2), in that order.
struct tagSQLFILELOCKS {
    uint16_t count[4] = {};
};

// A locked record: its mark, its modify and read counts, its file.
struct tagSQLRECLOCK {
    int32_t nMarq = 0;
    uint16_t nModify = 0;
    uint16_t nRead = 0;
    int16_t nFile = 0;
};

class CVXSQL : public VodexCore::CVODEX {
    friend struct SQLRECORDACCESS; // the record operations reach the cursors and temporary tables
public:
    CVXSQL(short nBase, VodexCore::VODEXNOTIFMANAGERINTF* notif);
    ~CVXSQL() override;

    // ---- identity and server objects (vxsqlbase.cpp, vxsqlschema.cpp)
    VodexCore::VODEXIMPLMANAGER* GetImplManager() override;
    short GetDatabaseType() override { return 1; }
    void GetServeur(char* text) override;
    void GetDataBase(char* text) override;
    void SqlNewIndex(short file, short nParts, const tagDEFSSINDEX* parts, VodexSQL::CVXCOMMAND& cmd,
                     short* index) override;
    void SqlNewFile(short nFields, const tagDEFSQLFIELD* fields, short nIndex, const tagDEFFILEINDEX* indexes,
                    VodexSQL::CVXCOMMAND& cmd, short* indexNumbers, short* file) override;
    void SqlGetIndexName(short index, char* text) override;
    void SqlGetFileName(short file, char* text) override;
    short ValidateSqlSysSchema() override;
    short ValidateSqlFileSchema(short file) override;
    short ValidateSqlVracSchema(short vrac) override;
    // These four and IndexSqlDelete cover the whole base (the number is not
    // used) and refuse a shared base with -2702.
    void ContrainteSqlCreate(short) override;
    void ContrainteSqlDelete(short) override;
    void ContrainteSqlUpdateLink(short) override;
    void IndexSqlCreate(short) override;
    void IndexSqlDelete(short) override;

    // ---- life cycle (vxsqlbase.cpp)
    short Connect(const char* path) override;
    short Init(HINSTANCE hInst, short resId) override;
    short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) override;
    short Open(const char* path, short mode) override;
    // 1 when the base's row has a nonzero VX_Mono.
    short ReadCreatMode() override;
    void ICache(short) override {}
    short Ferme() override;
    uint32_t GetBaseFree() override;
    void SetBaseLen(uint32_t len) override;
    void Free() override;

    // ---- reads (vxsqlread.cpp)
    short ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi) override;
    short TestKey(short index, void* image) override;
    short ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    void SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq) override;
    short GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner) override;

    // ---- writes and vracs (vxsqlwrite.cpp)
    void WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid,
                     uint32_t creator) override;
    uint16_t UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator) override;
    void DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator) override;
    void LitVrac(short vrac, short len, void* buffer) override;
    void EcritVrac(short vrac, short len, const void* buffer) override;
    bool IsVracStored(short vrac) override;

    // ---- counts, ranks and relative reads (vxsqlcount.cpp)
    short LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override;
    void GetNbElem(short file, short index, uint32_t* count) override;
    short Count(short index, uint32_t recA, uint32_t recB, uint32_t* count) override;
    void LastFirst(short index, uint32_t rec, short* flags) override;
    short GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                      int32_t* fi) override;

    // ---- temporary indexes (vxsqltmpindex.cpp)
    void NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                  uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex) override;
    void AddIndex(short index, uint32_t rec, void* image, const void* key) override;
    void DisposeIndex(short index) override;

    // ---- base mode and locks (vxsqlmode.cpp)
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

    // ---- notices and messages (vxsqlnotify.cpp), users (vxsqlusers.cpp),
    // stamps and protection (vxsqlstamps.cpp), free-field structure
    // (vxsqlfreefields.cpp), replication number and links (vxsqllinks.cpp),
    // sites and subscriptions (vxsqlreplsites.cpp), free-field values
    // and formulas (vxsqlauxdata.cpp);
    // replication log (vxsqlrepllog.cpp), synchronisation runs
    // (vxsqlsync.cpp)
    void Notify(short number, short code, short wParam, short scope, int32_t lParam) override;
    short Poll() override;
    uint32_t GetModif() override;
    void GetUserName(char* text) override;
    void NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                 short* firstIndex) override;
    void DisposeFile(short file) override;
    void RegisterFile(short file) override;
    void UnRegisterFile(short file) override;
    uint32_t WalkTree(short index) override;
    uint32_t GetBaseLen() override;
    void SetGrowSize(uint32_t) override {}
    uint32_t GetGrowSize() override { return 0; }
    void GetRecordProt(short file, uint32_t rec, short* prot) override;
    void SetRecordProt(short file, uint32_t rec, short prot) override;
    void ChangeDesc(short file, short n, const tagDEFAUXFIELD* fields) override;
    short GetAuxData(short file, uint32_t rec, void* buffer) override;
    void SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator) override;
    void GetServeurDesc(char* text) override;
    void RegisterUser() override;
    void UnRegisterUser() override;
    void RegisterMessage() override;
    void UnRegisterMessage() override;
    void SendMessage(short user, const char* text) override;
    short ReceiveMessage(short* sender, char* text) override;
    void GetUserIDName(short user, char* text) override;
    void GetUserConnected(short* count, short* users) override;
    void GetUserDesc(short user, tagUSERDESC* desc) override;
    short IsRecInIndex(short index, uint32_t rec) override;
    short IsRecIndexModified(short index, uint32_t rec) override;
    void GetFileLockDesc(short selector, tagFILELOCKDESC* desc) override;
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

    // ---- server side of temporary files and indexes (vxsqltemp.cpp)
    short TmpIndexCreate(short slot, short arg) override;
    short TmpIndexDispose(short slot) override;
    short TmpFileCreate(short nFields, const tagDEFSQLFIELD* fields, short slot, short nIndex,
                        const tagDEFFILEINDEX* indexes) override;
    short TmpFileDispose(short slot) override;

    void GetAuxFieldName(const char* name, char* out) override;

    // The slot the class adds: releases the locks, ends the session, frees
    // the temporary objects and the tables; the first error code.
    virtual short Disconnect();

    // ---- what the operations of every file share

    CADOCONNECTION& Connection() { return m_conn; }
    const SQLDESCRIPTION& SqlDesc() const { return m_sqlDesc; }
    // The statement buffer (SQL_STATEMENT_SIZE bytes), made by Init.
    char* Statement();
    // Where the server's error texts go: the base's message procedure, one
    // message SQLMSG_ERRORTEXT per text (kind 1, the text's address as
    // lParam).
    const SQLERRORSINK& ErrorSink() const { return m_sink; }
    // Told of every statement of the base's connections, those that Create
    // and Open make included.
    void SetStatementHook(PFNADOSTATEMENT hook, void* context);
    // TranslateSqlError on this base's connection and sink.
    short Translate(short code);
    const char* TypeText() const { return m_szType; }
    const char* CreatorText() const { return m_szCreator; }
    bool IsOpenDone() const { return m_bOpenDone != 0; }
    int32_t ReplicationCounter() const { return m_nReplication; }

    // ---- file, record and vrac locks (vxsqllocks.cpp)
    void SqlLockFile(short file, short mode);
    void SqlUnLockFile(short file, short mode);
    void SqlLockRecord(int32_t marq, short file, short mode);
    void SqlUnLockRecord(int32_t marq, short file, short mode);
    void SqlLockVrac(short vrac);
    void SqlUnLockVrac(short vrac);
    int32_t SqlIsFileLocked(short file, short mode);
    int32_t SqlIsRecordLocked(int32_t marq, short file);
    // This connection's count of a file lock mode (0 for another mode).
    uint16_t GetFileLockCount(short file, short mode) const;
    uint16_t GetVracLockCount(short vrac) const;
    // The entry of a locked record, null when none.
    const tagSQLRECLOCK* FindRecordLock(int32_t marq, short file) const;
    void SizeLockCounts();
    void ReleaseAllLocks();

    // The shared file lock held around a read or a lock request, unless
    // this connection holds the file exclusively or the file is temporary.
    class CSHAREDLOCK {
    public:
        CSHAREDLOCK(CVXSQL& base, short file);
        ~CSHAREDLOCK();
        CSHAREDLOCK(const CSHAREDLOCK&) = delete;
        CSHAREDLOCK& operator=(const CSHAREDLOCK&) = delete;

    private:
        CVXSQL& m_base;
        short m_file;
        bool m_held = false;
    };

    // ---- write bookkeeping (vxsqlbook.cpp)

    // Numbers the counter fields of an image that hold 0 before an insert;
    // `changed`, when given, receives the counter columns. Answers 0, or the
    // translated code the insert must act on: -2703 (a lock waited for) or
    // 1205 (a deadlock, the transaction it ran in ended).
    short NumberCounters(short file, void* image, std::vector<bool>* changed);
    // The base-mode bracket of the operations that change replication
    // state: a base that is not shared runs them in shared mode and goes
    // back to its modes at the end; a shared base is left alone (another
    // station may be connected to it). Keep copies the saved modes aside for
    // a nested bracket; Restore goes back to that copy.
    void EnterSyncMode();
    void LeaveSyncMode();
    void KeepSyncMode();
    void RestoreSyncMode();
    // Enter at construction, Leave at destruction on every path.
    class CSYNCMODE {
    public:
        explicit CSYNCMODE(CVXSQL& base) : m_base(base) { m_base.EnterSyncMode(); }
        ~CSYNCMODE();
        CSYNCMODE(const CSYNCMODE&) = delete;
        CSYNCMODE& operator=(const CSYNCMODE&) = delete;

    private:
        CVXSQL& m_base;
    };

    // ---- replication log of the writes (vxsqllog.cpp)

    // The key of the file's external-identifier index from an image (the
    // stored row of the mark when none), zero-filled to 32 bytes.
    void ComputeExternalIdentifier(short file, int32_t mark, const void* image, uint8_t identifier[32]);
    int32_t CountLogEntries(short file, int32_t mark);
    // After a write to a file that takes part in synchronisation: an entry
    // already logged only takes this writer's site and creator.
    void LogInsert(short file, int32_t mark, const void* image, uint32_t creator, const GUID* site);
    void LogUpdate(short file, int32_t mark, const void* image, uint32_t creator);
    // `identifier` computed before the delete.
    void LogDelete(short file, int32_t mark, uint32_t creator, const uint8_t identifier[32]);
    // The base's replication counter plus one, kept in the object.
    void IncrementReplicationCounter();
    // Removes in one transaction what every subscriber has received.
    void PurgeReplicationLog();
    // The bytes of an identifier in the file's log rows: the length of its
    // external-identifier key as the triggers write it, 0 when the file has
    // none (its rows hold 32 bytes: a GUID and 16 zeros).
    size_t LogIdentifierLength(short file) const;
    // The file of a log row's table name, -1 when it is no file of the base.
    short FileOfLogTable(const char* table) const;

protected:
    // The base's row of vxSysTable.
    struct tagSQLSYSROW {
        char creator[5] = {};
        int32_t engineVersion = 0;
        int32_t descVersion = 0;
        int32_t schemaVersion = 0;
    };

    // Sets the open mode, creation mode and multi-user flag after a
    // single-user write.
    void ApplyBaseMode(short mode);
    // The description of the module's set for a type and a creator, its SQL
    // descriptors and whether it carries application texts.
    void LoadDescription(uint32_t type, uint32_t creator);
    // Writes a base mode and takes back the modes saved with it.
    void ReturnToModes(short mode, short creatMode);
    void OpenSteps(const char* path, short mode, bool& connected, bool& entered);
    // The generation of the server's procedures (VX_Version).
    int32_t ReadProcVersion();
    // False when the database has no row for the base type.
    bool ReadSysRow(tagSQLSYSROW& row);
    // The base's procedures, tables and row.
    void DropBaseSchema();
    // The replication counter and the base's GUID from its row; the sites
    // and subscriptions into the engine's tables.
    void ReadReplicationState();
    void LoadSites();
    void LoadSubscriptions();
    // The application constraints of a file and its link procedures.
    bool FileConstraintsExist(short file);
    // Brings objects older than this back-end's up to date (all of them when
    // asked); -2001 unless the description is the base's.
    void UpgradeServerObjects(int32_t baseDescVersion, int32_t procVersion, int32_t rowVersion,
                              int32_t trigVersion, bool all);
    // ---- description change of open mode 9 (sqldescchange.cpp)
    // Asks the application for the base's next description (message 16);
    // false when it answers none. Otherwise the base is moved to it: its
    // objects taken down, the migration script run, the new versions
    // written, the base opened again on the new description (the open that
    // finishes Open's steps) and its objects built. Raises a failure.
    bool ChangeSqlDescription();
    // Runs the "SQLSTR" script in one transaction, batch by batch.
    void RunMigrationScript(HINSTANCE module, short script);
    // The tables and the primary keys of the description that the database
    // does not hold yet.
    void CreateMissingTables(const SQLPROGRESS& progress);
    // The objects of the description of the kinds in `kinds` (SQLOBJKIND)
    // that exist, dropped.
    void DropSqlObjects(unsigned kinds);
    // The objects of the description of the kinds in `kinds` (SQLOBJKIND),
    // each made again whether or not it exists: what exists is dropped
    // first where the server would refuse it twice.
    void MakeSqlObjects(unsigned kinds, const SQLPROGRESS& progress);
    // The table name of a file or a temporary file; null when none.
    const char* TableName(short file) const;
    const char* VracTableName(short vrac) const;

    CADOCONNECTION m_conn;
    SQLDESCRIPTION m_sqlDesc;
    std::vector<tagSQLTABLE> m_tmpFileTables; // temporary files' tables
    int16_t m_tmpFileWords[2] = {};
    std::vector<tagSQLINDEX> m_tmpIndexSql; // temporary indexes' SQL names and flags
    int16_t m_tmpIndexWords[2] = {};
    std::unique_ptr<char[]> m_statement;
    char m_szServer[256] = {};
    char m_szNetwork[256] = {};
    std::vector<tagSQLFILELOCKS> m_fileLocks;
    std::vector<uint16_t> m_vracLocks;
    std::vector<tagSQLRECLOCK> m_recLocks;
    int16_t m_nSyncMode[2] = {};  // open modes saved by the bracket
    int16_t m_nSyncCreat[2] = {}; // and the creation modes
    char m_szType[5] = {};
    char m_szCreator[5] = {};
    int32_t m_bAppTexts = 0;
    int32_t m_nAppTextVersion = 0;
    int32_t m_bAppTriggersOn = 1;
    std::vector<tagSQLCURSOR> m_cursors;
    std::vector<tagSQLCURSOR> m_tmpCursors;
    int32_t m_bConstraintsChecked = 1;
    int32_t m_bOpenDone = 0;
    int32_t m_nReplication = 0;
    int32_t m_nDescVersion = 0;
    SQLERRORSINK m_sink;
    PFNADOSTATEMENT m_hook = nullptr;
    void* m_hookContext = nullptr;
    // A new connection object, the statement hook attached.
    void NewConnection();

    // ---- notices, messages and users between stations
    // How often this session registered for each file's notices (temporary
    // files after the base's), for messages and for the user list.
    std::vector<uint16_t> m_regFiles;
    uint16_t m_nRegMessage = 0;
    uint16_t m_nRegUser = 0;
    uint16_t& RegisteredFile(short file);
    // Runs a notice or user procedure of a string, with a table name when
    // given; the translated code.
    short RunProcedure(short number, const char* table);
    // Runs the statement buffer and reads its first column's text, trailing
    // blanks cut (empty without a row).
    void ReadFirstText(char* text, size_t size);
    // A text command on the statement buffer (vxsqlstamps.cpp).
    CADOCOMMAND StatementCommand();
    // The table of a file or temporary file; -2426 when there is none.
    const char* KnownTable(short file);
    // An ALTER TABLE text of three texts run at once (vxsqlfreefields.cpp).
    void RunAlter(const char* format, const char* table, const char* column, const char* clause);
    // Whether a text command finds a row (vxsqlreplsites.cpp).
    bool RowExists(CADOCOMMAND& cmd);
    // A file's free fields as the columns of their data block
    // (vxsqlauxdata.cpp).
    tagSQLTABLE AuxColumns(short file) const;
    // The description of a free field that keeps a formula; -2430 when the
    // description version keeps none or the field is unknown.
    tagDEFAUXFIELDDESC FormulaField(short file, short n);
    // -2702 while the base is shared.
    void RefuseShared();
    // The first log entry of a file of the base that a walk's statement
    // (string `number`) gives from the cursor's position on; the cursor then
    // names the position after it. 1 at the end.
    short LogStep(short number, uint32_t* cursor, tagVXLOGENTRY* entry);
    // The site a write's log entry names: the synchronisation's site while
    // the file takes part in one, so that what a site sent is not sent back
    // to it; the base itself otherwise.
    GUID LogSite(short file) const;
    // The log's entry of a record re-stamped; false when there is none.
    bool RestampLogEntry(short file, int32_t mark, uint32_t creator);
    void InsertLogEntry(short operation, short file, int32_t mark, uint32_t creator,
                        const uint8_t identifier[32]);
};

} // namespace VodexCore::VodexRel
