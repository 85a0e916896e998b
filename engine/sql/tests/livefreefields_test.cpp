// A file's free fields changed on a live base of the commercial set: the
// table's columns, the catalogue and the engine's description, and what a
// second station sees once it opens the base again.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "sqlsets.h"
#include "station.h"
#include "vodex/core/vodexerr.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short kCialSet = 2000;
constexpr uint32_t kCialType = 0x4349414C; // "CIAL"
constexpr short kFile = 3;
constexpr short kLater = 5;

tagDEFAUXFIELD Field(const char* name, short type, short length, short ref)
{
    tagDEFAUXFIELD f = {};
    f.nLen = uint16_t(length);
    f.nType = uint16_t(type);
    f.nRank = uint16_t(ref);
    std::strncpy(f.szName, name, sizeof f.szName - 1);
    return f;
}

class SqlLiveFreeFields : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        {
            SQLBASE made;
            Commercial(made);
            ASSERT_EQ(made.Create(m_path, 0), 0);
        }
        Commercial(a);
        ASSERT_EQ(a.Open(m_path, 0), 0);
        m_table = a.vx->SqlDesc().GetSqlTableName(kFile);
    }
    void TearDown() override
    {
        EXPECT_EQ(a.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    static void Commercial(SQLBASE& b)
    {
        b.set = kCialSet;
        b.type = kCialType;
    }
    short Change(short file, std::vector<tagDEFAUXFIELD> fields)
    {
        return a.Code([&] { a.vx->SetAuxStruct(file, short(fields.size()), fields.data()); });
    }
    // The table's free columns, by name, and their catalogue positions.
    std::string Columns()
    {
        return Scalar(
            ("SELECT string_agg(c.column_name || '@' || COALESCE(l.VX_Pos::text, '-'), ',' ORDER BY "
             "c.column_name) FROM information_schema.columns c LEFT JOIN vxSysLibre l ON "
             "lower(l.VX_Name) = c.column_name AND lower(l.VX_File) = c.table_name WHERE "
             "c.table_name = lower('" +
             m_table + "') AND c.column_name IN ('remise','note','memo')")
                .c_str());
    }
    std::string Value(const char* column)
    {
        return Scalar(
            ("SELECT COALESCE(max(" + std::string(column) + ")::text, 'null') FROM " + m_table).c_str());
    }

    SQLBASE a;
    std::string m_table;
};

} // namespace

// The engine's description changes only once the server's transaction is
// committed: a change failing at its last statement leaves both as before.
TEST_F(SqlLiveFreeFields, AFailedChangeLeavesTheServerAndTheDescriptionAsBefore)
{
    Exec("CREATE FUNCTION refuse_libre() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
         "'refused'; END $$");
    Exec("CREATE TRIGGER refuse_libre BEFORE INSERT ON vxSysLibre FOR EACH ROW EXECUTE FUNCTION "
         "refuse_libre()");
    EXPECT_NE(Change(kFile, {Field("Remise", 7, 8, 0)}), 0);
    EXPECT_EQ(Columns(), "");
    EXPECT_EQ(a.vx->GetAuxFileNbField(kFile), 0);
    EXPECT_EQ(a.vx->GetNbAuxField(), 0);

    Exec("DROP TRIGGER refuse_libre ON vxSysLibre");
    ASSERT_EQ(Change(kFile, {Field("Remise", 7, 8, 0)}), 0);
    EXPECT_EQ(Columns(), "remise@1");
    EXPECT_EQ(a.vx->GetAuxFileNbField(kFile), 1);
    EXPECT_EQ(a.vx->GetNbAuxField(), 1);
}

