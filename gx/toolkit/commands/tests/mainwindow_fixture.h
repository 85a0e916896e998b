// A main window with a menu bar from the program's resources, for the tests
// of the command table and the menus.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/base/ressearch.h"
#include "gxtk/toolkit.h"

class MainWindowTest : public testing::Test {
protected:
    explicit MainWindowTest(WORD menu) : m_menu(menu) {}
    void SetUp() override
    {
        ASSERT_EQ(0, ResModuleListInit());
        ASSERT_EQ(0, ResModuleAdd(GetModuleHandleA(nullptr)));
        HINSTANCE self = GetModuleHandleA(nullptr);
        m_window = CreateWindowA("STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 LoadMenuA(self, MAKEINTRESOURCEA(m_menu)), self, nullptr);
        ASSERT_NE(nullptr, m_window);
        GxSetMainWindow(m_window);
    }
    void TearDown() override
    {
        GxSetMainWindow(nullptr);
        if (m_window) DestroyWindow(m_window);
        ResModuleListFree();
    }
    const WORD m_menu;
    HWND m_window = nullptr;
};
