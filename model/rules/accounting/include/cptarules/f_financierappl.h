// F_FINANCIER, F_EFINANCIER, F_EFINANCIERA, F_EFINANCIEREC: entries of the
// bank and cash journals by statement. A header is on a bank account's
// journal; entries, splits and links belong to an existing header and
// entry and name existing accounts, codes, journals and models; a header
// with entries and an entry with splits or links are kept.
#pragma once

#include "cpta/f_efinancier.h"
#include "cpta/f_efinanciera.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_financier.h"

class CFFINANCIERAPPL : public CPTA::CFFINANCIER {
public:
    using CFFINANCIER::CFFINANCIER;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeDelete() override;
    void SetFI_Date(PACKEDDATE value) override;
    void SetJO_Num(const char* value) override;
};

class CFEFINANCIERAPPL : public CPTA::CFEFINANCIER {
public:
    using CFEFINANCIER::CFEFINANCIER;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEF_Jour(PACKEDDATE value) override;
    void SetEF_Date(PACKEDDATE value) override;
    void SetEF_Piece(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetCG_NumCont(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetCT_NumCont(const char* value) override;
    void SetTA_Code(const char* value) override;
    void SetN_Reglement(short value) override;
    void SetEF_Echeance(PACKEDDATE value) override;
    void SetN_Devise(short value) override;
    void SetEF_Sens(short value) override;
    void SetEF_AFB(const char* value) override;
    void SetEF_Norme(short value) override;
    void SetTA_Provenance(short value) override;
};

class CFEFINANCIERAAPPL : public CPTA::CFEFINANCIERA {
public:
    using CFEFINANCIERA::CFEFINANCIERA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Analytique(short value) override;
    void SetFA_Ligne(short value) override;
    void SetCA_Num(const char* value) override;
    void SetFA_Montant(double value) override;
};

class CFEFINANCIERECAPPL : public CPTA::CFEFINANCIEREC {
public:
    using CFEFINANCIEREC::CFEFINANCIEREC;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEC_No(long value) override;
    void SetJO_NumAutre(const char* value) override;
};