// Each change in turn on the live base; a second station opening it
// afterwards finds the same description.
TEST_F(SqlLiveFreeFields, EachChangeReachesTheColumnsTheCatalogueAndTheDescription)
{
    STATION other(m_path);
    ASSERT_TRUE(other.Started());
    const std::string open = "open " + std::to_string(kCialSet) + " CIAL";
    ASSERT_EQ(other.Ask(open), "0");
    ASSERT_EQ(Change(kLater, {Field("Remise", 7, 8, 0)}), 0);
    ASSERT_EQ(Change(kFile, {Field("Remise", 7, 8, 0), Field("Note", 9, 10, 0)}), 0);
    EXPECT_EQ(Columns(), "note@2,remise@1");
    Exec(("INSERT INTO " + m_table + " (remise, note) VALUES (1.5, 'abc')").c_str());

    const struct {
        const char* what;
        std::vector<tagDEFAUXFIELD> fields;
        const char* columns;
        const char* filled; // the text column given a value before
        const char* text;   // the text field's value after
    } cases[] = {
        {"renaming loses the values",
         {Field("Remise", 7, 8, 1), Field("Memo", 9, 10, 2)},
         "memo@2,remise@1",
         "note",
         "null"},
        {"a text's length clears its values",
         {Field("Remise", 7, 8, 1), Field("Memo", 9, 20, 2)},
         "memo@2,remise@1",
         "memo",
         "null"},
        {"a move changes the positions only",
         {Field("Memo", 9, 20, 2), Field("Remise", 7, 8, 1)},
         "memo@1,remise@2",
         "memo",
         "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(("UPDATE " + m_table + " SET " + c.filled + " = 'xyz'").c_str());
        ASSERT_EQ(Change(kFile, c.fields), 0);
        EXPECT_EQ(Columns(), c.columns);
        EXPECT_EQ(Value("remise"), "1.500000");
        EXPECT_EQ(Value("memo"), c.text);
        EXPECT_EQ(a.vx->GetAuxFileNbField(kFile), 2);
    }

    // The other station keeps the description it opened with until it
    // opens the base again.
    const std::string fields = "auxfields " + std::to_string(kFile);
    EXPECT_EQ(other.Ask(fields), "0");
    ASSERT_EQ(other.Ask("close"), "0");
    ASSERT_EQ(other.Ask(open), "0");
    EXPECT_EQ(other.Ask(fields), "3 Memo:9:20 Remise:7:8");

    // Removing every field: its columns go, the later file's entries move down.
    ASSERT_EQ(Change(kFile, {}), 0);
    EXPECT_EQ(Columns(), "");
    EXPECT_EQ(a.vx->GetAuxFileNbField(kFile), 0);
    EXPECT_EQ(a.vx->GetNbAuxField(), 1);
    EXPECT_EQ(a.vx->Description().AuxFiles()[kLater].nFirst, 0);
    EXPECT_EQ(a.vx->GetAuxFileNbField(kLater), 1);
}

// A record's free-field values: none set answers 1 with a zero-filled block;
// written, they read back, and the creator is written with them.
TEST_F(SqlLiveFreeFields, ARecordsValuesReadBackAsWritten)
{
    ASSERT_EQ(Change(kFile, {Field("Remise", 2, 4, 0), Field("Note", 9, 10, 0)}), 0);
    const uint32_t mark =
        uint32_t(std::stoul(Scalar(("INSERT INTO " + m_table + " DEFAULT VALUES RETURNING vxMarq").c_str())));
    const uint16_t len = a.vx->GetAuxDataLen(kFile);
    std::vector<unsigned char> block(len, 0xAA);
    short r = -1;
    ASSERT_EQ(a.Code([&] { r = a.vx->GetAuxData(kFile, mark, block.data()); }), 0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(block, std::vector<unsigned char>(len, 0)) << "zero-filled";

    std::vector<unsigned char> values(len, 0);
    int32_t five = 5;
    std::memcpy(values.data(), &five, 4);
    a.vx->CvtSetApplAux(kFile, values.data()); // the stored layout
    std::memcpy(values.data() + 4, "abc", 3);
    uint32_t creator = 0;
    std::memcpy(&creator, "ESSA", 4);
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxData(kFile, mark, values.data(), creator); }), 0);
    EXPECT_EQ(
        Scalar(("SELECT vxCreateur FROM " + m_table + " WHERE vxMarq = " + std::to_string(mark)).c_str()),
        "ESSA");
    ASSERT_EQ(a.Code([&] { r = a.vx->GetAuxData(kFile, mark, block.data()); }), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(block, values);
    ASSERT_EQ(a.Code([&] { r = a.vx->GetAuxData(kFile, mark, nullptr); }), 0);
    EXPECT_EQ(r, 0) << "a test only";
    // The same values again: the creator is still written.
    std::memcpy(&creator, "AUTR", 4);
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxData(kFile, mark, values.data(), creator); }), 0);
    EXPECT_EQ(
        Scalar(("SELECT vxCreateur FROM " + m_table + " WHERE vxMarq = " + std::to_string(mark)).c_str()),
        "AUTR");
    EXPECT_EQ(a.Code([&] { a.vx->GetAuxData(kFile, mark + 1000, block.data()); }), VXERR_BLOCKDESTROYED);
    EXPECT_EQ(a.vx->GetFileLockCount(kFile, 0), 0);
    EXPECT_EQ(a.vx->GetFileLockCount(kFile, 1), 0);
}

// A field's formula and creator live in its catalogue row, the formula's
// flag in the engine's description too.
TEST_F(SqlLiveFreeFields, AFormulaAndACreatorAreKeptInTheCatalogue)
{
    ASSERT_EQ(Change(kFile, {Field("Remise", 7, 8, 0)}), 0);
    const std::string row = "FROM vxSysLibre WHERE lower(VX_Name) = 'remise'";
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxFieldFormule(kFile, 0, "[Prix] * 0.1"); }), 0);
    char formula[1025] = "x";
    ASSERT_EQ(a.Code([&] { a.vx->GetAuxFieldFormule(kFile, 0, formula); }), 0);
    EXPECT_STREQ(formula, "[Prix] * 0.1");
    tagDEFAUXFIELDDESC d = {};
    ASSERT_EQ(a.vx->GetAuxDataFStruct(kFile, 0, &d), 0);
    EXPECT_EQ(d.nFlags & VDX_AUXFLAG_FORMULE, VDX_AUXFLAG_FORMULE);
    EXPECT_EQ(Scalar(("SELECT VX_Flag " + row).c_str()), "1");

    ASSERT_EQ(a.Code([&] { a.vx->SetAuxFieldFormule(kFile, 0, nullptr); }), 0);
    ASSERT_EQ(a.Code([&] { a.vx->GetAuxFieldFormule(kFile, 0, formula); }), 0);
    EXPECT_STREQ(formula, "");
    ASSERT_EQ(a.vx->GetAuxDataFStruct(kFile, 0, &d), 0);
    EXPECT_EQ(d.nFlags & VDX_AUXFLAG_FORMULE, 0);
    EXPECT_EQ(a.Code([&] { a.vx->SetAuxFieldFormule(kFile, 1, "1"); }), VXERR_BADFUNCTION) << "no such field";

    uint32_t creator = 0;
    std::memcpy(&creator, "ESSA", 4);
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxCreator(kFile, 0, creator); }), 0);
    EXPECT_EQ(Scalar(("SELECT VX_Creator " + row).c_str()), "ESSA");
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxCreator(kFile, 0, 0); }), 0);
    EXPECT_EQ(Scalar(("SELECT COALESCE(VX_Creator, 'none') " + row).c_str()), "none");
}

