// The accounting database object of the application: the engine database
// of set 5000 on the application factory.
//
// What stands here so far is what the commercial side needs of it: the link
// to the commercial database open beside it (both ways, as the commercial
// object keeps it: when this links A, A links this) and the nearest reads
// of accounts and tax codes. The set-up of a new base, the number checks
// and the parameter rules are the accounting side's own.
#pragma once

#include "cpta/database.h"

class CCIALDATABASEAPPL;

namespace CPTA {
class CFCOMPTEA;
class CFCOMPTEG;
class CFCOMPTET;
class CFTAXE;
} // namespace CPTA

class CCPTADATABASEAPPL : public CPTA::CCPTADATABASE {
public:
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

private:
    CCIALDATABASEAPPL* m_cial = nullptr; // not owned
};

// The accounting database of a parameter record or of a record; a record of
// another database raises std::bad_cast (code 121 at a boundary).
CCPTADATABASEAPPL* GetVracCptaDatabase(const VodexObjet::CVXVRAC& vrac);
CCPTADATABASEAPPL& GetRecordCptaDatabase(const VodexObjet::CVXRECORD& record);
