// The tables, keys and indexes of the test set created on the cluster, the
// key companions' bytes, and the key conditions run there in the order the
// indexes give.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlcond.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlwrite.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

enum : short { ILI_CLIENT = 6 };

class Schema : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
    }

    // Runs the schema operations in the order of a base's creation.
    short CreateAll()
    {
        return GXCore::Boundary([&] {
            InstallKeyFunctions(m_conn, sink);
            CreateFileTables(m_conn, desc, sink);
            CreateVracTables(m_conn, desc, sink);
            CreatePrimaryKeys(m_conn, desc, sink);
            CreateIndexes(m_conn, desc, sink);
        });
    }

    int32_t InsertLigne(const char* client, int32_t num)
    {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        FormatInsert(desc.Files()[1], false, false, text);
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        cmd.SetText(text.Text());
        cmd.SetKind(ADO_KIND_TEXT);
        CADOPARAMETER p[7];
        GXTIME t{};
        cmd.CreateTextParameter(client, p[0], nullptr);
        cmd.CreateLongParameter(num, p[1], nullptr);
        cmd.CreateDoubleParameter(1.25, p[2], nullptr);
        cmd.CreateShortParameter(3, p[3], nullptr);
        cmd.CreateTripleParameter(&t, p[4], nullptr);
        cmd.CreateLongDateParameter(0x07E80131, p[5], nullptr);
        cmd.CreateTextParameter("TEST", p[6], nullptr);
        for (CADOPARAMETER& q : p) cmd.GetParameters().Append(q);
        CADORECORDSET rows;
        EXPECT_EQ(cmd.Execute(ADO_KIND_TEXT, &rows), 0);
        if (rows.IsEOF()) return -1;
        int32_t mark = 0;
        rows.GetFields().GetItemByName("vxMarq").GetLong(&mark);
        return mark;
    }

    // The marks a query gives, in its order.
    std::vector<int32_t> Marks(const std::string& sql)
    {
        CADORECORDSET rows;
        EXPECT_EQ(m_conn.Execute(sql.c_str(), ADO_KIND_TEXT, &rows), 0) << sql;
        std::vector<int32_t> marks;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            int32_t mark = 0;
            rows.GetFields().GetItemByName("vxMarq").GetLong(&mark);
            marks.push_back(mark);
        }
        return marks;
    }

    SQLDESCRIPTION desc;
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_F(Schema, EveryObjectCreatedOnceARunAgainCreatesNothing)
{
    ASSERT_EQ(CreateAll(), 0) << (shown.empty() ? "" : shown[0]);
    for (const char* table : {"F_CLIENT", "F_LIGNE", "P_SOCIETE", "P_TAUX"}) {
        EXPECT_TRUE(TableExists(m_conn, table, sink)) << table;
        EXPECT_TRUE(PrimaryKeyExists(m_conn, table, sink)) << table;
    }
    for (const tagSQLINDEX& x : desc.Indexes()) EXPECT_TRUE(IndexExists(m_conn, x.szName, sink)) << x.szName;
    const std::string objects =
        "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
        "n.oid = c.relnamespace WHERE n.nspname = current_schema()";
    const std::string before = Scalar(objects.c_str());
    EXPECT_EQ(GXCore::Boundary([&] {
                  InstallKeyFunctions(m_conn, sink);
                  CreatePrimaryKeys(m_conn, desc, sink);
                  CreateIndexes(m_conn, desc, sink);
              }),
              0);
    EXPECT_EQ(Scalar(objects.c_str()), before);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx_fnt%'"), "3");

    // A table created twice is refused by the server, translated.
    EXPECT_EQ(GXCore::Boundary([&] { CreateFileTables(m_conn, desc, sink); }), -2713);
    EXPECT_FALSE(shown.empty());

    EXPECT_EQ(GXCore::Boundary([&] { DropIndexes(m_conn, desc, sink); }), 0);
    for (const tagSQLINDEX& x : desc.Indexes()) EXPECT_FALSE(IndexExists(m_conn, x.szName, sink)) << x.szName;
}

