// Parameters and fields against the cluster: every factory round-trips
// through a table, NULL reads, numeric reads, comparisons, and text reads
// that stop at the caller's buffer.
#include <clocale>
#include <cstring>

#include "pgtest.h"
#include "vodex/sql/sqlconv.h"
#include "vodex/sql/sqlvalues.h"

using namespace sqltest;

namespace {

class Values : public PgTest {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        Exec("CREATE TABLE v (s smallint, l integer, d double precision, n numeric(12,2), dt timestamp, "
             "c char(9), t varchar(400), b bytea, g uuid, f boolean)");
    }

    // Inserts one parameter into column col of a new row of v.
    void Insert(const char* col, const std::function<void(CADOCOMMAND&, CADOPARAMETER&)>& make,
                CADOPARAMETER* made = nullptr)
    {
        Exec("DELETE FROM v");
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        std::string sql = std::string("INSERT INTO v (") + col + ") VALUES (?)";
        cmd.SetText(sql.c_str());
        cmd.SetKind(ADO_KIND_TEXT);
        CADOPARAMETER p;
        make(cmd, p);
        cmd.GetParameters().Append(p);
        ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT), 0) << col;
        if (made) *made = p;
    }

    // The row of v, its field col current.
    CADOFIELD Read(const char* col, CADORECORDSET& rows)
    {
        std::string sql = std::string("SELECT ") + col + " FROM v";
        EXPECT_EQ(m_conn.Execute(sql.c_str(), ADO_KIND_TEXT, &rows), 0);
        EXPECT_FALSE(rows.IsEOF());
        return rows.GetFields().GetItemByName(col);
    }
};

int32_t LDate(int y, int m, int d)
{
    return d | m << 8 | y << 16;
}

} // namespace

