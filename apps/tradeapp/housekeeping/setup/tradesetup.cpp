// tradesetup: what scripts/run.sh asks before and around tradeapp.
//
//   tradesetup create COMMERCIAL ACCOUNTING
//       Creates what the company lacks: the commercial database (400 KB,
//       filled with its defaults), the accounting database (400 KB, its
//       defaults, today's year as the first fiscal year, account lengths
//       open), then links the two. An existing pair is left as it is.
//   tradesetup shoot PNG [SECONDS]
//       Waits for tradeapp's main window to show a company (its title is
//       text 2019), saves it as a PNG, asks it to close (WM_CLOSE) and
//       waits until it is gone. Prints the PNG's path.
//
// Exit code 0 on success, 1 on failure (the reason on standard error).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtest/shot.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr int32_t kCompanyKb = 400;
constexpr unsigned short IDS_APPNAME = 2000;

short CALLBACK QuietEngine(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The engine, the toolkit and the resource module for the creation.
struct SESSION {
    HMODULE resources = nullptr;
    bool engine = false, toolkit = false;
    bool Start()
    {
        char exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        resources = LoadLibraryA((Folder(exe) + "\\traderes.dll").c_str());
        if (!resources) return false;
        if (ResModuleListInit() != 0 || ResModuleAdd(GetModuleHandleA(nullptr)) != 0 ||
            ResModuleAdd(resources) != 0)
            return false;
        const short started = GxToolkitInit(GetModuleHandleA(nullptr));
        toolkit = started == 0;
        const short init = VX_Init(&QuietEngine, 100, "tradesetup", VX_INTF_VERSION);
        engine = init == 0;
        if (!toolkit || !engine) std::fprintf(stderr, "tradesetup: toolkit %d, engine %d\n", started, init);
        return toolkit && engine;
    }
    ~SESSION()
    {
        if (engine) VX_End();
        if (toolkit) GxToolkitDone();
        ResModuleListFree();
        if (resources) FreeLibrary(resources);
    }
};

int Create(const std::string& cial, const std::string& cpta)
{
    const bool haveCial = FileExist(cial.c_str()) != 0, haveCpta = FileExist(cpta.c_str()) != 0;
    if (haveCial && haveCpta) {
        std::printf("company already there: %s\n", cial.c_str());
        return 0;
    }
    SESSION session;
    if (!session.Start()) {
        std::fprintf(stderr, "tradesetup: the engine or the resource module did not start\n");
        return 1;
    }
    CreateDirectoryA(Folder(cial).c_str(), nullptr);
    CreateDirectoryA(Folder(cpta).c_str(), nullptr);
    if (!haveCial && !CreateCommercialFile(cial.c_str(), kCompanyKb * 1024, 1)) {
        std::fprintf(stderr, "tradesetup: the commercial file could not be created\n");
        return 1;
    }
    const CPTAINITVALUES values = CptaDefaultInitValues(DateToday(nullptr, nullptr), 1);
    if (!haveCpta && !CreateCptaDatabaseWith(cpta.c_str(), kCompanyKb, values)) {
        std::fprintf(stderr, "tradesetup: the accounting file could not be created\n");
        if (!haveCial) FileDelete(cial.c_str());
        return 1;
    }
    // The two files opened on the program's objects and linked both ways.
    const short mode = CompanyOpenMode(InstallationFlags, false);
    const int linked = OpenCommercialBase(cial.c_str(), mode, CommercialDatabase(), nullptr, nullptr, 0) &&
                       OpenCptaDatabaseLogin(cpta.c_str(), mode, AccountingDatabase(), nullptr, nullptr, 0);
    if (linked) {
        char full[260] = {};
        if (FileGetFullPathStr(cpta.c_str(), full) != 0) std::strncpy(full, cpta.c_str(), sizeof full - 1);
        LinkCptaDatabase(full);
    }
    CloseBaseQuietly(AccountingDatabase());
    CloseBaseQuietly(CommercialDatabase());
    if (!linked) {
        std::fprintf(stderr, "tradesetup: the files could not be linked\n");
        return 1;
    }
    std::printf("company %s: %s and %s\n", haveCial ? "completed" : "created", cial.c_str(), cpta.c_str());
    return 0;
}

// The main window, once its title names a company.
HWND WaitForCompanyWindow(const char* className, DWORD seconds)
{
    const DWORD end = GetTickCount() + seconds * 1000;
    while (GetTickCount() < end) {
        HWND w = FindWindowA(className, nullptr);
        char title[512] = {};
        if (w && IsWindowVisible(w) && GetWindowTextA(w, title, sizeof title) && std::strstr(title, " - "))
            return w;
        Sleep(100);
    }
    return nullptr;
}

bool SavePng(HWND w, const std::string& path)
{
    SetForegroundWindow(w);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(500); // the bars and the desk paint after the frame
    RECT r = {};
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> dib(static_cast<size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, height, dib.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &dib[static_cast<size_t>(y) * stride + x * 3];
            uint8_t* q = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    const std::vector<uint8_t> png = gxtest::EncodePng(width, height, rgb);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written;
}

int Shoot(const std::string& png, DWORD seconds)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    HMODULE resources =
        LoadLibraryExA((Folder(exe) + "\\traderes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char className[256] = "Gestion commerciale";
    if (resources) {
        LoadStringA(resources, IDS_APPNAME, className, sizeof className);
        FreeLibrary(resources);
    }
    HWND w = WaitForCompanyWindow(className, seconds);
    if (!w) {
        std::fprintf(stderr, "tradesetup: no main window showing a company within %lu s\n", seconds);
        return 1;
    }
    char title[512] = {};
    GetWindowTextA(w, title, sizeof title);
    const bool saved = SavePng(w, png);
    PostMessageA(w, WM_CLOSE, 0, 0);
    const DWORD end = GetTickCount() + seconds * 1000;
    while (IsWindow(w) && GetTickCount() < end) Sleep(100);
    if (!saved) {
        std::fprintf(stderr, "tradesetup: the screenshot could not be written to %s\n", png.c_str());
        return 1;
    }
    if (IsWindow(w)) {
        std::fprintf(stderr, "tradesetup: the main window did not close\n");
        return 1;
    }
    std::printf("main window \"%s\" saved to %s\n", title, png.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "create" && argc == 4) return Create(argv[2], argv[3]);
    if (verb == "shoot" && (argc == 3 || argc == 4))
        return Shoot(argv[2], argc == 4 ? static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)) : 60);
    std::fprintf(stderr, "usage: tradesetup create COMMERCIAL ACCOUNTING | shoot PNG [SECONDS]\n");
    return 2;
}
