// The tax administration and VAT settings (parameter record 19).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_fiscal.h"

class CPFISCALAPPL : public VRACAPPL<CPTA::CPFISCAL> {
public:
    explicit CPFISCALAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPFISCAL>(database) {}

    void Initialize() override;
    void BeforeWrite() override;
    void SetF_Regime(short value) override;
    void SetF_Recette(const char* value) override;
    void SetF_NoDossier(const char* value) override;
    void SetF_Cle(const char* value) override;
    void SetF_CDI(const char* value) override;
    void SetF_Inspection(const char* value) override;
    void SetF_Deduction(double value) override;
    void SetF_CentreCP(const char* value) override;
    void SetJO_NumMAJ(const char* value) override;
    void SetCG_NumMAJDecaisser(const char* value) override;
    void SetCG_NumMAJCredit(const char* value) override;
    void SetCG_NumMAJEcartD(const char* value) override;
    void SetCG_NumMAJEcartC(const char* value) override;
    void SetCG_NumMAJRembours(const char* value) override;
    void SetBP_CodeMAJRembours(const char* value) override;
    void SetCG_NumMAJApur(const char* value) override;
    void SetF_Arrondissement(const char* value) override;
    void SetF_ArrondissementCode(const char* value) override;
    void SetF_AffiliationCM(short value) override;
    void SetF_DateLimiteJour(short value) override;
    void SetF_DateLimiteMois(short value) override;
    void SetF_EDINumFRP(const char* value) override;
    void SetF_EDITypologie(short value) override;
    void SetF_EDITeleDeclaration(short value) override;
    void SetF_EDITelePaiement(short value) override;
    void SetF_EDIAutreTiers(short value) override;
    void SetF_EDISiret(const char* value) override;
    void SetF_EDICession(short value) override;
};
