// Key and row conditions, against the conditions the operator tables give
// for the indexes of the test set.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/sql/sqlcond.h"

using namespace VodexCore::VodexRel;
using namespace SqlSets;

namespace {

// Index numbers of the test set.
enum : short { ICL_NUM, ICL_COMPTE, ICL_RANG, ICL_PIECE, ICL_LETTRES, ICL_SOLDE, ILI_CLIENT, ILI_TRIPLE };

class Conditions : public Started {
protected:
    void SetUp() override
    {
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        std::memset(client, 0, sizeof client);
        std::memset(ligne, 0, sizeof ligne);
    }

    std::string Key(short index, short kind, const void* key)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        EXPECT_EQ(GXCore::Boundary([&] { BuildKeyCondition(desc, index, kind, key, text); }), 0);
        return text.Text();
    }
    std::string Row(short index, short kind, int first, const std::vector<std::string>& literals)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        EXPECT_EQ(
            GXCore::Boundary([&] { BuildRowCondition(desc, index, kind, first, literals, "57", text); }), 0);
        return text.Text();
    }
    template <class T> void Put(unsigned char* record, size_t offset, T value)
    {
        std::memcpy(record + offset, &value, sizeof value);
    }

    SQLDESCRIPTION desc;
    unsigned char client[498];
    unsigned char ligne[40];
};

} // namespace

TEST_F(Conditions, KeyConditionsOfEveryKind)
{
    Put<int32_t>(client, 190, 5); // CL_Rang, the one part of a unique index
    const struct {
        short kind;
        const char* text;
    } one[] = {{9, "(CL_Rang < 5)"},
               {10, "(CL_Rang > 5)"},
               {11, "(CL_Rang <= 5)"},
               {12, "(CL_Rang >= 5)"},
               {17, "(CL_Rang = 5)"}};
    for (const auto& c : one) EXPECT_EQ(Key(ICL_RANG, c.kind, client), c.text) << c.kind;

    // An account text (its companion's bytes end in "z") then a descending
    // packed date, whose 0 is 1 January 1900.
    std::strcpy(reinterpret_cast<char*>(client) + 53, "401");
    EXPECT_EQ(Key(ICL_COMPTE, 12, client),
              "(vxCL_Compte > '\\x3430317A'::bytea) OR "
              "(vxCL_Compte = '\\x3430317A'::bytea AND CL_Date <= {d '1900-01-01'})");
    EXPECT_EQ(Key(ICL_COMPTE, 9, client),
              "(vxCL_Compte < '\\x3430317A'::bytea) OR "
              "(vxCL_Compte = '\\x3430317A'::bytea AND CL_Date > {d '1900-01-01'})");

    // Equal over three parts: one group; a long date of 0 is 1753.
    Put<int32_t>(ligne, 17, 3);
    Put<double>(ligne, 21, 2.5);
    EXPECT_EQ(Key(ILI_TRIPLE, 17, ligne),
              "(LI_Num = 3 AND LI_Qte = 2.500000 AND LI_Jour = {d '1753-01-01'})");

    // Characters and a descending real.
    std::memcpy(client + 186, "AB\0\0", 4);
    Put<double>(client, 78, 1.5);
    EXPECT_EQ(
        Key(ICL_LETTRES, 10, client),
        "(CL_Lettres > '\\x41420000'::bytea) OR (CL_Lettres = '\\x41420000'::bytea AND CL_Solde < 1.500000)");
}

TEST_F(Conditions, KeyLiteralsOfTextParts)
{
    const struct {
        short index;
        size_t offset;
        const char* value;
        const char* literal;
    } cases[] = {
        // The empty text is no byte, as its companion is.
        {ICL_NUM, 0, "", "'\\x'::bytea"},
        {ICL_NUM, 0, "AB'C", "'\\x41422743'::bytea"},
        {ICL_NUM, 0, "\xE9\x80", "'\\xE980'::bytea"},
        // A numeric text right-aligned in 8 blanks-and-characters; trailing
        // blanks do not count in its length.
        {ICL_PIECE, 67, "12", "'\\x2020202020203132'::bytea"},
        {ICL_PIECE, 67, "12  ", "'\\x20202020202031322020'::bytea"},
        {ICL_PIECE, 67, "12345678", "'\\x3132333435363738'::bytea"},
        {ICL_COMPTE, 53, "", "'\\x7A'::bytea"},
    };
    for (const auto& c : cases) {
        std::memset(client, 0, sizeof client);
        std::strcpy(reinterpret_cast<char*>(client) + c.offset, c.value);
        std::string literal;
        EXPECT_EQ(GXCore::Boundary([&] { literal = FormatKeyLiteral(desc, c.index, 0, client); }), 0);
        EXPECT_EQ(literal, c.literal) << c.value;
    }
}

TEST_F(Conditions, RowConditionsWithTheMarkOnNonUniqueIndexes)
{
    const std::string a = "'\\x41'::bytea", d = "{d '2024-01-31'}";
    // Next on a unique index: no tie-break.
    EXPECT_EQ(Row(ICL_RANG, 8, 0, {"5"}), "(CL_Rang > 5)");
    // Next on a non-unique index: the mark breaks the tie.
    EXPECT_EQ(Row(ICL_PIECE, 8, 0, {a}),
              "(vxCL_Piece > " + a + ") OR (vxCL_Piece = " + a + " AND vxMarq > 57)");
    // Previous, a descending second part.
    EXPECT_EQ(Row(ICL_COMPTE, 7, 0, {a, d}), "(vxCL_Compte < " + a + ") OR (vxCL_Compte = " + a +
                                                 " AND CL_Date > " + d + ") OR (vxCL_Compte = " + a +
                                                 " AND CL_Date = " + d + " AND vxMarq < 57)");
    // The groups the two rows of a count share are left out.
    EXPECT_EQ(Row(ICL_COMPTE, 11, 1, {a, d}), "(vxCL_Compte = " + a + " AND CL_Date > " + d +
                                                  ") OR (vxCL_Compte = " + a + " AND CL_Date = " + d +
                                                  " AND vxMarq <= 57)");
    // A unique index: its last part takes the last operator.
    EXPECT_EQ(Row(ICL_SOLDE, 12, 0, {"1.5", "7"}), "(CL_Solde < 1.5) OR (CL_Solde = 1.5 AND CL_Rang >= 7)");

    std::vector<char> buffer(SQL_STATEMENT_SIZE);
    SQLTEXT text(buffer.data());
    EXPECT_EQ(GXCore::Boundary([&] { AppendRowWhere(desc, ICL_RANG, 10, {"5"}, "57", text); }), 0);
    EXPECT_STREQ(text.Text(), " WHERE ((CL_Rang > 5))");
    EXPECT_EQ(GXCore::Boundary([&] { BuildRowCondition(desc, ICL_RANG, 17, 0, {"5"}, "57", text); }), -2430);
    EXPECT_EQ(GXCore::Boundary([&] { BuildRowCondition(desc, 99, 8, 0, {"5"}, "57", text); }), -2374);
}
