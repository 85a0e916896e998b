// The replication log as the engine's object layer reads and writes it: a
// record's entry, entries added by a synchronisation, the walks of the log
// and of its deletions, the synchronised mark of a record (bit 0 of its
// vxFlag) and the purges.
//
// An identifier is bound with the length the triggers write for the file:
// its external-identifier key, or 32 bytes (16 of the record's GUID and 16
// zeros) for a file without one, so that a row written here and a row
// written by a trigger compare equal.
#include <cstring>
#include <string>
#include <vector>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

constexpr size_t IDENT_LEN = sizeof(tagVXLOGENTRY::ident);
constexpr size_t GUID_LEN = 16;

// A creator code in stored order as the four letters of the log's column.
void BindStoredCreator(CADOCOMMAND& cmd, uint32_t creator)
{
    uint32_t host = creator;
    CvtGetLong(&host);
    BindCreator(int32_t(host), cmd);
}

void BindPackedDate(CADOCOMMAND& cmd, uint16_t date)
{
    CADOPARAMETER p;
    if (date)
        cmd.CreateDateParameter(date, p, nullptr);
    else
        cmd.CreateNullParameter(ADO_DBDATE, p, nullptr);
    cmd.GetParameters().Append(p);
}

// The columns of an entry from `first` on: operation, date, creator, site,
// replication, identifier. A creator of blanks alone is none (the char(4)
// column pads an empty code).
void ReadEntryColumns(CADOFIELDS& fields, short first, tagVXLOGENTRY* entry)
{
    fields.GetItem(first).GetShort(&entry->nOperation);
    fields.GetItem(short(first + 1)).GetPackedDate(&entry->nDate);
    char code[5] = {};
    fields.GetItem(short(first + 2)).GetText(code, sizeof code);
    entry->nCreator = 0;
    if (std::strspn(code, " ") < std::strlen(code)) std::memcpy(&entry->nCreator, code, 4);
    GUID site = {};
    fields.GetItem(short(first + 3)).GetGuid(&site);
    std::memcpy(entry->site, &site, sizeof entry->site);
    int32_t stamp = 0;
    fields.GetItem(short(first + 4)).GetLong(&stamp);
    entry->nStamp = stamp;
    std::memset(entry->ident, 0, IDENT_LEN);
    fields.GetItem(short(first + 5)).GetBytes(entry->ident, IDENT_LEN);
}

// A statement's outcome: every failure raised, the answers the
// translation gives back (a lock waited for, a deadlock) included.
void Check(CVXSQL& base, short code)
{
    if (short r = base.Translate(code)) GXCore::ThrowFail(r);
}

// The site an entry names; the base itself (its own GUID or none) is
// written as its own GUID, as the triggers write it. An unknown site:
// -2623.
GUID SiteOfEntry(const CVXSQL& base, const uint8_t* bytes)
{
    GUID site;
    std::memcpy(&site, bytes, sizeof site);
    if (base.GetSiteRef(site) == -1) base.GetGUID(&site);
    return site;
}

// Runs statements in one transaction, repeated whole after a deadlock, as
// the record writes are: the server has rolled back every statement of it.
template <class F> void InTransaction(CVXSQL& base, F&& work)
{
    RunTransactionAttempts(base, [&]() -> short {
        work();
        return 0;
    });
}

} // namespace

size_t CVXSQL::LogIdentifierLength(short file) const
{
    for (const tagSQLINDEX& x : m_sqlDesc.Indexes()) {
        if (x.nFile != file || !(x.nFlags & 0x10)) continue;
        size_t n = 0;
        for (int j = 0; j <= x.nLastSeg; ++j) n += x.seg[j].attr[0];
        return n < IDENT_LEN ? n : IDENT_LEN;
    }
    return 0;
}

short CVXSQL::FileOfLogTable(const char* table) const
{
    const auto& files = m_sqlDesc.Files();
    for (size_t f = 0; f < files.size(); ++f)
        if (lstrcmpiA(files[f].szName, table) == 0) return short(f);
    return -1;
}

void CVXSQL::RefuseShared()
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
}

short CVXSQL::GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry)
{
    tagVXLOGENTRY local;
    if (!entry) entry = &local;
    std::memset(entry, 0, sizeof *entry);
    if (file & 0x8000) return 0; // a temporary file takes no part
    const char* table = KnownTable(file);
    entry->nFile = file;
    entry->nRec = rec;
    CADOCOMMAND cmd = TextCommand(m_conn, 3376);
    BindText(cmd, table);
    BindLong(cmd, int32_t(rec));
    CADORECORDSET rows;
    Check(*this, cmd.Execute(ADO_KIND_TEXT, &rows));
    if (!rows.IsEOF()) {
        CADOFIELDS fields = rows.GetFields();
        ReadEntryColumns(fields, 0, entry);
        rows.Close();
        return 1;
    }
    rows.Close();
    // No entry: the record's own stamps, made on this base.
    entry->nOperation = 1;
    uint32_t stamp = 0;
    GetRecordModification(file, rec, &entry->nDate, &entry->nCreator, &stamp);
    entry->nStamp = int32_t(stamp);
    std::memcpy(entry->site, &m_guid, sizeof entry->site);
    if (LogIdentifierLength(file)) ComputeExternalIdentifier(file, int32_t(rec), nullptr, entry->ident);
    return 0;
}

