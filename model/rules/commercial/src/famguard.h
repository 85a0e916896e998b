// What the rules of families and the files near them share: reads of
// another file's index from a key, and the family guard, which holds the
// detail family of a sub-record for modification while it is written.
#pragma once

#include "cial/f_famille.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/rulesupport.h"

namespace CialRules {

enum : short {
    FAMMSG_NODETAIL = 2810, // no detail family of that code: the code
};

// The record at or after the key into record; false at the index's end.
template <class INDEX, class RECORD, class... KEY>
bool ReadAtOrAfter(VodexObjet::CVXDATABASE& db, RECORD& record, KEY... key)
{
    INDEX& index = IndexOf<INDEX>(db);
    index.ReadEqGreater(record, key...);
    return !index.GetFI();
}

// A modification lock on a detail family, handed to the record first and
// taken once the family is read.
class FAMILYGUARD {
public:
    explicit FAMILYGUARD(VodexObjet::CVXRECORD& record)
        : m_record(record), m_db(GetRecordCialDatabase(record)), m_family(&m_db),
          m_lock(m_family.CreateLock(3, 0))
    {
    }
    CCIALDATABASEAPPL& Database() const { return m_db; }
    void AddLock() { m_record.AddLock(m_lock.Get()); }
    // The detail family must exist; it is then held.
    void Require(const char* code)
    {
        if (!m_db.ReadFamille(code, 0, &m_family)) FailRule(FAMMSG_NODETAIL, code);
        m_lock->Lock();
    }
    // A delete: the family that is still there is held, a missing one is
    // no refusal.
    void HoldIfPresent(const char* code)
    {
        if (m_db.ReadFamille(code, 0, &m_family)) m_lock->Lock();
    }

private:
    VodexObjet::CVXRECORD& m_record;
    CCIALDATABASEAPPL& m_db;
    CIAL::CFFAMILLE m_family;
    LOCKREF m_lock;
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
