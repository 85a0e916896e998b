// The SQL object API's handles on a base of the test set: command texts
// translated and bound, rows and their conversions, output parameters,
// transactions on the base's one connection, and the parameter blocks.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "vodex/intf/sql.h"
#include "vodex/sql/sqlobjects.h"

using namespace sqltest;
using namespace VodexSQL;

namespace {

class SqlObjects : public SqlBaseTest {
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
    }
    void TearDown() override
    {
        m_sql = CVXCONNECTION();
        m_base.Ferme();
        SqlBaseTest::TearDown();
    }

    void Run(const char* text)
    {
        CVXCOMMAND c = m_sql.CreateCommand();
        c.SetText(text);
        c.ExecuteRequete();
    }
    // The first column of the first row, as text.
    static std::string First(CVXRECORDSET& rs)
    {
        char text[256] = {};
        rs.GetFields()[short(0)].GetValue(text);
        return text;
    }

    SQLBASE m_base;
    CVXCONNECTION m_sql;
};

struct PARAM {
    const char* name;
    const char* value;
};

TEST_F(SqlObjects, TextsTranslateAndBindOnTheServer)
{
    struct CASE {
        const char* what;
        const char* text;
        std::vector<const char*> tags;
        std::vector<PARAM> params;
        const char* result;
        int ordered;
    } cases[] = {
        {"one reference binds once", "SELECT {a}::varchar(40)", {}, {{"a", "x"}}, "x", 0},
        {"a name twice binds twice in order",
         "SELECT ({a} || {b} || {A})::varchar(40)",
         {},
         {{"a", "x"}, {"b", "y"}},
         "xyx",
         0},
        {"a disabled part drops its unknown reference",
         "SELECT ('k'[T: || {nope}])::varchar(40)",
         {},
         {},
         "k",
         0},
        {"nested parts need both tags (inner only)",
         "SELECT ('k'[A:[B: || 'ab']])::varchar(40)",
         {"B"},
         {},
         "k",
         0},
        {"nested parts need both tags",
         "SELECT ('k'[A:[B: || 'ab']])::varchar(40)",
         {"a", "b"},
         {},
         "kab",
         0},
        {"escaped bracket", "SELECT '\\[x\\]\\\\'::varchar(40)", {}, {}, "[x]\\", 0},
        {"dollar before an order list inserts it",
         "SELECT v::varchar(40) FROM (VALUES ('b'), ('a')) AS t(v) ${o}",
         {},
         {{"o", "ORDER BY v"}},
         "a",
         1},
        {"dollar before anything else is dropped", "SELECT $'k'::varchar(40)", {}, {}, "k", 0},
        {"unnamed parameters bind by position",
         "SELECT (?::text || ?)::varchar(40)",
         {},
         {{nullptr, "x"}, {"n", "z"}, {nullptr, "y"}},
         "xy",
         0},
        {"ORDER and BY across a line break", "SELECT 'a'::varchar(40) AS v ORDER\r\nBY v", {}, {}, "a", 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        CVXCOMMAND cmd = m_sql.CreateCommand();
        cmd.SetText(c.text);
        for (const char* t : c.tags) cmd.SetTagEnable(t, 1);
        for (const PARAM& p : c.params) cmd.AddParameter(p.value, p.name);
        CVXRECORDSET rs;
        ASSERT_EQ(m_base.Code([&] { cmd.ExecuteRequete(&rs); }), 0);
        EXPECT_EQ(First(rs), c.result);
        EXPECT_EQ(cmd.IsOrdered(), c.ordered);
    }
}

TEST_F(SqlObjects, CommandsOutliveTheirConnectionAndStayApart)
{
    CVXCOMMAND first, second;
    CVXTRANSACTION t;
    {
        CVXCONNECTION local;
        SqlGetConnection(m_base.vx.get(), local);
        first = local.CreateCommand();
        second = local.CreateCommand();
        t = local.CreateTransaction();
    }
    first.SetText("SELECT {a}::varchar(9)");
    first.AddParameter("one", "a");
    first.SetTagEnable("T", 1);
    second.SetText("SELECT 'two'::varchar(9)");
    CVXRECORDSET a, b;
    ASSERT_EQ(m_base.Code([&] { first.ExecuteRequete(&a); }), 0);
    ASSERT_EQ(m_base.Code([&] { second.ExecuteRequete(&b); }), 0);
    EXPECT_EQ(First(a), "one");
    EXPECT_EQ(First(b), "two");
    EXPECT_EQ(second.GetParameters().Count(), 0);
    EXPECT_EQ(second.IsTagEnable("t"), 0);
    EXPECT_EQ(m_base.Code([&] { t.Commit(); }), 0);
}

TEST_F(SqlObjects, UnknownNameSendsNothing)
{
    CVXCOMMAND cmd = m_sql.CreateCommand();
    cmd.SetText("SELECT {a} AS marker_of_this_test, {missing}");
    cmd.AddParameter("x", "a");
    m_base.Watch();
    EXPECT_EQ(m_base.Code([&] { cmd.ExecuteRequete(); }), -2725);
    EXPECT_EQ(m_base.Sent("marker_of_this_test"), 0u);
}

TEST_F(SqlObjects, OutputParametersHoldWhatTheirBlockHolds)
{
    // A text: the columns of its first row, cut to the block (20 characters).
    CVXCOMMAND text = m_sql.CreateCommand();
    text.SetText("SELECT 'abcdefghijklmnopqrstuvwxyz'::varchar(40), 42");
    CVXPARAMETER out = text.CreateOutParameter(9, 21, nullptr);
    CVXPARAMETER num = text.CreateOutParameter(2, 0, nullptr);
    text.AddParameter(out);
    text.AddParameter(num);
    ASSERT_EQ(m_base.Code([&] { text.ExecuteRequete(); }), 0);
    char value[22] = {};
    out.GetValue(value);
    EXPECT_STREQ(value, "abcdefghijklmnopqrst");
    long n = 0;
    num.GetValue(&n);
    EXPECT_EQ(n, 42);

    // A procedure: the OUT columns of the server function.
    Run("CREATE FUNCTION vx_t_out(p integer, OUT r varchar(30), OUT d timestamp) AS "
        "\\$\\$ SELECT 'n' || p, timestamp '2024-03-05' \\$\\$ LANGUAGE sql");
    CVXCOMMAND proc = m_sql.CreateCommand();
    proc.SetText("vx_t_out");
    proc.AddParameter(long(5), nullptr);
    CVXPARAMETER r = proc.CreateOutParameter(9, 21, nullptr);
    CVXPARAMETER d = proc.CreateOutParameter(14, 0, nullptr);
    proc.AddParameter(r);
    proc.AddParameter(d);
    ASSERT_EQ(m_base.Code([&] { proc.ExecuteProcedure(); }), 0);
    r.GetValue(value);
    EXPECT_STREQ(value, "n5");
    long ld = 0;
    d.GetValueLDate(&ld);
    EXPECT_EQ(ld, (2024L << 16) | (3 << 8) | 5);
}

TEST_F(SqlObjects, RecordsetsWalkAndConvert)
{
    CVXCOMMAND cmd = m_sql.CreateCommand();
    CVXRECORDSET rs;
    cmd.SetText("SELECT 1 WHERE false");
    cmd.ExecuteRequete(&rs);
    EXPECT_EQ(rs.GetEof(), 1);
    EXPECT_EQ(rs.GetBof(), 1);

    cmd.SetText(
        "SELECT x AS vxMarq, ('r' || x)::varchar(10) AS name FROM generate_series(5, 8) x ORDER BY x");
    cmd.ExecuteRequete(&rs);
    CVXFIELD name = rs.GetFields()["name"];
    std::vector<std::string> seen;
    std::vector<long> marks;
    for (rs.MoveFirst(); !rs.GetEof(); rs.MoveNext()) {
        char text[42] = {};
        name.GetValue(text);
        seen.push_back(text);
        marks.push_back(rs.GetRecordPos());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"r5", "r6", "r7", "r8"}));
    EXPECT_EQ(marks, (std::vector<long>{5, 6, 7, 8}));
    rs.MovePrevious();
    EXPECT_EQ(rs.GetRecordPos(), 8);

    cmd.SetText("SELECT timestamp '1753-01-01' AS ld, timestamp '1900-01-01' AS pd0, "
                "timestamp '2028-06-01' AS pd1, '000120530'::char(9) AS tm, '0012053'::char(7) AS tm2, "
                "'x'::varchar(40) AS v, gen_random_uuid() AS g");
    cmd.ExecuteRequete(&rs);
    CVXFIELDS f = rs.GetFields();
    long ld = -1;
    f["ld"].GetValueLDate(&ld);
    EXPECT_EQ(ld, 0);
    unsigned short pd = 1;
    f["pd0"].GetValue(&pd);
    EXPECT_EQ(pd, 0);
    pd = 1;
    f["pd1"].GetValue(&pd);
    EXPECT_EQ(pd, 0);
    GXTIME t{};
    f["tm"].GetValue(&t);
    EXPECT_EQ((std::vector<int>{t.nSecond, t.nMinute, t.nHour}), (std::vector<int>{30, 5, 12}));
    f["tm2"].GetValue(&t);
    EXPECT_EQ((std::vector<int>{t.nSecond, t.nMinute, t.nHour}), (std::vector<int>{0, 0, 0}));
    struct {
        const char* column;
        short type, size;
    } kinds[] = {{"v", 9, 41}, {"ld", 3, 2}, {"g", -1, 0}};
    for (const auto& k : kinds) {
        EXPECT_EQ(f[k.column].GetType(), k.type) << k.column;
        EXPECT_EQ(f[k.column].GetSize(), k.size) << k.column;
    }
}

