// VodexObjet::CVXRECORD: one record image of one file of an open base, with
// its own position marker, attached locks, replication-log entry, free
// fields and hooks. The generated record classes derive from it and hold
// the image. VodexObjet::CVXRECORDAUX: the free fields of one stored record.
#pragma once

#include "vodex/intf/objbase.h"

namespace VodexObjet {

class VXOBJ_API CVXRECORD : public CVXRECORDINTF {
public:
    // Deletes the implementation: the attached locks, the old value and
    // the log entry go with it.
    ~CVXRECORD() override;

    void ValidFields() override {}
    void Initialize() override { Clear(); }
    void BeforeWrite() override {}
    void AfterWrite() override {}
    void BeforeUpdate() override {}
    void AfterUpdate() override {}
    void BeforeDelete() override {}
    void AfterDelete() override {}
    void DoEvalAuxData(CVXRECORDAUX&, short) override {}

    // Copies the image only; position, locks and the rest stay.
    CVXRECORD& operator=(const CVXRECORD& other);
    void Clear();
    // The order of the two records' keys in the index.
    short Cmp(const CVXINDEX& index, const CVXRECORD& other) const;
    // The GUID form of the external identifier (-2430 when the file has an
    // external-identifier index).
    GUID GetExternalIdentifiant() const;
    void SetExternalIdentifiant(const GUID& guid);

#define VXOBJ_SHELL_LIST "vodex/intf/objrecord_ops.h"
#include "vodex/intf/objshell.h"

protected:
#define VXOBJ_SHELL_PROTECTED
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

public:
    VodexCore::CRECORDIMPL* GetImpl() const
    {
        return m_impl;
    }

protected:
    // Detached, file number 0: attaches on its first operation with an index.
    CVXRECORD();
    // database may be null.
    CVXRECORD(short file, CVXDATABASE* database);
    explicit CVXRECORD(CVXFILE& file);
    // Position and identifier cache copied; no locks, no old value.
    CVXRECORD(const CVXRECORD& other);

private:
    VodexCore::CRECORDIMPL* m_impl;
};

class VXOBJ_API CVXRECORDAUX {
public:
    // The free fields of the record's current record (its position now).
    explicit CVXRECORDAUX(const CVXRECORD& record);
    virtual ~CVXRECORDAUX();
    CVXRECORDAUX(const CVXRECORDAUX&) = delete;
    CVXRECORDAUX& operator=(const CVXRECORDAUX&) = delete;

#define VXOBJ_SHELL_LIST "vodex/intf/objrecordaux_ops.h"
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

private:
    VodexCore::CRECORDAUXIMPL* m_impl;
};

} // namespace VodexObjet
