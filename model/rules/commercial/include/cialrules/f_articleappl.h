// F_ARTICLE: items. A new item needs a unique reference, a family, an
// existing substitute, a free shortcut, ranges of the kind items take and a
// bar code used by no item and no range combination; an update checks the
// bar code again only when it changed. An item is deleted only when no
// sub-file, document, subscription, ticket, order, lot, price list, agenda
// entry or parameter record names it any more.
#pragma once

#include "cial/f_article.h"

class CFARTICLEAPPL : public CIAL::CFARTICLE {
public:
    using CFARTICLE::CFARTICLE;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;

    void SetAR_Ref(const char* value) override;
    void SetAR_Design(const char* value) override;
    void SetFA_CodeFamille(const char* value) override;
    void SetAR_Substitut(const char* value) override;
    void SetAR_Raccourci(const char* value) override;
    void SetAR_Garantie(short value) override;
    void SetAR_UnitePoids(short value) override;
    void SetAR_UniteVen(short value) override;
    void SetAR_Gamme1(short value) override;
    void SetAR_Gamme2(short value) override;
    void SetAR_SuiviStock(short value) override;
    void SetAR_Nomencl(short value) override;
    void SetAR_Delai(short value) override;
    void SetAR_Escompte(short value) override;
    void SetAR_HorsStat(short value) override;
    void SetAR_VteDebit(short value) override;
    void SetAR_NotImp(short value) override;
    void SetAR_Sommeil(short value) override;
    void SetAR_CodeBarre(const char* value) override;
    void SetAR_Condition(short value) override;
    void SetAR_Contremarque(short value) override;
    void SetAR_FactPoids(short value) override;
    void SetAR_FactForfait(short value) override;
    void SetAR_SaisieVar(short value) override;
    void SetAR_Transfere(short value) override;
    void SetAR_Publie(short value) override;
    void SetAR_DateCreation(PACKEDDATE value) override;
    void SetAR_DateModif(PACKEDDATE value) override;

    // Another item has this shortcut.
    int ExistRaccourci(const char* raccourci);

private:
    void CheckBarCode();
};
