// The production-resource picker (12600): resources by type, code or name,
// dormant ones only when the check box asks for them. A resource of type 3
// can be seen but never chosen; choosing a dormant one asks first.
//
// The indexes that leave dormant resources out (248 to 250) begin with
// RP_Sommeil: their key range is the check box's value. The others have no
// range: the whole index.
#include <cstring>

#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/search/search.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using RP = CIAL::CFRESSOURCEPROD;

constexpr int16_t kDormant = 12601, kSearch = 12602, kList = 12603, kVBar = 12604, kHBar = 12605,
                  kSizeBox = 12606, kOrders = 12607;
constexpr int16_t kCustomize = 98;
constexpr uint16_t kTitles = 12603;
constexpr int16_t kRowSize = 350;
constexpr size_t kRowType = 0, kRowCode = 2, kRowName = 14, kRowRevision = 84, kRowDormant = 92,
                 kRowComment = 94;
constexpr uint16_t kTypePictures = 11510, kDormantPicture = 11504;
// Refusals of table 9450: a resource of type 3, the question on a dormant one.
constexpr short kRefusals = 9450, kNotChoosable = 9461, kDormantQuestion = 9463;
constexpr short kTypeNotChoosable = 3;
constexpr uint16_t kSearchStructure = 17000;
constexpr int16_t kResourceScreen = 9320;

enum : short { ORDER_TYPE = 0, ORDER_CODE = 1, ORDER_NAME = 2 };

short IndexOf(long order, bool withDormant)
{
    switch (order) {
    case ORDER_TYPE:
        return withDormant ? CIAL::CIRP_TYPE::INDEX_NUMBER : CIAL::CIRP_SOMTYPE::INDEX_NUMBER;
    case ORDER_CODE:
        return withDormant ? CIAL::CIRP_CODE::INDEX_NUMBER : CIAL::CIRP_SOMCODE::INDEX_NUMBER;
    default:
        return withDormant ? CIAL::CIRP_INTITULE::INDEX_NUMBER : CIAL::CIRP_SOMINTITULE::INDEX_NUMBER;
    }
}

bool LeavesDormantOut(short index)
{
    return index == CIAL::CIRP_SOMCODE::INDEX_NUMBER || index == CIAL::CIRP_SOMINTITULE::INDEX_NUMBER ||
           index == CIAL::CIRP_SOMTYPE::INDEX_NUMBER;
}

short WantedIndex(HWND dlg)
{
    return IndexOf(PopGetCur(DlgGetItem(dlg, kOrders)), DlgGetValue(dlg, kDormant) != 0);
}

PICKLIST ListOf(HWND list, short index)
{
    PICKLIST p{CialBase(), RP::FILE_NUMBER, index, kRowSize, kList, kVBar, -2};
    p.hScroll = kHBar;
    p.sizeBox = kSizeBox;
    p.headerHeight = ListCalcHeaderHeight(list);
    p.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    return p;
}

uint32_t PreselectPos(HWND dlg, const RESSOURCEPICK& b, short index)
{
    RecImage image(RP::IMAGE_SIZE);
    const bool byCode = index == CIAL::CIRP_CODE::INDEX_NUMBER || index == CIAL::CIRP_SOMCODE::INDEX_NUMBER;
    const bool byName =
        index == CIAL::CIRP_INTITULE::INDEX_NUMBER || index == CIAL::CIRP_SOMINTITULE::INDEX_NUMBER;
    if (!byCode && !byName) return 0;
    if (LeavesDormantOut(index))
        image.SetShort(RP::Off::RP_Sommeil, static_cast<int16_t>(DlgGetValue(dlg, kDormant)));
    if (byCode)
        image.SetText(RP::Off::RP_Code, RP::Len::RP_Code, b.code);
    else
        image.SetText(RP::Off::RP_Intitule, RP::Len::RP_Intitule, b.name);
    return FindFirstNotBelow(CialBase(), RP::FILE_NUMBER, index, image, [index](const RecImage& im) {
        return !LeavesDormantOut(index) || im.Short(RP::Off::RP_Sommeil) == 0;
    });
}

void Fit(HWND dlg);

