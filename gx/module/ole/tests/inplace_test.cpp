// The in-place frame object and the ambient properties, driven directly.
#include <string>
#include <vector>

#include "gxtest/gui.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/wincreate.h"
#include "ole/olehost_internal.h"
#include "ole_fixture.h"

using RAZOdiz::CDISPAMBIENT;
using RAZOdiz::COBJOLEAPP;

namespace {

// An active object that records the frame's calls.
class ActiveObject : public IOleInPlaceActiveObject {
public:
    std::vector<std::string> calls;
    HRESULT translate = S_FALSE;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IOleInPlaceActiveObject))
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG) override
    {
        calls.push_back("Translate");
        return translate;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL on) override
    {
        calls.push_back("Frame " + std::to_string(on));
        return S_OK;
    }
    STDMETHODIMP OnDocWindowActivate(BOOL on) override
    {
        calls.push_back("Doc " + std::to_string(on));
        return S_OK;
    }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    ULONG refs = 1;
};

MSG KeyDown(WORD vk)
{
    MSG m{};
    m.hwnd = GetFocus();
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    return m;
}

constexpr WORD kAccelCommand = 40123;

class InPlaceFrame : public OleHostTest {
protected:
    void SetUp() override
    {
        OleHostTest::SetUp();
        app = new COBJOLEAPP;
    }
    void TearDown() override
    {
        EXPECT_EQ(0u, app->Release());
        OleHostTest::TearDown();
    }
    COBJOLEAPP* app = nullptr;
};

} // namespace

