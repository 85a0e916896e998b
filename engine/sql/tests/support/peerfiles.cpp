// Files between the test and its peer process.
#include "peerfiles.h"

#include <fstream>
#include <sstream>

namespace sqltest {

std::string ReadWhenThere(const std::string& path, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;) {
        std::ifstream in(path);
        std::stringstream text;
        if (in && (text << in.rdbuf()) && text.str().find('\n') != std::string::npos) return text.str();
        if (GetTickCount() - start > timeout) return "timeout";
        Sleep(50);
    }
}

void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path + ".tmp") << text << "\n";
    MoveFileExA((path + ".tmp").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

HANDLE StartPeer(const char* filter, const char* var, const std::string& value)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=" + filter;
    SetEnvironmentVariableA(var, value.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    BOOL ok = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(var, nullptr);
    if (!ok) return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

DWORD EndPeer(HANDLE peer, DWORD timeout)
{
    DWORD exit = 1;
    if (WaitForSingleObject(peer, timeout) == WAIT_OBJECT_0) GetExitCodeProcess(peer, &exit);
    CloseHandle(peer);
    return exit;
}

} // namespace sqltest