TEST_F(SqlObjects, TransactionsEndOnce)
{
    Run("CREATE TABLE vx_t_tr (n integer UNIQUE DEFERRABLE INITIALLY DEFERRED)");
    CADOCONNECTION other = Connect();
    auto rows = [&] { return Scalar(other, "SELECT count(*) FROM vx_t_tr"); };
    {
        CVXTRANSACTION t = m_sql.CreateTransaction();
        Run("INSERT INTO vx_t_tr VALUES (1)");
        t.Commit();
        t.Commit();
        t.Rollback();
    }
    EXPECT_EQ(rows(), "1");
    {
        CVXTRANSACTION t = m_sql.CreateTransaction();
        Run("INSERT INTO vx_t_tr VALUES (2)");
    }
    EXPECT_EQ(rows(), "1"); // the facade rolled it back
    EXPECT_EQ(m_base.vx->Connection().GetTransLevel(), 0);
    {
        CVXTRANSACTION t = m_sql.CreateTransaction();
        CVXTRANSACTION inner = m_sql.CreateTransaction(); // one server transaction for both
        Run("INSERT INTO vx_t_tr VALUES (1)");
        EXPECT_EQ(m_base.Code([&] { inner.Commit(); }), 0); // an inner level only
        EXPECT_NE(m_base.Code([&] { t.Commit(); }), 0);     // the deferred check fails at the commit
        // The server ended its transaction; the object stays active, so a
        // second commit is tried and fails too, and the handle rolls back.
        EXPECT_NE(m_base.Code([&] { t.Commit(); }), 0);
    }
    EXPECT_EQ(m_base.vx->Connection().GetTransLevel(), 0);
    EXPECT_EQ(rows(), "1");
}

