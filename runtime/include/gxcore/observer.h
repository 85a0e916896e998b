// Observer pattern: an observable keeps a list of observers that it does
// not own and tells them about events with a message object.
#pragma once

#include "gxcoreapi.h"

namespace GXCore {

class COBSERVABLE;
class COBSERVABLEIMPL;

// A message passed to observers; derived messages add their own fields.
class GXCORE_API COBSERVABLEMSG {
public:
    virtual ~COBSERVABLEMSG() = 0;
    virtual short GetMsg() const;

protected:
    explicit COBSERVABLEMSG(short msg) : m_msg(msg) {}
    COBSERVABLEMSG(const COBSERVABLEMSG& other) : m_msg(other.m_msg) {}
    COBSERVABLEMSG& operator=(const COBSERVABLEMSG& other);

private:
    short m_msg;
};

class GXCORE_API COBSERVER {
public:
    COBSERVER(const COBSERVER&) {}
    COBSERVER& operator=(const COBSERVER&) { return *this; }
    virtual ~COBSERVER();
    virtual void OnNotify(const COBSERVABLE* observable, const COBSERVABLEMSG& msg) = 0;

protected:
    COBSERVER() = default;
};

// Observers are notified from the last attached to the first. An observer
// may attach or detach observers (itself included) while it is notified:
// those attached then wait for the next notification, those detached before
// their turn are not called.
class GXCORE_API COBSERVABLE {
public:
    virtual ~COBSERVABLE();
    // No test for duplicates: an observer attached twice is called twice.
    virtual void Attach(COBSERVER* observer);
    // Removes the first occurrence; nothing when it is not attached.
    virtual void Detach(COBSERVER* observer);
    virtual void Notify(const COBSERVABLEMSG& msg) const;

protected:
    COBSERVABLE();
    // Observers belong to one object: a copy starts with an empty list and
    // an assignment keeps the list of the target.
    COBSERVABLE(const COBSERVABLE& other);
    COBSERVABLE& operator=(const COBSERVABLE&) { return *this; }

private:
    COBSERVABLEIMPL* m_impl;
};

// The observer list behind an observable.
class GXCORE_API COBSERVABLEIMPL {
public:
    virtual ~COBSERVABLEIMPL();
    virtual void Attach(COBSERVER* observer) = 0;
    virtual void Detach(COBSERVER* observer) = 0;
    virtual void Notify(const COBSERVABLEMSG& msg) = 0;

protected:
    COBSERVABLEIMPL() = default;
};

} // namespace GXCore
