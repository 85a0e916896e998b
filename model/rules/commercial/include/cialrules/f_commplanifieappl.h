// F_COMMPLANIFIE: planned communications, each under a title of its own.
#pragma once

#include "cial/f_commplanifie.h"

class CFCOMMPLANIFIEAPPL : public CIAL::CFCOMMPLANIFIE {
public:
    using CFCOMMPLANIFIE::CFCOMMPLANIFIE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetCP_Type(short value) override;
    void SetCP_Moyen(short value) override;
    void SetCP_Intitule(const char* value) override;
    void SetCP_Frequence(short value) override;
    void SetCP_Jour(short value) override;
    void SetCP_Demarrage(short value) override;
    void SetCP_ValideArt(short value) override;
    void SetCP_ValideCli(short value) override;
    void SetCP_ValideInven(short value) override;
    void SetCP_ValideRglt(short value) override;
    void SetCP_TypeArt(short value) override;
    void SetCP_Transmission(short value) override;
    void SetCP_TypeInven(short value) override;
    void SetCP_ReajusteInven(short value) override;
    void SetCP_ArtRecept(short value) override;
    void SetCP_CliRecept(short value) override;
    void SetCP_ReajusteRecept(short value) override;
    void SetCP_SuppRecept(short value) override;
    void SetCP_TypeRglt(short value) override;
    void SetCP_EtatRglt(short value) override;
    void SetCP_TransBCRglt(short value) override;
    void SetCP_SuppBCRglt(short value) override;
    void SetCP_CptaRglt(short value) override;
    void SetCP_Origine(short value) override;
    void SetCP_EtatStockInven(short value) override;
    void SetCP_TypeTransmissionInven(short value) override;

private:
    void CheckBeforeWrite(bool update);
};
