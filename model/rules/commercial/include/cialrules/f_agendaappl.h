// F_AGENDA: agenda entries. An entry names a depot, an account, a
// salesperson or an item by its domain, which is its agenda field's, and
// an event defined for that field. An update tests again only what changed.
#pragma once

#include "cial/f_agenda.h"

class CFAGENDAAPPL : public CIAL::CFAGENDA {
public:
    using CFAGENDA::CFAGENDA;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetAD_Champ(short value) override;
    void SetAD_Evenem(const char* value) override;
    void SetAG_Domaine(short value) override;
    void SetAG_Interes(const char* value) override;
    void SetAG_Veille(short value) override;

private:
    void CheckBeforeWrite(bool update);
};
