// The table of a temporary index over a file, against the cluster: its rows
// numbered in the index's order without a gap (the walks step by the row
// number), rows added afterwards numbered on, and a part without a column
// of the file; the slot tables' reuse; the file cursor's batches.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlreadplan.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqltmptables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

enum : short { F_LIGNE = 1 };

class IndexTable : public StartedFor<PgTest> {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        ASSERT_EQ(GXCore::Boundary([&] {
                      InstallKeyFunctions(m_conn, sink);
                      CreateFileTables(m_conn, desc, sink);
                  }),
                  0);
    }

    const tagSQLTABLE& Ligne() const { return desc.Files()[F_LIGNE]; }

    uint16_t OffsetOf(const char* name) const
    {
        for (const tagSQLCOLUMN& c : Ligne().columns)
            if (!c.bCompanion && std::strcmp(c.szName, name) == 0) return c.nOffset;
        ADD_FAILURE() << name;
        return 0;
    }

    void Run(const std::function<void(SQLTEXT&)>& build)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        build(text);
        Exec(text.Text());
    }

    // The rows of the index table in number order: "client/num" each.
    std::string Rows(const tagSQLTABLE& t)
    {
        CADORECORDSET rows;
        rows.Create();
        const std::string q =
            std::string("SELECT LI_Client, LI_Num, vxMarq FROM ") + t.szName + " ORDER BY vxMarq";
        EXPECT_EQ(rows.Open(q.c_str(), m_conn, 3, 1, 1), 0);
        std::string out;
        int32_t expected = 1;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            char client[20] = {};
            int32_t num = 0;
            rows.GetFields().GetItem(0).GetText(client, sizeof client);
            rows.GetFields().GetItem(1).GetLong(&num);
            EXPECT_EQ(RowMark(rows), expected++) << "a gap before " << client;
            out += std::string(out.empty() ? "" : " ") + client + "/" + std::to_string(num);
        }
        return out;
    }

    SQLDESCRIPTION desc;
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

// Texts descending by number within a client: the fill follows the key with
// the text compared byte by byte (lower case after upper), whatever the
// insertion order; a row added later and a second fill of one record are
// numbered after the last.
TEST_F(IndexTable, FillNumbersTheRowsInKeyOrderAndAddedRowsFollow)
{
    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('b', 1), ('A', 7), ('b', 3), ('A', 2), ('', 5)");
    const VodexCore::tagINDEXPART parts[] = {{OffsetOf("LI_Client"), 17, 0}, {OffsetOf("LI_Num"), 4, 12}};
    tagSQLTABLE table;
    tagSQLINDEX index;
    BuildIndexTable(Ligne(), 3, 0, 2, parts, &table, &index);
    EXPECT_STREQ(table.szName, "\"#INDEX3\"");
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_STREQ(table.columns[1].szName, "vxLI_Client");
    EXPECT_EQ(index.seg[0].nColumn, 1);
    EXPECT_EQ(index.seg[1].nColumn, 2);

    Run([&](SQLTEXT& t) { FormatCreateIndexTable(table, t); });
    Run([&](SQLTEXT& t) { FormatCreateIndexTableKey(table, index, t); });
    Run([&](SQLTEXT& t) { FormatCreateIndexTableMarks(table, t); });
    Run([&](SQLTEXT& t) { ASSERT_TRUE(FormatFillIndexTable(table, index, Ligne(), false, t)); });
    EXPECT_EQ(Rows(table), "/5 A/7 A/2 b/3 b/1");

    Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('a', 9)");
    std::vector<char> buffer(SQL_STATEMENT_SIZE);
    SQLTEXT text(buffer.data());
    ASSERT_TRUE(FormatFillIndexTable(table, index, Ligne(), true, text));
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(m_conn);
    cmd.SetText(text.Text());
    cmd.SetKind(ADO_KIND_TEXT);
    BindMark(std::stoi(Scalar("SELECT vxMarq FROM F_LIGNE WHERE LI_Client = 'a'")), cmd);
    ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT), 0);

    std::vector<unsigned char> image(size_t(Ligne().nRecLen) + 8);
    std::memcpy(image.data() + OffsetOf("LI_Client"), "C", 1);
    const int32_t num = 4;
    std::memcpy(image.data() + OffsetOf("LI_Num"), &num, sizeof num);
    text = SQLTEXT(buffer.data());
    FormatAddIndexRow(table, text);
    CADOCOMMAND add;
    add.Create();
    add.SetActiveConnection(m_conn);
    add.SetText(text.Text());
    add.SetKind(ADO_KIND_TEXT);
    ASSERT_EQ(GXCore::Boundary([&] {
                  BindRecordColumns(table, nullptr, image.data(), add);
                  BindMark(77, add);
              }),
              0);
    ASSERT_EQ(add.Execute(ADO_KIND_TEXT), 0);
    EXPECT_EQ(Rows(table), "/5 A/7 A/2 b/3 b/1 a/9 C/4");
    EXPECT_EQ(Scalar("SELECT vxMarqOrig FROM \"#INDEX3\" WHERE vxMarq = 7"), "77");
    EXPECT_TRUE(shown.empty());
}

