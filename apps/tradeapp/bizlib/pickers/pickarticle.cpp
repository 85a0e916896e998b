// The item picker (11584): five orders over the items and the supplier and
// customer references of items. The active-only indexes (27 to 29) begin
// with AR_Sommeil, so their key range is the active items; the document's
// own supplier or customer bounds the reference indexes 41 and 48.
#include "tradebiz/pickarticle.h"

#include <cstring>
#include <string>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/amounts.h"
#include "tradebiz/records.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using A = CIAL::CFARTICLE;
using C = CIAL::CFARTCLIENT;
using F = CIAL::CFARTFOURNISS;
using S = CIAL::CFARTSTOCK;

constexpr int16_t kList = 11583, kVBar = 11511, kHBar = 11518, kSizeBox = 11519, kOrders = 11636,
                  kNewItem = 11637, kDormant = 11638, kSearch = 11639;
constexpr uint16_t kOrderTexts = 11531, kTitles = 11583, kTexts = 11529, kDormantMark = 18455,
                   kTaxMarks = 4568;
constexpr int16_t kRowSize = 366;
constexpr short kMsgRanges = 4400, kDormantQuestion = 11544;
constexpr short MODE_FIRST = 5, MODE_LAST = 6, MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12;
constexpr short FILE_ARTICLE = 11, FILE_SUPPLIERS = 14, FILE_CUSTOMERS = 15;
// The calling document's fields, by their offset in the copied header.
constexpr size_t DOC_DOMAINE = 0, DOC_TYPE = 2, DOC_TIERS = 34, DOC_DEVISE = 58, DOC_DEPOT = 68,
                 DOC_TARIF = 236;
constexpr size_t TIERS_SIZE = 18;

enum : short { ORDER_REF, ORDER_DESIGN, ORDER_FAMILY, ORDER_SUPPLIER_REF, ORDER_CUSTOMER_REF };

// Row data offsets of the columns 1 to 13.
struct CELL {
    uint16_t offset, size;
    bool right;
};
const CELL kCells[] = {
    {0, 20, false},  {102, 20, false}, {122, 20, false}, {142, 18, false}, {20, 70, false},
    {90, 12, false}, {162, 36, true},  {198, 36, true},  {234, 36, true},  {270, 36, true},
    {306, 36, true}, {342, 22, false}, {364, 2, false},
};

template <class T> T Get(const unsigned char* image, size_t at)
{
    T v;
    std::memcpy(&v, image + at, sizeof v);
    return v;
}

std::string Tiers(const ARTICLEPICK& b)
{
    return std::string(reinterpret_cast<const char*>(b.document + DOC_TIERS),
                       strnlen(reinterpret_cast<const char*>(b.document + DOC_TIERS), TIERS_SIZE - 1));
}

short Domaine(const ARTICLEPICK& b)
{
    return Get<short>(b.document, DOC_DOMAINE);
}

// The order of a pop position: the customer references take the fourth
// place when the supplier references are not offered.
short OrderOf(const ARTICLEPICK& b, long position)
{
    if (position == 3 && !b.supplierOffered) return ORDER_CUSTOMER_REF;
    return static_cast<short>(position);
}

struct SOURCE {
    short file, index;
    int32_t rowCount;
};

SOURCE SourceOf(const ARTICLEPICK& b, short order, bool dormant)
{
    switch (order) {
    case ORDER_SUPPLIER_REF:
        return Domaine(b) != 0 && !Tiers(b).empty() ? SOURCE{FILE_SUPPLIERS, 41, -2}
                                                    : SOURCE{FILE_SUPPLIERS, 40, -1};
    case ORDER_CUSTOMER_REF:
        return !Tiers(b).empty() ? SOURCE{FILE_CUSTOMERS, 48, -2} : SOURCE{FILE_CUSTOMERS, 49, -1};
    default:
        if (dormant) return {FILE_ARTICLE, static_cast<short>(21 + order), -1};
        return {FILE_ARTICLE, static_cast<short>(27 + order), -2};
    }
}

bool ActiveOnly(short index)
{
    return index >= 27 && index <= 29;
}

ARTICLEPICK* Block(HWND dlg)
{
    return GetBlock<ARTICLEPICK>(dlg);
}

