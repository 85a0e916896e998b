// Temporary indexes and files that a program's own command fills: the
// command's text names the new table, its "Order" parameter gives the key
// order, the reads follow what the command wrote, and a command that fails
// leaves neither the temporary number nor its table.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/sql.h"

using namespace sqltest;
using namespace VodexCore;
using namespace VodexSQL;

namespace {

class SqlCommandTemps : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        {
            SQLBASE made;
            ASSERT_EQ(made.Create(m_path, 0), 0);
        }
        ASSERT_EQ(m_base.Open(m_path, 0), 0);
        ASSERT_EQ(m_base.Code([&] { SqlGetConnection(m_base.vx.get(), m_sql); }), 0);
        Exec("INSERT INTO F_CLIENT (CL_Num, CL_Rang) VALUES ('A', 7), ('B', 3), ('C', 5), ('D', 9)");
        const tagSQLTABLE& t = m_base.vx->SqlDesc().Files()[0];
        for (const tagSQLCOLUMN& c : t.columns)
            if (lstrcmpiA(c.szName, "CL_Rang") == 0) rangAt = c.nOffset;
        recLen = size_t(t.nRecLen);
    }
    void TearDown() override
    {
        m_sql = CVXCONNECTION();
        m_base.Ferme();
        SqlBaseTest::TearDown();
    }

    // Runs an operation inside the engine's call bracket; its code.
    template <class F> short Call(short file, F&& f)
    {
        m_base.vx->InitProc(VXPROC_TMPINDEX, file);
        const short code = m_base.Code([&] {
            m_base.vx->BaseRestore();
            f();
        });
        m_base.vx->BaseFin();
        return code;
    }

    // The 32-bit integers at `at` of the records of an index, in its order.
    std::string Walk(short file, short index, size_t len, uint16_t at)
    {
        std::vector<unsigned char> r(len + 16, 0);
        tagTMARQUEUR m{};
        int32_t fi = 0;
        std::string out;
        short answer = 0;
        EXPECT_EQ(Call(file, [&] { answer = m_base.vx->ReadFirst(index, r.data(), &m, &fi); }), 0);
        while (answer == 0 && !fi) {
            int32_t n = 0;
            std::memcpy(&n, r.data() + at, sizeof n);
            out += (out.empty() ? "" : " ") + std::to_string(n);
            EXPECT_EQ(Call(file, [&] { answer = m_base.vx->ReadNext(index, r.data(), &m, &fi); }), 0);
        }
        return out;
    }

    // The kinds of the progress calls of index builds since the last look.
    std::string Progress()
    {
        std::string out;
        for (const auto& m : m_base.notif.msgs)
            if (m.wParam == VXPROC_TMPINDEX) out += (out.empty() ? "" : " ") + std::to_string(m.message);
        m_base.notif.msgs.clear();
        return out;
    }

    int Tables(const char* prefix)
    {
        const std::string q = std::string("SELECT count(*) FROM pg_class WHERE relname LIKE '") + prefix +
                              "%' AND relkind = 'r'";
        return std::stoi(Scalar(q.c_str()));
    }

    SQLBASE m_base;
    CVXCONNECTION m_sql;
    uint16_t rangAt = 0;
    size_t recLen = 0;
};

} // namespace

