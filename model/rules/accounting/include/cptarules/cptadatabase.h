// The accounting database object of the application: the engine database
// of set 5000 on the application factory.
//
// It links to the commercial database open beside it (both ways, as the
// commercial object keeps it: when this links A, A links this), fills a new
// base with its defaults, and offers the account look-ups that rules,
// screens and the import share: nearest reads, the length rules of account
// numbers, their completion and the search by shared prefix. The look-ups
// raise nothing of their own: engine failures pass, the answer is the
// return value.
#pragma once

#include "cpta/database.h"
#include "vxmodel/recsupport.h"

class CCIALDATABASEAPPL;

namespace CPTA {
class CFCOMPTEA;
class CFCOMPTEG;
class CFCOMPTET;
class CFTAXE;
} // namespace CPTA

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

    // 1 when the account (section, tax code) with exactly this number (and
    // type, -1: any; and plan) exists, else 0. The record given, or one of
    // their own, holds what the read left: the account at or after the key.
    int ReadCompteGNearest(const char* cgNum, short cgType, CPTA::CFCOMPTEG* record = nullptr);
    int ReadCompteANearest(const char* caNum, short plan, short caType, CPTA::CFCOMPTEA* record = nullptr);
    int ReadCompteTNearest(const char* ctNum, short ctType, CPTA::CFCOMPTET* record = nullptr);
    int ReadTaxeNearest(const char* taCode, CPTA::CFTAXE* record = nullptr);

    // A new base: InitVracs with this year's 1 January and 31 December, free
    // account lengths.
    void Initialize() override;
    // Writes the default parameter records 0 to 19, each through its own
    // checks, then the interbank codes that the base does not hold yet.
    virtual void InitVracs(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn);
    void InitInterbankCodes();

    // 0, or the message number of the refusal (code table 27899).
    short CheckCompteGNumber(const char* number, short shorterAllowed);
    short CheckCompteRNumber(const char* number, short shorterAllowed);
    short CheckCompteANumber(const char* number, short plan, short shorterAllowed);

    // Completes the number in place to the company's length (room for 13
    // characters and the terminator); never fails.
    void FormatAccountNumber(short kind, char* number, const char* prefix);
    // The detail account sharing the longest leading part with the number
    // into record: 0, or 1 when none shares even the first character (the
    // pickers' FindNearestCompteG on this base).
    int FindCompteGByPrefix(const char* number, CPTA::CFCOMPTEG& record);

private:
    CCIALDATABASEAPPL* m_cial = nullptr; // not owned
};

// The accounting database of a parameter record or of a record; a record of
// another database raises std::bad_cast (code 121 at a boundary).
CCPTADATABASEAPPL* GetVracCptaDatabase(const VodexObjet::CVXVRAC& vrac);
CCPTADATABASEAPPL& GetRecordCptaDatabase(const VodexObjet::CVXRECORD& record);
