// The grid-model picker (6150): the grid models of one type, by name. The
// file is locked (delete kind) from before the dialog opens until it is
// closed, so no station removes or changes a model while the user chooses;
// a type without any model opens nothing.
#include <cstring>

#include "cpta/f_modeleg.h"
#include "cpta/f_modeleg_indexes.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using MG = CPTA::CFMODELEG;

constexpr int16_t kList = 6150;
constexpr int16_t kListBar = 6151;
constexpr int16_t kCaptionType0 = 6252, kCaptionOther = 6253;
constexpr int16_t kRowSize = 36;
constexpr short kLockDelete = 2;
constexpr short kTable = 2200;
constexpr short kRangeTable = 2350;

struct BLOCK {
    uint32_t pos;
    int16_t type;
};

void Key(RecImage& image, int16_t type)
{
    image.Clear();
    image.SetShort(MG::Off::MG_Type, type);
}

bool HasModel(int16_t type, uint32_t* pos)
{
    const short base = CptaBase();
    RecImage image(MG::IMAGE_SIZE);
    Key(image, type);
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, CPTA::CIMG_TYPE::INDEX_NUMBER, image.data()));
    if (VX_GetFI(base, MG::FILE_NUMBER) || image.Short(MG::Off::MG_Type) != type) return false;
    if (pos) FailCbErr(VX_GetRecordPos(base, MG::FILE_NUMBER, pos));
    return true;
}

LRESULT Init(HWND dlg, void* p)
{
    auto* b = static_cast<BLOCK*>(p);
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(
            fail,
            [&] {
                StoreBlock(dlg, b);
                ShowWindow(DlgGetItem(dlg, b->type == 0 ? kCaptionType0 : kCaptionOther), SW_HIDE);
                WinInitPosition(dlg);
                HWND list = DlgGetItem(dlg, kList);
                FailNull(list);
                SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LS_SINGLESEL);
                DescribeList(list, {CptaBase(), MG::FILE_NUMBER, CPTA::CIMG_TYPE::INDEX_NUMBER, kRowSize, 0,
                                    kListBar, -2});
                uint32_t pos = 0;
                if (HasModel(b->type, &pos)) {
                    ListSelectOnlyRow(list, ListFindRecordRow(list, pos), pos);
                } else {
                    const long last = ListGetRowCount(list) - 1;
                    ListSelectOnlyRow(list, last < 0 ? 0 : last, 0);
                }
            }) == 0 &&
        fail.GetErreur() == 0)
        return 0;
    WinFreeDataIfAny(dlg);
    MsgShow(nullptr, fail.GetMsg(), kTable);
    return 2;
}

LRESULT List(HWND dlg, void* p, void* request)
{
    auto* b = static_cast<BLOCK*>(p);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        DrawCell(cell, static_cast<const char*>(cell.data));
        return 1;
    }
    case LREQ_READEND:
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), MG::IMAGE_SIZE, kRangeTable,
            [b](RecImage& image, bool last) { Key(image, static_cast<int16_t>(b->type + (last ? 1 : 0))); },
            [b](const RecImage& im) { return im.Short(MG::Off::MG_Type) == b->type; });
    case LREQ_ROWDATA:
        return RowData(
            *static_cast<LISTREQ_ROWDATA*>(request), MG::IMAGE_SIZE,
            [](const RecImage& im, char* row) { lstrcpynA(row, im.Text(MG::Off::MG_Intitule), kRowSize); });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

void Choose(HWND dlg, void* p)
{
    static_cast<BLOCK*>(p)->pos = FirstSelectedPos(DlgGetItem(dlg, kList));
    DlgEndModeless(dlg, IDOK);
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const PLAINPICKER picker{kList, Init, List, Choose};
    return GxProcGuard("ModeleGPickerProc", LRESULT(0),
                       [&] { return PlainPickerDispatch(picker, dlg, msg, wp, lp); });
}

} // namespace

int PickModeleG(HWND owner, short type, uint32_t* pos)
{
    BLOCK block{0, type};
    const short base = CptaBase();
    bool locked = false;
    int answer = IDCANCEL;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail,
                         [&] {
                             if (short rc = VX_LockFile(base, MG::FILE_NUMBER, kLockDelete)) Fail(rc, rc);
                             locked = true;
                             if (!HasModel(type, nullptr)) Fail(1, 0);
                             answer = DlgRunModal(nullptr, 6150, owner, PickerProc,
                                                  reinterpret_cast<LPARAM>(&block));
                             if (answer != IDOK) answer = IDCANCEL;
                         }) != 0 ||
        fail.GetErreur() != 0) {
        MsgShow(nullptr, fail.GetMsg(), kTable);
        answer = IDCANCEL;
    }
    if (pos) *pos = answer == IDOK ? block.pos : 0;
    if (locked) VX_UnLockFile(base, MG::FILE_NUMBER, kLockDelete);
    return answer;
}
