// The representative picker (11500): salesmen only (RE_Vendeur 1), by name.
// Resizable; its search button closes it and opens the search window on
// the representatives' list screen.
#include <cstring>

#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/db/search/search.h"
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

using R = CIAL::CFREPRESENT;

constexpr int16_t kList = 11529;
constexpr int16_t kListBar = 11511;
constexpr int16_t kSearch = 11639;
constexpr int16_t kColumns = 11533;
// The search window's structure and the representatives' list screen.
constexpr uint16_t kSearchStructure = 17000;
constexpr int16_t kRepresentScreen = 8510;

#pragma pack(push, 2)
struct BLOCK {
    uint32_t result;
    char name[36];
};
#pragma pack(pop)

// Row data: name, first name, function.
constexpr size_t kRowName = 0, kRowFirstName = 36, kRowFunction = 72, kRowSize = 94;

void SellerKey(RecImage& image, int16_t seller, const char* name)
{
    image.Clear();
    image.SetShort(R::Off::RE_Vendeur, seller);
    image.SetText(R::Off::RE_Nom, R::Len::RE_Nom, name);
}

bool IsSeller(const RecImage& image)
{
    return image.Short(R::Off::RE_Vendeur) == 1;
}

LRESULT OnInit(HWND dlg, BLOCK* block)
{
    const bool ok = Showing(MT_PICKINIT, [&] {
        SetMinTrackChars(dlg, 62, 8);
        WinInitPosition(dlg);
        StoreBlock(dlg, block);
        HWND list = DlgGetItem(dlg, kList);
        FailNull(list);
        if (short rc = ListLoadColumns(list, kColumns)) Fail(rc, rc);
        DescribeList(list, {CialBase(), R::FILE_NUMBER, CIAL::CIRE_VENDEUR::INDEX_NUMBER, kRowSize, kColumns,
                            kListBar, -2});
        FitPicker(dlg, list, {kSearch}, {IDOK, IDCANCEL});
        uint32_t pos = 0;
        if (*block->name) {
            RecImage image(R::IMAGE_SIZE);
            SellerKey(image, 1, block->name);
            Showing(MT_PICKINIT, [&] {
                pos = FindFirstNotBelow(CialBase(), R::FILE_NUMBER, CIAL::CIRE_VENDEUR::INDEX_NUMBER, image,
                                        IsSeller);
            });
        }
        Preselect(list, *block->name != 0, pos);
        DlgSelectAll(dlg, kList);
    });
    return ok ? 0 : 2;
}

LRESULT OnList(HWND dlg, BLOCK* block, void* request)
{
    HWND list = DlgGetItem(dlg, kList);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        ChooseAndEnd(dlg, list, &block->result);
        return 1;
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        const char* row = static_cast<const char*>(cell.data);
        const size_t at[] = {kRowName, kRowFirstName, kRowFunction};
        DrawCell(cell, row && cell.column >= 0 && cell.column <= 2 ? row + at[cell.column] : nullptr);
        return 1;
    }
    case LREQ_READEND:
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), R::IMAGE_SIZE, MT_PICKLIST,
            [](RecImage& image, bool last) { SellerKey(image, last ? 2 : 1, ""); }, IsSeller);
    case LREQ_ROWDATA:
        return RowData(*static_cast<LISTREQ_ROWDATA*>(request), R::IMAGE_SIZE,
                       [](const RecImage& im, char* row) {
                           lstrcpynA(row + kRowName, im.Text(R::Off::RE_Nom), 36);
                           lstrcpynA(row + kRowFirstName, im.Text(R::Off::RE_Prenom), 36);
                           lstrcpynA(row + kRowFunction, im.Text(R::Off::RE_Fonction), 22);
                       });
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
    case WM_SIZE:
        FitPicker(dlg, DlgGetItem(dlg, kList), {kSearch}, {IDOK, IDCANCEL});
        return 0;
    case GXM_ROWLIST:
        return reinterpret_cast<LRESULT>(DlgGetItem(dlg, kList));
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
        if (id == kSearch && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            SearchOpenDialog(kSearchStructure, kRepresentScreen, false, nullptr);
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
    return GxProcGuard("RepresentPickerProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

uint32_t PickRepresentant(const char* name)
{
    BLOCK block{};
    lstrcpynA(block.name, name ? name : "", sizeof block.name);
    return RunPicker(11500, PickerProc, &block) == 1 ? block.result : 0;
}
