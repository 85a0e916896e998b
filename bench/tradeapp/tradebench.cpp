// tradebench: how long tradeapp takes to start on a company of 100,000
// items (from the process's creation to its main window showing the
// company) and to end cleanly (from WM_CLOSE to the process's exit).
//
//   tradebench [FOLDER] [RUNS] [ITEMS]
//
// The company is made once in FOLDER (default bench_company beside the
// current folder): the commercial and accounting files created and linked
// by the program's own code, then ITEMS items (default 100000) written
// through the record classes. Each run starts tradeapp.exe (beside this
// program) on the two files; the figures are the median and the least of
// RUNS runs (default 5), in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "benchcompany.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct RUN {
    double ready = -1, exit = -1;
};

HWND CompanyWindow(DWORD process)
{
    struct FIND {
        DWORD process;
        HWND found;
    } f{process, nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<FIND*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char title[512] = {};
            if (pid == f->process && IsWindowVisible(w) && GetWindowTextA(w, title, sizeof title) &&
                std::strstr(title, " - ")) {
                f->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

RUN RunOnce(const std::string& cial, const std::string& cpta)
{
    RUN r;
    std::string line =
        "\"" + ExeFolder() + "\\tradeapp.exe\" \"" + cial + "\" \"" + cpta + "\" \"-u<Administrateur>\"";
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const auto start = Clock::now();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return r;
    HWND main = nullptr;
    while (!main && Ms(Clock::now() - start) < 60000) {
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        main = CompanyWindow(pi.dwProcessId);
        if (!main) Sleep(2);
    }
    if (main) {
        r.ready = Ms(Clock::now() - start);
        const auto closing = Clock::now();
        PostMessageA(main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) r.exit = Ms(Clock::now() - closing);
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return r;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "bench_company";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const long items = argc > 3 ? std::atol(argv[3]) : 100000;
    CreateDirectoryA(folder.c_str(), nullptr);
    char full[MAX_PATH] = {};
    GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr);
    const std::string cial = std::string(full) + "\\Societe.vdr", cpta = std::string(full) + "\\Compta.qcx";
    if (!MakeCompany(cial, cpta, items, false)) {
        std::fprintf(stderr, "tradebench: the company could not be made in %s\n", full);
        return 1;
    }
    std::vector<double> ready, exit;
    for (int i = 0; i < runs; ++i) {
        const RUN r = RunOnce(cial, cpta);
        if (r.ready < 0 || r.exit < 0) {
            std::fprintf(stderr, "tradebench: run %d: tradeapp did not show the company or did not end\n",
                         i + 1);
            return 1;
        }
        std::printf("run %d: main window ready %.0f ms, clean exit %.0f ms\n", i + 1, r.ready, r.exit);
        ready.push_back(r.ready);
        exit.push_back(r.exit);
    }
    std::printf(
        "company of %ld items, %d runs: main window ready median %.0f ms (least %.0f), clean exit median "
        "%.0f ms (least %.0f)\n",
        items, runs, Median(ready), *std::min_element(ready.begin(), ready.end()), Median(exit),
        *std::min_element(exit.begin(), exit.end()));
    return 0;
}
