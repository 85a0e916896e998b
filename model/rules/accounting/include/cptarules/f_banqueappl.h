// F_BANQUE, F_EBANQUE, F_CONTACTB: banks, their accounts and contacts. An
// account or contact belongs to an existing bank, held while it is
// written; an account's treasury journal exists; a bank with accounts or
// contacts, and an account with statements or financial entries, are
// kept.
#pragma once

#include "cpta/f_banque.h"
#include "cpta/f_contactb.h"
#include "cpta/f_ebanque.h"

class CFBANQUEAPPL : public CPTA::CFBANQUE {
public:
    using CFBANQUE::CFBANQUE;

    void ValidFields() override;
    void BeforeDelete() override;
    void SetBQ_ModeRemise(short value) override;
    void SetBQ_DaillyDateConv(PACKEDDATE value) override;
    void SetBQ_BIC(const char* value) override;
    void SetBQ_CodeIdent(const char* value) override;
    void SetBQ_Remise(short value) override;
    void SetBQ_BordRemise(short value) override;
    void SetBQ_Achat(short value) override;
    void SetBQ_DOAdresse(short value) override;
    void SetBQ_DOVille(short value) override;
    void SetBQ_DOCodePostal(short value) override;
    void SetBQ_DOSiret(short value) override;
    void SetBQ_DOCodeIdent(short value) override;
    void SetBQ_DOAgenceVille(short value) override;
    void SetBQ_DOAgenceCP(short value) override;
    void SetBQ_DOTypeIdent(short value) override;
    void SetBQ_DOCle(short value) override;
    void SetBQ_DOTauxChange(short value) override;
    void SetBQ_VTAdresse(short value) override;
    void SetBQ_VTVille(short value) override;
    void SetBQ_VTCodePostal(short value) override;
    void SetBQ_VTSiret(short value) override;
    void SetBQ_VTPays(short value) override;
    void SetBQ_VTContrat(short value) override;
    void SetBQ_VTDateAchat(short value) override;
    void SetBQ_VTTauxChange(short value) override;
    void SetBQ_VTInstruction(short value) override;
    void SetBQ_BBIntitule(short value) override;
    void SetBQ_BBBIC(short value) override;
    void SetBQ_BBAdresse(short value) override;
    void SetBQ_BBVille(short value) override;
    void SetBQ_BBCodePostal(short value) override;
    void SetBQ_BBCompte(short value) override;
    void SetBQ_BIIntitule(short value) override;
    void SetBQ_BIBIC(short value) override;
    void SetBQ_BIAdresse(short value) override;
    void SetBQ_BIVille(short value) override;
    void SetBQ_BICodePostal(short value) override;
    void SetBQ_BIPays(short value) override;
    void SetBQ_FichierVir(short value) override;
};

class CFEBANQUEAPPL : public CPTA::CFEBANQUE {
public:
    using CFEBANQUE::CFEBANQUE;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEB_Banque(const char* value) override;
    void SetEB_Cle(const char* value) override;
    void SetJO_Num(const char* value) override;
    void SetEB_Struct(short value) override;
    void SetN_Devise(short value) override;
    void SetEB_Abrege(const char* value) override;
    void SetEB_IBAN(const char* value) override;
};

class CFCONTACTBAPPL : public CPTA::CFCONTACTB {
public:
    using CFCONTACTB::CFCONTACTB;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Service(short value) override;
};
