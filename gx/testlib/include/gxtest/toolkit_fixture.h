// A started toolkit with a shown main frame and its desk, for the window
// tests; boxes are watched (gxtest::GuiTest). The frame lives for the test
// suite; each test starts with an empty desk and an empty window registry.
#pragma once

#include <vector>

#include <windows.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

class ToolkitTest : public gxtest::GuiTest {
protected:
    static LRESULT FrameProcWork(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == GXM_OPENFILES && Self) Self->OnOpenFiles(lp);
        if (msg == GXM_ACTIVATED && Self) Self->activated.push_back(reinterpret_cast<HWND>(lp));
        return AppFrameWndProc(h, msg, wp, lp);
    }

    static LRESULT CALLBACK FrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("FrameProc", LRESULT(0), [&] { return FrameProcWork(w, msg, wp, lp); });
    }
    virtual void OnOpenFiles(LPARAM) {}

    static void SetUpTestSuite()
    {
        HINSTANCE program = GetModuleHandleA(nullptr);
        ResModuleListInit();
        ResModuleAdd(program);
        GxSetInstance(program);
        StartError = GxToolkitInit(program);
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = program;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "GxTestFrame";
        RegisterClassA(&wc);
        Frame = CreateWindowExA(0, "GxTestFrame", "Cadre", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                                600, nullptr, nullptr, program, nullptr);
        ShowWindow(Frame, SW_SHOW);
        UpdateWindow(Frame);
        gxtest::Pump(20);
    }
    static void TearDownTestSuite()
    {
        if (Frame && IsWindow(Frame)) DestroyWindow(Frame);
        Frame = nullptr;
        gxtest::Pump();
        GxToolkitDone();
        ResModuleListFree();
    }
    void SetUp() override
    {
        Self = this;
        ASSERT_EQ(0, StartError);
        ASSERT_TRUE(Frame);
        frame = Frame;
        desk = ModGetDeskWindow();
        ASSERT_TRUE(desk);
    }
    void TearDown() override
    {
        WinCloseAll(0, FALSE);
        gxtest::Pump();
        WinRegistryFree();
        WinRegistryInit();
        Self = nullptr;
        gxtest::GuiTest::TearDown();
    }
    static inline ToolkitTest* Self = nullptr;
    static inline HWND Frame = nullptr;
    static inline short StartError = 0;
    HWND frame = nullptr;
    HWND desk = nullptr;
    std::vector<HWND> activated; // lParam of each GXM_ACTIVATED the frame received
};
