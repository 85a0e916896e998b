// Reference counting of shared objects.
#include "gxcore/shareobj.h"

namespace GXCore {

CSHAREOBJECT::~CSHAREOBJECT() = default;

void CSHAREOBJECT::AddRef()
{
    ++m_useCount;
}

void CSHAREOBJECT::Release()
{
    // Exactly 0: a surplus Release only takes the count below 0.
    if (--m_useCount == 0) NoMoreRef();
}

long CSHAREOBJECT::GetUseCount() const
{
    return m_useCount;
}

void CSHAREOBJECT::NoMoreRef()
{
    delete this;
}

CSHAREOBJECTCOUNTER::CSHAREOBJECTCOUNTER(CSHAREOBJECT* object, int adopt) : m_object(object)
{
    if (m_object && !adopt) m_object->AddRef();
}

CSHAREOBJECTCOUNTER::~CSHAREOBJECTCOUNTER()
{
    if (m_object) m_object->Release();
}

void CSHAREOBJECTCOUNTER::Attach(CSHAREOBJECT* object)
{
    if (object == m_object) return;
    // Take the new reference first: the old object may be what keeps the
    // new one alive.
    if (object) object->AddRef();
    CSHAREOBJECT* old = m_object;
    m_object = object;
    if (old) old->Release();
}

} // namespace GXCore
