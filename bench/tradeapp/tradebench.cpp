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

#include "cial/f_article.h"
#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradestate/databases.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

namespace {

using Clock = std::chrono::steady_clock;

short CALLBACK QuietEngine(short, short, short, short, int32_t, short, uint32_t)
{
    return 0;
}

std::string ExeFolder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    *std::strrchr(exe, '\\') = 0;
    return exe;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The company with its items, made once.
bool MakeCompany(const std::string& cial, const std::string& cpta, long items)
{
    if (FileExist(cial.c_str()) && FileExist(cpta.c_str())) return true;
    HMODULE resources = LoadLibraryA((ExeFolder() + "\\traderes.dll").c_str());
    if (!resources || ResModuleListInit() != 0 || ResModuleAdd(GetModuleHandleA(nullptr)) != 0 ||
        ResModuleAdd(resources) != 0 || GxToolkitInit(GetModuleHandleA(nullptr)) != 0 ||
        VX_Init(&QuietEngine, 100, "tradebench", VX_INTF_VERSION) != 0)
        return false;
    const auto start = Clock::now();
    // Room for the items: about 300 bytes each with their index entries.
    const uint32_t size = static_cast<uint32_t>(400 * 1024 + items * 300);
    bool made =
        CreateCommercialFile(cial.c_str(), size, 1) &&
        CreateCptaDatabaseWith(cpta.c_str(), 400, CptaDefaultInitValues(DateToday(nullptr, nullptr), 1));
    if (made) {
        made = OpenCommercialBase(cial.c_str(), 1, CommercialDatabase(), nullptr, nullptr, 0) &&
               OpenCptaDatabaseLogin(cpta.c_str(), 1, AccountingDatabase(), nullptr, nullptr, 0);
        if (made) {
            char full[260] = {};
            FileGetFullPathStr(cpta.c_str(), full);
            LinkCptaDatabase(full);
            try {
                for (long i = 0; i < items; ++i) {
                    CIAL::CFARTICLE item(&CommercialDatabase());
                    char ref[19], name[40];
                    std::snprintf(ref, sizeof ref, "ART%07ld", i);
                    std::snprintf(name, sizeof name, "Article de banc %ld", i);
                    item.SetAR_Ref(ref);
                    item.SetAR_Design(name);
                    item.Write(); // a new record: inserted
                }
            } catch (...) {
                made = false;
            }
        }
        CloseBaseQuietly(AccountingDatabase());
        CloseBaseQuietly(CommercialDatabase());
    }
    VX_End();
    GxToolkitDone();
    ResModuleListFree();
    FreeLibrary(resources);
    if (made) std::printf("company of %ld items made in %.0f ms\n", items, Ms(Clock::now() - start));
    return made;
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
    if (!MakeCompany(cial, cpta, items)) {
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
