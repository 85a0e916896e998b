// Record access through VX_Acces on a local base: every mode, the key
// searches' end indicator, and the refusal of an invalid mode.
#include "intf_test_util.h"

using namespace intftest;

namespace {

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};
#pragma pack(pop)
static_assert(sizeof(ARTICLE) == 32, "F_ARTICLE");

ARTICLE Article(const char* ref, double prix = 0)
{
    ARTICLE a = {};
    std::strncpy(a.ref, ref, sizeof a.ref - 1);
    a.prix = prix;
    return a;
}

class Acces : public CENGINE {
protected:
    short base = -1;
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(BasePath("acces.vdb")), 0);
        ASSERT_EQ(OpenBase(BasePath("acces.vdb"), 1, &base), 0);
    }
    // Inserts B, A, C.
    void Fill()
    {
        for (const char* ref : {"B", "A", "C"}) {
            ARTICLE a = Article(ref, 10);
            ASSERT_EQ(VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a), 0) << ref;
            EXPECT_NE(a.no, 0) << "the buffer holds the record as written, counter included";
        }
    }
    std::string Ref(short mode, short index, const char* key = nullptr, short* result = nullptr)
    {
        ARTICLE a = Article(key ? key : "");
        short r = VX_Acces(base, mode, index, &a);
        if (result) *result = r;
        return r == 0 ? a.ref : "<" + std::to_string(r) + ">";
    }
};

} // namespace

TEST_F(Acces, InvalidModeIsRefusedWithoutPositionChange)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    ASSERT_EQ(Ref(VXACC_FIRST, IAR_REF), "A");
    uint32_t pos = 0, posAfter = 0;
    short valid = VX_GetRecordPos(base, F_ARTICLE, &pos);
    int32_t fi = VX_GetFI(base, F_ARTICLE);
    for (short mode : {0, 18, -1, 1000}) {
        ARTICLE a = Article("ZZ");
        EXPECT_EQ(VX_Acces(base, mode, IAR_REF, &a), -2430) << mode;
        EXPECT_STREQ(a.ref, "ZZ");
    }
    EXPECT_EQ(VX_GetRecordPos(base, F_ARTICLE, &posAfter), valid);
    EXPECT_EQ(posAfter, pos);
    EXPECT_EQ(VX_GetFI(base, F_ARTICLE), fi);
    // The refused calls left the base: it is neither busy nor counted.
    short n = 0;
    EXPECT_EQ(VX_GetRecordNb(base, &n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Ref(VXACC_NEXT, IAR_REF), "B");
}

TEST_F(Acces, ModesWithoutOperation)
{
    EXPECT_EQ(VX_Acces(base, VXACC_NOP13, 12345, nullptr), 0) << "VXACC_NOP13 reads no number";
    EXPECT_EQ(VX_Acces(base, VXACC_NOP14, -7, nullptr), 0);
    EXPECT_EQ(VX_Acces(base, VXACC_CHECKFILE, F_FAMILLE, nullptr), 0);
    EXPECT_EQ(VX_Acces(base, VXACC_CHECKFILE, 2, nullptr), -2426) << "VXACC_CHECKFILE checks the file";
    EXPECT_EQ(VX_Acces(base, VXACC_FIRST, 3, nullptr), -2374);
    EXPECT_EQ(VX_Acces(base, VXACC_INSERT, 5, nullptr), -2426);
}

TEST_F(Acces, NavigationModes)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    EXPECT_EQ(Ref(VXACC_FIRST, IAR_REF), "A");
    EXPECT_EQ(Ref(VXACC_NEXT, IAR_REF), "B");
    // Next without a buffer moves all the same.
    EXPECT_EQ(VX_Acces(base, VXACC_NEXT, IAR_REF, nullptr), 0);
    EXPECT_EQ(VX_GetFI(base, F_ARTICLE), 0);
    short r = 0;
    Ref(VXACC_NEXT, IAR_REF, nullptr, &r);
    EXPECT_EQ(r, 1) << "past the last";
    EXPECT_NE(VX_GetFI(base, F_ARTICLE), 0);
    EXPECT_EQ(Ref(VXACC_LAST, IAR_REF), "C");
    EXPECT_EQ(Ref(VXACC_PREVIOUS, IAR_REF), "B");
    EXPECT_EQ(VX_GetFI(base, F_ARTICLE), 0);
    uint32_t pos = 0;
    EXPECT_EQ(VX_GetRecordPos(base, F_ARTICLE, &pos), 0);
    EXPECT_NE(pos, 0u);
}

