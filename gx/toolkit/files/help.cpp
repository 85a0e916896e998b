// Help file requests and the on-line manual (see help.h).
#include "gxtk/files/help.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

// HTML Help's commands (htmlhelp.h).
enum : UINT {
    HH_DISPLAY_TOPIC = 0x0000,
    HH_DISPLAY_INDEX = 0x0002,
    HH_HELP_CONTEXT = 0x000F,
    HH_INITIALIZE = 0x001C,
    HH_UNINITIALIZE = 0x001D,
    HH_PRETRANSLATEMESSAGE = 0x00FD,
};

// Loaded on first use: most runs never ask for help.
HWND WINAPI SystemHtmlHelp(HWND owner, LPCSTR file, UINT command, DWORD_PTR data)
{
    using Proc = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    static Proc proc = [] {
        HMODULE m = LoadLibraryA("hhctrl.ocx");
        return m ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(m, "HtmlHelpA"))) : nullptr;
    }();
    return proc ? proc(owner, file, command, data) : nullptr;
}

short SystemOpenDocument(const char* extension, const char* path)
{
    char quoted[MAX_PATH + 3];
    snprintf(quoted, sizeof quoted, "\"%s\"", path);
    return FileExecuteApplAndWait(extension, quoted, 0, nullptr, static_cast<const char*>(nullptr));
}

const HELPCALLS SystemCalls{SystemHtmlHelp, WinHelpA, SystemOpenDocument};
HELPCALLS Calls = SystemCalls;

char File[MAX_PATH] = "";
bool Html = false;
DWORD Cookie = 0;
char Manual[MAX_PATH] = "";

DWORD HtmlAnswer(HWND window)
{
    return window ? 0 : 1;
}

DWORD WinAnswer(BOOL ok)
{
    return ok ? 0 : GetLastError();
}

void Append(char* path, const char* part)
{
    size_t n = strlen(path);
    if (n && path[n - 1] != '\\' && n + 1 < MAX_PATH) strcat(path, "\\");
    strncat(path, part, MAX_PATH - strlen(path) - 1);
}

} // namespace

void HelpSetCalls(const HELPCALLS* calls) noexcept
{
    Calls = calls ? *calls : SystemCalls;
}

void HelpSetFile(const char* file) noexcept
{
    snprintf(File, sizeof File, "%s", file ? file : "");
    const char* dot = strrchr(File, '.');
    Html = dot && _stricmp(dot + 1, "chm") == 0;
    if (Html) Calls.htmlHelp(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&Cookie));
}

void HelpDone() noexcept
{
    if (Html) Calls.htmlHelp(nullptr, nullptr, HH_UNINITIALIZE, Cookie);
    Html = false;
    Cookie = 0;
}

DWORD HelpContents() noexcept
{
    HWND main = ModGetMainWindow();
    if (Html) return HtmlAnswer(Calls.htmlHelp(main, File, HH_DISPLAY_TOPIC, 0));
    return WinAnswer(Calls.winHelp(main, File, HELP_FINDER, 0));
}

DWORD HelpIndex() noexcept
{
    HWND main = ModGetMainWindow();
    if (Html) return HtmlAnswer(Calls.htmlHelp(main, File, HH_DISPLAY_INDEX, 0));
    return WinAnswer(Calls.winHelp(main, File, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>("")));
}

DWORD HelpContext(DWORD contextId) noexcept
{
    HWND main = ModGetMainWindow();
    if (Html) return HtmlAnswer(Calls.htmlHelp(main, File, HH_HELP_CONTEXT, contextId));
    return WinAnswer(Calls.winHelp(main, File, HELP_CONTEXT, contextId));
}

void HelpOnInfo(const HELPINFO* info) noexcept
{
    if (info && info->dwContextId)
        HelpContext(static_cast<DWORD>(info->dwContextId));
    else
        HelpIndex();
}

BOOL HelpPreTranslate(MSG* msg) noexcept
{
    if (!Html) return FALSE;
    return Calls.htmlHelp(nullptr, nullptr, HH_PRETRANSLATEMESSAGE, reinterpret_cast<DWORD_PTR>(msg)) !=
           nullptr;
}

int ManualSetPath(const char* subFolder, const char* fileName) noexcept
{
    Manual[0] = '\0';
    int found = SettingsGetDocFolder(Manual);
    if (!found) Manual[0] = '\0';
    Append(Manual, subFolder ? subFolder : "");
    Append(Manual, fileName ? fileName : "");
    return found;
}

short ManualOpen() noexcept
{
    if (!Manual[0] || !FileExist(Manual)) {
        char title[kResTextSize], filter[kResTextSize];
        OPENDLG request{};
        request.templateId = IDD_FILEOPEN;
        request.title = ResGetString(IDS_MANUALTITLE, title);
        request.filter = ResGetString(IDS_MANUALFILTER, filter);
        const char* name = strrchr(Manual, '\\');
        snprintf(request.path, sizeof request.path, "%s", name ? name + 1 : Manual);
        int answer = FileDlgOpen(&request);
        if (answer != 1) return answer < 0 ? GXERR_NOMEMORY : 1;
        snprintf(Manual, sizeof Manual, "%s", request.path);
    }
    char extension[MAX_PATH] = "";
    FileGetExtension(Manual, extension);
    return Calls.openDocument(extension, Manual);
}
