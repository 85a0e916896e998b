// The euro calculator as a companion window: created on first show, its
// events exchanging amounts with the focused amount field of the active
// screen, released by its Quit event or at shutdown.
#include "tradeshell/eurocalc.h"

#include <string>

#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/realnum.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradeshell/eurocalcsink.h"

namespace {

IDispatch* Calc = nullptr;
RAZOdiz::CEVENT* Connection = nullptr;

constexpr short kMsgTableEngine = 10, kMsgTableCalc = 29800, kMsgAccessDenied = 29801, kMsgCalcFailed = 29802;
constexpr int16_t kKindEditField = 215;
constexpr int32_t kAmountClasses = EF_DEC4 | EF_DECCLASS1 | EF_DECCLASS2;
constexpr int kAmountReadDecimals = 4;

// The focused amount field of the target window: the main window's last
// active pop-up, or the active screen when that is the main window.
HWND FocusedAmountField(HWND* target)
{
    HWND main = ModGetMainWindow();
    if (!main) return nullptr;
    HWND t = GetLastActivePopup(main);
    if (t == main) t = WinGetDeskActive();
    HWND focus = GetFocus();
    if (!t || !focus || !IsChild(t, focus)) return nullptr;
    if (WinCompareClass(focus, kKindEditField) != 0) return nullptr;
    if ((EditGetFormat(focus) & kAmountClasses) == 0) return nullptr;
    *target = t;
    return focus;
}

VARIANT Text(const char* s)
{
    VARIANT v;
    VariantInit(&v);
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(w.c_str());
    return v;
}

VARIANT Short(short s)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = s;
    return v;
}

VARIANT Real(double d)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

void Put(const wchar_t* name, VARIANT v)
{
    struct Clear {
        VARIANT* v;
        ~Clear() { VariantClear(v); }
    } clear{&v};
    CalcPutProperty(Calc, name, v);
}

void Create()
{
    CLSID clsid;
    FailOLEErr(CLSIDFromProgID(L"Quor.Calculette", &clsid));
    IUnknown* unknown = nullptr;
    FailOLEErr(
        CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    HRESULT hr = OleRun(unknown);
    IDispatch* calc = nullptr;
    if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&calc));
    unknown->Release();
    FailOLEErr(hr);
    Calc = calc;
    auto* sink = new ICALCEVT(Calc);
    Connection = new RAZOdiz::CEVENT(Calc, sink, GUID_NULL);
    sink->Release();
    FailCbErr(Connection->Connect());
}

void ShowFailure(const GXCore::FAILINFO& fail)
{
    // A COM failure carries its HRESULT as the system code.
    const unsigned int hr = fail._exception_code();
    if (!fail.IsComErr() && (hr & 0x80000000u) == 0) {
        MsgShow(nullptr, fail.GetMsg(), kMsgTableEngine);
        return;
    }
    MsgShow(nullptr, hr == static_cast<unsigned int>(E_ACCESSDENIED) ? kMsgAccessDenied : kMsgCalcFailed,
            kMsgTableCalc);
}

} // namespace

void CalcPutProperty(IDispatch* object, const wchar_t* name, const VARIANT& value)
{
    DISPID id = 0;
    auto* n = const_cast<LPOLESTR>(name);
    FailOLEErr(object->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id));
    DISPID put = DISPID_PROPERTYPUT;
    VARIANT arg = value;
    DISPPARAMS params{&arg, &put, 1, 1};
    FailOLEErr(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                              nullptr, nullptr));
}

VARIANT CalcGetProperty(IDispatch* object, const wchar_t* name)
{
    DISPID id = 0;
    auto* n = const_cast<LPOLESTR>(name);
    FailOLEErr(object->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id));
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    FailOLEErr(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                              nullptr, nullptr));
    return result;
}

int GetFocusedAmount(double* value)
{
    HWND target = nullptr;
    HWND field = FocusedAmountField(&target);
    if (!field) return 0;
    *value = DlgGetReal(target, static_cast<int16_t>(GetDlgCtrlID(field)), kAmountReadDecimals);
    return 1;
}

void SetFocusedAmount(double value)
{
    HWND target = nullptr;
    HWND field = FocusedAmountField(&target);
    if (!field) return;
    auto id = static_cast<int16_t>(GetDlgCtrlID(field));
    NumMakePicture(target, id, value, EditGetDecimals(field));
    DlgSetModified(target, id, 1);
}

namespace {

// The events answer the calculator; a failure never reaches it.
template <class F> HRESULT Event(const char* name, F&& work)
{
    GxProcGuard(name, std::forward<F>(work));
    return S_OK;
}

double RealOf(VARIANT v)
{
    VARIANT r;
    VariantInit(&r);
    HRESULT hr = VariantChangeType(&r, &v, 0, VT_R8);
    VariantClear(&v);
    FailOLEErr(hr);
    return r.dblVal;
}

} // namespace

HRESULT ICALCEVT::GetMontant()
{
    return Event("CalcGetMontant", [&] {
        double amount = 0;
        if (GetFocusedAmount(&amount)) CalcPutProperty(m_calc, L"Montant", Real(amount));
    });
}

HRESULT ICALCEVT::SetMontant()
{
    return Event("CalcSetMontant", [&] { SetFocusedAmount(RealOf(CalcGetProperty(m_calc, L"Montant"))); });
}

HRESULT ICALCEVT::GetDevise()
{
    return Event("CalcGetDevise", [&] {
        double amount = 0;
        if (GetFocusedAmount(&amount)) CalcPutProperty(m_calc, L"MontantDevise", Real(amount));
    });
}

HRESULT ICALCEVT::SetDevise()
{
    return Event("CalcSetDevise",
                 [&] { SetFocusedAmount(RealOf(CalcGetProperty(m_calc, L"MontantDevise"))); });
}

HRESULT ICALCEVT::Quit()
{
    return Event("CalcQuit", [] { EuroCalcRelease(); });
}

void EuroCalcShow(const char* amountLabel, short amountDecimals, const char* currencyLabel,
                  short currencyDecimals, double rate, short quotationMode)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (!Calc) {
            GXCore::FAILINFO created;
            GXCore::Boundary(created, [] { Create(); });
            if (created.GetErreur() != 0) {
                EuroCalcRelease();
                throw created;
            }
            if (amountLabel && *amountLabel) {
                Put(L"IntituleMontant", Text(amountLabel));
                Put(L"DecimaleMontant", Short(amountDecimals));
            }
            if (currencyLabel && *currencyLabel) {
                Put(L"IntituleDevise", Text(currencyLabel));
                Put(L"DecimaleDevise", Short(currencyDecimals));
                Put(L"Parite", Real(RealCompare(rate, 0.0) == 0 ? 1.0 : rate));
                Put(L"ModeCotation", Short(quotationMode));
            }
        }
        VARIANT visible;
        VariantInit(&visible);
        visible.vt = VT_BOOL;
        visible.boolVal = VARIANT_TRUE;
        Put(L"Visible", visible);
    });
    if (fail.GetErreur() != 0) ShowFailure(fail);
}

void EuroCalcRelease()
{
    GXCore::Boundary([] {
        if (!Calc) return;
        if (Connection) {
            Connection->Unadvise();
            Connection->Release();
            Connection = nullptr;
        }
        Calc->Release();
        Calc = nullptr;
    });
}
