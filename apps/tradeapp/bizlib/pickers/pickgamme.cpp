// Range values of an item (19250): the values of one of its two ranges, by
// value. PickArtGammeValue takes a typed value that exists exactly without
// showing the picker.
#include <cstring>

#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using AG = CIAL::CFARTGAMME;

constexpr int16_t kList = 19251;
constexpr int16_t kListBar = 19252;
constexpr int16_t kRowSize = 36;
constexpr uint16_t kTitle = 19192;
constexpr short kTable = 19100;

#pragma pack(push, 2)
struct BLOCK {
    int32_t agNo;
    int16_t kind;
    char itemRef[36];
    char design[70];
    char value[36];
    uint32_t pos;
};
#pragma pack(pop)
static_assert(sizeof(BLOCK) == 152);

void Key(RecImage& image, const char* itemRef, int16_t kind, const char* value)
{
    image.Clear();
    image.SetText(AG::Off::AR_Ref, AG::Len::AR_Ref, itemRef);
    image.SetShort(AG::Off::AG_Type, kind);
    image.SetText(AG::Off::EG_Enumere, AG::Len::EG_Enumere, value);
}

std::function<bool(const RecImage&)> OfRange(const BLOCK& b)
{
    return [&b](const RecImage& im) {
        return im.Short(AG::Off::AG_Type) == b.kind && std::strcmp(im.Text(AG::Off::AR_Ref), b.itemRef) == 0;
    };
}

LRESULT Init(HWND dlg, void* p)
{
    auto* b = static_cast<BLOCK*>(p);
    const bool ok = Showing(kTable, [&] {
        WinInitPosition(dlg);
        StoreBlock(dlg, b);
        char title[kResTextSize + 120];
        ResGetString(kTitle, title);
        lstrcatA(title, b->itemRef);
        lstrcatA(title, " ");
        lstrcatA(title, b->design);
        SetWindowTextA(dlg, title);
        HWND list = DlgGetItem(dlg, kList);
        DescribeList(list, {CialBase(), AG::FILE_NUMBER, CIAL::CIAG_ENUMERE::INDEX_NUMBER, kRowSize, kList,
                            kListBar, -2});
        uint32_t pos = 0;
        if (*b->value) {
            RecImage image(AG::IMAGE_SIZE);
            Key(image, b->itemRef, b->kind, b->value);
            Showing(kTable, [&] {
                pos = FindFirstNotBelow(CialBase(), AG::FILE_NUMBER, CIAL::CIAG_ENUMERE::INDEX_NUMBER, image,
                                        OfRange(*b));
            });
        }
        Preselect(list, *b->value != 0, pos);
        DlgSelectAll(dlg, kList);
    });
    return ok ? 0 : 2;
}

LRESULT List(HWND dlg, void* p, void* request)
{
    auto* b = static_cast<BLOCK*>(p);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        DrawCell(cell, cell.column == 1 && cell.data ? static_cast<const char*>(cell.data) : nullptr);
        return 1;
    }
    case LREQ_READEND:
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), AG::IMAGE_SIZE, kTable,
            [b](RecImage& image, bool last) {
                Key(image, b->itemRef, static_cast<int16_t>(b->kind + (last ? 1 : 0)), "");
            },
            OfRange(*b));
    case LREQ_ROWDATA:
        return RowData(
            *static_cast<LISTREQ_ROWDATA*>(request), AG::IMAGE_SIZE,
            [](const RecImage& im, char* row) { lstrcpynA(row, im.Text(AG::Off::EG_Enumere), kRowSize); });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

// The chosen value, its number and position into the block; the dialog
// ends with 1 even when the record could not be read.
void Choose(HWND dlg, void* p)
{
    auto* b = static_cast<BLOCK*>(p);
    if (const uint32_t pos = FirstSelectedPos(DlgGetItem(dlg, kList))) {
        Showing(kTable, [&] {
            RecImage image(AG::IMAGE_SIZE);
            FailCbErr(VX_SetRecordPos(CialBase(), CIAL::CIAG_ENUMERE::INDEX_NUMBER, pos, image.data()));
            lstrcpynA(b->value, image.Text(AG::Off::EG_Enumere), sizeof b->value);
            b->agNo = image.Long(AG::Off::AG_No);
            b->pos = pos;
        });
    }
    DlgEndModeless(dlg, IDOK);
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const PLAINPICKER picker{kList, Init, List, Choose};
    return GxProcGuard("GammePickerProc", LRESULT(0),
                       [&] { return PlainPickerDispatch(picker, dlg, msg, wp, lp); });
}

} // namespace

int32_t PickArtGammeValue(HWND window, int16_t edit, short kind, const char* itemRef, const char* itemDesign,
                          uint32_t* pos)
{
    char text[256] = "";
    DlgGetTextN(window, edit, text, sizeof text);
    if (*text) {
        RecImage image(AG::IMAGE_SIZE);
        Key(image, itemRef, kind, text);
        const short status =
            VX_Acces(CialBase(), VXACC_EQGREATER, CIAL::CIAG_ENUMERE::INDEX_NUMBER, image.data());
        FailCbErr(status);
        if (status == 0) {
            uint32_t found = 0;
            FailCbErr(VX_GetRecordPos(CialBase(), AG::FILE_NUMBER, &found));
            if (pos) *pos = found;
            return image.Long(AG::Off::AG_No);
        }
    }
    BLOCK block{};
    block.kind = kind;
    lstrcpynA(block.itemRef, itemRef ? itemRef : "", sizeof block.itemRef);
    lstrcpynA(block.design, itemDesign ? itemDesign : "", sizeof block.design);
    lstrcpynA(block.value, text, sizeof block.value);
    if (RunPicker(19250, PickerProc, &block) != 1) return 0;
    DlgSetText(window, edit, block.value);
    if (pos) *pos = block.pos;
    return block.agNo;
}
