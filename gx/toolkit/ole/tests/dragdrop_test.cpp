// OLE drag and drop: the drop target's four calls and its hooks, the data
// object's formats and payload, the drop source's answers, and one drag
// with the mouse from a source window onto a target window.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "gxtest/dragmouse.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/ole/dragdrop.h"

using RAZOdiz::CDATAOBJECT;
using RAZOdiz::CDROPSOURCE;
using RAZOdiz::CDROPTARGET;

namespace {

// Records every hook call; what the hooks answer is set by the test.
class TestTarget : public CDROPTARGET {
public:
    std::vector<std::string> calls;
    std::vector<POINT> points;
    std::vector<DWORD> effects; // as each hook received it
    short enterCode = 0;
    DWORD overEffect = 0; // non-zero: what OnDragOver settles on
    std::string dropped;  // the payload read by OnDrop

    short Init(HWND w) override
    {
        AddFormat(GXCF_OUTBITEM);
        AddFormat(CF_HDROP);
        return Register(w);
    }

protected:
    short OnDragEnter(LONG x, LONG y, DWORD* effect) override
    {
        Note("enter", x, y, *effect);
        return enterCode;
    }
    short OnDragOver(LONG x, LONG y, DWORD* effect) override
    {
        Note("over", x, y, *effect);
        if (overEffect) *effect = overEffect;
        return 0;
    }
    short OnDragLeave() override
    {
        calls.push_back("leave");
        return 0;
    }
    short OnDrop(LONG x, LONG y, DWORD* effect) override
    {
        Note("drop", x, y, *effect);
        FORMATETC f{GetFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        if (GetDataObject() && GetDataObject()->GetData(&f, &m) == S_OK && m.hGlobal) {
            dropped = static_cast<const char*>(GlobalLock(m.hGlobal));
            GlobalUnlock(m.hGlobal);
            ReleaseStgMedium(&m);
        }
        return 0;
    }

private:
    void Note(const char* call, LONG x, LONG y, DWORD effect)
    {
        calls.push_back(call);
        points.push_back({x, y});
        effects.push_back(effect);
    }
};

// A data object offering formats, with a text payload.
CDATAOBJECT* Data(std::vector<CLIPFORMAT> formats, const char* payload = nullptr)
{
    auto* d = new CDATAOBJECT;
    for (CLIPFORMAT f : formats) d->AddFormat(f);
    if (payload) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(payload) + 1);
        std::memcpy(GlobalLock(block), payload, std::strlen(payload) + 1);
        GlobalUnlock(block);
        d->SetPayload(block);
        GlobalFree(block); // the data object keeps its own copy
    }
    return d;
}

// The references held on an object besides the caller's.
ULONG OthersRefs(IUnknown* o)
{
    o->AddRef();
    return o->Release() - 1;
}

FORMATETC Ask(CLIPFORMAT cf, DWORD tymed = TYMED_HGLOBAL)
{
    return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
}

std::string BlockText(HGLOBAL block)
{
    std::string s(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

class DragDropTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        ToolkitTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        ToolkitTest::TearDownTestSuite();
        OleUninitialize();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Not a static control: the system's drag finds no target through
        // a window that is transparent to hit tests.
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GxTestDropTarget";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "GxTestDropTarget", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 60, 200,
                                 100, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(window);
        target = new TestTarget;
        ASSERT_EQ(0, target->Init(window));
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        at = POINTL{origin.x + 7, origin.y + 9};
    }
    void TearDown() override
    {
        if (target) {
            target->Revoke();
            EXPECT_EQ(0u, target->Release()); // the system's reference went with Revoke
        }
        DestroyWindow(window);
        ToolkitTest::TearDown();
    }
    HWND window = nullptr;
    TestTarget* target = nullptr;
    POINTL at{}; // client point (7, 9) of the window, on the screen
};

} // namespace

