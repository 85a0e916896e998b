// tradeapp's entry point: the application module runs the program.
#include <windows.h>

#include "tradeshell/companyhooks.h"
#include "tradeshell/module.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    InstallCompanyHooks();
    return VakoGetModule()->Run(instance, previous, commandLine, show);
}