// A retype the column can take keeps the column, its values cleared first;
// a date becoming a real cannot: its column is dropped and added again.
TEST_F(SqlLiveFreeFields, ARetypeKeepsTheColumnOnlyWhenTheColumnCanTakeIt)
{
    const struct {
        short from, to;
        bool remade;
        const char* type; // the column's type after
    } cases[] = {
        {3, 7, true, "numeric"},
        {3, 14, false, "timestamp without time zone"},
        {7, 6, false, "numeric"},
        {14, 20, true, "numeric"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        ASSERT_EQ(Change(kFile, {}), 0);
        ASSERT_EQ(Change(kFile, {Field("Remise", c.from, 8, 0)}), 0);
        Exec(("INSERT INTO " + m_table + " (remise) VALUES (" +
              (c.from == 3 || c.from == 14 ? "'2024-03-15'" : "1.5") + ")")
                 .c_str());
        const std::string position = "SELECT VX_Pos FROM vxSysLibre WHERE lower(VX_Name) = 'remise'";
        a.Watch();
        ASSERT_EQ(Change(kFile, {Field("Remise", c.to, 8, 1)}), 0);
        EXPECT_EQ(a.Sent("DROP COLUMN"), c.remade ? 1u : 0u);
        EXPECT_EQ(a.Sent("ALTER COLUMN"), c.remade ? 0u : 1u);
        EXPECT_EQ(Value("remise"), "null") << "the values are gone either way";
        EXPECT_EQ(Scalar(("SELECT data_type FROM information_schema.columns WHERE table_name = lower('" +
                          m_table + "') AND column_name = 'remise'")
                             .c_str()),
                  c.type);
        EXPECT_EQ(Scalar(position.c_str()), "1");
        EXPECT_EQ(Scalar("SELECT VX_Type FROM vxSysLibre WHERE lower(VX_Name) = 'remise'"),
                  std::to_string(c.to));
        tagDEFAUXFIELD seen[1] = {};
        a.vx->GetDefAuxField(kFile, seen);
        EXPECT_EQ(seen[0].nType, c.to);
        Exec(("DELETE FROM " + m_table).c_str());
    }
}

namespace {

// A base of a set described before free fields kept formulas.
class SqlFreeFieldsBeforeFormulas : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        for (SQLBASE* b : {&made, &a}) {
            b->set = SqlSets::kV5Set;
            b->type = 0x53514C56; // "SQLV"
        }
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(a.Open(m_path, 0), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(a.Ferme(), 0);
        SqlBaseTest::TearDown();
    }

    SQLBASE made, a;
};

} // namespace

// Its free fields change as any base's, but a formula is refused before
// anything reaches the catalogue.
TEST_F(SqlFreeFieldsBeforeFormulas, AFormulaIsRefused)
{
    ASSERT_EQ(a.vx->GetVersion(), 0x50000u);
    tagDEFAUXFIELD field = Field("Remise", 7, 8, 0);
    ASSERT_EQ(a.Code([&] { a.vx->SetAuxStruct(0, 1, &field); }), 0);
    tagDEFAUXFIELDDESC d = {};
    ASSERT_EQ(a.vx->GetAuxDataFStruct(0, 0, &d), 0) << "the field is there";
    a.Watch();
    EXPECT_EQ(a.Code([&] { a.vx->SetAuxFieldFormule(0, 0, "[Prix] * 0.1"); }), VXERR_BADFUNCTION);
    char formula[1025] = "kept";
    EXPECT_EQ(a.Code([&] { a.vx->GetAuxFieldFormule(0, 0, formula); }), VXERR_BADFUNCTION);
    EXPECT_STREQ(formula, "kept");
    EXPECT_EQ(a.Sent("vxSysLibre"), 0u);
    ASSERT_EQ(a.vx->GetAuxDataFStruct(0, 0, &d), 0);
    EXPECT_EQ(d.nFlags & VDX_AUXFLAG_FORMULE, 0);
    EXPECT_EQ(Scalar("SELECT VX_Flag FROM vxSysLibre"), "0");
}
