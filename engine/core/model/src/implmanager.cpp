// Defaults of the abstract implementation manager and factory.
#include "vodex/core/implmanager.h"

#include <cstring>

namespace VodexCore {

VODEXIMPLFACTORY::~VODEXIMPLFACTORY() {}

VODEXIMPLMANAGER::VODEXIMPLMANAGER() {}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER() {}

void VODEXIMPLMANAGER::Init(uint32_t applIntfVersion, uint32_t implIntfVersion, const char* applName,
                            short cacheSize)
{
    try {
        if (!IsIntfVersion(implIntfVersion)) return;
        m_nApplIntfVersion = applIntfVersion;
        // The name is cut to the 255 characters the manager keeps.
        std::memset(m_szApplName, 0, sizeof m_szApplName);
        if (applName) std::strncpy(m_szApplName, applName, sizeof m_szApplName - 1);
        SetCacheSize(cacheSize);
        m_bInit = 1;
    } catch (...) {
        // Init never fails: a manager that could not start stays unstarted.
    }
}

} // namespace VodexCore
