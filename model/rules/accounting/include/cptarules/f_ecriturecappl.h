// F_ECRITUREC and F_JMOUV: general entries and the journal periods they
// belong to. An entry's day exists in its period, whose record must exist
// and is held while the entry is written; its accounts, third parties and
// tax code exist; its standard agrees with the company and journal; an
// entry that other records name is kept, and so is a period with entries.
#pragma once

#include "cpta/f_ecriturec.h"
#include "cpta/f_jmouv.h"

class CFECRITURECAPPL : public CPTA::CFECRITUREC {
public:
    using CFECRITUREC::CFECRITUREC;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;
    void SetJO_Num(const char* value) override;
    void SetJM_Date(PACKEDDATE value) override;
    void SetEC_Jour(short value) override;
    void SetEC_Date(PACKEDDATE value) override;
    void SetEC_Piece(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetCG_NumCont(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetEC_Echeance(PACKEDDATE value) override;
    void SetEC_Montant(double value) override;
    void SetEC_Lettrage(const char* value) override;
    void SetEC_Pointage(const char* value) override;
    void SetCT_NumCont(const char* value) override;
    void SetEC_LettrageQ(const char* value) override;
    void SetTA_Code(const char* value) override;
    void SetN_Reglement(short value) override;
    void SetN_Devise(short value) override;
    void SetEC_Sens(short value) override;
    void SetEC_Lettre(short value) override;
    void SetEC_Point(short value) override;
    void SetEC_Impression(short value) override;
    void SetEC_Cloture(short value) override;
    void SetEC_CType(short value) override;
    void SetEC_Rappel(short value) override;
    void SetEC_LettreQ(short value) override;
    void SetEC_ANType(short value) override;
    void SetEC_RType(short value) override;
    void SetEC_Remise(short value) override;
    void SetEC_ExportRappro(short value) override;
    void SetEC_ExportExpert(short value) override;
    void SetEC_Norme(short value) override;
    void SetTA_Provenance(short value) override;
};

class CFJMOUVAPPL : public CPTA::CFJMOUV {
public:
    using CFJMOUV::CFJMOUV;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeDelete() override;
    void SetJO_Num(const char* value) override;
    void SetJM_Date(PACKEDDATE value) override;
    void SetJM_Cloture(short value) override;
    void SetJM_Impression(short value) override;
};
