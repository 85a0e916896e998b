// What the rules of families and the files near them share: the guard
// that holds the parent of a sub-record (a detail family, a ticket) for
// modification while the sub-record is written, and the family code.
#pragma once

#include "cial/f_famille.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/rulesupport.h"

namespace CialRules {

// A modification lock on the record a sub-record hangs on (PARENT): made
// at once on an empty PARENT, handed to the sub-record where its hook says
// (AddLock), taken once the parent is read (Hold).
template <class PARENT> class PARENTGUARD {
public:
    explicit PARENTGUARD(VodexObjet::CVXRECORD& record)
        : m_record(record), m_db(GetRecordCialDatabase(record)), m_parent(&m_db),
          m_lock(m_parent.CreateLock(3, 0))
    {
    }
    CCIALDATABASEAPPL& Database() const { return m_db; }
    void AddLock() { m_record.AddLock(m_lock.Get()); }
    void Hold() { m_lock->Lock(); }

protected:
    PARENT& Parent() { return m_parent; }

private:
    VodexObjet::CVXRECORD& m_record;
    CCIALDATABASEAPPL& m_db;
    PARENT m_parent;
    LOCKREF m_lock;
};

// The detail family of a family's sub-record.
class FAMILYGUARD : public PARENTGUARD<CIAL::CFFAMILLE> {
public:
    using PARENTGUARD::PARENTGUARD;
    // The detail family must exist; it is then held.
    void Require(const char* code)
    {
        if (!Database().ReadFamille(code, 0, &Parent())) FailRule(CIALMSG_NOFAMILLE, code);
        Hold();
    }
    // A delete: the family that is still there is held, a missing one is
    // no refusal.
    void HoldIfPresent(const char* code)
    {
        if (Database().ReadFamille(code, 0, &Parent())) Hold();
    }
};

// A family code: 1 to 10 digits or capitals.
inline void CheckFamilyCode(const char* value, unsigned short field)
{
    CheckNonEmpty(value, FIELDMSG, field);
    CheckAlnumText(value, 10, FIELDMSG, field);
}

// The delete of a family's sub-record: the stored record's family is held
// while it is still there; nothing is refused. takeStored puts the stored
// record over what the caller left in memory.
template <class RECORD, class TAKESTORED> void HoldFamilyForDelete(RECORD& record, TAKESTORED takeStored)
{
    FAMILYGUARD family(record);
    family.AddLock();
    takeStored();
    family.HoldIfPresent(record.GetFA_CodeFamille());
}

} // namespace CialRules