TEST_F(Acces, KeySearches)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    struct CASE {
        short mode;
        const char* key;
        const char* found;
    } cases[] = {{VXACC_LESSER, "B", "A"},
                 {VXACC_GREATER, "B", "C"},
                 {VXACC_EQLESSER, "B", "B"},
                 {VXACC_EQUAL, "B", "B"}};
    for (const CASE& c : cases) EXPECT_EQ(Ref(c.mode, IAR_REF, c.key), c.found) << c.mode << " " << c.key;
    // An inexact "equal or ..." search answers 1 and still reads the neighbour.
    const CASE inexact[] = {{VXACC_EQGREATER, "BB", "C"}, {VXACC_EQLESSER, "BB", "B"}};
    for (const CASE& c : inexact) {
        ARTICLE a = Article(c.key);
        EXPECT_EQ(VX_Acces(base, c.mode, IAR_REF, &a), 1) << c.mode;
        EXPECT_STREQ(a.ref, c.found) << c.mode;
    }
    short r = 0;
    Ref(VXACC_EQUAL, IAR_REF, "ZZ", &r);
    EXPECT_EQ(r, -2607);
}

TEST_F(Acces, KeySearchPastTheEndSetsTheEndIndicator)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    ARTICLE a = Article("ZZ");
    short r = VX_Acces(base, VXACC_GREATER, IAR_REF, &a);
    EXPECT_EQ(r, 1);
    EXPECT_NE(VX_GetFI(base, F_ARTICLE), 0);
    a = Article("A");
    r = VX_Acces(base, VXACC_LESSER, IAR_REF, &a);
    EXPECT_EQ(r, 1);
    EXPECT_NE(VX_GetFI(base, F_ARTICLE), 0);
}

// The four ranged searches from a key beyond either end, in a buffer that
// holds the middle item: off their own end they answer 1 with the end
// indicator and leave the buffer as it was, and the file has no current
// record, so a rewrite cannot reach the item at that end.
TEST_F(Acces, KeySearchOffAnEndLeavesTheBufferAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Fill()); // A, B, C
    const struct CASE {
        short mode;
        const char* key;
        const char* found; // null: off the end
        short result;
    } cases[] = {
        {VXACC_EQGREATER, "Z", nullptr, 1}, {VXACC_GREATER, "C", nullptr, 1},
        {VXACC_EQLESSER, "0", nullptr, 1},  {VXACC_LESSER, "A", nullptr, 1},
        {VXACC_EQGREATER, "0", "A", 1},     {VXACC_GREATER, "0", "A", 0},
        {VXACC_EQLESSER, "Z", "C", 1},      {VXACC_LESSER, "Z", "C", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        ARTICLE a = Article("B");
        ASSERT_EQ(VX_Acces(base, VXACC_EQUAL, IAR_REF, &a), 0);
        std::strncpy(a.ref, c.key, sizeof a.ref - 1);
        const ARTICLE held = a;
        EXPECT_EQ(VX_Acces(base, c.mode, IAR_REF, &a), c.result);
        if (c.found) {
            EXPECT_EQ(VX_GetFI(base, F_ARTICLE), 0);
            EXPECT_STREQ(a.ref, c.found);
            continue;
        }
        EXPECT_NE(VX_GetFI(base, F_ARTICLE), 0);
        EXPECT_EQ(std::memcmp(&a, &held, sizeof a), 0) << "read " << a.ref;
        a.prix = 99;
        EXPECT_EQ(VX_Acces(base, VXACC_REWRITE, F_ARTICLE, &a), -2410) << "a rewrite without a read";
    }
    for (const char* ref : {"A", "B", "C"}) {
        ARTICLE a = Article(ref);
        ASSERT_EQ(VX_Acces(base, VXACC_EQUAL, IAR_REF, &a), 0);
        EXPECT_EQ(a.prix, 10) << ref;
    }
}

TEST_F(Acces, RewriteDeleteAndKeyTest)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    ARTICLE a = Article("B");
    ASSERT_EQ(VX_Acces(base, VXACC_EQUAL, IAR_REF, &a), 0);
    a.prix = 99.5;
    ASSERT_EQ(VX_Acces(base, VXACC_REWRITE, F_ARTICLE, &a), 0);
    ARTICLE b = Article("B");
    ASSERT_EQ(VX_Acces(base, VXACC_EQUAL, IAR_REF, &b), 0);
    EXPECT_EQ(b.prix, 99.5);

    ARTICLE key = Article("B");
    EXPECT_GE(VX_Acces(base, VXACC_TESTKEY, IAR_REF, &key), 0);

    ASSERT_EQ(VX_Acces(base, VXACC_DELETE, F_ARTICLE, nullptr), 0);
    EXPECT_EQ(Ref(VXACC_FIRST, IAR_REF), "A");
    ASSERT_EQ(VX_Acces(base, VXACC_DELETE15, F_ARTICLE, nullptr), 0);
    EXPECT_EQ(Ref(VXACC_FIRST, IAR_REF), "C");
    uint32_t count = 0;
    EXPECT_EQ(VX_GetNbElem(base, F_ARTICLE, IAR_REF, &count), 0);
    EXPECT_EQ(count, 1u);
}

TEST_F(Acces, FailedInsertLeavesTheCallersRecord)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    ARTICLE dup = Article("A", 1.25);
    ARTICLE copy = dup;
    EXPECT_LT(VX_Acces(base, VXACC_INSERT, F_ARTICLE, &dup), 0) << "unique index";
    EXPECT_EQ(std::memcmp(&dup, &copy, sizeof dup), 0);
}
