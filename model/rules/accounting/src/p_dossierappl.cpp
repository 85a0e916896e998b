// The company parameters: checks of the whole record, defaults and setters.
#include "cptarules/p_dossierappl.h"

#include "cptarule.h"
#include "gxtk/text/numformat.h"

using namespace cptarule;

namespace {

constexpr short Field(short low)
{
    return static_cast<short>(CPDOSSIERAPPL::FIELD_BASE | low);
}

} // namespace

short CPDOSSIERAPPL::GetNbExercices() const
{
    for (short i = 0; i < YEARS; ++i) {
        if (GetD_DebutExo(i) == 0 || GetD_FinExo(i) == 0) return i;
    }
    return YEARS;
}

short CPDOSSIERAPPL::GetLastExercice() const
{
    return static_cast<short>(GetNbExercices() - 1);
}

void CPDOSSIERAPPL::ValidFields()
{
    RefuseIf(GetD_DebutExo(0) == 0 || GetD_FinExo(0) == 0);
    for (short i = 0; i < YEARS; ++i) {
        const PACKEDDATE start = GetD_DebutExo(i);
        const PACKEDDATE end = GetD_FinExo(i);
        RefuseIf(start > end);
        RefuseIf((start == 0) != (end == 0));
        RefuseIf(DateDiffMonths(start, end) > 36);
        if (i > 0 && start != 0) {
            // A year starts in the month after the one in which the year
            // before it ends.
            const PACKEDDATE before = GetD_FinExo(static_cast<short>(i - 1));
            RefuseIf(before > start || DateDiffMonths(before, start) != 1 ||
                     GetD_DebutExo(static_cast<short>(i - 1)) == 0);
        }
    }
    for (short i = 1; i < 5; ++i)
        RefuseIf(GetD_Archivage(i) != 0 && GetD_Archivage(static_cast<short>(i - 1)) == 0);
    RefuseIf(GetD_TVAEncReg() == 0 && GetD_TVAEncAffect() != 0);
    RefuseIf(GetD_ProtPiece() == 0 && GetD_NumCont() != 0);
    if (GetD_GestionIFRS() == 0)
        RefuseIf(GetD_SaisieIFRS() != 0 || GetN_AnalytiqueIFRS() != 0 || !Empty(GetJO_NumANIFRS()) ||
                 !Empty(GetJA_NumANIFRS()));
    else
        RefuseIf(GetN_AnalytiqueIFRS() == 0);
}

void CPDOSSIERAPPL::Initialize()
{
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    const int year = DateYear(today);
    InitDefaults(DateMake(1, 1, year), DateMake(31, 12, year), 0, 0);
}

void CPDOSSIERAPPL::InitDefaults(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn)
{
    Clear();
    CPDOSSIER::SetD_DebutExo(0, start);
    CPDOSSIER::SetD_FinExo(0, end);
    CPDOSSIER::SetD_LgCg(lgCg);
    CPDOSSIER::SetD_LgAn(lgAn);
    CPDOSSIER::SetD_CodeTrait(1);
    CPDOSSIER::SetD_ConfSupp(2);
    for (short i = 0; i < 3; ++i) CPDOSSIER::SetD_AnalyseGL(i, 1);
    CPDOSSIER::SetD_Delai(90);
    CPDOSSIER::SetD_OuvCompte(1);
    CPDOSSIER::SetD_Budget(0);
    CPDOSSIER::SetD_SuppEc(1);
    CPDOSSIER::SetD_Ventil(1);
    const char* picture = NumStdPicture(kValueReal);
    CPDOSSIER::SetD_FormatQtes(picture ? picture : "");
    CPDOSSIER::SetN_DeviseCompte(1);
    CPDOSSIER::SetD_ANSais(1);
    CPDOSSIER::SetN_Analytique(1);
}

#define CPDOSSIERAPPL_DEFINE_RANGE(F, LO, HI, CODE, ID)                                                      \
    void CPDOSSIERAPPL::Set##F(short value)                                                                  \
    {                                                                                                        \
        Range(value, LO, HI, Field(ID), CODE);                                                               \
        CPDOSSIER::Set##F(value);                                                                            \
    }
#define CPDOSSIERAPPL_DEFINE_ARRAY(F, LO, HI, CODE, ID)                                                      \
    void CPDOSSIERAPPL::Set##F(short i0, short value)                                                        \
    {                                                                                                        \
        Range(value, LO, HI, Field(ID), CODE);                                                               \
        CPDOSSIER::Set##F(i0, value);                                                                        \
    }
#define CPDOSSIERAPPL_DEFINE_LENGTH(F, N, ID)                                                                \
    void CPDOSSIERAPPL::Set##F(const char* value)                                                            \
    {                                                                                                        \
        MaxLength(value, N, Field(ID));                                                                      \
        CPDOSSIER::Set##F(value);                                                                            \
    }
#define CPDOSSIERAPPL_DEFINE_ACCOUNT(F, ID)                                                                  \
    void CPDOSSIERAPPL::Set##F(const char* value)                                                            \
    {                                                                                                        \
        AccountForm(value, Field(ID));                                                                       \
        CPDOSSIER::Set##F(value);                                                                            \
    }
CPDOSSIERAPPL_RANGES(CPDOSSIERAPPL_DEFINE_RANGE)
CPDOSSIERAPPL_ARRAY_RANGES(CPDOSSIERAPPL_DEFINE_ARRAY)
CPDOSSIERAPPL_LENGTHS(CPDOSSIERAPPL_DEFINE_LENGTH)
CPDOSSIERAPPL_ACCOUNTS(CPDOSSIERAPPL_DEFINE_ACCOUNT)

void CPDOSSIERAPPL::SetD_LgCg(short value)
{
    FieldIf(value != 0 && (value < 3 || value > 13), Field(0x07));
    CPDOSSIER::SetD_LgCg(value);
}

void CPDOSSIERAPPL::SetD_LgAn(short value)
{
    FieldIf(value != 0 && (value < 3 || value > 13), Field(0x08));
    CPDOSSIER::SetD_LgAn(value);
}

void CPDOSSIERAPPL::SetD_RaisonSoc(const char* value)
{
    CialRules::CheckNonEmpty(value ? value : "", CialRules::FIELD, static_cast<unsigned short>(Field(0x01)));
    CPDOSSIER::SetD_RaisonSoc(value);
}

void CPDOSSIERAPPL::SetD_NumDoss(const char* value)
{
    MaxLength(value, 8, Field(0x3D));
    Alnum(value, Field(0x3D));
    CPDOSSIER::SetD_NumDoss(value);
}

void CPDOSSIERAPPL::SetD_DebutExo(short i0, PACKEDDATE value)
{
    FieldIf(i0 == 0 && value == 0, Field(0x05));
    DateOrZero(value, Field(0x05));
    CPDOSSIER::SetD_DebutExo(i0, value);
}

void CPDOSSIERAPPL::SetD_FinExo(short i0, PACKEDDATE value)
{
    FieldIf(i0 == 0 && value == 0, Field(0x06));
    DateOrZero(value, Field(0x06));
    CPDOSSIER::SetD_FinExo(i0, value);
}

void CPDOSSIERAPPL::SetD_DateClot(PACKEDDATE value)
{
    DateOrZero(value, Field(0x49));
    CPDOSSIER::SetD_DateClot(value);
}

void CPDOSSIERAPPL::SetD_ComDateSynchro(PACKEDDATE value)
{
    DateOrZero(value, Field(0x60));
    CPDOSSIER::SetD_ComDateSynchro(value);
}
