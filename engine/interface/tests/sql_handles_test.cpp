// The handles of the SQL object API over in-process implementations:
// routing, forwarding, the failure policy of unbound handles, reference
// counts, and bounded copies into the caller's buffers.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sqltest/sqlfake.h"
#include "vodex/intf/sql.h"

using namespace VodexSQL;
using sqltest::CodeOf;

namespace {

class SqlHandles : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = std::make_shared<sqltest::TABLE>();
        table->columns = {{"vxMarq", 2, 4}, {"AR_Ref", 9, 19}, {"AR_Prix", 7, 8}};
        table->rows = {{"101", "BAGUE", "12.5"}, {"102", std::nullopt, std::nullopt}};
        factory = std::make_unique<sqltest::CFAKEFACTORY>(&log, table);
        SqlBindConnection(conn, factory.get(), nullptr);
    }
    void TearDown() override
    {
        conn = CVXCONNECTION();
        EXPECT_EQ(log.live, 0) << "a reference leaked or was dropped twice";
    }

    sqltest::LOG log;
    std::shared_ptr<sqltest::TABLE> table;
    std::unique_ptr<sqltest::CFAKEFACTORY> factory;
    CVXCONNECTION conn;
};

} // namespace

TEST(SqlUnbound, HandlesFollowTheirPolicy)
{
    CVXCONNECTION conn;
    EXPECT_EQ(CodeOf([&] { conn.CreateCommand(); }), -2013);
    EXPECT_EQ(CodeOf([&] { conn.CreateTransaction(); }), -2013);

    CVXCOMMAND cmd;
    EXPECT_EQ(CodeOf([&] { cmd.SetText("SELECT 1"); }), -2013);
    EXPECT_EQ(CodeOf([&] { cmd.ExecuteRequete(); }), -2013);
    EXPECT_EQ(CodeOf([&] { cmd.IsOrdered(); }), -2013);
    EXPECT_EQ(CodeOf([&] { cmd.AddParameter(short(1), "a"); }), -2013);

    CVXPARAMETERS params;
    EXPECT_EQ(params.Count(), -2013);
    EXPECT_EQ(CodeOf([&] { params[short(0)]; }), -2013);
    EXPECT_EQ(CodeOf([&] { params["a"]; }), -2013);

    CVXPARAMETER param;
    long v = 77;
    char name[VXSQL_NAMELEN] = "kept";
    EXPECT_EQ(param.GetSize(), 0);
    EXPECT_EQ(param.GetType(), 0);
    param.GetValue(&v);
    param.GetName(name);
    param.SetValue(5L);
    EXPECT_EQ(v, 77);
    EXPECT_STREQ(name, "kept");

    CVXRECORDSET rs;
    EXPECT_EQ(rs.GetEof(), 1);
    EXPECT_EQ(rs.GetBof(), 1);
    EXPECT_EQ(CodeOf([&] { rs.MoveNext(); }), -2013);
    EXPECT_EQ(CodeOf([&] { rs.GetFields(); }), -2013);
    EXPECT_EQ(CodeOf([&] { rs.GetRecordPos(); }), -2013);

    CVXFIELDS fields;
    EXPECT_EQ(fields.Count(), 0);
    EXPECT_EQ(CodeOf([&] { fields[short(0)]; }), -2013);
    CVXFIELD field;
    double d = 1.5;
    EXPECT_EQ(field.GetSize(), 0);
    field.GetValue(&d);
    EXPECT_EQ(d, 1.5);
}

TEST_F(SqlHandles, RoutingBindsTheBackEndsConnection)
{
    ASSERT_NE(factory->made, nullptr);
    CVXCOMMAND cmd = conn.CreateCommand();
    EXPECT_NE(cmd.GetImplementation(), nullptr);

    // A factory that cannot make one leaves the connection as it was.
    factory->outOfMemory = true;
    CVXCONNECTION other = conn;
    EXPECT_EQ(CodeOf([&] { SqlBindConnection(other, factory.get(), nullptr); }), -100);
    EXPECT_EQ(CodeOf([&] { other.CreateCommand(); }), 0);
    // No engine object: no base.
    EXPECT_EQ(CodeOf([&] { SqlGetConnection(nullptr, other); }), -2013);
}

