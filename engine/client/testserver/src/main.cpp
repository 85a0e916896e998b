// vxwireserver.exe: the wire test server of the client back-ends' tests
// (never installed). See README.md beside this folder's CMakeLists.txt.
//
//   vxwireserver --script FILE | --serve [--root DIR]
//                --log FILE --port N [--pipe NAME] [--pipe-instances N]
//                [--ready EVENT] [--stop EVENT]
//
// It listens on 127.0.0.1:N and on the pipe, sets the ready event once both
// take clients, and runs until the stop event is set. Exit code: 0, or 1
// when a script's expectation was not met, 2 on a bad command line.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
                        "[--pipe NAME] [--pipe-instances N] [--ready EVENT] [--stop EVENT]\n");
        return 2;
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 2;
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
        return 2;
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
    HANDLE stop = a.stop.empty() ? nullptr : OpenEventA(SYNCHRONIZE, FALSE, a.stop.c_str());
    if (stop)
        WaitForSingleObject(stop, INFINITE);
    else
        Sleep(INFINITE);
    // The connections' threads end with the process: nothing is kept.
    fflush(nullptr);
    ExitProcess(scripted && !scripted->Ok() ? 1 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    return GXCore::Boundary(3, [&] { return Run(argc, argv); });
}