LRESULT Init(HWND dlg, RESSOURCEPICK* b)
{
    const bool ok = Showing(MT_PICKINIT, [&] {
        StoreBlock(dlg, b);
        WinInitPosition(dlg);
        DlgSetValue(dlg, kDormant, 0);
        PopSetCur(DlgGetItem(dlg, kOrders), *b->code ? ORDER_CODE : ORDER_NAME);
        HWND list = DlgGetItem(dlg, kList);
        FailNull(list);
        const short index = IndexOf(*b->code ? ORDER_CODE : ORDER_NAME, false);
        DescribeList(list, ListOf(list, index));
        Fit(dlg);
        const bool hadText = *b->code || *b->name;
        uint32_t pos = 0;
        if (hadText) Showing(MT_PICKINIT, [&] { pos = PreselectPos(dlg, *b, index); });
        Preselect(list, hadText, pos);
        DlgSelectAll(dlg, kList);
    });
    return ok ? 0 : 2;
}

void Refresh(HWND dlg)
{
    Showing(MT_PICKINIT, [&] {
        HWND list = DlgGetItem(dlg, kList);
        const short now = ListGetIndex(list), wanted = WantedIndex(dlg);
        if (LeavesDormantOut(now) == LeavesDormantOut(wanted)) {
            if (short rc = ListSetIndex(list, wanted)) Fail(rc, rc);
        } else {
            DescribeList(list, ListOf(list, wanted));
        }
        ListShowRow(list, 0, 0);
        ListClearSelection(list, FALSE);
        ListSelectRow(list, 0, 0, TRUE, TRUE);
    });
}

// The dialog ends only on an accepted resource.
void Choose(HWND dlg, RESSOURCEPICK* b)
{
    HWND list = DlgGetItem(dlg, kList);
    const uint32_t pos = FirstSelectedPos(list);
    if (!pos) return;
    Showing(MT_PICKINIT, [&] {
        RecImage image(RP::IMAGE_SIZE);
        FailCbErr(VX_SetRecordPos(CialBase(), ListGetIndex(list), pos, image.data()));
        const char* code = image.Text(RP::Off::RP_Code);
        if (image.Short(RP::Off::RP_Type) == kTypeNotChoosable) {
            MsgShow(nullptr, kNotChoosable, kRefusals, code);
            return;
        }
        if (image.Short(RP::Off::RP_Sommeil) && MsgShow(nullptr, kDormantQuestion, kRefusals, code) != IDOK)
            return;
        lstrcpynA(b->name, image.Text(RP::Off::RP_Intitule), sizeof b->name);
        lstrcpynA(b->code, code, sizeof b->code);
        b->pos = pos;
        DlgEndModeless(dlg, IDOK);
    });
}

short KeyRangeOf(HWND dlg, const LISTREQ_READ& request)
{
    const LISTDESC& d = *request.desc;
    if (LeavesDormantOut(d.index)) {
        const auto dormant = static_cast<int16_t>(DlgGetValue(dlg, kDormant));
        return KeyRange(
            request, RP::IMAGE_SIZE, MT_PICKINIT,
            [dormant](RecImage& image, bool last) {
                image.SetShort(RP::Off::RP_Sommeil, static_cast<int16_t>(dormant + (last ? 1 : 0)));
            },
            [dormant](const RecImage& im) { return im.Short(RP::Off::RP_Sommeil) == dormant; });
    }
    short answer = 1;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] {
            RecImage image(RP::IMAGE_SIZE);
            FailCbErr(VX_Acces(d.base, request.mode, d.index, image.data()));
            answer = VX_GetFI(d.base, d.file) ? 1 : 0;
        }) != 0) {
        MsgShow(nullptr, fail.GetMsg(), MT_PICKINIT);
        return fail.GetErreur();
    }
    return answer;
}

