// The shells of the object API: every member that forwards to the
// implementation operation of the same name, generated from the *_ops.h
// lists, and the implementation factory.
#include "objbridge.h"

namespace VodexObjet {

CVXOBSERVABLEMSG::~CVXOBSERVABLEMSG() {}
CVXFACTORY::~CVXFACTORY() {}
CVXRECORDINTF::~CVXRECORDINTF() {}

#define VXOBJ_IMPLONLY(R, N, P, A, Q)
#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXDATABASE::N P Q                                                                                     \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objdatabase_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXFILE::N P Q                                                                                         \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objfile_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXVRAC::N P Q                                                                                         \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objvrac_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXRECORD::N P Q                                                                                       \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objrecord_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXRECORDAUX::N P Q                                                                                    \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objrecordaux_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXINDEX::N P Q                                                                                        \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objindex_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP

#define VXOBJ_OP(R, N, P, A, Q)                                                                              \
    R CVXLOG::N P Q                                                                                          \
    {                                                                                                        \
        return m_impl->N A;                                                                                  \
    }
#define VXOBJ_OPP VXOBJ_OP
#include "vodex/intf/objlog_ops.h"
#undef VXOBJ_OP
#undef VXOBJ_OPP
#undef VXOBJ_IMPLONLY

} // namespace VodexObjet

namespace VodexCore {

CDATABASEIMPL::~CDATABASEIMPL() {}
CFILEIMPL::~CFILEIMPL() {}
CVRACIMPL::~CVRACIMPL() {}
CRECORDIMPL::~CRECORDIMPL() {}
CRECORDAUXIMPL::~CRECORDAUXIMPL() {}
CINDEXIMPL::~CINDEXIMPL() {}
CLOGIMPL::~CLOGIMPL() {}
CLOGITERATORIMPL::~CLOGITERATORIMPL() {}

CVODEXFACTORY::~CVODEXFACTORY() {}

CDATABASEIMPL* CVODEXFACTORY::CreateDatabaseImpl(CVXDATABASE* database, CVXFACTORY* factory)
{
    return new CDATABASEVODEXIMPL(database, factory);
}

CFILEIMPL* CVODEXFACTORY::CreateFileImpl(CVXFILE* file, short number, CVXDATABASE* database)
{
    return new CFILEVODEXIMPL(file, number, database);
}

CINDEXIMPL* CVODEXFACTORY::CreateIndexImpl(CVXINDEX* index, short number, CVXDATABASE* database)
{
    return new CINDEXVODEXIMPL(index, number, nullptr, database);
}

CINDEXIMPL* CVODEXFACTORY::CreateIndexImpl(CVXINDEX* index, short number, CVXFILE* file,
                                           CVXDATABASE* database)
{
    return new CINDEXVODEXIMPL(index, number, file, database);
}

CRECORDIMPL* CVODEXFACTORY::CreateRecordImpl(CVXRECORD* record, short file, CVXDATABASE* database)
{
    return new CRECORDVODEXIMPL(record, file, database);
}

CRECORDIMPL* CVODEXFACTORY::CreateRecordImpl(CVXRECORD* record, CVXFILE& file)
{
    return new CRECORDVODEXIMPL(record, file.GetFileNum(), &file.GetDatabase(), &file);
}

CRECORDIMPL* CVODEXFACTORY::CreateRecordImpl(CVXRECORD* record)
{
    return new CRECORDVODEXIMPL(record, 0, nullptr);
}

CVRACIMPL* CVODEXFACTORY::CreateVracImpl(CVXVRAC* vrac, short number, CVXDATABASE* database)
{
    return new CVRACVODEXIMPL(vrac, number, database);
}

CRECORDAUXIMPL* CVODEXFACTORY::CreateRecordAuxImpl(const CVXRECORD& record)
{
    return new CRECORDAUXVODEXIMPL(record);
}

CLOGIMPL* CVODEXFACTORY::CreateLogImpl(const CVXRECORD& record)
{
    return new CLOGVODEXIMPL(record);
}

CLOGIMPL* CVODEXFACTORY::CreateLogImpl(CVXDATABASE& database, CVXFILE& file, long pos, short operation,
                                       unsigned short modification, long creator, const GUID& site,
                                       long replication, const void* ident)
{
    return new CLOGVODEXIMPL(database, file, pos, operation, modification, creator, site, replication, ident);
}

CLOGITERATORIMPL* CVODEXFACTORY::CreateLogIteratorImpl(CVXDATABASE& database, int removed)
{
    if (removed) return new CLOGITERATORRMVVODEXIMPL(database);
    return new CLOGITERATORVODEXIMPL(database, false);
}

} // namespace VodexCore