void CVXSQL::AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry)
{
    CSYNCMODE bracket(*this);
    const size_t identified = file < 0 ? 0 : LogIdentifierLength(file);
    if (file < 0 || (entry.nOperation == 1 && identified == 0)) return;
    const char* table = KnownTable(file);
    if (m_desc.Sites().empty()) Fail(VXERR_BADFUNCTION, 0);
    const GUID site = SiteOfEntry(*this, entry.site);
    // An entry names a record that is there (-2017 otherwise).
    IsSynchronize(file, rec);
    uint8_t ident[IDENT_LEN] = {};
    if (identified)
        ComputeExternalIdentifier(file, int32_t(rec), nullptr, ident);
    else
        std::memcpy(ident, entry.ident, GUID_LEN);
    InTransaction(*this, [&] {
        CADOCOMMAND cmd = TextCommand(m_conn, 3377);
        BindShort(cmd, entry.nOperation);
        BindPackedDate(cmd, entry.nDate);
        BindStoredCreator(cmd, entry.nCreator);
        BindGuid(cmd, site);
        BindLong(cmd, entry.nStamp);
        BindBinary(cmd, ident, identified ? identified : IDENT_LEN);
        BindLong(cmd, int32_t(rec));
        BindText(cmd, table);
        Check(*this, cmd.Execute(ADO_KIND_TEXT));
        FormatStatement(Statement(), 3378, table);
        CADOCOMMAND flag = StatementCommand();
        BindLong(flag, 1);
        BindLong(flag, int32_t(rec));
        Check(*this, flag.Execute(ADO_KIND_TEXT));
    });
}

void CVXSQL::AddRmvLog(short file, const tagVXLOGENTRY& entry)
{
    CSYNCMODE bracket(*this);
    if (entry.nOperation != 3) Fail(VXERR_BADFUNCTION, 0);
    if (file < 0) return;
    const char* table = KnownTable(file);
    const GUID site = SiteOfEntry(*this, entry.site);
    const size_t identified = LogIdentifierLength(file);
    uint8_t ident[IDENT_LEN] = {};
    std::memcpy(ident, entry.ident, identified ? IDENT_LEN : GUID_LEN);
    InTransaction(*this, [&] {
        CADOCOMMAND cmd = TextCommand(m_conn, 3379);
        BindText(cmd, table);
        BindPackedDate(cmd, entry.nDate);
        BindStoredCreator(cmd, entry.nCreator);
        BindGuid(cmd, site);
        BindLong(cmd, entry.nStamp);
        BindBinary(cmd, ident, identified ? identified : IDENT_LEN);
        BindText(cmd, table);
        Check(*this, cmd.Execute(ADO_KIND_TEXT));
    });
}

short CVXSQL::IsSynchronize(short file, uint32_t rec)
{
    if (file & 0x8000) return 0;
    FormatStatement(Statement(), 3383, KnownTable(file));
    CADOCOMMAND cmd = StatementCommand();
    BindLong(cmd, int32_t(rec));
    CADORECORDSET rows;
    Check(*this, cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) Fail(VXERR_BADBLOCKREAD, 0);
    short flag = 0;
    rows.GetFields().GetItem(0).GetShort(&flag);
    rows.Close();
    return short(flag & 1);
}

void CVXSQL::Synchronize(short file, uint32_t rec, const GUID* guid)
{
    if (file & 0x8000) Fail(VXERR_BADFUNCTION, 0);
    if (!IsInSynchroExtraction()) Fail(VXERR_NOSYNC, 0);
    if (IsSynchronize(file, rec)) return;
    const char* table = KnownTable(file);
    const bool identified = LogIdentifierLength(file) != 0;
    InTransaction(*this, [&] {
        // Without an external identifier the update's trigger logs the
        // record, under an identifier of its own that the given one
        // replaces.
        FormatStatement(Statement(), 3378, table);
        CADOCOMMAND flag = StatementCommand();
        BindLong(flag, 1);
        BindLong(flag, int32_t(rec));
        Check(*this, flag.Execute(ADO_KIND_TEXT));
        if (identified) return;
        uint8_t ident[IDENT_LEN] = {};
        if (guid) std::memcpy(ident, guid, GUID_LEN);
        CADOCOMMAND cmd = TextCommand(m_conn, 3386);
        BindBinary(cmd, ident, IDENT_LEN);
        BindText(cmd, table);
        BindLong(cmd, int32_t(rec));
        Check(*this, cmd.Execute(ADO_KIND_TEXT));
    });
}

