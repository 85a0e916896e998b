// The chart of an item's statistics: dialog 3950 asks the sides and the
// measures, dialog 3960 shows the chart and keeps the chart kind chosen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/link.h"
#include "gxtk/draw/chart.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradeitems/itemstats.h"
#include "tradeitems/statchart.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t OPTIONS = 3950, VIEW = 3960, SALES = 3952, PURCHASES = 3953, FIRST_MEASURE = 3954,
                  FIRST_KIND = 3961, CHART = 3965;
constexpr short CHART_TABLE = 2001;
constexpr unsigned short TITLES = 3970, SALES_NAMES = 3971, PURCHASE_NAMES = 3972, AMOUNT_TEXTS = 2013;
constexpr short PERCENT_PICTURE = 26, PICTURE_AMOUNT = 5, PICTURE_QUANTITY = 8, PICTURE_CURRENCY = 10;

STATCHARTREQ* Request(HWND dlg)
{
    STATCHARTREQ* request = nullptr;
    WinGetData(dlg, &request);
    return request;
}

bool Checked(HWND dlg, int16_t id)
{
    return SendMessageA(DlgGetItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND dlg, int16_t id, bool on)
{
    SendMessageA(DlgGetItem(dlg, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Amounts shown in the equivalence currency when its display is on and it
// is not the account currency.
bool InEquivalence()
{
    return ShowsEquivalence() && EquivalenceCurrency() != AccountCurrency();
}

// The value of a measure (1 to 4) in a row.
double MeasureOf(const ITEMSTATROW& row, int measure)
{
    double value = measure == 1 ? row.net : measure == 2 ? row.quantity : measure == 3 ? row.rate : row.cost;
    if ((measure == 1 || measure == 4) && InEquivalence())
        value = ConvertAmountDevise(value, EquivalenceCurrency(), 0, GetDeviseRate(EquivalenceCurrency(), 0));
    return value;
}

void PercentPicture(char* picture)
{
    char text[kResTextSize] = {};
    ResGetIndString(nullptr, AMOUNT_TEXTS, PERCENT_PICTURE, text);
    const char separator = LocaleGetSettings() ? LocaleGetSettings()->decimalSep : ',';
    std::snprintf(picture, kPictureSize, text, separator);
}

void StdPicture(char* picture, short kind)
{
    const char* standard = NumStdPicture(kind);
    std::memset(picture, 0, kPictureSize);
    if (standard) std::strncpy(picture, standard, kPictureSize - 1);
}

LRESULT InitOptions(HWND dlg, STATCHARTREQ* request)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        WinInitPosition(dlg);
        FailCbErr(WinAllocData(dlg, sizeof request, &request));
        SetChecked(dlg, SALES, true);
        SetChecked(dlg, PURCHASES, false);
        for (int16_t id = FIRST_MEASURE; id < FIRST_MEASURE + 4; ++id) SetChecked(dlg, id, true);
    });
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailureIn(fail, CHART_TABLE);
    return 2;
}

void UpdateOptionsOk(HWND dlg)
{
    bool measure = false;
    for (int16_t id = FIRST_MEASURE; id < FIRST_MEASURE + 4; ++id) measure = measure || Checked(dlg, id);
    EnableWindow(DlgGetItem(dlg, IDOK), (Checked(dlg, SALES) || Checked(dlg, PURCHASES)) && measure);
}

LRESULT OptionsDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return InitOptions(dlg, reinterpret_cast<STATCHARTREQ*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_COMMAND: {
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (id == IDOK) {
            STATCHARTREQ* request = Request(dlg);
            if (!request) return 1;
            request->sales = Checked(dlg, SALES);
            request->purchases = Checked(dlg, PURCHASES);
            for (int k = 0; k < 4; ++k)
                request->measures[k] = Checked(dlg, static_cast<int16_t>(FIRST_MEASURE + k));
            DlgEndModeless(dlg, 1);
            return 1;
        }
        if (id == IDCANCEL) {
            DlgEndModeless(dlg, 2);
            return 1;
        }
        if (id >= SALES && id < FIRST_MEASURE + 4) UpdateOptionsOk(dlg);
        return 0;
    }
    default:
        return 0;
    }
}

