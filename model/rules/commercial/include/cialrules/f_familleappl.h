// F_FAMILLE: item families. A grouping family carries no item settings, a
// centralising family must exist as one, and a family stays while any
// sub-record, item or price-list scope names it.
#pragma once

#include "cial/f_famille.h"

class CFFAMILLEAPPL : public CIAL::CFFAMILLE {
public:
    using CFFAMILLE::CFFAMILLE;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetFA_Type(short value) override;
    void SetFA_Intitule(const char* value) override;
    void SetFA_UniteVen(short value) override;
    void SetFA_CatProduit(short value) override;
    void SetFA_SuiviStock(short value) override;
    void SetFA_Garantie(short value) override;
    void SetFA_Central(const char* value) override;
    void SetFA_UnitePoids(short value) override;
    void SetFA_Escompte(short value) override;
    void SetFA_Delai(short value) override;
    void SetFA_HorsStat(short value) override;
    void SetFA_VteDebit(short value) override;
    void SetFA_NotImp(short value) override;
    void SetFA_Contremarque(short value) override;
    void SetFA_FactPoids(short value) override;
    void SetFA_FactForfait(short value) override;
    void SetFA_Publie(short value) override;
    // The centralising family named exists as one (kind 2).
    virtual void CheckCentral();
};
