// The SQL description of a base, built from the test description sets of
// this program's resources.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sqlsets.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqldesc.h"

using namespace VodexCore::VodexRel;

namespace {

using namespace SqlSets;

struct COLUMN {
    const char* name;
    int offset, len, type, companion, hasCompanion, modifiable, uniquePart;
};

void ExpectColumns(const tagSQLTABLE& t, const std::vector<COLUMN>& want)
{
    ASSERT_EQ(t.nColumnNb, short(want.size()));
    ASSERT_EQ(t.columns.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const tagSQLCOLUMN& c = t.columns[i];
        EXPECT_STREQ(c.szName, want[i].name);
        EXPECT_EQ(c.nOffset, want[i].offset);
        EXPECT_EQ(c.nLen, want[i].len);
        EXPECT_EQ(c.nType, want[i].type);
        EXPECT_EQ(c.bCompanion, want[i].companion);
        EXPECT_EQ(c.bHasCompanion, want[i].hasCompanion);
        EXPECT_EQ(c.bModifiable, want[i].modifiable);
        EXPECT_EQ(c.bUniqueKeyPart, want[i].uniquePart);
    }
}

using SqlDescSets = Started;

class SqlDesc : public SqlDescSets {
protected:
    void SetUp() override { ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0); }
    SQLDESCRIPTION desc;
};

} // namespace

TEST_F(SqlDesc, FileColumnsWithCompanionsArraysAndStructures)
{
    ASSERT_EQ(desc.Files().size(), 2u);
    const tagSQLTABLE& t = desc.Files()[0];
    EXPECT_STREQ(t.szName, "F_CLIENT");
    EXPECT_EQ(t.bActive, 1);
    EXPECT_EQ(t.bLayout, 1);
    EXPECT_EQ(t.nOccurNb, 1);
    EXPECT_EQ(t.nRecLen, 498);
    ExpectColumns(t, {
                         // A text key part: its value column, then its companion.
                         {"CL_Num", 0, 17, 8, 0, 1, 1, 0},
                         {"vxCL_Num", 0, 17, 8, 1, 0, 1, 0},
                         // A text that is no key part: the value column alone.
                         {"CL_Intitule", 17, 36, 8, 0, 0, 1, 0},
                         // An account text's companion is one byte longer.
                         {"CL_Compte", 53, 14, 13, 0, 1, 1, 0},
                         {"vxCL_Compte", 53, 15, 13, 1, 0, 1, 0},
                         // The key of an index with flag 0x4 is unmodifiable.
                         {"CL_Piece", 67, 9, 12, 0, 1, 0, 0},
                         {"vxCL_Piece", 67, 9, 12, 1, 0, 1, 0},
                         {"CL_Date", 76, 2, 3, 0, 0, 1, 0},
                         {"CL_Solde", 78, 8, 7, 0, 0, 1, 0},
                         // An array of three: suffixes 01 to 03, consecutive offsets.
                         {"CL_Stat01", 86, 2, 1, 0, 0, 1, 0},
                         {"CL_Stat02", 88, 2, 1, 0, 0, 1, 0},
                         {"CL_Stat03", 90, 2, 1, 0, 0, 1, 0},
                         {"CL_AdresseAD_Rue", 92, 36, 8, 0, 0, 1, 0},
                         {"CL_AdresseAD_Ville", 128, 36, 8, 0, 0, 1, 0},
                         // A structure of one field is named after the structure.
                         {"CL_Tarif", 164, 2, 1, 0, 0, 1, 0},
                         // Bytes of length 2 and dimension 10: one column of 20.
                         {"CL_Octets", 166, 20, 5, 0, 0, 1, 0},
                         {"CL_Lettres", 186, 4, 4, 0, 0, 1, 0},
                         // The key of an index with flag 0x1: unmodifiable unique part.
                         {"CL_Rang", 190, 4, 2, 0, 0, 0, 1},
                         // A link field (extra flag 0x2) has a stored companion.
                         {"CL_Famille", 194, 4, 2, 0, 1, 1, 0},
                         {"vxCL_Famille", 194, 4, 2, 1, 0, 1, 0},
                         {"CL_Note", 198, 300, 10, 0, 0, 1, 0},
                     });
    EXPECT_EQ(t.columns[17].nUniqueIndex, 2);
    EXPECT_EQ(t.columns[18].nFieldFlags, 2);
    EXPECT_EQ(t.columns[19].nFieldFlags, 0);

    ExpectColumns(desc.Files()[1], {
                                       {"LI_Client", 0, 17, 8, 0, 1, 1, 0},
                                       {"vxLI_Client", 0, 17, 8, 1, 0, 1, 0},
                                       {"LI_Num", 17, 4, 2, 0, 0, 1, 0},
                                       {"LI_Qte", 21, 8, 7, 0, 0, 1, 0},
                                       {"LI_Octet", 29, 1, 5, 0, 0, 1, 0},
                                       {"LI_Heure", 30, 6, 15, 0, 0, 1, 0},
                                       {"LI_Jour", 36, 4, 14, 0, 0, 1, 0},
                                   });
}

