// The replication log that the writes keep for the files that take part in
// synchronisation: the triggers number and stamp what they can see, but
// only the writer knows its creator code, its site and the identifier a
// deleted record had.
//
// An identifier is the key of the file's external-identifier index, built
// part by part as the triggers build it (a 16- or 32-bit number in network
// order, a text in its bytes, any other part in the image's bytes of the
// value its column gives back, each part cut or zero-filled to its length),
// so that a row written here and a row written by a trigger compare equal.
#include <cstring>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "gxcore/textnum.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconv.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

const char kRestamp[] =
    "UPDATE vxSysLogRecord SET VX_SiteOrigine = ?,VX_Creator = ? WHERE vxFile = ? AND vxMarq = ?";
const char kInsert[] = "INSERT INTO vxSysLogRecord (VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,"
                       "VX_Replication,VX_Identifiant,vxMarq,vxFile) VALUES(?,?,?,?,?,?,?,?)";
const char kPurgeCondition[] =
    "(NOT EXISTS(SELECT VX_LastReplication FROM vxSysAbonnement) \nOR (VX_Replication <= "
    "(SELECT MIN(VX_LastReplication) FROM vxSysAbonnement WHERE VX_LastReplication <> "
    "-1)))";

// The file's external-identifier index, null when it has none.
const tagSQLINDEX* IdentifierIndex(const SQLDESCRIPTION& desc, short file)
{
    for (const tagSQLINDEX& x : desc.Indexes())
        if (x.nFile == file && (x.nFlags & 0x10)) return &x;
    return nullptr;
}

size_t KeyLength(const tagSQLINDEX& x)
{
    size_t n = 0;
    for (int j = 0; j <= x.nLastSeg; ++j) n += x.seg[j].attr[0];
    return n < 32 ? n : 32;
}

void BindToday(CADOCOMMAND& cmd)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Days from 30 December 1899, the OLE dates' origin.
    const int y = now.wMonth <= 2 ? now.wYear - 1 : now.wYear;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (now.wMonth + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + now.wDay - 1;
    const int days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468; // from 1970-01-01
    CADOPARAMETER p;
    cmd.CreateLongDateParameter(OleDateToLongDate(double(days + 25569)), p, nullptr);
    cmd.GetParameters().Append(p);
}

// A real as the server's numeric(24,6) column gives it back.
double SixDecimals(double value)
{
    char text[400];
    // The column has no negative zero.
    return latof(lftoa(value, text)) + 0.0;
}

// One part of an identifier. Numbers of 16 and 32 bits go in network order
// and texts as their bytes up to their end; every other part is the image's
// bytes as the key holds them, once taken to what the column stores and back
// (a date outside the packed range is no date, a real keeps six decimals), so
// that the image, the stored row and the triggers give the same bytes.
void IdentifierPart(const tagSQLCOLUMN& c, const uint8_t* record, uint8_t part[256])
{
    const uint8_t* v = record + c.nOffset;
    switch (c.nType) {
    case 1:
    case 18: {
        uint16_t n = 0;
        std::memcpy(&n, v, 2);
        part[0] = uint8_t(n >> 8);
        part[1] = uint8_t(n);
        return;
    }
    case 2:
    case 19: {
        uint32_t n = 0;
        std::memcpy(&n, v, 4);
        for (int b = 0; b < 4; ++b) part[b] = uint8_t(n >> (24 - 8 * b));
        return;
    }
    case 3: {
        unsigned short d = 0;
        std::memcpy(&d, v, 2);
        d = OleDateToPackedDate(PackedDateToOleDate(d));
        std::memcpy(part, &d, 2);
        return;
    }
    case 14: {
        int32_t d = 0;
        std::memcpy(&d, v, 4);
        d = OleDateToLongDate(LongDateToOleDate(d));
        std::memcpy(part, &d, 4);
        return;
    }
    case 15: {
        GXTIME time{};
        std::memcpy(&time, v, sizeof time);
        char text[10];
        SqlTimeToText(time, text);
        time = SqlTextToTime(text);
        std::memcpy(part, &time, sizeof time);
        return;
    }
    case 6: {
        float f = 0;
        std::memcpy(&f, v, 4);
        f = float(SixDecimals(f));
        std::memcpy(part, &f, 4);
        return;
    }
    case 7:
    case 20: {
        double d = 0;
        std::memcpy(&d, v, 8);
        d = SixDecimals(d);
        std::memcpy(part, &d, 8);
        return;
    }
    case 4:
    case 5:
        std::memcpy(part, v, c.nLen < 256 ? c.nLen : 256);
        return;
    default:
        for (size_t b = 0; b < c.nLen && b < 256 && v[b]; ++b) part[b] = v[b];
    }
}

} // namespace

