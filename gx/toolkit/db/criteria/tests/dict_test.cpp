// The field dictionary's lookups, the default criteria of a dictionary file
// and the completion of date bounds.
#include "crit_fixture.h"
#include "gxcore/errcodes.h"
#include "gxtk/controls/editfmt.h"

using namespace crittest;
using namespace GXCore;

namespace {

class Dict : public CritTest {};

TEST_F(Dict, FilesAreFoundByNumberWithinTheResource)
{
    FHDENTRY h{};
    ASSERT_EQ(0, DictGetFileHeader(nullptr, kDict, kFileInvoices, &h));
    EXPECT_STREQ("Liste des factures", h.title);
    EXPECT_STREQ("FACTURES", h.name);
    EXPECT_STREQ("Factures", h.formatLabel);
    EXPECT_EQ(1, h.openRequest);
    EXPECT_EQ(1, h.defaultCount);
    char name[36];
    ASSERT_EQ(0, DictGetFileName(GetModuleHandleA(nullptr), kDict, kFileNoDefaults, name));
    EXPECT_STREQ("SANSDEFAUT", name);
    // "FHD" has no end entry: a number past its entries is absent, not read
    // beyond the resource.
    EXPECT_EQ(GXERR_NOTINDICT, DictGetFileHeader(nullptr, kDict, 9505, &h));
    EXPECT_EQ(GXERR_NOMEMORY, DictGetFileHeader(nullptr, 9400, kFileClients, &h)) << "no such dictionary";
}

TEST_F(Dict, FieldListsAndFieldsByIdentifierAndByIndex)
{
    int16_t i = -1;
    EXPECT_EQ(0, DictFindFieldList(nullptr, kDict, kSet, kInvoices, &i));
    EXPECT_EQ(1, i);
    EXPECT_EQ(GXERR_NOTINDICT, DictFindFieldList(nullptr, kDict, DICT_SET_ACCOUNTING, kInvoices, &i));
    EXPECT_EQ(0, DictFindFieldDesc(nullptr, kDict, kSet, kInvoices, kDue, &i));
    EXPECT_EQ(1, i);
    // A field of the other list is not one of this list's.
    EXPECT_EQ(GXERR_NOTINDICT, DictFindFieldDesc(nullptr, kDict, kSet, kInvoices, kCreated, &i));
    EXPECT_EQ(GXERR_NOMEMORY, DictFindFieldDesc(nullptr, 9400, kSet, kInvoices, kDue, &i));

    FFLENTRY l{};
    ASSERT_EQ(0, DictGetFieldList(nullptr, kDict, 1, &l));
    EXPECT_STREQ("Factures", l.name);
    EXPECT_EQ(3, l.fieldCount);
    FFDENTRY f{};
    // The second list's fields follow the first list's three.
    ASSERT_EQ(0, DictGetFieldDesc(nullptr, kDict, 1, 2, &f));
    EXPECT_EQ(kFree3, f.fieldId);
    EXPECT_STREQ("%a3", f.name);
    ASSERT_EQ(0, DictGetFieldDesc(nullptr, kDict, 0, 1, &f));
    EXPECT_EQ(uint32_t(EF_DATE), f.editFlags);
    EXPECT_EQ(GXERR_SUBSCRIPT, DictGetFieldDesc(nullptr, kDict, 0, 3, &f)) << "past the list's fields";
    EXPECT_EQ(GXERR_SUBSCRIPT, DictGetFieldList(nullptr, kDict, 2, &l)) << "the end entry is no list";

    auto* ffl = static_cast<const FFLENTRY*>(LockResource(ResLoad(nullptr, "FFL", kDict)));
    auto* ffd = static_cast<const FFDENTRY*>(LockResource(ResLoad(nullptr, "FFD", kDict)));
    EXPECT_EQ(kDue, DictGetFieldDescId(ffl, ffd, 1, 1, &f));
    EXPECT_STREQ("\xC9"
                 "ch\xE9"
                 "ance",
                 f.name); // CP1252
    EXPECT_EQ(kCategory, DictGetFieldDescId(ffl, ffd, 0, 2, nullptr));
}

TEST_F(Dict, DefaultCriteriaNameTheirFieldsByIndex)
{
    HDLARRAY rows = Own(CritLoadDefaults(nullptr, kDict, kFileClients));
    ASSERT_TRUE(rows);
    std::vector<CRITERION> r = Rows(rows);
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ(CRIT_ROW_CRITERION, r[0].kind);
    EXPECT_EQ(0, r[0].fieldList);
    EXPECT_EQ(0, r[0].field);
    EXPECT_STREQ("A", r[0].from);
    EXPECT_STREQ("M", r[0].to);
    EXPECT_EQ(CRIT_ROW_SEPARATOR, r[1].kind);
    EXPECT_EQ(CRIT_OR, r[1].connector);
    EXPECT_EQ(1, r[2].fieldList);
    EXPECT_EQ(1, r[2].field);
    EXPECT_STREQ("G2", r[2].group);
    EXPECT_STREQ("0101aaaa", r[2].from) << "stored as written, completed when used";

    // A field the dictionary lacks, a missing "FET", a file it lacks: no
    // array at all.
    EXPECT_EQ(nullptr, CritLoadDefaults(nullptr, kDict, kFileLostField));
    EXPECT_EQ(nullptr, CritLoadDefaults(nullptr, kDict, kFileNoDefaults));
    EXPECT_EQ(nullptr, CritLoadDefaults(nullptr, kDict, 9505));
}

TEST_F(Dict, DateBoundsTakeTodaysPartsAndAreNormalised)
{
    struct Case {
        const char* bound;
        bool longDate;
        const char* completed;
    } cases[] = {
        {"jj0105", false, "140105"},    // 14 March 2026
        {"3102aa", false, "280226"},    // 31 February cut to the 28th
        {"jjmmaa", false, "140326"},    //
        {"0101aaaa", true, "01012026"}, //
        {"jj02aaaa", true, "14022026"}, //
        {"12", false, ""},              // shorter than its picture
        {"", false, ""},                //
        {"310426", false, "300426"},    // 30 April
        {"000426", false, "000426"},    // no such day: stays, and stays invalid
        {"ABCDEF", false, "ABCDEF"},    //
        {"3113aaaa", true, "31122026"}, // month cut to 12
        {"j10105", false, "140105"},    // the first letter marks the place
    };
    for (const Case& c : cases) {
        char text[12] = {};
        strcpy(text, c.bound);
        if (c.longDate)
            LDateBoundComplete(text);
        else
            DateBoundComplete(text);
        EXPECT_STREQ(c.completed, text) << c.bound;
    }
}

} // namespace
