// Replacement in the marked rows of a result: the new value of a field and
// the walk that writes it through the application.
#include "search_fixture.h"

using namespace searchtest;

TEST(ReplaceText, PartOfTheValue)
{
    struct Case {
        const char *replaced, *replacement, *current;
        int changed;
        const char* result;
    } cases[] = {
        // "~" stands for the empty value.
        {"~", "X", "", 1, "X"},
        {"~", "X", "A", 0, "A"},
        {"~", "X*", "", 1, "X*"}, // typed as it is, no star cut
        {"~", "~", "", 0, ""},
        {"X", "~", "X", 1, ""},
        {"X", "~", "XY", 0, "XY"},
        // A star ends the text to replace and keeps the rest of the value.
        {"AB*", "CD*", "AB", 1, "CD"},
        {"AB*", "CD*", "A", 0, "A"},
        {"AB*", "CD*", "ABZ", 1, "CDZ"},
        {"DUP*", "MART*", "DUPONT", 1, "MARTONT"},
        {"DUP*", "MARTIN", "DUPONT", 1, "MARTIN"},
        {"DUPONT", "MARTIN", "DUPONT", 1, "MARTIN"},
        {"DUPONT", "MARTIN", "DUPONTE", 0, "DUPONTE"},
        // An escaped star does not cut; the backslash stays in the text.
        {"A\\*", "B", "A\\*", 1, "B"},
        {"A\\*", "B", "AX", 0, "AX"},
        {"A\\*", "B", "A*", 0, "A*"},
        {"A\\\\*", "B", "A\\\\XYZ", 1, "B"},
    };
    for (const Case& k : cases) {
        char out[kSearchValueSize] = {};
        EXPECT_EQ(k.changed, ResultReplaceText(k.current, k.replaced, k.replacement, out))
            << k.replaced << " -> " << k.replacement << " on " << k.current;
        EXPECT_STREQ(k.result, out) << k.replaced << " -> " << k.replacement << " on " << k.current;
    }
}

TEST(ReplaceValue, ConvertedToTheFieldType)
{
    char value[kSearchValueSize];
    int16_t n = 0;
    // A yes/no field's text is the choice: "Oui" (0) stores 1.
    ASSERT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_YESNO, "", "0", "", value, 1, 2));
    memcpy(&n, value, 2);
    EXPECT_EQ(1, n);
    ASSERT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_YESNO, "", "1", "", value, 1, 2));
    memcpy(&n, value, 2);
    EXPECT_EQ(0, n);
    ASSERT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, "", "42", "", value, 1, 2));
    memcpy(&n, value, 2);
    EXPECT_EQ(42, n);
    int32_t l = 0;
    ASSERT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, "", "-70000", "", value, 2, 4));
    memcpy(&l, value, 4);
    EXPECT_EQ(-70000, l);

    // Texts: cut to the field's length less one; "~" empties.
    EXPECT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, "", "ABCDEFGH", "X", value, 9, 5));
    EXPECT_STREQ("ABCD", value);
    EXPECT_EQ(1, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, "", "A~", "X", value, 9, 5));
    EXPECT_STREQ("", value);
    EXPECT_EQ(0, ResultNewValue(SEARCH_REPLACE_PART, SEARCHKIND_TYPED, "Z*", "Y*", "AB", value, 9, 5));
    EXPECT_EQ(1, ResultNewValue(SEARCH_REPLACE_PART, SEARCHKIND_TYPED, "A*", "WXYZ*", "AB", value, 9, 5));
    EXPECT_STREQ("WXYZ", value);
    // Times, variants: no conversion, the record stays.
    EXPECT_EQ(0, ResultNewValue(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, "", "1", "", value, 15, 6));
}

class Replace : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        Criteria({});
        ASSERT_EQ(0, SearchBuildResultFile(&state, &file, indexes));
    }
    void TearDown() override
    {
        VX_DisposeFile(Base, file);
        SearchTest::TearDown();
    }
    void Unmark(const char* code)
    {
        char buffer[sizeof(CLIENT) + 6] = {};
        strcpy(buffer, code);
        ASSERT_EQ(0, VX_Acces(Base, VXACC_EQUAL, indexes[0], buffer));
        int16_t zero = 0;
        memcpy(buffer + sizeof(CLIENT), &zero, 2);
        ASSERT_EQ(0, VX_Acces(Base, VXACC_REWRITE, file, buffer));
    }
    short Run(int16_t mode, int16_t kind, uint16_t field, const char* replaced, const char* replacement)
    {
        return ResultReplaceCode(SEARCH_DB_COMMERCIAL, kClients, file, indexes[2], mode, kind, field,
                                 replaced, replacement);
    }
    int16_t file = -1;
    int16_t indexes[11] = {};
};

TEST_F(Replace, MarkedRowsOnlyAndEveryRowEndsUnmarked)
{
    Unmark("C06");
    ASSERT_EQ(0, Run(SEARCH_REPLACE_PART, SEARCHKIND_TYPED, kName, "AB*", "CD*"));
    EXPECT_STREQ("CD", Client("C02").name);
    EXPECT_STREQ("A", Client("C05").name) << "shorter than the text to replace";
    EXPECT_STREQ("ABC", Client("C06").name) << "not marked";
    EXPECT_STREQ("DUPONT", Client("C01").name);
    EXPECT_EQ(1, writes);
    // The rows show the records as they are now, none marked.
    for (const Row& r : ResultRows(file, indexes[0])) EXPECT_EQ(0, r.mark) << r.code;
    char row[sizeof(CLIENT) + 6] = "C02";
    ASSERT_EQ(0, VX_Acces(Base, VXACC_EQUAL, indexes[0], row));
    EXPECT_STREQ("CD", reinterpret_cast<CLIENT*>(row)->name);
    // A second run changes nothing.
    ASSERT_EQ(0, Run(SEARCH_REPLACE_PART, SEARCHKIND_TYPED, kName, "C*", "E*"));
    EXPECT_EQ(1, writes);
}

TEST_F(Replace, EmptyValuesTakeTheReplacement)
{
    ASSERT_EQ(0, Run(SEARCH_REPLACE_PART, SEARCHKIND_TYPED, kName, "~", "X"));
    EXPECT_STREQ("X", Client("C03").name);
    EXPECT_STREQ("DUPONT", Client("C01").name);
    EXPECT_EQ(1, writes);
}

TEST_F(Replace, YesStoresOne)
{
    ASSERT_EQ(0, Run(SEARCH_REPLACE_WHOLE, SEARCHKIND_YESNO, kActive, "", "0"));
    for (const char* code : {"C01", "C02", "C03", "C04", "C05", "C06"})
        EXPECT_EQ(1, Client(code).active) << code;
}

TEST_F(Replace, DeletedSourceRecordIsOnlyUnmarked)
{
    Client("C04");
    ASSERT_EQ(0, VX_Acces(Base, VXACC_DELETE, kClients, nullptr));
    ASSERT_EQ(0, Run(SEARCH_REPLACE_WHOLE, SEARCHKIND_TYPED, kQty, "", "99"));
    EXPECT_EQ(5, writes);
    for (const Row& r : ResultRows(file, indexes[0])) EXPECT_EQ(0, r.mark) << r.code;
    EXPECT_EQ(99, Client("C01").qty);
}
