// What the rule classes of both databases share: how they refuse, the value
// tests of their setters, their reads of indexes and parameter records, and
// the locks their hooks take.
//
//  1. A refusal leaves before anything is stored: an overridden setter tests
//     the value, then calls the generated setter, which keeps its own length
//     (VXERR_COHERLENGTH) and index (VXERR_COHERINDEX) checks.
//  2. Three forms of refusal: a field failure VXERR_COHER with the field's
//     identifier and no text (FIELD); the same with the text of message
//     table 23000 (FIELDMSG); a coherence failure with a business code and
//     the text its table gives, formatted with the arguments (FailRule,
//     FailCptaRule; PLAIN is FailRule with VXERR_COHER).
//  3. A lock a hook hands to its record (AddLock) stays held until the
//     record's write, update or delete ends, also when it fails; the hook's
//     own reference goes with the holder's scope.
//
// The texts of tables 23000 and 27899 are in the application resource
// module (apps/tradeapp/res); module null searches the loaded modules.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/objrecord.h"

namespace CialRules {

constexpr short MSGTABLE_CIAL = 23000; // the commercial rules' business codes
constexpr short MSGTABLE_CPTA = 27899; // the accounting rules' business codes

// Business codes of table 23000, and the arguments of their texts.
enum : short {
    CIALMSG_NOLIVRAISON = 2426,   // not a delivery place of the third party: the third party
    CIALMSG_NOREPRESENT = 2427,   // no such representative, or not in the role needed
    CIALMSG_NOCAISSE = 2433,      // no such cash desk
    CIALMSG_REFINUSE = 2438,      // a reference of a packaging or a combination: it, AR_Ref holding it
    CIALMSG_BADRANGES = 2447,     // range elements that do not fit the item: AR_Ref
    CIALMSG_NOMODELE = 2462,      // no such document model
    CIALMSG_NOLIGNE = 2487,       // no such document line
    CIALMSG_TARIFUSED = 2806,     // a price list still selected, banded or bound: TF_Intitule
    CIALMSG_BARCODEUSED = 2807,   // a bar code of another range price: it, AR_Ref of that price
    CIALMSG_RESSOURCEUSED = 2809, // a resource used by an operation: RP_Code, AR_Ref
    CIALMSG_NOFAMILLE = 2810,     // no such family: the code
    CIALMSG_NOCOMPTET = 2811,     // no account of a third party of that type: the number
    CIALMSG_NOCOMPTEG = 2814,     // no general account of that type: the number
    CIALMSG_NOSECTION = 2815,     // no analytic section in that plan and type: the number
    CIALMSG_NOTAXE = 2816,        // no such tax code: the code
    CIALMSG_BADGLOSSAIRE = 2818,  // no glossary text of that domain
    CIALMSG_DUPNAME = 2851,       // two entries of one name: the name
    CIALMSG_NODEPOT = 2852,       // no such depot
    CIALMSG_NOARTICLE = 2853,     // no such item: the reference
    CIALMSG_SHORTCUTUSED = 2857,  // the shortcut is taken: the shortcut
    CIALMSG_NOCENTRAL = 2860,     // no resource of the gathering code: the code
};

// Business codes of table 27899.
enum : short {
    CPTAMSG_NOJOURNAL = 27703, // no journal of that code: the code
};

enum REFUSAL : short {
    FIELD,    // FailCoherFieldErr(VXERR_COHER, field)
    FIELDMSG, // FailFieldMsg(VXERR_COHER, table 23000, field)
    PLAIN,    // FailMsg(VXERR_COHER, table 23000), no field
};

[[noreturn]] void Refuse(REFUSAL how, unsigned short field);

// A record test on a field: refused without text unless it holds.
inline void Require(bool holds, unsigned short field)
{
    if (!holds) Refuse(FIELD, field);
}

// A business refusal: the code, the text of table 23000 (27899) for it
// formatted with the arguments (texts as const char*, numbers as int).
template <class... A> [[noreturn]] void FailRule(short code, A... args)
{
    FailMsg(nullptr, code, MSGTABLE_CIAL, args...);
}
template <class... A> [[noreturn]] void FailCptaRule(short code, A... args)
{
    FailMsg(nullptr, code, MSGTABLE_CPTA, args...);
}

// The setters' tests: each refuses in the form given, or returns.
void CheckRange(long value, long low, long high, REFUSAL how, unsigned short field);
void CheckMaxLength(const char* text, size_t max, REFUSAL how, unsigned short field);
// Digits, capitals and % + / $ . - _, at most max characters (empty passes).
void CheckCodeRef(const char* text, size_t max, REFUSAL how, unsigned short field);
// Digits and capitals only, at most max characters (empty passes).
void CheckAlnumText(const char* text, size_t max, REFUSAL how, unsigned short field);
// Three digits, then digits or capitals (empty passes).
void CheckAccountForm(const char* text, REFUSAL how, unsigned short field);
// A packed date that DateIsValid accepts; with orZero, 0 (no date) too.
void CheckDate(unsigned short date, bool orZero, REFUSAL how, unsigned short field);
void CheckNotZero(long value, REFUSAL how, unsigned short field);
void CheckNonEmpty(const char* text, REFUSAL how, unsigned short field);

// An index or the parameter record of a database, as its generated class.
template <class INDEX> INDEX& IndexOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER));
}
template <class VRAC> VRAC& VracOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<VRAC&>(db.GetVrac(VRAC::VRAC_NUMBER));
}

