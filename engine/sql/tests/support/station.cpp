// The test's side of another station.
#include "station.h"

#include "peerfiles.h"

namespace sqltest {

STATION::STATION(const std::string& path)
    : m_path(path), m_process(StartPeer("SqlStationPeer.*", kStationVar, path))
{
}

STATION::~STATION()
{
    if (!m_process) return;
    Ask("quit");
    EndPeer(m_process);
    for (int i = 1; i <= m_n; ++i)
        for (const char* k : {".c", ".a"}) DeleteFileA((m_path + k + std::to_string(i)).c_str());
}

std::string STATION::Ask(const std::string& command)
{
    ++m_n;
    Put(m_path + ".c" + std::to_string(m_n), command);
    std::string answer = ReadWhenThere(m_path + ".a" + std::to_string(m_n));
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

} // namespace sqltest