TEST_F(SqlObjects, ParameterSizesAndLookups)
{
    CVXCOMMAND cmd = m_sql.CreateCommand();
    struct {
        const char* what;
        CVXPARAMETER p;
        short size;
    } sizes[] = {
        {"empty text", cmd.CreateParameter("", "a"), 1},
        {"short", cmd.CreateParameter(short(3), "b"), 2},
        {"out short asked 50", cmd.CreateOutParameter(1, 50, "c"), 2},
        {"out text 21", cmd.CreateOutParameter(9, 21, "d"), 21},
        {"time", cmd.CreateParameter(GXTIME{1, 2, 3}, nullptr), 6},
    };
    for (auto& s : sizes) EXPECT_EQ(s.p.GetSize(), s.size) << s.what;

    CVXPARAMETER grown = cmd.CreateParameter("ab", "g");
    grown.SetValue("abcdef");
    char text[32] = {};
    grown.GetValue(text);
    EXPECT_EQ(grown.GetSize(), 7);
    EXPECT_STREQ(text, "abcdef");

    // An output block refuses a longer text and keeps its value.
    CVXPARAMETER out = sizes[3].p;
    out.SetValue("12345678901234567890");
    out.SetValue("123456789012345678901");
    out.GetValue(text);
    EXPECT_STREQ(text, "12345678901234567890");

    CVXPARAMETERS params = cmd.GetParameters();
    cmd.AddParameter("first", "nom");
    cmd.AddParameter("second", "NOM");
    cmd.AddParameter("third", "other");
    params["NOM"].GetValue(text);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(m_base.Code([&] { params["none"]; }), -2725);
    params.Delete(0);
    params[short(0)].GetValue(text);
    EXPECT_STREQ(text, "second");
    params[short(1)].GetValue(text);
    EXPECT_STREQ(text, "third");
    EXPECT_EQ(params.Count(), 2);
}

} // namespace
