// The database of a base: its name, the connection text, and its creation
// and removal on the cluster.
#include <string>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "vodex/sql/sqldatabase.h"

using namespace VodexCore::VodexRel;

TEST(SqlDatabase, NameFromTheBasePath)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Data\\Shop.vdr", "SHOP"},
        {"Shop", "SHOP"},
        {"C:\\a.b\\Shop.old.vdr", "SHOP.OLD"},
        {"/srv/bases/z.vdr", "Z"},
        {"C:Compta.vdr", "COMPTA"},
        {"\\\\srv\\part\\Cial2024.Vdr", "CIAL2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetDatabaseName(c.path), c.name) << c.path;
}

TEST(SqlDatabase, ConnectionTextNamesTheDataSourceAndTheDatabase)
{
    EXPECT_EQ(FormatConnectionString("vxtest", "SHOP"), "DSN=vxtest;Database=SHOP");
    for (const char* bad : {"SHOP;UID=other", "A=B", "{X}", ""}) {
        GXCore::FAILINFO f;
        EXPECT_NE(GXCore::Boundary(f, [&] { FormatConnectionString("vxtest", bad); }), 0) << bad;
    }
}

TEST(SqlDatabase, CreatedWhenMissingThenOpenedThenDropped)
{
    const std::string dsn = sqltest::DataSource();
    for (std::string name : {"VXD" + std::to_string(GetCurrentProcessId()),
                             std::string("O'VXD") + std::to_string(GetCurrentProcessId())}) {
        SCOPED_TRACE(name);
        CADOCONNECTION c;
        bool created = false;
        ASSERT_EQ(GXCore::Boundary([&] { created = CreateDatabaseIfMissing(c, dsn.c_str(), name.c_str()); }),
                  0);
        EXPECT_TRUE(created);
        CADORECORDSET rows;
        ASSERT_EQ(c.Execute("SELECT current_database()", ADO_KIND_TEXT, &rows), 0);
        char text[128];
        rows.GetFields().GetItem(0).GetText(text, sizeof text);
        EXPECT_EQ(std::string(text), name);
        // The second time it exists: opened only.
        ASSERT_EQ(GXCore::Boundary([&] { created = CreateDatabaseIfMissing(c, dsn.c_str(), name.c_str()); }),
                  0);
        EXPECT_FALSE(created);
        EXPECT_EQ(DropDatabase(c, name.c_str()), 0);
        EXPECT_NE(DropDatabase(c, name.c_str()), 0) << "dropped already";
        c.Close();
    }
}