void CVXSQL::ComputeExternalIdentifier(short file, int32_t mark, const void* image, uint8_t identifier[32])
{
    std::memset(identifier, 0, 32);
    const tagSQLINDEX* x = IdentifierIndex(m_sqlDesc, file);
    if (!x) return;
    const tagSQLTABLE& t = m_sqlDesc.Files()[size_t(file)];
    std::vector<uint8_t> stored;
    if (!image) {
        SQLTEXT text(Statement());
        text.AppendF("SELECT * FROM %s", t.szName);
        AppendMarkWhere(text);
        CADOCOMMAND read = NewCommand(*this, text.Text());
        BindMark(mark, read);
        CADORECORDSET rows;
        if (short code = OpenRows(*this, read, rows)) GXCore::ThrowFail(code);
        stored.assign(size_t(t.nRecLen) + 8, 0);
        if (!rows.IsEOF()) ReadRowIntoRecord(t, rows, stored.data());
        image = stored.data();
    }
    const auto* record = static_cast<const uint8_t*>(image);
    size_t at = 0;
    for (int j = 0; j <= x->nLastSeg && at < 32; ++j) {
        size_t k = size_t(x->seg[j].nColumn);
        if (t.columns[k].bCompanion && k > 0) --k;
        uint8_t part[256] = {};
        IdentifierPart(t.columns[k], record, part);
        const size_t len = x->seg[j].attr[0];
        for (size_t b = 0; b < len && at < 32; ++b) identifier[at++] = part[b];
    }
}

int32_t CVXSQL::CountLogEntries(short file, int32_t mark)
{
    CADOCOMMAND cmd =
        NewCommand(*this, "SELECT COUNT(*) FROM vxSysLogRecord WHERE vxFile = ? AND vxMarq = ?");
    BindText(cmd, m_sqlDesc.Files()[size_t(file)].szName);
    BindLong(cmd, mark);
    CADORECORDSET rows;
    if (short code = OpenRows(*this, cmd, rows)) GXCore::ThrowFail(code);
    return FirstLong(rows);
}

GUID CVXSQL::LogSite(short file) const
{
    if (IsInSynchroFile(file) && GetSynchroSite() != -1) return GetSiteByRef(GetSynchroSite());
    return m_guid;
}

bool CVXSQL::RestampLogEntry(short file, int32_t mark, uint32_t creator)
{
    if (CountLogEntries(file, mark) == 0) return false;
    CADOCOMMAND cmd = NewCommand(*this, kRestamp);
    BindGuid(cmd, LogSite(file));
    BindCreator(int32_t(creator), cmd);
    BindText(cmd, m_sqlDesc.Files()[size_t(file)].szName);
    BindLong(cmd, mark);
    if (short code = RunCommand(*this, cmd)) GXCore::ThrowFail(code);
    return true;
}

void CVXSQL::InsertLogEntry(short operation, short file, int32_t mark, uint32_t creator,
                            const uint8_t identifier[32])
{
    const tagSQLINDEX* x = IdentifierIndex(m_sqlDesc, file);
    CADOCOMMAND cmd = NewCommand(*this, kInsert);
    BindShort(cmd, operation);
    BindToday(cmd);
    BindCreator(int32_t(creator), cmd);
    BindGuid(cmd, LogSite(file));
    BindLong(cmd, m_nReplication);
    BindBinary(cmd, identifier, x ? KeyLength(*x) : 32);
    BindLong(cmd, mark);
    BindText(cmd, m_sqlDesc.Files()[size_t(file)].szName);
    if (short code = RunCommand(*this, cmd)) GXCore::ThrowFail(code);
}

