// F_EXTRAIT, F_EEXTRAIT, F_EEXTRAITLIB, F_EEXTRAITEC: bank statements, their
// lines, the lines' further labels and their links to general entries. A
// statement names an existing bank account, the rest an existing
// statement and line; identities stay on rewrite; a statement with lines
// and a line still reconciled are kept.
#pragma once

#include "cpta/f_eextrait.h"
#include "cpta/f_eextraitec.h"
#include "cpta/f_eextraitlib.h"
#include "cpta/f_extrait.h"

class CFEXTRAITAPPL : public CPTA::CFEXTRAIT {
public:
    using CFEXTRAIT::CFEXTRAIT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEX_Type(short value) override;
    void SetEX_Reference(const char* value) override;
    void SetEX_Etat(short value) override;
    void SetEX_AncDate(PACKEDDATE value) override;
    void SetEX_NouvDate(PACKEDDATE value) override;
    void SetEB_No(long value) override;
};

class CFEEXTRAITAPPL : public CPTA::CFEEXTRAIT {
public:
    using CFEEXTRAIT::CFEEXTRAIT;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEE_Ligne(short value) override;
    void SetEE_DateOp(PACKEDDATE value) override;
    void SetEE_DateVal(PACKEDDATE value) override;
    void SetEE_Piece(const char* value) override;
    void SetEE_Etat(short value) override;
    void SetEE_Indispo(short value) override;
    void SetEE_Exo(short value) override;
    void SetEE_Montant(double value) override;
    void SetEE_Ref(const char* value) override;
    void SetEE_CodeInterne(const char* value) override;
    void SetIB_AFB(const char* value) override;
    void SetN_Rejet(short value) override;
    void SetEE_Lettre(const char* value) override;
    void SetEE_MontantCpta(double value) override;
};

class CFEEXTRAITLIBAPPL : public CPTA::CFEEXTRAITLIB {
public:
    using CFEEXTRAITLIB::CFEEXTRAITLIB;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEE_Ligne(short value) override;
    void SetEL_Ligne(short value) override;
    void SetEL_Type(short value) override;
    void SetEL_Intitule(const char* value) override;
};

class CFEEXTRAITECAPPL : public CPTA::CFEEXTRAITEC {
public:
    using CFEEXTRAITEC::CFEEXTRAITEC;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEE_Ligne(short value) override;
    void SetEC_No(long value) override;
};