// The record at or after the key, read into record from its own base;
// false at the index's end.
template <class INDEX, class RECORD, class... KEY> bool ReadAtOrAfter(RECORD& record, KEY... key)
{
    INDEX& index = IndexOf<INDEX>(record.GetDatabase());
    index.ReadEqGreater(record, key...);
    return !index.GetFI();
}
// The same read, true only when it lands on exactly the key.
template <class INDEX, class RECORD, class... KEY> bool ReadExact(RECORD& record, KEY... key)
{
    return IndexOf<INDEX>(record.GetDatabase()).ReadEqGreater(record, key...) == 0;
}

inline bool SameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// A setter of a short that refuses a value outside LOW..HIGH in the form
// HOW (a REFUSAL) before the generated setter of BASE stores it.
#define CIALRULES_RANGE_SETTER(CLASS, BASE, NAME, LOW, HIGH, HOW)                                            \
    void CLASS::Set##NAME(short value)                                                                       \
    {                                                                                                        \
        CialRules::CheckRange(value, LOW, HIGH, CialRules::HOW, Id::NAME);                                   \
        BASE::Set##NAME(value);                                                                              \
    }

// One reference to an engine lock, dropped at the end of the scope. Taking
// over a lock takes the creator's reference (CreateLock gives one).
class LOCKREF {
public:
    LOCKREF() = default;
    explicit LOCKREF(VodexObjet::CVXLOCK* lock) : m_lock(lock) {}
    ~LOCKREF()
    {
        if (m_lock) m_lock->Release();
    }
    LOCKREF(const LOCKREF&) = delete;
    LOCKREF& operator=(const LOCKREF&) = delete;
    VodexObjet::CVXLOCK* Get() const { return m_lock; }
    VodexObjet::CVXLOCK* operator->() const { return m_lock; }

private:
    VodexObjet::CVXLOCK* m_lock = nullptr;
};

// A shared lock on a file, taken at once and handed to the owner (a record
// or a parameter record), which holds it until its operation ends.
template <class OWNER> void AddSharedFileLock(OWNER& owner, VodexObjet::CVXFILE& file)
{
    LOCKREF lock(file.CreateLock(0, 1));
    owner.AddLock(lock.Get());
}

// Shared locks on files of db (the owner's own base or another), taken in
// this order and held by the owner.
template <class OWNER>
void LockFiles(OWNER& owner, VodexObjet::CVXDATABASE& db, std::initializer_list<short> files)
{
    for (short file : files) AddSharedFileLock(owner, db.GetFile(file));
}
template <class OWNER> void LockFiles(OWNER& owner, std::initializer_list<short> files)
{
    LockFiles(owner, owner.GetDatabase(), files);
}

// A modification lock on a work record, handed at once to the record being
// written, which holds it until its operation ends; taken once the work
// record stands on its target.
class HELDLOCK {
public:
    HELDLOCK(VodexObjet::CVXRECORD& owner, VodexObjet::CVXRECORD& target) : m_lock(target.CreateLock(3, 0))
    {
        owner.AddLock(m_lock.Get());
    }
    void Take() { m_lock->Lock(); }

private:
    LOCKREF m_lock;
};

// Byte-for-byte duplicates among n names (an empty name is a free entry):
// refused with CIALMSG_DUPNAME and the name of the lowest entry that has one.
template <class NAMEOF> void CheckUniqueNames(int n, NAMEOF nameOf)
{
    for (int i = 0; i < n; ++i) {
        const char* name = nameOf(i);
        if (!*name) continue;
        for (int j = 0; j < n; ++j)
            if (j != i && std::strcmp(name, nameOf(j)) == 0) FailRule(CIALMSG_DUPNAME, name);
    }
}

} // namespace CialRules