TEST_F(Schema, KeyCompanionsHoldTheKeyBytes)
{
    ASSERT_EQ(CreateAll(), 0);
    const struct {
        const char* sql;
        const char* hex;
    } cases[] = {
        {"SELECT encode(VX_FntNumStr('abc', 8), 'hex')", "20202020616263"},
        {"SELECT encode(VX_FntNumStr('12  ', 9), 'hex')", "20202020202031322020"},
        {"SELECT encode(VX_FntStr(NULL), 'hex')", ""},
        {"SELECT encode(VX_FntStr('\xE9\x80'), 'hex')", "e980"},
        {"SELECT encode(VX_FntCptStr('401'), 'hex')", "3430317a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Scalar(c.sql), c.hex) << c.sql;
}

TEST_F(Schema, InsertsReturnTheirMarkAndKeyConditionsFollowTheIndexOrder)
{
    ASSERT_EQ(CreateAll(), 0) << (shown.empty() ? "" : shown[0]);
    // Accented, euro and case-differing texts order byte by byte.
    const std::vector<std::pair<std::string, int32_t>> rows = {{"\xC9T\xC9", 1}, {"ETE", 2}, {"\x80uro", 1},
                                                               {"abc", 5},       {"", 4},    {"ETE", 1},
                                                               {"Etf", 0},       {"ETE", 2}};
    std::vector<int32_t> marks;
    for (const auto& r : rows) marks.push_back(InsertLigne(r.first.c_str(), r.second));
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], int32_t(i + 1));

    // The index order: client bytes, number, then the mark.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::string& x = rows[a].first;
        const std::string& y = rows[b].first;
        const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        if (c != 0) return c < 0;
        if (x.size() != y.size()) return x.size() < y.size();
        return rows[a].second < rows[b].second;
    });
    std::vector<int32_t> want;
    for (size_t i : order) want.push_back(int32_t(i + 1));
    EXPECT_EQ(Marks("SELECT vxMarq FROM F_LIGNE ORDER BY vxLI_Client, LI_Num, vxMarq"), want);

    // Every search kind from a key: the rows on its side of the key, in
    // the order of the search's direction.
    unsigned char key[40] = {};
    std::strcpy(reinterpret_cast<char*>(key), "ETE");
    int32_t two = 2;
    std::memcpy(key + 17, &two, sizeof two);
    const struct {
        short kind;
        bool forward;
    } kinds[] = {{12, true}, {10, true}, {11, false}, {9, false}, {17, true}};
    // Sorted: "" 4, "ETE" 1, "ETE" 2 (mark 2), "ETE" 2 (mark 8), "Etf" 0, "abc" 5, "\x80uro", "\xC9T\xC9".
    const std::vector<std::vector<int32_t>> expected = {
        {2, 8, 7, 4, 3, 1}, // >= ("ETE", 2)
        {7, 4, 3, 1},       // >
        {8, 2, 6, 5},       // <=, backward
        {6, 5},             // <, backward
        {2, 8},             // =
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        text.Append("SELECT vxMarq FROM F_LIGNE");
        ASSERT_EQ(GXCore::Boundary([&] { AppendKeyWhere(desc, ILI_CLIENT, kinds[k].kind, key, text); }), 0);
        text.Append(kinds[k].forward ? " ORDER BY vxLI_Client, LI_Num, vxMarq"
                                     : " ORDER BY vxLI_Client DESC, LI_Num DESC, vxMarq DESC");
        EXPECT_EQ(Marks(text.Text()), expected[k]) << text.Text();
    }

    // Next and previous from the row ("ETE", 2, mark 2): the tie-break
    // by mark.
    const std::string client = SqlBytesLiteral("ETE", 3);
    std::vector<char> buffer(SQL_STATEMENT_SIZE);
    SQLTEXT next(buffer.data());
    next.Append("SELECT vxMarq FROM F_LIGNE");
    ASSERT_EQ(GXCore::Boundary([&] { AppendRowWhere(desc, ILI_CLIENT, 8, {client, "2"}, "2", next); }), 0);
    next.Append(" ORDER BY vxLI_Client, LI_Num, vxMarq");
    EXPECT_EQ(Marks(next.Text()), (std::vector<int32_t>{8, 7, 4, 3, 1}));
    SQLTEXT prev(buffer.data());
    prev.Append("SELECT vxMarq FROM F_LIGNE");
    ASSERT_EQ(GXCore::Boundary([&] { AppendRowWhere(desc, ILI_CLIENT, 7, {client, "2"}, "2", prev); }), 0);
    prev.Append(" ORDER BY vxLI_Client DESC, LI_Num DESC, vxMarq DESC");
    EXPECT_EQ(Marks(prev.Text()), (std::vector<int32_t>{6, 5}));
}

