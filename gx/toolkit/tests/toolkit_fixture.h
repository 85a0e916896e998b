// A started toolkit with a shown main frame and its desk, for the window
// tests; boxes are watched (gxtest::GuiTest).
#pragma once

#include <windows.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtk/ressearch.h"
#include "gxtk/toolkit.h"
#include "gxtk/winstate.h"

class ToolkitTest : public gxtest::GuiTest {
protected:
    static LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == 1034 && Self) Self->OnOpenFiles(lp);
        return AppFrameWndProc(h, msg, wp, lp);
    }
    virtual void OnOpenFiles(LPARAM) {}

    void SetUp() override
    {
        Self = this;
        HINSTANCE program = GetModuleHandleA(nullptr);
        ASSERT_EQ(0, ResModuleListInit());
        ASSERT_EQ(0, ResModuleAdd(program));
        GxSetInstance(program);
        ASSERT_EQ(0, GxToolkitInit(program));
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = program;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "GxTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "GxTestFrame", "Cadre", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                                600, nullptr, nullptr, program, nullptr);
        ASSERT_TRUE(frame);
        ShowWindow(frame, SW_SHOW);
        UpdateWindow(frame);
        gxtest::Pump(20);
        desk = ModGetDeskWindow();
        ASSERT_TRUE(desk);
    }
    void TearDown() override
    {
        if (frame && IsWindow(frame)) DestroyWindow(frame);
        gxtest::Pump();
        GxToolkitDone();
        ResModuleListFree();
        Self = nullptr;
        gxtest::GuiTest::TearDown();
    }
    static inline ToolkitTest* Self = nullptr;
    HWND frame = nullptr;
    HWND desk = nullptr;
};