TEST_F(DragDropTest, DataWithoutAnAcceptedFormatGetsNoEffectAndIsNotKept)
{
    CDATAOBJECT* data = Data({CF_TEXT, GXCF_MENUITEM});
    DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_NE(S_OK, target->DragEnter(data, 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(nullptr, target->GetDataObject());
    EXPECT_EQ(0u, OthersRefs(data));
    EXPECT_TRUE(target->calls.empty());
    // No format at all: the same.
    CDATAOBJECT* empty = Data({});
    effect = DROPEFFECT_COPY;
    target->DragEnter(empty, 0, at, &effect);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(0u, OthersRefs(empty));
    // A data object that cannot enumerate its formats: the same, with the
    // failure's code.
    struct Mute : CDATAOBJECT {
        STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** out) override
        {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
    };
    auto* mute = new Mute;
    mute->AddFormat(GXCF_OUTBITEM);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(static_cast<HRESULT>(GXCore::CvtPlatformCode(static_cast<unsigned int>(E_OUTOFMEMORY))),
              target->DragEnter(mute, 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(0u, OthersRefs(mute));
    EXPECT_EQ(0u, data->Release());
    EXPECT_EQ(0u, empty->Release());
    EXPECT_EQ(0u, mute->Release());
}

TEST_F(DragDropTest, EnterTakesTheFirstAcceptedFormatAndTheEffectOfTheKeys)
{
    struct Case {
        DWORD keys;
        DWORD effect;
    } cases[] = {
        {0, DROPEFFECT_MOVE},
        {MK_SHIFT, DROPEFFECT_MOVE},
        {MK_CONTROL, DROPEFFECT_COPY},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
    };
    // The data object's order decides, not the target's.
    CDATAOBJECT* data = Data({CF_TEXT, CF_HDROP, GXCF_OUTBITEM});
    for (const Case& c : cases) {
        target->calls.clear();
        target->effects.clear();
        DWORD effect = DROPEFFECT_NONE;
        EXPECT_EQ(S_OK, target->DragEnter(data, c.keys | MK_LBUTTON, at, &effect));
        EXPECT_EQ(c.effect, effect) << "keys " << c.keys;
        EXPECT_EQ(CF_HDROP, target->GetFormat());
        EXPECT_EQ(data, target->GetDataObject());
        EXPECT_EQ(1u, OthersRefs(data)); // held once, however often it enters
        effect = DROPEFFECT_NONE;
        EXPECT_EQ(S_OK, target->DragOver(c.keys, at, &effect));
        EXPECT_EQ(c.effect, effect) << "keys " << c.keys;
        EXPECT_EQ(7, target->points.back().x);
        EXPECT_EQ(9, target->points.back().y);
    }
    EXPECT_EQ(S_OK, target->DragLeave());
    EXPECT_EQ(nullptr, target->GetDataObject());
    EXPECT_EQ(0u, OthersRefs(data));
    EXPECT_EQ("leave", target->calls.back());
    data->Release();
}

TEST_F(DragDropTest, AFailingEnterHookClearsTheEffectAndDropsTheData)
{
    target->enterCode = -121;
    CDATAOBJECT* data = Data({GXCF_OUTBITEM});
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(static_cast<HRESULT>(-121), target->DragEnter(data, 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(0u, OthersRefs(data));
    data->Release();
}

TEST_F(DragDropTest, DropLetsTheOverHookSettleTheEffectThenReleasesTheData)
{
    CDATAOBJECT* data = Data({GXCF_OUTBITEM}, "article 12");
    DWORD effect = 0;
    ASSERT_EQ(S_OK, target->DragEnter(data, 0, at, &effect));
    target->overEffect = DROPEFFECT_COPY;
    effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target->Drop(data, 0, at, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "drop"}), target->calls);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), target->effects.back());
    EXPECT_EQ("article 12", target->dropped);
    EXPECT_EQ(nullptr, target->GetDataObject());
    EXPECT_EQ(0u, OthersRefs(data));
    data->Release();
}

TEST_F(DragDropTest, FormatListsRefuseASecondAddition)
{
    EXPECT_EQ(1, target->AddFormat(CF_HDROP));
    EXPECT_TRUE(target->HasFormat(GXCF_OUTBITEM));
    EXPECT_FALSE(target->HasFormat(GXCF_MENUITEM));
    CDATAOBJECT* data = Data({});
    EXPECT_EQ(0, data->GetFormatCount());
    EXPECT_EQ(0, data->AddFormat(GXCF_MENUITEM));
    EXPECT_EQ(1, data->AddFormat(GXCF_MENUITEM));
    EXPECT_EQ(1, data->GetFormatCount());
    EXPECT_EQ(GXCF_MENUITEM, data->GetFormat(0));
    data->Release();
}

TEST_F(DragDropTest, QueryGetDataLooksAtTheMediumThenTheFormat)
{
    CDATAOBJECT* data = Data({GXCF_OUTBITEM});
    struct Case {
        CLIPFORMAT cf;
        DWORD tymed;
        HRESULT hr;
    } cases[] = {
        {GXCF_OUTBITEM, TYMED_HGLOBAL, S_OK},
        {GXCF_OUTBITEM, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE, S_OK},
        {GXCF_OUTBITEM, TYMED_ISTREAM, DV_E_TYMED},
        {GXCF_OUTBITEM, TYMED_ENHMF, DV_E_TYMED},
        {GXCF_OUTBITEM, 0, DV_E_TYMED},
        {GXCF_MENUITEM, TYMED_HGLOBAL, DV_E_FORMATETC},
        {GXCF_MENUITEM, TYMED_ISTREAM, DV_E_TYMED},
    };
    for (const Case& c : cases) {
        FORMATETC f = Ask(c.cf, c.tymed);
        EXPECT_EQ(c.hr, data->QueryGetData(&f)) << c.cf << " tymed " << c.tymed;
        STGMEDIUM m{};
        if (c.hr != S_OK) {
            EXPECT_EQ(c.hr, data->GetData(&f, &m)) << c.cf << " tymed " << c.tymed;
        }
    }
    data->Release();
}

TEST_F(DragDropTest, GetDataHandsOutACopyTheCallerOwns)
{
    CDATAOBJECT* data = Data({GXCF_OUTBITEM});
    FORMATETC f = Ask(GXCF_OUTBITEM);
    STGMEDIUM m{};
    m.hGlobal = reinterpret_cast<HGLOBAL>(1);
    ASSERT_EQ(S_OK, data->GetData(&f, &m));
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), m.tymed);
    EXPECT_EQ(nullptr, m.hGlobal); // no payload: an empty medium
    EXPECT_EQ(nullptr, m.pUnkForRelease);

    CDATAOBJECT* full = Data({GXCF_OUTBITEM}, "abc");
    ASSERT_EQ(S_OK, full->GetData(&f, &m));
    ASSERT_TRUE(m.hGlobal);
    EXPECT_NE(full->GetPayload(), m.hGlobal);
    EXPECT_EQ(std::string("abc", 4), BlockText(m.hGlobal));
    ReleaseStgMedium(&m);
    EXPECT_EQ(std::string("abc", 4), BlockText(full->GetPayload()));
    EXPECT_EQ(0, full->SetPayload(nullptr));
    EXPECT_EQ(nullptr, full->GetPayload());
    data->Release();
    full->Release();
}

