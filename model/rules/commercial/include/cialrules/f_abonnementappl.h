// F_ABONNEMENT: recurring sales and purchases of one third party. A
// customer subscription follows a model (type 3, without third party or
// dates); a terminated one (type 2) has its termination dates. It is
// deleted only after its periods, header, lines and payment terms, and a
// model only while no customer subscription names it.
#pragma once

#include "cial/f_abonnement.h"

class CFABONNEMENTAPPL : public CIAL::CFABONNEMENT {
public:
    using CFABONNEMENT::CFABONNEMENT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAB_TypeTiers(short value) override;
    void SetAB_Type(short value) override;
    void SetCT_Num(const char* value) override;
    void SetAB_Modele(const char* value) override;
    void SetAB_Periodicite(short value) override;
    void SetAB_TypePeriod(short value) override;
    void SetAB_Duree(short value) override;
    void SetAB_TypeDuree(short value) override;
    void SetAB_Debut(PACKEDDATE value) override;
    void SetAB_Fin(PACKEDDATE value) override;
    void SetAB_Resiliation(PACKEDDATE value) override;
    void SetAB_Motif(short value) override;
    void SetAB_Delai(short value) override;
    void SetAB_TypeDelai(short value) override;
    void SetAB_FinAbo(PACKEDDATE value) override;
    void SetAB_Reconduction(short value) override;
    void SetAB_PieceGen(short value) override;
    void SetAB_Souche(short value) override;
    void SetAB_NbJoursGen(short value) override;
    void SetAB_TypeGen(short value) override;
    void SetAB_JourTbGen(short i0, short value) override;
    void SetAB_NbJoursLivr(short value) override;
    void SetAB_TypeLivr(short value) override;
    void SetAB_JourTbLivr(short i0, short value) override;
    void SetAB_Entete(short value) override;
    void SetAB_Tarif(short value) override;
    void SetAB_Remise(short value) override;
    void SetAB_CatCompta(short value) override;
    void SetAB_Represent(short value) override;
    void SetAB_Depot(short value) override;
    void SetAB_Escompte(short value) override;
    void SetAB_Echeance(short value) override;
    // The model followed and the third party; on every write and rewrite.
    virtual void CheckBeforeWrite();
};
