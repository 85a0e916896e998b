// The picker of the values of a free field with an enumerated list (11501):
// the values of that free field of that file only, by value. The dialog's
// title is followed by the caller's suffix (the field's name).
#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"

using namespace pickers;

namespace {

using E = CIAL::CFENUMLIBRECIAL;

constexpr int16_t kList = 11529;
constexpr int16_t kListBar = 11511;
constexpr int16_t kColumns = 11533;
constexpr int16_t kRowSize = 36;

#pragma pack(push, 2)
struct BLOCK {
    uint32_t result;
    int16_t info;
    int16_t file;
    char value[70];
    char suffix[36];
};
#pragma pack(pop)

void Key(RecImage& image, const BLOCK& b, int16_t info, const char* value)
{
    image.Clear();
    image.SetShort(E::Off::N_Info, info);
    image.SetShort(E::Off::N_File, b.file);
    image.SetText(E::Off::EL_Intitule, E::Len::EL_Intitule, value);
}

std::function<bool(const RecImage&)> SameField(const BLOCK& b)
{
    return [info = b.info, file = b.file](const RecImage& im) {
        return im.Short(E::Off::N_Info) == info && im.Short(E::Off::N_File) == file;
    };
}

LRESULT Init(HWND dlg, void* p)
{
    auto* b = static_cast<BLOCK*>(p);
    const bool ok = Showing(MT_PICKINIT, [&] {
        WinInitPosition(dlg);
        StoreBlock(dlg, b);
        char title[160];
        GetWindowTextA(dlg, title, 120);
        lstrcatA(title, b->suffix);
        SetWindowTextA(dlg, title);
        HWND list = DlgGetItem(dlg, kList);
        FailNull(list);
        if (short rc = ListLoadColumns(list, kColumns)) Fail(rc, rc);
        DescribeList(list, {CialBase(), E::FILE_NUMBER, CIAL::CIELCIAL_INT::INDEX_NUMBER, kRowSize, kColumns,
                            kListBar, -2});
        uint32_t pos = 0;
        if (*b->value) {
            RecImage image(E::IMAGE_SIZE);
            Key(image, *b, b->info, b->value);
            Showing(MT_PICKINIT, [&] {
                pos = FindFirstNotBelow(CialBase(), E::FILE_NUMBER, CIAL::CIELCIAL_INT::INDEX_NUMBER, image,
                                        SameField(*b));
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
        DrawCell(cell, cell.column == 0 && cell.data ? static_cast<const char*>(cell.data) : nullptr);
        return 1;
    }
    case LREQ_READEND:
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), E::IMAGE_SIZE, MT_PICKLIST,
            [b](RecImage& image, bool last) {
                Key(image, *b, static_cast<int16_t>(b->info + (last ? 1 : 0)), "");
            },
            SameField(*b));
    case LREQ_ROWDATA:
        return RowData(
            *static_cast<LISTREQ_ROWDATA*>(request), E::IMAGE_SIZE,
            [](const RecImage& im, char* row) { lstrcpynA(row, im.Text(E::Off::EL_Intitule), kRowSize); });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const PLAINPICKER picker{
        kList, Init, List,
        [](HWND d, void* p) { ChooseAndEnd(d, DlgGetItem(d, kList), &static_cast<BLOCK*>(p)->result); }};
    return GxProcGuard("EnumLibrePickerProc", LRESULT(0),
                       [&] { return PlainPickerDispatch(picker, dlg, msg, wp, lp); });
}

} // namespace

uint32_t PickEnumLibre(short file, short info, const char* value, const char* titleSuffix)
{
    BLOCK block{};
    block.file = file;
    block.info = info;
    lstrcpynA(block.value, value ? value : "", sizeof block.value);
    lstrcpynA(block.suffix, titleSuffix ? titleSuffix : "", sizeof block.suffix);
    return RunPicker(11501, PickerProc, &block) == 1 ? block.result : 0;
}
