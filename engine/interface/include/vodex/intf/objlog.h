// VodexObjet::CVXLOG: one entry of a base's replication log or removal log;
// VodexObjet::CVXLOGITERATOR walks either log. Entries are handed out by
// reference and belong to the record or the iterator that made them.
#pragma once

#include "vodex/intf/objiterator.h"

namespace VodexObjet {

class VXOBJ_API CVXLOG {
public:
    virtual ~CVXLOG();
    CVXLOG(const CVXLOG&) = delete;
    CVXLOG& operator=(const CVXLOG&) = delete;

    // The GUID form of the external identifier; -2430 when the file has an
    // external-identifier index.
    GUID GetExternalIdentifiant() const;

#define VXOBJ_SHELL_LIST "vodex/intf/objlog_ops.h"
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

protected:
    // The record's entry as the engine holds it (or made up from the record).
    explicit CVXLOG(const CVXRECORD& record);

private:
    friend class VodexCore::CRECORDVODEXIMPL;
    friend class VodexCore::CLOGITERATORVODEXIMPL;
    CVXLOG(CVXDATABASE& database, CVXFILE& file, long pos, short operation, unsigned short modification,
           long creator, const GUID& site, long replication, const void* ident);

    VodexCore::CLOGIMPL* m_impl;
};

class VXOBJ_API CVXLOGITERATOR : public CITERATOR<CVXLOG> {
public:
    ~CVXLOGITERATOR() override;
    CVXLOGITERATOR(const CVXLOGITERATOR&) = delete;
    CVXLOGITERATOR& operator=(const CVXLOGITERATOR&) = delete;

    void First() override;
    // -2411 when the end is already reached.
    void Next() override;
    int GetFI() const override;
    // -2411 at the end.
    CVXLOG& GetCurrent() override;
    const CVXLOG& GetCurrent() const override;

protected:
    friend class VodexCore::CDATABASEVODEXIMPL;
    CVXLOGITERATOR(CVXDATABASE& database, int removed);

private:
    VodexCore::CLOGITERATORIMPL* m_impl;
};

} // namespace VodexObjet
