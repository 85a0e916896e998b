// The report list tests: a started toolkit whose main frame carries a menu
// with the list's anchor command and answers the report requests (the
// format files' extension; the criteria sent to print or to the format
// window, kept), a settings key of the test's own, format files read by a
// reader of the test, the open dialog answered by the test, and the
// stand-in report run time.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include "db/reports/reports_internal.h"
#include "gxtest/excelstandin.h"
#include "gxtest/reportrtstandin.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"

namespace reportstest {

// The command that opens the dialog, and the menu's other items.
constexpr WORD kAnchor = 9760;
constexpr WORD kOther = 9761;
constexpr const char* kDialog = "Etats personnalis\xE9s";
constexpr const char* kFormatExtension = "fmt";

using Step = std::function<bool(HWND dialog)>;

// A request of the main window, with its criteria's rows at the time.
struct Sent {
    WPARAM code;
    int16_t report;
    HDLARRAY criteria;
    long rows;
    std::string printModel; // RREQ_RUN: the bytes up to the first zero
};

class ReportsTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        OleInitialize(nullptr);
        Registered = gxtest::ReportRtStandinRegister(true);
    }
    static void TearDownTestSuite()
    {
        OleUninitialize();
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Current = this;
        ASSERT_TRUE(Registered);
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string id = std::string(info->name()) + "_" + std::to_string(GetCurrentProcessId());
        dir = std::string(tmp) + "gxreports_" + id + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        key = "Software\\GxTests\\Reports_" + id;
        gxtest::ReportRtStandinJournal(dir + "journal.txt");
        // The frame's menu: a pop-up holding the anchor and nothing else.
        bar = CreateMenu();
        popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, kAnchor, "Etats personnalis\xE9s...");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Etats");
        HMENU other = CreatePopupMenu();
        AppendMenuA(other, MF_STRING, kOther, "Autre");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(other), "Autre");
        SetMenu(frame, bar);
        framePrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameSubclass)));
        reports::SetFormatReader(ReadFormat);
        reports::SetFileChooser(Choose);
        ASSERT_EQ(0, ReportListInit(kAnchor));
    }
    void TearDown() override
    {
        ReportListFree();
        reports::SetFormatReader(nullptr);
        reports::SetFileChooser(nullptr);
        reports::SetMenuItemsPerColumn(0);
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(framePrevious));
        SetMenu(frame, nullptr);
        DestroyMenu(bar);
        gxtest::ReportRtStandinJournal("");
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
        for (const std::string& f : files) DeleteFileA(f.c_str());
        DeleteFileA((dir + "journal.txt").c_str());
        RemoveDirectoryA(dir.c_str());
        Current = nullptr;
        ToolkitTest::TearDown();
    }

    // A file of the test's folder; a report of the stand-in when lines are
    // given, else an empty file.
    std::string File(const std::string& name, const std::vector<std::string>& lines = {})
    {
        std::string path = dir + name;
        EXPECT_TRUE(gxtest::WriteStandinReport(path, lines));
        files.push_back(path);
        return path;
    }
    // A format file the reader knows: its report and the rows of its
    // criteria.
    std::string Format(const std::string& name, int16_t report, long rows)
    {
        std::string path = File(name);
        formats[Lower(path)] = {report, rows};
        return path;
    }
    static std::string Lower(std::string s)
    {
        CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
        return s;
    }

    static REPORTLISTENTRY Entry(const std::string& name, const std::string& path, int16_t kind)
    {
        REPORTLISTENTRY e{};
        strncpy(e.name, name.c_str(), sizeof e.name - 1);
        strncpy(e.path, path.c_str(), sizeof e.path - 1);
        e.kind = kind;
        return e;
    }
    // The list of the process set to these reports (its menu rebuilt).
    static void SetList(const std::vector<REPORTLISTENTRY>& entries, int32_t display = 0)
    {
        reports::ListState& s = reports::State();
        HdlArraySetCount(&s.list, 0);
        for (const REPORTLISTENTRY& e : entries) HdlArrayAppend(&s.list, &e);
        s.display = display;
        ReportMenuRebuild();
    }
    static std::vector<REPORTLISTENTRY> List()
    {
        std::vector<REPORTLISTENTRY> out(static_cast<size_t>(HdlArrayCount(reports::State().list)));
        for (size_t i = 0; i < out.size(); ++i)
            HdlArrayGet(reports::State().list, static_cast<long>(i), &out[i]);
        return out;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (const REPORTLISTENTRY& e : List()) out.push_back(e.name);
        return out;
    }
    // The anchor's menu as "text|id" items, "-" a separator, "||" before an
    // item that starts a column.
    std::vector<std::string> Menu() const
    {
        std::vector<std::string> out;
        for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
            char text[512] = "";
            MENUITEMINFOA item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
            item.dwTypeData = text;
            item.cch = sizeof text;
            GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &item);
            if (item.fType & MFT_SEPARATOR) {
                out.push_back("-");
                continue;
            }
            std::string shown = (item.fType & MFT_MENUBARBREAK) ? "||" : "";
            out.push_back(shown + text + "|" + std::to_string(item.wID));
        }
        return out;
    }

    std::string Journal() const { return gxtest::ReadFileBytes(dir + "journal.txt"); }

    // Runs the dialog, its steps run one after the other by a timer while
    // it is shown (a step answering false runs again later).
    int RunDialog(std::vector<Step> steps)
    {
        pending = std::move(steps);
        next = 0;
        ticks = 0;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
        int result = ReportListDialog(frame);
        KillTimer(nullptr, timer);
        EXPECT_EQ(pending.size(), next) << "every step ran";
        pending.clear();
        return result;
    }
    // Clicks a row of the dialog's list, as the user does.
    static void ClickRow(HWND dlg, long row, bool ctrl = false)
    {
        HWND list = GetDlgItem(dlg, IDC_REPORTLIST);
        LISTDESC d{};
        ListGetDesc(list, &d);
        if (ctrl) {
            INPUT down = gxtest::KeyInput(VK_CONTROL, false);
            SendInput(1, &down, sizeof down);
        }
        gxtest::MouseClickAt(list, 10, static_cast<int>(d.rowHeight * row + d.rowHeight / 2));
        if (ctrl) {
            INPUT up = gxtest::KeyInput(VK_CONTROL, true);
            SendInput(1, &up, sizeof up);
        }
        gxtest::Pump(50);
    }
    static long Rows(HWND dlg) { return ListGetRowCount(GetDlgItem(dlg, IDC_REPORTLIST)); }
    static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
    // No message box of this process is shown.
    static bool NoBox()
    {
        HWND box = FindWindowA("#32770", nullptr);
        return !box || !IsWindowVisible(box);
    }

    static inline bool Registered = false;
    static inline ReportsTest* Current = nullptr;
    std::string dir;
    std::string key;
    std::vector<std::string> files;
    HMENU bar = nullptr;
    HMENU popup = nullptr;
    WNDPROC framePrevious = nullptr;

    // The reader's format files, by lower-case path: report, rows.
    std::map<std::string, std::pair<int16_t, long>> formats;
    std::vector<std::string> read; // paths asked of the reader
    std::vector<Sent> sent;        // the criteria requests of the main window
    int extensionAsked = 0;
    // The open dialog: the requests it got, the answers it gives (a path,
    // or "" for a cancel).
    struct Asked {
        std::string title, filter, path;
        HWND owner;
    };
    std::vector<Asked> chooserAsked;
    std::deque<std::string> chosen;