TEST_F(InPlaceFrame, NestedModelessCallsDisableTheMainWindowOnceAndEnableItAtTheLast)
{
    HWND main = ModGetMainWindow();
    ASSERT_TRUE(main);
    struct Step {
        BOOL enable;
        bool enabledAfter;
        short count;
    } steps[] = {{FALSE, false, 1}, {FALSE, false, 2}, {TRUE, false, 1}, {TRUE, true, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(S_OK, app->EnableModeless(s.enable));
        EXPECT_EQ(s.enabledAfter, IsWindowEnabled(main) != 0) << s.count;
        EXPECT_EQ(s.count, app->GetModelessCount());
    }
}

TEST_F(InPlaceFrame, AnActiveObjectReplacedByNoneIsDeactivatedAndKeysGoToTheApplication)
{
    ActiveObject object;
    ASSERT_EQ(S_OK, app->SetActiveObject(&object, L"objet"));
    EXPECT_EQ((std::vector<std::string>{"Frame 1", "Doc 1"}), object.calls);
    EXPECT_EQ(2u, object.refs);
    MSG key = KeyDown(VK_F9);
    object.calls.clear();
    EXPECT_EQ(S_FALSE, app->TranslateAccelerator(&key, 0)); // no application table yet
    EXPECT_EQ(std::vector<std::string>{"Translate"}, object.calls);

    ACCEL entry{FVIRTKEY, VK_F9, kAccelCommand};
    AccelInstall(CreateAcceleratorTableA(&entry, 1));
    object.calls.clear();
    ASSERT_EQ(S_OK, app->SetActiveObject(nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Doc 0", "Frame 0"}), object.calls);
    EXPECT_EQ(1u, object.refs);
    EXPECT_EQ(S_OK, app->TranslateAccelerator(&key, 0));
    EXPECT_EQ(2u, object.calls.size()); // nothing more asked of it
    MSG other = KeyDown(VK_F8);
    EXPECT_EQ(S_FALSE, app->TranslateAccelerator(&other, 0));
    AccelInstall(nullptr);
}

TEST_F(InPlaceFrame, OnlyKeysAndMouseAreTranslatedAndAPopupKeepsItsKeys)
{
    ActiveObject object;
    app->SetActiveObject(&object, nullptr);
    object.calls.clear();
    MSG timer{};
    timer.message = WM_TIMER;
    EXPECT_EQ(S_FALSE, app->TranslateAccelerator(&timer, 0));
    EXPECT_TRUE(object.calls.empty());
    MSG click{};
    click.message = WM_LBUTTONDOWN;
    object.translate = S_OK;
    EXPECT_EQ(S_OK, app->TranslateAccelerator(&click, 0)); // the control took it
    object.translate = S_FALSE;

    ACCEL entry{FVIRTKEY, VK_F9, kAccelCommand};
    AccelInstall(CreateAcceleratorTableA(&entry, 1));
    HWND popup = WinCreateFromTemplate(nullptr, 9512, 9512, frame, nullptr, 0, TRUE);
    ASSERT_TRUE(popup);
    ShowWindow(popup, SW_SHOW);
    SetActiveWindow(popup);
    gxtest::Pump(20);
    ASSERT_EQ(popup, WinGetActive());
    MSG key = KeyDown(VK_F9);
    EXPECT_EQ(S_FALSE, app->TranslateAccelerator(&key, 0));
    DestroyWindow(popup);
    app->SetActiveObject(nullptr, nullptr);
    AccelInstall(nullptr);
}

TEST_F(InPlaceFrame, ItAnswersItsWindowInterfacesAndRefusesToolSpaceAndMenus)
{
    for (const IID* iid : {&IID_IOleWindow, &IID_IOleInPlaceUIWindow, &IID_IOleInPlaceFrame, &IID_IUnknown}) {
        IUnknown* out = nullptr;
        EXPECT_EQ(S_OK, app->QueryInterface(*iid, reinterpret_cast<void**>(&out)));
        EXPECT_EQ(static_cast<IOleInPlaceFrame*>(app), out);
        if (out) out->Release();
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, app->QueryInterface(IID_IOleInPlaceSite, &none));
    EXPECT_EQ(nullptr, none);
    HWND window = nullptr;
    EXPECT_EQ(S_OK, app->GetWindow(&window));
    EXPECT_EQ(ModGetMainWindow(), window);
    RECT r{};
    EXPECT_EQ(INPLACE_E_NOTOOLSPACE, app->GetBorder(&r));
    EXPECT_EQ(INPLACE_E_NOTOOLSPACE, app->RequestBorderSpace(nullptr));
    EXPECT_EQ(E_NOTIMPL, app->SetBorderSpace(nullptr));
    EXPECT_EQ(E_NOTIMPL, app->InsertMenus(nullptr, nullptr));
    EXPECT_EQ(E_FAIL, app->SetStatusText(L"texte"));
}

namespace {

struct AmbientCase {
    DISPID id;
    VARTYPE vt;
    LONG value; // lVal or boolVal
};
const AmbientCase kAnswers[] = {
    {DISPID_AMBIENT_LOCALEID, VT_I4, 0},
    {DISPID_AMBIENT_USERMODE, VT_BOOL, VARIANT_TRUE},
    {DISPID_AMBIENT_DISPLAYASDEFAULT, VT_BOOL, VARIANT_TRUE},
    {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, VARIANT_FALSE},
    {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, VARIANT_FALSE},
};

void ExpectAnswers(IDispatch* ambient, const char* what)
{
    DISPPARAMS none{};
    for (const AmbientCase& c : kAnswers) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(S_OK, ambient->Invoke(c.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr))
            << what << " " << c.id;
        EXPECT_EQ(c.vt, v.vt) << what << " " << c.id;
        EXPECT_EQ(c.value, c.vt == VT_I4 ? v.lVal : v.boolVal) << what << " " << c.id;
    }
    // The back colour, the font, anything else: the control keeps its own.
    for (DISPID other : {DISPID_AMBIENT_BACKCOLOR, DISPID_AMBIENT_FONT, DISPID_AMBIENT_UIDEAD}) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(E_NOTIMPL,
                  ambient->Invoke(other, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr))
            << what << " " << other;
    }
}

} // namespace

TEST(Ambient, TheFivePropertiesAnswerThroughTheBuiltTypeInformation)
{
    auto* ambient = new CDISPAMBIENT(nullptr);
    ASSERT_EQ(S_OK, ambient->BuildTypeInfo());
    ExpectAnswers(ambient, "built");
    UINT count = 0;
    EXPECT_EQ(S_OK, ambient->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_FAIL, ambient->GetTypeInfoCount(nullptr));
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(DISP_E_BADINDEX, ambient->GetTypeInfo(1, 0, &info));
    EXPECT_EQ(nullptr, info);
    ASSERT_EQ(S_OK, ambient->GetTypeInfo(0, 0, &info));
    info->Release();
    LPOLESTR name = const_cast<LPOLESTR>(L"UserMode");
    DISPID id = 0;
    EXPECT_EQ(S_OK, ambient->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(DISPID_AMBIENT_USERMODE, id);
    name = const_cast<LPOLESTR>(L"BackColor");
    EXPECT_EQ(DISP_E_UNKNOWNNAME, ambient->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(0u, ambient->Release());
}

TEST(Ambient, WithoutTypeInformationTheSameValuesAreAnswered)
{
    auto* ambient = new CDISPAMBIENT(nullptr);
    ExpectAnswers(ambient, "not built");
    UINT count = 5;
    EXPECT_EQ(S_OK, ambient->GetTypeInfoCount(&count));
    EXPECT_EQ(0u, count);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(DISP_E_BADINDEX, ambient->GetTypeInfo(0, 0, &info));
    EXPECT_EQ(nullptr, info);
    LPOLESTR name = const_cast<LPOLESTR>(L"UserMode");
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, ambient->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(DISPID_UNKNOWN, id);
    DISPPARAMS none{};
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_METHOD,
                                                     &none, nullptr, nullptr, nullptr));
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch}) {
        IUnknown* out = nullptr;
        EXPECT_EQ(S_OK, ambient->QueryInterface(*iid, reinterpret_cast<void**>(&out)));
        out->Release();
    }
    void* none2 = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, ambient->QueryInterface(IID_IOleControl, &none2));
    EXPECT_EQ(nullptr, none2);
    EXPECT_EQ(0u, ambient->Release());
}

TEST_F(InPlaceFrame, TheLoopsFilterGivesKeysToTheActiveControlFirst)
{
    COBJOLEAPP* process = RAZOdiz::OleHostFrame();
    ASSERT_TRUE(process);
    ActiveObject object;
    object.translate = S_OK;
    process->SetActiveObject(&object, nullptr);
    object.calls.clear();
    MSG key = KeyDown('A');
    EXPECT_TRUE(AppPreTranslateMessage(frame, &key));
    EXPECT_EQ(std::vector<std::string>{"Translate"}, object.calls);
    EXPECT_TRUE(OleHostTranslateAccel(&key));
    process->SetActiveObject(nullptr, nullptr);
    EXPECT_FALSE(OleHostTranslateAccel(&key));
}
