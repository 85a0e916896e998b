// The subscription of a subscription's period, header, line or payment
// term is held for modification while that record is written, rewritten or
// deleted: the lock is made on an empty subscription record, not taken, and
// handed at once to the record, which holds it until its operation ends.
#pragma once

#include "cialrules/f_abonnementappl.h"
#include "cialrules/rulesupport.h"

class CCIALDATABASEAPPL;

namespace CialRules {

enum : short { CIALMSG_NOABONNEMENT = 2425 }; // no such subscription

class ABOLOCK {
public:
    explicit ABOLOCK(VodexObjet::CVXRECORD& owner);
    ABOLOCK(const ABOLOCK&) = delete;
    ABOLOCK& operator=(const ABOLOCK&) = delete;

    // Reads the subscription; true when it exists.
    bool Read(long abNo);
    // Reads it and takes the lock; a missing subscription raises 2425.
    void Take(long abNo);
    void Lock() { m_lock.Take(); }
    const CFABONNEMENTAPPL& Abonnement() const { return m_abo; }

private:
    CCIALDATABASEAPPL& m_db;
    CFABONNEMENTAPPL m_abo;
    HELDLOCK m_lock;
};

} // namespace CialRules
