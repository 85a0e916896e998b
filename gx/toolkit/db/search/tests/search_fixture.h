// The search tests' world: a base of set 9800 whose clients are refilled
// before each test, the searchable files of "SFIC" 9800, and the test frame
// as the main window answering the search requests as an application
// would: fields read and tested by identifier, values written back.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/criteria/crittest.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "vodex/intf/vodexintf.h"

namespace searchtest {

constexpr uint16_t kSfic = 9800;
constexpr int16_t kClients = 0, kBig = 1;
constexpr int16_t kByCode = 0, kByName = 1;
constexpr uint16_t kCode = 0x2A01, kName = 0x2A02, kQty = 0x2A03, kActive = 0x2A04, kNameless = 0x2A05,
                   kNamedByApp = 0x2A06;
constexpr int16_t kRegions = 7;           // the application's list of regions
constexpr uint32_t kCreator = 0x56414B4F; // "VAKO"
constexpr uint32_t kVersion = 0x50000;

#pragma pack(push, 1)
struct CLIENT {
    char code[12];
    char name[32];
    int16_t qty;
    int16_t active;
};
#pragma pack(pop)
static_assert(sizeof(CLIENT) == 48);

inline short CALLBACK Quiet(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

inline CRITTEST Crit(uint16_t field, int16_t op, const char* from, int16_t connector = SEARCH_FIRST,
                     const char* to = "")
{
    CRITTEST c{};
    c.dbKind = SEARCH_DB_COMMERCIAL;
    c.fileNumber = kClients;
    c.fieldId = field;
    c.op = op;
    strncpy(c.from, from, sizeof c.from - 1);
    strncpy(c.to, to, sizeof c.to - 1);
    c.connector = static_cast<uint16_t>(connector);
    return c;
}

class SearchTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        char folder[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        Folder = folder;
        Path = Folder + "\\recherche.vdb";
        DbError = VX_Init(Quiet, 50, "Tests de la recherche", VX_INTF_VERSION);
        if (DbError) return;
        DeleteFileA(Path.c_str());
        PATHREF p{};
        strncpy(p.szPath, Path.c_str(), sizeof p.szPath - 1);
        DbError = VX_Create(GetModuleHandleA(nullptr), &p, 0, 0x54534348, 0x56414B4F, 256 * 1024, 9800);
        if (!DbError) DbError = VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, 9800, &Base);
    }
    static void TearDownTestSuite()
    {
        if (Base >= 0) VX_Ferme(Base);
        Base = -1;
        VX_End();
        DeleteFileA(Path.c_str());
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        Current = this;
        frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowProc)));
        Fill({{"C01", "DUPONT", 5, 1},
              {"C02", "AB", 0, 0},
              {"C03", "", 12, 1},
              {"C04", "MARTIN", 3, 0},
              {"C05", "A", 7, 1},
              {"C06", "ABC", 9, 0}});
        ASSERT_EQ(0, SearchStateInit(&state, kSfic));
        ASSERT_EQ(0, SearchLoadFiles(&state));
        ASSERT_EQ(0, SearchLoadFields(&state, 0));
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        SearchStateFree(&state);
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
        Current = nullptr;
    }

    static void Fill(const std::vector<CLIENT>& rows)
    {
        CLIENT c{};
        while (VX_Acces(Base, VXACC_FIRST, kByCode, &c) == 0 && !VX_GetFI(Base, kClients))
            ASSERT_EQ(0, VX_Acces(Base, VXACC_DELETE, kClients, nullptr));
        for (CLIENT r : rows) ASSERT_EQ(0, VX_Acces(Base, VXACC_INSERT, kClients, &r));
    }
    static CLIENT Client(const char* code)
    {
        CLIENT c{};
        strncpy(c.code, code, sizeof c.code - 1);
        EXPECT_EQ(0, VX_Acces(Base, VXACC_EQUAL, kByCode, &c)) << code;
        return c;
    }

    void Criteria(const std::vector<CRITTEST>& rows)
    {
        HdlArraySetCount(&state.criteria, 0);
        for (const CRITTEST& c : rows) HdlArrayAppend(&state.criteria, &c);
    }

    // A result row: the client, its mark and its source position.
    struct Row {
        std::string code;
        int16_t mark;
        uint32_t pos;
    };
    static std::vector<Row> ResultRows(int16_t file, int16_t index)
    {
        std::vector<Row> out;
        char buffer[sizeof(CLIENT) + 6] = {};
        short rc = VX_Acces(Base, VXACC_FIRST, index, buffer);
        while (rc == 0 && !VX_GetFI(Base, file)) {
            Row r{};
            r.code = buffer;
            memcpy(&r.mark, buffer + sizeof(CLIENT), 2);
            memcpy(&r.pos, buffer + sizeof(CLIENT) + 2, 4);
            out.push_back(r);
            rc = VX_Acces(Base, VXACC_NEXT, index, buffer);
        }
        return out;
    }
    static std::vector<std::string> Codes(const std::vector<Row>& rows)
    {
        std::vector<std::string> out;
        for (const Row& r : rows) out.push_back(r.code);
        return out;
    }

    // The application's answers.
    LRESULT Answer(WPARAM code, LPARAM lp)
    {
        asked.push_back(code);
        switch (code) {
        case SREQ_BASEOFKIND:
            return *reinterpret_cast<const int16_t*>(lp) == SEARCH_DB_COMMERCIAL ? Base : -1;
        case SREQ_FIELDNAME: {
            auto* r = reinterpret_cast<SEARCHNAMEREQUEST*>(lp);
            if (r->fieldId == kNamedByApp)
                strcpy(r->name, "Libre 1");
            else
                r->name[0] = 0;
            return 0;
        }
        case SREQ_FILLLIST: {
            // List 7: the regions.
            const auto* r = reinterpret_cast<const SEARCHLISTREQUEST*>(lp);
            if (r->listNumber != kRegions) return 0;
            const char* names[] = {"Nord", "Sud", "Est"};
            for (int16_t i = 0; i < 3; ++i) PopInsertItem(r->pop, i, 0, names[i], i);
            return 1;
        }
        case SREQ_CREATOR:
            return static_cast<LRESULT>(creator);
        case SREQ_APPVERSION:
            return static_cast<LRESULT>(version);
        case SREQ_SKIPRECORD: {
            const auto* r = reinterpret_cast<const SEARCHSKIPREQUEST*>(lp);
            return skipped.count(static_cast<const CLIENT*>(r->record)->code) ? 1 : 0;
        }
        case SREQ_TESTCRIT: {
            const auto* r = reinterpret_cast<const SEARCHTESTREQUEST*>(lp);
            const auto* c = static_cast<const CLIENT*>(r->record);
            ++tests;
            switch (r->fieldId) {
            case kCode:
                return CritTestText(&r->crit, c->code);
            case kName:
                return CritTestText(&r->crit, c->name);
            case kQty:
                return CritTestShort(&r->crit, c->qty);
            case kActive:
                return CritTestBool(&r->crit, c->active);
            default:
                return testFailure;
            }
        }
        case SREQ_GETVALUE: {
            auto* r = reinterpret_cast<SEARCHGETVALUEREQUEST*>(lp);
            const auto* c = static_cast<const CLIENT*>(r->record);
            switch (r->fieldId) {
            case kCode:
                strcpy(static_cast<char*>(r->value), c->code), r->type = 9, r->length = 12;
                return 1;
            case kName:
                strcpy(static_cast<char*>(r->value), c->name), r->type = 9, r->length = 32;
                return 1;
            case kQty:
                memcpy(r->value, &c->qty, 2), r->type = 1, r->length = 2;
                return 1;
            case kActive:
                memcpy(r->value, &c->active, 2), r->type = 1, r->length = 2;
                return 1;
            default:
                return 0;
            }
        }
        case SREQ_DRAWCELL: {
            // Code and name: items 2 and 3 of the file's STR# list.
            const auto* r = reinterpret_cast<const SEARCHCELLREQUEST*>(lp);
            auto* cell = static_cast<LISTREQ_DRAWCELL*>(r->cell);
            const auto* c = static_cast<const CLIENT*>(cell->data);
            if (!c) return 0;
            RECT box = cell->rect;
            box.left += 2;
            DrawTextA(cell->dc, cell->column == 2 ? c->code : c->name, -1, &box,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return 1;
        }
        case SREQ_WRITEVALUE: {
            auto* r = reinterpret_cast<SEARCHWRITEREQUEST*>(lp);
            CLIENT c{};
            if (short rc = VX_SetRecordPos(Base, kByCode, r->pos, &c)) return rc;
            switch (r->fieldId) {
            case kName:
                strncpy(c.name, static_cast<const char*>(r->value), sizeof c.name - 1);
                break;
            case kQty:
                memcpy(&c.qty, r->value, 2);
                break;
            case kActive:
                memcpy(&c.active, r->value, 2);
                break;
            default:
                return -1;
            }
            ++writes;
            return VX_Acces(Base, VXACC_REWRITE, kClients, &c);
        }
        default:
            return 0;
        }
    }
    static LRESULT CALLBACK MainWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == GXM_SEARCHREQ && Current) return Current->Answer(wp, lp);
        if (msg == WM_INITMENUPOPUP && Current && !HIWORD(lp)) {
            Current->menu = MenuItems(reinterpret_cast<HMENU>(wp));
            PostMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        return CallWindowProcA(Current ? Current->frameProc : DefWindowProcA, h, msg, wp, lp);
    }

    // "text", or "text (grey)" for a greyed item.
    static std::vector<std::string> MenuItems(HMENU m)
    {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            char text[256] = {};
            GetMenuStringA(m, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            bool grey = GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED;
            out.push_back(std::string(text) + (grey ? " (grey)" : ""));
        }
        return out;
    }

    static inline std::string Folder, Path;
    static inline short DbError = 0;
    static inline short Base = -1;
    static inline SearchTest* Current = nullptr;
    WNDPROC frameProc = nullptr;
    SEARCHSTATE state{};
    std::vector<WPARAM> asked;
    std::set<std::string> skipped;
    uint32_t creator = kCreator;
    uint32_t version = kVersion;
    int tests = 0;
    int writes = 0;
    LRESULT testFailure = 0;
    // The items of the last pop-up menu tracked over the frame, which
    // closes it at once.
    std::vector<std::string> menu;
};

// Window IDD_SEARCH's tests: its controls read, and a field chosen.
class SearchWindowTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        SearchRegisterWindows();
    }
    static HWND Item(HWND w, int16_t id) { return DlgGetItem(w, id); }
    static bool Visible(HWND w, int16_t id) { return IsWindowVisible(Item(w, id)) != FALSE; }
    static std::string Text(HWND w, int16_t id)
    {
        char text[256] = {};
        GetWindowTextA(Item(w, id), text, sizeof text);
        return text;
    }
    // The field of that row chosen in the field list, and an operator.
    static void Choose(HWND w, long row, int16_t op)
    {
        ListSelectOnlyRow(Item(w, IDC_SEARCHLIST), row, 0);
        LISTREQ_ROW key{LREQ_KEYUP, 0};
        SendMessageA(w, GXM_COMMAND, IDC_SEARCHLIST, reinterpret_cast<LPARAM>(&key));
        HWND pop = Item(w, IDC_SEARCHOP);
        PopSetCur(pop, PopFindItemCode(pop, op));
        SendMessageA(w, GXM_SEARCHBOUNDS, 0, 0);
    }
};

} // namespace searchtest