TEST_F(SqlHandles, CommandRunsItsTranslatedText)
{
    CVXCOMMAND cmd = conn.CreateCommand();
    cmd.SetText("SELECT * FROM F_ARTICLE [R: WHERE AR_Ref = {Ref}] [O:ORDER BY AR_Ref]");
    EXPECT_STREQ(cmd.GetText(), "SELECT * FROM F_ARTICLE [R: WHERE AR_Ref = {Ref}] [O:ORDER BY AR_Ref]");
    cmd.AddParameter("BAGUE", "Ref");
    cmd.AddParameter(long(7), "Inutile");
    cmd.ExecuteRequete();
    ASSERT_EQ(log.executions.size(), 1u);
    EXPECT_EQ(log.executions[0].sql, "SELECT * FROM F_ARTICLE  ");
    EXPECT_TRUE(log.executions[0].binds.empty());
    EXPECT_EQ(cmd.IsOrdered(), 0);

    cmd.SetTagEnable("r", 1);
    cmd.SetTagEnable("O", 1);
    EXPECT_EQ(cmd.IsTagEnable("R"), 1);
    cmd.ExecuteProcedure();
    EXPECT_EQ(log.kinds.back(), "procedure");
    EXPECT_EQ(log.executions.back().sql, "SELECT * FROM F_ARTICLE  WHERE AR_Ref = ? ORDER BY AR_Ref");
    EXPECT_EQ(log.executions.back().binds, std::vector<long>{0});
    EXPECT_EQ(cmd.IsOrdered(), 1);

    // A text without ORDER BY clears the flag at the next execution.
    cmd.SetTagEnable("O", 0);
    cmd.ExecuteRequete();
    EXPECT_EQ(cmd.IsOrdered(), 0);

    // A reference to a name the command does not hold.
    cmd.SetText("SELECT {Inconnu}");
    EXPECT_EQ(CodeOf([&] { cmd.ExecuteRequete(); }), -2725);
}

TEST_F(SqlHandles, ParametersAndOutputValues)
{
    CVXCOMMAND cmd = conn.CreateCommand();
    CVXPARAMETER count = cmd.CreateOutParameter(2, 0, "Nb");
    CVXPARAMETER code = cmd.CreateOutParameter(9, 8, "Code");
    cmd.AddParameter(count);
    cmd.AddParameter(code);
    cmd.AddParameter(short(3), "Court");
    cmd.AddParameter(2.5, "Reel");
    cmd.AddParameter(static_cast<unsigned short>(0x1234), "Jour");
    cmd.AddParameter(GXTIME{5, 4, 3}, "Heure");
    cmd.AddParameterLDate(20240101L, "Long");

    CVXPARAMETERS params = cmd.GetParameters();
    ASSERT_EQ(params.Count(), 7);
    const struct {
        const char* name;
        short type, size;
    } expected[] = {{"Nb", 2, 0},   {"Code", 9, 8},   {"Court", 1, 2}, {"Reel", 7, 8},
                    {"Jour", 3, 2}, {"Heure", 15, 6}, {"Long", 14, 4}};
    for (short i = 0; i < 7; i++) {
        CVXPARAMETER p = params[i];
        char name[VXSQL_NAMELEN];
        p.GetName(name);
        EXPECT_STREQ(name, expected[i].name);
        EXPECT_EQ(p.GetType(), expected[i].type);
        if (expected[i].type != 2) {
            EXPECT_EQ(p.GetSize(), expected[i].size) << name;
        }
    }
    GXTIME t{};
    params["HEURE"].GetValue(&t);
    EXPECT_EQ(t.nHour, 3);
    EXPECT_EQ(t.nSecond, 5);

    cmd.SetText("EXEC sp_Compte {Nb} OUTPUT, {Code} OUTPUT, {Court}");
    cmd.ExecuteProcedure();
    long n = 0;
    char text[9];
    count.GetValue(&n); // the parameter handle taken before sees the value
    code.GetValue(text);
    EXPECT_EQ(n, 42);
    EXPECT_STREQ(text, "OUT");

    // A text value resizes an input parameter.
    CVXPARAMETER ref = cmd.CreateParameter("AB", "Ref");
    EXPECT_EQ(ref.GetSize(), 3);
    ref.SetValue("ABCDEF");
    EXPECT_EQ(ref.GetSize(), 7);

    EXPECT_EQ(CodeOf([&] { params["Absent"]; }), -2725);
    params.Delete(0);
    EXPECT_EQ(params.Count(), 6);
    params.Delete(99); // swallowed
    EXPECT_EQ(params.Count(), 6);
}

TEST_F(SqlHandles, OutOfRangeIsRefusedBeforeTheImplementation)
{
    CVXCOMMAND cmd = conn.CreateCommand();
    cmd.AddParameter(short(1), "a");
    CVXPARAMETERS params = cmd.GetParameters();
    auto* impl = static_cast<sqltest::CFAKEPARAMS*>(cmd.GetImplementation()->GetParameters());
    impl->Release();
    const int calls = impl->itemCalls;
    EXPECT_EQ(CodeOf([&] { params[short(1)]; }), 131);
    EXPECT_EQ(CodeOf([&] { params[short(-1)]; }), 131);
    EXPECT_EQ(impl->itemCalls, calls);

    CVXRECORDSET rs;
    cmd.SetText("SELECT *");
    cmd.ExecuteRequete(&rs);
    CVXFIELDS fields = rs.GetFields();
    EXPECT_EQ(fields.Count(), 3);
    EXPECT_EQ(CodeOf([&] { fields[short(3)]; }), 131);
    EXPECT_EQ(CodeOf([&] { fields[short(-2)]; }), 131);
}

