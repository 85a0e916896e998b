// The engine object of a base on the server: construction, the base file,
// creation, opening and closing, and the base's size.
//
// What the life cycle keeps true:
//  1. A base is open exactly while its connection is: Open opens it and
//     every failure of Open ends it (Disconnect); Ferme ends it whatever
//     failed before.
//  2. VX_Mono is reset at Ferme only by the session that set it, which is
//     the session whose creation mode is 0 while its open mode is not.
//  3. A failed Create leaves nothing it made: the database when it made it,
//     else the base's objects and row, and the base file.
#include <cctype>
#include <cstring>
#include <string>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "vodex/core/description_set.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqldatabase.h"
#include "vodex/sql/sqlfreefields.h"
#include "vodex/sql/sqlimpl.h"
#include "vodex/sql/sqlmessages.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/sqltriggers.h"
#include "vodex/sql/sqlupgrade.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

constexpr const char* REG_KEY = "Software\\Quor\\Vodex";
constexpr const char* SECTION = "VODEX";

void ReadRegistryText(HKEY key, const char* value, char* out, DWORD size)
{
    DWORD type = 0, len = size - 1;
    if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(out), &len) != ERROR_SUCCESS ||
        type != REG_SZ)
        len = 0;
    out[len < size ? len : size - 1] = 0;
}

// A four-character code as text, its first character the high byte.
void CodeText(uint32_t code, char* out)
{
    for (int i = 0; i < 4; ++i) out[i] = char(code >> (24 - 8 * i));
    out[4] = 0;
}

uint32_t TextCode(const char* text)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | uint8_t(text[i]);
    return code;
}

// The base type is bound in every statement, but it also names procedures
// and the server's objects: four letters or digits, nothing else.
bool IsPlainCode(const char* text)
{
    if (std::strlen(text) != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// A profile value into out (size bytes with the zero); false when empty.
bool ReadProfile(const char* path, const char* key, char* out, DWORD size)
{
    return GetPrivateProfileStringA(SECTION, key, "", out, size, path) > 0;
}

void WriteProfile(const char* path, const char* key, const char* value)
{
    if (!WritePrivateProfileStringA(SECTION, key, value, path)) FailLastError(0);
}

} // namespace

CVXSQL::CVXSQL(short nBase, VodexCore::VODEXNOTIFMANAGERINTF* notif) : CVODEX(nBase, notif)
{
    m_nAccMode = VXACCMODE_SQL;
    m_sink = [this](const char* text) {
        CallMessProc(1, SQLMSG_ERRORTEXT, 0, 0, reinterpret_cast<intptr_t>(text), 0, 0);
    };
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, REG_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadRegistryText(key, "ServeurSQL", m_szServer, sizeof m_szServer);
        ReadRegistryText(key, "Reseau", m_szNetwork, sizeof m_szNetwork);
        RegCloseKey(key);
    }
}

CVXSQL::~CVXSQL()
{
    try {
        if (m_conn.IsOpen()) Disconnect();
        Free();
    } catch (...) {
        // A destructor reports nothing: the connection goes with the object.
    }
}

VodexCore::VODEXIMPLMANAGER* CVXSQL::GetImplManager()
{
    return VodexImplSQL::VODEXIMPLMANAGER::GetInstance();
}

void CVXSQL::GetServeur(char* text)
{
    std::strcpy(text, m_szServer);
}

void CVXSQL::GetDataBase(char* text)
{
    std::string name = GetDatabaseName(m_szPath);
    std::strncpy(text, name.c_str(), VX_PATHLEN - 1);
    text[VX_PATHLEN - 1] = 0;
}

char* CVXSQL::Statement()
{
    if (!m_statement) m_statement = NewStatementBuffer();
    return m_statement.get();
}

void CVXSQL::SetStatementHook(PFNADOSTATEMENT hook, void* context)
{
    m_hook = hook;
    m_hookContext = context;
    if (m_conn.GetObject()) m_conn.SetStatementHook(hook, context);
}

void CVXSQL::NewConnection()
{
    m_conn = CADOCONNECTION();
    m_conn.Create();
    m_conn.SetCommandTimeout(0);
    if (m_hook) m_conn.SetStatementHook(m_hook, m_hookContext);
}

