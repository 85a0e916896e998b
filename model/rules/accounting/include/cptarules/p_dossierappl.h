// The company parameters of an accounting base (parameter record 0): the
// checks of the whole record, the defaults of a new one, the checks of its
// setters, the fiscal-year queries, and the comparison with the stored
// record before a rewrite.
//
//   1. The defined fiscal years are a leading run 0..n-1 of the table; a
//      year is defined when its start and end are both set.
//   2. A setter that refuses leaves the field as it was.
//   3. BeforeWrite writes nothing: it locks the files whose content
//      depends on these parameters, and refuses a change that the data
//      already in the base forbids.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_dossier.h"

// Setters with a range test: field, lowest, highest, failure code, low byte
// of the field identifier.
#define CPDOSSIERAPPL_RANGES(X)                                                                              \
    X(D_CodeTrait, 0, 1, -2621, 0x15)                                                                        \
    X(D_OuvCompte, 0, 1, -2621, 0x19)                                                                        \
    X(D_SuppEc, 0, 1, -2621, 0x1B)                                                                           \
    X(D_Edi, 0, 1, -2621, 0x1F)                                                                              \
    X(D_RBSupp, 0, 1, -2621, 0x21)                                                                           \
    X(D_SaisCab, 0, 1, -2621, 0x25)                                                                          \
    X(D_TypeValid, 0, 1, -2621, 0x26)                                                                        \
    X(D_ImpressZero, 0, 1, -2621, 0x27)                                                                      \
    X(D_ANSais, 0, 1, -2621, 0x2B)                                                                           \
    X(D_TVAEncReg, 0, 1, -2621, 0x30)                                                                        \
    X(D_TVAEncAffect, 0, 1, -2621, 0x31)                                                                     \
    X(D_ExtNeg, 0, 1, -2621, 0x35)                                                                           \
    X(D_RapproDevise, 0, 1, -2621, 0x36)                                                                     \
    X(D_AppelTiers, 0, 1, -2621, 0x45)                                                                       \
    X(D_AppelSection, 0, 1, -2621, 0x46)                                                                     \
    X(D_ProtPiece, 0, 1, -2621, 0x47)                                                                        \
    X(D_NumCont, 0, 1, -2621, 0x48)                                                                          \
    X(D_CompteGTotal, 0, 1, -2621, 0x4A)                                                                     \
    X(D_RapproRecherche, 0, 1, -2621, 0x57)                                                                  \
    X(D_RapproContrepartie, 0, 1, -2621, 0x5A)                                                               \
    X(D_ComSens, 0, 1, -2621, 0x5B)                                                                          \
    X(D_ComType, 0, 1, -2621, 0x5C)                                                                          \
    X(D_ComMoyen, 0, 1, -2621, 0x5D)                                                                         \
    X(D_RapproTypeEcart, 0, 1, -2621, 0x62)                                                                  \
    X(D_GestionIFRS, 0, 1, -2619, 0x68)                                                                      \
    X(D_SaisieIFRS, 0, 1, -2619, 0x69)                                                                       \
    X(D_ConfSupp, 0, 2, -2621, 0x16)                                                                         \
    X(D_Budget, 0, 2, -2621, 0x1A)                                                                           \
    X(D_RegTaxe, 0, 2, -2621, 0x1D)                                                                          \
    X(D_Ventil, 0, 2, -2621, 0x1E)                                                                           \
    X(D_MajImport, 0, 2, -2621, 0x22)                                                                        \
    X(D_AnAffect, 0, 2, -2621, 0x33)                                                                         \
    X(D_ReglPiece, 0, 2, -2621, 0x34)                                                                        \
    X(D_ImportEqJo, 0, 2, -2621, 0x37)                                                                       \
    X(D_ImportEqAn, 0, 2, -2621, 0x38)                                                                       \
    X(D_ComSoft, 0, 2, -2621, 0x5E)                                                                          \
    X(D_RapproReport, 0, 2, -2621, 0x63)                                                                     \
    X(D_DeviseEq, 0, 3, -2621, 0x32)                                                                         \
    X(D_Delai, 0, 999, -2621, 0x18)                                                                          \
    X(N_DeviseCompte, 1, 32, -2621, 0x29)                                                                    \
    X(N_DeviseEquival, 0, 32, -2621, 0x2A)                                                                   \
    X(N_Analytique, 1, 11, -2621, 0x3B)                                                                      \
    X(N_AnalytiqueIFRS, 0, 11, -2621, 0x6A)

