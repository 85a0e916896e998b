// C API: the replication number and identifier of a base, its names, and the
// SQL exports that a local base refuses.
#include "gxcore/failinfo.h"
#include "intf_test_util.h"
#include "vodex/intf/sql.h"

using namespace intftest;

namespace {

class ReplApi : public CENGINE {
protected:
    short base = -1;
    std::string path = BasePath("replapi.vdb");
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(path), 0);
        ASSERT_EQ(OpenBase(path, 1, &base), 0);
    }
    void Reopen()
    {
        ASSERT_EQ(VX_Ferme(base), 0);
        ASSERT_EQ(OpenBase(path, 1, &base), 0);
    }
};

GUID Guid(uint8_t seed)
{
    GUID g;
    for (size_t i = 0; i < sizeof g; ++i) reinterpret_cast<uint8_t*>(&g)[i] = uint8_t(seed + i);
    return g;
}

} // namespace

TEST_F(ReplApi, StampAndGuidSurviveReopen)
{
    uint32_t stamp = 99;
    ASSERT_EQ(VX_GetBaseReplication(base, &stamp), 0);
    EXPECT_EQ(stamp, 0u);
    ASSERT_EQ(VX_BaseReplicate(base), 0);
    ASSERT_EQ(VX_BaseReplicate(base), 0);
    ASSERT_EQ(VX_GetBaseReplication(base, &stamp), 0);
    EXPECT_EQ(stamp, 2u);
    ASSERT_EQ(VX_SetBaseReplication(base, 41), 0);
    ASSERT_EQ(VX_BaseReplicate(base), 0);

    GUID created = {}, zero = {};
    ASSERT_EQ(VX_GetBaseGUID(base, &created), 0);
    EXPECT_NE(std::memcmp(&created, &zero, sizeof zero), 0) << "a base gets a GUID at creation";
    const GUID g = Guid(0x10);
    ASSERT_EQ(VX_SetBaseGUID(base, &g), 0);

    Reopen();
    ASSERT_EQ(VX_GetBaseReplication(base, &stamp), 0);
    EXPECT_EQ(stamp, 42u);
    GUID read = {};
    ASSERT_EQ(VX_GetBaseGUID(base, &read), 0);
    EXPECT_EQ(std::memcmp(&read, &g, sizeof g), 0);
}

TEST_F(ReplApi, MissingArgumentsAndClosedBases)
{
    EXPECT_EQ(VX_GetBaseReplication(base, nullptr), -2430);
    EXPECT_EQ(VX_SetBaseGUID(base, nullptr), -2430);
    EXPECT_EQ(VX_GetBaseGUID(base, nullptr), -2430);
    const short closed = short(base == 29 ? 28 : 29);
    uint32_t stamp = 0;
    EXPECT_EQ(VX_GetBaseReplication(closed, &stamp), -2013);
    EXPECT_EQ(VX_BaseReplicate(closed), -2013);
}

TEST_F(ReplApi, NamesOfTheBase)
{
    char name[VXFILE_MAXPATH] = {};
    ASSERT_EQ(VX_GetBaseName(base, name), 0);
    EXPECT_STREQ(name, "replapi.vdb");
    tagPATHREF full = {};
    ASSERT_EQ(VX_GetBaseFullName(base, &full), 0);
    EXPECT_EQ(FileEqualName(full.szPath, path.c_str()), 1) << full.szPath;
    HINSTANCE module = nullptr;
    short resId = 0;
    ASSERT_EQ(VX_GetBaseResId(base, &module, &resId), 0);
    EXPECT_EQ(module, Self());
    EXPECT_EQ(resId, SET_ID);
    EXPECT_EQ(VX_GetBaseResId(base, nullptr, nullptr), 0) << "each output only when given";
}

TEST_F(ReplApi, SqlExportsOnALocalBase)
{
    VodexSQL::CVXCONNECTION connection;
    EXPECT_EQ(VX_SqlGetConnection(base, &connection), -2430);
    short code = 0;
    try {
        connection.CreateCommand();
    } catch (const GXCore::FAILINFO& f) {
        code = f.GetErreur();
    }
    EXPECT_EQ(code, -2013) << "the connection is left unbound";

    VodexSQL::CVXCOMMAND command;
    VodexCore::tagDEFSSINDEX parts[1] = {};
    short index = 0, file = 0, numbers[16] = {};
    EXPECT_EQ(VX_SqlNewIndex(base, F_ARTICLE, 0, parts, &command, &index), -2430);
    EXPECT_EQ(VX_SqlNewIndex(base, 7, 0, parts, &command, &index), -2426);
    VodexCore::tagDEFSQLFIELD fields[1] = {};
    VodexCore::tagDEFFILEINDEX indexes[17] = {};
    struct {
        short count, code;
    } const newFiles[] = {{0, -2430}, {17, -2430}, {1, -2430}, {16, -2430}};
    for (const auto& c : newFiles)
        EXPECT_EQ(VX_SqlNewFile(base, 1, fields, c.count, indexes, &command, numbers, &file), c.code)
            << c.count;

    char text[256] = "keep";
    struct {
        short number, fileCode, indexCode;
    } const names[] = {
        {0, -2430, -2430},             // a file and an index of the base: not temporary
        {7, -2426, -2374},             // beyond the description
        {short(0xFFFF), -2426, -2374}, // temporary numbers not in use
    };
    for (const auto& c : names) {
        EXPECT_EQ(VX_SqlGetFileName(base, c.number, text), c.fileCode) << c.number;
        EXPECT_EQ(VX_SqlGetIndexName(base, c.number, text), c.indexCode) << c.number;
    }
    EXPECT_STREQ(text, "keep");

    short type = 9;
    ASSERT_EQ(VX_SqlGetDatabaseType(base, &type), 0);
    EXPECT_EQ(type, 0);
    ASSERT_EQ(VX_SqlGetServeur(base, text), 0);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "keep");
    ASSERT_EQ(VX_SqlGetDatabase(base, text), 0);
    EXPECT_STREQ(text, "");
}
