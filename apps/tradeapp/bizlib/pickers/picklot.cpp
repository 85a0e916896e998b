// The lot and serial-number picker (11520): the lots of one item in one
// depot still in stock (movement kind 1) and not exhausted, by number. A
// typed number beyond the last lot opens the list on its first row; a
// lot with a reserved quantity shows picture 12208.
#include <cmath>
#include <cstring>

#include "bizutil/records.h"
#include "cial/f_article.h"
#include "cial/f_lotserie.h"
#include "cial/f_lotserie_indexes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/pickers.h"

using namespace pickers;

namespace {

using L = CIAL::CFLOTSERIE;

constexpr int16_t kList = 11538;
constexpr int16_t kListBar = 11511;
constexpr int16_t kRowSize = 42;
constexpr size_t kRowSerial = 0, kRowPicture = 20, kRowExpiry = 22, kRowMade = 32;
constexpr uint16_t kReservedPicture = 12208;
constexpr char kAfterEverySerial[] = "\x7f";

#pragma pack(push, 2)
struct BLOCK {
    uint32_t result;
    char serial[20];
    char itemRef[20];
    int32_t depot;
};
#pragma pack(pop)
static_assert(sizeof(BLOCK) == 48);

void Key(RecImage& image, const BLOCK& b, const char* serial)
{
    image.Clear();
    image.SetText(L::Off::AR_Ref, L::Len::AR_Ref, b.itemRef);
    image.SetLong(L::Off::DE_No, b.depot);
    image.SetShort(L::Off::LS_MvtStock, 1);
    image.SetShort(L::Off::LS_LotEpuise, 0);
    image.SetText(L::Off::LS_NoSerie, L::Len::LS_NoSerie, serial);
}

std::function<bool(const RecImage&)> InStock(const BLOCK& b)
{
    return [&b](const RecImage& im) {
        return std::strcmp(im.Text(L::Off::AR_Ref), b.itemRef) == 0 && im.Long(L::Off::DE_No) == b.depot &&
               im.Short(L::Off::LS_MvtStock) == 1 && im.Short(L::Off::LS_LotEpuise) == 0;
    };
}

LRESULT Init(HWND dlg, void* p)
{
    auto* b = static_cast<BLOCK*>(p);
    const bool ok = Showing(MT_PICKINIT, [&] {
        WinInitPosition(dlg);
        StoreBlock(dlg, b);
        HWND list = DlgGetItem(dlg, kList);
        PICKLIST desc{CialBase(), L::FILE_NUMBER, CIAL::CILS_STOCK::INDEX_NUMBER, kRowSize, kList, kListBar,
                      -2};
        desc.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
        DescribeList(list, desc);
        RecImage item(CIAL::CFARTICLE::IMAGE_SIZE);
        if (ReadArticleByRef(CialBase(), item.data(), b->itemRef) == 0) {
            char title[160];
            GetWindowTextA(dlg, title, 80);
            lstrcatA(title, item.Text(CIAL::CFARTICLE::Off::AR_Design));
            SetWindowTextA(dlg, title);
        }
        uint32_t pos = 0;
        if (*b->serial) {
            RecImage image(L::IMAGE_SIZE);
            Key(image, *b, b->serial);
            Showing(MT_PICKINIT, [&] {
                pos = FindFirstNotBelow(CialBase(), L::FILE_NUMBER, CIAL::CILS_STOCK::INDEX_NUMBER, image,
                                        InStock(*b));
            });
        }
        Preselect(list, *b->serial != 0, pos, false);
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
        const char* row = static_cast<const char*>(cell.data);
        if (!row) return 1;
        uint16_t picture = 0;
        std::memcpy(&picture, row + kRowPicture, sizeof picture);
        switch (cell.column) {
        case 1:
            DrawCell(cell, row + kRowSerial);
            break;
        case 2:
            DrawCell(cell, nullptr, picture);
            break;
        case 3:
            DrawCell(cell, row + kRowExpiry);
            break;
        case 4:
            DrawCell(cell, row + kRowMade);
            break;
        default:
            DrawCell(cell, nullptr);
        }
        return 1;
    }
    case LREQ_READEND:
        return KeyRange(
            *static_cast<LISTREQ_READ*>(request), L::IMAGE_SIZE, MT_PICKLIST,
            [b](RecImage& image, bool last) { Key(image, *b, last ? kAfterEverySerial : ""); }, InStock(*b));
    case LREQ_ROWDATA:
        return RowData(*static_cast<LISTREQ_ROWDATA*>(request), L::IMAGE_SIZE,
                       [](const RecImage& im, char* row) {
                           lstrcpynA(row + kRowSerial, im.Text(L::Off::LS_NoSerie), 20);
                           double reserved = 0;
                           std::memcpy(&reserved, im.Text(L::Off::LS_QteRes), sizeof reserved);
                           const uint16_t picture = std::fabs(reserved) > 0.00001 ? kReservedPicture : 0;
                           std::memcpy(row + kRowPicture, &picture, sizeof picture);
                           char date[12];
                           lstrcpynA(row + kRowExpiry, DateToText(im.Date(L::Off::LS_Peremption), date), 10);
                           lstrcpynA(row + kRowMade, DateToText(im.Date(L::Off::LS_Fabrication), date), 10);
                       });
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const PLAINPICKER picker{
        kList, Init, List,
        [](HWND d, void* p) { ChooseAndEnd(d, DlgGetItem(d, kList), &static_cast<BLOCK*>(p)->result); }};
    return GxProcGuard("LotPickerProc", LRESULT(0),
                       [&] { return PlainPickerDispatch(picker, dlg, msg, wp, lp); });
}

} // namespace

uint32_t PickLotSerie(const char* itemRef, const char* serial, int32_t depot)
{
    BLOCK block{};
    lstrcpynA(block.serial, serial ? serial : "", sizeof block.serial);
    lstrcpynA(block.itemRef, itemRef ? itemRef : "", sizeof block.itemRef);
    block.depot = depot;
    return RunPicker(11520, PickerProc, &block) == 1 ? block.result : 0;
}
