// F_DOCLIGNE: a line of a document. It is written under its header's modify
// lock, agrees with the header's domain and date, names only existing
// depots, representatives, line texts, items and range entries, and keeps
// the fields that tie it to its document and item.
#pragma once

#include "cial/f_docligne.h"

class CFDOCLIGNEAPPL : public CIAL::CFDOCLIGNE {
public:
    using CFDOCLIGNE::CFDOCLIGNE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short n) override;
    void SetDO_Domaine(short value) override;
    void SetDO_Type(short value) override;
    void SetCT_Num(const char* value) override;
    void SetDL_PieceBC(const char* value) override;
    void SetDL_PieceBL(const char* value) override;
    void SetDO_Date(PACKEDDATE value) override;
    void SetDL_DateBC(PACKEDDATE value) override;
    void SetDL_DateBL(PACKEDDATE value) override;
    void SetDL_TNomencl(short value) override;
    void SetDL_TRemPied(short value) override;
    void SetDL_TRemExep(short value) override;
    void SetAR_Ref(const char* value) override;
    void SetDL_TypeTaux1(short value) override;
    void SetDL_TypeTaxe1(short value) override;
    void SetDL_TypeTaux2(short value) override;
    void SetDL_TypeTaxe2(short value) override;
    void SetDL_MvtStock(short value) override;
    void SetAF_RefFourniss(const char* value) override;
    void SetDL_TTC(short value) override;
    void SetDL_NoRef(short value) override;
    void SetDL_TypePL(short value) override;
    void SetDO_DateLivr(PACKEDDATE value) override;
    void SetCA_Num(const char* value) override;
    void SetDL_TypeTaux3(short value) override;
    void SetDL_TypeTaxe3(short value) override;
    void SetDL_Valorise(short value) override;
    void SetAR_RefCompose(const char* value) override;
    void SetDL_NonLivre(short value) override;
    void SetAC_RefClient(const char* value) override;
    void SetDL_FactPoids(short value) override;
    void SetDL_Escompte(short value) override;
    void SetDL_PiecePL(const char* value) override;
    void SetDL_DatePL(PACKEDDATE value) override;
    void SetDL_NoColis(const char* value) override;
    // The header and the references; on a rewrite a reference is tested only
    // when it changed.
    virtual void CheckReferences(bool update);
};