void DrawRowCell(const LISTREQ_DRAWCELL& cell)
{
    const char* row = static_cast<const char*>(cell.data);
    if (!row) return;
    auto picture = [row](size_t at) {
        uint16_t p = 0;
        std::memcpy(&p, row + at, sizeof p);
        return p;
    };
    switch (cell.column) {
    case 1:
        DrawCell(cell, nullptr, picture(kRowType));
        break;
    case 2:
        DrawCell(cell, row + kRowCode);
        break;
    case 3:
        DrawCell(cell, row + kRowName);
        break;
    case 4:
        DrawCell(cell, row + kRowRevision);
        break;
    case 5:
        DrawCell(cell, nullptr, picture(kRowDormant));
        break;
    case 6:
        DrawCell(cell, row + kRowComment);
        break;
    default:
        DrawCell(cell, nullptr);
    }
}

LRESULT OnHeaderClick(HWND dlg, int16_t column)
{
    if (column < 1 || column > 3) return 0;
    const long order = column == 1 ? ORDER_TYPE : column == 2 ? ORDER_CODE : ORDER_NAME;
    HWND pop = DlgGetItem(dlg, kOrders);
    if (IndexOf(order, DlgGetValue(dlg, kDormant) != 0) != ListGetIndex(DlgGetItem(dlg, kList))) {
        PopSetCur(pop, order);
        Refresh(dlg);
    }
    return 1;
}

LRESULT OnList(HWND dlg, RESSOURCEPICK* b, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        Choose(dlg, b);
        return 1;
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, kTitles, static_cast<unsigned short>(head.column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawRowCell(*static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_READEND:
        return KeyRangeOf(dlg, *static_cast<LISTREQ_READ*>(request));
    case LREQ_ROWDATA:
        return RowData(
            *static_cast<LISTREQ_ROWDATA*>(request), RP::IMAGE_SIZE, [](const RecImage& im, char* row) {
                const uint16_t type = static_cast<uint16_t>(kTypePictures + im.Short(RP::Off::RP_Type));
                const uint16_t dormant = im.Short(RP::Off::RP_Sommeil) ? kDormantPicture : 0;
                std::memcpy(row + kRowType, &type, sizeof type);
                lstrcpynA(row + kRowCode, im.Text(RP::Off::RP_Code), 12);
                lstrcpynA(row + kRowName, im.Text(RP::Off::RP_Intitule), 70);
                char date[12];
                lstrcpynA(row + kRowRevision, DateToText(im.Date(RP::Off::RP_Revision), date), 8);
                std::memcpy(row + kRowDormant, &dormant, sizeof dormant);
                lstrcpynA(row + kRowComment, im.Text(RP::Off::RP_Commentaire), 70);
            });
    case LREQ_COLNAME:
        return kTitles;
    case LREQ_HEADCLICK:
        return OnHeaderClick(dlg, static_cast<LISTREQ_COLUMN*>(request)->column);
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

// The list fills the dialog above the buttons; the order pop stays above
// it, beside the check box.
void Fit(HWND dlg)
{
    FitPicker(dlg, DlgGetItem(dlg, kList), {kSearch}, {IDOK, IDCANCEL});
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(dlg, reinterpret_cast<RESSOURCEPICK*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case WM_SIZE:
        Fit(dlg);
        return 0;
    case GXM_ROWLIST:
        return reinterpret_cast<LRESULT>(DlgGetItem(dlg, kList));
    case GXM_COMMAND: {
        auto* b = GetBlock<RESSOURCEPICK>(dlg);
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !b) return 0;
        if (id == kList) return OnList(dlg, b, reinterpret_cast<void*>(lp));
        const int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        switch (id) {
        case IDOK:
            if (code == 0) Choose(dlg, b);
            return code == 0;
        case IDCANCEL:
            if (code == 0) DlgEndModeless(dlg, IDCANCEL);
            return code == 0;
        case kSearch:
            if (code != 0) return 0;
            DlgEndModeless(dlg, IDCANCEL);
            SearchOpenDialog(kSearchStructure, kResourceScreen, false, nullptr);
            return 1;
        case kDormant:
            if (code == 0 || code == 5) Refresh(dlg);
            return 0;
        case kOrders:
            if (code == POPN_ITEMCHOSEN) Refresh(dlg);
            return 0;
        case kCustomize: {
            char title[128];
            GetWindowTextA(dlg, title, sizeof title);
            ListCustomizeColumns(DlgGetItem(dlg, kList), kList, title);
            return 1;
        }
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK RessourcePickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("RessourcePickerProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}
