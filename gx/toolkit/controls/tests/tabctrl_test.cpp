// "SubTabCtrl": pages by id, hidden and shown again in their place, texts
// kept to 255 characters, resources with or without their closing entry.
#include <string>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"

namespace {

using TabCtrl = ToolkitTest;

std::string Pages(HWND tab)
{
    std::string s;
    int n = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) s += std::to_string(TabGetPageAt(tab, i)) + " ";
    return s;
}

} // namespace

TEST_F(TabCtrl, PagesHideAndComeBackInTheirPlace)
{
    HWND w = WinCreate(nullptr, 9206, 9206, nullptr, TRUE, 0);
    ASSERT_TRUE(w);
    HWND tab = DlgGetItem(w, 110);
    EXPECT_EQ(CTRLKIND_SUBTAB, DlgGetItemKind(w, 110));
    EXPECT_EQ("1201 1202 1203 ", Pages(tab));
    EXPECT_TRUE(TabShowPage(tab, 1202, FALSE));
    EXPECT_EQ("1201 1203 ", Pages(tab));
    EXPECT_FALSE(TabShowPage(tab, 1202, TRUE));
    EXPECT_EQ("1201 1202 1203 ", Pages(tab));
    // Both pages before it hidden: it comes back first.
    DlgShowTab(w, 110, 1201, FALSE);
    DlgShowTab(w, 110, 1202, FALSE);
    DlgShowTab(w, 110, 1203, FALSE);
    DlgShowTab(w, 110, 1203, TRUE);
    EXPECT_EQ("1203 ", Pages(tab));
    EXPECT_EQ(-1, TabFindPage(tab, 1201));
    EXPECT_EQ(-1, DlgSelectTab(w, 110, 1201)); // not shown: nothing changes
    DlgShowTab(w, 110, 1201, TRUE);
    EXPECT_EQ("1201 1203 ", Pages(tab));
    DlgShowTab(w, 110, 999, TRUE); // not a page of the control
    EXPECT_EQ("1201 1203 ", Pages(tab));
    DlgSelectTab(w, 110, 1203);
    EXPECT_EQ(1203, DlgGetSelectedTab(w, 110));
    DlgSetTabText(w, 110, 1203, "Stocks");
    char text[32] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("Stocks", text);
    EXPECT_EQ(-1, TabSetPageText(tab, 1202, "absent"));
}

TEST_F(TabCtrl, ResourcesWithoutClosingEntryAndLongTexts)
{
    HWND w = WinCreate(nullptr, 9206, 9206, nullptr, TRUE, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ("1301 1302 ", Pages(DlgGetItem(w, 111)));
    HWND tab = DlgGetItem(w, 112);
    char text[512] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(255u, strlen(text));
}
