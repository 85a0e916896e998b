// VodexObjet::CVXINDEX: one index of an open base. Reads in key order, key
// searches, counts and ranks, key comparison, record locks by position and
// temporary indexes. The record form of an operation reads into a record
// through its own marker; the file form (null record) moves the file's
// current position and end indicator.
#pragma once

#include "vodex/intf/objbase.h"

namespace VodexObjet {

template <class T> class CVXINDEXDYNITERATOR;
template <class T> class CVXLISTINDEXDYNITERATOR;

class VXOBJ_API CVXINDEX {
public:
    // Deletes the implementation; a temporary index of a base file is
    // disposed of with it.
    virtual ~CVXINDEX();
    CVXINDEX(const CVXINDEX&) = delete;
    CVXINDEX& operator=(const CVXINDEX&) = delete;

    // The order of two records' keys in this index.
    short Cmp(const CVXRECORD& a, const CVXRECORD& b) const;
    // New iterators over this index, owned by the caller; -2426 on an
    // index of a temporary file.
    CVXINDEXDYNITERATOR<CVXRECORD>* CreateForwardIterator();
    CVXLISTINDEXDYNITERATOR<CVXRECORD>* CreateListIterator();

#define VXOBJ_SHELL_LIST "vodex/intf/objindex_ops.h"
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

protected:
    friend class VodexCore::CFILEVODEXIMPL;
    friend class VodexCore::CINDEXVODEXIMPL;
    friend class VodexCore::CDATABASEVODEXIMPL;
    CVXINDEX(short number, CVXDATABASE* database);
    CVXINDEX(short number, CVXFILE& file, CVXDATABASE* database);

private:
    VodexCore::CINDEXIMPL* m_impl;
};

} // namespace VodexObjet
