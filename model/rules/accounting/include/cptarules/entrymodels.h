// F_PIECE, F_PIECEG, F_PIECEA: entry models. A header's shortcut is free
// in the shortcut set and its journal type stays; a model in use is kept.
// Each text of a line is a formula (= first), a value with the special
// codes its field accepts, or a literal of the field's form; lines belong
// to an existing header (and general line), held while they are written.
// The display forms show the special codes as printable characters.
#pragma once

#include <string>

#include "cpta/f_piece.h"
#include "cpta/f_piecea.h"
#include "cpta/f_pieceg.h"

class CFPIECEAPPL : public CPTA::CFPIECE {
public:
    using CFPIECE::CFPIECE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetPI_Raccourci(const char* value) override;
    void SetJO_Type(short value) override;
};

class CFPIECEGAPPL : public CPTA::CFPIECEG {
public:
    using CFPIECEG::CFPIECEG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetPG_Ligne(short value) override;
    void SetPG_Jour(const char* value) override;
    void SetPG_Piece(const char* value) override;
    void SetPG_RefPiece(const char* value) override;
    void SetCG_Num(const char* value) override;
    void SetCG_NumCont(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetPG_Intitule(const char* value) override;
    void SetPG_Echeance(const char* value) override;
    void SetPG_Parite(const char* value) override;
    void SetPG_Quantite(const char* value) override;
    void SetPG_Montant(const char* value) override;
    void SetCT_NumCont(const char* value) override;
    void SetPG_Devise(const char* value) override;
    void SetN_Reglement(short value) override;
    void SetN_Devise(short value) override;
    void SetPG_Sens(short value) override;
    void SetPG_InfoL(short i0, const char* value) override;
    void SetTA_Code(const char* value) override;
    void SetTA_Provenance(short value) override;

    virtual char* GetDisplayPG_Jour(char* buffer) const;
    virtual void SetDisplayPG_Jour(const char* text);
    virtual char* GetDisplayPG_Piece(char* buffer) const;
    virtual void SetDisplayPG_Piece(const char* text);
    virtual char* GetDisplayPG_RefPiece(char* buffer) const;
    virtual void SetDisplayPG_RefPiece(const char* text);
    virtual char* GetDisplayCG_Num(char* buffer) const;
    virtual void SetDisplayCG_Num(const char* text);
    virtual char* GetDisplayCG_NumCont(char* buffer) const;
    virtual void SetDisplayCG_NumCont(const char* text);
    virtual char* GetDisplayCT_Num(char* buffer) const;
    virtual void SetDisplayCT_Num(const char* text);
    virtual char* GetDisplayPG_Intitule(char* buffer) const;
    virtual void SetDisplayPG_Intitule(const char* text);
    virtual char* GetDisplayPG_Echeance(char* buffer) const;
    virtual void SetDisplayPG_Echeance(const char* text);
    virtual char* GetDisplayPG_Parite(char* buffer) const;
    virtual void SetDisplayPG_Parite(const char* text);
    virtual char* GetDisplayPG_Quantite(char* buffer) const;
    virtual void SetDisplayPG_Quantite(const char* text);
    virtual char* GetDisplayPG_Montant(char* buffer) const;
    virtual void SetDisplayPG_Montant(const char* text);
    virtual char* GetDisplayCT_NumCont(char* buffer) const;
    virtual void SetDisplayCT_NumCont(const char* text);
    virtual char* GetDisplayPG_Devise(char* buffer) const;
    virtual void SetDisplayPG_Devise(const char* text);
    virtual char* GetDisplayPG_InfoL(short i0, char* buffer) const;
    virtual void SetDisplayPG_InfoL(short i0, const char* text);
    virtual char* GetDisplayTA_Code(char* buffer) const;
    virtual void SetDisplayTA_Code(const char* text);
};

class CFPIECEAAPPL : public CPTA::CFPIECEA {
public:
    using CFPIECEA::CFPIECEA;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetPG_Ligne(short value) override;
    void SetPA_Ligne(short value) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetPA_TMontant(short value) override;
    void SetPA_TQuantite(short value) override;
    // The section in display form; the record keeps its stored codes.
    const char* GetCA_Num() const override;

    virtual char* GetDisplayCA_Num(char* buffer) const;
    virtual void SetDisplayCA_Num(const char* text);

private:
    mutable std::string m_shownCA_Num;
};
