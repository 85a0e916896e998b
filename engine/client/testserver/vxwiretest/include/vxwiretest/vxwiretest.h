// Test fixture of the client back-ends: runs the wire test server
// (vxwireserver.exe, beside the test program) on 127.0.0.1 and a named pipe,
// hands it a script or lets it serve local bases, and reads back what
// arrived.
//
//   VxWireTest::CSCRIPT s;
//   s.Expect(1).Reply(1, 0, {7}).Expect(3).Reply(3, -2705).Close();
//   VxWireTest::CWIRESERVER srv;
//   ASSERT_TRUE(srv.StartScripted(s));
//   ... the client connects to srv.Port() or srv.PipeName() ...
//   VxWire::WIRELOG log = srv.Stop();
//   EXPECT_EQ(log.Count(42), 1u);
//
// A test program links vxwiretest and depends on the vxwireserver target so
// that the server is built beside it. The server keeps no state across
// runs. The default pipe name is the one the pipe back-end connects to for
// a local base (\\.\PIPE\Vodex\Server): a test program using it holds the
// ctest resource lock "vodex_pipe", since one wineserver serves all the
// tests running at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "vxwiretest/script.h"
#include "vxwiretest/wirecodec.h"

namespace VxWireTest {

using VxWire::BYTES;
using VxWire::WIRELOG;
using VxWire::WIREVALUE;

extern const char* const DEFAULT_PIPE; // \\.\PIPE\Vodex\Server

// A TCP port of 127.0.0.1 free at the time of the call.
uint16_t FreePort();
// A pipe name of this process's own (\\.\PIPE\Vodex\Test<pid>-<n>).
std::string UniquePipeName();

class CSCRIPT {
public:
    CSCRIPT& Accept();
    CSCRIPT& Expect(uint16_t op);
    CSCRIPT& Expect(uint16_t op, const BYTES& payload);
    // Bytes written in one write.
    CSCRIPT& Send(const BYTES& bytes);
    // A reply record: the status, then the opcode's reply fields (VxWire::MakeReply).
    CSCRIPT& Reply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values = {});
    // The same record written in pieces: cut after each of the given offsets.
    CSCRIPT& SendSplit(const BYTES& bytes, const std::vector<size_t>& cuts, int delayMs = 0);
    // The reply to an open request with the description stream of the local
    // base at `path` (a Windows path), as the serving mode sends it.
    CSCRIPT& OpenReply(const std::string& path, uint16_t mode = 0);
    CSCRIPT& Delay(int ms);
    CSCRIPT& Close();
    // The connect exchange most scripts start with: expect 1, answer user.
    CSCRIPT& Connect(uint16_t user = 1);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

struct SERVEROPTIONS {
    std::string pipe = DEFAULT_PIPE; // empty: no pipe
    uint16_t port = 0;               // 0: a free port
    int pipeInstances = 0;           // 0: unlimited
    std::string root;                // serving: folder of paths without a drive
};

class CWIRESERVER {
public:
    CWIRESERVER() = default;
    ~CWIRESERVER();
    CWIRESERVER(const CWIRESERVER&) = delete;
    CWIRESERVER& operator=(const CWIRESERVER&) = delete;

    // Starts the server and returns once it listens; false when it could not.
    bool StartScripted(const CSCRIPT& script, const SERVEROPTIONS& opts = {});
    bool StartServing(const SERVEROPTIONS& opts = {});

    uint16_t Port() const { return m_port; }
    const std::string& PipeName() const { return m_pipe; }

    // What arrived so far.
    WIRELOG Log() const;
    // Waits until the script ran to its end and its last connection closed.
    bool WaitDone(DWORD ms = 20000) const;
    // Waits until what arrived satisfies `until` (e.g. a request came).
    bool WaitFor(const std::function<bool(const WIRELOG&)>& until, DWORD ms = 20000) const;
    // Stops the server (a no-op when not started) and returns what arrived.
    WIRELOG Stop();
    // The server's exit code after Stop (0: every expectation met).
    DWORD ExitCode() const { return m_exit; }

private:
    bool Start(const std::string& mode, const SERVEROPTIONS& opts, const std::string& script);
    bool Launch(const std::string& mode, const SERVEROPTIONS& opts, const std::string& script,
                DWORD* exitCode);

    HANDLE m_process = nullptr;
    HANDLE m_stop = nullptr;
    uint16_t m_port = 0;
    std::string m_pipe;
    std::string m_dir; // the run's files (script, log)
    DWORD m_exit = 0;
};

} // namespace VxWireTest