TEST_F(Schema, NavigationFunctionsWalkTheIndexOrder)
{
    ASSERT_EQ(CreateAll(), 0);
    ASSERT_EQ(GXCore::Boundary([&] { CreateNavigationProcedures(m_conn, desc, sink); }), 0)
        << (shown.empty() ? "" : shown[0]);
    // Sorted: "" 4 (5), "ETE" 1 (6), "ETE" 2 (2, 8), "Etf" 0 (7), "abc" 5 (4), euro (3), accented (1).
    const std::vector<std::pair<std::string, int32_t>> rows = {{"\xC9T\xC9", 1}, {"ETE", 2}, {"\x80uro", 1},
                                                               {"abc", 5},       {"", 4},    {"ETE", 1},
                                                               {"Etf", 0},       {"ETE", 2}};
    for (const auto& r : rows) InsertLigne(r.first.c_str(), r.second);
    const struct {
        const char* call;
        std::vector<int32_t> marks;
    } cases[] = {
        // Equal keys in rising marks forward, falling backward.
        {"VX_NextILI_CLIENT(2)", {8}},
        {"VX_PrevILI_CLIENT(8)", {2}},
        {"VX_NextILI_CLIENT(6)", {2, 8}},
        {"VX_PrevILI_CLIENT(2)", {6}},
        {"VX_NextILI_CLIENT(8)", {7, 4, 3, 1}},
        {"VX_PrevILI_CLIENT(5)", {}},
        {"VX_NextILI_CLIENT(99)", {}},
        {"VX_EqGreaterILI_CLIENT('\\x455445'::bytea, 2)", {2}},
        {"VX_GreaterILI_CLIENT('\\x455445'::bytea, 2)", {7}},
        {"VX_EqLesserILI_CLIENT('\\x455445'::bytea, 2)", {8}},
        {"VX_LesserILI_CLIENT('\\x455445'::bytea, 1)", {5}},
        {"VX_EqualILI_CLIENT('\\x455445'::bytea, 1)", {6}},
        {"VX_EqualILI_CLIENT('\\x455445'::bytea, 3)", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Marks(std::string("SELECT * FROM ") + c.call), c.marks) << c.call;
    // A deleted mark gives no row.
    Exec("DELETE FROM F_LIGNE WHERE vxMarq = 6");
    EXPECT_EQ(Marks("SELECT * FROM VX_NextILI_CLIENT(6)"), std::vector<int32_t>{});

    ASSERT_EQ(GXCore::Boundary([&] { DropNavigationProcedures(m_conn, desc, sink); }), 0);
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_%' AND proname NOT LIKE "
               "'vx\\_fnt%'"),
        "0");
}

