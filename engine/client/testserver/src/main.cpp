// vxwireserver.exe: the wire test server of the client back-ends' tests
// (never installed). See README.md beside this folder's CMakeLists.txt.
//
//   vxwireserver --script FILE | --serve [--root DIR]
//                --log FILE --port N [--pipe NAME] [--pipe-instances N]
//                [--ready EVENT] [--stop EVENT] [--parent PID]
//
// It listens on 127.0.0.1:N and on the pipe, sets the ready event once both
// take clients, and runs until the stop event is set or the parent process
// (the test that started it) ends. Exit code: 0; 1 when a script's
// expectation was not met; 2 on a bad command line; 3 when the port is taken.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "descstream.h"
#include "gxcore/boundary.h"
#include "listener.h"
#include "scripted.h"
#include "serving.h"

using namespace VxWire;

namespace {

struct ARGS {
    std::string script, log, pipe, ready, stop, root;
    bool serve = false;
    int port = -1;
    DWORD parent = 0;
    int instances = 0;
};

bool ParseArgs(int argc, char** argv, ARGS& a)
{
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--serve") {
            a.serve = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (k == "--script")
            a.script = v;
        else if (k == "--log")
            a.log = v;
        else if (k == "--pipe")
            a.pipe = v;
        else if (k == "--ready")
            a.ready = v;
        else if (k == "--stop")
            a.stop = v;
        else if (k == "--root")
            a.root = v;
        else if (k == "--port")
            a.port = atoi(v.c_str());
        else if (k == "--pipe-instances")
            a.instances = atoi(v.c_str());
        else if (k == "--parent")
            a.parent = DWORD(strtoul(v.c_str(), nullptr, 10));
        else
            return false;
    }
    return a.serve != !a.script.empty() && !a.log.empty() && a.port > 0 && a.port < 65536;
}

std::string ReadText(const std::string& path)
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

int Run(int argc, char** argv)
{
    ARGS a;
    if (!ParseArgs(argc, argv, a)) {
        fprintf(stderr, "usage: vxwireserver --script FILE | --serve [--root DIR] --log FILE --port N "
                        "[--pipe NAME] [--pipe-instances N] [--ready EVENT] [--stop EVENT] [--parent PID]\n");
        return 2;
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 2;
    StartLocalEngine();
    static CSERVERLOG log;
    if (!log.Open(a.log)) return 2;

    std::unique_ptr<CSCRIPTED> scripted;
    std::unique_ptr<CSERVING> serving;
    CONNHANDLER handler;
    if (a.serve) {
        serving.reset(new CSERVING(log, a.root));
        handler = [&](std::unique_ptr<CWIRECONN> c) { serving->Arrive(std::move(c)); };
    } else {
        std::vector<SCRIPTSTEP> steps;
        int bad = 0;
        if (!ParseScript(ReadText(a.script), steps, &bad)) {
            fprintf(stderr, "vxwireserver: script line %d is not a step\n", bad);
            return 2;
        }
        scripted.reset(new CSCRIPTED(log, std::move(steps)));
        handler = [&](std::unique_ptr<CWIRECONN> c) { scripted->Arrive(std::move(c)); };
    }

    static CLISTENER* listener = nullptr;
    listener = new CLISTENER(log, handler); // lives as long as the process
    if (!listener->ListenTcp(uint16_t(a.port))) {
        fprintf(stderr, "vxwireserver: port %d is taken\n", a.port);
        return 3;
    }
    if (!a.pipe.empty() && !listener->ListenPipe(a.pipe, a.instances)) {
        fprintf(stderr, "vxwireserver: pipe %s cannot be made\n", a.pipe.c_str());
        return 2;
    }
    if (scripted) StartThread([&] { scripted->Run(); });

    if (!a.ready.empty()) {
        HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, a.ready.c_str());
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    }
    std::vector<HANDLE> ends;
    if (!a.stop.empty()) ends.push_back(OpenEventA(SYNCHRONIZE, FALSE, a.stop.c_str()));
    if (a.parent) ends.push_back(OpenProcess(SYNCHRONIZE, FALSE, a.parent));
    ends.erase(std::remove(ends.begin(), ends.end(), nullptr), ends.end());
    if (ends.empty())
        Sleep(INFINITE);
    else
        WaitForMultipleObjects(DWORD(ends.size()), ends.data(), FALSE, INFINITE);
    // The connections' threads end with the process: nothing is kept, and
    // the bases are closed first.
    if (serving) serving->Shutdown();
    fflush(nullptr);
    ExitProcess(scripted && !scripted->Ok() ? 1 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    return GXCore::Boundary(4, [&] { return Run(argc, argv); });
}
