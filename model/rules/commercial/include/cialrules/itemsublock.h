// The item of an item sub-record (stock, prices, packagings, links...) is
// that record's parent: it is held for modification while the sub-record is
// written, rewritten or deleted, so that no other station changes or
// deletes it meanwhile.
//
//  1. The lock is made on an empty item record, not taken, and handed at
//     once to the sub-record, which holds it until its operation ends.
//  2. A write or rewrite needs the item (2853 with the reference); a delete
//     takes the lock only when the item is there.
#pragma once

#include "cialrules/f_articleappl.h"
#include "cialrules/rulesupport.h"

class CCIALDATABASEAPPL;

namespace CialRules {

class ITEMSUBLOCK {
public:
    explicit ITEMSUBLOCK(VodexObjet::CVXRECORD& owner);
    ITEMSUBLOCK(const ITEMSUBLOCK&) = delete;
    ITEMSUBLOCK& operator=(const ITEMSUBLOCK&) = delete;

    // Reads the item and takes the lock; a missing item raises 2853.
    void Take(const char* arRef);
    // Reads the item and takes the lock when it exists; nothing raised.
    bool TakeIfExists(const char* arRef);
    // The item as the last Take read it.
    const CFARTICLEAPPL& Item() const { return m_item; }

private:
    CCIALDATABASEAPPL& m_db;
    CFARTICLEAPPL m_item;
    HELDLOCK m_lock;
};

// The item reference of a sub-record: non-empty, at most 18 code
// characters, refused on the field without text.
void CheckItemRef(const char* value, unsigned short field);

// Range elements agNo1, agNo2 of the item: agNo1 in its first range, agNo2
// in its second, or 0 only for an item without a second range; else 2447.
void CheckItemRanges(const CIAL::CFARTICLE& item, long agNo1, long agNo2);

} // namespace CialRules
