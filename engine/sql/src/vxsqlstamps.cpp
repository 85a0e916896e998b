// A record's protection and modification stamps, whether a mark still names
// a record, a record's membership of a temporary index and whether its key
// there is still its key.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/core/tempnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/sqltmptables.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

// The tables of these description versions have no stamp columns.
bool HasNoStamps(uint32_t version)
{
    return version == 0x20003 || (version >= 0x30000 && version <= 0x30004);
}

// The file's exclusive lock of this session for one call.
class CEXCLUSIVECALL {
public:
    CEXCLUSIVECALL(CVXSQL& base, short file) : m_base(base), m_file(file)
    {
        if (m_file >= 0) m_base.SqlLockFile(m_file, 1);
    }
    ~CEXCLUSIVECALL()
    {
        if (m_file < 0) return;
        try {
            m_base.SqlUnLockFile(m_file, 1);
        } catch (...) {
        }
    }
    CEXCLUSIVECALL(const CEXCLUSIVECALL&) = delete;
    CEXCLUSIVECALL& operator=(const CEXCLUSIVECALL&) = delete;

private:
    CVXSQL& m_base;
    short m_file;
};

} // namespace

CADOCOMMAND CVXSQL::StatementCommand()
{
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(m_conn);
    cmd.SetText(Statement());
    cmd.SetKind(ADO_KIND_TEXT);
    return cmd;
}

const char* CVXSQL::KnownTable(short file)
{
    ValidRecord(file);
    const char* table = TableName(file);
    if (!table) Fail(VXERR_NOSUCHFILE, 0);
    return table;
}

void CVXSQL::GetRecordProt(short file, uint32_t rec, short* prot)
{
    CEXCLUSIVECALL lock(*this, file);
    FormatStatement(Statement(), 3215, KnownTable(file));
    CADOCOMMAND cmd = StatementCommand();
    BindMark(int32_t(rec), cmd);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) Fail(VXERR_BADBLOCKREAD, 0);
    short value = 0;
    rows.GetFields().GetItem(0).GetShort(&value);
    rows.Close();
    if (prot) *prot = value;
}

void CVXSQL::SetRecordProt(short file, uint32_t rec, short prot)
{
    CEXCLUSIVECALL lock(*this, file);
    FormatStatement(Statement(), 3214, KnownTable(file));
    CADOCOMMAND cmd = StatementCommand();
    BindShort(cmd, prot);
    BindMark(int32_t(rec), cmd);
    Translate(cmd.Execute(ADO_KIND_TEXT));
}

short CVXSQL::IsValidPos(short file, uint32_t rec)
{
    // Never fails: a mark that names nothing, or any failure, is not valid.
    try {
        SQLTEXT text(Statement());
        FormatSelectMarks(m_sqlDesc, file, text);
        AppendMarkWhere(text);
        CADOCOMMAND cmd = StatementCommand();
        BindMark(int32_t(rec), cmd);
        CADORECORDSET rows;
        if (cmd.Execute(ADO_KIND_TEXT, &rows) != 0) return 0;
        const bool found = !rows.IsEOF();
        rows.Close();
        return found ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

short CVXSQL::IsRecInIndex(short index, uint32_t rec)
{
    // Every record is in an ordinary index; a temporary index over a file
    // holds the records added to it.
    if (IndexEntry(index) != -1) return 1;
    FormatStatement(Statement(), 3216, TmpIndexTableName(TmpIndex(index)).c_str());
    CADOCOMMAND cmd = StatementCommand();
    BindMark(int32_t(rec), cmd);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    const bool found = !rows.IsEOF();
    rows.Close();
    return found ? 1 : 0;
}

short CVXSQL::IsRecIndexModified(short index, uint32_t rec)
{
    // An ordinary index always holds a record's current key.
    if (IndexEntry(index) != -1) return 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    // The index's table keeps one occurrence of the record's indexed fields.
    tagSQLTABLE entries = view.local.Files()[0];
    entries.nOccurNb = 1;
    std::vector<uint8_t> record(size_t(view.fileTable->nRecLen) + 8, 0);
    uint8_t now[VDX_MAXKEYLEN * 2] = {}, added[VDX_MAXKEYLEN * 2] = {};
    // The record's key as it is, then as the index took it.
    for (const bool current : {true, false}) {
        SQLTEXT text(Statement());
        if (current) {
            FormatSelectAll(m_sqlDesc, view.file, text);
            AppendMarkWhere(text);
        } else {
            FormatSelectIndexTable(view.local, 0, true, text);
            text.Append(" WHERE vxMarqOrig = ?");
        }
        CADOCOMMAND cmd = StatementCommand();
        BindMark(int32_t(rec), cmd);
        CADORECORDSET rows;
        Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
        if (rows.IsEOF()) Fail(VXERR_BLOCKDESTROYED, 0);
        std::fill(record.begin(), record.end(), uint8_t(0));
        ReadRowIntoRecord(current ? *view.fileTable : entries, rows, record.data());
        rows.Close();
        GetIndex(record.data(), index, current ? now : added);
    }
    return CmpIndex(index, now, added) != 0 ? 1 : 0;
}

void CVXSQL::GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                                   uint32_t* stamp)
{
    uint16_t d = 0;
    uint32_t c = 0, s = 0;
    if (!HasNoStamps(GetVersion())) {
        FormatStatement(Statement(), 3284, KnownTable(file));
        CADOCOMMAND cmd = StatementCommand();
        BindMark(int32_t(rec), cmd);
        CADORECORDSET rows;
        Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
        if (rows.IsEOF()) Fail(VXERR_BADBLOCKREAD, 0);
        CADOFIELDS fields = rows.GetFields();
        fields.GetItem(0).GetPackedDate(&d);
        char code[5] = {};
        fields.GetItem(1).GetText(code, sizeof code);
        // The text is the code's characters in reading order, which is the
        // stored order of its bytes. The column pads an empty code with
        // blanks: a code of blanks alone is none.
        if (std::strspn(code, " ") < std::strlen(code)) std::memcpy(&c, code, 4);
        int32_t r = 0;
        fields.GetItem(2).GetLong(&r);
        s = uint32_t(r);
        rows.Close();
    }
    if (date) *date = d;
    if (creator) *creator = c;
    if (stamp) *stamp = s;
}

void CVXSQL::SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator, uint32_t stamp)
{
    if (HasNoStamps(GetVersion())) return;
    FormatStatement(Statement(), 3354, KnownTable(file));
    CADOCOMMAND cmd = StatementCommand();
    CADOPARAMETER p;
    if (stamp)
        cmd.CreateLongParameter(int32_t(stamp), p, nullptr);
    else
        cmd.CreateNullParameter(ADO_INTEGER, p, nullptr);
    cmd.GetParameters().Append(p);
    if (creator) {
        uint32_t host = creator;
        CvtGetLong(&host);
        BindCreator(int32_t(host), cmd);
    } else {
        CADOPARAMETER q;
        cmd.CreateNullParameter(ADO_CHAR, q, nullptr);
        cmd.GetParameters().Append(q);
    }
    CADOPARAMETER t;
    if (date)
        cmd.CreateDateParameter(date, t, nullptr);
    else
        cmd.CreateNullParameter(ADO_DBDATE, t, nullptr);
    cmd.GetParameters().Append(t);
    BindMark(int32_t(rec), cmd);
    Translate(cmd.Execute(ADO_KIND_TEXT));
}

} // namespace VodexCore::VodexRel
