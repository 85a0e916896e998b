// The interfaces through which a back-end library offers itself to the
// engine interface: its implementation manager (identity, start, factory)
// and its factory of engine objects.
//
// Export convention of every back-end library: besides the static member
// `<namespace>::VODEXIMPLMANAGER::GetInstance`, the library exports the
// plain C function named by VODEXIMPL_GETINSTANCE_EXPORT, of type
// PFNVODEXIMPLGETINSTANCE, which returns the same manager. GCC mangles the
// static member's name, so the back-end manager looks the C name up with
// GetProcAddress; vodexlocal, which the interface library links, is also
// reachable through VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance.
#pragma once

#include <cstdint>

#include "vodexapi.h"

namespace VodexCore {

class CVODEX;
class CCONNECTIONIMPL;
class VODEXNOTIFMANAGERINTF;
class VODEXIMPLFACTORY;
class VODEXIMPLMANAGER;

// Implementation numbers.
enum : short {
    VXIMPL_LOCAL = 1,
    VXIMPL_PIPE = 3,
    VXIMPL_SPX = 4,
    VXIMPL_SQLSERVER = 5,
    VXIMPL_ORACLE = 6,
    VXIMPL_TCP = 7,
};

// The one implementation interface version every back-end serves.
constexpr uint32_t VX_IMPL_INTF_VERSION = 0x10000;
// The creator code of a manager before SetCreator: four question marks.
constexpr uint32_t VX_NO_CREATOR = 0x3F3F3F3F;
constexpr int VX_APPLNAMELEN = 256; // 255 characters and the terminating zero

#define VODEXIMPL_GETINSTANCE_EXPORT "VodexImplGetInstance"
typedef VodexCore::VODEXIMPLMANAGER*(__cdecl* PFNVODEXIMPLGETINSTANCE)();

class VODEXCORE_API VODEXIMPLFACTORY {
public:
    virtual ~VODEXIMPLFACTORY() = 0;
    // A new engine object for a base, or null when memory is short.
    virtual CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) = 0;
    // A new SQL connection implementation for an engine object.
    virtual CCONNECTIONIMPL* NewConnection(CVODEX* base) = 0;
};

class VODEXCORE_API VODEXIMPLMANAGER {
public:
    VODEXIMPLMANAGER();
    VODEXIMPLMANAGER(const VODEXIMPLMANAGER&) = delete;
    VODEXIMPLMANAGER& operator=(const VODEXIMPLMANAGER&) = delete;

    // Virtual operations, in slot order.
    virtual ~VODEXIMPLMANAGER() = 0;
    virtual void Load() {}
    // Starts the manager when it serves the implementation interface
    // version; never fails (a failure inside leaves it unstarted).
    virtual void Init(uint32_t applIntfVersion, uint32_t implIntfVersion, const char* applName,
                      short cacheSize);
    virtual void End() {}
    virtual int32_t IsInit() { return m_bInit; }
    virtual const char* GetDescription() = 0;
    virtual const char* GetIdentifier() = 0;
    virtual uint32_t GetVersion() = 0;
    virtual uint32_t GetVersionIntf() { return VX_IMPL_INTF_VERSION; }
    virtual short GetAcces() = 0;
    virtual VODEXIMPLFACTORY* GetFactory() = 0;
    virtual uint32_t GetApplIntfVersion() { return m_nApplIntfVersion; }
    virtual void SetCreator(uint32_t creator) { m_nCreator = creator; }
    virtual uint32_t GetCreator() { return m_nCreator; }
    virtual const char* GetApplName() { return m_szApplName; }
    virtual void SetCacheSize(short size) {}
    virtual bool IsIntfVersion(uint32_t version) { return version == VX_IMPL_INTF_VERSION; }

protected:
    int32_t m_bInit = 0;
    char m_szApplName[VX_APPLNAMELEN] = {};
    uint32_t m_nApplIntfVersion = 0;
    uint32_t m_nCreator = VX_NO_CREATOR;
};

} // namespace VodexCore
