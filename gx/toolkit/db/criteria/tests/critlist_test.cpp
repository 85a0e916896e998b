// Criteria arrays: the insertion and removal rules, removing a field,
// the bounds of the criterion on a field and the texts of a row.
#include "crit_fixture.h"
#include "gxcore/errcodes.h"

using namespace crittest;
using namespace GXCore;

namespace {

class CritList : public CritTest {};

TEST_F(CritList, InsertionKeepsGroupsTogetherWithOneSeparatorBetween)
{
    HDLARRAY h = Own(Array({}));
    struct Step {
        const char* group;
        const char* from;
        const char* shape;
    } steps[] = {
        {"", "A", ":A"},                          // the first row, no separator
        {"G1", "B", ":A | G1:B"},                 // a new group: separator, then the row
        {"", "C", ":A :C | G1:B"},                // after the last of its group
        {"G1", "D", ":A :C | G1:B G1:D"},         //
        {"G2", "E", ":A :C | G1:B G1:D | G2:E"},  //
        {"", "F", ":A :C :F | G1:B G1:D | G2:E"}, // the empty label is a label
    };
    for (const Step& s : steps) {
        CRITERION c = Crit(0, 0, s.group, s.from);
        ASSERT_EQ(0, CritInsert(&h, &c));
        EXPECT_EQ(s.shape, Shape(h)) << s.from;
    }
    CRITERION sep = Rows(h)[3];
    CRITERION expected = Sep(CRIT_OR);
    EXPECT_EQ(0, memcmp(&expected, &sep, sizeof sep)) << "kind 1, connector ou, every other field 0";
}

TEST_F(CritList, RemovalTakesTheSeparatorALoneGroupLeaves)
{
    struct Case {
        std::vector<CRITERION> rows;
        long index;
        const char* shape;
    } cases[] = {
        {{Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B")}, 0, "G1:B"}, // the one after
        {{Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B")}, 2, ":A"},   // the last group: the one before
        {{Crit(0, 0, "", "A"), Crit(0, 0, "", "C"), Sep(), Crit(0, 0, "G1", "B")}, 1, ":A | G1:B"},
        {{Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B"), Sep(), Crit(0, 0, "G2", "C")}, 2, ":A | G2:C"},
        {{Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B")}, 1, ":A | G1:B"}, // a separator stays
        {{Crit(0, 0, "", "A")}, 0, ""},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        HDLARRAY h = Own(Array(c.rows));
        EXPECT_EQ(0, CritRemoveAt(&h, c.index));
        EXPECT_EQ(c.shape, Shape(h)) << Shape(Own(Array(c.rows))) << " less " << c.index;
    }
}

TEST_F(CritList, AddingAndRemovingAFieldByItsIdentifiers)
{
    HDLARRAY h = Own(Array({}));
    EXPECT_EQ(GXERR_NOTINDICT, CritAddField(nullptr, kDict, &h, kSet, kClients, kDue, "1", "2", 36))
        << "a field of another list";
    ASSERT_EQ(0, CritAddField(nullptr, kDict, &h, kSet, kClients, kCode, "ABCDEF", nullptr, 3));
    CRITERION c = Rows(h)[0];
    EXPECT_EQ(0, c.fieldList);
    EXPECT_EQ(0, c.field);
    EXPECT_STREQ("ABC", c.from) << "the first length bytes";
    EXPECT_STREQ("", c.to);
    EXPECT_EQ(CRIT_AND, c.connector);

    // The field in two groups, another field with it in the second.
    HDLARRAY two = Own(Array({Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B"), Crit(1, 0, "G1", "C")}));
    ASSERT_EQ(0, CritRemoveField(nullptr, kDict, &two, kSet, kClients, kCode));
    EXPECT_EQ("G1:C", Shape(two));
    HDLARRAY only =
        Own(Array({Crit(0, 0, "", "A"), Sep(), Crit(0, 0, "G1", "B"), Sep(), Crit(0, 0, "G2", "D")}));
    ASSERT_EQ(0, CritRemoveField(nullptr, kDict, &only, kSet, kClients, kCode));
    EXPECT_EQ("", Shape(only)) << "no separator left behind";
    EXPECT_EQ(GXERR_NOTINDICT, CritRemoveField(nullptr, kDict, &only, kSet, kClients, 0x2A99));
}

TEST_F(CritList, BoundsComeFromTheFirstCriterionOnTheField)
{
    // The separator names list 0 field 0, the client code, as the toolkit
    // makes it; the criterion on the code comes after it.
    HDLARRAY h = Own(
        Array({Crit(0, 1, "", "jj0326", ""), Sep(), Crit(0, 0, "G1", "D", "F"), Crit(0, 0, "G1", "X", "Y")}));
    char from[36] = "?", to[36] = "?";
    ASSERT_EQ(0, CritGetBounds(nullptr, kDict, h, kSet, kClients, kCode, from, to, 36));
    EXPECT_STREQ("D", from);
    EXPECT_STREQ("F", to);
    ASSERT_EQ(0, CritGetBounds(nullptr, kDict, h, kSet, kClients, kCreated, from, to, 36));
    EXPECT_STREQ("140326", from) << "a date bound completed";
    EXPECT_STREQ("", to);
    PACKEDDATE d1 = 1, d2 = 1;
    ASSERT_EQ(0, CritGetDateBounds(nullptr, kDict, h, kSet, kClients, kCreated, &d1, &d2));
    EXPECT_EQ(DateMake(14, 3, 2026), d1);
    EXPECT_EQ(0, d2);

    // No row on the field: nonzero, and the output as it was.
    int16_t n = 77;
    EXPECT_NE(0, CritGetIntBound(nullptr, kDict, h, kSet, kInvoices, kNumber, &n));
    EXPECT_EQ(77, n);
    EXPECT_EQ(0, CritHasFieldList(nullptr, kDict, h, kSet, kInvoices));
    EXPECT_EQ(GXERR_NOMEMORY, CritSetLongBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, 1, 2));

    ASSERT_EQ(0, CritAddField(nullptr, kDict, &h, kSet, kInvoices, kNumber, " -12abc", "", 36));
    EXPECT_EQ(1, CritHasFieldList(nullptr, kDict, h, kSet, kInvoices));
    ASSERT_EQ(0, CritGetIntBound(nullptr, kDict, h, kSet, kInvoices, kNumber, &n));
    EXPECT_EQ(-12, n);
    ASSERT_EQ(0, CritSetLongBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, 100000, -3));
    int32_t l1 = 0, l2 = 0;
    ASSERT_EQ(0, CritGetLongBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, &l1, &l2));
    EXPECT_EQ(100000, l1);
    EXPECT_EQ(-3, l2);
    ASSERT_EQ(0, CritSetIntBound(nullptr, kDict, h, kSet, kInvoices, kNumber, 7));
    ASSERT_EQ(0, CritGetLongBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, &l1, &l2));
    EXPECT_EQ(7, l1);
    EXPECT_EQ(-3, l2) << "the to text unchanged";
    ASSERT_EQ(0, CritSetBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, "12,5", nullptr, 36));
    double r1 = 0, r2 = 0;
    ASSERT_EQ(0, CritGetRealBounds(nullptr, kDict, h, kSet, kInvoices, kNumber, &r1, &r2));
    EXPECT_DOUBLE_EQ(12.5, r1);
    EXPECT_DOUBLE_EQ(-3, r2);

    // Dates written as "jjmmaa"; an invalid date as an empty text.
    ASSERT_EQ(0, CritSetDateBounds(nullptr, kDict, h, kSet, kClients, kCreated, DateMake(5, 1, 2024),
                                   DateMake(31, 2, 2024)));
    ASSERT_EQ(0, CritGetBounds(nullptr, kDict, h, kSet, kClients, kCreated, from, to, 36));
    EXPECT_STREQ("050124", from);
    EXPECT_STREQ("", to);
}

TEST_F(CritList, DescriptionOfEachKindOfRow)
{
    answer = [](WPARAM code, LPARAM lp) -> LRESULT {
        if (code == RREQ_LABEL) strcpy(reinterpret_cast<REPORTLABELREQUEST*>(lp)->text, "Professionnel");
        if (code == RREQ_FIELDNAME) strcpy(reinterpret_cast<REPORTNAMEREQUEST*>(lp)->text, "Zone libre 3");
        return 1;
    };
    HDLARRAY h =
        Own(Array({Crit(0, 0, "", "A", "M", CRIT_OR), Crit(0, 2, "", "2", "", CRIT_AND), Sep(CRIT_XOR),
                   Crit(1, 2, "G2", "x", "y", CRIT_BUTNOT), Crit(0, 1, "G2", "jj0101", "", CRIT_OR)}));
    struct Row {
        const char *list, *field, *group, *from, *to, *connector;
    } expected[] = {
        {"Clients", "Code client", "", "A", "M", "ou"},
        {"Clients", "Cat\xE9gorie", "", "Professionnel", "", ""}, // a separator follows
        {"", "", "", "", "", "soit"},                             // the connector of the groups
        {"Factures", "Zone libre 3", "G2", "x", "y", "sans"},
        {"Clients",
         "Date de cr\xE9"
         "ation",
         "G2", "140101", "", ""}, // the last row
    };
    for (long i = 0; i < 5; ++i) {
        char list[36], field[36], group[7], from[36], to[36], connector[36];
        ASSERT_EQ(0, CritDescribe(nullptr, kDict, main, h, i, list, field, group, from, to, connector));
        const Row& e = expected[i];
        EXPECT_STREQ(e.list, list) << i;
        EXPECT_STREQ(e.field, field) << i;
        EXPECT_STREQ(e.group, group) << i;
        EXPECT_STREQ(e.from, from) << i;
        EXPECT_STREQ(e.to, to) << i;
        EXPECT_STREQ(e.connector, connector) << i;
    }
    // One label asked, with its list and value; one name with a code.
    std::vector<Request> labels = Seen(RREQ_LABEL), names = Seen(RREQ_FIELDNAME);
    ASSERT_EQ(1u, labels.size());
    auto* label = reinterpret_cast<const REPORTLABELREQUEST*>(labels[0].block.data());
    EXPECT_EQ(26861, label->list);
    EXPECT_EQ(2, label->value);
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(kFree3, reinterpret_cast<const REPORTNAMEREQUEST*>(names[0].block.data())->fieldId);

    EXPECT_EQ(0,
              CritDescribe(nullptr, kDict, main, h, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GXERR_SUBSCRIPT,
              CritDescribe(nullptr, kDict, main, h, 5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

} // namespace
