// Rows inserted into and removed from a criteria array follow in the record
// list shown over it, separators included, as the array's block moves.
#include "crit_fixture.h"
#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"

using namespace crittest;

namespace {

constexpr int kListId = 9510;

class CritListRows : public gxtest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        owner.requests = [this](HWND, short, LPARAM lp) -> std::optional<LRESULT> {
            auto* r = reinterpret_cast<LISTREQ_ROWDATA*>(lp);
            if (r->code != LREQ_ROWDATA) return std::nullopt;
            return HdlArrayGet(criteria, r->row, r->data);
        };
        HWND frameOfList = owner.Create(desk, WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, gxtest::GuiFont());
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 180, frameOfList,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(list);
        criteria = HdlArrayNew(sizeof(CRITERION), 0);
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = -1;
        d.rowDataSize = sizeof(CRITERION);
        d.columnsId = kListId;
        d.rowHeight = 16;
        d.headerHeight = 20;
        d.rowCount = 0;
        d.rowArray = criteria;
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    }
    void TearDown() override
    {
        if (criteria) HdlArrayFree(criteria);
        ListTest::TearDown();
    }
    // The list shows as many rows as the array holds, from the array's
    // block as it now is.
    void ExpectFollowed(const char* step)
    {
        EXPECT_EQ(HdlArrayCount(criteria), ListGetRowCount(list)) << step;
        EXPECT_EQ(criteria, ListGetRowArray(list)) << step;
    }

    gxtest::ListOwner owner;
    HWND list = nullptr;
    HDLARRAY criteria = nullptr;
};

TEST_F(CritListRows, InsertedAndRemovedRowsFollowInTheList)
{
    const char* groups[] = {"", "G1", "", "G2", "G1"};
    for (const char* g : groups) {
        CRITERION c = Crit(0, 0, g, "x");
        ASSERT_EQ(0, CritInsert(&criteria, &c, list));
        ExpectFollowed(g);
    }
    ASSERT_EQ(":x :x | G1:x G1:x | G2:x", Shape(criteria));
    // One of G1's two, G2 with the separator before it, one of the first group.
    for (long row : {4L, 5L, 0L}) {
        ASSERT_EQ(0, CritRemoveAt(&criteria, row, list));
        ExpectFollowed("removed");
    }
    EXPECT_EQ(":x | G1:x", Shape(criteria));
}

} // namespace