TEST_F(SqlDesc, VracsHaveNoCompanionsAndARepeatedOneDescribesOneOccurrence)
{
    ASSERT_EQ(desc.Vracs().size(), 2u);
    const tagSQLTABLE& plain = desc.Vracs()[0];
    EXPECT_STREQ(plain.szName, "P_SOCIETE");
    EXPECT_EQ(plain.nOccurNb, 1);
    EXPECT_EQ(plain.nRecLen, 38);
    ExpectColumns(plain, {{"SO_Raison", 0, 36, 8, 0, 0, 1, 0}, {"SO_Devise", 36, 2, 1, 0, 0, 1, 0}});

    const tagSQLTABLE& repeated = desc.Vracs()[1];
    EXPECT_STREQ(repeated.szName, "P_TAUX");
    EXPECT_EQ(repeated.nOccurNb, 12);
    EXPECT_EQ(repeated.nRecLen, 8);
    ExpectColumns(repeated, {{"TX_Taux", 0, 8, 7, 0, 0, 1, 0}});
}

TEST_F(SqlDesc, IndexPartsHeldByCompanionsForTextsAndValueColumnsOtherwise)
{
    struct WANT {
        const char* name;
        int file, flags;
        std::vector<int> columns;
        std::vector<int> partTypes;
    };
    const std::vector<WANT> want = {
        {"ICL_NUM", 0, 0x2, {1}, {0}},
        {"ICL_COMPTE", 0, 0, {4, 7}, {7, 13}},
        {"ICL_RANG", 0, 0x1, {17}, {2}},
        {"ICL_PIECE", 0, 0x4, {6}, {6}},
        {"ICL_LETTRES", 0, 0, {16, 8}, {26, 15}},
        {"ICL_SOLDE", 0, 0x2, {8, 17}, {15, 2}},
        {"ILI_CLIENT", 1, 0x10, {1, 2}, {0, 2}},
        {"ILI_TRIPLE", 1, 0, {2, 3, 6}, {2, 5, 18}},
    };
    ASSERT_EQ(desc.Indexes().size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        SCOPED_TRACE(want[s].name);
        const tagSQLINDEX& x = desc.Indexes()[s];
        EXPECT_STREQ(x.szName, want[s].name);
        EXPECT_EQ(x.nFile, want[s].file);
        EXPECT_EQ(x.nFlags, want[s].flags);
        EXPECT_EQ(x.nIndex, short(s));
        EXPECT_EQ(x.bActive, 1);
        ASSERT_EQ(x.nLastSeg + 1, int(want[s].columns.size()));
        for (size_t j = 0; j < want[s].columns.size(); ++j) {
            EXPECT_EQ(x.seg[j].nColumn, want[s].columns[j]);
            EXPECT_EQ(x.PartType(int(j)), want[s].partTypes[j]);
        }
    }
}

TEST_F(SqlDesc, LookupsByNameAndKey)
{
    EXPECT_STREQ(desc.GetSqlTableName(1), "F_LIGNE");
    EXPECT_EQ(desc.GetSqlTableName(2), nullptr);
    EXPECT_EQ(desc.FindFileByTableName("f_ligne"), 1);
    EXPECT_EQ(desc.FindFileByTableName("P_TAUX"), -1);
    EXPECT_EQ(desc.FindVracByTableName("p_taux"), 1);
    EXPECT_TRUE(desc.IsFieldInIndex(0, 76));
    EXPECT_FALSE(desc.IsFieldInIndex(0, 17));
    EXPECT_FALSE(desc.IsFieldInIndex(1, 76));
    // A unique index; an index without the file's unique key; a file
    // without any.
    EXPECT_TRUE(desc.IsUniqueKeyIndex(0));
    EXPECT_TRUE(desc.IsUniqueKeyIndex(2));
    EXPECT_FALSE(desc.IsUniqueKeyIndex(1));
    EXPECT_TRUE(desc.IsUniqueKeyIndex(5));
    EXPECT_FALSE(desc.IsUniqueKeyIndex(6));
    EXPECT_FALSE(desc.IsUniqueKeyIndex(7));
    EXPECT_FALSE(desc.IsUniqueKeyIndex(8));
}

TEST_F(SqlDescSets, ANameTheServerWouldCutIsRefused)
{
    SQLDESCRIPTION desc;
    EXPECT_EQ(desc.Build(Self(), kLongSet, kVersion), -2001);
    EXPECT_TRUE(desc.Files().empty());
    EXPECT_TRUE(desc.Indexes().empty());
    // A set the module does not hold.
    EXPECT_EQ(desc.Build(Self(), 3299, kVersion), -2000);
    EXPECT_TRUE(desc.Files().empty());
}

