// The module of a windowed program: one singleton per program, derived by
// the application, that fixes the order of start-up, loop and shutdown.
//
// Invariants:
//  1. Run deletes the module before it returns, whatever happened; the
//     entry point then returns ModExitCode.
//  2. A failure in a start-up step undoes exactly the steps already done,
//     in reverse: Init undoes its own (main window, StopPrint, End); Run
//     adds BeforeExit when shown, CloseData when started, and StopPrint,
//     End and Terminate when initialised.
//  3. The toolkit is stopped only by Terminate: a failed Init leaves it
//     running until the process ends.
//  4. Everything runs on the thread that called Run.
//  5. The exit handler (Abort: at process exit, or when the session ends)
//     runs the exit hooks at most once, each through the boundary. Under
//     Run it never deletes the module: Run does, once its loop returns,
//     and then runs no exit step of its own.
#pragma once

#include <windows.h>

#include "gxcore/module.h"

// Exit code of the program: the failure's code, or the WM_QUIT parameter.
extern int ModExitCode;

namespace RAZOdiz {

class CMODULEGUI : public GXCore::CMODULE, public GXCore::CMODULERES {
public:
    CMODULEGUI();
    ~CMODULEGUI() override;

    int Quit() override;
    void Abort() override;
    void Init() override;
    virtual void ShowMainWindow();
    int Terminate() override;
    void BeforeExit() override {}
    int Exit() override;
    virtual int Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
    virtual short GetErrorTitleId() { return 10; }
    virtual short GetCommandTableId() { return 0; }
    virtual short GetWindowMenuId() { return 0; }
    virtual short GetAcceleratorId() { return 0; }
    virtual short GetClassNameId() = 0;
    virtual void InitPreferences() {}
    virtual void InitSettings() {}
    virtual void InitEarly() {}
    virtual void ExitPreferences() {}
    virtual void ExitSettings() {}
    virtual void ExitLate() {}
    virtual void InitLibraries() {}
    virtual void InitServices() {}
    virtual void InitMainMenu() {}
    virtual void InitToolBars() {}
    virtual void InitLast() {}
    virtual void RegisterMainClass() = 0;
    virtual HWND CreateMainWindow() = 0;
    virtual void InitEngine() {}
    virtual void StartPrint() {}
    virtual void StopPrint() {}
    virtual void DestroyMainWindow();
    virtual void MessageLoop();
    virtual BOOL GetMessage(MSG* msg);
    virtual void DispatchMessage(MSG* msg);
    virtual void OleInit();
    virtual void OleTerm();

    // Resource modules go to the toolkit's resource search; a failing code
    // is thrown.
    void AddResourceModule(HINSTANCE module) override;
    void RemoveResourceModule(HINSTANCE module) override;

    // The program's instance: in the module, the toolkit and the search.
    void SetInstance(HINSTANCE instance);
    void SetMainWindow(HWND window);
    HWND GetMainWindow() const { return m_mainWindow; }
    const char* GetCmdLine() const { return m_commandLine; }
    const char* GetMainClassName() const { return m_className; }
    int GetShowCommand() const { return m_show; }

    static CMODULEGUI* GetModuleGUI() { return dynamic_cast<CMODULEGUI*>(GXCore::CMODULE::GetModule()); }

    int ModNoInterface = 0;
    int ModQuitting = 0;

protected:
    int m_oleInitialised = 0;
    const char* m_commandLine = nullptr;
    HWND m_mainWindow = nullptr;
    int m_show = 0;
    char m_className[256] = "";

private:
    void PassCommandLineFiles();

    bool m_inRun = false;    // Run deletes the module
    bool m_exitDone = false; // the exit handler ran the exit hooks
};

} // namespace RAZOdiz