TEST_F(DragDropTest, GetDataHereRefusesABlockSmallerThanThePayload)
{
    CDATAOBJECT* data = Data({GXCF_OUTBITEM}, "0123456789");
    FORMATETC f = Ask(GXCF_OUTBITEM);
    struct Case {
        SIZE_T size;
        HRESULT hr;
        std::string after;
    } cases[] = {
        {4, STG_E_MEDIUMFULL, std::string(4, 'x')},
        {11, S_OK, std::string("0123456789", 11)},
        {13, S_OK, std::string("0123456789\0xx", 13)},
    };
    for (const Case& c : cases) {
        STGMEDIUM m{};
        m.tymed = TYMED_HGLOBAL;
        m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, c.size);
        std::memset(GlobalLock(m.hGlobal), 'x', c.size);
        GlobalUnlock(m.hGlobal);
        EXPECT_EQ(c.hr, data->GetDataHere(&f, &m)) << c.size;
        EXPECT_EQ(c.after, BlockText(m.hGlobal).substr(0, c.size)) << c.size;
        GlobalFree(m.hGlobal);
    }
    data->Release();
}

TEST_F(DragDropTest, EnumFormatEtcListsTheOfferedFormatsInOrder)
{
    CDATAOBJECT* data = Data({GXCF_MENUITEM, CF_HDROP});
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_SET, &e));
    FORMATETC got[3]{};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, e->Next(3, got, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(GXCF_MENUITEM, got[0].cfFormat);
    EXPECT_EQ(CF_HDROP, got[1].cfFormat);
    EXPECT_EQ(nullptr, got[1].ptd);
    EXPECT_EQ(0u, got[1].dwAspect);
    EXPECT_EQ(-1, got[1].lindex);
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), got[1].tymed);
    EXPECT_EQ(0u, e->Release()); // handed out with the one reference
    data->Release();
}

