/* Stand-in companion program of the launch tests: writes the arguments it
   received, one per line, to the file that the variable
   TRADESHELL_COMPANION_OUT names, and ends. */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show)
{
    (void)instance;
    (void)previous;
    (void)cmdLine;
    (void)show;
    wchar_t out[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"TRADESHELL_COMPANION_OUT", out, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 2;
    /* Written under another name first: the test sees the whole file or none. */
    wchar_t partial[MAX_PATH + 8];
    _snwprintf(partial, MAX_PATH + 8, L"%ls.part", out);
    FILE* f = _wfopen(partial, L"wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) fprintf(f, "%ls\n", argv[i]);
    fclose(f);
    LocalFree(argv);
    return MoveFileExW(partial, out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