private:
    static int ReadFormat(HINSTANCE, const char* path, int16_t* dictionary, int16_t* report,
                          HDLARRAY* criteria)
    {
        if (!Current) return 0;
        Current->read.push_back(path);
        auto found = Current->formats.find(Lower(path));
        if (found == Current->formats.end()) return 0;
        *dictionary = 26000;
        *report = found->second.first;
        *criteria = HdlArrayNew(89, found->second.second);
        return *criteria ? 1 : 0;
    }
    static int Choose(OPENDLG* request)
    {
        if (!Current) return -1;
        Current->chooserAsked.push_back({request->title ? request->title : "",
                                         request->filter ? request->filter : "", request->path,
                                         request->owner});
        if (Current->chosen.empty()) return 2;
        std::string path = Current->chosen.front();
        Current->chosen.pop_front();
        if (path.empty()) return 2;
        lstrcpynA(request->path, path.c_str(), sizeof request->path);
        return 1;
    }
    static LRESULT FrameWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == GXM_REPORTREQ && Current && lp) {
            switch (wp) {
            case RREQ_FORMATEXT:
                ++Current->extensionAsked;
                strcpy(reinterpret_cast<FORMATEXTREQUEST*>(lp)->text, kFormatExtension);
                return 0;
            case RREQ_RUN: {
                auto* r = reinterpret_cast<REPORTRUNBLOCK*>(lp);
                Current->sent.push_back({wp, r->report, r->params, HdlArrayCount(r->params),
                                         std::string(r->model, strnlen(r->model, sizeof r->model))});
                return 1;
            }
            case RREQ_REOPEN: {
                auto* r = reinterpret_cast<REPORTREOPENBLOCK*>(lp);
                Current->sent.push_back({wp, r->report, r->params, HdlArrayCount(r->params), ""});
                return 1;
            }
            default:
                break;
            }
        }
        return CallWindowProcA(Current ? Current->framePrevious : DefWindowProcA, w, msg, wp, lp);
    }
    static LRESULT CALLBACK FrameSubclass(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("ReportsTest::Frame", LRESULT(0), [&] { return FrameWork(w, msg, wp, lp); });
    }
    static void TickWork(UINT_PTR id)
    {
        if (!Current) return;
        HWND dlg = FindWindowA("GxDialog", kDialog);
        if (++Current->ticks > 400) { // never hang the run
            if (dlg) PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
            KillTimer(nullptr, id);
            return;
        }
        // A step that pumps (a click, a box) must not run the next one inside it.
        static bool running = false;
        if (running || !dlg || !IsWindowVisible(dlg) || Current->next >= Current->pending.size()) return;
        running = true;
        if (Current->pending[Current->next](dlg)) ++Current->next;
        running = false;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        GxProcGuard("ReportsTest::Tick", [&] { TickWork(id); });
    }

    std::vector<Step> pending;
    size_t next = 0;
    int ticks = 0;
};

} // namespace reportstest
