// VodexObjet::CVXDATABASE: one object per base. It opens, creates and closes
// the base and, between Open and Close, owns the objects of its files,
// indexes and parameter records (built through the program's factory).
// Programs derive from it and override Initialize to fill a new base.
#pragma once

#include "vodex/intf/objbase.h"

namespace VodexObjet {

class VXOBJ_API CVXDATABASE : public GXCore::COBSERVABLE {
public:
    explicit CVXDATABASE(CVXFACTORY* factory = nullptr);
    // Closes an open base first (observers receive code 11).
    ~CVXDATABASE() override;
    CVXDATABASE(const CVXDATABASE&) = delete;
    CVXDATABASE& operator=(const CVXDATABASE&) = delete;

    // Registers the observer with the engine (users and messages), then
    // attaches it; Detach undoes both.
    void Attach(GXCore::COBSERVER* observer) override;
    void Detach(GXCore::COBSERVER* observer) override;
    // A hook for derived classes, never called by the library.
    virtual void Initialize();

#define VXOBJ_SHELL_LIST "vodex/intf/objdatabase_ops.h"
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

    VodexCore::CDATABASEIMPL* GetImpl() const
    {
        return m_impl;
    }

private:
    VodexCore::CDATABASEIMPL* m_impl;
};

} // namespace VodexObjet
