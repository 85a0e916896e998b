// What the record hooks of journals, sections, budgets, banks and entry
// models share: their database's indexes and parameter records by class,
// and the shared file locks they hand to the record being written.
#pragma once

#include <initializer_list>

#include "cialrules/rulesupport.h"
#include "vodex/intf/obj.h"

namespace cptarule {

template <class I> const I& IndexOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<const I&>(db.GetIndex(I::INDEX_NUMBER));
}

// The database's own parameter record, as the rules' class.
template <class V> V& VracOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<V&>(db.GetVrac(V::VRAC_NUMBER));
}

// Shared locks on the files, in this order, held until the record's
// operation ends.
inline void LockFiles(VodexObjet::CVXRECORD& record, std::initializer_list<short> files)
{
    for (short file : files) CialRules::AddSharedFileLock(record, record.GetDatabase().GetFile(file));
}

// A modification lock on a work record, held by the record being written
// until its operation ends; taken once the work record stands on its
// target.
class HELDLOCK {
public:
    HELDLOCK(VodexObjet::CVXRECORD& owner, VodexObjet::CVXRECORD& target) : m_lock(target.CreateLock(3, 0))
    {
        owner.AddLock(m_lock.Get());
    }
    void Take() { m_lock->Lock(); }

private:
    CialRules::LOCKREF m_lock;
};

} // namespace cptarule
