// The test server's fixture (vxwiretest.h): scripts, start and stop of
// vxwireserver.exe, its record read back.
#include "vxwiretest/vxwiretest.h"

#include <atomic>
#include <cstdio>

#include <winsock2.h>

namespace VxWireTest {

const char* const DEFAULT_PIPE = "\\\\.\\PIPE\\Vodex\\Server";

namespace {

std::atomic<int> g_runs{0};

constexpr DWORD PORT_TAKEN = 3; // the server's exit code when its port is taken

std::string ReadFileText(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

std::string ServerPath()
{
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir(self, n);
    dir.erase(dir.find_last_of("\\/") + 1);
    return dir + "vxwireserver.exe";
}

std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

} // namespace

uint16_t FreePort()
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 0;
    uint16_t port = 0;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s != INVALID_SOCKET) {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof a;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        closesocket(s);
    }
    WSACleanup();
    return port;
}

std::string UniquePipeName()
{
    return "\\\\.\\PIPE\\Vodex\\Test" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++g_runs);
}

// ---- scripts ------------------------------------------------------------------------

CSCRIPT& CSCRIPT::Accept()
{
    m_text += "accept\n";
    return *this;
}

CSCRIPT& CSCRIPT::Expect(uint16_t op)
{
    m_text += "expect " + std::to_string(op) + "\n";
    return *this;
}

CSCRIPT& CSCRIPT::Expect(uint16_t op, const BYTES& payload)
{
    m_text += "expect " + std::to_string(op) + " " + (payload.empty() ? "-" : VxWire::ToHex(payload)) + "\n";
    return *this;
}

CSCRIPT& CSCRIPT::Send(const BYTES& bytes)
{
    m_text += "send " + VxWire::ToHex(bytes) + "\n";
    return *this;
}

CSCRIPT& CSCRIPT::Reply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values)
{
    return Send(VxWire::MakeReply(op, status, values));
}

CSCRIPT& CSCRIPT::SendSplit(const BYTES& bytes, const std::vector<size_t>& cuts, int delayMs)
{
    size_t from = 0;
    for (size_t cut : cuts) {
        if (cut <= from || cut >= bytes.size()) continue;
        Send(BYTES(bytes.begin() + long(from), bytes.begin() + long(cut)));
        if (delayMs) Delay(delayMs);
        from = cut;
    }
    return Send(BYTES(bytes.begin() + long(from), bytes.end()));
}

CSCRIPT& CSCRIPT::OpenReply(const std::string& path, uint16_t mode)
{
    m_text += "open " + std::to_string(mode) + " " + path + "\n";
    return *this;
}

CSCRIPT& CSCRIPT::Delay(int ms)
{
    m_text += "delay " + std::to_string(ms) + "\n";
    return *this;
}

CSCRIPT& CSCRIPT::Close()
{
    m_text += "close\n";
    return *this;
}

CSCRIPT& CSCRIPT::Connect(uint16_t user)
{
    return Expect(VxWire::OP_CONNECT).Reply(VxWire::OP_CONNECT, 0, {user});
}

// ---- the server ---------------------------------------------------------------------

CWIRESERVER::~CWIRESERVER()
{
    Stop();
}

bool CWIRESERVER::StartScripted(const CSCRIPT& script, const SERVEROPTIONS& opts)
{
    return Start("--script", opts, script.Text());
}

bool CWIRESERVER::StartServing(const SERVEROPTIONS& opts)
{
    return Start("--serve", opts, std::string());
}

bool CWIRESERVER::Start(const std::string& mode, const SERVEROPTIONS& opts, const std::string& script)
{
    // A free port may be taken by another test before the server binds it:
    // then another one is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        DWORD code = 0;
        if (Launch(mode, opts, script, &code)) return true;
        if (opts.port || code != PORT_TAKEN) return false;
    }
    return false;
}

bool CWIRESERVER::Launch(const std::string& mode, const SERVEROPTIONS& opts, const std::string& script,
                         DWORD* exitCode)
{
    Stop();
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    int run = ++g_runs;
    m_dir = std::string(tmp) + "vxwire" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(run);
    CreateDirectoryA(m_dir.c_str(), nullptr);
    DeleteFileA((m_dir + "\\log.txt").c_str());
    m_port = opts.port ? opts.port : FreePort();
    m_pipe = opts.pipe;
    m_exit = 0;

    std::string cmd = Quote(ServerPath());
    if (mode == "--script") {
        if (!WriteFileText(m_dir + "\\script.txt", script)) return false;
        cmd += " --script " + Quote(m_dir + "\\script.txt");
    } else {
        cmd += " --serve";
        if (!opts.root.empty()) cmd += " --root " + Quote(opts.root);
    }
    cmd += " --log " + Quote(m_dir + "\\log.txt") + " --port " + std::to_string(m_port);
    if (!m_pipe.empty()) cmd += " --pipe " + Quote(m_pipe);
    if (opts.pipeInstances > 0) cmd += " --pipe-instances " + std::to_string(opts.pipeInstances);
    std::string ready = "VxWireReady" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(run);
    std::string stop = "VxWireStop" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(run);
    cmd += " --ready " + ready + " --stop " + stop + " --parent " + std::to_string(GetCurrentProcessId());

    HANDLE readyEvent = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    if (!readyEvent) return false;
    m_stop = CreateEventA(nullptr, TRUE, FALSE, stop.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    if (!m_stop ||
        !CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(readyEvent);
        if (m_stop) CloseHandle(m_stop);
        m_stop = nullptr;
        return false;
    }
    CloseHandle(pi.hThread);
    m_process = pi.hProcess;
    HANDLE both[2] = {readyEvent, m_process};
    DWORD w = WaitForMultipleObjects(2, both, FALSE, 20000);
    CloseHandle(readyEvent);
    if (w == WAIT_OBJECT_0) return true;
    Stop();
    *exitCode = m_exit;
    return false;
}

WIRELOG CWIRESERVER::Log() const
{
    return VxWire::ParseWireLog(ReadFileText(m_dir + "\\log.txt"));
}

bool CWIRESERVER::WaitDone(DWORD ms) const
{
    return WaitFor([](const WIRELOG& log) { return log.done; }, ms);
}

bool CWIRESERVER::WaitFor(const std::function<bool(const WIRELOG&)>& until, DWORD ms) const
{
    DWORD start = GetTickCount();
    for (;;) {
        if (until(Log())) return true;
        if (GetTickCount() - start >= ms) return false;
        Sleep(20);
    }
}

WIRELOG CWIRESERVER::Stop()
{
    if (!m_process) return m_dir.empty() ? WIRELOG() : Log();
    SetEvent(m_stop);
    if (WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(m_process, 99);
        WaitForSingleObject(m_process, 5000);
    }
    GetExitCodeProcess(m_process, &m_exit);
    CloseHandle(m_process);
    CloseHandle(m_stop);
    m_process = m_stop = nullptr;
    return Log();
}

} // namespace VxWireTest