TEST_F(Values, TextParametersDeclareTheirSizeAndRoundTrip)
{
    std::string longText(300, 'x');
    struct {
        std::string text;
        int32_t size;
    } cases[] = {{"abc", 256}, {longText, 301}, {"", 256}, {"l'\xE9t\xE9 \x80", 256}};
    for (const auto& c : cases) {
        CADOPARAMETER p;
        Insert(
            "t", [&](CADOCOMMAND& cmd, CADOPARAMETER& q) { cmd.CreateTextParameter(c.text.c_str(), q, "t"); },
            &p);
        EXPECT_EQ(p.GetSize(), c.size);
        EXPECT_EQ(p.GetType(), ADO_VARCHAR);
        CADORECORDSET rows;
        char text[512];
        Read("t", rows).GetText(text, sizeof text);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST_F(Values, NumbersRoundTrip)
{
    Insert("s", [](CADOCOMMAND& cmd, CADOPARAMETER& p) { cmd.CreateShortParameter(-1234, p, "s"); });
    CADORECORDSET rows;
    short s = 0;
    Read("s", rows).GetShort(&s);
    EXPECT_EQ(s, -1234);
    Insert("l", [](CADOCOMMAND& cmd, CADOPARAMETER& p) { cmd.CreateLongParameter(-123456789, p, "l"); });
    int32_t l = 0;
    Read("l", rows).GetLong(&l);
    EXPECT_EQ(l, -123456789);
    Insert("d", [](CADOCOMMAND& cmd, CADOPARAMETER& p) { cmd.CreateDoubleParameter(1.0 / 3, p, "d"); });
    double d = 0;
    Read("d", rows).GetDouble(&d);
    EXPECT_EQ(d, 1.0 / 3);
}

TEST_F(Values, BinaryWithCountZeroSendsOneByte)
{
    const unsigned char bytes[] = {0x41, 0x00, 0xFF};
    struct {
        unsigned short count;
        const char* hex;
    } cases[] = {{0, "41"}, {3, "4100ff"}};
    for (const auto& c : cases) {
        CADOPARAMETER p;
        Insert(
            "b",
            [&](CADOCOMMAND& cmd, CADOPARAMETER& q) { cmd.CreateBinaryParameter(bytes, c.count, q, "b"); },
            &p);
        EXPECT_EQ(p.GetSize(), c.count ? c.count : 1);
        EXPECT_EQ(Scalar("SELECT encode(b, 'hex') FROM v"), c.hex);
    }
    CADORECORDSET rows;
    CADOFIELD f = Read("b", rows);
    EXPECT_EQ(f.GetType(), ADO_VARBINARY);
    char text[8];
    std::memset(text, 'z', sizeof text);
    EXPECT_EQ(f.GetBytesAsText(text, sizeof text), 3u);
    EXPECT_EQ(std::memcmp(text, "\x41\x00\xFF\x00", 4), 0) << "the bytes and a zero byte";
    EXPECT_EQ(text[4], 'z');
}

TEST_F(Values, DatesAreStoredAsTheServerHoldsThemAndReadBackEmpty)
{
    struct {
        bool packed;
        int32_t value;
        const char* stored;
        int32_t back;
    } cases[] = {
        {true, 0, "1900-01-01", 0},
        {true, 0xFFFF, "2027-12-31", 0xFF9F},
        {true, (126 << 9) | (12 << 5) | 17, "2026-12-17", (126 << 9) | (12 << 5) | 17},
        {false, 0, "1753-01-01", 0},
        {false, LDate(1700, 3, 1), "1753-01-02", LDate(1753, 1, 2)},
        {false, LDate(2026, 12, 17), "2026-12-17", LDate(2026, 12, 17)},
    };
    for (const auto& c : cases) {
        Insert("dt", [&](CADOCOMMAND& cmd, CADOPARAMETER& p) {
            if (c.packed)
                cmd.CreateDateParameter(static_cast<unsigned short>(c.value), p, "dt");
            else
                cmd.CreateLongDateParameter(c.value, p, "dt");
        });
        EXPECT_EQ(Scalar("SELECT to_char(dt, 'YYYY-MM-DD') FROM v"), c.stored) << c.value;
        CADORECORDSET rows;
        CADOFIELD f = Read("dt", rows);
        EXPECT_EQ(f.GetType(), ADO_DBTIMESTAMP);
        if (c.packed) {
            unsigned short back = 1;
            f.GetPackedDate(&back);
            EXPECT_EQ(back, c.back) << c.value;
        } else {
            int32_t back = 1;
            f.GetLongDate(&back);
            EXPECT_EQ(back, c.back) << c.value;
        }
    }
}

TEST_F(Values, TripleNumberOrTextAndGuidTexts)
{
    GXTIME t{3, 12, 42};
    Insert("c", [&](CADOCOMMAND& cmd, CADOPARAMETER& p) { cmd.CreateTripleParameter(&t, p, "c"); });
    EXPECT_EQ(Scalar("SELECT c FROM v"), "000421203");
    CADORECORDSET rows;
    GXTIME back{};
    Read("c", rows).GetTriple(&back);
    EXPECT_EQ(back.nSecond, 3);
    EXPECT_EQ(back.nMinute, 12);
    EXPECT_EQ(back.nHour, 42);

    // A number keeps its point under the user's French locale.
    std::setlocale(LC_NUMERIC, "");
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the tests run under the French locale";
    unsigned char mixed[12] = {};
    SqlTextToMixed("2.5", sizeof mixed, mixed);
    Insert("t", [&](CADOCOMMAND& cmd, CADOPARAMETER& p) {
        cmd.CreateNumberOrTextParameter(mixed, sizeof mixed, p, "t");
    });
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Scalar("SELECT t FROM v"), "             2.50000");
    unsigned char read[12] = {};
    Read("t", rows).GetNumberOrText(read, sizeof read);
    double d = 0;
    std::memcpy(&d, read + 2, sizeof d);
    EXPECT_EQ(read[1], 0);
    EXPECT_EQ(d, 2.5);

    const GUID g = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    CADOPARAMETER p;
    Insert(
        "g", [&](CADOCOMMAND& cmd, CADOPARAMETER& q) { cmd.CreateGuidParameter(g, q, "g"); }, &p);
    EXPECT_EQ(p.GetSize(), 39);
    char text[64];
    p.GetText(text, sizeof text);
    EXPECT_STREQ(text, "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    CADOFIELD f = Read("g", rows);
    EXPECT_EQ(f.GetType(), ADO_GUID);
    f.GetText(text, sizeof text);
    EXPECT_STREQ(text, "{12345678-9ABC-DEF0-0123-456789ABCDEF}") << "the registry form";
    GUID gb{};
    f.GetGuid(&gb);
    EXPECT_TRUE(IsEqualGUID(g, gb));
}

TEST_F(Values, NullReadsAndNullParameters)
{
    CADOCOMMAND cmd;
    cmd.Create();
    CADOPARAMETER p;
    cmd.CreateNullParameter(ADO_VARCHAR, p, "t");
    EXPECT_EQ(p.GetSize(), 1);
    cmd.CreateNullParameter(ADO_CURRENCY, p, "x");
    EXPECT_EQ(p.GetSize(), 0);
    cmd.CreateOutParameter(ADO_NUMERIC, 8, p, "o");
    EXPECT_EQ(p.GetType(), ADO_DOUBLE);
    EXPECT_EQ(p.GetDirection(), ADO_PARAM_OUTPUT);

    Insert("t", [](CADOCOMMAND& c, CADOPARAMETER& q) { c.CreateNullParameter(ADO_VARCHAR, q, "t"); });
    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("SELECT * FROM v", ADO_KIND_TEXT, &rows), 0);
    CADOFIELDS fields = rows.GetFields();
    short s = 1;
    int32_t l = 1;
    double d = 1;
    unsigned short pd = 1;
    int32_t ld = 1;
    fields.GetItemByName("s").GetShort(&s);
    fields.GetItemByName("l").GetLong(&l);
    fields.GetItemByName("d").GetDouble(&d);
    fields.GetItemByName("dt").GetPackedDate(&pd);
    fields.GetItemByName("dt").GetLongDate(&ld);
    EXPECT_EQ(s | l | pd | ld, 0);
    EXPECT_EQ(d, 0.0);
    char text[8] = "xxxxxxx";
    fields.GetItemByName("t").GetText(text, sizeof text);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(text[1], 'x') << "a single zero byte";
    EXPECT_TRUE(fields.GetItemByName("t").IsNull());
    GUID g;
    std::memset(&g, 0xAA, sizeof g);
    fields.GetItemByName("g").GetGuid(&g);
    EXPECT_TRUE(IsEqualGUID(g, GUID_NULL));
    int32_t b = 0;
    EXPECT_THROW(fields.GetItemByName("f").GetBool(&b), GXCore::FAILINFO) << "a boolean NULL fails";
    Exec("UPDATE v SET f = true");
    ASSERT_EQ(m_conn.Execute("SELECT f FROM v", ADO_KIND_TEXT, &rows), 0);
    rows.GetFields().GetItem(0).GetBool(&b);
    EXPECT_EQ(b, 1);
}

TEST_F(Values, NumericReadsTruncateTowardZero)
{
    struct {
        const char* value;
        int32_t truncated;
    } cases[] = {{"12345.99", 12345}, {"-7.5", -7}, {"0.99", 0}};
    for (const auto& c : cases) {
        std::string sql = std::string("SELECT ") + c.value + "::numeric(12,2) AS n";
        CADORECORDSET rows;
        ASSERT_EQ(m_conn.Execute(sql.c_str(), ADO_KIND_TEXT, &rows), 0);
        CADOFIELD f = rows.GetFields().GetItem(0);
        EXPECT_EQ(f.GetType(), ADO_NUMERIC);
        int32_t v = 99;
        f.GetNumericLong(&v);
        EXPECT_EQ(v, c.truncated) << c.value;
    }
}

TEST_F(Values, ColumnTypesReadAsAdoNumbers)
{
    Exec("CREATE TABLE k (a smallint, b integer, c double precision, d numeric(5,1), e timestamp, f char(3), "
         "g varchar(7), h bytea, i uuid)");
    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("SELECT * FROM k", ADO_KIND_TEXT, &rows), 0);
    EXPECT_EQ(rows.IsOpenFlag(), 1);
    EXPECT_TRUE(rows.IsEOF() && rows.IsBOF());
    CADOFIELDS fields = rows.GetFields();
    const short want[] = {2, 3, 5, 131, 135, 129, 200, 204, 72};
    ASSERT_EQ(GetCollectionCount(fields), 9);
    for (short i = 0; i < 9; ++i) EXPECT_EQ(fields.GetItem(i).GetType(), want[i]) << i;
    EXPECT_EQ(fields.GetItem(6).GetDefinedSize(), 7);
    char name[2];
    fields.GetItem(0).GetName(name, sizeof name);
    EXPECT_STREQ(name, "a");
    EXPECT_THROW(fields.GetItemByName("zz"), GXCore::FAILINFO);
}