void ShowKind(HWND dlg)
{
    for (short k = 0; k < 3; ++k)
        SendMessageA(DlgGetItem(dlg, static_cast<int16_t>(FIRST_KIND + k)), BM_SETSTATE,
                     UserPrefs.listMode == k ? TRUE : FALSE, 0);
}

LRESULT InitView(HWND dlg, STATCHARTREQ* request)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        WinInitPosition(dlg);
        FailCbErr(WinAllocData(dlg, sizeof request, &request));
        ShowKind(dlg);
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, request->position, item));
        char format[kResTextSize] = {}, title[kResTextSize + 128] = {};
        ResGetIndString(nullptr, TITLES, 1, format);
        wsprintfA(title, format, reinterpret_cast<char*>(item + A::Off::AR_Ref),
                  reinterpret_cast<char*>(item + A::Off::AR_Design));
        SetWindowTextA(dlg, title);
        SetStatChartPictures(*request);
    });
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailureIn(fail, CHART_TABLE);
    return 2;
}

LRESULT ViewDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return InitView(dlg, reinterpret_cast<STATCHARTREQ*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_COMMAND: {
        const auto id = static_cast<int16_t>(LOWORD(wp));
        const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
        if (id == IDOK || id == IDCANCEL) {
            DlgEndModeless(dlg, id);
            return 1;
        }
        if (id >= FIRST_KIND && id < FIRST_KIND + 3) {
            const short kind = static_cast<short>(id - FIRST_KIND);
            if (UserPrefs.listMode != kind) {
                UserPrefs.listMode = kind;
                ShowKind(dlg);
                InvalidateRect(DlgGetItem(dlg, CHART), nullptr, TRUE);
            }
            return 1;
        }
        if (id == CHART && code == XSN_PAINT && lp) {
            const STATCHARTREQ* request = Request(dlg);
            if (!request) return 0;
            RECT r{};
            GetClientRect(DlgGetItem(dlg, CHART), &r);
            ChartDraw(reinterpret_cast<const IMAGEPAINTRECORD*>(lp)->dc, r.left, r.top, r.right, r.bottom,
                      request->labels, request->series, request->count, UserPrefs.listMode,
                      request->leftPicture, request->rightPicture);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK StatChartOptionsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("StatChartOptionsProc", LRESULT(0), [&] { return OptionsDispatch(dlg, msg, wp, lp); });
}

LRESULT CALLBACK StatChartViewProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("StatChartViewProc", LRESULT(0), [&] { return ViewDispatch(dlg, msg, wp, lp); });
}

} // namespace