// Array setters with a range test on the element.
#define CPDOSSIERAPPL_ARRAY_RANGES(X)                                                                        \
    X(D_AnalyseGL, 0, 99, -2621, 0x17)                                                                       \
    X(D_Archivage, 0, 1, -2621, 0x20)

// Text setters: at most n characters (-2619).
#define CPDOSSIERAPPL_LENGTHS(X)                                                                             \
    X(D_Siret, 14, 0x03)                                                                                     \
    X(D_ComCodeExpert, 8, 0x5F)                                                                              \
    X(JO_NumAN, 6, 0x2C)                                                                                     \
    X(JO_NumRapproEscCl, 6, 0x64)                                                                            \
    X(JO_NumRapproEscFr, 6, 0x66)                                                                            \
    X(JA_NumAN, 6, 0x6B)                                                                                     \
    X(JO_NumANIFRS, 6, 0x6C)                                                                                 \
    X(JA_NumANIFRS, 6, 0x6D)

// General-account numbers (three digits, then digits or capitals).
#define CPDOSSIERAPPL_ACCOUNTS(X)                                                                            \
    X(CG_NumANOuv, 0x2D)                                                                                     \
    X(CG_NumANBenef, 0x2E)                                                                                   \
    X(CG_NumANPerte, 0x2F)                                                                                   \
    X(CG_NumImportDebit, 0x39)                                                                               \
    X(CG_NumImportCredit, 0x3A)                                                                              \
    X(CG_NumRappro, 0x59)

class CPDOSSIERAPPL : public VRACAPPL<CPTA::CPDOSSIER> {
public:
    // High byte of the field identifiers: the table code of P_DOSSIER.
    static const short FIELD_BASE = 0x1200;
    static const short YEARS = 5;

    explicit CPDOSSIERAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPDOSSIER>(database) {}

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;

#define CPDOSSIERAPPL_DECLARE_RANGE(F, LO, HI, CODE, ID) void Set##F(short value) override;
#define CPDOSSIERAPPL_DECLARE_ARRAY(F, LO, HI, CODE, ID) void Set##F(short i0, short value) override;
#define CPDOSSIERAPPL_DECLARE_TEXT(F, ...) void Set##F(const char* value) override;
    CPDOSSIERAPPL_RANGES(CPDOSSIERAPPL_DECLARE_RANGE)
    CPDOSSIERAPPL_ARRAY_RANGES(CPDOSSIERAPPL_DECLARE_ARRAY)
    CPDOSSIERAPPL_LENGTHS(CPDOSSIERAPPL_DECLARE_TEXT)
    CPDOSSIERAPPL_ACCOUNTS(CPDOSSIERAPPL_DECLARE_TEXT)
#undef CPDOSSIERAPPL_DECLARE_RANGE
#undef CPDOSSIERAPPL_DECLARE_ARRAY
#undef CPDOSSIERAPPL_DECLARE_TEXT
    void SetD_LgCg(short value) override;
    void SetD_LgAn(short value) override;
    void SetD_RaisonSoc(const char* value) override;
    void SetD_NumDoss(const char* value) override;
    void SetD_DebutExo(short i0, PACKEDDATE value) override;
    void SetD_FinExo(short i0, PACKEDDATE value) override;
    void SetD_DateClot(PACKEDDATE value) override;
    void SetD_ComDateSynchro(PACKEDDATE value) override;

    // Clears the record and sets the first fiscal year, the two account
    // lengths and the company defaults, without the setters' checks.
    virtual void InitDefaults(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn);

    // The defined fiscal years (0 to 5), and the last one's index (-1 when
    // none).
    short GetNbExercices() const;
    short GetLastExercice() const;
};
