// tradeapp's application module: the one object that carries the program's
// life, on the module base of windowed programs, whose Run fixes the order.
//
// Start-up, in order (the base's own steps in parentheses):
//  1. Run: the resource module traderes.dll joins the resource search, then
//     (the module's name, text 2000; Init: toolkit, OLE, locale pictures).
//  2. PreInit: database toolkit, field dictionary "VAKO", file-API names,
//     selection windows, deferred-print queue, trace window, window file
//     registrations, user report list (first id 36625), ScheduledRunFlag.
//  3. (StartPrint: the print engine is not built: nothing.) InitPreferences.
//  4. (Accelerators 2000; the single-instance test unless ScheduledRunFlag;)
//     RegisterMainClass, CreateMainWindow, InitMainMenu (menu 2000).
//  5. InitEngine: VX_Init with EngineCallback and twice the "Cache" setting.
//  6. (Command table 2008;) InitSettings: the bar state; (shown unless
//     ScheduledRunFlag;) InitToolBars: fifteen bars and the outlook bar.
//  7. InitLast (InitCommands): PruneMenus, menu checks, database commands
//     disabled, RegisterWindows, EnableMenus(0).
//  8. Start: creator "VAKO", timer 2010, AppRefreshMenus, menu ellipses.
//  9. (ShowMainWindow: message 1034 with the command line;) the loop,
//     skipped while ScheduledRunFlag is set.
// Shutdown: Quit -> CanQuit; then preferences and bar state saved
// (ExitPreferences, ExitSettings); CloseData; End; (Terminate).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/module.h"
#include "gxmod/modulegui.h"
#include "tradestate/installation.h" // ScheduledRunFlag

// Texts and resources of the module.
enum : short {
    IDS_APPNAME = 2000,    // module title, main window class, accelerators
    IDS_STARTTITLE = 2001, // title of start-up and engine messages
    IDS_MAINTITLE = 2005,  // main window title
    IDS_ENGINEAPPL = 2014, // application name given to the engine
    IDS_HELPFILE = 2092,   // help file name
    IDS_DOCFOLDER = 2153,  // the online documentation: its folder and file
    IDS_DOCFILE = 2154,
    IDS_PRODUCT = 2164,     // product name of the file utility API
    IDS_MAKER = 2165,       // maker's name of the file utility API
    IDS_WORKSPACE = 2200,   // workspace file name
    IDS_WAITMESSAGE = 2607, // the engine's wait message
    IDS_PROGRAMKEY = 5770,  // "Software\Quor\Vendora\13.01"
    IDS_ENGINEKEY = 868,    // "Software\Quor\Vodex"
    IDS_ENGINECACHE = 869,  // "Cache"
    IDI_MAIN = 1000,        // the main window's icon
    IDM_MAIN = 2000,        // the main menu
    IDR_COMMANDS = 2008,    // the command table
    IDR_OUTLOOK = 2331,     // the outlook bar's descriptor
    IDMT_SHELL = 2001,      // the shell's message table
    kTimerPoll = 2010,      // engine polling
    kTimerCommunication = 2002,
};

class CVAKOMODULE : public RAZOdiz::CMODULEGUI, public GXCore::CSINGLETON<CVAKOMODULE> {
public:
    static constexpr int kToolBarCount = 15;

    CVAKOMODULE();
    ~CVAKOMODULE() override;

    int Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) override;
    void PreInit() override;
    void Start() override;
    void End() override;
    void CloseData() override;
    int CanQuit() override;
    short GetErrorTitleId() override { return IDS_STARTTITLE; }
    short GetCommandTableId() override { return IDR_COMMANDS; }
    short GetAcceleratorId() override { return IDS_APPNAME; }
    short GetClassNameId() override { return IDS_APPNAME; }
    void InitPreferences() override;
    void ExitPreferences() override;
    void InitSettings() override;
    void ExitSettings() override;
    void InitMainMenu() override;
    void InitToolBars() override;
    void InitLast() override;
    void RegisterMainClass() override;
    HWND CreateMainWindow() override;
    void InitEngine() override;
    void MessageLoop() override;

    HWND ToolBar(int index) const
    {
        return index >= 0 && index < kToolBarCount ? m_toolBars[index] : nullptr;
    }
    // Message 1174 from the dock bars' context command.
    void OnBarRequest(WPARAM wp, LPARAM lp);
    // The cache size given to VX_Init: twice the "Cache" setting, 100 without it.
    static short EngineCacheSize() noexcept;
    // True when a command line asks for a scheduled run ("-t", any case).
    static bool IsScheduledCommandLine(const char* commandLine) noexcept;

private:
    HWND m_toolBars[kToolBarCount] = {};
    HMODULE m_resources = nullptr;
    bool m_engineStarted = false;
    bool m_preInitDone = false;
};

// The module, created on the first call.
CVAKOMODULE* VakoGetModule();
