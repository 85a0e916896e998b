// Temporary indexes and files filled by a program's own command of the SQL
// object API: the engine makes the index or file, the command's text names
// its table through "%s" and the command fills it.
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/sql.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

// Puts the table's name in place of every "%s" of the program's text and
// makes "%%" one "%". Any other "%" stays as written: the text is the
// program's, and its own percent signs (a LIKE pattern) must not be read
// as arguments that were never given.
std::string WithTableName(const char* text, const char* table)
{
    std::string out;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            out += table;
            ++c;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else {
            out += *c;
        }
    }
    if (out.size() >= size_t(VodexSQL::VXSQL_TEXTBLOCK)) GXCore::ThrowFail(VXERR_BADFUNCTION);
    return out;
}

// Runs the command into the table; `order`, when given, is the new index's
// key order for the command's "Order" parameter.
void RunInto(VodexSQL::CVXCOMMAND& cmd, const char* table, const char* order)
{
    const std::string text = WithTableName(cmd.GetText(), table);
    cmd.SetText(text.c_str());
    cmd.AddParameter(table, "TmpFile");
    if (order) cmd.AddParameter(order, "Order");
    cmd.ExecuteRequete();
}

} // namespace

void CVXSQL::SqlNewIndex(short file, short nParts, const tagDEFSSINDEX* parts, VodexSQL::CVXCOMMAND& cmd,
                         short* index)
{
    if (index) *index = 0;
    short made = 0;
    NewTmpIndex(file, 1, nParts, parts, &made);
    bool begun = false;
    try {
        CSHAREDLOCK lock(*this, file);
        CallMessProc(1, VXMSG_BEGIN, file, VXPROC_TMPINDEX, -1, 0, 0);
        begun = true;
        SQLINDEXVIEW view;
        SQLRECORDACCESS::View(*this, made, view);
        tagSQLINDEX* x = SQLRECORDACCESS::TmpIndex(*this, TmpIndex(made));
        if (!x) GXCore::ThrowFail(VXERR_BADINDEXNUM);
        std::vector<char> orderText(SQL_STATEMENT_SIZE);
        SQLTEXT order(orderText.data());
        AppendOrderColumns(*view.desc, view.index, true, true, order);
        RunInto(cmd, x->szName, order.Text());
        // Reads of the index follow its rows' numbers only when the command
        // said it filled them in key order.
        x->nCmdFlag = cmd.IsOrdered();
    } catch (...) {
        if (begun) CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
        DisposeTmpIndex(made);
        throw;
    }
    CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
    if (index) *index = made;
}

void CVXSQL::SqlNewFile(short nFields, const tagDEFSQLFIELD* fields, short nIndex,
                        const tagDEFFILEINDEX* indexes, VodexSQL::CVXCOMMAND& cmd, short* indexNumbers,
                        short* file)
{
    if (file) *file = 0;
    short made = 0;
    NewTmpFile(nFields, fields, 0, nIndex, indexes, indexNumbers, &made);
    try {
        RunInto(cmd, SQLRECORDACCESS::FileTable(*this, made).szName, nullptr);
    } catch (...) {
        DisposeTmpFile(made);
        throw;
    }
    if (file) *file = made;
}

} // namespace VodexCore::VodexRel
