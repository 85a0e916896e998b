// Temporary indexes built over a file, with a filter and bounds.
//
// The index is a table of the session's own (vxsqltemp.cpp): filled in one
// statement from a whole regular index, or record by record from a walk of
// the source index, between two records and through the program's filter.
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqltmptables.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

constexpr uint32_t kNoBound = 0xFFFFFFFF;

// Runs a statement that adds rows to an index's table in a transaction of
// its own; with a mark, bound last.
void RunIndexStatement(CVXSQL& base, const char* text, const CADOCOMMAND* prepared)
{
    CADOCONNECTION& conn = base.Connection();
    conn.BeginTrans();
    try {
        CADOCOMMAND cmd = prepared ? *prepared : NewCommand(base, text);
        const short code = RunCommand(base, cmd);
        if (code) GXCore::ThrowFail(code == 1205 ? VXERR_WAITLOCKS : code);
        conn.CommitTrans();
    } catch (...) {
        if (conn.GetTransLevel() > 0) conn.RollbackTrans();
        throw;
    }
}

} // namespace

void CVXSQL::NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                      uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex)
{
    if (newIndex) *newIndex = 0;
    ValidRecord(file);
    const bool fill = !(first == kNoBound && last == kNoBound);
    if (fill) {
        ValidIndex(source);
        if (GetRec(source) != file) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    }
    short index = 0;
    NewTmpIndex(file, 1, nParts, parts, &index);
    if (!fill) {
        if (newIndex) *newIndex = index;
        return;
    }
    bool begun = false;
    try {
        CSHAREDLOCK lock(*this, file);
        begun = true;
        CallMessProc(1, VXMSG_BEGIN, file, VXPROC_TMPINDEX, -1, 0, 0);
        SQLINDEXVIEW view;
        SQLRECORDACCESS::View(*this, index, view);
        const tagSQLTABLE& table = view.local.Files()[0];
        const tagSQLINDEX& x = view.local.Indexes()[0];
        std::vector<char> fillText(SQL_STATEMENT_SIZE);
        SQLTEXT whole(fillText.data());
        if (first == 0 && last == 0 && !filter && !(source & 0x8000) &&
            FormatFillIndexTable(table, x, *view.fileTable, false, whole)) {
            RunIndexStatement(*this, whole.Text(), nullptr);
        } else {
            std::vector<unsigned char> image(size_t(GetRecLen(file)) + 8, 0);
            tagTMARQUEUR m{};
            int32_t fi = 0;
            if (first == 0) {
                ReadFirst(source, image.data(), &m, &fi);
            } else {
                SetRecordPos(source, first, image.data(), &m);
                fi = 0;
            }
            while (!fi) {
                ProgressStep(file, VXPROC_TMPINDEX);
                short keep = 1;
                if (filter) {
                    // The filter may call the engine on this base: it runs
                    // outside the bracket, the walk's position published.
                    SetMarqueur(file, &m);
                    std::vector<unsigned char> appl(image);
                    CvtGetApplRec(file, appl.data());
                    BaseFin();
                    try {
                        keep = filter(user, appl.data());
                    } catch (...) {
                        BaseRestore();
                        throw;
                    }
                    BaseRestore();
                    InitProc(VXPROC_TMPINDEX, file);
                    if (keep != 0 && keep != 1) GXCore::ThrowFail(keep);
                }
                if (keep == 1) AddIndex(index, m.nRec, image.data(), nullptr);
                if (last != 0 && m.nRec == last) break;
                ReadNext(source, image.data(), &m, &fi);
            }
        }
    } catch (...) {
        if (begun) CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
        try {
            DisposeTmpIndex(index);
        } catch (...) {
        }
        throw;
    }
    CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
    if (newIndex) *newIndex = index;
}

void CVXSQL::AddIndex(short index, uint32_t rec, void* image, const void*)
{
    if (!(index & 0x8000)) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    tagSQLINDEX* x = SQLRECORDACCESS::TmpIndex(*this, TmpIndex(index));
    if (!view.ownTable) return; // an index of a temporary file is the server's own
    x->nCmdFlag = 0;
    const tagSQLTABLE& table = view.local.Files()[0];
    SQLTEXT text(Statement());
    if (image) {
        FormatAddIndexRow(table, text);
        CADOCOMMAND cmd = NewCommand(*this, text.Text());
        BindRecordColumns(table, nullptr, image, cmd);
        BindMark(int32_t(rec), cmd);
        RunIndexStatement(*this, nullptr, &cmd);
    } else {
        if (!FormatFillIndexTable(table, view.local.Indexes()[0], *view.fileTable, true, text))
            GXCore::ThrowFail(VXERR_BADFUNCTION);
        CADOCOMMAND cmd = NewCommand(*this, text.Text());
        BindMark(int32_t(rec), cmd);
        RunIndexStatement(*this, nullptr, &cmd);
    }
    ++TmpIndexSlot(TmpIndex(index)).nCount;
}

void CVXSQL::DisposeIndex(short index)
{
    if (short r = DisposeTmpIndex(index)) GXCore::ThrowFail(r);
}

} // namespace VodexCore::VodexRel