void Build(HWND dlg, bool first)
{
    ARTICLEPICK& b = *Block(dlg);
    HWND list = DlgGetItem(dlg, kList);
    FailNull(list);
    const short order = OrderOf(b, PopGetCur(DlgGetItem(dlg, kOrders)));
    const SOURCE s = SourceOf(b, order, DlgGetValue(dlg, kDormant) != 0);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    const bool fileChanged = first || d.file != s.file;
    const bool kindChanged = ActiveOnly(d.index) != ActiveOnly(s.index);
    d.base = CialBase();
    d.file = s.file;
    d.index = s.index;
    d.rowCount = s.rowCount;
    if (fileChanged) {
        FailCbErr(ListLoadColumns(list, kList));
        if (s.file == FILE_CUSTOMERS || !b.supplierOffered)
            ListRemoveColumn(list, 2), ListRemoveColumn(list, 4);
        if (s.file == FILE_SUPPLIERS || !b.customerOffered) ListRemoveColumn(list, 3);
        if (ProtGetRight(12125) == 2) ListRemoveColumn(list, 7), ListRemoveColumn(list, 9);
    }
    d.columnsId = kList;
    if (fileChanged || kindChanged)
        FailCbErr(ListSetDesc(list, &d, TRUE));
    else
        ListSetIndex(list, s.index);
    ListShowRow(list, 0, 0);
    ListClearSelection(list, FALSE);
    ListSelectRow(list, 0, 0, TRUE, TRUE);
}

// The first or last record of the list's range (request 1332).
short KeyRangeOf(HWND dlg, const LISTREQ_READ& request)
{
    const ARTICLEPICK& b = *Block(dlg);
    const LISTDESC& d = *request.desc;
    const bool last = request.mode == MODE_LAST;
    short answer = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        RecImage image(A::IMAGE_SIZE > C::IMAGE_SIZE ? A::IMAGE_SIZE : C::IMAGE_SIZE);
        const std::string tiers = Tiers(b);
        short mode = last ? MODE_LAST : MODE_FIRST;
        if (ActiveOnly(d.index)) {
            image.SetShort(A::Off::AR_Sommeil, last ? 1 : 0);
            mode = last ? MODE_LESSER : MODE_EQUAL_OR_GREATER;
        } else if (d.index == 41) {
            image.SetText(F::Off::CT_Num, F::Len::CT_Num, tiers.c_str());
            if (last) image.SetText(F::Off::AF_RefFourniss, F::Len::AF_RefFourniss, "\x7f");
            mode = last ? MODE_LESSER : MODE_EQUAL_OR_GREATER;
        } else if (d.index == 48) {
            image.SetText(C::Off::CT_Num, C::Len::CT_Num, tiers.c_str());
            if (last) image.SetText(C::Off::AC_RefClient, C::Len::AC_RefClient, "\x7f");
            mode = last ? MODE_LESSER : MODE_EQUAL_OR_GREATER;
        }
        FailCbErr(VX_Acces(d.base, mode, d.index, image.data()));
        if (VX_GetFI(d.base, d.file)) return;
        if (ActiveOnly(d.index) && image.Short(A::Off::AR_Sommeil)) return;
        if (d.index == 41 && tiers != image.Text(F::Off::CT_Num)) return;
        if (d.index == 48 && tiers != image.Text(C::Off::CT_Num)) return;
        answer = 0;
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), kMsgRanges);
    return fail.GetErreur() ? 1 : answer;
}

void Put(char* row, int column, const char* text)
{
    const CELL& c = kCells[column - 1];
    std::memset(row + c.offset, 0, c.size);
    std::memcpy(row + c.offset, text, strnlen(text, c.size - 1u));
}

// The item's sale price with its tax mark, empty for 0.
std::string BaseSalePrice(const unsigned char* item)
{
    const double price = Get<double>(item, A::Off::AR_PrixVen);
    if (RealCompare(price, 0) == 0) return "";
    char text[kNumTextSize] = {}, mark[kResTextSize] = {};
    FormatAmountDevise(price, text);
    ResGetIndString(nullptr, kTaxMarks, static_cast<unsigned short>(Get<short>(item, A::Off::AR_PrixTTC) + 3),
                    mark);
    return std::string(text) + mark;
}

std::string Coefficient(double coefficient)
{
    if (RealCompare(coefficient, 0) == 0) return "";
    char text[kNumTextSize] = {};
    FormatDouble(coefficient, text);
    return text;
}

uint32_t DepotOf(const ARTICLEPICK& b)
{
    const std::string tiers = Tiers(b);
    if (!tiers.empty()) {
        if (Domaine(b) == 2 && Get<short>(b.document, DOC_TYPE) != 23)
            return static_cast<uint32_t>(std::atol(tiers.c_str()));
        return static_cast<uint32_t>(Get<int32_t>(b.document, DOC_DEPOT));
    }
    using D = CIAL::CFDEPOT;
    RecImage depot(D::IMAGE_SIZE);
    depot.SetShort(D::Off::DE_Principal, 1);
    if (VX_Acces(CialBase(), MODE_EQUAL_OR_GREATER, 92, depot.data()) != 0) return 0;
    return static_cast<uint32_t>(depot.Long(D::Off::DE_No));
}

