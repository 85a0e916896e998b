// The module of a windowed program: start-up, loop and shutdown in their
// fixed order (see modulegui.h).
#include "gxmod/modulegui.h"

#include <ole2.h>
#include <shellapi.h>

#include "gxcore/boundary.h"
#include "gxmod/olehost.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/files/help.h"
#include "gxtk/records.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/appstart.h"

int ModExitCode = 0;

namespace RAZOdiz {

using GXCore::FAILINFO;

namespace {
// An undo step must neither hide the first failure nor stop the others.
template <class F> void Undo(F&& step) noexcept
{
    GXCore::Boundary(std::forward<F>(step));
}
} // namespace

CMODULEGUI::CMODULEGUI()
{
    ModExitCode = 0;
}

CMODULEGUI::~CMODULEGUI()
{
    if (m_mainWindow && IsWindow(m_mainWindow)) DestroyWindow(m_mainWindow);
}

void CMODULEGUI::AddResourceModule(HINSTANCE module)
{
    FailOSErr(ResModuleAdd(module));
}

void CMODULEGUI::RemoveResourceModule(HINSTANCE module)
{
    FailOSErr(ResModuleRemove(module));
}

void CMODULEGUI::SetInstance(HINSTANCE instance)
{
    GxSetInstance(instance);
    CMODULERES::SetInstance(instance);
}

void CMODULEGUI::SetMainWindow(HWND window)
{
    m_mainWindow = window;
    GxSetMainWindow(window);
}

int CMODULEGUI::Run(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    m_inRun = true;
    FAILINFO fail;
    bool initDone = false, startDone = false, shown = false;
    GXCore::Boundary(fail, [&] {
        FailOSErr(ResModuleListInit());
        SetInstance(instance);
        m_commandLine = commandLine;
        m_show = show;
        ResGetString(GetClassNameId(), m_className);
        Init();
        initDone = true;
        Start();
        startDone = true;
        ShowMainWindow();
        shown = true;
        if (!ModQuitting) MessageLoop();
        // The session ended under the loop: the exit handler stopped it all.
        if (m_exitDone) return;
        ExitPreferences();
        ExitSettings();
        ExitLate();
        // Exit undoes everything itself: a failure inside it must not run
        // the same undo steps a second time.
        initDone = startDone = shown = false;
        Exit();
    });
    if (fail.GetErreur() != 0) ModExitCode = fail.GetErreur();
    if (fail.GetErreur() != 0 && !m_exitDone) {
        Undo([&] { MsgShow(GetResourceModule(), fail.GetMsg(), GetErrorTitleId()); });
        if (shown) Undo([&] { BeforeExit(); });
        if (startDone) Undo([&] { CloseData(); });
        if (initDone) {
            Undo([&] { StopPrint(); });
            Undo([&] { End(); });
            Undo([&] { Terminate(); });
        }
    }
    int code = ModExitCode;
    Undo([&] { delete this; });
    return code;
}

void CMODULEGUI::Init()
{
    bool printStarted = false, preInitDone = false;
    try {
        FailOSErr(GxToolkitInit(GetInstanceHandle()));
        OleInit();
        FailOSErr(LocaleInitPictures());
        FailOSErr(MenuPersoInit());
        PreInit();
        preInitDone = true;
        InitEarly();
        InitLibraries();
        StartPrint();
        printStarted = true;
        InitPreferences();
        if (short id = GetAcceleratorId()) OleHostInit(ResLoadAccelerators(nullptr, id));
        if (!ModNoInterface && !AppSingleInstance(m_className, m_commandLine)) Fail(1, 0);
        RegisterMainClass();
        HWND main = CreateMainWindow();
        FailNull(main);
        SetMainWindow(main);
        InitMainMenu();
        InitEngine();
        InitServices();
        if (short id = GetCommandTableId()) FailOSErr(CmdLoad(nullptr, id));
        if (short id = GetWindowMenuId()) WinListInit(id);
        InitSettings();
        if (GetCommandTableId()) CmdInitShortcuts(m_mainWindow);
        if (!ModNoInterface) {
            ShowWindow(m_mainWindow, SW_RESTORE);
            UpdateWindow(m_mainWindow);
        }
        InitToolBars();
        InitLast();
        FailOSErr(MenuPersoStart());
    } catch (...) {
        FAILINFO fail;
        GXCore::Boundary(fail, [] { throw; });
        Undo([&] { MsgShow(GetResourceModule(), fail.GetMsg(), GetErrorTitleId()); });
        Undo([&] { DestroyMainWindow(); });
        if (printStarted) Undo([&] { StopPrint(); });
        if (preInitDone) Undo([&] { End(); });
        // Shown already: Run must not show a text of its own for it.
        throw FAILINFO(fail.GetErreur(), 0);
    }
}

void CMODULEGUI::ShowMainWindow()
{
    MenuCleanupWindow(m_mainWindow);
    if (!ModNoInterface) ShowWindow(m_mainWindow, m_show);
    PassCommandLineFiles();
}

void CMODULEGUI::PassCommandLineFiles()
{
    // Failures here only cost the files of the command line.
    GXCore::Boundary([&] {
        DragAcceptFiles(m_mainWindow, TRUE);
        HDLARRAY files = m_commandLine ? CmdLineToFileList(m_commandLine) : nullptr;
        if (!files) return;
        FILELIST list{static_cast<int32_t>(HdlArrayCount(files)), files};
        if (list.count > 0) SendMessageA(m_mainWindow, GXM_OPENFILES, 0, reinterpret_cast<LPARAM>(&list));
        HdlArrayFree(files);
    });
}

int CMODULEGUI::Terminate()
{
    if (GetCommandTableId()) CmdFreeAll();
    if (GetWindowMenuId()) WinListDone();
    MenuPersoDone();
    OleHostDone();
    GxToolkitDone();
    ResModuleListFree();
    return 0;
}

int CMODULEGUI::Exit()
{
    BeforeExit();
    CloseData();
    StopPrint();
    End();
    return Terminate();
}

void CMODULEGUI::Abort()
{
    // Once: the session's end and then the process exit may both come here.
    if (!m_exitDone) {
        m_exitDone = true;
        // Exit's steps, none stopping the others, no failure leaving.
        Undo([&] { BeforeExit(); });
        Undo([&] { CloseData(); });
        Undo([&] { StopPrint(); });
        Undo([&] { End(); });
        Undo([&] { Terminate(); });
    }
    // Under Run the module is its loop's: Run deletes it when that returns.
    if (m_inRun) return;
    Undo([&] { delete this; });
}

int CMODULEGUI::Quit()
{
    if (!CanQuit()) return 0;
    ModQuitting = 1;
    DestroyMainWindow();
    PostQuitMessage(0);
    return 1;
}

void CMODULEGUI::DestroyMainWindow()
{
    if (!m_mainWindow || !IsWindow(m_mainWindow)) return;
    WNDCLASSA wc{};
    if (GetClassInfoA(GetInstanceHandle(), m_className, &wc) && !wc.lpszMenuName) {
        if (HMENU menu = GetMenu(m_mainWindow)) {
            SetMenu(m_mainWindow, nullptr);
            DestroyMenu(menu);
        }
    }
    DestroyWindow(m_mainWindow);
    SetMainWindow(nullptr);
}

void CMODULEGUI::MessageLoop()
{
    MSG msg{};
    while (GetMessage(&msg) > 0) DispatchMessage(&msg);
    if (msg.message == WM_QUIT) ModExitCode = static_cast<int>(msg.wParam);
}

BOOL CMODULEGUI::GetMessage(MSG* msg)
{
    return ::GetMessageA(msg, nullptr, 0, 0);
}

void CMODULEGUI::DispatchMessage(MSG* msg)
{
    if (HelpPreTranslate(msg)) return;
    if (AppPreTranslateMessage(m_mainWindow, msg)) return;
    TranslateMessage(msg);
    ::DispatchMessageA(msg);
}

void CMODULEGUI::OleInit()
{
    if (m_oleInitialised) return;
    HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr)) FailOLEErr(hr);
    // S_FALSE: OLE was started on this thread by someone else, who stops it.
    if (hr == S_OK) m_oleInitialised = 1;
}

void CMODULEGUI::OleTerm()
{
    if (m_oleInitialised) OleUninitialize();
    m_oleInitialised = 0;
}

} // namespace RAZOdiz