TEST_F(Values, ValueEqualsByTheVariantRules)
{
    Exec("CREATE TABLE r (id integer, b bytea, t varchar(10), n integer)");
    Exec("INSERT INTO r VALUES (1, '\\x01020304', 'ab', NULL), (2, '\\x01020304', 'ab', NULL), "
         "(3, '\\x0102030405', 'ab  ', 5), (4, '\\x01020309', 'ab', NULL)");
    CADORECORDSET a, b;
    ASSERT_EQ(m_conn.Execute("SELECT b, t, n FROM r ORDER BY id", ADO_KIND_TEXT, &a), 0);
    ASSERT_EQ(m_conn.Execute("SELECT b, t, n FROM r ORDER BY id", ADO_KIND_TEXT, &b), 0);
    CADOFIELDS fa = a.GetFields(), fb = b.GetFields();
    b.MoveNext();
    EXPECT_EQ(FindFirstDifferentField(fa, fb), -1) << "rows 1 and 2 are equal, NULLs included";
    b.MoveNext();
    CADOFIELD ba = fa.GetItem(0), bb = fb.GetItem(0);
    EXPECT_FALSE(ba.ValueEquals(bb)) << "byte lengths 4 and 5";
    CADOFIELD ta = fa.GetItem(1), tb = fb.GetItem(1);
    EXPECT_FALSE(ta.ValueEquals(tb)) << "trailing spaces differ";
    EXPECT_EQ(FindFirstDifferentField(fa, fb), 0);
    b.MoveNext();
    EXPECT_EQ(FindFirstDifferentField(fa, fb), 0) << "same length, other bytes";
}