TEST_F(Schema, TheCommercialBaseCreatedWhole)
{
    SQLDESCRIPTION cial;
    ASSERT_EQ(cial.Build(Self(), 2000, 0x60000), 0);
    ASSERT_GT(cial.Files().size(), 50u);
    short rc = GXCore::Boundary([&] {
        InstallKeyFunctions(m_conn, sink);
        CreateFileTables(m_conn, cial, sink);
        CreateVracTables(m_conn, cial, sink);
        CreatePrimaryKeys(m_conn, cial, sink);
        CreateIndexes(m_conn, cial, sink);
        CreateNavigationProcedures(m_conn, cial, sink);
    });
    ASSERT_EQ(rc, 0) << (shown.empty() ? "" : shown[0]);
    for (const auto* tables : {&cial.Files(), &cial.Vracs()})
        for (const tagSQLTABLE& t : *tables)
            EXPECT_TRUE(PrimaryKeyExists(m_conn, t.szName, sink)) << t.szName;
    for (const tagSQLINDEX& x : cial.Indexes()) EXPECT_TRUE(IndexExists(m_conn, x.szName, sink)) << x.szName;
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_%' AND proname NOT LIKE "
               "'vx\\_fnt%'"),
        std::to_string(7 * cial.Indexes().size()));
    // A second run of the index creation creates nothing.
    const std::string before = Scalar("SELECT count(*) FROM pg_catalog.pg_class");
    EXPECT_EQ(GXCore::Boundary([&] { CreateIndexes(m_conn, cial, sink); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_class"), before);
}

TEST_F(Schema, RecordsBoundByColumnsFoundByTheirKeyParts)
{
    ASSERT_EQ(CreateAll(), 0);
    ASSERT_EQ(GXCore::Boundary([&] { CreateNavigationProcedures(m_conn, desc, sink); }), 0);
    const tagSQLTABLE& t = desc.Files()[0];
    const char* const accounts[] = {"411\xE9", "401", "4010", "401\x80"};
    for (int i = 0; i < 4; ++i) {
        unsigned char record[498] = {};
        std::snprintf(reinterpret_cast<char*>(record), 17, "C%d", i);
        std::strcpy(reinterpret_cast<char*>(record) + 53, accounts[i]);
        std::strcpy(reinterpret_cast<char*>(record) + 67, "12");
        int32_t rang = 10 + i, famille = i == 2 ? 7 : 0;
        std::memcpy(record + 190, &rang, 4);
        std::memcpy(record + 194, &famille, 4);
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        ASSERT_EQ(GXCore::Boundary([&] {
                      FormatInsert(t, false, true, text);
                      BindRecordColumns(t, nullptr, record, cmd);
                      BindCreator(0x54455354, cmd);
                  }),
                  0);
        cmd.SetText(text.Text());
        cmd.SetKind(ADO_KIND_TEXT);
        CADORECORDSET rows;
        ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT, &rows), 0) << text.Text();
        int32_t mark = 0;
        rows.GetFields().GetItemByName("vxMarq").GetLong(&mark);
        EXPECT_EQ(mark, i + 1);
    }
    // A link holding 0 is stored NULL; the creator as bound.
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_CLIENT WHERE vxCL_Famille IS NULL"), "3");
    EXPECT_EQ(Scalar("SELECT vxCL_Famille FROM F_CLIENT WHERE vxMarq = 3"), "7");
    EXPECT_EQ(Scalar("SELECT min(vxCreateur) FROM F_CLIENT"), "TEST");
    EXPECT_EQ(Scalar("SELECT encode(vxCL_Piece, 'hex') FROM F_CLIENT WHERE vxMarq = 1"), "2020202020203132");

    // Account keys searched with their parameters. The "z" after each text
    // puts "4010" before "401", and "401" before "401" and the euro (0x80).
    const struct {
        const char* account;
        short kind;
        int32_t mark;
    } cases[] = {{"401", SQLNAV_EQGREATER, 2},
                 {"401", SQLNAV_GREATER, 4},
                 {"4010", SQLNAV_GREATER, 2},
                 {"411", SQLNAV_EQLESSER, 4},
                 {"5", SQLNAV_LESSER, 1}};
    for (const auto& c : cases) {
        unsigned char key[498] = {};
        std::strcpy(reinterpret_cast<char*>(key) + 53, c.account);
        unsigned short date = 0;
        std::memcpy(key + 76, &date, 2);
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        const std::string call =
            "SELECT * FROM " + NavigationFunctionName(desc, 1, SQLNAVKIND(c.kind)) + "(?, ?)";
        cmd.SetText(call.c_str());
        cmd.SetKind(ADO_KIND_TEXT);
        ASSERT_EQ(GXCore::Boundary([&] { BindKeyParts(desc, 1, key, cmd); }), 0);
        CADORECORDSET rows;
        ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT, &rows), 0) << call;
        ASSERT_FALSE(rows.IsEOF()) << call << " " << c.account;
        int32_t mark = 0;
        rows.GetFields().GetItemByName("vxMarq").GetLong(&mark);
        EXPECT_EQ(mark, c.mark) << call << " " << c.account;
    }
}

