// The index views, cursors, commands and rows of the record operations.
#include "vxsqlaccess.h"

#include <cstring>
#include <string>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqlreadplan.h"
#include "vodex/sql/sqlrows.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/sqltmptables.h"

namespace VodexCore::VodexRel {

void SQLRECORDACCESS::View(CVXSQL& base, short index, SQLINDEXVIEW& view)
{
    view.number = index;
    view.temporary = (index & 0x8000) != 0;
    if (!view.temporary) {
        const auto& indexes = base.SqlDesc().Indexes();
        if (index < 0 || size_t(index) >= indexes.size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
        view.desc = &base.SqlDesc();
        view.index = index;
        view.file = indexes[size_t(index)].nFile;
        view.fileTable = &FileTable(base, view.file);
        return;
    }
    const short slot = base.TmpIndex(index);
    if (slot < 0) GXCore::ThrowFail(slot);
    const tagSQLINDEX* x = TmpIndex(base, slot);
    if (!x) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    view.file = base.IndGetDesc(index)->nFile;
    view.fileTable = &FileTable(base, view.file);
    const tagSQLTABLE& table = base.m_tmpFileTables.at(size_t(x->nFile & 0x7FFF));
    view.ownTable = (view.file & 0x8000) == 0;
    tagSQLINDEX one = *x;
    one.nFile = 0;
    view.local.SetSingleIndex(table, one);
    view.desc = &view.local;
    view.index = 0;
}

const tagSQLTABLE& SQLRECORDACCESS::FileTable(CVXSQL& base, short file)
{
    if (file & 0x8000) {
        const short slot = base.TmpFile(file);
        if (slot < 0) GXCore::ThrowFail(slot);
        const std::string name = TmpFileTableName(short(file & 0x7FFF));
        for (const tagSQLTABLE& t : base.m_tmpFileTables)
            if (t.bActive && name == t.szName) return t;
        GXCore::ThrowFail(VXERR_NOSUCHFILE);
    }
    const auto& files = base.SqlDesc().Files();
    if (file < 0 || size_t(file) >= files.size()) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return files[size_t(file)];
}

tagSQLINDEX* SQLRECORDACCESS::TmpIndex(CVXSQL& base, short engineSlot)
{
    for (tagSQLINDEX& x : base.m_tmpIndexSql)
        if (x.bActive && x.nIndex == engineSlot) return &x;
    return nullptr;
}

tagSQLCURSOR& SQLRECORDACCESS::Cursor(CVXSQL& base, short file)
{
    std::vector<tagSQLCURSOR>& list = (file & 0x8000) ? base.m_tmpCursors : base.m_cursors;
    for (tagSQLCURSOR& c : list)
        if (c.nFile == file) return c;
    list.emplace_back();
    list.back().nFile = file;
    return list.back();
}

void SQLRECORDACCESS::CloseCursor(CVXSQL& base, short file)
{
    tagSQLCURSOR& c = Cursor(base, file);
    if (c.bOpen) c.rows.Close();
    c.rows = CADORECORDSET();
    c.bOpen = 0;
    c.nIndex = -1;
}

void SQLRECORDACCESS::CloseAllCursors(CVXSQL& base)
{
    for (auto* list : {&base.m_cursors, &base.m_tmpCursors})
        for (tagSQLCURSOR& c : *list) {
            if (c.bOpen) c.rows.Close();
            c.rows = CADORECORDSET();
            c.bOpen = 0;
            c.nIndex = -1;
        }
}

CADOCOMMAND NewCommand(CVXSQL& base, const char* text)
{
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(base.Connection());
    cmd.SetText(text);
    cmd.SetKind(ADO_KIND_TEXT);
    return cmd;
}

short OpenRows(CVXSQL& base, CADOCOMMAND& cmd, CADORECORDSET& rows)
{
    rows = CADORECORDSET();
    return base.Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
}

short RunCommand(CVXSQL& base, CADOCOMMAND& cmd)
{
    return base.Translate(cmd.Execute(ADO_KIND_TEXT));
}

int32_t RecordMark(const SQLINDEXVIEW& view, CADORECORDSET& rows)
{
    return RowMark(rows, view.ownTable ? "vxMarqOrig" : "vxMarq");
}

void ReadRowIntoRecord(const tagSQLTABLE& table, CADORECORDSET& rows, void* record)
{
    // A temporary file made without fields reads its image from vxTmpData,
    // its last column.
    CADOFIELDS fields = rows.GetFields();
    ReadRowRecord(table, fields, 1, record);
}

void FormatIndexSelect(const SQLINDEXVIEW& view, bool wholeRecord, bool forward, int count, const char* where,
                       SQLTEXT& text)
{
    const SQLDESCRIPTION& d = *view.desc;
    const char* table = d.Files()[size_t(d.Indexes()[size_t(view.index)].nFile)].szName;
    if (!view.ownTable) {
        text.AppendF(wholeRecord ? "SELECT * FROM %s" : "SELECT vxMarq FROM %s", table).Append(where);
        AppendOrderByWithMark(d, view.index, forward, text);
    } else {
        text.Append(wholeRecord ? "SELECT A.*,B.vxMarqOrig" : "SELECT B.vxMarqOrig");
        text.Append(" FROM (SELECT vxMarqOrig,ROW_NUMBER() OVER (");
        text.Append(" ORDER BY ");
        AppendOrderColumns(d, view.index, forward, true, text);
        text.Append(forward ? ", vxMarq" : ", vxMarq DESC");
        text.AppendF(") AS vxOrd FROM %s", table).Append(where);
        text.AppendF(") B JOIN %s A ON A.vxMarq = B.vxMarqOrig ORDER BY B.vxOrd", view.fileTable->szName);
    }
    if (count > 0) AppendLimit(count, text);
}

} // namespace VodexCore::VodexRel
