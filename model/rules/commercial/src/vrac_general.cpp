// The company record, the general commercial parameters.
#include <cstring>

#include "cial/f_article.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/p_dossiercialappl.h"
#include "cialrules/p_parametrecialappl.h"
#include "cialrules/rulesupport.h"
#include "gxtk/text/numformat.h"

using namespace CialRules;

namespace {

// The number format table's quantity and unit-price pictures.
const short PICTURE_QUANTITY = 8;
const short PICTURE_PRICE = 50;

const char* Picture(short kind)
{
    const char* p = NumStdPicture(kind);
    return p ? p : "";
}

} // namespace

void CPDOSSIERCIALAPPL::Initialize()
{
    Clear();
    CPDOSSIERCIAL::SetN_DeviseCompte(1);
    CPDOSSIERCIAL::SetD_FormatQte(Picture(PICTURE_QUANTITY));
    CPDOSSIERCIAL::SetD_FormatPrix(Picture(PICTURE_PRICE));
}

void CPDOSSIERCIALAPPL::SetD_RaisonS(const char* value)
{
    CheckMaxLength(value, 35, FIELDMSG, Id::D_RaisonS);
    CPDOSSIERCIAL::SetD_RaisonS(value);
}

void CPDOSSIERCIALAPPL::SetD_FormatQte(const char* value)
{
    CheckMaxLength(value, 31, FIELDMSG, Id::D_FormatQte);
    CPDOSSIERCIAL::SetD_FormatQte(value);
}

void CPDOSSIERCIALAPPL::SetD_FormatPrix(const char* value)
{
    CheckMaxLength(value, 31, FIELDMSG, Id::D_FormatPrix);
    CPDOSSIERCIAL::SetD_FormatPrix(value);
}

void CPDOSSIERCIALAPPL::SetN_DeviseCompte(short value)
{
    CheckRange(value, 1, 32, FIELDMSG, Id::N_DeviseCompte);
    CPDOSSIERCIAL::SetN_DeviseCompte(value);
}

void CPDOSSIERCIALAPPL::SetN_DeviseEquival(short value)
{
    CheckRange(value, 0, 32, FIELDMSG, Id::N_DeviseEquival);
    CPDOSSIERCIAL::SetN_DeviseEquival(value);
}

void CPPARAMETRECIALAPPL::Initialize()
{
    Clear();
    CPPARAMETRECIAL::SetP_Echeances(3);
    CPPARAMETRECIAL::SetP_Piece(1, 1);
    CPPARAMETRECIAL::SetP_RefEcrReg(1);
    CPPARAMETRECIAL::SetP_MvtCaisse(1);
}

void CPPARAMETRECIALAPPL::ValidFields()
{
    CCIALDATABASEAPPL* db = GetVracCialDatabase(*this);
    AddSharedFileLock(*this, db->GetFile(CIAL::CFARTICLE::FILE_NUMBER));
    for (short i = 0; i < 3; ++i) {
        const char* ref = GetP_RefArticleRessource(i);
        if (*ref && !db->ReadArticle(ref)) FailRule(CIALMSG_NOARTICLE, ref);
    }
}

// One setter per field: the range of the table, refused on the field.
#define RANGE_SETTER(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CPPARAMETRECIALAPPL, CPPARAMETRECIAL, FIELD, LOW, HIGH, FIELDMSG)
RANGE_SETTER(P_ChpAnal, 0, 11)
RANGE_SETTER(P_ChpAnalDoc, 0, 11)
RANGE_SETTER(P_Conversion, 0, 1)
RANGE_SETTER(P_StockSaisie, 0, 1)
RANGE_SETTER(P_Contremarque, 0, 1)
RANGE_SETTER(P_Indispo, 0, 3)
RANGE_SETTER(P_Echeances, 0, 3)
RANGE_SETTER(P_PeriodEncours, 0, 3)
RANGE_SETTER(P_Devise, 0, 3)
RANGE_SETTER(P_TransfertDevise, 0, 3)
RANGE_SETTER(P_BaseEncours, 0, 4)
RANGE_SETTER(P_Analytique, 0, 4)
RANGE_SETTER(P_ReportAchat, 0, 10)
RANGE_SETTER(P_LigneNeg, 0, 1)
RANGE_SETTER(P_Seuil, 0, 1)
RANGE_SETTER(P_Appel, 0, 1)
RANGE_SETTER(P_TransfertCaisse, 0, 1)
RANGE_SETTER(P_PieceEcrReg, 0, 1)
RANGE_SETTER(P_RefEcrReg, 0, 1)
RANGE_SETTER(P_MvtCaisse, 0, 1)
RANGE_SETTER(P_CptaCaisse, 0, 1)
RANGE_SETTER(P_Quantite, 0, 3)
RANGE_SETTER(P_InfoLibre, 0, 4)
RANGE_SETTER(P_Arrondi, 0, 10)
RANGE_SETTER(P_UniteTemps, 0, 2)
RANGE_SETTER(P_TransfertIFRS, 0, 2)
#undef RANGE_SETTER

void CPPARAMETRECIALAPPL::SetP_Journal(short i0, const char* value)
{
    CheckMaxLength(value, 6, FIELDMSG, Id::P_Journal);
    CPPARAMETRECIAL::SetP_Journal(i0, value);
}

void CPPARAMETRECIALAPPL::SetP_Piece(short i0, short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::P_Piece);
    CPPARAMETRECIAL::SetP_Piece(i0, value);
}

void CPPARAMETRECIALAPPL::SetP_JournalCaisse(const char* value)
{
    CheckMaxLength(value, 6, FIELDMSG, Id::P_JournalCaisse);
    CPPARAMETRECIAL::SetP_JournalCaisse(value);
}

void CPPARAMETRECIALAPPL::SetP_JournEcartRegl(const char* value)
{
    CheckMaxLength(value, 6, FIELDMSG, Id::P_JournEcartRegl);
    CPPARAMETRECIAL::SetP_JournEcartRegl(value);
}

// These two refuse with the record layer's length code, as callers expect.
void CPPARAMETRECIALAPPL::SetP_JournEcartConv(const char* value)
{
    if (std::strlen(value) > 6) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::P_JournEcartConv, nullptr);
    CPPARAMETRECIAL::SetP_JournEcartConv(value);
}

void CPPARAMETRECIALAPPL::SetP_UniciteLot(short value)
{
    if (value < 0 || value > 1) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::P_UniciteLot, nullptr);
    CPPARAMETRECIAL::SetP_UniciteLot(value);
}

void CPPARAMETRECIALAPPL::SetP_RefArticleRessource(short i0, const char* value)
{
    CheckCodeRef(value, 18, FIELDMSG, Id::P_RefArticleRessource);
    CPPARAMETRECIAL::SetP_RefArticleRessource(i0, value);
}