short CVXSQL::Translate(short code)
{
    return TranslateSqlError(m_conn, code, m_sink);
}

void CVXSQL::Free()
{
    CVODEX::Free();
    m_statement.reset();
}

// ---- the base file ----------------------------------------------------------------------

short CVXSQL::Connect(const char* path)
{
    if (!path || !*path) return m_szServer[0] ? 0 : 1;
    // Stations opening the base at once read this file together: its size
    // is asked without opening it (an open for the size would be exclusive).
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &info) || info.nFileSizeHigh != 0 ||
        info.nFileSizeLow > SQL_BASEFILE_MAX)
        return 1;
    char server[256] = {}, creator[8] = {}, type[8] = {};
    if (!ReadProfile(path, "ServeurSQL", server, sizeof server) ||
        !ReadProfile(path, "Createur", creator, sizeof creator) ||
        !ReadProfile(path, "Type", type, sizeof type))
        return 1;
    if (!IsPlainCode(type)) return 1;
    std::strcpy(m_szServer, server);
    std::memcpy(m_szCreator, creator, 4);
    m_szCreator[4] = 0;
    std::memcpy(m_szType, type, 4);
    m_szType[4] = 0;
    return 0;
}

// ---- Init ---------------------------------------------------------------------------------

short CVXSQL::Init(HINSTANCE hInst, short resId)
{
    return GXCore::Boundary([&] {
        SetDescModule(hInst);
        m_nResId = resId;
        m_bAppTexts = 0;
        m_nAppTextVersion = 0;
        try {
            if (resId)
                LoadDescription(TextCode(m_szType), TextCode(m_szCreator));
            else
                m_desc.CreateHeaderOnly(SQL_BARE_DESC_VERSION, TextCode(m_szType), TextCode(m_szCreator));
            m_statement = NewStatementBuffer();
        } catch (...) {
            m_sqlDesc.Clear();
            CVODEX::Free();
            m_statement.reset();
            throw;
        }
    });
}

void CVXSQL::LoadDescription(uint32_t type, uint32_t creator)
{
    DESCRES res = LoadDescResource(m_hInstance, WORD(m_nResId), "VDXB");
    // A size the header takes: the server decides how large the database grows.
    m_desc.CreateFromResource(res.data, res.size, type, creator, 1u << 30, GetApplIntfVersion());
    DescriptionLoaded();
    long version = 0;
    if (VXQ_ResGetSqlVers(m_hInstance, m_nResId, &version) == 0 && version != 0) {
        m_bAppTexts = 1;
        m_nAppTextVersion = int32_t(version);
    }
    if (short r = m_sqlDesc.Build(m_hInstance, m_nResId, long(m_desc.GetVersion()))) Fail(r, 0);
}

// ---- Create ------------------------------------------------------------------------------

int32_t CVXSQL::ReadProcVersion()
{
    CADORECORDSET rows;
    FormatStatement(Statement(), 3234);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    return FirstLong(rows);
}

bool CVXSQL::ReadSysRow(tagSQLSYSROW& row)
{
    if (!TableExists(m_conn, "vxSysTable", m_sink)) return false;
    CADOCOMMAND cmd = TextCommand(m_conn, 3108);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) return false;
    CADOFIELDS fields = rows.GetFields();
    char creator[8] = {};
    fields.GetItem(0).GetText(creator, sizeof creator);
    std::memcpy(row.creator, creator, 4);
    fields.GetItem(1).GetNumericLong(&row.engineVersion);
    fields.GetItem(2).GetNumericLong(&row.descVersion);
    fields.GetItem(3).GetNumericLong(&row.schemaVersion);
    return true;
}

void CVXSQL::DropBaseSchema()
{
    DropNavigationProcedures(m_conn, m_sqlDesc, m_sink);
    DropLinkProcedures(m_conn, int32_t(TextCode(m_szType)), m_sink);
    for (const tagSQLTABLE& t : m_sqlDesc.Vracs()) DropTable(m_conn, t.szName, m_sink);
    for (const tagSQLTABLE& t : m_sqlDesc.Files()) DropTable(m_conn, t.szName, m_sink);
    if (TableExists(m_conn, "vxSysTable", m_sink)) {
        CADOCOMMAND cmd = TextCommand(m_conn, 3227);
        BindText(cmd, m_szType);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    }
}

