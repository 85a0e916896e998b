// A record's protection and modification stamps on the server, whether a mark
// still names a record, and membership of an ordinary index.
#include <cstring>
#include <string>

#include "sqlbasetest.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short kFile = 0;

class SqlStamps : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(b.Open(m_path, 0), 0);
        m_table = b.vx->SqlDesc().GetSqlTableName(kFile);
        m_mark = uint32_t(
            std::stoul(Scalar(("INSERT INTO " + m_table + " DEFAULT VALUES RETURNING vxMarq").c_str())));
    }
    void TearDown() override
    {
        EXPECT_EQ(b.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    std::string Column(const char* column)
    {
        return Scalar(("SELECT " + std::string(column) + " FROM " + m_table +
                       " WHERE vxMarq = " + std::to_string(m_mark))
                          .c_str());
    }

    SQLBASE b;
    std::string m_table;
    uint32_t m_mark = 0;
};

uint32_t Stored(const char* code)
{
    uint32_t value = 0;
    std::memcpy(&value, code, 4);
    return value;
}

constexpr uint16_t kDate = uint16_t((2024 - 1900) << 9 | 3 << 5 | 15);

} // namespace

TEST_F(SqlStamps, ProtectionIsReadAndWrittenByMark)
{
    short prot = -1;
    ASSERT_EQ(b.Code([&] { b.vx->GetRecordProt(kFile, m_mark, &prot); }), 0);
    EXPECT_EQ(prot, 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetRecordProt(kFile, m_mark, 7); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->GetRecordProt(kFile, m_mark, &prot); }), 0);
    EXPECT_EQ(prot, 7);
    EXPECT_EQ(b.vx->GetFileLockCount(kFile, 1), 0) << "the call's exclusive lock is released";
    EXPECT_EQ(b.Code([&] { b.vx->GetRecordProt(kFile, m_mark + 1000, &prot); }), VXERR_BADBLOCKREAD);
    EXPECT_EQ(b.vx->GetFileLockCount(kFile, 1), 0) << "released on a failure too";
}

// Each non-zero argument sets its stamp; a zero leaves the column as the
// server's update trigger finds it assigned by the statement.
TEST_F(SqlStamps, AZeroStampLeavesItsColumn)
{
    const std::string date = Column("vxModification"), creator = Column("vxCreateur");
    ASSERT_EQ(b.Code([&] { b.vx->SetRecordModification(kFile, m_mark, 0, 0, 5); }), 0);
    EXPECT_EQ(Column("vxReplication"), "5");
    EXPECT_EQ(Column("vxModification"), date);
    EXPECT_EQ(Column("vxCreateur"), creator);

    ASSERT_EQ(b.Code([&] { b.vx->SetRecordModification(kFile, m_mark, kDate, Stored("TEST"), 0); }), 0);
    uint16_t d = 0;
    uint32_t c = 0, s = 0;
    ASSERT_EQ(b.Code([&] { b.vx->GetRecordModification(kFile, m_mark, &d, &c, &s); }), 0);
    EXPECT_EQ(d, kDate);
    EXPECT_EQ(c, Stored("TEST"));
    EXPECT_EQ(s, 5u);
    EXPECT_EQ(Column("vxCreateur"), "TEST");

    Exec(("UPDATE " + m_table + " SET vxCreateur = '' WHERE vxMarq = " + std::to_string(m_mark)).c_str());
    ASSERT_EQ(b.Code([&] { b.vx->GetRecordModification(kFile, m_mark, nullptr, &c, nullptr); }), 0);
    EXPECT_EQ(c, 0u) << "an empty creator";
    EXPECT_EQ(b.Code([&] { b.vx->GetRecordModification(kFile, m_mark + 1000, &d, &c, &s); }),
              VXERR_BADBLOCKREAD);
}

TEST_F(SqlStamps, AMarkIsValidWhileItsRecordIsThere)
{
    EXPECT_EQ(b.vx->IsValidPos(kFile, m_mark), 1);
    b.Watch();
    short in = 0;
    ASSERT_EQ(b.Code([&] { in = b.vx->IsRecInIndex(b.vx->GetFileIndex(kFile, 0), m_mark); }), 0);
    EXPECT_EQ(in, 1);
    EXPECT_TRUE(b.statements.empty()) << "every record is in an ordinary index";
    Exec(("DELETE FROM " + m_table + " WHERE vxMarq = " + std::to_string(m_mark)).c_str());
    EXPECT_EQ(b.vx->IsValidPos(kFile, m_mark), 0);
    EXPECT_EQ(b.vx->IsValidPos(99, m_mark), 0) << "no such file, and nothing raised";
}
