// The source of the item list 4402: the rows' display records and cells,
// the views' first and last records, the column orders and the requests
// that other code sends through the list.
#include <cstring>

#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "listwindow_internal.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/listrows.h"
#include "tradeitems/listwindow.h"

namespace {

constexpr short HEADER_TABLE = 11700;

void DrawRowCell(const LISTREQ_DRAWCELL& cell)
{
    RECT r = cell.rect;
    const ROWCOLUMN* column = cell.data ? ItemListColumn(cell.column) : nullptr;
    if (!column) {
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, "", DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    const char* at = static_cast<const char*>(cell.data) + column->offset;
    if (column->bitmap) {
        uint16_t bitmap = 0;
        std::memcpy(&bitmap, at, 2);
        DrawBitmapText(nullptr, cell.dc, &r, bitmap, 0, "", DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    char text[64] = {};
    std::memcpy(text, at, column->width < sizeof text ? column->width : sizeof text - 1);
    DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text,
                   (column->right ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                       DT_NOPREFIX);
}

LRESULT HeaderClick(HWND window, const LISTREQ_COLUMN& request)
{
    const short order = ArticleListOrderOfHeader(request.column);
    if (!order) return 0;
    ItemListSetOrder(order);
    ArticleListUpdateCommands(window);
    return 1;
}

} // namespace

LRESULT ArticleListSourceProc(HWND window, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        SendMessageA(window, GXM_COMMAND, 151, 0);
        return 1;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) ArticleListUpdateCommands(window);
        return 0;
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, static_cast<unsigned short>(head.desc->columnsId),
                      static_cast<unsigned short>(head.column), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawRowCell(*static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_READEND: {
        auto& read = *static_cast<LISTREQ_READ*>(request);
        if (ItemListFile != 11 || ItemListView == 0)
            return ListDefSourceProc(window, ITEM_LIST_CONTROL, request);
        short answer = 1;
        GXCore::FAILINFO fail;
        if (GXCore::Boundary(fail, [&] { answer = ArticleListReadFiltered(read.desc->index, read.mode); }) !=
            0) {
            MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
            return 1;
        }
        return answer;
    }
    case LREQ_ROWDATA: {
        auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
        if (!row.pos) return 0;
        return GXCore::Boundary([&] { ArticleListBuildRow(row.pos, row.data); });
    }
    case LREQ_EACHROW:
        return ArticleListDeleteRow(window, request);
    case LREQ_SELECTEDROW: {
        auto& note = *static_cast<LISTEACHNOTE*>(request);
        return GXCore::Boundary(
            [&] { ArticleListCollectRow(note.record, static_cast<HDLARRAY*>(note.user)); });
    }
    case LREQ_HEADCLICK: {
        LRESULT chosen = 0;
        GXCore::FAILINFO fail;
        if (GXCore::Boundary(fail,
                             [&] { chosen = HeaderClick(window, *static_cast<LISTREQ_COLUMN*>(request)); }))
            MsgShow(nullptr, fail.GetMsg(), HEADER_TABLE);
        return chosen;
    }
    default:
        return ListDefSourceProc(window, ITEM_LIST_CONTROL, request);
    }
}
