// Transaction handle of the SQL object API.
//
// A transaction that the program does not commit is rolled back when its
// last handle goes: the handles sharing it are counted by the
// implementation's use count (only handles hold references to it), so
// dropping one copy leaves the transaction to the others, and a Commit
// through a remaining copy still commits.
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/sql.h"

namespace VodexSQL {

using namespace GXCore::ErrCodes;

using namespace VodexCore::VodexRel;

CVXTRANSACTION::CVXTRANSACTION(const CVXTRANSACTION& other) : m_pImpl(other.m_pImpl)
{
    if (m_pImpl) m_pImpl->AddRef();
}

CVXTRANSACTION::~CVXTRANSACTION()
{
    Drop(true);
}

bool CVXTRANSACTION::Drop(bool always) noexcept
{
    CTRANSACTIONIMPL* impl = m_pImpl;
    if (!impl) return true;
    try {
        if (impl->GetUseCount() <= 1) impl->Rollback();
    } catch (...) {
        // A destructor lets the transaction go all the same; an assignment keeps it.
        if (!always) return false;
    }
    m_pImpl = nullptr;
    impl->Release();
    return true;
}

CVXTRANSACTION& CVXTRANSACTION::operator=(CTRANSACTIONIMPL* impl)
{
    // Sharing the one already held changes nothing and must not roll it back.
    if (impl == m_pImpl) return *this;
    if (!Drop(false)) return *this;
    m_pImpl = impl;
    if (m_pImpl) m_pImpl->AddRef();
    return *this;
}

CVXTRANSACTION& CVXTRANSACTION::operator=(const CVXTRANSACTION& other)
{
    if (this != &other) *this = other.m_pImpl;
    return *this;
}

void CVXTRANSACTION::Commit()
{
    if (!m_pImpl) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    m_pImpl->Commit();
}

void CVXTRANSACTION::Rollback()
{
    if (!m_pImpl) return;
    try {
        m_pImpl->Rollback();
    } catch (...) {
    }
}

} // namespace VodexSQL
