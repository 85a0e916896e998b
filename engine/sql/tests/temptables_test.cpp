// Temporary files and indexes as session tables on the cluster.
#include <cstring>
#include <string>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqltemptables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

VodexCore::tagDEFSQLFIELD Field(const char* name, uint16_t type, uint16_t len)
{
    VodexCore::tagDEFSQLFIELD f = {};
    f.nType = type;
    f.nLen = len;
    std::strncpy(f.szName, name, sizeof f.szName - 1);
    return f;
}

class TempTables : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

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

    // Columns of a session table, in order.
    std::string Columns(const char* table)
    {
        const std::string sql =
            std::string("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                        "information_schema.columns WHERE table_name = lower('") +
            table + "')";
        return Scalar(sql.c_str());
    }
    std::string Indexes(const char* table)
    {
        const std::string sql =
            std::string("SELECT count(*) FROM pg_catalog.pg_indexes WHERE tablename = lower('") + table +
            "')";
        return Scalar(sql.c_str());
    }

    SQLDESCRIPTION desc;
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_F(TempTables, AnIndexOverAFileKeepsItsKeysAndTheMarksInATableOfItsOwn)
{
    Exec("INSERT INTO F_CLIENT (CL_Num, CL_Compte, CL_Rang) VALUES ('C1', '411', 3), ('C2', '401', 9), "
         "('C3', '4010', 1), ('C4', '401', 2)");
    SQLTEMPOBJECTS temp(desc);
    // The account (a text read through its companion) and the rank, then a
    // part whose type no column of its place has.
    const VodexCore::tagDEFSSINDEX parts[] = {{53, 14, 7}, {190, 4, 2}, {186, 2, 1}};
    short slot = -1;
    ASSERT_EQ(temp.TmpIndexCreate(m_conn, 3, true, 0, 3, parts, &slot, sink), 0) << shown.back();
    EXPECT_EQ(Columns("INDEX3"), "cl_compte,vxcl_compte,cl_rang,champs3,vxmarqorig,vxmarq");
    EXPECT_EQ(Indexes("INDEX3"), "3") << "the primary key, the key and the marks";
    EXPECT_TRUE(temp.Indexes()[size_t(slot)].bInMarkOrder);

    ASSERT_EQ(GXCore::Boundary([&] { temp.FillTmpIndex(m_conn, slot, sink); }), 0) << shown.back();
    // Account order: "4010" before "401" (the "z" after each), equal ones by rank.
    EXPECT_EQ(Scalar("SELECT string_agg(vxMarqOrig::text, ',' ORDER BY vxMarq) FROM INDEX3"), "3,4,2,1");

    unsigned char image[498] = {};
    std::strcpy(reinterpret_cast<char*>(image) + 53, "5");
    int32_t rang = 7;
    std::memcpy(image + 190, &rang, 4);
    ASSERT_EQ(GXCore::Boundary([&] {
                  temp.AddToTmpIndex(m_conn, slot, nullptr, 2, sink);
                  temp.AddToTmpIndex(m_conn, slot, image, 77, sink);
              }),
              0)
        << shown.back();
    EXPECT_FALSE(temp.Indexes()[size_t(slot)].bInMarkOrder);
    EXPECT_EQ(
        Scalar("SELECT string_agg(vxMarqOrig || ':' || CL_Compte || ':' || CL_Rang, ',' ORDER BY vxMarq) "
               "FROM INDEX3 WHERE vxMarq > 4"),
        "2:401:9,77:5:7");

    // Entries whose records went are stepped over in the walk's direction.
    Exec("DELETE FROM F_CLIENT WHERE vxMarq IN (4, 2)");
    const struct {
        short kind;
        int32_t from;
        bool found;
        int32_t mark;
        short rc;
    } walks[] = {{12, 4, true, 1, 0},    {10, 3, true, 3, 0},      {11, 2, true, 3, 0}, {9, 4, true, 3, 0},
                 {12, 77, false, 77, 0}, {17, 4, false, 4, -2607}, {17, 1, true, 1, 0}};
    for (const auto& w : walks) {
        int32_t mark = w.from;
        bool found = false;
        EXPECT_EQ(GXCore::Boundary([&] { found = temp.SkipGoneEntries(m_conn, slot, w.kind, &mark, sink); }),
                  w.rc)
            << w.kind << " from " << w.from;
        if (w.rc == 0) {
            EXPECT_EQ(found, w.found) << w.kind << " from " << w.from;
            EXPECT_EQ(mark, w.mark) << w.kind << " from " << w.from;
        }
    }

    ASSERT_EQ(temp.TmpIndexDispose(m_conn, slot, sink), 0);
    EXPECT_EQ(Columns("INDEX3"), "");
    EXPECT_TRUE(temp.Tables().empty());
    EXPECT_TRUE(temp.Indexes().empty());
}

TEST_F(TempTables, TemporaryFilesWithAndWithoutFields)
{
    SQLTEMPOBJECTS temp(desc);
    const VodexCore::tagDEFSQLFIELD fields[] = {Field("Code", 9, 10), Field("Valeur", 7, 8),
                                                Field("Nom", 9, 20)};
    VodexCore::tagDEFFILEINDEX byCode = {};
    byCode.nPartNb = 0;
    byCode.parts[0] = {0, 10, 0};
    short withFields = -1, withoutFields = -1, index = -1;
    ASSERT_EQ(temp.TmpFileCreate(m_conn, 3, fields, short(0x8005), 1, &byCode, 38, &withFields, sink), 0)
        << shown.back();
    // Only the keyed text gets a companion.
    EXPECT_EQ(Columns("FICHIER5"), "code,vxcode,valeur,nom,vxmarq");
    ASSERT_EQ(temp.TmpIndexCreate(m_conn, 8, false, withFields, 1, byCode.parts, &index, sink), 0)
        << shown.back();
    EXPECT_EQ(Indexes("FICHIER5"), "2") << "the primary key and the index";
    EXPECT_EQ(temp.Tables().size(), 1u);

    VodexCore::tagDEFFILEINDEX two = {};
    two.nPartNb = 1;
    two.parts[0] = {4, 8, 5};
    two.parts[1] = {12, 6, 0};
    ASSERT_EQ(temp.TmpFileCreate(m_conn, 0, nullptr, short(0x8006), 1, &two, 40, &withoutFields, sink), 0)
        << shown.back();
    EXPECT_EQ(Columns("FICHIER6"), "champs0,champs1,vxchamps1,vxtmpdata,vxmarq");

    // A field without storage leaves nothing behind.
    const VodexCore::tagDEFSQLFIELD bad[] = {Field("X", 99, 4)};
    short none = -1;
    EXPECT_EQ(temp.TmpFileCreate(m_conn, 1, bad, short(0x8007), 0, nullptr, 4, &none, sink), -2617);
    EXPECT_EQ(temp.TablesUsed(), 2);
    EXPECT_EQ(Columns("FICHIER7"), "");

    // A hole in the middle is taken again; the last slot freed shrinks the
    // table.
    ASSERT_EQ(temp.TmpIndexDispose(m_conn, index, sink), 0);
    EXPECT_EQ(Indexes("FICHIER5"), "1");
    ASSERT_EQ(temp.TmpFileDispose(m_conn, withFields, sink), 0);
    EXPECT_EQ(temp.Tables().size(), 2u);
    EXPECT_EQ(temp.TablesUsed(), 1);
    short again = -1;
    ASSERT_EQ(temp.TmpFileCreate(m_conn, 1, fields, short(0x8009), 0, nullptr, 10, &again, sink), 0);
    EXPECT_EQ(again, withFields);
    ASSERT_EQ(temp.TmpFileDispose(m_conn, withoutFields, sink), 0);
    EXPECT_EQ(temp.Tables().size(), 1u);
    ASSERT_EQ(temp.TmpFileDispose(m_conn, again, sink), 0);
    EXPECT_TRUE(temp.Tables().empty());
}
