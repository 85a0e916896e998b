// A started toolkit with its frame, OLE, the stand-in's classes registered
// and the ActiveX host started, for the host's tests.
#pragma once

#include <gtest/gtest.h>

#include "gxmod/olehost.h"
#include "gxtest/oleteststandin.h"
#include "gxtest/toolkit_fixture.h"

class OleHostTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        ToolkitTest::SetUpTestSuite();
        Registered = gxtest::OleTestStandinRegister(true);
        HostStart = OleHostInit(nullptr);
    }
    static void TearDownTestSuite()
    {
        OleHostDone();
        gxtest::OleTestStandinRegister(false);
        ToolkitTest::TearDownTestSuite();
        OleUninitialize();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_TRUE(Registered);
        ASSERT_EQ(0, HostStart);
    }
    static inline bool Registered = false;
    static inline short HostStart = -1;
};
