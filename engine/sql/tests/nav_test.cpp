// The navigation functions' texts, against the branches, comparisons and
// orders the procedure tables give.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/sql/sqlnav.h"

using namespace VodexCore::VodexRel;
using namespace SqlSets;

namespace {

enum : short { ICL_RANG = 2, ILI_CLIENT = 6, ILI_TRIPLE = 7 };

class Navigation : public Started {
protected:
    void SetUp() override { ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0); }

    std::string Text(short index, SQLNAVKIND kind)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        EXPECT_EQ(GXCore::Boundary([&] { FormatNavigationFunction(desc, index, kind, text); }), 0);
        return text.Text();
    }

    SQLDESCRIPTION desc;
};

} // namespace

TEST_F(Navigation, OneUniquePartGivesOneSelectWithoutTieBreak)
{
    EXPECT_EQ(
        Text(ICL_RANG, SQLNAV_NEXT),
        "CREATE FUNCTION VX_NextICL_RANG(lAdr integer) RETURNS SETOF F_CLIENT LANGUAGE plpgsql AS $$\n"
        "DECLARE\nv_CL_Rang integer;\nBEGIN\n"
        "SELECT CL_Rang INTO v_CL_Rang FROM F_CLIENT WHERE vxMarq = lAdr;\n"
        "IF FOUND THEN\n"
        "RETURN QUERY SELECT * FROM F_CLIENT WHERE CL_Rang > v_CL_Rang ORDER BY CL_Rang,vxMarq LIMIT 20;\n"
        "END IF;\nEND $$");
    EXPECT_EQ(
        Text(ICL_RANG, SQLNAV_PREV),
        "CREATE FUNCTION VX_PrevICL_RANG(lAdr integer) RETURNS SETOF F_CLIENT LANGUAGE plpgsql AS $$\n"
        "DECLARE\nv_CL_Rang integer;\nBEGIN\n"
        "SELECT CL_Rang INTO v_CL_Rang FROM F_CLIENT WHERE vxMarq = lAdr;\n"
        "IF FOUND THEN\n"
        "RETURN QUERY SELECT * FROM F_CLIENT WHERE CL_Rang < v_CL_Rang ORDER BY CL_Rang DESC,vxMarq DESC "
        "LIMIT 1;\n"
        "END IF;\nEND $$");
    EXPECT_EQ(
        Text(ICL_RANG, SQLNAV_EQUAL),
        "CREATE FUNCTION VX_EqualICL_RANG(v_CL_Rang integer) RETURNS SETOF F_CLIENT LANGUAGE plpgsql AS $$\n"
        "BEGIN\nRETURN QUERY SELECT * FROM F_CLIENT WHERE CL_Rang = v_CL_Rang LIMIT 1;\nEND $$");
    const struct {
        SQLNAVKIND kind;
        const char* condition;
        const char* order;
    } searches[] = {{SQLNAV_EQGREATER, "CL_Rang >= v_CL_Rang", "CL_Rang,vxMarq"},
                    {SQLNAV_EQLESSER, "CL_Rang <= v_CL_Rang", "CL_Rang DESC,vxMarq DESC"},
                    {SQLNAV_GREATER, "CL_Rang > v_CL_Rang", "CL_Rang,vxMarq"},
                    {SQLNAV_LESSER, "CL_Rang < v_CL_Rang", "CL_Rang DESC,vxMarq DESC"}};
    for (const auto& s : searches) {
        const std::string name = NavigationFunctionName(desc, ICL_RANG, s.kind);
        EXPECT_EQ(Text(ICL_RANG, s.kind),
                  "CREATE FUNCTION " + name +
                      "(v_CL_Rang integer) RETURNS SETOF F_CLIENT LANGUAGE plpgsql AS $$\n"
                      "BEGIN\nRETURN QUERY SELECT * FROM F_CLIENT WHERE " +
                      s.condition + " ORDER BY " + s.order + " LIMIT 1;\nEND $$");
    }
}