short CVXSQL::Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t)
{
    bool dbCreated = false, fileMade = false, schemaMade = false;
    GXCore::FAILINFO fail;
    const short r = GXCore::Boundary(fail, [&] {
        CodeText(type, m_szType);
        CodeText(creator, m_szCreator);
        if (!IsPlainCode(m_szType)) Fail(VXERR_BADVERSION, 0);
        if (m_nResId) LoadDescription(type, creator);
        size_t n = path ? strnlen(path, VX_PATHLEN) : 0;
        if (n == 0 || n >= size_t(VX_PATHLEN)) Fail(-3206, 0);
        std::memcpy(m_szPath, path, n + 1);
        NewConnection();
        const std::string database = GetDatabaseName(m_szPath);
        dbCreated = CreateDatabaseIfMissing(m_conn, m_szServer, database.c_str());
        // The connection was made again there.
        if (m_hook) m_conn.SetStatementHook(m_hook, m_hookContext);
        if (ProcedureExists(m_conn, "VX_Version", m_sink)) {
            const int32_t version = ReadProcVersion();
            if (version < SQL_SERVER_VERSION) Fail(VXERR_SQLNOTUPTODATE, 0);
            if (version > SQL_SERVER_VERSION) Fail(VXERR_SQLBADVERSION, 0);
        }
        tagSQLSYSROW row;
        if (ReadSysRow(row)) Fail(SQLERR_BASEEXISTS, 0);

        if (short e = FileCreate(m_szPath, type, creator)) Fail(e, 0);
        fileMade = true;
        WriteProfile(m_szPath, "ServeurSQL", m_szServer);
        WriteProfile(m_szPath, "Createur", m_szCreator);
        WriteProfile(m_szPath, "Type", m_szType);

        CreateSystemTables(m_conn, m_sink);
        InsertSysTableRow(m_conn, int32_t(m_desc.GetVersion()), int32_t(m_desc.GetDescVersion()),
                          int32_t(creator), int32_t(type), SQL_SERVER_VERSION, m_nAppTextVersion, m_sink);
        schemaMade = true;
        InstallSystemProcedures(m_conn, m_sink);
        if (!FunctionExists(m_conn, "VX_Version", m_sink)) {
            FormatStatement(Statement(), 3233, int(SQL_SERVER_VERSION));
            RunStatement(m_conn, Statement(), m_sink);
        }
        InstallKeyFunctions(m_conn, m_sink);
        const SQLPROGRESS progress = [this] {
            ProgressStep(0, VXPROC_CREATE);
            return false;
        };
        CreateFileTables(m_conn, m_sqlDesc, m_sink, progress);
        CreateVracTables(m_conn, m_sqlDesc, m_sink, progress);
        CreatePrimaryKeys(m_conn, m_sqlDesc, m_sink, progress);
        CreateIndexes(m_conn, m_sqlDesc, m_sink, progress);
        const SQLCONSTRAINTSOURCE source{m_hInstance, m_nResId, int32_t(type)};
        CreateApplicationConstraints(m_conn, m_sqlDesc, source, m_sink, progress);
        CreateNavigationProcedures(m_conn, m_sqlDesc, m_sink);
        CreateTableTriggers(m_conn, m_sqlDesc, m_szType, m_sink);
        CreateApplicationTriggers(m_conn, m_sqlDesc, m_hInstance, m_nResId, m_sink);
        RegisterServerMessages(m_conn, m_hInstance, m_nResId, m_sink);
        CreateLinkProcedures(m_conn, m_sqlDesc, source, m_sink);
        RunLinkProcedures(m_conn, int32_t(type), true, m_sink);
        WriteSingleUserMode(m_conn, m_szType, mode, true, m_sink);
        m_conn.Close();
    });
    if (r == 0) return 0;
    GXCore::Boundary([&] {
        if (m_conn.GetTransLevel() > 0) m_conn.RollbackTrans();
    });
    if (dbCreated) {
        DropDatabase(m_conn, GetDatabaseName(m_szPath).c_str());
    } else if (schemaMade) {
        GXCore::Boundary([&] { DropBaseSchema(); });
    }
    if (fileMade) FileDelete(m_szPath);
    GXCore::Boundary([&] {
        if (m_conn.IsOpen()) m_conn.Close();
    });
    return r;
}