TEST_F(DragDropTest, ObjectsAnswerTheirOwnInterfacesOnly)
{
    CDATAOBJECT* data = Data({});
    auto* source = new CDROPSOURCE;
    struct Case {
        IUnknown* object;
        const IID* iid;
        bool answers;
    } cases[] = {
        {target, &IID_IDropTarget, true}, {target, &IID_IUnknown, true}, {target, &IID_IDataObject, false},
        {data, &IID_IDataObject, true},   {data, &IID_IUnknown, true},   {data, &IID_IDropSource, false},
        {source, &IID_IDropSource, true}, {source, &IID_IUnknown, true}, {source, &IID_IDropTarget, false},
    };
    for (const Case& c : cases) {
        void* out = reinterpret_cast<void*>(1);
        HRESULT hr = c.object->QueryInterface(*c.iid, &out);
        EXPECT_EQ(c.answers ? S_OK : E_NOINTERFACE, hr);
        EXPECT_EQ(c.answers, out != nullptr);
        if (out) static_cast<IUnknown*>(out)->Release();
    }
    data->Release();
    source->Release();
}

TEST_F(DragDropTest, TheSourceCancelsOnEscapeAndDropsWhenTheButtonIsUp)
{
    auto* source = new CDROPSOURCE;
    struct Case {
        BOOL escape;
        DWORD keys;
        HRESULT hr;
    } cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {TRUE, 0, DRAGDROP_S_CANCEL},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hr, source->QueryContinueDrag(c.escape, c.keys));
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    EXPECT_EQ(0u, source->Release());
    // A source that sets its own cursor.
    struct OwnCursor : CDROPSOURCE {
        short SetDragCursor(DWORD) override { return 1; }
    };
    auto* own = new OwnCursor;
    EXPECT_EQ(S_OK, own->GiveFeedback(DROPEFFECT_MOVE));
    own->Release();
}

namespace {

// A window that starts a drag of its text when pressed.
LRESULT CALLBACK SourceProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_LBUTTONDOWN) return DefWindowProcA(w, msg, wp, lp);
    return GxProcGuard("SourceProc", LRESULT(0), [&] {
        CDATAOBJECT* data = Data({GXCF_OUTBITEM}, "dossier 7");
        auto* source = new CDROPSOURCE;
        DWORD effect = DROPEFFECT_NONE;
        short code = source->DoDragDrop(data, DROPEFFECT_MOVE | DROPEFFECT_COPY, &effect);
        SetWindowLongPtrA(w, GWLP_USERDATA, code == 0 ? static_cast<LONG_PTR>(effect) : -1);
        source->Release();
        data->Release();
        return LRESULT(0);
    });
}

} // namespace

TEST_F(DragDropTest, ADragWithTheMouseEndsInTheTargetsDrop)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = SourceProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "GxTestDragSource";
    RegisterClassA(&wc);
    HWND source = CreateWindowExA(0, "GxTestDragSource", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 60, 100,
                                  100, frame, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(source);
    SetWindowLongPtrA(source, GWLP_USERDATA, -2);
    // Above the desk, which covers the frame's client area.
    SetWindowPos(source, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gxtest::Pump(50);
    POINT from{20, 20};
    POINT over{-200, 30}; // in the target, seen from the source
    gxtest::DragPace pace;
    pace.moves = gxtest::DragPace::Thread;
    pace.until = [&] { return GetWindowLongPtrA(source, GWLP_USERDATA) != -2; };
    gxtest::DragMouse(source, from, {{-50, 25}, {-150, 30}, over}, pace);
    EXPECT_EQ(DROPEFFECT_MOVE, GetWindowLongPtrA(source, GWLP_USERDATA));
    EXPECT_EQ("dossier 7", target->dropped);
    ASSERT_FALSE(target->calls.empty());
    EXPECT_EQ("enter", target->calls.front());
    EXPECT_EQ("drop", target->calls.back());
    EXPECT_EQ(nullptr, target->GetDataObject());
    DestroyWindow(source);
}
