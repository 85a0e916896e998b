// The module framework: one module object per program or DLL carries its
// life (start, stop, failure at start).
//
// Everything here is inline on purpose: each file (DLL or program) that
// includes it gets its own current module, start error and instance handle.
//
// Life of a DLL module (GXCORE_MODULE_DLLMAIN):
//  1. Process attach creates the module (CSINGLETON::Instance), keeps the
//     instance, registers the image with the structured-exception
//     translator and runs Init, Start, Show under the boundary.
//  2. A failure there undoes the completed steps in reverse, deletes the
//     module and keeps the code as start error: the entry point answers
//     FALSE and the loader refuses the DLL.
//  3. Process detach runs Exit (BeforeExit, CloseData, End, Terminate).
//  4. No exception ever leaves the entry point, and a detach that follows a
//     failed attach finds no module and does nothing.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

#include <windows.h>

#include "boundary.h"
#include "failinfo.h"
#include "gxcore/errcodes.h"

namespace GXCore {

class CMODULE;

namespace ModuleState {
inline CMODULE* current = nullptr; // at most one per file
inline short startError = 0;       // 0 when the last start succeeded
inline HINSTANCE instance = nullptr;
} // namespace ModuleState

// Instance handle of this file, through which its own resources load.
inline HINSTANCE GetModuleInstance()
{
    return ModuleState::instance;
}

class CMODULE {
public:
    CMODULE()
    {
        ModuleState::current = this;
        ModuleState::startError = 0;
        atexit(&CMODULE::AtExit);
    }
    virtual ~CMODULE()
    {
        if (ModuleState::current == this) ModuleState::current = nullptr;
    }
    CMODULE(const CMODULE&) = delete;
    CMODULE& operator=(const CMODULE&) = delete;

    virtual int Quit() = 0;
    virtual int CanEndSession() { return CanQuit(); }
    virtual void PreInit() {}
    virtual void Start() {}
    virtual void End() {}
    virtual void CloseData() {}
    virtual int CanQuit() { return 1; }
    virtual void Abort()
    {
        Exit();
        delete this;
    }
    virtual void Init() {}
    virtual void Show() {}
    virtual int Terminate() { return 0; }
    virtual void BeforeExit() {}
    virtual int Exit()
    {
        BeforeExit();
        CloseData();
        End();
        return Terminate();
    }

    static CMODULE* GetModule() { return ModuleState::current; }
    static short GetStartError() { return ModuleState::startError; }

private:
    // Run by the C run time at process exit (or at the unload of a DLL).
    static void __cdecl AtExit()
    {
        if (CMODULE* m = ModuleState::current) m->Abort();
    }
};

// Resources of a module: its own instance first, then the resource modules
// it loaded, the last loaded first.
class CMODULERES {
public:
    virtual ~CMODULERES() = default;
    virtual void AddResourceModule(HINSTANCE module) = 0;
    virtual void RemoveResourceModule(HINSTANCE module) = 0;

    void SetInstance(HINSTANCE instance)
    {
        m_instance = instance;
        ModuleState::instance = instance;
        AddResourceModule(instance);
    }
    HINSTANCE GetInstanceHandle() const { return m_instance; }
    HINSTANCE GetResourceModule() const { return m_resModule; }

    // Text id in the search order into buf; its length, 0 when no module has it.
    int LoadText(UINT id, char* buf, int size) const
    {
        if (!buf || size <= 0) return 0;
        buf[0] = '\0';
        if (m_instance) {
            if (int n = LoadStringA(m_instance, id, buf, size)) return n;
        }
        for (auto it = m_resModules.rbegin(); it != m_resModules.rend(); ++it) {
            if (int n = LoadStringA(*it, id, buf, size)) return n;
        }
        return 0;
    }

protected:
    void KeepResourceModule(HINSTANCE module)
    {
        m_resModule = module;
        if (module && module != m_instance &&
            std::find(m_resModules.begin(), m_resModules.end(), module) == m_resModules.end())
            m_resModules.push_back(module);
    }
    // A module about to be freed must leave the search: its handle dies with it.
    void DropResourceModule(HINSTANCE module)
    {
        m_resModules.erase(std::remove(m_resModules.begin(), m_resModules.end(), module), m_resModules.end());
        if (m_resModule == module) m_resModule = m_resModules.empty() ? m_instance : m_resModules.back();
    }