// ---- Open ------------------------------------------------------------------------------------

short CVXSQL::Open(const char* path, short mode)
{
    bool connected = false, entered = false;
    GXCore::FAILINFO fail;
    const short r = GXCore::Boundary(fail, [&] { OpenSteps(path, mode, connected, entered); });
    if (r == 0) return 0;
    GXCore::Boundary([&] {
        if (!m_bAppTriggersOn) {
            EnableApplicationTriggers(m_conn, m_sqlDesc, true, m_sink);
            m_bAppTriggersOn = 1;
            RunLinkProcedures(m_conn, int32_t(TextCode(m_szType)), false, m_sink);
        }
    });
    GXCore::Boundary([&] {
        if (!m_bConstraintsChecked) {
            m_bConstraintsChecked = 1;
            SetForeignKeysChecked(m_conn, true, m_sink);
        }
    });
    GXCore::Boundary([&] {
        if (m_conn.GetTransLevel() > 0) m_conn.RollbackTrans();
    });
    if (connected) Disconnect();
    if (entered) BaseFin();
    return r;
}

void CVXSQL::OpenSteps(const char* path, short mode, bool& connected, bool& entered)
{
    size_t n = path ? strnlen(path, VX_PATHLEN) : 0;
    if (n == 0 || n >= size_t(VX_PATHLEN)) Fail(-3206, 0);
    NewConnection();
    std::memcpy(m_szPath, path, n + 1);
    const std::string text = FormatConnectionString(m_szServer, GetDatabaseName(m_szPath).c_str());
    FailOSErr(m_conn.Open(text.c_str()));
    connected = true;
    // A lock the server does not grant within a second fails the statement
    // as a time-out, which the connection runs again: a session never hangs
    // on another's lock out of reach of the retry hook.
    FormatStatement(Statement(), 3107);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT));
    AttachRetrySteps(m_conn, *this);
    SizeLockCounts();

    tagSQLSYSROW row;
    if (!ReadSysRow(row)) Fail(VXERR_BADVERSION, 0);
    int32_t procVersion = 0, trigVersion = 0;
    BaseRestore();
    entered = true;
    if (m_nResId) {
        procVersion = ReadProcVersion();
        if (!IsValidSchemaVersion(procVersion) || !IsValidSchemaVersion(row.schemaVersion))
            Fail(VXERR_BADVERSION, 0);
        // The system tables of an older generation lack columns that what
        // follows reads: outside maintenance the base is refused before
        // they are read, in it they are added first, for the description
        // the base was made with only.
        if (procVersion < SQL_SERVER_VERSION) {
            if (mode != 5) Fail(VXERR_SQLNOTUPTODATE, 0);
            if (int32_t(m_desc.GetDescVersion()) != row.descVersion) Fail(VXERR_BADVERSION, 0);
            UpgradeSqlSysTables(m_conn, procVersion, m_sink);
        }
        CADOCOMMAND cmd = TextCommand(m_conn, 3259);
        BindText(cmd, m_szType);
        CADORECORDSET rows;
        Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
        trigVersion = FirstLong(rows);
        if (mode != 5 && (procVersion < SQL_SERVER_VERSION || row.schemaVersion < SQL_SERVER_VERSION))
            Fail(VXERR_SQLNOTUPTODATE, 0);
        if (procVersion > SQL_SERVER_VERSION || row.schemaVersion > SQL_SERVER_VERSION)
            Fail(VXERR_SQLBADVERSION, 0);
        if (mode != 5 && (trigVersion < m_nAppTextVersion || (trigVersion != 0 && !m_bAppTexts)))
            Fail(VXERR_SQLNOTUPTODATE2, 0);
        const int32_t descVersion = int32_t(m_desc.GetDescVersion());
        if (descVersion < row.descVersion) Fail(VXERR_ALREADYCONVERTED, 0);
        if (descVersion > row.descVersion) Fail(VXERR_NOTCONVERTED, 0);
        m_cursors.assign(size_t(GetFileNb()), tagSQLCURSOR());
        for (short f = 0; f < GetFileNb(); ++f) m_cursors[f].nFile = f;
        ReadReplicationState();
    }

    char user[64] = {};
    DWORD len = sizeof user;
    if (!::GetUserNameA(user, &len)) user[0] = 0;
    m_nUser = ConnectSession(m_conn, m_szType, user, GetApplName(), m_sink);

    m_conn.BeginTrans();
    const bool mono = ReadCreatMode() != 0;
    short final = mode;
    if (mono || mode == 2 || mode == 5 || mode == 9) final = 1;
    if (final != 0 && !mono) WriteSingleUserMode(m_conn, m_szType, final, false, m_sink);
    m_nCreatMode = mono ? 1 : 0;
    m_conn.CommitTrans();
    m_nMode = final;
    m_bMulti = final == 0 ? 1 : 0;

    if (m_nResId) {
        UpgradeServerObjects(row.descVersion, procVersion, row.schemaVersion, trigVersion, false);
        // A base moved to a newer description was opened again on it, and
        // that open has taken every step below.
        if (mode == 9 && ChangeSqlDescription()) return;
        LoadFreeFields(m_conn, m_sqlDesc, m_desc, m_sink);
        RecountAuxFields();
        if (mode == 2 || mode == 5) {
            if (m_bAppTexts) {
                m_bAppTriggersOn = 0;
                EnableApplicationTriggers(m_conn, m_sqlDesc, false, m_sink);
            }
            m_bConstraintsChecked = 0;
            SetForeignKeysChecked(m_conn, false, m_sink);
        }
        LoadSites();
        LoadSubscriptions();
        // The per-file tables of the synchronisation follow the sites.
        DescriptionLoaded();
    }
    const tagTMARQUEUR zero = {};
    for (short f = 0; f < GetFileNb(); ++f) {
        SetMarqueur(f, &zero);
        SetFI(f, 0);
    }
    m_bOpenDone = 1;
}