void CVXSQL::LogInsert(short file, int32_t mark, const void* image, uint32_t creator, const GUID* site)
{
    if (file & 0x8000) return;
    if (RestampLogEntry(file, mark, creator)) return;
    const char* table = m_sqlDesc.Files()[size_t(file)].szName;
    SQLTEXT text(Statement());
    text.AppendF("UPDATE %s SET vxFlag = vxFlag | ? WHERE vxMarq = ?", table);
    CADOCOMMAND flag = NewCommand(*this, text.Text());
    BindLong(flag, 1);
    BindLong(flag, mark);
    if (short code = RunCommand(*this, flag)) GXCore::ThrowFail(code);
    if (IdentifierIndex(m_sqlDesc, file)) {
        uint8_t identifier[32];
        ComputeExternalIdentifier(file, mark, image, identifier);
        InsertLogEntry(1, file, mark, creator, identifier);
        return;
    }
    static const GUID none = {};
    if (!site || std::memcmp(site, &none, sizeof none) == 0) return;
    // The row the update trigger wrote when the flag was set takes the
    // writer's site and the identifier it was given.
    uint8_t identifier[32] = {};
    std::memcpy(identifier, site, sizeof *site);
    CADOCOMMAND cmd = NewCommand(
        *this,
        "UPDATE vxSysLogRecord SET VX_SiteOrigine = ?,VX_Creator = ?,VX_Identifiant = ? WHERE vxFile = ? "
        "AND vxMarq = ?");
    BindGuid(cmd, LogSite(file));
    BindCreator(int32_t(creator), cmd);
    BindBinary(cmd, identifier, 32);
    BindText(cmd, table);
    BindLong(cmd, mark);
    if (short code = RunCommand(*this, cmd)) GXCore::ThrowFail(code);
}

void CVXSQL::LogUpdate(short file, int32_t mark, const void* image, uint32_t creator)
{
    if (file & 0x8000) return;
    if (RestampLogEntry(file, mark, creator) || !IdentifierIndex(m_sqlDesc, file)) return;
    uint8_t identifier[32];
    ComputeExternalIdentifier(file, mark, image, identifier);
    InsertLogEntry(2, file, mark, creator, identifier);
}

void CVXSQL::LogDelete(short file, int32_t mark, uint32_t creator, const uint8_t identifier[32])
{
    if (file & 0x8000) return;
    if (RestampLogEntry(file, mark, creator) || !IdentifierIndex(m_sqlDesc, file)) return;
    InsertLogEntry(3, file, mark, creator, identifier);
}

void CVXSQL::IncrementReplicationCounter()
{
    CADOCOMMAND cmd = NewCommand(
        *this, "UPDATE vxSysTable SET VX_Replication = coalesce(VX_Replication,0) + 1 WHERE VX_Type = ?");
    BindText(cmd, m_szType);
    if (short code = RunCommand(*this, cmd)) GXCore::ThrowFail(code);
    ReadReplicationState();
}

void CVXSQL::PurgeReplicationLog()
{
    struct Entry {
        std::string table;
        int32_t mark;
        short operation;
    };
    m_conn.BeginTrans();
    try {
        std::vector<Entry> entries;
        {
            const std::string walk =
                std::string("SELECT VX_Operation,vxMarq,vxFile FROM vxSysLogRecord WHERE "
                            "\nVX_Operation <> 3 AND \n") +
                kPurgeCondition;
            CADOCOMMAND cmd = NewCommand(*this, walk.c_str());
            CADORECORDSET rows;
            if (short code = OpenRows(*this, cmd, rows)) GXCore::ThrowFail(code);
            for (; !rows.IsEOF(); rows.MoveNext()) {
                Entry e{};
                char table[130] = {};
                rows.GetFields().GetItem(0).GetShort(&e.operation);
                rows.GetFields().GetItem(1).GetLong(&e.mark);
                rows.GetFields().GetItem(2).GetText(table, sizeof table);
                e.table = table;
                entries.push_back(e);
            }
        }
        for (const Entry& e : entries) {
            bool identified = false;
            for (size_t f = 0; f < m_sqlDesc.Files().size() && !identified; ++f)
                identified = lstrcmpiA(m_sqlDesc.Files()[f].szName, e.table.c_str()) == 0 &&
                             IdentifierIndex(m_sqlDesc, short(f)) != nullptr;
            if (!identified) continue;
            CADOCOMMAND del = NewCommand(
                *this, "DELETE FROM vxSysLogRecord WHERE vxFile = ? AND vxMarq = ? AND VX_Operation = ?");
            BindText(del, e.table.c_str());
            BindLong(del, e.mark);
            BindShort(del, e.operation);
            if (short code = RunCommand(*this, del)) GXCore::ThrowFail(code);
        }
        const std::string deletions =
            std::string("DELETE FROM vxSysLogRecord WHERE \nVX_Operation = 3 AND \n") + kPurgeCondition;
        CADOCOMMAND cmd = NewCommand(*this, deletions.c_str());
        if (short code = RunCommand(*this, cmd)) GXCore::ThrowFail(code);
    } catch (...) {
        if (m_conn.GetTransLevel() > 0) m_conn.RollbackTrans();
        throw;
    }
    m_conn.CommitTrans();
}

} // namespace VodexCore::VodexRel
