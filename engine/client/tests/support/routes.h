// The ways the served suites (suites/) reach a base: opened locally, or
// served by the wire test server over TCP/IP, the engine's pipe or SPX on
// the NetWare stand-ins. Each test program instantiates the suites with the
// routes it can take: the SPX one only where the stand-ins are on its path.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/engine.h"
#include "support/peer.h"
#include "vxwiretest/vxwiretest.h"

namespace clienttest {

enum class ROUTE { LOCAL, TCP, PIPE, SPX };

// The back-end number that opens a base reached by the route.
short AccesOf(ROUTE route);
// The route's name, also the suffix of its tests' names.
const char* NameOf(ROUTE route);
std::string RouteName(const ::testing::TestParamInfo<ROUTE>& info);

// A fresh base of a set (`count` articles for the test set) where the
// route's server finds it, that server started (none for LOCAL), and the
// other routes' servers out of reach. For SPX the base lies on volume SYS
// of FS1 and the stand-ins' bindery names the server's SPX door.
class CROUTEDBASE {
public:
    CROUTEDBASE(ROUTE route, const std::string& name, int count, short set = SET_ID);
    ~CROUTEDBASE();
    CROUTEDBASE(const CROUTEDBASE&) = delete;
    CROUTEDBASE& operator=(const CROUTEDBASE&) = delete;
    // False when the server did not start.
    bool Ready() const { return m_ready; }
    // The path a client opens.
    const std::string& Path() const { return m_path; }
    // The server's SPX door, 0 without one.
    uint16_t SpxPort() const { return m_server.SpxPort(); }
    // Stops the server; what arrived.
    VxWire::WIRELOG Stop() { return m_server.Stop(); }

private:
    VxWireTest::CWIRESERVER m_server;
    std::unique_ptr<CPORTSETTING> m_port;
    std::string m_path;
    bool m_ready = false;
};

// Started engine, recorded messages cleared; ended again after the test.
class RoutedTest : public ::testing::TestWithParam<ROUTE> {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The suites of suites/, instantiated by each program with its routes.
class Served : public RoutedTest {};
class Stations : public RoutedTest {};

} // namespace clienttest
