/* Child program of the execution tests: exits with the code given as its
   first argument; with a second argument, writes its arguments into that
   file, one per line, so the test sees what the shell passed. */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show)
{
    (void)instance;
    (void)previous;
    (void)cmdLine;
    (void)show;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 255;
    if (argc >= 3) {
        FILE* f = _wfopen(argv[2], L"wb");
        if (f) {
            for (int i = 1; i < argc; ++i) fprintf(f, "%ls\n", argv[i]);
            fclose(f);
        }
    }
    return _wtoi(argv[1]);
}
