// The routes of the served suites.
#include "support/routes.h"

#include "spx/netware.h"

namespace clienttest {

short AccesOf(ROUTE route)
{
    switch (route) {
    case ROUTE::TCP:
        return 7;
    case ROUTE::PIPE:
        return 3;
    case ROUTE::SPX:
        return 4;
    case ROUTE::LOCAL:
        break;
    }
    return 1;
}

const char* NameOf(ROUTE route)
{
    switch (route) {
    case ROUTE::TCP:
        return "Tcp";
    case ROUTE::PIPE:
        return "Pipe";
    case ROUTE::SPX:
        return "Spx";
    case ROUTE::LOCAL:
        break;
    }
    return "Local";
}

std::string RouteName(const ::testing::TestParamInfo<ROUTE>& info)
{
    return NameOf(info.param);
}

CROUTEDBASE::CROUTEDBASE(ROUTE route, const std::string& name, int count, short set)
{
    VxWireTest::SERVEROPTIONS o;
    // Nobody listens on the port unless the route is TCP/IP, nor on the
    // engine's pipe unless it is the pipe.
    uint16_t port = VxWireTest::FreePort();
    if (route != ROUTE::PIPE) o.pipe = VxWireTest::UniquePipeName();
    std::string file = WorkPath(name);
    m_path = file;
    if (route == ROUTE::SPX) {
        o.root = WorkPath("spx_" + name);
        CreateDirectoryA(o.root.c_str(), nullptr);
        CreateDirectoryA((o.root + "\\SYS").c_str(), nullptr);
        file = o.root + "\\SYS\\" + name;
        m_path = "\\\\FS1\\SYS\\" + name;
        o.spx = true;
    }
    MakeBase(file, count, set);
    if (route == ROUTE::LOCAL)
        m_ready = true;
    else
        m_ready = m_server.StartServing(o);
    if (route == ROUTE::TCP) port = m_server.Port();
    if (route == ROUTE::SPX) spxtest::SetNetWare(spxtest::Bindery(m_server.SpxPort()));
    m_port = std::make_unique<CPORTSETTING>(port);
}

CROUTEDBASE::~CROUTEDBASE()
{
    m_server.Stop();
}

void RoutedTest::SetUp()
{
    EndAll();
    SetRegistryDefault(nullptr);
    Messages().clear();
    OnMessage() = nullptr;
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
}

void RoutedTest::TearDown()
{
    OnMessage() = nullptr;
    EndAll();
}

} // namespace clienttest