// The command fills the index's table in the order it was given; its own
// percent sign stays in its text, the table's name takes the place of %s,
// and the reads go through the index's rows.
TEST_F(SqlCommandTemps, IndexFilledByTheCommandInTheGivenOrder)
{
    const tagDEFSSINDEX descending = {rangAt, 4, 12};
    CVXCOMMAND cmd = m_sql.CreateCommand();
    cmd.SetText("INSERT INTO %s (CL_Rang, vxMarqOrig, vxMarq) SELECT CL_Rang, vxMarq, "
                "ROW_NUMBER() OVER (ORDER BY ${Order}) FROM F_CLIENT WHERE CL_Num NOT LIKE 'B%' "
                "ORDER BY ${Order}");
    short index = 0;
    m_base.notif.msgs.clear();
    ASSERT_EQ(Call(0, [&] { m_base.vx->SqlNewIndex(0, 0, &descending, cmd, &index); }), 0);
    EXPECT_EQ(Progress(), "1 3");
    EXPECT_TRUE(index & 0x8000);
    EXPECT_NE(std::string(cmd.GetText()).find("LIKE 'B%'"), std::string::npos) << cmd.GetText();
    EXPECT_EQ(cmd.IsOrdered(), 1);
    EXPECT_EQ(Walk(0, index, recLen, rangAt), "9 7 5");

    char name[64] = {};
    ASSERT_EQ(m_base.Code([&] { m_base.vx->SqlGetIndexName(index, name); }), 0);
    // The table is the session's own: the command's text is what names it.
    EXPECT_NE(std::string(cmd.GetText()).find(std::string("INSERT INTO ") + name), std::string::npos)
        << cmd.GetText();
    ASSERT_EQ(Call(0, [&] { m_base.vx->DisposeIndex(index); }), 0);
    EXPECT_EQ(Tables("#INDEX"), 0);
}

// A command the server refuses, or one naming a parameter it was not
// given, ends the build: no temporary number and no table are left, and
// the next build takes the same place.
TEST_F(SqlCommandTemps, FailedCommandLeavesNoIndexOrFile)
{
    const tagDEFSSINDEX descending = {rangAt, 4, 12};
    const tagDEFSQLFIELD field = {4, 2, "Rang"};
    tagDEFFILEINDEX byRang = {};
    byRang.parts[0] = {0, 4, 12};
    const char* texts[] = {"INSERT INTO %s SELECT nothing FROM nowhere", "INSERT INTO %s VALUES ({Missing})"};
    for (const char* text : texts) {
        CVXCOMMAND cmd = m_sql.CreateCommand();
        cmd.SetText(text);
        short index = 0;
        m_base.notif.msgs.clear();
        EXPECT_NE(Call(0, [&] { m_base.vx->SqlNewIndex(0, 0, &descending, cmd, &index); }), 0) << text;
        EXPECT_EQ(Progress(), "1 3") << text;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(m_base.vx->GetTmpIndexUsed(), 0);
        EXPECT_EQ(Tables("#INDEX"), 0);

        cmd.SetText(text);
        short numbers[1] = {}, file = 0;
        EXPECT_NE(Call(0, [&] { m_base.vx->SqlNewFile(1, &field, 1, &byRang, cmd, numbers, &file); }), 0)
            << text;
        EXPECT_EQ(file, 0);
        EXPECT_EQ(m_base.vx->GetTmpFileUsed(), 0);
        EXPECT_EQ(Tables("#FICHIER"), 0);
    }
}

// A temporary file with its fields and one index, filled by the command
// from a regular file: the index numbers are given back and read it.
TEST_F(SqlCommandTemps, FileFilledByTheCommandAndReadThroughItsIndex)
{
    const tagDEFSQLFIELD field = {4, 2, "Rang"};
    tagDEFFILEINDEX byRang = {};
    byRang.parts[0] = {0, 4, 12};
    CVXCOMMAND cmd = m_sql.CreateCommand();
    cmd.SetText("INSERT INTO %s (Rang) SELECT CL_Rang FROM F_CLIENT WHERE CL_Rang > {Least}");
    cmd.AddParameter(long(4), "Least");
    short numbers[1] = {}, file = 0;
    ASSERT_EQ(Call(0, [&] { m_base.vx->SqlNewFile(1, &field, 1, &byRang, cmd, numbers, &file); }), 0);
    EXPECT_TRUE(file & 0x8000);
    EXPECT_TRUE(numbers[0] & 0x8000);
    EXPECT_EQ(Walk(file, numbers[0], 4, 0), "9 7 5");
    ASSERT_EQ(Call(file, [&] { ASSERT_EQ(m_base.vx->DisposeTmpFile(file), 0); }), 0);
    EXPECT_EQ(Tables("#FICHIER"), 0);
}
