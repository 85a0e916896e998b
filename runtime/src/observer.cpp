// Observer list and notification order.
//
// Notify walks the list from its last position down to 0, re-reading the
// list at each step, so that observers attached during a notification
// (appended above the walk) wait for the next one. A Detach during a walk
// moves the walk's position down when it removes an entry at or below it:
// the observers still to call keep their turn, a detached one loses it.
#include "gxcore/observer.h"

#include <algorithm>
#include <vector>

namespace GXCore {
namespace {

class COBSERVABLECOREIMPL final : public COBSERVABLEIMPL {
public:
    explicit COBSERVABLECOREIMPL(COBSERVABLE* owner) : m_owner(owner) {}

    void Attach(COBSERVER* observer) override { m_observers.push_back(observer); }

    void Detach(COBSERVER* observer) override
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it == m_observers.end()) return;
        long position = static_cast<long>(it - m_observers.begin());
        m_observers.erase(it);
        for (long* next : m_walks) {
            if (position <= *next) --*next;
        }
    }

    void Notify(const COBSERVABLEMSG& msg) override
    {
        // next: the highest position still to call. Nested notifications
        // (an observer notifying again) each keep their own.
        long next = static_cast<long>(m_observers.size()) - 1;
        WALK walk(m_walks, &next);
        while (next >= 0) {
            COBSERVER* observer = m_observers[next];
            --next;
            observer->OnNotify(m_owner, msg);
        }
    }

private:
    struct WALK {
        WALK(std::vector<long*>& walks, long* next) : m_walks(walks) { m_walks.push_back(next); }
        ~WALK() { m_walks.pop_back(); }
        std::vector<long*>& m_walks;
    };

    std::vector<COBSERVER*> m_observers; // in attachment order
    COBSERVABLE* m_owner;
    std::vector<long*> m_walks; // positions of the notifications in progress
};

} // namespace

COBSERVABLEMSG::~COBSERVABLEMSG() = default;

short COBSERVABLEMSG::GetMsg() const
{
    return m_msg;
}

COBSERVABLEMSG& COBSERVABLEMSG::operator=(const COBSERVABLEMSG& other)
{
    if (this != &other) m_msg = other.m_msg;
    return *this;
}

COBSERVER::~COBSERVER() = default;

COBSERVABLEIMPL::~COBSERVABLEIMPL() = default;

COBSERVABLE::COBSERVABLE() : m_impl(new COBSERVABLECOREIMPL(this)) {}

COBSERVABLE::COBSERVABLE(const COBSERVABLE&) : m_impl(new COBSERVABLECOREIMPL(this)) {}

COBSERVABLE::~COBSERVABLE()
{
    delete m_impl;
}

void COBSERVABLE::Attach(COBSERVER* observer)
{
    m_impl->Attach(observer);
}

void COBSERVABLE::Detach(COBSERVER* observer)
{
    m_impl->Detach(observer);
}

void COBSERVABLE::Notify(const COBSERVABLEMSG& msg) const
{
    m_impl->Notify(msg);
}

} // namespace GXCore
