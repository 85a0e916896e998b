// F_INTERBANCAIRE, F_CONTACTD, F_ENUMLIBRECPTA, F_ECRITUREF: interbank
// operation codes, the company's contacts, the values of the free fields
// and the year-end entries. Field checks; an enumeration stays with its
// file and a year-end entry is on a detail general account.
#pragma once

#include "cpta/f_contactd.h"
#include "cpta/f_ecrituref.h"
#include "cpta/f_enumlibrecpta.h"
#include "cpta/f_interbancaire.h"

class CFINTERBANCAIREAPPL : public CPTA::CFINTERBANCAIRE {
public:
    using CFINTERBANCAIRE::CFINTERBANCAIRE;

    void ValidFields() override;
    void SetIB_AFB(const char* value) override;
    void SetIB_Sens(short value) override;
    void SetN_Reglement(short value) override;
};

class CFCONTACTDAPPL : public CPTA::CFCONTACTD {
public:
    using CFCONTACTD::CFCONTACTD;

    void ValidFields() override;
    void Initialize() override;
    void SetN_Service(short value) override;
};

class CFENUMLIBRECPTAAPPL : public CPTA::CFENUMLIBRECPTA {
public:
    using CFENUMLIBRECPTA::CFENUMLIBRECPTA;

    void ValidFields() override;
    void BeforeUpdate() override;
};

class CFECRITUREFAPPL : public CPTA::CFECRITUREF {
public:
    using CFECRITUREF::CFECRITUREF;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetEF_Date(PACKEDDATE value) override;
    void SetEF_Piece(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetEF_Sens(short value) override;
    void SetEF_Montant(double value) override;
    void SetEF_Type(short value) override;
};
