// The window tests of the item screens: the toolkit started with its frame
// and a company made for each test, with a family of items and the item
// screens bound to their window numbers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "companytest.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/window/winstate.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/cardwindow.h"
#include "tradeitems/listwindow.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace itemuitest {

class Company : public tradestatetest::COMPANYTEST {
public:
    Company() : COMPANYTEST("tradeitems_ui_work", "items") {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    using COMPANYTEST::Cial;
    using COMPANYTEST::Cpta;
    using COMPANYTEST::LoadCaches;

private:
    void TestBody() override {}
};

class ItemWindowTest : public ToolkitTest {
protected:
    Company company;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        company.Open();
        // The program starts the file registrations with its main window.
        ASSERT_TRUE(WinFileRegInit());
        ASSERT_EQ(0, WinRegisterProc(ITEM_LIST_WINDOW, ArticleListProc));
        ASSERT_EQ(0, WinRegisterProc(ITEM_CARD_WINDOW, ArticleCardProc));
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        WinFileRegFree();
        company.Close();
    }

    void AddFamily(const char* code, short type = 0)
    {
        CIAL::CFFAMILLE f(&company.Cial());
        f.SetFA_CodeFamille(code);
        f.SetFA_Intitule(code);
        f.SetFA_Type(type);
        f.Write();
    }
    // An item written through its record class (no rules run).
    uint32_t AddItem(const char* reference, const char* designation, const char* family = "FAM",
                     short dormant = 0)
    {
        CIAL::CFARTICLE a(&company.Cial());
        a.SetAR_Ref(reference);
        a.SetAR_Design(designation);
        a.SetFA_CodeFamille(family);
        a.SetAR_Sommeil(dormant);
        a.SetAR_UniteVen(1);
        a.Write();
        return PositionOf(reference);
    }
    // The position of an item in file 11, 0 when it does not exist.
    static uint32_t PositionOf(const char* reference)
    {
        unsigned char image[CIAL::CFARTICLE::IMAGE_SIZE] = {};
        std::memcpy(image, reference, strnlen(reference, 18));
        if (VX_Acces(CommercialDbHandle, 12, 21, image) != 0) return 0;
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, 11, &pos);
        return pos;
    }
    // The reference of the item at a position read through an index.
    static std::string ReferenceAt(uint32_t pos, short index = 21)
    {
        if (!pos) return "";
        unsigned char image[CIAL::CFARTICLE::IMAGE_SIZE] = {};
        if (VX_SetRecordPos(CommercialDbHandle, index, pos, image)) return "?";
        return std::string(reinterpret_cast<char*>(image + CIAL::CFARTICLE::Off::AR_Ref));
    }
};

} // namespace itemuitest
