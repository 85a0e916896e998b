// The analytic-section picker (11508): the detail sections (CA_Type 0) of
// the plan documents use, by number or by classement. Empty numbers are
// left out: the range starts at the number " ".
//
// The result word of the block carries the order flag in; OK without a
// selected row answers 0, never the flag.
#include <cstring>

#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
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

using CA = CPTA::CFCOMPTEA;

constexpr int16_t kList = 11529;
constexpr int16_t kListBar = 11511;
constexpr int16_t kOrders = 11636;
constexpr uint16_t kOrderTexts = 11534;
constexpr size_t kRowNum = 0, kRowTitle = 14;
constexpr int16_t kRowSize = 50;

#pragma pack(push, 2)
struct BLOCK {
    uint32_t result; // in: the order flag
    char text[36];
};
#pragma pack(pop)

short OrderIndex(bool byClassement)
{
    return byClassement ? CPTA::CICA_TYPECLASS::INDEX_NUMBER : CPTA::CICA_TYPE::INDEX_NUMBER;
}

void FillOrders(HWND dlg)
{
    HWND pop = DlgGetItem(dlg, kOrders);
    FailNull(pop);
    PopResetItems(pop);
    for (unsigned short i = 1; i <= 2; ++i) {
        char text[kResTextSize];
        ResGetIndString(nullptr, kOrderTexts, i, text);
        if (short rc = PopInsertItem(pop, PopGetCount(pop), 0, text, 0)) Fail(rc, rc);
    }
}

LRESULT OnInit(HWND dlg, BLOCK* block)
{
    const bool ok = Showing(MT_PICKINIT, [&] {
        WinInitPosition(dlg);
        StoreBlock(dlg, block);
        const bool byClassement = block->result != 0;
        const int16_t plan = DocAnalyticPlan();
        FillOrders(dlg);
        PopSetCur(DlgGetItem(dlg, kOrders), byClassement ? 1 : 0);
        HWND list = DlgGetItem(dlg, kList);
        DescribeList(list,
                     {CptaBase(), CA::FILE_NUMBER, OrderIndex(byClassement), kRowSize, kList, kListBar, -2});
        uint32_t pos = 0;
        if (*block->text) {
            RecImage image(CA::IMAGE_SIZE);
            image.SetShort(CA::Off::N_Analytique, plan);
            image.SetShort(CA::Off::CA_Type, 0);
            char num[40] = "";
            if (byClassement)
                image.SetText(CA::Off::CA_Classement, CA::Len::CA_Classement, block->text);
            else
                lstrcpynA(num, block->text, CA::Len::CA_Num);
            if (std::strlen(num) <= 12) std::strcat(num, " ");
            image.SetText(CA::Off::CA_Num, CA::Len::CA_Num, num);
            Showing(MT_PICKINIT, [&] {
                pos = FindFirstNotBelow(
                    CptaBase(), CA::FILE_NUMBER, OrderIndex(byClassement), image, [plan](const RecImage& im) {
                        return im.Short(CA::Off::N_Analytique) == plan && im.Short(CA::Off::CA_Type) == 0;
                    });
            });
        }
        Preselect(list, *block->text != 0, pos);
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
        const char* row = static_cast<const char*>(cell.data);
        const char* text = !row               ? nullptr
                           : cell.column == 0 ? row + kRowNum
                           : cell.column == 1 ? row + kRowTitle
                                              : nullptr;
        DrawCell(cell, text);
        return 1;
    }
    case LREQ_READEND: {
        const int16_t plan = DocAnalyticPlan();
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), CA::IMAGE_SIZE, MT_PICKLIST,
            [plan](RecImage& image, bool last) {
                image.SetShort(CA::Off::N_Analytique, plan);
                image.SetShort(CA::Off::CA_Type, last ? 1 : 0);
                image.SetText(CA::Off::CA_Num, CA::Len::CA_Num, " ");
            },
            [plan](const RecImage& im) { return im.Short(CA::Off::N_Analytique) == plan; });
    }
    case LREQ_ROWDATA:
        return RowData(*static_cast<LISTREQ_ROWDATA*>(request), CA::IMAGE_SIZE,
                       [](const RecImage& im, char* row) {
                           lstrcpynA(row + kRowNum, im.Text(CA::Off::CA_Num), 14);
                           lstrcpynA(row + kRowTitle, im.Text(CA::Off::CA_Intitule), 36);
                       });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

void OnOrder(HWND dlg, const CMDRECORD* rec)
{
    const auto* item = reinterpret_cast<const POPREQITEM*>(rec);
    HWND list = DlgGetItem(dlg, kList);
    ListSetIndex(list, OrderIndex(item->newIndex != 0));
    ListShowRow(list, 0, 0);
    ListClearSelection(list, FALSE);
    ListSelectRow(list, 0, 0, TRUE, TRUE);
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
        const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        if (id == kOrders && rec->code == POPN_ITEMCHOSEN) {
            OnOrder(dlg, rec);
            return 0;
        }
        if (id == IDOK && rec->code == 0) {
            ChooseAndEnd(dlg, DlgGetItem(dlg, kList), &block->result);
            return 1;
        }
        if (id == IDCANCEL && rec->code == 0) {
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
    return GxProcGuard("CompteAPickerProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

uint32_t PickCompteA(const char* text, short byClassement)
{
    BLOCK block{};
    block.result = byClassement ? 1 : 0;
    lstrcpynA(block.text, text ? text : "", sizeof block.text);
    return RunPicker(11508, PickerProc, &block) == 1 ? block.result : 0;
}
