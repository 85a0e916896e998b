// What the record hooks of the accounting rules share: the reference
// searches (a key test, the first record at or after a key, a walk of a
// whole file) and the lock on a work record they hand to the record being
// written (cialrules/rulesupport.h).
#pragma once

#include "cialrules/rulesupport.h"
#include "cptarule.h"
#include "vodex/intf/obj.h"

namespace cptarule {

template <class I, class... KEY> bool Exists(VodexObjet::CVXDATABASE& db, KEY... key)
{
    return IndexOf<I>(db).Exist(key...) != 0;
}

// The first record at or after the key (further key fields at their lowest)
// into a work record; true when there is one and it is the one meant.
template <class I, class RECORD, class SAME, class... KEY>
bool FirstAtOrAfter(VodexObjet::CVXDATABASE& db, SAME same, KEY... key)
{
    RECORD work(&db);
    return CialRules::ReadAtOrAfter<I>(work, key...) && same(static_cast<const RECORD&>(work));
}

// Every record of the file in the order of the index: true at the first
// that holds.
template <class I, class RECORD, class HOLDS> bool AnyRecord(VodexObjet::CVXDATABASE& db, HOLDS holds)
{
    RECORD work(&db);
    const I& index = IndexOf<I>(db);
    for (index.First(&work); !index.GetFI(); index.Next(&work))
        if (holds(static_cast<const RECORD&>(work))) return true;
    return false;
}

using CialRules::HELDLOCK;

} // namespace cptarule
