// The depot picker (11505): every depot by name; no key range, not
// resizable.
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"

using namespace pickers;

namespace {

using D = CIAL::CFDEPOT;

constexpr int16_t kList = 11529;
constexpr int16_t kListBar = 11511;
constexpr int16_t kRowSize = 36;

#pragma pack(push, 2)
struct BLOCK {
    uint32_t result;
    char name[36];
};
#pragma pack(pop)

LRESULT OnInit(HWND dlg, BLOCK* block)
{
    const bool ok = Showing(MT_PICKINIT, [&] {
        WinInitPosition(dlg);
        StoreBlock(dlg, block);
        HWND list = DlgGetItem(dlg, kList);
        DescribeList(list, {CialBase(), D::FILE_NUMBER, CIAL::CIDE_INTITULE::INDEX_NUMBER, kRowSize, kList,
                            kListBar, -1});
        uint32_t pos = 0;
        if (*block->name) {
            RecImage image(D::IMAGE_SIZE);
            image.SetText(D::Off::DE_Intitule, D::Len::DE_Intitule, block->name);
            Showing(MT_PICKINIT, [&] {
                pos = FindFirstNotBelow(CialBase(), D::FILE_NUMBER, CIAL::CIDE_INTITULE::INDEX_NUMBER, image,
                                        [](const RecImage&) { return true; });
            });
        }
        Preselect(list, *block->name != 0, pos);
        DlgSelectAll(dlg, kList);
    });
    return ok ? 0 : 2;
}

LRESULT OnList(HWND dlg, BLOCK* block, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        ChooseAndEnd(dlg, DlgGetItem(dlg, kList), &block->result);
        return 1;
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        DrawCell(cell, cell.column == 0 && cell.data ? static_cast<const char*>(cell.data) : nullptr);
        return 1;
    }
    case LREQ_ROWDATA:
        return RowData(
            *static_cast<LISTREQ_ROWDATA*>(request), D::IMAGE_SIZE,
            [](const RecImage& im, char* row) { lstrcpynA(row, im.Text(D::Off::DE_Intitule), kRowSize); });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(dlg, reinterpret_cast<BLOCK*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_COMMAND: {
        BLOCK* block = GetBlock<BLOCK>(dlg);
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !block) return 0;
        if (id == kList) return OnList(dlg, block, reinterpret_cast<void*>(lp));
        const int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        if (id == IDOK && code == 0) {
            ChooseAndEnd(dlg, DlgGetItem(dlg, kList), &block->result);
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DepotPickerProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

uint32_t PickDepot(const char* name)
{
    BLOCK block{};
    lstrcpynA(block.name, name ? name : "", sizeof block.name);
    return RunPicker(11505, PickerProc, &block) == 1 ? block.result : 0;
}
