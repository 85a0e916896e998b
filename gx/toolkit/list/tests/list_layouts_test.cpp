// The column layouts saved in the settings store: a list of style 0x100
// takes back the order, widths and visibility its columns were left with,
// unless the layout does not match its columns.
#include <vector>

#include "gxtest/dragmouse.h"
#include "list_columns.h"

namespace {

using namespace listcolumns;

class SavedLayouts : public ListColumns {
protected:
    void Recreate(DWORD style)
    {
        DestroyWindow(list);
        list = MakeList(style);
        ASSERT_TRUE(list);
    }
};

TEST_F(SavedLayouts, MovedAndResizedColumnsReturnInANewList)
{
    Recreate(LS_SAVELAYOUT);
    Describe();
    int y = kHeaderHeight / 2;
    // Column 1 goes right of column 2, column 2 is widened by 12 pixels.
    int from = RightEdge(1) - 5;
    gxtest::DragMouse(list, {from, y}, {{from + Column(1).width + 3, y}});
    gxtest::DragMouse(list, {RightEdge(2), y}, {{RightEdge(2) + 12, y}});
    ListSetColumnVisible(list, 5, FALSE);
    RECT c;
    GetClientRect(list, &c);
    SendMessageA(list, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom)); // stores the layout
    std::vector<LISTCOLENTRY> kept;
    for (long k = 0; k < ListGetColumnCount(list); ++k) {
        LISTCOLENTRY e{};
        ListGetColumn(list, k, &e);
        kept.push_back(e);
    }
    ASSERT_EQ(2, kept[0].id);
    ASSERT_EQ(0, ColumnsSave(key.c_str()));
    ASSERT_EQ(0, ColumnsLoad(key.c_str()));

    for (DWORD style : {DWORD(LS_SAVELAYOUT), DWORD(0)}) {
        Recreate(style);
        Describe();
        std::vector<int16_t> ids;
        for (auto& e : kept) ids.push_back(e.id);
        if (!style) {
            EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}), Order()) << "without style 0x100";
            continue;
        }
        ASSERT_EQ(ids, Order());
        for (auto& e : kept) {
            LISTCOLENTRY now = Column(e.id);
            EXPECT_EQ(e.width, now.width) << e.id;
            EXPECT_EQ(e.visible, now.visible) << e.id;
            // Which columns may be resized or moved comes from the resource.
            EXPECT_EQ(e.id == 4 ? 0 : 1, now.resizable) << e.id;
            EXPECT_EQ(e.id == 3 ? 0 : 1, now.movable) << e.id;
        }
        EXPECT_FALSE(ControlShown(5));
    }
}

TEST_F(SavedLayouts, LayoutNotMatchingTheColumnsIsIgnored)
{
    Recreate(LS_SAVELAYOUT);
    struct {
        const char* what;
        std::vector<int16_t> ids;
    } cases[] = {{"fewer columns", {9, 7}}, {"another id", {7, 8, 10}}, {"more columns", {9, 8, 7, 6}}};
    for (auto& s : cases) {
        HDLARRAY a = HdlArrayNew(sizeof(LISTCOLENTRY), 0);
        for (int16_t id : s.ids) {
            LISTCOLENTRY e{id, 33, 1, 0, 0};
            HdlArrayAppend(&a, &e);
        }
        ASSERT_EQ(0, ListLayoutStore(kSmallListId, a));
        HdlArrayFree(a);
        Recreate(LS_SAVELAYOUT);
        Describe(kSmallListId);
        EXPECT_EQ((std::vector<int16_t>{7, 8, 9}), Order()) << s.what;
        EXPECT_EQ(0, ListFindColumn(list, 8)) << s.what;
    }
    // The same ids in another order are taken.
    HDLARRAY a = HdlArrayNew(sizeof(LISTCOLENTRY), 0);
    for (int16_t id : {9, 8, 7}) {
        LISTCOLENTRY e{id, 33, 1, 0, 0};
        HdlArrayAppend(&a, &e);
    }
    ASSERT_EQ(0, ListLayoutStore(kSmallListId, a));
    HdlArrayFree(a);
    Recreate(LS_SAVELAYOUT);
    Describe(kSmallListId);
    EXPECT_EQ((std::vector<int16_t>{9, 8, 7}), Order());
    EXPECT_EQ(1, ListFindColumn(list, 8));
    EXPECT_EQ(1, Column(7).movable);
}

} // namespace