    HINSTANCE m_instance = nullptr;
    HINSTANCE m_resModule = nullptr;
    std::vector<HINSTANCE> m_resModules; // in load order
};

class CMODULEDLL : public CMODULE, public CMODULERES {
public:
    int Quit() override { return 1; }
    void Abort() override {}
    void Init() override { PreInit(); }

    virtual void DllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved)
    {
        switch (reason) {
        case DLL_PROCESS_ATTACH:
            SetInstance(instance);
            ProcessAttach(); // may delete this
            break;
        case DLL_PROCESS_DETACH:
            ProcessDetach();
            SETranslatorRemove(m_instance);
            break;
        case DLL_THREAD_ATTACH:
            ThreadAttach();
            break;
        case DLL_THREAD_DETACH:
            ThreadDetach();
            break;
        default:
            break;
        }
    }
    virtual short ErrorTitleId() { return 0; }
    virtual void ProcessAttach()
    {
        SETranslatorInstall(m_instance);
        bool inited = false, started = false, shown = false;
        FAILINFO fail;
        Boundary(fail, [&] {
            Init();
            inited = true;
            Start();
            started = true;
            Show();
            shown = true;
        });
        if (fail.GetErreur() == 0) return;

        // Undo what completed. A failure while undoing must neither hide the
        // first one nor leave the entry point.
        auto undo = [this](void (CMODULEDLL::*step)()) {
            try {
                (this->*step)();
            } catch (...) {
            }
        };
        if (shown) undo(&CMODULEDLL::BeforeExit);
        if (started) undo(&CMODULEDLL::CloseData);
        if (inited) {
            undo(&CMODULEDLL::End);
            try {
                Terminate();
            } catch (...) {
            }
        }
        SETranslatorRemove(m_instance);
        short code = fail.GetErreur();
        delete this;
        ModuleState::startError = code;
    }
    virtual void ProcessDetach() { Exit(); }
    virtual void ThreadAttach() {}
    virtual void ThreadDetach() {}

    void AddResourceModule(HINSTANCE module) override { KeepResourceModule(module); }
    void RemoveResourceModule(HINSTANCE module) override { DropResourceModule(module); }
};

// Holder of the one instance of T, made on first use.
template <class T> class CSINGLETON {
public:
    virtual ~CSINGLETON() { s_instance = nullptr; }
    static T* Instance()
    {
        if (!s_instance) s_instance = new T;
        return s_instance;
    }

private:
    static inline T* s_instance = nullptr;
};

namespace ModuleState {
// Deletes the current module, whatever its destructor does.
inline void DeleteCurrent() noexcept
{
    if (CMODULE* m = current) {
        try {
            delete m;
        } catch (...) {
        }
        if (current == m) current = nullptr;
    }
}
} // namespace ModuleState

// Entry point of a DLL built on the framework (see the life at the top).
template <class T> BOOL ModuleDllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept
{
    if (reason != DLL_PROCESS_ATTACH && !CMODULE::GetModule()) return TRUE;
    bool done = false;
    short code = Boundary([&] {
        CSINGLETON<T>::Instance()->DllEntry(instance, reason, reserved);
        done = true;
    });
    // A failure thrown without a code still refuses the DLL.
    bool failed = !done;
    if (failed && code == 0) code = GXERR_UNKNOWN;
    if (reason == DLL_PROCESS_DETACH) {
        SETranslatorRemove(instance); // even when the stop failed: the image goes
        // Unloaded by FreeLibrary: nothing can reach the module afterwards.
        if (!reserved) ModuleState::DeleteCurrent();
        return TRUE;
    }
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    if (!failed && CMODULE::GetStartError() == 0) return TRUE;
    // A failure outside the start boundary refuses the DLL all the same.
    SETranslatorRemove(instance);
    ModuleState::DeleteCurrent();
    if (CMODULE::GetStartError() == 0) ModuleState::startError = code;
    return FALSE;
}

} // namespace GXCore

// Defines the DLL entry point of a file whose module class is T.
#define GXCORE_MODULE_DLLMAIN(T)                                                                             \
    extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)                        \
    {                                                                                                        \
        return GXCore::ModuleDllMain<T>(instance, reason, reserved);                                         \
    }
