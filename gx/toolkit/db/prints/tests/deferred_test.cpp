// The deferred-print queue over the criteria tests' dictionary, with the
// test frame answering the report requests: entries recorded with their
// own copy, batches run through the main window and stopped, the queue
// cleared on confirmation, and dialog IDD_DEFERRED driven from a timer
// inside its loop.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "db/prints/deferred_internal.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/reporthost.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"

namespace {

constexpr int16_t kDict = 9500;
// Named "RELEVE", "FACTURES" and "PERDU" in the dictionary; 9599 is not in it.
constexpr int16_t kReleve = 9501, kFactures = 9502, kPerdu = 9503, kUnknown = 9599;
const char kCaption[] = "Impression diff\xe9r\xe9"
                        "e";

class DeferredPrints : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DeferredPrintCreate());
        host.Install(frame);
    }
    void TearDown() override
    {
        host.Remove();
        DeferredPrintFree();
        for (HGLOBAL b : blocks) GlobalFree(b);
        ToolkitTest::TearDown();
    }

    // A parameter block holding the text.
    HGLOBAL Block(const char* text)
    {
        HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
        strcpy(static_cast<char*>(GlobalLock(b)), text);
        GlobalUnlock(b);
        blocks.push_back(b);
        return b;
    }
    static std::string Text(const std::vector<unsigned char>& bytes)
    {
        return std::string(bytes.begin(), bytes.end()).c_str();
    }
    static std::string Text(HGLOBAL block)
    {
        std::string t = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
        return t;
    }
    void Add(int16_t report, const char* params, const char* model = nullptr, uint32_t options = 0)
    {
        boxes.Expect("Impression diff", IDOK);
        ASSERT_EQ(0, DeferredPrintAdd(nullptr, kDict, report, Block(params), model, options));
    }
    static std::vector<DEFERREDPRINT> Entries()
    {
        std::vector<DEFERREDPRINT> out(static_cast<size_t>(DeferredPrintCount()));
        for (size_t i = 0; i < out.size(); ++i) HdlArrayGet(deferred::Queue(), static_cast<long>(i), &out[i]);
        return out;
    }
    static std::vector<std::string> Titles()
    {
        std::vector<std::string> t;
        for (const DEFERREDPRINT& e : Entries()) t.push_back(e.title);
        return t;
    }
    std::vector<int> RunReports() const
    {
        std::vector<int> r;
        for (const auto& s : host.Of(RREQ_RUN)) r.push_back(s.report);
        return r;
    }

    // Runs the queue with the dialog driven by the steps.
    void RunWithSteps(std::vector<gxtest::ModalSteps::Step> steps)
    {
        gxtest::ModalSteps(kCaption).Run(std::move(steps), [] { DeferredPrintRun(nullptr); });
    }
    static bool Enabled(HWND dlg, int16_t id) { return IsWindowEnabled(DlgGetItem(dlg, id)) != 0; }
    // A row chosen with the mouse, as the list tells its window.
    static void Choose(HWND dlg, long row)
    {
        HWND list = DlgGetItem(dlg, IDC_DEFLIST);
        ListSelectOnlyRow(list, row, 0);
        LISTREQ_ROW up{LREQ_KEYUP, 0};
        SendMessageA(dlg, GXM_COMMAND, IDC_DEFLIST, reinterpret_cast<LPARAM>(&up));
    }

    gxtest::ReportHost host;
    std::vector<HGLOBAL> blocks;
};

} // namespace

