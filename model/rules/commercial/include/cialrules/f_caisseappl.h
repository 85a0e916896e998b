// F_CAISSE: cash desks. A cash desk names an existing depot, a salesperson
// and a cashier, and (with an accounting base) a customer account and a
// journal of type 2; it is dated from its creation; one that any document,
// payment, archived ticket, display message or cashier refers to stays.
#pragma once

#include "cial/f_caisse.h"

class CFCAISSEAPPL : public CIAL::CFCAISSE {
public:
    using CFCAISSE::CFCAISSE;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetJO_Num(const char* value) override;
    void SetCA_IdentifCaissier(short value) override;
    void SetCA_DateCreation(PACKEDDATE value) override;
    void SetN_Comptoir(short value) override;
    void SetN_Clavier(short value) override;
    void SetCA_LignesAfficheur(short value) override;
    void SetCA_ColonnesAfficheur(short value) override;
    void SetCA_ImpTicket(short value) override;
    void SetCA_SaisieVendeur(short value) override;
    void SetCA_Souche(short value) override;

    // The references, all on a write, the changed ones on an update.
    virtual void CheckBeforeWrite(bool update);
};
