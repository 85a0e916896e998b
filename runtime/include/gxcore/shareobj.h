// Reference-counted objects shared between several holders.
//
// The count is a plain integer: shared objects live on one thread (the
// programs make their engine calls on the user-interface thread).
#pragma once

#include "gxcoreapi.h"

namespace GXCore {

class GXCORE_API CSHAREOBJECT {
public:
    // The creator holds the first reference.
    CSHAREOBJECT() : m_useCount(1) {}
    // A copy is a new object with its own count.
    CSHAREOBJECT(const CSHAREOBJECT&) : m_useCount(1) {}
    CSHAREOBJECT& operator=(const CSHAREOBJECT&) { return *this; }

protected:
    virtual ~CSHAREOBJECT();

public:
    virtual void AddRef();
    // Calls NoMoreRef when the count falls to exactly 0.
    virtual void Release();
    virtual long GetUseCount() const;

protected:
    // Deletes the object; a derived class may recycle it instead.
    virtual void NoMoreRef();

private:
    long m_useCount;
};

// Holds one reference on a shared object for the life of a scope.
class GXCORE_API CSHAREOBJECTCOUNTER {
public:
    // adopt != 0 takes over a reference the caller already holds; otherwise
    // a new one is taken.
    CSHAREOBJECTCOUNTER(CSHAREOBJECT* object, int adopt);
    ~CSHAREOBJECTCOUNTER();
    // A copy would release the reference twice.
    CSHAREOBJECTCOUNTER(const CSHAREOBJECTCOUNTER&) = delete;
    CSHAREOBJECTCOUNTER& operator=(const CSHAREOBJECTCOUNTER&) = delete;

    // Holds object (with a new reference) instead of the one held.
    void Attach(CSHAREOBJECT* object);

private:
    CSHAREOBJECT* m_object;
};

} // namespace GXCore
