// Synchronisation objects over the platform's events and critical sections.
// Platform failures are thrown as FAILINFO with the code -s - 3000.
#pragma once

#include "gxcoreapi.h"

namespace GXCore {

class GXCORE_API CSYNCOBJECT {
public:
    virtual ~CSYNCOBJECT();
    // 1 when the object was obtained, 0 when the time ran out.
    virtual int Wait(long milliseconds) = 0;
    virtual void Signal() = 0;

protected:
    CSYNCOBJECT() = default;
    CSYNCOBJECT(const CSYNCOBJECT&) {}
    CSYNCOBJECT& operator=(const CSYNCOBJECT&) { return *this; }
};

// An unnamed platform event.
class GXCORE_API CSYNCEVENT : public CSYNCOBJECT {
public:
    explicit CSYNCEVENT(int initialState = 0, int autoReset = 0);
    ~CSYNCEVENT() override;
    // The event handle is owned: a copy would close it twice.
    CSYNCEVENT(const CSYNCEVENT&) = delete;
    CSYNCEVENT& operator=(const CSYNCEVENT&) = delete;

    // -1 waits without limit.
    int Wait(long milliseconds) override;
    void Signal() override;
    virtual void Pulse();
    virtual void Reset();
    virtual void* GetEvent() const;

private:
    void* m_event;
};

// A critical section; re-entrant for the thread that holds it.
class GXCORE_API CSYNCMUTEX : public CSYNCOBJECT {
public:
    CSYNCMUTEX();
    ~CSYNCMUTEX() override;
    CSYNCMUTEX(const CSYNCMUTEX&) = delete;
    CSYNCMUTEX& operator=(const CSYNCMUTEX&) = delete;

    // Enters the section without time limit whatever the argument; 1.
    int Wait(long milliseconds) override;
    void Signal() override;

private:
    // Storage of the platform CRITICAL_SECTION (40 bytes on x64), kept
    // opaque so that this header does not need <windows.h>.
    alignas(8) unsigned char m_section[40];
};

// Holds a synchronisation object for a scope: built with waitNow = 1 it
// holds the object until Signal or its destruction.
class GXCORE_API CSYNCWAITER {
public:
    CSYNCWAITER(CSYNCOBJECT& object, int waitNow);
    ~CSYNCWAITER();
    CSYNCWAITER(const CSYNCWAITER&) = delete;
    CSYNCWAITER& operator=(const CSYNCWAITER&) = delete;

    // Waits without limit; a waiter that already holds the object waits
    // again and gives each hold back at Signal.
    void Wait();
    // Gives back every hold; nothing when it holds nothing.
    void Signal();

private:
    CSYNCOBJECT& m_object;
    int m_held; // number of waits not yet signalled
};

// Waits without limit for one of count events (waitAll = 0) or for all of
// them; the events follow as CSYNCEVENT*. Returns the 1-based position of
// the event that ended the wait, 1 when waiting for all.
GXCORE_API int WaitMultipleEvent(int waitAll, short count, ...);

} // namespace GXCore