void FillRow(const ARTICLEPICK& b, short file, const unsigned char* record, char* row)
{
    const short base = CialBase();
    RecImage itemImage(A::IMAGE_SIZE);
    const unsigned char* item = record;
    if (file != FILE_ARTICLE) {
        if (ReadArticleByRef(itemImage.data(), reinterpret_cast<const char*>(record)) != 0) {
            Put(row, 1, reinterpret_cast<const char*>(record));
            return;
        }
        item = static_cast<const unsigned char*>(itemImage.data());
    }
    const char* reference = reinterpret_cast<const char*>(item + A::Off::AR_Ref);
    Put(row, 1, reference);
    const size_t designation = b.language == 1   ? A::Off::AR_Langue1
                               : b.language == 2 ? A::Off::AR_Langue2
                                                 : A::Off::AR_Design;
    Put(row, 5, reinterpret_cast<const char*>(item + designation));
    Put(row, 6, reinterpret_cast<const char*>(item + A::Off::FA_CodeFamille));
    if (file == FILE_SUPPLIERS) {
        Put(row, 2, reinterpret_cast<const char*>(record + F::Off::AF_RefFourniss));
        Put(row, 4, reinterpret_cast<const char*>(record + F::Off::CT_Num));
    } else if (file == FILE_ARTICLE) {
        RecImage main(F::IMAGE_SIZE);
        main.SetText(F::Off::AR_Ref, F::Len::AR_Ref, reference);
        main.SetShort(F::Off::AF_Principal, 1);
        FailCbErr(VX_Acces(base, MODE_EQUAL_OR_GREATER, 42, main.data()));
        if (!VX_GetFI(base, FILE_SUPPLIERS) && std::strcmp(main.Text(F::Off::AR_Ref), reference) == 0 &&
            main.Short(F::Off::AF_Principal)) {
            Put(row, 2, main.Text(F::Off::AF_RefFourniss));
            Put(row, 4, main.Text(F::Off::CT_Num));
        }
    }
    const std::string tiers = Tiers(b);
    if (file == FILE_CUSTOMERS) {
        Put(row, 3, reinterpret_cast<const char*>(record + C::Off::AC_RefClient));
    } else if (file == FILE_ARTICLE && !tiers.empty()) {
        RecImage own(C::IMAGE_SIZE);
        own.SetText(C::Off::AR_Ref, C::Len::AR_Ref, reference);
        own.SetText(C::Off::CT_Num, C::Len::CT_Num, tiers.c_str());
        FailCbErr(VX_Acces(base, MODE_EQUAL_OR_GREATER, 46, own.data()));
        if (!VX_GetFI(base, FILE_CUSTOMERS) && std::strcmp(own.Text(C::Off::AR_Ref), reference) == 0 &&
            tiers == own.Text(C::Off::CT_Num))
            Put(row, 3, own.Text(C::Off::AC_RefClient));
    }
    char text[kNumTextSize] = {};
    const double purchase = file == FILE_SUPPLIERS ? Get<double>(record, F::Off::AF_PrixAch)
                                                   : Get<double>(item, A::Off::AR_PrixAch);
    Put(row, 7, FormatAmountDevise(purchase, text));
    // The customer's own price texts belong to the items catalogue, which is
    // built on this library: the picker shows the item's base price.
    Put(row, 8, BaseSalePrice(item).c_str());
    Put(row, 9, Coefficient(Get<double>(item, A::Off::AR_Coef)).c_str());
    if (const uint32_t depot = DepotOf(b)) {
        RecImage stock(S::IMAGE_SIZE);
        stock.SetText(S::Off::AR_Ref, S::Len::AR_Ref, reference);
        stock.SetLong(S::Off::DE_No, static_cast<int32_t>(depot));
        if (VX_Acces(base, MODE_EQUAL_OR_GREATER, 56, stock.data()) == 0) {
            const unsigned char* s = static_cast<const unsigned char*>(stock.data());
            const double onHand = Get<double>(s, S::Off::AS_QteSto);
            Put(row, 10, FormatQuantity(onHand, text));
            Put(row, 11,
                FormatQuantity(onHand + Get<double>(s, S::Off::AS_QteCom) -
                                   Get<double>(s, S::Off::AS_QteRes) - Get<double>(s, S::Off::AS_QtePrepa),
                               text));
            Put(row, 12, stock.Text(S::Off::AS_Emplacement));
        }
    }
    if (Get<short>(item, A::Off::AR_Sommeil)) {
        char mark[kResTextSize] = {};
        Put(row, 13, ResGetIndString(nullptr, kDormantMark, 1, mark));
    }
}

