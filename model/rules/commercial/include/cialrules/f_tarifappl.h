// F_TARIF: price lists. Each kind has its own shape (kind 0: lists that
// representatives are bound to; 1: bound to one item; 2: carrying its own
// discounts, without bands); a list still selected, banded or bound to a
// representative cannot be deleted.
#pragma once

#include "cial/f_tarif.h"

class CFTARIFAPPL : public CIAL::CFTARIF {
public:
    using CFTARIF::CFTARIF;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetTF_Interes(short value) override;
    void SetTF_Debut(PACKEDDATE value) override;
    void SetTF_Fin(PACKEDDATE value) override;
    void SetTF_Objectif(short value) override;
    void SetTF_Domaine(short value) override;
    void SetTF_Base(short value) override;
    void SetTF_Calcul(short value) override;
    void SetAR_Ref(const char* value) override;
    void SetTF_Remise(short i0, const CIAL::RemiseEntry& value) override;
    void SetREM_Type(short i0, short value) override;
    void SetTF_Type(short value) override;
    // The item of an item-bound list exists.
    virtual void CheckArticle();
};