TEST_F(SqlHandles, CopiesIntoCallerBuffersAreBounded)
{
    CVXCOMMAND cmd = conn.CreateCommand();
    // A name of 300 characters: the caller's 255 bytes hold 254 and the NUL.
    const std::string longName(300, 'N');
    CVXPARAMETER p = cmd.CreateParameter("abc", longName.c_str());
    char name[VXSQL_NAMELEN + 8];
    std::memset(name, '#', sizeof name);
    p.GetName(name);
    EXPECT_EQ(std::strlen(name), 254u);
    for (size_t i = VXSQL_NAMELEN; i < sizeof name; i++) EXPECT_EQ(name[i], '#');

    // A text value fills GetSize() + 1 bytes at most.
    char value[16];
    std::memset(value, '#', sizeof value);
    p.GetValue(value);
    EXPECT_STREQ(value, "abc");
    EXPECT_EQ(value[4], '#');
}

TEST_F(SqlHandles, RecordsetRowsAndFields)
{
    CVXRECORDSET rs;
    {
        CVXCOMMAND cmd = conn.CreateCommand();
        cmd.SetText("SELECT vxMarq, AR_Ref, AR_Prix FROM F_ARTICLE");
        cmd.ExecuteRequete(&rs);
    } // the rows stay readable after the command is gone
    CVXFIELDS fields = rs.GetFields();
    CVXFIELD ref = fields["ar_ref"];
    CVXFIELD prix = fields[short(2)];
    EXPECT_EQ(ref.GetType(), 9);
    EXPECT_EQ(ref.GetSize(), 19);

    std::vector<std::string> refs;
    std::vector<double> prices;
    std::vector<long> positions;
    EXPECT_EQ(rs.GetBof(), 0);
    while (!rs.GetEof()) {
        char text[20] = "x";
        double d = -1;
        ref.GetValue(text); // the field follows the current row
        prix.GetValue(&d);
        refs.push_back(text);
        prices.push_back(d);
        positions.push_back(rs.GetRecordPos());
        rs.MoveNext();
    }
    EXPECT_EQ(refs, (std::vector<std::string>{"BAGUE", ""})); // a null text reads empty
    EXPECT_EQ(prices, (std::vector<double>{12.5, 0}));        // a null number reads 0
    EXPECT_EQ(positions, (std::vector<long>{101, 102}));
    EXPECT_EQ(CodeOf([&] { rs.MoveNext(); }), -2713); // failures of a move come through

    rs.MoveFirst();
    ref.SetValue("COLLIER");
    char text[20];
    ref.GetValue(text);
    EXPECT_STREQ(text, "COLLIER");
    EXPECT_EQ(CodeOf([&] { fields["Absent"]; }), -2713);
}

TEST_F(SqlHandles, CopiedCommandOutlivesTheFirstHandle)
{
    auto first = std::make_unique<CVXCOMMAND>(conn.CreateCommand());
    CVXCOMMAND copy = *first;
    first->SetText("SELECT 1");
    first.reset();
    EXPECT_STREQ(copy.GetText(), "SELECT 1");
    copy.ExecuteRequete();
    EXPECT_EQ(log.executions.size(), 1u);
    copy = copy; // self-assignment keeps it
    EXPECT_STREQ(copy.GetText(), "SELECT 1");
}

TEST_F(SqlHandles, SetTextFromResource)
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    CVXCOMMAND cmd = conn.CreateCommand();
    cmd.SetText(self, 6004);
    EXPECT_STREQ(cmd.GetText(), "SELECT name FROM sysusers WHERE name = {Name}");
    cmd.SetText(self, 6021, "F_ARTICLE");
    EXPECT_STREQ(cmd.GetText(), "Select * from F_ARTICLE");
    EXPECT_EQ(CodeOf([&] { cmd.SetText(self, 6999); }), -100);
    EXPECT_STREQ(cmd.GetText(), "Select * from F_ARTICLE");
}

TEST_F(SqlHandles, FailingParameterIsSwallowed)
{
    CVXCOMMAND cmd = conn.CreateCommand();
    CVXPARAMETER p = cmd.CreateParameter(long(5), "a");
    static_cast<sqltest::CFAKEPARAM*>(p.GetImplementation())->fail = true;
    long v = 9;
    EXPECT_EQ(p.GetSize(), 0);
    EXPECT_EQ(p.GetType(), 0);
    p.GetValue(&v);
    p.SetValue(6L);
    EXPECT_EQ(v, 9);
}