TEST(SqlDescNames, JoinedNamesShortenedFromTheNextToLastLevel)
{
    const std::string a40(40, 'a'), b30(30, 'b'), c10(10, 'c');
    struct CASE {
        std::vector<SQLNAMELEVEL> levels;
        std::string joined;
    } cases[] = {
        {{{"CL_Stat", "02"}}, "CL_Stat02"},
        {{{"CL_Adresse", ""}, {"AD_Rue", ""}}, "CL_AdresseAD_Rue"},
        // 70 in two levels: the first loses 6.
        {{{a40, ""}, {b30, ""}}, std::string(34, 'a') + b30},
        // The first keeps 5 characters; the last is never cut.
        {{{"abcdefgh", ""}, {std::string(60, 'z'), ""}}, "abcde" + std::string(60, 'z')},
        {{{"abcde", ""}, {std::string(62, 'z'), ""}}, "abcde" + std::string(62, 'z')},
        // Suffixes count; exactly 64 stays whole.
        {{{a40, ""}, {std::string(22, 'b'), "03"}}, a40 + std::string(22, 'b') + "03"},
        // Three levels: the middle one first, then the first.
        {{{b30, ""}, {b30, ""}, {c10, ""}}, b30 + std::string(24, 'b') + c10},
        {{{a40, ""}, {"short", "01"}, {std::string(30, 'c'), ""}},
         std::string(27, 'a') + "short01" + std::string(30, 'c')},
    };
    for (const CASE& c : cases) EXPECT_EQ(JoinColumnName(c.levels), c.joined);
}

TEST(SqlDescNames, SystemColumnsTextTypesAndDateKeys)
{
    for (const char* n :
         {"vxMarq", "VXPROT", "vxindice", "vxCreateur", "vxModification", "vxReplication", "vxFlag"})
        EXPECT_TRUE(IsSystemColumn(n)) << n;
    for (const char* n : {"vxMarqOrig", "CL_Num", "vxCL_Num", ""}) EXPECT_FALSE(IsSystemColumn(n)) << n;

    for (short t = 1; t <= 22; ++t)
        EXPECT_EQ(IsTextType(t), t == 8 || t == 9 || t == 12 || t == 13 || t == 17 || t == 21 || t == 22)
            << t;

    struct CASE {
        short type, part;
        bool ok;
    } cases[] = {{3, 6, false}, {3, 7, false}, {14, 20, false}, {14, 6, false},
                 {3, 3, true},  {14, 8, true}, {8, 6, true},    {2, 20, true}};
    for (const CASE& c : cases)
        EXPECT_EQ(IsDateKeyCompatible(c.type, c.part), c.ok) << c.type << "/" << c.part;
}

TEST_F(SqlDescSets, TheSetsServerTextsReadThroughTheReaders)
{
    HINSTANCE m = Self();
    short count = 0;
    ASSERT_EQ(VXQ_ResGetSqlNbMsg(m, kSet, &count), 0);
    ASSERT_EQ(count, 2);
    long number = 0;
    char text[VodexCore::VXQ_SQLTEXTLEN] = {};
    ASSERT_EQ(VXQ_ResGetSqlMsg(m, kSet, 0, &number, text), 0);
    EXPECT_EQ(number, 2026);
    EXPECT_STREQ(text, "Le client est utilis\xE9 !");
    ASSERT_EQ(VXQ_ResGetSqlTrigInsert(m, kSet, 1, text), 0);
    EXPECT_STREQ(text, "IF NEW.LI_Num < 0 THEN\n  RAISE EXCEPTION USING ERRCODE = 'V2027';\nEND IF;");
    short file = -1;
    char name[VodexCore::VXQ_NAMELEN] = {};
    ASSERT_EQ(VXQ_ResGetSqlContrainteUnique(m, kSet, 0, &file, name, text), 0);
    EXPECT_EQ(file, 0);
    EXPECT_STREQ(name, "CL_Intitule");
    EXPECT_STREQ(text, "UNIQUE(CL_Intitule)");
    long base = 0, value = 0;
    ASSERT_EQ(VXQ_ResGetSqlContrainteForeign(m, kSet, 0, &file, &base, &value, name, text), 0);
    EXPECT_EQ(base, 0x43505441); // "CPTA"
    EXPECT_EQ(value, 0xC0000);
    EXPECT_STREQ(name, "CL_Compte");
}

TEST_F(SqlDescSets, StructuresInsideARepeatedVracKeepTheirNames)
{
    // The accounting set's analytic vrac: 11 occurrences of a structure
    // holding 6 occurrences of another.
    SQLDESCRIPTION cpta;
    ASSERT_EQ(cpta.Build(Self(), 5000, kVersion), 0);
    const short v = cpta.FindVracByTableName("P_ANALYTIQUE");
    ASSERT_GE(v, 0);
    const tagSQLTABLE& t = cpta.Vracs()[size_t(v)];
    EXPECT_EQ(t.nOccurNb, 11);
    std::vector<std::string> names;
    for (const tagSQLCOLUMN& c : t.columns) names.push_back(c.szName);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "A_Intitule");
    EXPECT_EQ(names[1], "A_Rupture01A_Nom");
    EXPECT_EQ(names[4], "A_Rupture02A_Nom");
    EXPECT_EQ(t.nRecLen, 210);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
}
