// The outlook bar: groups and items from the resources and the saved
// layouts, shortcuts and their images, commands enabled and removed, the
// registry form of the layouts, drops of files and items, the application's
// bar in the frame.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <shlobj.h>

#include "bars/outlook/outb_internal.h"
#include "bars/outlook/outb_ole.h"
#include "gxtest/dragmouse.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/window/winlock.h"

using namespace outb;

namespace {

constexpr short kCmdTable = 9900;
constexpr short kLayout = 9930;   // two groups with items
constexpr short kOneEmpty = 9932; // one empty group
constexpr const char* kKey = "Software\\GxTests\\Outb";
constexpr const char* kBarKey = "Software\\GxTests\\Outb\\Barre verticale";

struct Item {
    WORD command;
    std::string name;
};

LRESULT CALLBACK ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

class OutbTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        ToolkitTest::SetUpTestSuite();
        CmdLoad(GetModuleHandleA(nullptr), kCmdTable);
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "OutbTestParent";
        RegisterClassA(&wc);
    }
    static void TearDownTestSuite()
    {
        CmdFreeAll();
        ToolkitTest::TearDownTestSuite();
        OleUninitialize();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        RegDeleteKeyTree(HKEY_CURRENT_USER, kKey);
        parent = CreateWindowExA(0, "OutbTestParent", "Parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 820,
                                 0, 220, 520, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(parent);
        commands.clear();
        for (WORD c : {9910, 9911, 9912, 9913, 9914}) CmdEnable(c, TRUE);
    }
    void TearDown() override
    {
        if (parent) DestroyWindow(parent);
        // Each test starts with an empty store.
        StoreFree();
        StoreCreate();
        RegDeleteKeyTree(HKEY_CURRENT_USER, kKey);
        for (const std::string& f : files) DeleteFileA(f.c_str());
        ToolkitTest::TearDown();
    }

    HWND NewBar(short layout, DWORD style = OUTBS_CUSTOMISE | OUTBS_ACCEPTDROP)
    {
        HWND bar =
            CreateWindowExA(WS_EX_CLIENTEDGE, "GXOutBar", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 500,
                            parent, reinterpret_cast<HMENU>(INT_PTR{9}), GetModuleHandleA(nullptr), nullptr);
        if (bar) OutbLoadResources(bar, GetModuleHandleA(nullptr), layout);
        gxtest::Pump();
        return bar;
    }

    std::vector<std::string> Groups(HWND bar)
    {
        std::vector<std::string> names;
        for (short g = 0; g < OutbGroupCount(bar); ++g) {
            char name[kNameSize] = "";
            OutbGetGroupName(bar, g, name);
            names.emplace_back(name);
        }
        return names;
    }

    std::vector<Item> Items(HWND bar, short group)
    {
        std::vector<Item> items;
        for (short i = 0; i < OutbItemCount(bar, group); ++i) {
            char name[kNameSize] = "";
            OutbGetItemText(bar, group, i, name, nullptr);
            items.push_back({OutbGetItemCommand(bar, group, i), name});
        }
        return items;
    }

    OUTBITEM RawItem(HWND bar, short group, short item)
    {
        OUTBSTATE s{};
        OUTBGROUP g{};
        OUTBITEM it{};
        GetState(bar, &s);
        GetGroup(s, group, &g);
        HdlArrayGet(g.items, item, &it);
        return it;
    }

    std::string TempFile(const char* name)
    {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        std::string path = std::string(folder) + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(h, "x", 1, &written, nullptr);
            CloseHandle(h);
        }
        files.push_back(path);
        return path;
    }

    // A shell drop block of the paths, in order.
    static HDROP MakeDrop(const std::vector<std::string>& paths)
    {
        size_t size = sizeof(DROPFILES) + 1;
        for (const std::string& p : paths) size += p.size() + 1;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* df = static_cast<DROPFILES*>(GlobalLock(block));
        df->pFiles = sizeof(DROPFILES);
        char* out = reinterpret_cast<char*>(df + 1);
        for (const std::string& p : paths) {
            std::memcpy(out, p.c_str(), p.size() + 1);
            out += p.size() + 1;
        }
        GlobalUnlock(block);
        return static_cast<HDROP>(block);
    }

    HWND List(HWND bar)
    {
        OUTBSTATE s{};
        GetState(bar, &s);
        return s.list;
    }

    RECT ItemPart(HWND bar, int index, int part)
    {
        RECT r{};
        r.left = part;
        SendMessageA(List(bar), LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // A point of the list in the bar's client coordinates.
    POINT InBar(HWND bar, int x, int y)
    {
        POINT p{x, y};
        MapWindowPoints(List(bar), bar, &p, 1);
        return p;
    }

    // The point between items index - 1 and index of the open group.
    POINT Between(HWND bar, int index)
    {
        RECT above = ItemPart(bar, index - 1, LVIR_SELECTBOUNDS);
        RECT icon = ItemPart(bar, index, LVIR_ICON);
        return InBar(bar, (above.left + above.right) / 2, (above.bottom + icon.top) / 2);
    }

    static DROPDATA ItemData(WORD command, const char* name, const char* path, const char* className)
    {
        DROPDATA d{};
        d.files = false;
        d.item.command = static_cast<short>(command);
        lstrcpynA(d.item.name, name, kNameSize);
        lstrcpynA(d.item.path, path, kPathSize);
        lstrcpynA(d.item.className, className, kNameSize);
        return d;
    }

    static std::string MainClass()
    {
        char name[kNameSize];
        MainClassName(name);
        return name;
    }

    HWND parent = nullptr;
    std::vector<std::string> files;

public:
    static inline std::vector<WORD> commands; // WM_COMMAND the parent received
};

LRESULT CALLBACK ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) OutbTest::commands.push_back(LOWORD(wp));
    return DefWindowProcA(w, msg, wp, lp);
}

