// The texts of the record reads and the orders of the indexes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/sql/sqlselect.h"

using namespace VodexCore::VodexRel;
using namespace SqlSets;

namespace {

enum : short { ICL_NUM, ICL_COMPTE, ICL_RANG, ICL_PIECE, ICL_LETTRES, ICL_SOLDE, ILI_CLIENT };

class Selects : public Started {
protected:
    void SetUp() override { ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0); }

    template <class F> std::string Text(F&& build)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        EXPECT_EQ(GXCore::Boundary([&] { build(text); }), 0);
        return text.Text();
    }

    SQLDESCRIPTION desc;
};

} // namespace

TEST_F(Selects, SelectionsOfFilesIndexesAndVracs)
{
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatSelectMarks(desc, 1, t); }), "SELECT vxMarq FROM F_LIGNE");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatSelectAll(desc, 0, t); }), "SELECT * FROM F_CLIENT");
    EXPECT_EQ(Text([&](SQLTEXT& t) {
                  FormatSelectAll(desc, 0, t);
                  AppendMarkWhere(t);
              }),
              "SELECT * FROM F_CLIENT WHERE vxMarq = ?");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatSelectKey(desc, ICL_COMPTE, t); }),
              "SELECT vxCL_Compte,CL_Date,vxMarq FROM F_CLIENT");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatSelectKeyColumns(desc, ICL_COMPTE, false, t); }),
              "SELECT CL_Compte,CL_Date FROM F_CLIENT");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatSelectKeyColumns(desc, ICL_COMPTE, true, t); }),
              "SELECT vxCL_Compte,CL_Date FROM F_CLIENT");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatVracSelect(desc, 0, t); }), "SELECT * FROM P_SOCIETE");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatVracSelect(desc, 1, t); }),
              "SELECT * FROM P_TAUX ORDER BY vxIndice");
    EXPECT_EQ(Text([&](SQLTEXT& t) { FormatCount(desc, 1, t); }), "SELECT COUNT(*) FROM F_LIGNE");
    // Twenty marks of an index's first rows: the limit comes last.
    EXPECT_EQ(Text([&](SQLTEXT& t) {
                  FormatSelectIndexTable(desc, ILI_CLIENT, false, t);
                  AppendOrderByWithMark(desc, ILI_CLIENT, true, t);
                  AppendLimit(20, t);
              }),
              "SELECT vxMarq FROM F_LIGNE ORDER BY vxLI_Client, LI_Num, vxMarq LIMIT 20");
}

TEST_F(Selects, OrdersFollowEachPartsDirection)
{
    // An ascending then a descending part read backward: DESC on the first
    // only, then the mark descending.
    EXPECT_EQ(Text([&](SQLTEXT& t) { AppendOrderByWithMark(desc, ICL_COMPTE, false, t); }),
              " ORDER BY vxCL_Compte DESC, CL_Date, vxMarq DESC");
    EXPECT_EQ(Text([&](SQLTEXT& t) { AppendOrderByWithMark(desc, ICL_COMPTE, true, t); }),
              " ORDER BY vxCL_Compte, CL_Date DESC, vxMarq");
    // Not plain: the key expressions of the text parts.
    EXPECT_EQ(Text([&](SQLTEXT& t) { AppendOrderBy(desc, ICL_COMPTE, true, false, t); }),
              " ORDER BY VX_FntCptStr(CL_Compte), CL_Date DESC");
    EXPECT_EQ(Text([&](SQLTEXT& t) { AppendOrderBy(desc, ICL_PIECE, false, false, t); }),
              " ORDER BY VX_FntNumStr(CL_Piece,9) DESC");
    EXPECT_EQ(Text([&](SQLTEXT& t) { AppendOrderColumns(desc, ICL_SOLDE, true, false, t); }),
              "CL_Solde DESC, CL_Rang");
}