TEST_F(Values, TheRecordsetMovesBothWays)
{
    Exec("CREATE TABLE r (id integer)");
    Exec("INSERT INTO r SELECT generate_series(1, 5)");
    CADORECORDSET rs;
    EXPECT_EQ(rs.IsOpenFlag(), 0);
    EXPECT_TRUE(rs.IsEOF()) << "an empty holder is at its end";
    rs.Create();
    rs.SetCursorLocation(3);
    ASSERT_EQ(rs.Open("SELECT id FROM r ORDER BY id", m_conn, 3, 3, 0), 0);
    EXPECT_EQ(rs.IsOpenFlag(), 1);
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.GetAbsolutePosition(), 5);
    rs.MovePrevious();
    int32_t v = 0;
    rs.GetFields().GetItem(0).GetLong(&v);
    EXPECT_EQ(v, 4);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.MoveNext(), GXCore::FAILINFO);
    rs.MoveFirst();
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.Close(), 0);
    EXPECT_EQ(rs.IsOpenFlag(), 0);
    EXPECT_NE(rs.Close(), 0) << "reported, never raised";

    ASSERT_EQ(rs.Open("SELECT id FROM r WHERE id > 9", m_conn, 3, 3, 0), 0);
    EXPECT_NO_THROW(rs.MoveFirst());
    EXPECT_NO_THROW(rs.MoveLast());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_NE(rs.Open("SELEC", m_conn, 3, 3, 0), 0);
}