// A part that no column of the file holds with its type has a column of its
// own, which the file cannot fill: the index is then built record by record.
TEST_F(IndexTable, PartWithoutAFileColumnIsNamedByPositionAndCannotBeFilled)
{
    const VodexCore::tagINDEXPART parts[] = {{OffsetOf("LI_Num"), 4, 2}, {OffsetOf("LI_Num"), 2, 1}};
    tagSQLTABLE table;
    tagSQLINDEX index;
    BuildIndexTable(Ligne(), 0, 0, 2, parts, &table, &index);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_STREQ(table.columns[0].szName, "LI_Num");
    EXPECT_STREQ(table.columns[1].szName, "CHAMPS1");
    Run([&](SQLTEXT& t) { FormatCreateIndexTable(table, t); });
    std::vector<char> buffer(SQL_STATEMENT_SIZE);
    SQLTEXT text(buffer.data());
    EXPECT_FALSE(FormatFillIndexTable(table, index, Ligne(), false, text));
    EXPECT_STREQ(text.Text(), "");
}

// Freed slots are reused from the first; free slots at the end are cut.
TEST(SqlSlots, ReuseTheFirstFreeSlotAndCutTheFreeEnd)
{
    std::vector<tagSQLTABLE> slots;
    int16_t used = 0;
    EXPECT_EQ(TakeSlot(slots, used), 0);
    EXPECT_EQ(TakeSlot(slots, used), 1);
    EXPECT_EQ(TakeSlot(slots, used), 2);
    ReleaseSlot(slots, used, 1);
    EXPECT_EQ(slots.size(), 3u);
    EXPECT_FALSE(slots[1].bActive);
    EXPECT_EQ(TakeSlot(slots, used), 1);
    ReleaseSlot(slots, used, 2);
    EXPECT_EQ(slots.size(), 2u);
    ReleaseSlot(slots, used, 0);
    ReleaseSlot(slots, used, 0);
    EXPECT_EQ(used, 1);
    ReleaseSlot(slots, used, 1);
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(used, 0);
}

// The search kinds: their functions, orders and what an empty answer does.
TEST(SqlSearchPlan, EveryKindAndARefusedOne)
{
    const struct {
        short kind;
        SQLNAVKIND nav;
        bool forward;
        SQLNOROW noRow;
        bool compared;
    } rows[] = {{9, SQLNAV_LESSER, false, SQLNOROW_END, false},
                {10, SQLNAV_GREATER, true, SQLNOROW_END, false},
                {11, SQLNAV_EQLESSER, false, SQLNOROW_FIRST, true},
                {12, SQLNAV_EQGREATER, true, SQLNOROW_LAST, true},
                {17, SQLNAV_EQUAL, true, SQLNOROW_NOTFOUND, true}};
    for (const auto& r : rows) {
        const SQLSEARCHPLAN p = SearchPlan(r.kind);
        EXPECT_EQ(p.nav, r.nav) << r.kind;
        EXPECT_EQ(p.forward, r.forward) << r.kind;
        EXPECT_EQ(p.noRow, r.noRow) << r.kind;
        EXPECT_EQ(p.keyCompared, r.compared) << r.kind;
    }
    EXPECT_EQ(GXCore::Boundary([] { SearchPlan(8); }), -2430);
}

// A walk over 45 rows in batches of 20: each batch is followed row by row,
// a full batch used up asks for the next, the short last one ends the walk
// when a short batch is the end; another index or another mark asks for a
// new batch.
TEST_F(IndexTable, CursorFollowsABatchAndAsksForTheNextOnlyAfterAFullOne)
{
    Exec("CREATE TABLE walk (vxMarq integer)");
    Exec("INSERT INTO walk SELECT generate_series(1, 45)");
    CADORECORDSET cursor;
    short cursorIndex = -1;
    int batches = 0, mark = 0, rowsRead = 0;
    auto batch = [&](int after) {
        CADORECORDSET rows;
        rows.Create();
        const std::string q = "SELECT vxMarq FROM walk WHERE vxMarq > " + std::to_string(after) +
                              " ORDER BY vxMarq LIMIT " + std::to_string(SQL_BATCHSIZE);
        ASSERT_EQ(rows.Open(q.c_str(), m_conn, 3, 3, 1), 0);
        cursor = rows;
        cursorIndex = 4;
        ++batches;
    };
    batch(0);
    mark = RowMark(cursor);
    ++rowsRead;
    for (;;) {
        const SQLFOLLOW f = FollowBatch(cursor, true, cursorIndex, 4, mark, true);
        if (f == SQLFOLLOW_END) break;
        if (f == SQLFOLLOW_NEWBATCH) {
            batch(mark);
            if (cursor.IsEOF()) break;
        }
        const int next = RowMark(cursor);
        EXPECT_EQ(next, mark + 1);
        mark = next;
        ++rowsRead;
    }
    EXPECT_EQ(rowsRead, 45);
    EXPECT_EQ(batches, 3);

    batch(10);
    EXPECT_EQ(FollowBatch(cursor, true, cursorIndex, 5, 11, true), SQLFOLLOW_NEWBATCH);
    EXPECT_EQ(FollowBatch(cursor, true, cursorIndex, 4, 12, true), SQLFOLLOW_NEWBATCH);
    EXPECT_EQ(FollowBatch(cursor, true, cursorIndex, 4, 11, true), SQLFOLLOW_ROW);
    EXPECT_EQ(FollowBatch(cursor, false, cursorIndex, 4, 12, true), SQLFOLLOW_NEWBATCH);

    // A navigation function's short batch says nothing of the end.
    batch(40);
    for (int m = 41; m < 45; ++m)
        EXPECT_EQ(FollowBatch(cursor, true, cursorIndex, 4, m, false), SQLFOLLOW_ROW) << m;
    EXPECT_EQ(FollowBatch(cursor, true, cursorIndex, 4, 45, false), SQLFOLLOW_NEWBATCH);
}
