// Trigger and constraint names of the test set's tables.
#include <string>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/sql/sqlnames.h"

using namespace VodexCore::VodexRel;
using namespace SqlSets;

namespace {

class Names : public Started {
protected:
    void SetUp() override { ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0); }
    SQLDESCRIPTION desc;
};

constexpr int32_t kCial = 0x4349414C; // "CIAL"
constexpr int32_t kCpta = 0x43505441; // "CPTA"

} // namespace

TEST_F(Names, TriggersOfFilesAndVracs)
{
    const struct {
        SQLTRIGGERKIND kind;
        short n;
        const char* name;
    } cases[] = {
        {SQLTRIG_ENGINE_INSERT, 0, "TG_VXINS_F_CLIENT"}, {SQLTRIG_ENGINE_UPDATE, 1, "TG_VXUPD_F_LIGNE"},
        {SQLTRIG_ENGINE_DELETE, 0, "TG_VXDEL_F_CLIENT"}, {SQLTRIG_VRAC_UPDATE, 1, "TG_VXUPD_P_TAUX"},
        {SQLTRIG_VRAC_DELETE, 0, "TG_VXDEL_P_SOCIETE"},  {SQLTRIG_APPL_INSERT, 0, "TG_INS_F_CLIENT"},
        {SQLTRIG_APPL_UPDATE, 1, "TG_UPD_F_LIGNE"},      {SQLTRIG_APPL_DELETE, 1, "TG_DEL_F_LIGNE"},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(GXCore::Boundary([&] { name = GetTriggerName(desc, c.kind, c.n); }), 0);
        EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(GXCore::Boundary([&] { GetTriggerName(desc, SQLTRIG_ENGINE_INSERT, 2); }), -2426);
}

TEST_F(Names, ConstraintsAndForeignKeysTowardAnotherType)
{
    EXPECT_EQ(GetUniqueConstraintName(desc, 0, "CODE"), "UKA_F_CLIENT_CODE");
    EXPECT_EQ(TypeText(kCpta), "CPTA");
    // The same type never shortens the table name.
    const std::string c40(40, 'k');
    EXPECT_EQ(GetForeignKeyName(desc, 0, kCial, kCial, c40.c_str()), "FKA_F_CLIENT_" + c40);
    EXPECT_EQ(GetForeignKeyName(desc, 1, kCial, kCpta, "COMPTE"), "FKA_CPTAF_LIGNE_COMPTE");
    // "FKA__", 4, 8 and 50: the table keeps 5 characters, the name 64.
    const std::string c50(50, 'k');
    const std::string name = GetForeignKeyName(desc, 0, kCial, kCpta, c50.c_str());
    EXPECT_EQ(name, "FKA_CPTAF_CLI_" + c50);
    EXPECT_EQ(name.size(), 64u);
}