short CVXSQL::ReadCreatMode()
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3229);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    return FirstLong(rows) != 0 ? 1 : 0;
}

// ---- Ferme and Disconnect ---------------------------------------------------------------------

short CVXSQL::Ferme()
{
    short first = GXCore::Boundary([&] {
        if (m_nMode != 0 && m_nCreatMode == 0) WriteSingleUserMode(m_conn, m_szType, 0, true, m_sink);
    });
    const short restore = GXCore::Boundary([&] {
        if (!m_bAppTriggersOn) {
            EnableApplicationTriggers(m_conn, m_sqlDesc, true, m_sink);
            m_bAppTriggersOn = 1;
            RunLinkProcedures(m_conn, int32_t(TextCode(m_szType)), false, m_sink);
        }
        if (!m_bConstraintsChecked) {
            SetForeignKeysChecked(m_conn, true, m_sink);
            m_bConstraintsChecked = 1;
        }
    });
    if (!first) first = restore;
    const short d = Disconnect();
    return first ? first : d;
}

short CVXSQL::Disconnect()
{
    short first = GXCore::Boundary([&] {
        if (!m_conn.IsOpen()) return;
        ReleaseAllLocks();
        RunStatement(m_conn, "SELECT VX_Disconnect()", m_sink);
    });
    const short freed = GXCore::Boundary([&] {
        m_cursors.clear();
        m_tmpCursors.clear();
        DisposeAllTmp();
        m_fileLocks.clear();
        m_vracLocks.clear();
        m_recLocks.clear();
        Free();
    });
    if (!first) first = freed;
    GXCore::Boundary([&] {
        if (m_conn.IsOpen()) m_conn.Close();
    });
    m_bOpenDone = 0;
    return first;
}

// ---- size ----------------------------------------------------------------------------------

// The server grows a database as it needs: its free space is what its
// length holds beyond the base's own tables, and a length cannot be set.
uint32_t CVXSQL::GetBaseFree()
{
    std::string tables;
    for (const tagSQLTABLE& t : m_sqlDesc.Files())
        tables += (tables.empty() ? "" : ",") + std::string(t.szName);
    for (const tagSQLTABLE& t : m_sqlDesc.Vracs())
        tables += (tables.empty() ? "" : ",") + std::string(t.szName);
    CADOCOMMAND cmd = TextCommand(m_conn, 3117);
    BindText(cmd, tables.c_str());
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    double free = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetDouble(&free);
    if (free <= 0) return 0;
    return free >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(free);
}

void CVXSQL::SetBaseLen(uint32_t) {}

} // namespace VodexCore::VodexRel
