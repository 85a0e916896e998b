// Free-field names, the base's free-field table and its loading from the
// catalogue on the cluster.
#include <cstring>
#include <string>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlfreefields.h"
#include "vodex/sql/sqlsystables.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

// The commercial set's base description, whose free-field table holds 320.
VodexCore::CDESCRIPTION CommercialBase()
{
    HRSRC r = FindResourceA(Self(), MAKEINTRESOURCEA(2000), "VDXB");
    const void* data = LockResource(LoadResource(Self(), r));
    VodexCore::CDESCRIPTION d;
    d.CreateFromResource(data, SizeofResource(Self(), r), 0x4349414C, 0x54455354, 4 * 1024 * 1024);
    return d;
}

std::string Name(const VodexCore::tagDEFAUXFIELDDESC& d)
{
    return std::string(d.szName, strnlen(d.szName, sizeof d.szName));
}

} // namespace

TEST(FreeFieldNames, ColumnSafeForms)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {{"Remise", "Remise"},
                 {"Prix net", "Prix_net"},
                 {"1.Remise", "Remise"},
                 {"D\xE9j\xE0 vu", "Dj_vu"},
                 {"_a-b", "ab"},
                 {"12 34", ""},
                 {"", ""},
                 {"x_1", "x_1"}};
    for (const auto& c : cases) {
        char out[VodexCore::VDX_AUXNAMELEN] = {};
        GetSqlAuxFieldName(c.name, out);
        EXPECT_STREQ(out, c.safe) << c.name;
    }
}

TEST(FreeFieldTable, RefusalsInTheirOrderAndPlacesAfterTheFilesFields)
{
    VodexCore::CDESCRIPTION base = CommercialBase();
    ASSERT_EQ(base.GetMaxAuxField(), 320);
    const std::string longest(31, 'n');
    const struct {
        short file;
        std::string name;
        short type, length;
        bool added;
        short position;
    } cases[] = {
        {3, "Remise", 7, 8, true, 1},
        {3, "REMISE", 7, 8, false, 0}, // the same name in the file
        {1, "Remise", 7, 8, true, 1},  // another file's
        {3, longest, 9, 10, true, 2},  // 31 characters
        {3, longest + "n", 9, 10, false, 0},
        {3, "Prix net", 7, 8, false, 0}, // its column form differs
        {3, "Prix_net", 7, 8, true, 3},
        {3, "1Remise", 7, 8, false, 0},
        {3, "VXMARQ", 2, 4, false, 0},   // a column of the back-end
        {3, "Inconnu", 99, 4, false, 0}, // no such type
        {1, "Note", 9, 30000, true, 2},
        {1, "Suite", 9, 2766, false, 0}, // the file's free data would reach 32767
        {1, "Fin", 9, 2700, true, 3},
        {-1, "Hors", 7, 8, false, 0},
    };
    for (const auto& c : cases) {
        short position = 0;
        EXPECT_EQ(AddFreeField(base, c.file, c.name.c_str(), c.type, c.length, 0x54455354, 0, &position),
                  c.added)
            << c.name;
        if (c.added) {
            EXPECT_EQ(position, c.position) << c.name;
        }
    }
    // File 1's fields come first, file 3's start moved after them.
    const auto& files = base.AuxFiles();
    const auto& fields = base.AuxFields();
    EXPECT_EQ(files[1].nFirst, 0);
    EXPECT_EQ(files[1].nCount, 3);
    EXPECT_EQ(files[3].nFirst, 3);
    EXPECT_EQ(files[3].nCount, 3);
    EXPECT_EQ(Name(fields[files[3].nFirst + 2]), "Prix_net");
    EXPECT_EQ(fields[files[3].nFirst].nCreator, 0x54455354u);

    // A full table takes no more.
    short added = 6;
    for (int i = 0; added < 320; ++i)
        if (AddFreeField(base, short(4 + i / 50), ("F" + std::to_string(i)).c_str(), 2, 4, 0, 0)) ++added;
    EXPECT_FALSE(AddFreeField(base, 3, "EnTrop", 2, 4, 0, 0));
}

class FreeFieldLoad : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

TEST_F(FreeFieldLoad, RowsOfTheBasesFilesInTheirOrderOthersLeft)
{
    SQLDESCRIPTION cial;
    ASSERT_EQ(cial.Build(Self(), 2000, kVersion), 0);
    VodexCore::CDESCRIPTION base = CommercialBase();
    const std::string article = cial.GetSqlTableName(3);
    ASSERT_EQ(GXCore::Boundary([&] { CreateSystemTables(m_conn, sink); }), 0);
    // The file's rows in any case; VX_Pos orders only within one spelling.
    const std::string rows =
        "INSERT INTO vxSysLibre (VX_File, VX_Name, VX_Pos, VX_Type, VX_Len, VX_Flag, VX_Creator) VALUES "
        "(lower('" +
        article + "'), 'Second', 2, 2, 4, 1, 'TEST'), ('F_AILLEURS', 'Perdu', 1, 2, 4, 0, NULL), ('" +
        article + "', 'Premier', 1, 7, 8, 0, NULL)";
    Exec(rows.c_str());
    ASSERT_EQ(GXCore::Boundary([&] { LoadFreeFields(m_conn, cial, base, sink); }), 0);
    const auto& f = base.AuxFiles()[3];
    ASSERT_EQ(f.nCount, 2);
    const auto& first = base.AuxFields()[f.nFirst];
    const auto& second = base.AuxFields()[f.nFirst + 1];
    EXPECT_EQ(Name(first), "Premier");
    EXPECT_EQ(first.nCreator, 0u);
    EXPECT_EQ(Name(second), "Second");
    EXPECT_EQ(second.nCreator, 0x54455354u);
    EXPECT_EQ(second.nFlags, 1);
    size_t total = 0;
    for (const auto& x : base.AuxFiles()) total += x.nCount;
    EXPECT_EQ(total, 2u);
}
