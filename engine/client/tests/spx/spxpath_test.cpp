// The connect steps of the SPX back-end on the stand-ins' bindery: the path
// as the server knows it, the file server's and engine server's addresses,
// the login name.
#include <cstring>

#include "spx/netware.h"
#include "vodex/client/spxconn.h"

using namespace VodexCore::VodexClient;

namespace {

std::vector<uint8_t> Bytes(const SPXADDRESS& a)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&a),
                                reinterpret_cast<const uint8_t*>(&a) + 12);
}

class SpxPath : public ::testing::Test {
protected:
    void SetUp() override { spxtest::SetNetWare(spxtest::Bindery(0x3344)); }
};

} // namespace

TEST_F(SpxPath, PathBecomesTheVolumeAndDirectoryOfTheServer)
{
    const struct {
        const char *path, *rewritten;
    } cases[] = {
        {"\\\\fs1\\sys\\bases\\firm.vdr", "SYS:bases\\"},
        {"\\\\fs1\\sys\\firm.vdr", "SYS:"},
        {"\\\\FS1\\VOL1\\a\\b\\c.vdr", "VOL1:a\\b\\"},
        {"F:/bases/sub/firm.vdr", "SYS:bases\\sub\\"},
        {"F:\\firm.vdr", "SYS:"},
    };
    for (const auto& c : cases) {
        uint32_t handle = 0;
        ASSERT_EQ(0, NetGetConnectionHandle(c.path, &handle)) << c.path;
        char path[260] = {};
        std::strcpy(path, c.path);
        SPXADDRESS a = {};
        EXPECT_EQ(0, NetGetFileServerAddress(handle, path, &a)) << c.path;
        EXPECT_STREQ(c.rewritten, path) << c.path;
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x04, 0x51}), Bytes(a)) << c.path;
    }
}

TEST_F(SpxPath, PathOnNoNetWareVolumeIsNotServedHere)
{
    for (const char* path :
         {"C:\\bases\\firm.vdr", "\\\\other\\sys\\firm.vdr", "\\\\fs1\\nowhere\\firm.vdr", "firm.vdr"}) {
        uint32_t handle = 0;
        EXPECT_EQ(1, NetGetConnectionHandle(path, &handle)) << path;
    }
}

TEST_F(SpxPath, EngineServerOnTheFileServersNodeIsTakenWithItsOwnSocket)
{
    SPXADDRESS a = {{0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, {0x04, 0x51}};
    ASSERT_EQ(0, NetFindEngineServer(1, SPX_ENGINESERVERTYPE, &a));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x33, 0x44}), Bytes(a));
    // No object on that node: the scan's end is the answer.
    SPXADDRESS none = {{0, 0, 0, 1}, {0, 0, 0, 0, 0, 5}, {0, 0}};
    EXPECT_EQ(short(SPXRESULT_NOSUCHOBJECT), NetFindEngineServer(1, SPX_ENGINESERVERTYPE, &none));
}

TEST_F(SpxPath, LoginNameIsCutToThirtyThreeCharacters)
{
    char name[34];
    std::memset(name, 'x', sizeof name);
    uint16_t number = 0;
    ASSERT_EQ(0, NetGetLoginName(1, &number, name));
    EXPECT_EQ(7, number);
    EXPECT_STREQ("JDUPONT", name);
    const std::string longName(40, 'L');
    spxtest::SetNetWare(spxtest::Bindery(1).substr(0, spxtest::Bindery(1).find("login")) + "login FS1 9 " +
                        longName + "\n");
    ASSERT_EQ(0, NetGetLoginName(1, &number, name));
    EXPECT_EQ(std::string(33, 'L'), name);
}
