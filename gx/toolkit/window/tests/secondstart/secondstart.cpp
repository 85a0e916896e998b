// A second start of the test program: hands its command line to the test
// process's shown frame. Exit code 1 when start-up would go on, 0 when the
// command line was handed over (or handing it failed).
#include <windows.h>

#include "gxtk/window/appstart.h"

int main()
{
    char program[MAX_PATH];
    const char* rest = CmdLineNextToken(GetCommandLineA(), program, sizeof program);
    return AppSingleInstance("GxTestFrame", rest) ? 1 : 0;
}