uint32_t CVXSQL::ReadExternalIdentifiant(short file, const void* ident)
{
    RefuseShared();
    if ((file & 0x8000) || !ident) return 0;
    const char* table = KnownTable(file);
    const size_t identified = LogIdentifierLength(file);
    uint8_t bytes[IDENT_LEN] = {};
    std::memcpy(bytes, ident, identified ? identified : GUID_LEN);
    CADOCOMMAND cmd = TextCommand(m_conn, 3390);
    BindText(cmd, table);
    BindBinary(cmd, bytes, identified ? identified : IDENT_LEN);
    CADORECORDSET rows;
    Check(*this, cmd.Execute(ADO_KIND_TEXT, &rows));
    const int32_t mark = FirstLong(rows);
    rows.Close();
    return uint32_t(mark);
}

// ---- walks ----------------------------------------------------------------------------------

short CVXSQL::LogStep(short number, uint32_t* cursor, tagVXLOGENTRY* entry)
{
    // The log is read a batch at a time from the position on: entries of
    // tables that are no file of this base belong to another base of the
    // database and are passed over.
    int32_t from = cursor ? int32_t(*cursor) : 0;
    for (bool more = true; more;) {
        CADOCOMMAND cmd = TextCommand(m_conn, number);
        BindLong(cmd, from);
        CADORECORDSET rows;
        Check(*this, cmd.Execute(ADO_KIND_TEXT, &rows));
        more = false;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            CADOFIELDS fields = rows.GetFields();
            int32_t position = 0;
            fields.GetItem(7).GetLong(&position);
            from = position + 1;
            more = true;
            char table[130] = {};
            fields.GetItem(0).GetText(table, sizeof table);
            const short file = FileOfLogTable(table);
            if (file < 0) continue;
            tagVXLOGENTRY found = {};
            found.nFile = file;
            ReadEntryColumns(fields, 1, &found);
            int32_t mark = 0;
            fields.GetItem(8).GetLong(&mark);
            found.nRec = uint32_t(mark);
            rows.Close();
            if (entry) *entry = found;
            if (cursor) *cursor = uint32_t(from);
            return 0;
        }
        rows.Close();
    }
    if (cursor) *cursor = 0;
    return VXSTAT_NOTFOUND;
}

short CVXSQL::LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    uint32_t start = 0;
    const short r = LogStep(3392, &start, entry);
    if (cursor) *cursor = start;
    return r;
}

short CVXSQL::LogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    if (!cursor || !*cursor) return VXSTAT_NOTFOUND;
    return LogStep(3392, cursor, entry);
}

short CVXSQL::RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    uint32_t start = 0;
    const short r = LogStep(3394, &start, entry);
    if (cursor) *cursor = start;
    return r;
}

short CVXSQL::RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    if (!cursor || !*cursor) return VXSTAT_NOTFOUND;
    return LogStep(3394, cursor, entry);
}

// ---- purges ---------------------------------------------------------------------------------

void CVXSQL::PurgeLog(uint16_t date)
{
    RefuseShared();
    struct ENTRY {
        std::string table;
        int32_t mark;
        short operation;
    };
    InTransaction(*this, [&] {
        std::vector<ENTRY> entries;
        {
            CADOCOMMAND cmd = TextCommand(m_conn, 3384);
            BindPackedDate(cmd, date);
            CADORECORDSET rows;
            Check(*this, cmd.Execute(ADO_KIND_TEXT, &rows));
            for (; !rows.IsEOF(); rows.MoveNext()) {
                CADOFIELDS fields = rows.GetFields();
                char table[130] = {};
                ENTRY e{};
                fields.GetItem(0).GetText(table, sizeof table);
                fields.GetItem(1).GetLong(&e.mark);
                fields.GetItem(2).GetShort(&e.operation);
                const short file = FileOfLogTable(table);
                // An insert or update entry of a file without identifiers
                // is what its record's synchronised mark stands on.
                if (file < 0 || (e.operation != 3 && LogIdentifierLength(file) == 0)) continue;
                e.table = table;
                entries.push_back(e);
            }
        }
        for (const ENTRY& e : entries) {
            CADOCOMMAND del = TextCommand(m_conn, 3375);
            BindText(del, e.table.c_str());
            BindLong(del, e.mark);
            BindShort(del, e.operation);
            Check(*this, del.Execute(ADO_KIND_TEXT));
        }
    });
}

void CVXSQL::UnSynchronize()
{
    RefuseShared();
    InTransaction(*this, [&] {
        for (const tagSQLTABLE& t : m_sqlDesc.Files()) {
            FormatStatement(Statement(), 3396, t.szName);
            RunStatement(m_conn, Statement(), m_sink);
        }
    });
}

} // namespace VodexCore::VodexRel