void Choose(HWND dlg)
{
    ARTICLEPICK& b = *Block(dlg);
    HWND list = DlgGetItem(dlg, kList);
    const uint32_t pos = FirstSelectedPos(list);
    if (!pos) {
        b.item = b.customerRow = b.supplierRow = 0;
        DlgEndModeless(dlg, 1);
        return;
    }
    bool chosen = false;
    Showing(MT_PICKLIST, [&] {
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        RecImage record(A::IMAGE_SIZE);
        FailCbErr(VX_SetRecordPos(d.base, d.index, pos, record.data()));
        RecImage item(A::IMAGE_SIZE);
        const unsigned char* image = static_cast<const unsigned char*>(record.data());
        if (d.file != FILE_ARTICLE) {
            if (ReadArticleByRef(item.data(), record.Text(0)) != 0) return;
            image = static_cast<const unsigned char*>(item.data());
        }
        if (Get<short>(image, A::Off::AR_Sommeil) &&
            MsgShow(nullptr, kDormantQuestion, MT_PICKLIST, reinterpret_cast<const char*>(image)) != IDOK)
            return;
        b.item = b.customerRow = b.supplierRow = 0;
        (d.file == FILE_CUSTOMERS ? b.customerRow : d.file == FILE_SUPPLIERS ? b.supplierRow : b.item) = pos;
        chosen = true;
    });
    if (chosen) DlgEndModeless(dlg, 1);
}

LRESULT OnHeaderClick(HWND dlg, int16_t column)
{
    HWND list = DlgGetItem(dlg, kList);
    if (ListGetFile(list) != FILE_ARTICLE) return 0;
    const short order = column == 1   ? ORDER_REF
                        : column == 5 ? ORDER_DESIGN
                        : column == 6 ? ORDER_FAMILY
                                      : -1;
    if (order < 0) return 0;
    const SOURCE s = SourceOf(*Block(dlg), order, DlgGetValue(dlg, kDormant) != 0);
    if (s.index != ListGetIndex(list)) {
        PopSetCur(DlgGetItem(dlg, kOrders), order);
        Showing(kMsgRanges, [&] { Build(dlg, false); });
    }
    return 1;
}

void OnOrder(HWND dlg)
{
    ARTICLEPICK& b = *Block(dlg);
    const short order = OrderOf(b, PopGetCur(DlgGetItem(dlg, kOrders)));
    HWND check = DlgGetItem(dlg, kDormant);
    if (order <= ORDER_FAMILY) {
        if (!IsWindowEnabled(check)) DlgSetValue(dlg, kDormant, b.savedDormant);
        EnableWindow(check, TRUE);
    } else if (IsWindowEnabled(check)) {
        b.savedDormant = static_cast<int16_t>(DlgGetValue(dlg, kDormant));
        DlgSetValue(dlg, kDormant, 0);
        EnableWindow(check, FALSE);
    }
    Showing(MT_PICKINIT, [&] { Build(dlg, false); });
}

uint32_t Preselection(const ARTICLEPICK& b, short order)
{
    RecImage image(A::IMAGE_SIZE);
    image.SetText(A::Off::AR_Ref, A::Len::AR_Ref, b.reference);
    if (order == ORDER_DESIGN) image.SetText(A::Off::AR_Design, A::Len::AR_Design, b.designation);
    return FindFirstNotBelow(CialBase(), FILE_ARTICLE, order == ORDER_DESIGN ? 28 : 27, image,
                             [](const RecImage& im) { return im.Short(A::Off::AR_Sommeil) == 0; });
}

