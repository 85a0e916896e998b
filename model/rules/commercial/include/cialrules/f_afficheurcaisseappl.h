// F_AFFICHEURCAISSE: the display messages of one cash desk, which must
// exist and stays locked; one message per order number of a cash desk.
#pragma once

#include "cial/f_afficheurcaisse.h"

class CFAFFICHEURCAISSEAPPL : public CIAL::CFAFFICHEURCAISSE {
public:
    using CFAFFICHEURCAISSE::CFAFFICHEURCAISSE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAC_Action(short value) override;
    void SetAC_Cadrage(short value) override;
    void SetAC_Texte(const char* value) override;
    void SetAC_NumOrdre(short value) override;

private:
    void LockCashDesk(bool refuse);
};
