// What other screens ask of a search: a saved search opened in the search
// window, the source of rows dragged from a result, the texts of a
// criterion for the printed header.
#include <cstring>
#include <vector>

#include "db/search/search_internal.h"
#include "gxtk/base/message.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace search;

namespace {

// The fields of the search being printed, while its print runs.
HDLARRAY PrintedFields = nullptr;

bool ResultsOf(HWND w, SEARCHRESULTPARAMS* out) noexcept
{
    return w && WinGetData(w, out) == 0;
}

void CopyOut(char* to, const char* from) noexcept
{
    if (to) strcpy(to, from);
}

} // namespace

namespace search {

void PublishPrintedFields(HDLARRAY fields) noexcept
{
    PrintedFields = fields;
}

} // namespace search

int SearchOpenFromFile(uint16_t structureId, const char* path) noexcept
{
    if (!WinQueryCloseActive()) return 0;
    SEARCHOPENPARAMS p{};
    p.structureId = structureId;
    if (path) CopyText(p.path, path, sizeof p.path);
    if (HWND w = WinFindById(IDD_SEARCH)) {
        WinActivate(w);
        SendMessageA(w, GXM_NEWPARAM, 0, reinterpret_cast<LPARAM>(&p));
        return 1;
    }
    return WinCreate(nullptr, IDD_SEARCH, IDD_SEARCH, nullptr, TRUE, reinterpret_cast<LPARAM>(&p)) ? 1 : 0;
}

int32_t SearchIsOpen() noexcept
{
    SEARCHRESULTPARAMS d{};
    return ResultsOf(WinFindById(IDD_SEARCHRESULTS), &d) ? d.dragging : 0;
}

int16_t SearchGetFile() noexcept
{
    SEARCHRESULTPARAMS d{};
    return ResultsOf(WinFindById(IDD_SEARCHRESULTS), &d) ? d.file.fileNumber : 0;
}

int16_t SearchGetBase() noexcept
{
    SEARCHRESULTPARAMS d{};
    return ResultsOf(WinFindById(IDD_SEARCHRESULTS), &d) ? SearchBaseOfKind(d.file.dbKind) : 0;
}

uint32_t SearchGetDraggedRecordPos() noexcept
{
    HWND w = WinFindById(IDD_SEARCHRESULTS);
    SEARCHRESULTPARAMS d{};
    if (!ResultsOf(w, &d) || !d.dragging) return 0;
    uint32_t pos = 0;
    if (ListGetFirstSelected(DlgGetItem(w, IDC_RESULTLIST), &pos) < 0) return 0;
    int16_t base = SearchBaseOfKind(d.file.dbKind);
    std::vector<char> record(kSearchRecordBuffer);
    unsigned short length = 0;
    if (base < 0 || VX_SetRecordPos(base, d.resultIndexes[0], pos, record.data()) ||
        VX_GetRecordLen(base, d.file.fileNumber, &length) || length + kResultTail > kSearchRecordBuffer)
        return 0;
    uint32_t source = 0;
    memcpy(&source, record.data() + length + 2, sizeof source);
    return source;
}

int SearchMakeSelectionIndex(int16_t base, int16_t fileNumber, int16_t* index) noexcept
{
    HWND w = WinFindById(IDD_SEARCHRESULTS);
    if (!w) w = WinFindById(IDD_REPLACERESULTS);
    SEARCHRESULTPARAMS d{};
    if (!ResultsOf(w, &d) || SearchBaseOfKind(d.file.dbKind) != base || d.file.fileNumber != fileNumber)
        return -1;
    short rc = ResultMakeMarkedIndex(&d.file, d.sortCommand, d.resultFile, d.resultIndexes, index);
    if (rc == 0) return 0;
    if (rc != 1) MsgShow(nullptr, rc, IDMT_SEARCH);
    return -1;
}

short SearchGetCritTexts(HDLARRAY criteria, long position, char* field, char* from, char* to, char* op,
                         char* connector) noexcept
{
    if (!PrintedFields || !WinFindById(IDD_SEARCH)) return 1;
    CRITTEST c{};
    if (short err = HdlArrayGet(criteria, position, &c)) return err;
    SEARCHSTATE s{};
    s.fields = PrintedFields;
    SEARCHCRITROW row{};
    SearchBuildCritRow(&s, &c, &row);
    SEARCHFIELD f{};
    SearchFindField(PrintedFields, c.fieldId, &f);
    // The print shows the dates the search used.
    if (f.editFlags & SEARCHFLAG_PACKEDDATE) {
        DateBoundComplete(row.from);
        DateBoundComplete(row.to);
    } else if (f.editFlags & SEARCHFLAG_LONGDATE) {
        LDateBoundComplete(row.from);
        LDateBoundComplete(row.to);
    }
    CopyOut(field, row.field);
    CopyOut(from, row.from);
    CopyOut(to, row.to);
    CopyOut(op, row.op);
    CopyOut(connector, row.connector);
    return 0;
}
