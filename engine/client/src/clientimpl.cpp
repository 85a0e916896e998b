// The factory shared by the client back-ends.
#include "vodex/client/clientimpl.h"

#include <new>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

CCLIENTIMPLFACTORY::~CCLIENTIMPLFACTORY() {}

CVODEX* CCLIENTIMPLFACTORY::NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif)
{
    try {
        return new CVXCLIENT(nBase, notif, m_nKind, m_manager);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CCONNECTIONIMPL* CCLIENTIMPLFACTORY::NewConnection(CVODEX*)
{
    Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    return nullptr;
}

} // namespace VodexCore::VodexClient
