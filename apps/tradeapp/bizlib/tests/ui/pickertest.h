// The window tests of the drop-downs and pickers: the toolkit started with
// its frame (ToolkitTest) and a company made for each test (the bases, their
// handles and parameter caches), seeded through the record classes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "companytest.h"
#include "gxtest/toolkit_fixture.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace bizuitest {

// The company helper of the state's tests, run inside a window test.
class Company : public tradestatetest::COMPANYTEST {
public:
    Company() : COMPANYTEST("bizlib_ui_work", "pickers") {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    using COMPANYTEST::Cial;
    using COMPANYTEST::Cpta;
    using COMPANYTEST::LoadCaches;

private:
    void TestBody() override {}
};

class PickerTest : public ToolkitTest {
protected:
    Company company;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        company.Open();
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        company.Close();
    }

    // The text at offset `at` of the record at pos, read through the index.
    static std::string TextAt(short base, short index, uint32_t pos, size_t at, size_t size)
    {
        if (!pos) return "";
        std::string image(size, '\0');
        if (VX_SetRecordPos(base, index, pos, image.data())) return "?";
        return std::string(image.c_str() + at);
    }
    // The record the engine stands on after a positioning request.
    static std::string CurrentText(short base, short file, short index, size_t at, size_t size)
    {
        uint32_t pos = 0;
        if (VX_GetRecordPos(base, file, &pos)) return "?";
        return TextAt(base, index, pos, at, size);
    }
};

} // namespace bizuitest
