// The euro calculator's events, answered on a calculator object of the
// test's own (the calculator program is not installed here), and the
// failure of its creation.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "tradeshell/eurocalc.h"
#include "tradeshell/eurocalcsink.h"

namespace {

constexpr int16_t kScreen = 9800, kAmount = 9801, kText = 9802;

// A calculator of properties by name: what was put and what it holds.
class FakeCalculator : public IDispatch {
public:
    std::map<std::wstring, double> values;
    std::map<std::wstring, int> puts;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        std::wstring name = names[0];
        for (size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == name) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        const std::wstring& name = kNames[static_cast<size_t>(id - 1)];
        if (flags & DISPATCH_PROPERTYPUT) {
            VARIANT v;
            VariantInit(&v);
            if (FAILED(VariantChangeType(&v, &params->rgvarg[0], 0, VT_R8))) return DISP_E_TYPEMISMATCH;
            values[name] = v.dblVal;
            ++puts[name];
            return S_OK;
        }
        VariantInit(result);
        result->vt = VT_R8;
        result->dblVal = values[name];
        return S_OK;
    }

private:
    const std::vector<std::wstring> kNames = {L"Montant", L"MontantDevise"};
};

LRESULT CALLBACK ScreenProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

class EuroCalcEvents : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        GxSetMainWindow(frame);
        LocaleInitPictures();
        ASSERT_EQ(0, WinRegisterProc(kScreen, ScreenProc));
        screen = WinOpen(kScreen, kScreen, 0, 0, FALSE);
        ASSERT_TRUE(screen);
        ASSERT_EQ(0, EditSetFormat(DlgGetItem(screen, kAmount), EF_DECCLASS1));
        EditSetDecimals(DlgGetItem(screen, kAmount), 2);
        gxtest::Pump(50);
        sink = new ICALCEVT(&calc);
    }
    void TearDown() override
    {
        sink->Release();
        GxSetMainWindow(nullptr);
        ToolkitTest::TearDown();
    }
    void Focus(int16_t id)
    {
        SetFocus(DlgGetItem(screen, id));
        gxtest::Pump();
    }
    FakeCalculator calc;
    ICALCEVT* sink = nullptr;
    HWND screen = nullptr;
};

TEST_F(EuroCalcEvents, AmountsGoToTheCalculatorOnlyFromAnAmountField)
{
    gxtest::SetText(screen, kAmount, "12,50");
    Focus(kAmount);
    EXPECT_EQ(S_OK, sink->GetMontant());
    EXPECT_DOUBLE_EQ(12.5, calc.values[L"Montant"]);
    EXPECT_EQ(S_OK, sink->GetDevise());
    EXPECT_DOUBLE_EQ(12.5, calc.values[L"MontantDevise"]);

    calc.puts.clear();
    gxtest::SetText(screen, kText, "99");
    Focus(kText);
    sink->GetMontant();
    sink->GetDevise();
    EXPECT_TRUE(calc.puts.empty()); // a text field sends nothing
}

TEST_F(EuroCalcEvents, TheCalculatorsAmountComesBackAsAUserChange)
{
    calc.values[L"Montant"] = 7.25;
    calc.values[L"MontantDevise"] = 3;
    gxtest::SetText(screen, kText, "texte");
    Focus(kText);
    sink->SetMontant();
    EXPECT_EQ("texte", gxtest::Text(screen, kText)); // not an amount field: unchanged
    Focus(kAmount);
    DlgSetModified(screen, kAmount, 0);
    sink->SetMontant();
    EXPECT_EQ("7,25", gxtest::Text(screen, kAmount));
    EXPECT_TRUE(DlgIsModified(screen, kAmount));
    sink->SetDevise();
    EXPECT_EQ("3", gxtest::Text(screen, kAmount));
}

TEST_F(EuroCalcEvents, QuitWithoutCalculatorAndAFailedCreationIsShown)
{
    EXPECT_EQ(S_OK, sink->Quit()); // no calculator running: nothing to release
    // The calculator program is not registered: its creation fails, shown
    // as the calculator's failure (29802 of the program's table 29800), and
    // the next show tries again.
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\') --n;
    strcpy(path + n, "traderes.dll");
    HMODULE res = LoadLibraryA(path);
    ASSERT_TRUE(res);
    ResModuleAdd(res);
    boxes.Expect("calculette euro n'a pas pu", IDOK);
    boxes.Expect("calculette euro n'a pas pu", IDOK);
    EuroCalcShow("Franc", 2, "Euro", 2, 0.0, 0);
    EuroCalcShow("Franc", 2, "Euro", 2, 0.0, 0);
    EuroCalcRelease();
    ResModuleRemove(res);
    FreeLibrary(res);
}

} // namespace