TEST_F(Schema, ExistenceTestsAndConditionalDrops)
{
    ASSERT_EQ(CreateAll(), 0);
    Exec("ALTER TABLE F_CLIENT ADD CONSTRAINT UKA_F_CLIENT_CL_Num UNIQUE (CL_Num)");
    Exec("ALTER TABLE F_LIGNE ADD CONSTRAINT FKA_F_LIGNE_LI_Client FOREIGN KEY (LI_Client) REFERENCES "
         "F_CLIENT (CL_Num)");
    Exec("CREATE FUNCTION VX_Essai() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$");
    Exec("CREATE TRIGGER TG_INS_F_LIGNE BEFORE INSERT ON F_LIGNE FOR EACH ROW EXECUTE FUNCTION VX_Essai()");
    short rc = GXCore::Boundary([&] {
        EXPECT_TRUE(UniqueConstraintExists(m_conn, "UKA_F_CLIENT_CL_NUM", sink));
        EXPECT_TRUE(ForeignKeyExists(m_conn, "fka_f_ligne_li_client", sink));
        EXPECT_FALSE(ForeignKeyExists(m_conn, "UKA_F_CLIENT_CL_Num", sink)) << "a unique constraint";
        EXPECT_TRUE(TriggerExists(m_conn, "TG_INS_F_LIGNE", sink));
        EXPECT_TRUE(ProcedureExists(m_conn, "VX_Essai", sink));
        EXPECT_FALSE(TableExists(m_conn, "F_AUTRE", sink));

        // Dropping the referenced table drops the foreign key toward it
        // first; the referring table stays.
        DropTable(m_conn, "F_CLIENT", sink);
        EXPECT_FALSE(TableExists(m_conn, "F_CLIENT", sink));
        EXPECT_FALSE(ForeignKeyExists(m_conn, "FKA_F_LIGNE_LI_Client", sink));
        EXPECT_TRUE(TableExists(m_conn, "F_LIGNE", sink));
        DropTable(m_conn, "F_CLIENT", sink); // gone: nothing

        DropTriggerIfExists(m_conn, "F_LIGNE", "TG_INS_F_LIGNE", sink);
        EXPECT_FALSE(TriggerExists(m_conn, "TG_INS_F_LIGNE", sink));
        DropTriggerIfExists(m_conn, "F_LIGNE", "TG_INS_F_LIGNE", sink);
        DropFunctionIfExists(m_conn, "VX_Essai", sink);
        EXPECT_FALSE(FunctionExists(m_conn, "VX_Essai", sink));
        DropFunctionIfExists(m_conn, "VX_Essai", sink);
    });
    EXPECT_EQ(rc, 0) << (shown.empty() ? "" : shown[0]);
}

TEST_F(Schema, ACancelStopsTheCreationTablesMadeStaying)
{
    int steps = 0;
    const SQLPROGRESS cancelSecond = [&] { return ++steps == 2; };
    EXPECT_EQ(GXCore::Boundary([&] {
                  InstallKeyFunctions(m_conn, sink);
                  CreateFileTables(m_conn, desc, sink, cancelSecond);
              }),
              -2602);
    EXPECT_TRUE(TableExists(m_conn, "F_CLIENT", sink));
    EXPECT_FALSE(TableExists(m_conn, "F_LIGNE", sink));
}

TEST_F(Schema, CommercialAndAccountingBasesShareOneDatabase)
{
    SQLDESCRIPTION cial, cpta;
    ASSERT_EQ(cial.Build(Self(), 2000, 0x60000), 0);
    ASSERT_EQ(cpta.Build(Self(), 5000, 0x60000), 0);
    for (const SQLDESCRIPTION* d : {&cial, &cpta}) {
        const short rc = GXCore::Boundary([&] {
            InstallKeyFunctions(m_conn, sink);
            CreateFileTables(m_conn, *d, sink);
            CreateVracTables(m_conn, *d, sink);
            CreatePrimaryKeys(m_conn, *d, sink);
            CreateIndexes(m_conn, *d, sink);
            CreateNavigationProcedures(m_conn, *d, sink);
        });
        ASSERT_EQ(rc, 0) << (shown.empty() ? "" : shown[0]);
    }
    EXPECT_EQ(
        Scalar("SELECT count(*) FROM pg_catalog.pg_proc WHERE proname LIKE 'vx\\_%' AND proname NOT LIKE "
               "'vx\\_fnt%'"),
        std::to_string(7 * (cial.Indexes().size() + cpta.Indexes().size())));
}