void BuildStatChartData(STATCHARTREQ& request, HDLARRAY sales, HDLARRAY purchases)
{
    const long salesRows = request.sales && sales ? HdlArrayCount(sales) : 0;
    const long purchaseRows = request.purchases && purchases ? HdlArrayCount(purchases) : 0;
    int chosen = 0;
    for (int16_t m : request.measures) chosen += m ? 1 : 0;
    const int sides = (request.sales ? 1 : 0) + (request.purchases ? 1 : 0);
    request.count = static_cast<int16_t>(chosen * (sides == 2 ? 2 : 1));
    request.labels = HdlArrayNew(kChartLabelSize, 0);
    request.series = HdlArrayNew(sizeof(CHARTSERIES), 0);
    FailNull(request.labels);
    FailNull(request.series);
    for (int k = 0; k < request.count; ++k) {
        CHARTSERIES s{};
        s.values = HdlArrayNew(sizeof(double), 0);
        FailNull(s.values);
        FailCbErr(HdlArrayAppend(&request.series, &s));
    }
    // The two sides end on the same month: the shorter one starts later.
    const long periods = std::max(salesRows, purchaseRows);
    for (long p = 0; p < periods; ++p) {
        ITEMSTATROW sale{}, purchase{};
        const long s = p - (periods - salesRows), q = p - (periods - purchaseRows);
        if (s >= 0) FailCbErr(HdlArrayGet(sales, s, &sale));
        if (q >= 0) FailCbErr(HdlArrayGet(purchases, q, &purchase));
        char label[kChartLabelSize] = {};
        std::memcpy(label, salesRows >= purchaseRows ? sale.label : purchase.label, kChartLabelSize - 1);
        FailCbErr(HdlArrayAppend(&request.labels, label));
        long next = 0;
        for (int m = 1; m <= 4; ++m) {
            if (!request.measures[m - 1]) continue;
            for (int side = 0; side < 2; ++side) {
                if (!(side == 0 ? request.sales : request.purchases)) continue;
                const bool present = side == 0 ? s >= 0 : q >= 0;
                const double value = present ? MeasureOf(side == 0 ? sale : purchase, m) : 0;
                CHARTSERIES series{};
                FailCbErr(HdlArrayGet(request.series, next++, &series));
                FailCbErr(HdlArrayAppend(&series.values, &value));
                FailCbErr(HdlArraySet(request.series, next - 1, &series));
            }
        }
    }
    const bool amounts = request.measures[0] || request.measures[3];
    long next = 0;
    for (int m = 1; m <= 4; ++m) {
        if (!request.measures[m - 1]) continue;
        const short axis = m == 3 ? 1 : m == 2 ? (amounts && !request.measures[2] ? 1 : 0) : 0;
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? request.sales : request.purchases)) continue;
            CHARTSERIES series{};
            FailCbErr(HdlArrayGet(request.series, next, &series));
            char name[kResTextSize] = {};
            ResGetIndString(nullptr, side == 0 ? SALES_NAMES : PURCHASE_NAMES, static_cast<unsigned short>(m),
                            name);
            std::memset(series.name, 0, sizeof series.name);
            std::memcpy(series.name, name, strnlen(name, sizeof series.name - 1));
            series.axis = axis;
            FailCbErr(HdlArraySet(request.series, next++, &series));
        }
    }
}

void SetStatChartPictures(STATCHARTREQ& request) noexcept
{
    const bool amounts = request.measures[0] || request.measures[3];
    if (amounts)
        StdPicture(request.leftPicture, InEquivalence()
                                            ? static_cast<short>(PICTURE_CURRENCY + EquivalenceCurrency())
                                            : PICTURE_AMOUNT);
    else if (request.measures[1])
        StdPicture(request.leftPicture, PICTURE_QUANTITY);
    else
        PercentPicture(request.leftPicture);
    if (!amounts || request.measures[2])
        PercentPicture(request.rightPicture);
    else
        StdPicture(request.rightPicture, PICTURE_QUANTITY);
}

void FreeStatChartData(STATCHARTREQ& request) noexcept
{
    if (request.series) {
        CHARTSERIES s{};
        for (long i = 0; i < HdlArrayCount(request.series); ++i)
            if (HdlArrayGet(request.series, i, &s) == 0 && s.values) HdlArrayFree(s.values);
        HdlArrayFree(request.series);
    }
    if (request.labels) HdlArrayFree(request.labels);
    request.series = request.labels = nullptr;
    request.count = 0;
}

void ArticleStatChart(uint32_t position, HDLARRAY sales, HDLARRAY purchases) noexcept
{
    STATCHARTREQ request{};
    request.position = position;
    if (HdlArrayCount(sales) <= 0 && HdlArrayCount(purchases) <= 0) return;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (DlgRunModal(nullptr, OPTIONS, ModGetMainWindow(), StatChartOptionsProc,
                        reinterpret_cast<LPARAM>(&request)) != 1)
            return;
        BuildStatChartData(request, sales, purchases);
        // The chart's print waits for the report printing: dialog 3960 only
        // shows the chart, its print button stays disabled.
        DlgRunModal(nullptr, VIEW, ModGetMainWindow(), StatChartViewProc, reinterpret_cast<LPARAM>(&request));
    });
    FreeStatChartData(request);
    ShowItemPageFailureIn(fail, CHART_TABLE);
}