LRESULT Init(HWND dlg, ARTICLEPICK* b)
{
    const bool ok = Showing(MT_PICKINIT, [&] {
        StoreBlock(dlg, b);
        WinInitPosition(dlg);
        SetMinTrackChars(dlg, 62, 8);
        DlgSetValue(dlg, kDormant, 0);
        HWND pop = DlgGetItem(dlg, kOrders);
        PopResetItems(pop);
        for (unsigned short i = 1; i <= 5; ++i) {
            char text[kResTextSize] = {};
            PopInsertItem(pop, i - 1, 0, ResGetIndString(nullptr, kOrderTexts, i, text),
                          static_cast<int16_t>(i - 1));
        }
        HWND list = DlgGetItem(dlg, kList);
        FailNull(list);
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        d.base = -1;
        d.vScrollId[1] = kVBar;
        d.hScrollId[1] = kHBar;
        d.cornerId = kSizeBox;
        d.rowDataSize = kRowSize;
        d.headerHeight = ListCalcHeaderHeight(list);
        d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
        FailCbErr(ListSetDesc(list, &d, FALSE));
        ListFitHeightToRows(list, 0, 0);
        b->supplierOffered = b->customerOffered = 1;
        const short domaine = Domaine(*b);
        const int16_t caller = b->callerControl;
        if (domaine == 1 || domaine == 2 || caller == 11713 || caller == 13503 || caller == 13504 ||
            caller == 12904) {
            b->customerOffered = 0;
            PopDeleteItem(pop, ORDER_CUSTOMER_REF);
        }
        if (domaine == 2) {
            b->supplierOffered = 0;
            PopDeleteItem(pop, ORDER_SUPPLIER_REF);
        }
        char title[kResTextSize] = {}, name[kResTextSize] = {}, text[2 * kResTextSize] = {};
        ResGetIndString(nullptr, kTexts, 4, title);
        ResGetIndString(nullptr, kTexts, 3, name);
        wsprintfA(text, title, name);
        SetWindowTextA(dlg, text);
        const short order = b->designation[0] ? ORDER_DESIGN : ORDER_REF;
        PopSetCur(pop, order);
        Build(dlg, true);
        const bool hadText = b->reference[0] || b->designation[0];
        uint32_t pos = 0;
        if (hadText) Showing(MT_PICKINIT, [&] { pos = Preselection(*b, order); });
        Preselect(list, hadText, pos);
        // New items come from the item card, which is built above this
        // library; the search window is not part of this program yet.
        DlgShowItem(dlg, kNewItem, FALSE);
        EnableWindow(DlgGetItem(dlg, kNewItem), FALSE);
        EnableWindow(DlgGetItem(dlg, kSearch), FALSE);
        DlgSelectAll(dlg, kList);
    });
    return ok ? 0 : 2;
}

LRESULT OnList(HWND dlg, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        Choose(dlg);
        return 1;
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, kTitles, static_cast<unsigned short>(head.column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        if (cell.column < 1 || cell.column > 13 || !cell.data) return 1;
        const CELL& c = kCells[cell.column - 1];
        char text[80] = {};
        std::memcpy(text, static_cast<const char*>(cell.data) + c.offset, c.size);
        RECT r = cell.rect;
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text,
                       c.right ? DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX
                               : DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return 1;
    }
    case LREQ_READEND:
        return KeyRangeOf(dlg, *static_cast<LISTREQ_READ*>(request));
    case LREQ_ROWDATA: {
        auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
        if (!row.pos) return 0;
        return GXCore::Boundary([&] {
            RecImage record(A::IMAGE_SIZE);
            FailCbErr(VX_SetRecordPos(row.desc->base, row.desc->index, row.pos, record.data()));
            FillRow(*Block(dlg), row.desc->file, static_cast<const unsigned char*>(record.data()),
                    static_cast<char*>(row.data));
        });
    }
    case LREQ_HEADCLICK:
        return OnHeaderClick(dlg, static_cast<LISTREQ_COLUMN*>(request)->column);
    default:
        return ListDefSourceProc(dlg, kList, request);
    }
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(dlg, reinterpret_cast<ARTICLEPICK*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_ROWLIST:
        return reinterpret_cast<LRESULT>(DlgGetItem(dlg, kList));
    case GXM_COMMAND: {
        if (!Block(dlg)) return 0;
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (id == kList) return lp ? OnList(dlg, reinterpret_cast<void*>(lp)) : 0;
        const int16_t code = lp ? reinterpret_cast<const CMDRECORD*>(lp)->code : 0;
        switch (id) {
        case IDOK:
            if (code == 0) Choose(dlg);
            return 1;
        case IDCANCEL:
            if (code == 0) DlgEndModeless(dlg, IDCANCEL);
            return 1;
        case 98: {
            char title[256] = {};
            GetWindowTextA(dlg, title, sizeof title);
            ListCustomizeColumns(DlgGetItem(dlg, kList), kList, title);
            return 1;
        }
        case kOrders:
            if (code == POPN_ITEMCHOSEN) OnOrder(dlg);
            return 0;
        case kDormant:
            if (code == 0 || code == 5) Showing(MT_PICKINIT, [&] { Build(dlg, false); });
            return 0;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticlePickerProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

int PickArticleRef(ARTICLEPICK* block)
{
    if (!block) return 0;
    block->item = block->customerRow = block->supplierRow = 0;
    if (RunPicker(11584, PickerProc, block) == 1) return 1;
    block->item = block->customerRow = block->supplierRow = 0;
    return 0;
}
