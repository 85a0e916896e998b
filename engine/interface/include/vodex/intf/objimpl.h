// The implementation interfaces of the object API, one abstract class per
// shell, and the one implementation factory that makes every implementation
// object. Programs never use these; the shells own their implementation.
#pragma once

#include "gxcore/module.h"
#include "vodex/intf/objbase.h"

namespace VodexCore {

using VodexObjet::CVXDATABASE;
using VodexObjet::CVXFACTORY;
using VodexObjet::CVXFILE;
using VodexObjet::CVXINDEX;
using VodexObjet::CVXLOCK;
using VodexObjet::CVXLOG;
using VodexObjet::CVXLOGITERATOR;
using VodexObjet::CVXOBSERVABLEMSG;
using VodexObjet::CVXRECORD;
using VodexObjet::CVXRECORDAUX;
using VodexObjet::CVXVRAC;

#define VXOBJ_OP(R, N, P, A, Q) virtual R N P = 0;
#define VXOBJ_OPP(R, N, P, A, Q) virtual R N P = 0;
#define VXOBJ_IMPLONLY(R, N, P, A, Q) virtual R N P = 0;

class VXOBJ_API CDATABASEIMPL {
public:
    virtual ~CDATABASEIMPL();
#include "vodex/intf/objdatabase_ops.h"
};

class VXOBJ_API CFILEIMPL {
public:
    virtual ~CFILEIMPL();
#include "vodex/intf/objfile_ops.h"
};

class VXOBJ_API CVRACIMPL {
public:
    virtual ~CVRACIMPL();
#include "vodex/intf/objvrac_ops.h"
};

class VXOBJ_API CRECORDIMPL {
public:
    virtual ~CRECORDIMPL();
#include "vodex/intf/objrecord_ops.h"
};

class VXOBJ_API CRECORDAUXIMPL {
public:
    virtual ~CRECORDAUXIMPL();
#include "vodex/intf/objrecordaux_ops.h"
};

class VXOBJ_API CINDEXIMPL {
public:
    virtual ~CINDEXIMPL();
#include "vodex/intf/objindex_ops.h"
};

class VXOBJ_API CLOGIMPL {
public:
    virtual ~CLOGIMPL();
#include "vodex/intf/objlog_ops.h"
};

#undef VXOBJ_OP
#undef VXOBJ_OPP
#undef VXOBJ_IMPLONLY

class VXOBJ_API CLOGITERATORIMPL {
public:
    virtual ~CLOGITERATORIMPL();
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual int GetFI() const = 0;
    virtual CVXLOG& GetCurrent() = 0;
    virtual const CVXLOG& GetCurrent() const = 0;
};

// The implementation factory: each method makes one implementation object,
// which the asking shell owns. Instance() makes the one instance on first
// use (no guard: the object API runs on one thread). Internal to vodexintf.
class CVODEXFACTORY : public GXCore::CSINGLETON<CVODEXFACTORY> {
public:
    ~CVODEXFACTORY() override;
    CVODEXFACTORY(const CVODEXFACTORY&) = delete;
    CVODEXFACTORY& operator=(const CVODEXFACTORY&) = delete;

    CDATABASEIMPL* CreateDatabaseImpl(CVXDATABASE* database, CVXFACTORY* factory);
    CFILEIMPL* CreateFileImpl(CVXFILE* file, short number, CVXDATABASE* database);
    CINDEXIMPL* CreateIndexImpl(CVXINDEX* index, short number, CVXDATABASE* database);
    CINDEXIMPL* CreateIndexImpl(CVXINDEX* index, short number, CVXFILE* file, CVXDATABASE* database);
    CRECORDIMPL* CreateRecordImpl(CVXRECORD* record, short file, CVXDATABASE* database);
    CRECORDIMPL* CreateRecordImpl(CVXRECORD* record, CVXFILE& file);
    CRECORDIMPL* CreateRecordImpl(CVXRECORD* record);
    CVRACIMPL* CreateVracImpl(CVXVRAC* vrac, short number, CVXDATABASE* database);
    CRECORDAUXIMPL* CreateRecordAuxImpl(const CVXRECORD& record);
    CLOGIMPL* CreateLogImpl(const CVXRECORD& record);
    CLOGIMPL* CreateLogImpl(CVXDATABASE& database, CVXFILE& file, long pos, short operation,
                            unsigned short modification, long creator, const GUID& site, long replication,
                            const void* ident);
    CLOGITERATORIMPL* CreateLogIteratorImpl(CVXDATABASE& database, int removed);

private:
    friend class GXCore::CSINGLETON<CVODEXFACTORY>;
    CVODEXFACTORY() = default;
};

} // namespace VodexCore
