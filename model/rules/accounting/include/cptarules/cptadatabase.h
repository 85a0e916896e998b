// The application's object for an open accounting database: the generated
// database on the application factory, so that every record, parameter
// record and index the engine hands out carries the accounting rules; the
// link to the commercial database open beside it; the defaults of a new
// base; and the account look-ups that rules, screens and the import share.
//
//   1. While linked, this object and the commercial one point at each
//      other; either side or this destructor unlinks both.
//   2. The look-ups raise nothing of their own: engine failures pass, the
//      answer is the return value.
#pragma once

#include "cpta/database.h"
#include "vxmodel/recsupport.h"

namespace VodexObjet {
class CVXVRAC;
}

namespace CPTA {
class CFCOMPTEG;
class CFCOMPTEA;
class CFCOMPTET;
class CFTAXE;
} // namespace CPTA

class CCIALDATABASEAPPL;

class CCPTADATABASEAPPL : public CPTA::CCPTADATABASE {
public:
    // Account-number kinds of FormatAccountNumber: the accounting file whose
    // numbers are meant.
    enum : short { KIND_COMPTEG = 1, KIND_COMPTEA = 6, KIND_COMPTER = 9 };
    // The interbank operation codes of a new base: strings FIRST_INTERBANK + 1
    // to FIRST_INTERBANK + INTERBANK_COUNT of the application.
    static const unsigned short FIRST_INTERBANK = 25070;
    static const short INTERBANK_COUNT = 116;

    CCPTADATABASEAPPL();
    ~CCPTADATABASEAPPL() override;

    void AttachCialBase(CCIALDATABASEAPPL* cial);
    void DetachCialBase();
    CCIALDATABASEAPPL* GetCialBase() const { return m_cial; }

    // A new base: InitVracs with this year's 1 January and 31 December, free
    // account lengths.
    void Initialize() override;
    // Writes the default parameter records 0 to 19, then the interbank
    // codes that the base does not hold yet.
    virtual void InitVracs(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn);
    void InitInterbankCodes();

    // 1 when the number (and type, -1 = any) exists exactly; the record, when
    // given, holds the first one at or after the key.
    int ReadCompteGNearest(const char* number, short type, CPTA::CFCOMPTEG* record);
    int ReadCompteANearest(const char* number, short plan, short type, CPTA::CFCOMPTEA* record);
    int ReadCompteTNearest(const char* number, short type, CPTA::CFCOMPTET* record);
    int ReadTaxeNearest(const char* code, CPTA::CFTAXE* record);

    // 0, or the message number of the refusal (code table 27899).
    short CheckCompteGNumber(const char* number, short shorterAllowed);
    short CheckCompteRNumber(const char* number, short shorterAllowed);
    short CheckCompteANumber(const char* number, short plan, short shorterAllowed);

    // Completes the number in place to the company's length (room for 13
    // characters and the terminator); never fails.
    void FormatAccountNumber(short kind, char* number, const char* prefix);
    // The detail account sharing the longest leading part with the number
    // into record: 0, or 1 when none shares even the first character.
    int FindCompteGByPrefix(const char* number, CPTA::CFCOMPTEG& record);

private:
    CCIALDATABASEAPPL* m_cial = nullptr;
};

// The database of a parameter record of an accounting base; std::bad_cast
// when it is another kind of base.
CCPTADATABASEAPPL& GetVracCptaDatabase(VodexObjet::CVXVRAC& vrac);
