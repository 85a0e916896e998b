// Another station of a base: this test program run again as a separate
// process (its test SqlStationPeer.AnswersTheTestsCommands), opening the base
// through its own engine object. The test asks with files "<base>.c<n>" and
// reads the answer from "<base>.a<n>"; each question waits for its answer.
#pragma once

#include <string>

#include <windows.h>

namespace sqltest {

// The other station reads the base file's path here.
constexpr const char* kStationVar = "VXSQL_STATION";

class STATION {
public:
    explicit STATION(const std::string& path);
    // Tells the station to end and waits for it.
    ~STATION();
    STATION(const STATION&) = delete;
    STATION& operator=(const STATION&) = delete;

    bool Started() const { return m_process != nullptr; }
    // The answer to one command, without its line end ("timeout" when none).
    std::string Ask(const std::string& command);

private:
    std::string m_path;
    HANDLE m_process;
    int m_n = 0;
};

} // namespace sqltest
