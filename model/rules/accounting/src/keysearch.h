// The reference searches of the account rules: a key test, the first
// record at or after a key, a walk of a whole file, and the locks that hold
// what a hook reads until its record's operation ends.
#pragma once

#include "cialrules/rulesupport.h"
#include "vodex/intf/obj.h"

namespace keysearch {

template <class INDEX> const INDEX& Index(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<const INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER));
}

template <class INDEX, class... KEY> bool Exists(VodexObjet::CVXDATABASE& db, KEY... key)
{
    return Index<INDEX>(db).Exist(key...) != 0;
}

// The first record at or after the key (further key fields at their lowest)
// into a work record; true when there is one and it is the one meant.
template <class INDEX, class RECORD, class SAME, class... KEY>
bool FirstAtOrAfter(VodexObjet::CVXDATABASE& db, SAME same, KEY... key)
{
    RECORD work(&db);
    const INDEX& index = Index<INDEX>(db);
    index.ReadEqGreater(work, key...);
    return !index.GetFI() && same(static_cast<const RECORD&>(work));
}

// Every record of the file in the order of the index: true at the first
// that holds.
template <class INDEX, class RECORD, class HOLDS> bool AnyRecord(VodexObjet::CVXDATABASE& db, HOLDS holds)
{
    RECORD work(&db);
    const INDEX& index = Index<INDEX>(db);
    for (index.First(&work); !index.GetFI(); index.Next(&work))
        if (holds(static_cast<const RECORD&>(work))) return true;
    return false;
}

// Shared locks on files of db, taken at once and held by the record.
template <class... N> void LockFiles(VodexObjet::CVXRECORD& record, VodexObjet::CVXDATABASE& db, N... files)
{
    (CialRules::AddSharedFileLock(record, db.GetFile(static_cast<short>(files))), ...);
}

// A modification lock on a work record, held by the record; taken once the
// work record stands on what it protects.
inline VodexObjet::CVXLOCK* HeldRecordLock(VodexObjet::CVXRECORD& record, VodexObjet::CVXRECORD& work)
{
    CialRules::LOCKREF lock(work.CreateLock(3, 0));
    record.AddLock(lock.Get());
    return lock.Get();
}

} // namespace keysearch
