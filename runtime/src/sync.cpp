// Events, critical sections and scoped waiters.
#include "gxcore/sync.h"

#include <cstdarg>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"

namespace GXCore {
namespace {

static_assert(sizeof(CRITICAL_SECTION) <= 40 && alignof(CRITICAL_SECTION) <= 8,
              "CSYNCMUTEX::m_section too small for the platform critical section");

void FailPlatform()
{
    FailOSErr(CvtPlatformCode(GetLastError()));
}

CRITICAL_SECTION* Section(unsigned char* storage)
{
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

} // namespace

CSYNCOBJECT::~CSYNCOBJECT() = default;

// ---- CSYNCEVENT ------------------------------------------------------------

CSYNCEVENT::CSYNCEVENT(int initialState, int autoReset)
    : m_event(CreateEventA(nullptr, autoReset ? FALSE : TRUE, initialState ? TRUE : FALSE, nullptr))
{
    if (!m_event) FailPlatform();
}

CSYNCEVENT::~CSYNCEVENT()
{
    CloseHandle(m_event);
}

int CSYNCEVENT::Wait(long milliseconds)
{
    // -1 is INFINITE once read as a DWORD.
    DWORD result = WaitForSingleObject(m_event, static_cast<DWORD>(milliseconds));
    if (result == WAIT_FAILED) FailPlatform();
    return result == WAIT_TIMEOUT ? 0 : 1;
}

void CSYNCEVENT::Signal()
{
    FailLastError(SetEvent(m_event));
}

void CSYNCEVENT::Pulse()
{
    FailLastError(PulseEvent(m_event));
}

void CSYNCEVENT::Reset()
{
    FailLastError(ResetEvent(m_event));
}

void* CSYNCEVENT::GetEvent() const
{
    return m_event;
}

// ---- CSYNCMUTEX ------------------------------------------------------------

CSYNCMUTEX::CSYNCMUTEX()
{
    InitializeCriticalSection(Section(m_section));
}

CSYNCMUTEX::~CSYNCMUTEX()
{
    DeleteCriticalSection(Section(m_section));
}

int CSYNCMUTEX::Wait(long)
{
    EnterCriticalSection(Section(m_section));
    return 1;
}

void CSYNCMUTEX::Signal()
{
    LeaveCriticalSection(Section(m_section));
}

// ---- CSYNCWAITER -----------------------------------------------------------

CSYNCWAITER::CSYNCWAITER(CSYNCOBJECT& object, int waitNow) : m_object(object), m_held(0)
{
    if (waitNow) Wait();
}

CSYNCWAITER::~CSYNCWAITER()
{
    // A destructor must not throw; the object is given back as far as the
    // platform lets us.
    Boundary([&] { Signal(); });
}

void CSYNCWAITER::Wait()
{
    m_object.Wait(-1);
    ++m_held;
}

void CSYNCWAITER::Signal()
{
    // Each wait on a re-entrant section must be matched by one signal, or
    // the section stays taken after the waiter is gone.
    while (m_held > 0) {
        --m_held;
        m_object.Signal();
    }
}

// ---- WaitMultipleEvent -----------------------------------------------------

int WaitMultipleEvent(int waitAll, short count, ...)
{
    // The platform waits on at most MAXIMUM_WAIT_OBJECTS handles; refuse
    // other counts before filling the array.
    if (count < 1 || count > MAXIMUM_WAIT_OBJECTS) FailOSErr(CvtPlatformCode(ERROR_INVALID_PARAMETER));
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    va_list args;
    va_start(args, count);
    for (short i = 0; i < count; ++i) handles[i] = va_arg(args, CSYNCEVENT*)->GetEvent();
    va_end(args);
    DWORD result =
        WaitForMultipleObjects(static_cast<DWORD>(count), handles, waitAll ? TRUE : FALSE, INFINITE);
    if (result == WAIT_FAILED) FailPlatform();
    if (waitAll) return 1;
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + static_cast<DWORD>(count))
        return static_cast<int>(result - WAIT_ABANDONED_0) + 1;
    return static_cast<int>(result - WAIT_OBJECT_0) + 1;
}

} // namespace GXCore