bool operator==(const Item& a, const Item& b)
{
    return a.command == b.command && a.name == b.name;
}

void PrintTo(const Item& i, std::ostream* os)
{
    *os << "{" << i.command << ", \"" << i.name << "\"}";
}

void SetText(HKEY key, const char* name, const char* text)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
}

HKEY Create(const std::string& path)
{
    HKEY h = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    return h;
}

bool KeyExists(const std::string& path)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

std::string ReadText(const std::string& path, const char* name)
{
    char text[300] = "";
    DWORD size = sizeof text;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<none>";
    if (RegQueryValueExA(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        strcpy(text, "<none>");
    RegCloseKey(h);
    return text;
}

// --- Building from the resources ---------------------------------------

TEST_F(OutbTest, ResourceLayoutDropsLeadingItemsAndEmptyGroups)
{
    HWND bar = NewBar(kLayout);
    ASSERT_TRUE(bar);
    EXPECT_EQ((std::vector<std::string>{"Ventes", "Achats"}), Groups(bar));
    EXPECT_EQ((std::vector<Item>{{9910, "Clients"}, {9911, "Mes articles"}, {9912, "Factures"}}),
              Items(bar, 0));
    EXPECT_EQ((std::vector<Item>{{9913, "Devis"}}), Items(bar, 1));
    EXPECT_EQ(0, OutbCurrentGroup(bar));
    EXPECT_EQ(3, SendMessageA(List(bar), LVM_GETITEMCOUNT, 0, 0));
    // Command images from the catalogue: large command image small, outlook image large.
    OUTBITEM it = RawItem(bar, 0, 1);
    EXPECT_EQ(1, it.small);
    EXPECT_EQ(1, it.large);
    DestroyWindow(bar);
}

TEST_F(OutbTest, TheOnlyGroupStaysEmptyAndAMissingResourceLeavesTheBarEmpty)
{
    HWND one = NewBar(kOneEmpty);
    EXPECT_EQ(1, OutbGroupCount(one));
    EXPECT_EQ(0, OutbItemCount(one, 0));
    HWND none = NewBar(9999);
    ASSERT_TRUE(none);
    EXPECT_EQ(0, OutbGroupCount(none));
    OutbAddCommandItem(none, 0, 9910, nullptr); // no catalogue, no group: nothing
    EXPECT_EQ(0, OutbItemCount(none, 0));
    DestroyWindow(one);
    DestroyWindow(none);
}

TEST_F(OutbTest, GroupsAddedRemovedAndViewed)
{
    HWND bar = NewBar(kLayout);
    OutbAddGroup(bar, "Trois");
    OutbAddCommandItem(bar, 2, 9914, "");
    OutbAddCommandItem(bar, 2, 9999, "inconnue"); // not in the catalogue
    EXPECT_EQ((std::vector<Item>{{9914, "Stock"}}), Items(bar, 2));
    EXPECT_EQ(1, OutbGetGroupView(bar, 2));
    OutbSetGroupView(bar, 0, 0);
    EXPECT_EQ(0, OutbGetGroupView(bar, static_cast<short>(0x8000))); // the open group
    EXPECT_EQ(LVS_SMALLICON, GetWindowLongA(List(bar), GWL_STYLE) & LVS_TYPEMASK);
    OutbSelectGroup(bar, 2);
    EXPECT_EQ(2, OutbCurrentGroup(bar));
    EXPECT_EQ(LVS_ICON, GetWindowLongA(List(bar), GWL_STYLE) & LVS_TYPEMASK);
    OutbRemoveGroup(bar, 2); // the open one: the one before opens
    EXPECT_EQ(1, OutbCurrentGroup(bar));
    EXPECT_EQ(1, SendMessageA(List(bar), LVM_GETITEMCOUNT, 0, 0));
    OutbRemoveGroup(bar, 0); // before the open one: it stays open under its new index
    EXPECT_EQ((std::vector<std::string>{"Achats"}), Groups(bar));
    EXPECT_EQ(0, OutbCurrentGroup(bar));
    DestroyWindow(bar);
}

TEST_F(OutbTest, HeadersUpToTheOpenGroupAtTheTopOthersAtTheBottom)
{
    HWND bar = NewBar(kLayout);
    OutbAddGroup(bar, "Trois");
    RECT client;
    GetClientRect(bar, &client);
    int h = HeaderHeight();
    RECT first = OutbHeaderRect(bar, 0), last = OutbHeaderRect(bar, 2), middle = OutbHeaderRect(bar, 1);
    EXPECT_EQ(0, first.top);
    EXPECT_EQ(h, first.bottom - first.top);
    EXPECT_EQ(client.bottom, last.bottom);
    EXPECT_EQ(last.top - (h + 1), middle.top);
    EXPECT_EQ(1, OutbHitHeader(bar, POINT{10, middle.top + 2}));
    EXPECT_EQ(-1, OutbHitHeader(bar, POINT{10, first.bottom + 20}));
    OutbSelectGroup(bar, 1);
    EXPECT_EQ(h + 1, OutbHeaderRect(bar, 1).top);
    DestroyWindow(bar);
}

// --- Shortcuts and commands ------------------------------------------

TEST_F(OutbTest, RemovingAShortcutRenumbersTheImagesOfLaterShortcuts)
{
    HWND bar = NewBar(kLayout);
    std::string one = TempFile("outb_un.txt"), two = TempFile("outb_deux.txt");
    OutbAddShortcut(bar, 0, one.c_str(), nullptr);
    OutbAddShortcut(bar, 1, two.c_str(), "Deux");
    ASSERT_EQ(4, OutbItemCount(bar, 0));
    ASSERT_EQ(2, OutbItemCount(bar, 1));
    OUTBITEM a = RawItem(bar, 0, 3), b = RawItem(bar, 1, 1);
    EXPECT_EQ(0, a.command);
    EXPECT_EQ(one, a.path);
    EXPECT_EQ("Deux", std::string(b.name));
    EXPECT_EQ(a.large + 1, b.large);
    EXPECT_EQ(a.small + 1, b.small);
    OUTBITEM command = RawItem(bar, 0, 2);

    // A file without icons is not added.
    OutbAddShortcut(bar, 0, "C:\\nulle\\part\\absent.zzz", nullptr);
    EXPECT_EQ(4, OutbItemCount(bar, 0));

    OutbRemoveItem(bar, 0, 3);
    OUTBITEM moved = RawItem(bar, 1, 1);
    EXPECT_EQ(a.large, moved.large);
    EXPECT_EQ(a.small, moved.small);
    OUTBITEM same = RawItem(bar, 0, 2);
    EXPECT_EQ(command.large, same.large);
    EXPECT_EQ(command.small, same.small);
    EXPECT_EQ(3, SendMessageA(List(bar), LVM_GETITEMCOUNT, 0, 0));
    DestroyWindow(bar);
}

TEST_F(OutbTest, ItemsRunToTheParentUnlessDisabled)
{
    HWND bar = NewBar(kLayout);
    OutbRunItem(bar, 0);
    EXPECT_EQ(std::vector<WORD>{9910}, commands);
    EXPECT_TRUE(OutbIsCommandEnabled(bar, 0));
    EXPECT_FALSE(OutbIsCommandEnabled(bar, 9999));
    OutbEnableBarCommand(bar, 9910, FALSE);
    EXPECT_FALSE(OutbIsCommandEnabled(bar, 9910));
    OutbRunItem(bar, 0);
    EXPECT_EQ(std::vector<WORD>{9910}, commands);
    OutbEnableBarCommand(bar, 9910, TRUE);
    OutbRunItem(bar, 1);
    EXPECT_EQ((std::vector<WORD>{9910, 9911}), commands);
    DestroyWindow(bar);
}

TEST_F(OutbTest, RemovingCommandsRemovesTheirItemsAndEmptiedGroups)
{
    HWND bar = NewBar(kLayout);
    OutbAddCommandItem(bar, 1, 9911, "Encore");
    OutbRemoveBarCommand(bar, 9913);
    EXPECT_EQ((std::vector<Item>{{9911, "Encore"}}), Items(bar, 1));
    OutbAddCommandItem(bar, 1, 9913, nullptr); // gone from the catalogue
    EXPECT_EQ(1, OutbItemCount(bar, 1));
    // Group 9920 offers 9910 to 9912: both groups empty, the last stays.
    OutbRemoveBarCatalogGroup(bar, 9920);
    EXPECT_EQ(1, OutbGroupCount(bar));
    EXPECT_EQ(0, OutbItemCount(bar, 0));
    DestroyWindow(bar);
}

// --- Saved layouts -----------------------------------------------------

TEST_F(OutbTest, RegistryLayoutIsReadWithItsGapsAndUsedInsteadOfTheResource)
{
    std::string root = std::string(kBarKey) + "\\9930";
    HKEY g1 = Create(root + "\\Groupe 1");
    SetText(g1, "Nom", "Perso");
    SetText(g1, "Pr\xe9sentation", "0");
    HKEY i1 = Create(root + "\\Groupe 1\\Item 1");
    SetText(i1, "Nom", "A");
    SetText(i1, "Id", "9913");
    HKEY i2 = Create(root + "\\Groupe 1\\Item 2");
    SetText(i2, "Nom", "X");
    SetText(i2, "Id", "9999");                     // no longer offered
    HKEY i3 = Create(root + "\\Groupe 1\\Item 3"); // no "Id": the group's items end
    SetText(i3, "Nom", "Y");
    HKEY i4 = Create(root + "\\Groupe 1\\Item 4");
    SetText(i4, "Nom", "Z");
    SetText(i4, "Id", "9910");
    HKEY g2 = Create(root + "\\Groupe 2"); // no "Nom": skipped
    HKEY g3 = Create(root + "\\Groupe 3");
    SetText(g3, "Nom", "Trois");
    HKEY g3i = Create(root + "\\Groupe 3\\Item 1");
    SetText(g3i, "Id", "9912");
    HKEY g5 = Create(root + "\\Groupe 5"); // after the gap at 4: not read
    SetText(g5, "Nom", "Cinq");
    HKEY odd = Create(std::string(kBarKey) + "\\abc");
    for (HKEY h : {g1, i1, i2, i3, i4, g2, g3, g3i, g5, odd}) RegCloseKey(h);

    OutbStoreLoad(kKey);
    EXPECT_TRUE(OutbStoreHas(9930));
    EXPECT_TRUE(OutbStoreHas(0)); // a name that is no number
    HWND bar = NewBar(kLayout);
    EXPECT_EQ((std::vector<std::string>{"Perso", "Trois"}), Groups(bar));
    EXPECT_EQ(0, OutbGetGroupView(bar, 0));
    EXPECT_EQ((std::vector<Item>{{9913, "A"}}), Items(bar, 0));
    EXPECT_EQ((std::vector<Item>{{9912, "Factures"}}), Items(bar, 1));
    DestroyWindow(bar);
}

TEST_F(OutbTest, SavedLayoutWithFewerGroupsLeavesNoStaleKeys)
{
    HWND bar = NewBar(kLayout);
    OutbAddGroup(bar, "Trois");
    OutbAddCommandItem(bar, 2, 9914, nullptr);
    std::string path = TempFile("outb_trois.txt");
    OutbAddShortcut(bar, 0, path.c_str(), "Fichier");
    DestroyWindow(bar); // saves into the store
    ASSERT_TRUE(OutbStoreHas(kLayout));
    HKEY other = Create(std::string(kBarKey) + "\\777\\Groupe 1"); // another bar's, not in the store
    RegCloseKey(other);
    OutbStoreWrite(kKey);

    std::string root = std::string(kBarKey) + "\\9930";
    EXPECT_EQ("Ventes", ReadText(root + "\\Groupe 1", "Nom"));
    EXPECT_EQ("1", ReadText(root + "\\Groupe 1", "Pr\xe9sentation"));
    EXPECT_EQ("9911", ReadText(root + "\\Groupe 1\\Item 2", "Id"));
    EXPECT_EQ("Mes articles", ReadText(root + "\\Groupe 1\\Item 2", "Nom"));
    EXPECT_EQ("0", ReadText(root + "\\Groupe 1\\Item 4", "Id"));
    EXPECT_EQ(path, ReadText(root + "\\Groupe 1\\Item 4", "Path"));
    EXPECT_EQ("<none>", ReadText(root + "\\Groupe 1\\Item 1", "Path"));
    EXPECT_EQ("Trois", ReadText(root + "\\Groupe 3", "Nom"));
    EXPECT_TRUE(KeyExists(std::string(kBarKey) + "\\777\\Groupe 1"));

    // Back from the registry, then down to one group of one item.
    StoreFree();
    StoreCreate();
    OutbStoreLoad(kKey);
    bar = NewBar(kLayout);
    EXPECT_EQ((std::vector<std::string>{"Ventes", "Achats", "Trois"}), Groups(bar));
    EXPECT_EQ(
        (std::vector<Item>{{9910, "Clients"}, {9911, "Mes articles"}, {9912, "Factures"}, {0, "Fichier"}}),
        Items(bar, 0));
    OutbRemoveGroup(bar, 2);
    OutbRemoveGroup(bar, 1);
    for (int i = 0; i < 3; ++i) OutbRemoveItem(bar, 0, 1);
    DestroyWindow(bar);
    OutbStoreWrite(kKey);
    EXPECT_TRUE(KeyExists(root + "\\Groupe 1\\Item 1"));
    EXPECT_FALSE(KeyExists(root + "\\Groupe 1\\Item 2"));
    EXPECT_FALSE(KeyExists(root + "\\Groupe 2"));
    EXPECT_FALSE(KeyExists(root + "\\Groupe 3"));
}

// --- Drops ---------------------------------------------------------------

TEST_F(OutbTest, ThreeFilesDroppedAtIndexTwoLandAtTwoThreeAndFour)
{
    HWND bar = NewBar(kLayout);
    std::vector<std::string> paths{TempFile("outb_a.txt"), TempFile("outb_b.txt"), TempFile("outb_c.txt")};
    short index = -1;
    POINT at = Between(bar, 2);
    POINT inList = at;
    MapWindowPoints(bar, List(bar), &inList, 1);
    ASSERT_EQ(Spot::Insert, LocatePoint(bar, inList, &index));
    ASSERT_EQ(2, index);

    // Through the bar's registered target, as the shell's drag reaches it.
    OUTBSTATE s{};
    GetState(bar, &s);
    auto* target = static_cast<RAZOdiz::CDROPTARGETOUTB*>(s.dropTarget);
    ASSERT_TRUE(target);
    auto* data = new RAZOdiz::CDATAOBJECT;
    data->AddFormat(CF_HDROP);
    HDROP drop = MakeDrop(paths);
    data->SetPayload(drop);
    GlobalFree(drop);
    POINT screen = at;
    ClientToScreen(bar, &screen);
    POINTL pt{screen.x, screen.y};
    DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(S_OK, target->DragEnter(data, MK_LBUTTON, pt, &effect));
    effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(S_OK, target->DragOver(MK_LBUTTON, pt, &effect));
    EXPECT_EQ(DWORD{DROPEFFECT_LINK}, effect);
    EXPECT_EQ(2, target->GetMark());
    effect = DROPEFFECT_MOVE | DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(S_OK, target->Drop(data, 0, pt, &effect));
    EXPECT_EQ(-1, target->GetMark());
    EXPECT_EQ(0u, data->Release());

    ASSERT_EQ(6, OutbItemCount(bar, 0));
    for (int k = 0; k < 3; ++k) {
        OUTBITEM it = RawItem(bar, 0, static_cast<short>(2 + k));
        EXPECT_EQ(0, it.command);
        EXPECT_EQ(paths[k], it.path);
    }
    EXPECT_EQ(9912, OutbGetItemCommand(bar, 0, 5));
    EXPECT_EQ(6, SendMessageA(List(bar), LVM_GETITEMCOUNT, 0, 0));
    DestroyWindow(bar);
}

TEST_F(OutbTest, AnItemDraggedOutCarriesThisProgramsClassAndMovesIntoAnotherBar)
{
    HWND from = NewBar(kLayout);
    HWND to = NewBar(kOneEmpty);
    SetWindowPos(to, nullptr, 0, 0, 200, 500, SWP_NOZORDER);
    auto* data = new RAZOdiz::CDATAOBJECTOUTB;
    ASSERT_EQ(0, data->Init());
    ASSERT_EQ(0, data->SetItemPayload(9911, "Mes articles", ""));
    FORMATETC fe{GXCF_OUTBITEM, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(S_OK, data->GetData(&fe, &medium));
    EXPECT_EQ(sizeof(OUTBDRAGITEM), GlobalSize(medium.hGlobal));
    auto* item = static_cast<OUTBDRAGITEM*>(GlobalLock(medium.hGlobal));
    EXPECT_EQ(MainClass(), item->className);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    OUTBSTATE s{};
    GetState(to, &s);
    auto* target = static_cast<RAZOdiz::CDROPTARGETOUTB*>(s.dropTarget);
    RECT header = OutbHeaderRect(to, 0);
    POINT screen{40, header.bottom + 30};
    ClientToScreen(to, &screen);
    POINTL pt{screen.x, screen.y};
    DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target->DragEnter(data, MK_LBUTTON, pt, &effect));
    EXPECT_EQ(S_OK, target->Drop(data, 0, pt, &effect));
    EXPECT_EQ(DWORD{DROPEFFECT_MOVE}, effect);
    EXPECT_EQ((std::vector<Item>{{9911, "Mes articles"}}), Items(to, 0));
    GetState(to, &s);
    EXPECT_EQ(0, s.dropPosition);
    EXPECT_EQ(0u, data->Release());
    DestroyWindow(to);
    DestroyWindow(from);
}

TEST_F(OutbTest, ADropOnAnItemInsertsNothing)
{
    HWND bar = NewBar(kLayout);
    RECT icon = ItemPart(bar, 1, LVIR_ICON);
    POINT on = InBar(bar, (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    DROPDATA data{};
    data.files = true;
    data.drop = MakeDrop({TempFile("outb_d.txt")});
    short mark = -1;
    DWORD effect = DROPEFFECT_MOVE;
    DragOver(bar, data, on, &effect, &mark);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effect);
    EXPECT_EQ(-1, mark);
    OUTBSTATE s{};
    GetState(bar, &s);
    EXPECT_EQ(1, s.hotItem);
    Drop(bar, data, on, &effect, &mark);
    // Beside the item, within its height: no target either.
    RECT bounds = ItemPart(bar, 1, LVIR_SELECTBOUNDS);
    RECT client;
    GetClientRect(List(bar), &client);
    if (bounds.right + 2 < client.right)
        Drop(bar, data, InBar(bar, client.right - 1, icon.top + 2), &effect, &mark);
    GlobalFree(data.drop);
    EXPECT_EQ(3, OutbItemCount(bar, 0));
    DestroyWindow(bar);
}

TEST_F(OutbTest, ItemDropsRecordTheirPlaceAndRefuseAnotherProgramsCommands)
{
    HWND bar = NewBar(kLayout);
    POINT at = Between(bar, 1);
    short mark = -1;
    DWORD effect = DROPEFFECT_MOVE;
    DROPDATA mine = ItemData(9914, "Stock ici", "", MainClass().c_str());
    Drop(bar, mine, at, &effect, &mark);
    EXPECT_EQ((Item{9914, "Stock ici"}), Items(bar, 0)[1]);
    OUTBSTATE s{};
    GetState(bar, &s);
    EXPECT_EQ(1, s.dropPosition);

    DROPDATA foreign = ItemData(9913, "Devis", "", "AutreProgramme");
    effect = DROPEFFECT_MOVE;
    DragOver(bar, foreign, at, &effect, &mark);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effect);
    Drop(bar, foreign, at, &effect, &mark);
    EXPECT_EQ(4, OutbItemCount(bar, 0));
    // A shortcut is taken from any program.
    std::string path = TempFile("outb_e.txt");
    DROPDATA shortcut = ItemData(0, "Fichier", path.c_str(), "AutreProgramme");
    effect = DROPEFFECT_COPY;
    DragOver(bar, shortcut, at, &effect, &mark);
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, effect);
    Drop(bar, shortcut, at, &effect, &mark);
    EXPECT_EQ((Item{0, "Fichier"}), Items(bar, 0)[1]);
    DestroyWindow(bar);
}

TEST_F(OutbTest, AnItemDraggedToAnEarlierPlaceOfItsGroupMovesThere)
{
    HWND bar = NewBar(kLayout);
    SetWindowPos(parent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gxtest::Pump(50);
    RECT icon = ItemPart(bar, 2, LVIR_ICON);
    POINT from{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    POINT gap = Between(bar, 1);
    MapWindowPoints(bar, List(bar), &gap, 1);
    gxtest::DragPace pace;
    pace.moves = gxtest::DragPace::Thread;
    pace.until = [&] { return OutbGetItemCommand(bar, 0, 1) == 9912 && OutbItemCount(bar, 0) == 3; };
    gxtest::DragMouse(List(bar), from, {{from.x, from.y - 10}, {from.x, gap.y + 5}, gap}, pace);
    EXPECT_EQ((std::vector<Item>{{9910, "Clients"}, {9912, "Factures"}, {9911, "Mes articles"}}),
              Items(bar, 0));
    DestroyWindow(bar);
}

TEST_F(OutbTest, ADragRestingOnAHeaderOpensItsGroup)
{
    HWND bar = NewBar(kLayout);
    RECT header = OutbHeaderRect(bar, 1);
    DROPDATA data = ItemData(9914, "Stock", "", MainClass().c_str());
    short mark = -1;
    DWORD effect = DROPEFFECT_MOVE;
    DragOver(bar, data, POINT{20, header.top + 3}, &effect, &mark);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effect);
    EXPECT_EQ(1, OutbCurrentGroup(bar));
    DestroyWindow(bar);
}

// --- Customisation -------------------------------------------------------

TEST_F(OutbTest, EmptyNamesKeepTheOldOnes)
{
    HWND bar = NewBar(kLayout);
    OUTBSTATE s{};
    GetState(bar, &s);
    OutbBeginRename(bar, 1);
    SetWindowTextA(s.nameEdit, "");
    OutbEndRename(bar, TRUE);
    OutbBeginRename(bar, 0);
    SetWindowTextA(s.nameEdit, "Nouvelles ventes");
    OutbEndRename(bar, TRUE);
    EXPECT_EQ((std::vector<std::string>{"Nouvelles ventes", "Achats"}), Groups(bar));
    EXPECT_FALSE(IsWindowVisible(s.nameEdit));

    NMLVDISPINFOA info{};
    info.hdr.hwndFrom = s.list;
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.iItem = 0;
    info.item.pszText = const_cast<char*>("");
    EXPECT_EQ(0, SendMessageA(s.scroll, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)));
    info.item.pszText = const_cast<char*>("Mes clients");
    EXPECT_EQ(1, SendMessageA(s.scroll, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ((Item{9910, "Mes clients"}), Items(bar, 0)[0]);
    DestroyWindow(bar);
}

TEST_F(OutbTest, ResetAsksThenRebuildsTheResourceLayoutOverASavedOne)
{
    HWND bar = NewBar(kLayout);
    OutbRemoveGroup(bar, 1);
    DestroyWindow(bar);
    bar = NewBar(kLayout);
    ASSERT_EQ(1, OutbGroupCount(bar));
    boxes.Expect("Confirmez-vous", IDNO);
    OutbReset(bar);
    EXPECT_EQ(1, OutbGroupCount(bar));
    boxes.Expect("Confirmez-vous", IDYES);
    OutbReset(bar);
    EXPECT_EQ((std::vector<std::string>{"Ventes", "Achats"}), Groups(bar));
    EXPECT_EQ(0, OutbCurrentGroup(bar));
    DestroyWindow(bar);
}

bool Checked(HMENU menu, UINT id)
{
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool Greyed(HMENU menu, UINT id)
{
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

bool Present(HMENU menu, UINT id)
{
    return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

TEST_F(OutbTest, TheGroupMenuChecksTheGroupUnderThePointerAndFollowsTheStyles)
{
    HWND bar = NewBar(kLayout);
    OutbSetGroupView(bar, 1, 0);
    RECT header = OutbHeaderRect(bar, 1);
    POINT onHeader{20, header.top + 3};
    ClientToScreen(bar, &onHeader);
    HMENU menu = BuildContextMenu(bar, bar, onHeader);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Checked(menu, IDM_OUTBSMALLICONS));
    EXPECT_FALSE(Checked(menu, IDM_OUTBLARGEICONS));
    EXPECT_FALSE(Greyed(menu, IDM_OUTBDELETEGROUP));
    EXPECT_TRUE(Present(menu, IDM_OUTBADDSHORTCUT));
    EXPECT_FALSE(Present(menu, IDM_OUTBHIDE)); // not the main frame's bar
    DestroyMenu(menu);
    // Its view commands apply to the open group.
    OutbOnCommand(bar, IDM_OUTBSMALLICONS, 0);
    EXPECT_EQ(0, OutbGetGroupView(bar, 0));

    HWND plain = NewBar(kOneEmpty, OUTBS_MAINFRAME);
    POINT inside{20, 200};
    ClientToScreen(plain, &inside);
    menu = BuildContextMenu(plain, plain, inside);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Present(menu, IDM_OUTBHIDE));
    for (UINT gone : {IDM_OUTBNEWGROUP, IDM_OUTBDELETEGROUP, IDM_OUTBRENAMEGROUP, IDM_OUTBADDFUNCTION,
                      IDM_OUTBRESET, IDM_OUTBADDSHORTCUT})
        EXPECT_FALSE(Present(menu, gone)) << gone;
    DestroyMenu(menu);
    DestroyWindow(plain);
    // One group: deleting it is greyed.
    HWND one = NewBar(kOneEmpty);
    menu = BuildContextMenu(one, one, inside);
    EXPECT_TRUE(Greyed(menu, IDM_OUTBDELETEGROUP));
    DestroyMenu(menu);
    DestroyWindow(one);
    DestroyWindow(bar);
}

TEST_F(OutbTest, TheItemMenuGreysPropertiesOfACommand)
{
    HWND bar = NewBar(kLayout);
    std::string path = TempFile("outb_prop.txt");
    OutbAddShortcut(bar, 0, path.c_str(), nullptr);
    auto menuAt = [&](int item) {
        RECT icon = ItemPart(bar, item, LVIR_ICON);
        POINT p{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        ClientToScreen(List(bar), &p);
        return BuildContextMenu(bar, List(bar), p);
    };
    HMENU menu = menuAt(1);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Present(menu, IDM_OUTBREMOVEITEM));
    EXPECT_TRUE(Greyed(menu, IDM_OUTBPROPERTIES));
    OUTBSTATE s{};
    GetState(bar, &s);
    EXPECT_EQ(1, s.menuItem);
    EXPECT_EQ(1, s.hotItem);
    DestroyMenu(menu);
    menu = menuAt(3);
    EXPECT_FALSE(Greyed(menu, IDM_OUTBPROPERTIES));
    DestroyMenu(menu);
    OutbOnCommand(bar, IDM_OUTBREMOVEITEM, 0);
    EXPECT_EQ(3, OutbItemCount(bar, 0));
    EXPECT_EQ(9912, OutbGetItemCommand(bar, 0, 2));
    DestroyWindow(bar);
}

TEST_F(OutbTest, DeletingAGroupAsksFirst)
{
    HWND bar = NewBar(kLayout);
    RECT header = OutbHeaderRect(bar, 1);
    POINT onHeader{20, header.top + 3};
    ClientToScreen(bar, &onHeader);
    DestroyMenu(BuildContextMenu(bar, bar, onHeader));
    boxes.Expect("Achats", IDNO);
    OutbOnCommand(bar, IDM_OUTBDELETEGROUP, 0);
    EXPECT_EQ(2, OutbGroupCount(bar));
    boxes.Expect("supprimer le groupe Achats", IDYES);
    OutbOnCommand(bar, IDM_OUTBDELETEGROUP, 0);
    EXPECT_EQ((std::vector<std::string>{"Ventes"}), Groups(bar));
    DestroyWindow(bar);
}

TEST_F(OutbTest, TheAddFunctionDialogOffersTheCatalogueByGroup)
{
    HWND bar = NewBar(kLayout);
    OutbSelectGroup(bar, 1);
    std::vector<std::string> roots;
    gxtest::ModalSteps steps("Ajouter une fonction dans la barre verticale");
    steps.Run({[&](HWND dlg) {
                  HWND tree = GetDlgItem(dlg, IDC_OUTBFUNCTIONS);
                  char text[64];
                  for (HTREEITEM i = TreeView_GetRoot(tree); i; i = TreeView_GetNextSibling(tree, i)) {
                      TVITEMA it{};
                      it.mask = TVIF_TEXT;
                      it.hItem = i;
                      it.pszText = text;
                      it.cchTextMax = sizeof text;
                      TreeView_GetItem(tree, &it);
                      roots.emplace_back(text);
                  }
                  // Stock, the second command of the second group.
                  HTREEITEM achats = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
                  HTREEITEM stock = TreeView_GetNextSibling(tree, TreeView_GetChild(tree, achats));
                  TreeView_SelectItem(tree, achats);
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
                  TreeView_SelectItem(tree, stock);
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
                  gxtest::Shot(dlg, "addfunction");
                  gxtest::Click(dlg, IDOK);
                  return true;
              }},
              [&] { OutbOnCommand(bar, IDM_OUTBADDFUNCTION, 0); });
    EXPECT_EQ((std::vector<std::string>{"Ventes", "Achats"}), roots);
    EXPECT_EQ((std::vector<Item>{{9913, "Devis"}, {9914, "Stock"}}), Items(bar, 1));
    DestroyWindow(bar);
}

TEST_F(OutbTest, HeaderClicksOpenGroupsUnlessTheHeadersFillTheBar)
{
    HWND bar = NewBar(kLayout);
    SetWindowPos(parent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT header = OutbHeaderRect(bar, 1);
    gxtest::MouseClickAt(bar, 30, header.top + 4);
    EXPECT_TRUE(gxtest::WaitFor([&] { return OutbCurrentGroup(bar) == 1; }, 2000));
    // Three headers in a bar barely higher: nothing opens.
    int h = HeaderHeight();
    SetWindowPos(bar, nullptr, 0, 0, 200, 3 * h + h + 8, SWP_NOZORDER | SWP_NOMOVE);
    OutbAddGroup(bar, "Trois");
    header = OutbHeaderRect(bar, 0);
    gxtest::MouseClickAt(bar, 30, header.top + 4);
    gxtest::Pump(100);
    EXPECT_EQ(1, OutbCurrentGroup(bar));
    DestroyWindow(bar);
}

TEST_F(OutbTest, ArrowsShowWhenItemsPassThePaneAndTheWheelSteps)
{
    HWND bar = NewBar(kLayout);
    OUTBSTATE s{};
    GetState(bar, &s);
    EXPECT_FALSE(ArrowShown(bar, false));
    EXPECT_FALSE(ArrowShown(bar, true));
    SetWindowPos(bar, nullptr, 0, 0, 200, 4 * HeaderHeight() + 60, SWP_NOZORDER | SWP_NOMOVE);
    gxtest::Pump();
    EXPECT_FALSE(ArrowShown(bar, false));
    EXPECT_TRUE(ArrowShown(bar, true));
    SendMessageA(s.scroll, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_TRUE(ArrowShown(bar, false));
    gxtest::Pump(50);
    gxtest::Shot(parent, "arrows");
    RECT list, paneOnScreen;
    GetWindowRect(s.list, &list);
    GetWindowRect(s.scroll, &paneOnScreen);
    RECT second = ItemPart(bar, 1, LVIR_BOUNDS);
    EXPECT_EQ(paneOnScreen.top + 2, list.top + second.top); // large icons: item 1 at y 2
    SendMessageA(s.scroll, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_FALSE(ArrowShown(bar, false));
    // A short click on the down arrow steps one item.
    SetWindowPos(parent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT pane;
    GetClientRect(s.scroll, &pane);
    int side = GetSystemMetrics(SM_CXVSCROLL);
    gxtest::MouseClickAt(s.scroll, pane.right - side / 2, pane.bottom - side / 2);
    gxtest::Pump(50);
    EXPECT_TRUE(ArrowShown(bar, false));
    OUTBSCROLLSTATE ss{};
    {
        WinLock<OUTBSCROLLSTATE> lock(s.scroll);
        if (lock) ss = *lock.get();
    }
    EXPECT_EQ(1, ss.topItem);
    DestroyWindow(bar);
}

TEST_F(OutbTest, TheHotFrameGoesWhenThePointerLeavesTheList)
{
    HWND bar = NewBar(kLayout);
    SetCursorPos(5, 5);
    OutbSetHotItem(bar, 1);
    OUTBSTATE s{};
    GetState(bar, &s);
    EXPECT_EQ(1, s.hotItem);
    EXPECT_TRUE(gxtest::WaitFor(
        [&] {
            GetState(bar, &s);
            return s.hotItem == -1;
        },
        1000));
    DestroyWindow(bar);
}

// --- The application's bar -----------------------------------------------

TEST_F(OutbTest, FrameLaysOutTheApplicationsBarBesideTheDesk)
{
    HWND bar = OutbCreate(kKey, GetModuleHandleA(nullptr), kLayout);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar, OutbGetWindow());
    EXPECT_EQ(frame, GetParent(bar));
    EXPECT_EQ(OUTB_ID_BAR, GetDlgCtrlID(bar));
    EXPECT_EQ(OUTB_ID_SPLITTER, GetDlgCtrlID(OutbGetSplitter()));
    EXPECT_TRUE(OutbIsShown());
    RECT b, d;
    GetWindowRect(bar, &b);
    GetWindowRect(desk, &d);
    EXPECT_EQ(20 * LOWORD(GetDialogBaseUnits()), b.right - b.left);
    EXPECT_LT(b.right, d.left + 1);
    // The command table greys the item at once.
    CmdEnable(9911, FALSE);
    EXPECT_FALSE(OutbIsCommandEnabled(bar, 9911));
    OutbSelectGroup(bar, 0);
    gxtest::Pump(100);
    EXPECT_FALSE(gxtest::Shot(frame, "outlook").empty());
    CmdEnable(9911, TRUE);

    OutbShow(FALSE);
    EXPECT_FALSE(IsWindowVisible(bar));
    GetWindowRect(desk, &d);
    EXPECT_LE(d.left, b.left + 4);
    OutbShow(TRUE);
    DestroyWindow(OutbGetSplitter());
    DestroyWindow(bar);
    ModLayoutFrame(frame, -1, -1, -1, -1, -1);
}

} // namespace

TEST_F(OutbTest, TheFrameWithAPaletteAndTheBar)
{
    PaletteLoad("Software\\GxTests\\Outb\\Palettes");
    HWND bar = OutbCreate(kKey, GetModuleHandleA(nullptr), kLayout);
    ASSERT_TRUE(bar);
    HWND palette = PaletteCreate(9940);
    ASSERT_TRUE(palette);
    PaletteSetDefaultDocked(palette);
    DockBarShow(palette, TRUE);
    OutbSelectGroup(bar, 0);
    gxtest::Pump(100);
    PALETTEINFO e{};
    ASSERT_GE(PaletteFind(palette, &e), 0);
    EXPECT_EQ(0, e.bar) << "docked on the top bar";
    EXPECT_TRUE(OutbIsShown());
    EXPECT_FALSE(gxtest::Shot(frame, "frame-palette-outlook").empty());
    DestroyWindow(palette);
    DestroyWindow(OutbGetSplitter());
    DestroyWindow(bar);
    ModLayoutFrame(frame, -1, -1, -1, -1, -1);
}