TEST_F(DeferredPrints, EntriesKeepTheirOwnCopyAndTheReportsName)
{
    EXPECT_NE(0, DeferredPrintGetPath(nullptr)) << "nothing queued";
    EXPECT_EQ(0u, DeferredPrintGetParam());
    HGLOBAL params = Block("P1");
    boxes.Expect("Impression diff", IDOK);
    ASSERT_EQ(0, DeferredPrintAdd(nullptr, kDict, kReleve, params, "C:\\modeles\\releve.mdl", 5));
    strcpy(static_cast<char*>(GlobalLock(params)), "XX");
    GlobalUnlock(params);
    Add(kFactures, "P2");

    std::vector<DEFERREDPRINT> e = Entries();
    ASSERT_EQ(2u, e.size());
    EXPECT_STREQ("RELEVE", e[0].title);
    EXPECT_EQ(kReleve, e[0].report);
    EXPECT_NE(params, e[0].params);
    EXPECT_EQ("P1", Text(e[0].params));
    EXPECT_STREQ("C:\\modeles\\releve.mdl", e[0].model);
    EXPECT_EQ(5u, e[0].options);
    EXPECT_STREQ("FACTURES", e[1].title);
    EXPECT_STREQ("", e[1].model) << "recorded without a print model";
    char path[kPrintModelSize] = "old";
    EXPECT_EQ(0, DeferredPrintGetPath(path));
    EXPECT_STREQ("C:\\modeles\\releve.mdl", path);
    EXPECT_EQ(5u, DeferredPrintGetParam());
    EXPECT_FALSE(DeferredPrintIsRunning());
    EXPECT_TRUE(DeferredPrintIsFirst()) << "outside a batch";

    // Refused without a word (the caller shows it) and the queue unchanged.
    struct Case {
        const char* name;
        int16_t report;
        HGLOBAL params;
    };
    for (const Case& c : {Case{"no parameter block", kPerdu, nullptr},
                          Case{"a report the dictionary does not name", kUnknown, Block("P3")}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(0, DeferredPrintAdd(nullptr, kDict, c.report, c.params, nullptr, 0));
        EXPECT_EQ((std::vector<std::string>{"RELEVE", "FACTURES"}), Titles());
    }
}

TEST_F(DeferredPrints, AnEmptyQueueSaysSoWithoutTheDialog)
{
    boxes.Expect("Il n'y a pas d'", IDOK);
    DeferredPrintRun(nullptr);
    EXPECT_TRUE(host.Of(RREQ_RUN).empty());
}

TEST_F(DeferredPrints, CancellingTheDialogPrintsNothing)
{
    Add(kReleve, "A");
    Add(kFactures, "B");
    boxes.Expect("Impression diff", IDCANCEL, "GxDialog");
    DeferredPrintRun(nullptr);
    EXPECT_TRUE(host.Of(RREQ_RUN).empty());
    EXPECT_EQ((std::vector<std::string>{"RELEVE", "FACTURES"}), Titles());
}

TEST_F(DeferredPrints, ABatchWhoseSecondStopsLeavesItAndTheNextQueued)
{
    Add(kReleve, "A", "a.mdl", 1);
    Add(kFactures, "B", "b.mdl", 2);
    Add(kPerdu, "C", nullptr, 3);
    struct During {
        bool running, first;
        std::string path;
        uint32_t options;
    };
    std::vector<During> during;
    bool stopAtSecond = true;
    host.before = [&](WPARAM code, LPARAM, LRESULT*) {
        if (code != RREQ_RUN) return false;
        char path[kPrintModelSize] = {};
        DeferredPrintGetPath(path);
        during.push_back({DeferredPrintIsRunning(), DeferredPrintIsFirst(), path, DeferredPrintGetParam()});
        if (stopAtSecond && during.size() == 2) DeferredPrintStop();
        return false;
    };
    boxes.Expect("Impression diff", IDOK, "GxDialog");
    DeferredPrintRun(nullptr);

    std::vector<gxtest::ReportHost::Seen> runs = host.Of(RREQ_RUN);
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(kReleve, runs[0].report);
    EXPECT_EQ("a.mdl", runs[0].model);
    EXPECT_EQ("A", Text(runs[0].block));
    EXPECT_EQ(kFactures, runs[1].report);
    EXPECT_EQ("B", Text(runs[1].block));
    ASSERT_EQ(2u, during.size());
    EXPECT_TRUE(during[0].running && during[1].running);
    EXPECT_TRUE(during[0].first);
    EXPECT_FALSE(during[1].first);
    EXPECT_EQ("a.mdl", during[0].path) << "the report printing is the queue's first";
    EXPECT_EQ("b.mdl", during[1].path);
    EXPECT_EQ(2u, during[1].options);
    EXPECT_EQ((std::vector<std::string>{"FACTURES", "PERDU"}), Titles());
    EXPECT_EQ("B", Text(Entries()[0].params)) << "the stopped report keeps its parameters";
    EXPECT_FALSE(DeferredPrintIsRunning());
    EXPECT_TRUE(DeferredPrintIsFirst());

    // The next run starts again from the stopped report, a new batch.
    stopAtSecond = false;
    during.clear();
    boxes.Expect("Impression diff", IDOK, "GxDialog");
    DeferredPrintRun(nullptr);
    EXPECT_EQ((std::vector<int>{kReleve, kFactures, kFactures, kPerdu}), RunReports());
    ASSERT_EQ(2u, during.size());
    EXPECT_TRUE(during[0].first);
    EXPECT_FALSE(during[1].first);
    EXPECT_EQ(0, DeferredPrintCount());
}

TEST_F(DeferredPrints, ClearingAsksFirst)
{
    EXPECT_TRUE(DeferredPrintClear()) << "an empty queue asks nothing";
    Add(kReleve, "A");
    Add(kFactures, "B");
    boxes.Expect("Les impressions diff", IDCANCEL);
    EXPECT_FALSE(DeferredPrintClear());
    EXPECT_EQ(2, DeferredPrintCount());
    boxes.Expect("Les impressions diff", IDOK);
    EXPECT_TRUE(DeferredPrintClear());
    EXPECT_EQ(0, DeferredPrintCount());
}

TEST_F(DeferredPrints, TheDialogDeletesSelectedEntries)
{
    Add(kReleve, "A");
    Add(kFactures, "B");
    Add(kPerdu, "C");
    RunWithSteps({
        [&](HWND dlg) {
            EXPECT_EQ(3, ListGetRowCount(DlgGetItem(dlg, IDC_DEFLIST)));
            EXPECT_TRUE(Enabled(dlg, IDOK));
            EXPECT_FALSE(Enabled(dlg, IDC_DEFREMOVE));
            EXPECT_FALSE(Enabled(dlg, IDC_DEFCHANGE));
            gxtest::Shot(dlg, "deferred");
            return true;
        },
        [&](HWND dlg) {
            Choose(dlg, 1);
            EXPECT_TRUE(Enabled(dlg, IDC_DEFREMOVE));
            EXPECT_TRUE(Enabled(dlg, IDC_DEFCHANGE));
            gxtest::GxCommand(dlg, IDC_DEFREMOVE, 0);
            EXPECT_EQ((std::vector<std::string>{"RELEVE", "PERDU"}), Titles());
            EXPECT_EQ(2, ListGetRowCount(DlgGetItem(dlg, IDC_DEFLIST)));
            EXPECT_FALSE(Enabled(dlg, IDC_DEFREMOVE));
            EXPECT_TRUE(Enabled(dlg, IDOK));
            EXPECT_EQ(DlgGetItem(dlg, IDCANCEL), GetFocus());
            return true;
        },
        [&](HWND dlg) {
            gxtest::GxCommand(dlg, IDM_SELECTALL, 0);
            gxtest::GxCommand(dlg, IDC_DEFREMOVE, 0);
            EXPECT_EQ(0, DeferredPrintCount());
            EXPECT_EQ(0, ListGetRowCount(DlgGetItem(dlg, IDC_DEFLIST)));
            EXPECT_FALSE(Enabled(dlg, IDOK)) << "nothing left to print";
            gxtest::Click(dlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_TRUE(host.Of(RREQ_RUN).empty());
}

TEST_F(DeferredPrints, ChangingAnEntryReopensItsCriteriaWithoutPrinting)
{
    Add(kReleve, "A");
    Add(kFactures, "B");
    RunWithSteps({
        [&](HWND dlg) {
            Choose(dlg, 1);
            boxes.Expect("devra \xeatre enregistr", IDCANCEL);
            gxtest::GxCommand(dlg, IDC_DEFCHANGE, 0);
            EXPECT_TRUE(host.Of(RREQ_REOPEN).empty());
            EXPECT_EQ(2, DeferredPrintCount());
            boxes.Expect("devra \xeatre enregistr", IDOK);
            gxtest::GxCommand(dlg, IDC_DEFCHANGE, 0);
            return true;
        },
    });
    std::vector<gxtest::ReportHost::Seen> reopened = host.Of(RREQ_REOPEN);
    ASSERT_EQ(1u, reopened.size());
    EXPECT_EQ(kFactures, reopened[0].report);
    EXPECT_EQ("B", Text(reopened[0].block));
    EXPECT_TRUE(host.Of(RREQ_RUN).empty());
    EXPECT_EQ((std::vector<std::string>{"RELEVE"}), Titles());
}