TEST_F(Values, ProcedureOutputsAreTheColumnsOfItsFirstRow)
{
    Exec("CREATE FUNCTION vx_split(a integer, t text, OUT twice integer, OUT upper text) AS $$ "
         "SELECT a * 2, upper(t) $$ LANGUAGE sql");
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(m_conn);
    cmd.SetText("vx_split");
    cmd.SetKind(ADO_KIND_PROCEDURE);
    cmd.SetKind(2);
    EXPECT_EQ(cmd.GetCommandType(), 4) << "an unknown kind changes nothing";
    CADOPARAMETER a, t, twice, upper;
    cmd.CreateLongParameter(21, a, "a");
    cmd.CreateTextParameter("abc", t, "t");
    cmd.CreateOutParameter(ADO_INTEGER, 4, twice, "twice");
    cmd.CreateOutParameter(ADO_VARCHAR, 10, upper, "upper");
    CADOPARAMETERS params = cmd.GetParameters();
    for (CADOPARAMETER* p : {&a, &t, &twice, &upper}) params.Append(*p);
    ASSERT_EQ(cmd.Execute(ADO_KIND_PROCEDURE), 0);
    int32_t v = 0;
    twice.GetLong(&v);
    EXPECT_EQ(v, 42);
    char text[4];
    upper.GetText(text, sizeof text);
    EXPECT_STREQ(text, "ABC");
    EXPECT_EQ(params.Delete(9), static_cast<short>(-((ADO_E_ITEMNOTFOUND & 0xFFFF) - 0x10000) - 3000));
    EXPECT_EQ(params.Delete(0), 0);
    EXPECT_EQ(GetCollectionCount(params), 3);
}

TEST_F(Values, TextReadsStopAtTheCallersBuffer)
{
    Exec("CREATE FUNCTION vx_long(OUT t text) AS $$ SELECT repeat('y', 512) $$ LANGUAGE sql");
    Exec("CREATE FUNCTION vx_fail() RETURNS void AS $$ BEGIN RAISE EXCEPTION '%', repeat('e', 600) "
         "USING ERRCODE = 'V0006'; END $$ LANGUAGE plpgsql");
    struct GUARDED {
        char buf[256];
        char canary[16];
        GUARDED() { std::memset(this, 'C', sizeof *this); }
        bool Intact() const
        {
            for (char c : canary)
                if (c != 'C') return false;
            return true;
        }
    };
    const std::string cut(255, 'y');

    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("SELECT repeat('y', 512)", ADO_KIND_TEXT, &rows), 0);
    GUARDED g1;
    rows.GetFields().GetItem(0).GetText(g1.buf, sizeof g1.buf);
    EXPECT_EQ(std::string(g1.buf), cut);
    EXPECT_TRUE(g1.Intact());

    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(m_conn);
    cmd.SetText("vx_long");
    cmd.SetKind(ADO_KIND_PROCEDURE);
    CADOPARAMETER out;
    cmd.CreateOutParameter(ADO_VARCHAR, 255, out, "t");
    cmd.GetParameters().Append(out);
    ASSERT_EQ(cmd.Execute(ADO_KIND_PROCEDURE), 0);
    GUARDED g2;
    out.GetText(g2.buf, sizeof g2.buf);
    EXPECT_EQ(std::string(g2.buf), cut);
    EXPECT_TRUE(g2.Intact());

    ASSERT_NE(m_conn.Execute("SELECT vx_fail()", ADO_KIND_TEXT), 0);
    CADOERROR e = m_conn.GetErrors().GetItem(0);
    GUARDED g3;
    EXPECT_EQ(e.GetDescription(g3.buf, sizeof g3.buf, 0), 0);
    EXPECT_EQ(std::string(g3.buf), std::string(255, 'e')) << "the whole text, cut at the buffer";
    EXPECT_TRUE(g3.Intact());
    char big[600];
    EXPECT_EQ(e.GetDescription(big, sizeof big, 511), 0);
    EXPECT_EQ(std::string(big), std::string(511, 'e'));
}