TEST_F(Navigation, TwoPartsNonUniqueWithTheTieBreakBranchFirst)
{
    const std::string same = "vxLI_Client = v_vxLI_Client AND LI_Num = v_LI_Num AND vxMarq > lAdr";
    const std::string order = " ORDER BY vxLI_Client,LI_Num,vxMarq LIMIT 20;\n";
    EXPECT_EQ(
        Text(ILI_CLIENT, SQLNAV_NEXT),
        "CREATE FUNCTION VX_NextILI_CLIENT(lAdr integer) RETURNS SETOF F_LIGNE LANGUAGE plpgsql AS $$\n"
        "DECLARE\nv_vxLI_Client bytea;v_LI_Num integer;\nBEGIN\n"
        "SELECT vxLI_Client,LI_Num INTO v_vxLI_Client,v_LI_Num FROM F_LIGNE WHERE vxMarq = lAdr;\n"
        "IF FOUND THEN\n"
        "IF EXISTS(SELECT 1 FROM F_LIGNE WHERE " +
            same + ") THEN\nRETURN QUERY SELECT * FROM F_LIGNE WHERE " + same + order +
            "ELSIF EXISTS(SELECT 1 FROM F_LIGNE WHERE vxLI_Client = v_vxLI_Client AND LI_Num > v_LI_Num) "
            "THEN\n"
            "RETURN QUERY SELECT * FROM F_LIGNE WHERE vxLI_Client = v_vxLI_Client AND LI_Num > v_LI_Num" +
            order + "ELSE\nRETURN QUERY SELECT * FROM F_LIGNE WHERE vxLI_Client > v_vxLI_Client" + order +
            "END IF;\nEND IF;\nEND $$");
    EXPECT_EQ(
        Text(ILI_CLIENT, SQLNAV_EQLESSER),
        "CREATE FUNCTION VX_EqLesserILI_CLIENT(v_vxLI_Client bytea,v_LI_Num integer) RETURNS SETOF F_LIGNE "
        "LANGUAGE plpgsql AS $$\nBEGIN\n"
        "IF EXISTS(SELECT 1 FROM F_LIGNE WHERE vxLI_Client = v_vxLI_Client AND LI_Num <= v_LI_Num) THEN\n"
        "RETURN QUERY SELECT * FROM F_LIGNE WHERE vxLI_Client = v_vxLI_Client AND LI_Num <= v_LI_Num "
        "ORDER BY vxLI_Client DESC,LI_Num DESC,vxMarq DESC LIMIT 1;\n"
        "ELSE\nRETURN QUERY SELECT * FROM F_LIGNE WHERE vxLI_Client < v_vxLI_Client "
        "ORDER BY vxLI_Client DESC,LI_Num DESC,vxMarq DESC LIMIT 1;\n"
        "END IF;\nEND $$");
}

TEST_F(Navigation, ADescendingPartReversesItselfOnly)
{
    const std::string greater = Text(ILI_TRIPLE, SQLNAV_GREATER);
    for (const char* part : {"LI_Num = v_LI_Num AND LI_Qte = v_LI_Qte AND LI_Jour < v_LI_Jour)",
                             "LI_Num = v_LI_Num AND LI_Qte > v_LI_Qte)", "WHERE LI_Num > v_LI_Num ORDER BY",
                             "ORDER BY LI_Num,LI_Qte,LI_Jour DESC,vxMarq LIMIT 1"})
        EXPECT_NE(greater.find(part), std::string::npos) << part << "\n" << greater;
    const std::string prev = Text(ILI_TRIPLE, SQLNAV_PREV);
    EXPECT_NE(prev.find("ORDER BY LI_Num DESC,LI_Qte DESC,LI_Jour,vxMarq DESC LIMIT 1"), std::string::npos)
        << prev;
    EXPECT_NE(prev.find("LI_Jour > v_LI_Jour"), std::string::npos) << prev;
}
