// VodexCore::VODEXMANAGER: the back-end manager of the engine interface.
//
// Invariants:
//  1. One instance per process, made on first request, destroyed by the last
//     VX_End or when the library leaves the process; a request afterwards
//     makes a new one with nothing loaded.
//  2. The implementation list holds each implementation number at most once,
//     in the order of loading; a back-end that cannot be loaded, lacks its
//     export or faults while asked for its manager is left out, silently.
//  3. Place n of the base table holds the engine object of base n (0..29);
//     the lowest free place is given out first.
//  4. Messages 1 and 3 (a wait begins, ends) go out only at the outermost wait,
//     counted over all bases.
//  5. A place's owner entry is cleared whenever the place is emptied or given
//     out: an owner only ever receives the notices of the base it registered
//     for.
//
// Used inside vodexintf only (the C API and the object API); not exported.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "gxcore/module.h"
#include "vodex/core/implmanager.h"
#include "vodex/core/notifmanager.h"
#include "vodex/core/vodex.h"
#include "vodex/intf/vodexintf.h"

namespace VodexCore {

// The object that receives the notifications of a base: the object API's
// database registers itself after its base is opened and clears the entry
// before closing it. It makes the observer message from the six values.
class VODEXBASEOWNER {
public:
    virtual ~VODEXBASEOWNER() {}
    virtual void DispatchNotify(short message, short file, short wParam, LPARAM lParam, short user,
                                uint32_t modif) = 0;
    virtual int IsNotifyAborted() = 0;
    virtual void ClearNotifyAbort() = 0;
    // Calculated free fields of a file (VX_AuxDataEvaluate): whether the file
    // has any, and the evaluation of those of the record at pos.
    virtual bool IsAuxDataCalculable(short file) = 0;
    virtual void EvaluateAuxData(short file, uint32_t pos) = 0;
};

class VODEXMANAGER : public GXCore::CSINGLETON<VODEXMANAGER>, public VODEXNOTIFMANAGERINTF {
public:
    // The one manager, made on first use.
    static VODEXMANAGER& Get() { return *Instance(); }
    // The manager when it exists, without making one.
    static VODEXMANAGER* Existing() { return s_current; }
    // Destroys the manager if it exists (library detach, last VX_End).
    static void Destroy() noexcept;

    ~VODEXMANAGER() override;
    virtual void LoadImplementations();
    virtual void End();
    virtual void Init(uint32_t intfVersion, const char* applName, short cacheSize, VXMESSPROC messProc);
    virtual void CloseAllBases() noexcept;
    virtual void SetDefaultImplementation(short number);
    virtual short GetDefaultImplementation();
    virtual void SetApplImplementation(short number);
    virtual short GetApplImplementation() { return m_nApplImpl; }
    virtual short GetNbImplementation() { return static_cast<short>(m_impls.size()); }
    virtual const char* GetImplementationDescription(short position);
    virtual const char* GetImplementationIdentifier(short position);
    virtual uint32_t GetImplementationVersion(short position);
    virtual uint32_t GetImplementationVersionIntf(short position);
    virtual short GetImplementationAcces(short position);
    virtual short IsImplementationValid(short number);
    virtual uint32_t GetCreator() { return m_nCreator; }
    virtual void SetCreator(uint32_t creator);
    virtual uint32_t GetApplIntfVersion() { return m_nApplIntfVersion; }
    virtual uint32_t GetIntfVersion() { return VX_INTF_VERSION; }
    virtual short GetNbOpenBase();
    virtual CVODEX* FindOpenBase(const char* path);
    virtual CVODEX* GetBase(short base);
    virtual VODEXBASEOWNER* GetBaseOwner(short base);
    virtual void SetBaseOwner(short base, VODEXBASEOWNER* owner);
    virtual void DeleteBase(short base);
    virtual short GetIndOpenBase(short n);
    virtual HGLOBAL SaveContext();
    virtual void RestoreContext(HGLOBAL block) noexcept;

    // Notification interface handed to every engine object.
    short MessProc(short nBase, short cancel, short message, short file, short wParam, intptr_t lParam,
                   short user, uint32_t modif) override;
    short WaitBegin(short nBase, short file, short operation, short waitFlag) override;
    void WaitEnd(short nBase, short file, short operation, short waitFlag) override;
    int IsWaiting() override { return m_nWait != 0; }

    // Opening and creation: the engine object of the chosen back-end,
    // registered under the lowest free number, and the final mode.
    CVODEX* OpenBase(short mode, const char* path, short* finalMode);
    CVODEX* CreateBase(short mode, short* finalMode);

    short GetStartCount() const { return m_nStart; }
    const char* GetApplName() const { return m_szApplName; }

    // Folder where the back-end libraries are looked for; empty: the folder
    // of vodexintf.dll. Kept across managers (a test hook).
    static void SetImplementationFolder(const char* folder);

private:
    friend class GXCore::CSINGLETON<VODEXMANAGER>;
    VODEXMANAGER();

    struct IMPL {
        VODEXIMPLMANAGER* mgr;
        HMODULE module; // null for the linked local back-end
    };

    VODEXIMPLMANAGER* FindLoaded(short number);
    VODEXIMPLMANAGER* FindStarted(short number);
    VODEXIMPLMANAGER* FetchImplementation(short number, HMODULE* module) noexcept;
    const IMPL& AtPosition(short position);
    short FreeBaseNumber();
    CVODEX* NewBaseObject(short nBase, short number) noexcept;
    CVODEX* TryImplementation(short nBase, short number, const char* path) noexcept;
    void Register(short nBase, CVODEX* vx);
    static void DestroyObject(CVODEX* vx) noexcept;

    static inline VODEXMANAGER* s_current = nullptr;

    short m_nStart = 0;
    uint32_t m_nCreator = VX_NO_CREATOR;
    CVODEX* m_bases[VX_MAXBASE] = {};
    VODEXBASEOWNER* m_owners[VX_MAXBASE] = {};
    uint32_t m_nApplIntfVersion = 0;
    char m_szApplName[VX_APPLNAMELEN] = {};
    std::vector<IMPL> m_impls;
    VXMESSPROC m_messProc = nullptr;
    short m_nWait = 0;
    short m_nApplImpl = 0;
};

} // namespace VodexCore