TEST(SqlTypes, EngineAndAdoTypes)
{
    struct {
        bool companion;
        short type, length, ado;
        int32_t size;
    } cases[] = {{false, 1, 2, 2, 0},     {false, 19, 4, 3, 0},    {false, 3, 2, 135, 0},
                 {false, 14, 4, 135, 0},  {false, 4, 20, 129, 20}, {false, 5, 1, 16, 0},
                 {false, 5, 20, 128, 20}, {false, 6, 4, 131, 0},   {false, 10, 300, 129, 300},
                 {false, 11, 0, 0, 0},    {false, 15, 6, 129, 9},  {false, 16, 257, 129, 255},
                 {false, 9, 36, 129, 35}, {true, 9, 36, 128, 36}};
    for (const auto& c : cases) {
        short ado = -1;
        int32_t size = -1;
        GetAdoDataType(c.companion, c.type, c.length, &ado, &size);
        EXPECT_EQ(ado, c.ado) << c.type;
        EXPECT_EQ(size, c.size) << c.type;
    }
    struct {
        short ado;
        int32_t size;
        short type, length;
    } back[] = {{2, 0, 1, 0},   {3, 0, 2, 0},    {5, 0, 7, 0},   {131, 0, 7, 0},
                {7, 0, 3, 0},   {135, 0, 3, 0},  {16, 0, 5, 1},  {129, 35, 9, 36},
                {200, 7, 9, 8}, {134, 0, 15, 0}, {204, 9, -1, 0}};
    for (const auto& c : back) {
        short type = 0, length = -1;
        GetEngineTypeFromAdo(c.ado, c.size, &type, &length);
        EXPECT_EQ(type, c.type) << c.ado;
        EXPECT_EQ(length, c.length) << c.ado;
    }
}

TEST_F(Values, ColumnValuesIntoARecordImage)
{
    CADORECORDSET rows;
    ASSERT_EQ(m_conn.Execute("SELECT 'abc'::varchar(300) AS t, 1.1::real AS r, 'xy'::char(4) AS c, "
                             "'000421203'::char(9) AS h, 'z'::varchar(20) AS s",
                             ADO_KIND_TEXT, &rows),
              0);
    CADOFIELDS f = rows.GetFields();
    unsigned char image[400];
    std::memset(image, 0xEE, sizeof image);
    CADOFIELD t = f.GetItemByName("t");
    ReadColumnValue(10, 300, t, image);
    unsigned short count = 0;
    std::memcpy(&count, image, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::memcmp(image + 2, "abc", 3), 0);
    EXPECT_EQ(image[5], 0xEE) << "no terminator";

    CADOFIELD r = f.GetItemByName("r");
    ReadColumnValue(6, 4, r, image);
    float fl = 0;
    std::memcpy(&fl, image, 4);
    EXPECT_EQ(fl, 1.1f) << "the nearest 4-byte real";

    std::memset(image, 0xEE, sizeof image);
    CADOFIELD c = f.GetItemByName("c");
    ReadColumnValue(4, 4, c, image);
    EXPECT_EQ(std::memcmp(image, "xy  ", 4), 0);
    EXPECT_EQ(image[4], 0xEE);

    CADOFIELD h = f.GetItemByName("h");
    ReadColumnValue(15, 6, h, image);
    GXTIME time;
    std::memcpy(&time, image, sizeof time);
    EXPECT_EQ(time.nHour, 42);
    EXPECT_EQ(time.nSecond, 3);

    CADOFIELD s = f.GetItemByName("s");
    ReadColumnValue(9, 21, s, image);
    EXPECT_STREQ(reinterpret_cast<char*>(image), "z");
}
