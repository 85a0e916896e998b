// Entry models: headers, general lines and analytic lines.
#include "cptarules/entrymodels.h"

#include <cstring>
#include <string>

#include "bizutil/codechars.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modelea_indexes.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_piecea_indexes.h"
#include "cpta/f_pieceg_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/p_dossier.h"
#include "cpta/p_lettrage.h"
#include "cptarule.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "gxtk/text/textcheck.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    LETTRAGE_ENTRIES = 5,
};

enum : short {
    CPTAMSG_PLANCHANGED = 27750,     // the plan of an analytic line changed
    CPTAMSG_TYPECHANGED = 27826,     // the journal type of a model changed
    CPTAMSG_MODELEABO = 27827,       // a model of a recurring model: its title
    CPTAMSG_MODELELIGNES = 27828,    // a model with lines: its title
    CPTAMSG_MODELELETTRAGE = 27829,  // a model of the matching adjustments: its title
    CPTAMSG_NOPIECE = 27837,         // a line without header
    CPTAMSG_PIECECHANGED = 27888,    // a line moved to another model
    CPTAMSG_LIGNEANALYTIQUE = 27889, // a general line with analytic lines: its counterpart
    CPTAMSG_NOLIGNE = 27890,         // an analytic line without general line
    CPTAMSG_MODELEESCOMPTE = 28910,  // a discount model of reconciliation: its title
    CPTAMSG_MODELEAUTRE = 28930,     // the other-difference model of a financial link: its title
};

// The special codes a line value accepts: bit c - 27 for code c.
enum : unsigned {
    C27 = 1u << 0,
    C28 = 1u << 1,
    C29 = 1u << 2,
    C30 = 1u << 3,
    C31 = 1u << 4,
};

enum class LITERAL { FREE, DIGITS, ALNUM, ACCOUNT, DATE, NUMBER };

struct LINEVALUE {
    unsigned codes;
    LITERAL rule;
    size_t max; // 0: the field's own length
};

bool LiteralFits(const char* text, LITERAL rule)
{
    switch (rule) {
    case LITERAL::FREE:
        return true;
    case LITERAL::DIGITS:
        return StrIsDigits(text) != 0;
    case LITERAL::ALNUM:
        return StrIsAlnum(text) != 0;
    case LITERAL::ACCOUNT:
        return StrIsDigitPrefixCode(text) != 0;
    case LITERAL::DATE:
        return DateTextIsValid(text);
    case LITERAL::NUMBER:
        return StrIsNumber(text) != 0;
    }
    return false;
}

// A formula passes; a coded value holds only the accepted codes; a literal
// passes its character test, then its length.
void CheckLineValue(const char* text, const LINEVALUE& how, unsigned short field)
{
    if (!text || text[0] == '=') return;
    if (HasForbiddenChars(text)) {
        for (const char* p = text; *p; ++p)
            if (IsForbiddenChar(*p))
                FieldIf(!(how.codes & (1u << (static_cast<unsigned char>(*p) - 27))), field);
        return;
    }
    FieldIf(!LiteralFits(text, how.rule), field);
    if (how.max) MaxLength(text, how.max, field);
}

const LINEVALUE kJour = {C27 | C28, LITERAL::DIGITS, 0};
const LINEVALUE kPiece = {C27 | C28 | C29 | C31, LITERAL::ALNUM, 13};
const LINEVALUE kRefPiece = {C27 | C28 | C29 | C31, LITERAL::FREE, 17};
const LINEVALUE kCompteG = {C27 | C28 | C31, LITERAL::ACCOUNT, 13};
const LINEVALUE kCompteT = {C27 | C28 | C31, LITERAL::ALNUM, 17};
const LINEVALUE kTexte = {C27 | C28, LITERAL::FREE, 0};
const LINEVALUE kEcheance = {C27 | C28 | C31, LITERAL::DATE, 0};
const LINEVALUE kParite = {C27 | C28 | C31, LITERAL::NUMBER, 0};
const LINEVALUE kQuantite = {C27 | C30, LITERAL::NUMBER, 0};
const LINEVALUE kMontant = {C27 | C30 | C31, LITERAL::NUMBER, 0};
const LINEVALUE kTaxe = {C27 | C28 | C31, LITERAL::ALNUM, 3};
const LINEVALUE kSection = {C27 | C28 | C31, LITERAL::ALNUM, 13};

std::string Shown(const char* stored)
{
    std::string text(stored);
    StripCtrlChars(&text[0]);
    return text;
}

std::string Stored(const char* shown)
{
    std::string text(shown ? shown : "");
    ConvertCharsUpper(&text[0]);
    return text;
}

char* ShowInto(char* buffer, const char* stored, size_t width)
{
    std::strncpy(buffer, stored, width - 1);
    buffer[width - 1] = 0;
    return StripCtrlChars(buffer);
}

void CheckShortcut(CFPIECEAPPL& model)
{
    CheckShortcutFree(model.GetDatabase(), model.GetPI_Raccourci(),
                      {SHORTCUTOWNER::COMPTEG, SHORTCUTOWNER::COMPTEA, SHORTCUTOWNER::COMPTET,
                       SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG, SHORTCUTOWNER::LIBELLE});
}

void LockShortcutFiles(CFPIECEAPPL& model)
{
    LockFiles(model, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER, CFCOMPTET::FILE_NUMBER,
                      CFMODELEG::FILE_NUMBER, CFLIBELLE::FILE_NUMBER});
}

// The header of a line found by an equal-or-greater read (else 27837),
// then held.
void HoldHeader(long model, CFPIECE& header, HELDLOCK& lock)
{
    if (!ReadAtOrAfter<CIPI_NO>(header, model) || header.GetPI_No() != model) Message(CPTAMSG_NOPIECE);
    lock.Take();
}

// The header read by an equal read (the engine's not-found when missing).
void ReadHeader(VodexObjet::CVXDATABASE& db, long model, CFPIECE& header, HELDLOCK& lock)
{
    IndexOf<CIPI_NO>(db).ReadEqual(header, model);
    lock.Take();
}

} // namespace

// ---- headers ---------------------------------------------------------------------------------

void CFPIECEAPPL::BeforeWrite()
{
    LockShortcutFiles(*this);
    CheckShortcut(*this);
}

void CFPIECEAPPL::BeforeUpdate()
{
    LockShortcutFiles(*this);
    const auto& old = dynamic_cast<const CFPIECE&>(GetOldValue());
    if (GetJO_Type() != old.GetJO_Type()) Message(CPTAMSG_TYPECHANGED);
    if (!SameText(GetPI_Raccourci(), old.GetPI_Raccourci())) CheckShortcut(*this);
}

void CFPIECEAPPL::BeforeDelete()
{
    LockFiles(*this, {CFPIECEG::FILE_NUMBER, CFMODELEA::FILE_NUMBER, CFEFINANCIEREC::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const long no = GetPI_No();
    const char* title = GetPI_Intitule();

    if (IndexOf<CIMA_PINO>(db).Exist(no)) Message(CPTAMSG_MODELEABO, title);
    CFPIECEG line(&db);
    if (ReadAtOrAfter<CIPG_LIGNE>(line, no, 0) && line.GetPI_No() == no) Message(CPTAMSG_MODELELIGNES, title);

    const auto& lettrage = VracOf<CPLETTRAGE>(db);
    for (short i = 0; i < LETTRAGE_ENTRIES; ++i) {
        const long models[] = {lettrage.GetPI_NoDebit(i),       lettrage.GetPI_NoCredit(i),
                               lettrage.GetPI_NoDebitConv(i),   lettrage.GetPI_NoCreditConv(i),
                               lettrage.GetPI_NoDebitChange(i), lettrage.GetPI_NoCreditChange(i)};
        for (long model : models)
            if (model == no) Message(CPTAMSG_MODELELETTRAGE, title);
    }
    const auto& dossier = VracOf<CPDOSSIER>(db);
    if (dossier.GetPI_NoRapproEscCl() == no || dossier.GetPI_NoRapproEscFr() == no)
        Message(CPTAMSG_MODELEESCOMPTE, title);

    VodexObjet::CVXINDEX& links = db.GetFile(CFEFINANCIEREC::FILE_NUMBER).GetIndex(0);
    CFEFINANCIEREC link(&db);
    for (link.First(links); !links.GetFI(); link.Next(links))
        if (link.GetPI_NoAutre() == no) Message(CPTAMSG_MODELEAUTRE, title);
}

void CFPIECEAPPL::SetPI_Raccourci(const char* value)
{
    CheckShortcutForm(value, Id::PI_Raccourci);
    CFPIECE::SetPI_Raccourci(value);
}

void CFPIECEAPPL::SetJO_Type(short value)
{
    Range(value, 0, 4, Id::JO_Type);
    CFPIECE::SetJO_Type(value);
}

// ---- general lines ---------------------------------------------------------------------------

void CFPIECEGAPPL::ValidFields()
{
    const char* required[] = {GetPG_Jour(),    GetPG_Piece(),    GetPG_RefPiece(), GetCG_Num(),
                              GetCG_NumCont(), GetCT_Num(),      GetPG_Intitule(), GetPG_Echeance(),
                              GetPG_Parite(),  GetPG_Quantite(), GetPG_Montant(),  GetCT_NumCont(),
                              GetPG_Devise(),  GetTA_Code()};
    for (const char* text : required)
        if (Empty(text)) FailCoherErr(kLength, nullptr);
}

void CFPIECEGAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this,
              {CFCOMPTEG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER, CFTAXE::FILE_NUMBER, CFPIECE::FILE_NUMBER});
    CFPIECE header(&db);
    HELDLOCK lock(*this, header);
    HoldHeader(GetPI_No(), header, lock);
}

void CFPIECEGAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER, CFTAXE::FILE_NUMBER});
    CFPIECE header(&db);
    HELDLOCK lock(*this, header);
    ReadHeader(db, GetPI_No(), header, lock);
    if (GetPI_No() != dynamic_cast<const CFPIECEG&>(GetOldValue()).GetPI_No()) Message(CPTAMSG_PIECECHANGED);
}

void CFPIECEGAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFPIECEA::FILE_NUMBER});
    CFPIECE header(&db);
    HELDLOCK lock(*this, header);
    CopyImageFrom(GetOldValue().GetImage());
    ReadHeader(db, GetPI_No(), header, lock);
    CFPIECEA analytic(&db);
    if (ReadAtOrAfter<CIPA_LIGNE>(analytic, GetPI_No(), GetPG_Ligne(), 0, 0) &&
        analytic.GetPI_No() == GetPI_No() && analytic.GetPG_Ligne() == GetPG_Ligne())
        Message(CPTAMSG_LIGNEANALYTIQUE, GetCT_NumCont());
}

void CFPIECEGAPPL::SetPG_Ligne(short value)
{
    FieldIf(value <= 0, Id::PG_Ligne);
    CFPIECEG::SetPG_Ligne(value);
}

#define PIECEG_TEXT(FIELD, HOW)                                                                              \
    void CFPIECEGAPPL::Set##FIELD(const char* value)                                                         \
    {                                                                                                        \
        CheckLineValue(value, HOW, Id::FIELD);                                                               \
        CFPIECEG::Set##FIELD(value);                                                                         \
    }                                                                                                        \
    char* CFPIECEGAPPL::GetDisplay##FIELD(char* buffer) const                                                \
    {                                                                                                        \
        return ShowInto(buffer, Get##FIELD(), Len::FIELD);                                                   \
    }                                                                                                        \
    void CFPIECEGAPPL::SetDisplay##FIELD(const char* text)                                                   \
    {                                                                                                        \
        Set##FIELD(Stored(text).c_str());                                                                    \
    }

PIECEG_TEXT(PG_Jour, kJour)
PIECEG_TEXT(PG_Piece, kPiece)
PIECEG_TEXT(PG_RefPiece, kRefPiece)
PIECEG_TEXT(CG_Num, kCompteG)
PIECEG_TEXT(CG_NumCont, kCompteG)
PIECEG_TEXT(CT_Num, kCompteT)
PIECEG_TEXT(PG_Intitule, kTexte)
PIECEG_TEXT(PG_Echeance, kEcheance)
PIECEG_TEXT(PG_Parite, kParite)
PIECEG_TEXT(PG_Quantite, kQuantite)
PIECEG_TEXT(PG_Montant, kMontant)
PIECEG_TEXT(CT_NumCont, kCompteT)
PIECEG_TEXT(PG_Devise, kQuantite)
PIECEG_TEXT(TA_Code, kTaxe)
#undef PIECEG_TEXT

void CFPIECEGAPPL::SetPG_InfoL(short i0, const char* value)
{
    CheckLineValue(value, kTexte, Id::PG_InfoL);
    CFPIECEG::SetPG_InfoL(i0, value);
}

char* CFPIECEGAPPL::GetDisplayPG_InfoL(short i0, char* buffer) const
{
    return ShowInto(buffer, GetPG_InfoL(i0), Len::PG_InfoL);
}

void CFPIECEGAPPL::SetDisplayPG_InfoL(short i0, const char* text)
{
    SetPG_InfoL(i0, Stored(text).c_str());
}

void CFPIECEGAPPL::SetN_Reglement(short value)
{
    Range(value, -1, 30, Id::N_Reglement);
    CFPIECEG::SetN_Reglement(value);
}

void CFPIECEGAPPL::SetN_Devise(short value)
{
    Range(value, -1, 32, Id::N_Devise);
    CFPIECEG::SetN_Devise(value);
}

void CFPIECEGAPPL::SetPG_Sens(short value)
{
    Range(value, 0, 1, Id::PG_Sens);
    CFPIECEG::SetPG_Sens(value);
}

void CFPIECEGAPPL::SetTA_Provenance(short value)
{
    Range(value, -1, 5, Id::TA_Provenance);
    CFPIECEG::SetTA_Provenance(value);
}

// ---- analytic lines --------------------------------------------------------------------------

namespace {

// Types 0 and 3 carry a value, the others none.
bool ValueAgrees(short type, double value)
{
    const bool present = RealCompare(value, 0) != 0;
    return (type == 0 || type == 3) ? present : !present;
}

// The general line of an analytic line and its header, each held.
void HoldLineAndHeader(CFPIECEAAPPL& analytic, bool exact)
{
    VodexObjet::CVXDATABASE& db = analytic.GetDatabase();
    CFPIECE header(&db);
    CFPIECEG line(&db);
    HELDLOCK headerLock(analytic, header);
    HELDLOCK lineLock(analytic, line);
    const auto& lines = IndexOf<CIPG_LIGNE>(db);
    if (exact) {
        lines.ReadEqual(line, analytic.GetPI_No(), analytic.GetPG_Ligne());
        lineLock.Take();
        ReadHeader(db, analytic.GetPI_No(), header, headerLock);
        return;
    }
    lines.ReadEqGreater(line, analytic.GetPI_No(), analytic.GetPG_Ligne());
    if (lines.GetFI() || line.GetPI_No() != analytic.GetPI_No() ||
        line.GetPG_Ligne() != analytic.GetPG_Ligne())
        Message(CPTAMSG_NOLIGNE);
    lineLock.Take();
    HoldHeader(analytic.GetPI_No(), header, headerLock);
}

} // namespace

void CFPIECEAAPPL::ValidFields()
{
    if (Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
    RefuseIf(!ValueAgrees(GetPA_TMontant(), GetPA_VMontant()));
    RefuseIf(!ValueAgrees(GetPA_TQuantite(), GetPA_VQuantite()));
}

void CFPIECEAAPPL::Initialize()
{
    Clear();
    CFPIECEA::SetN_Analytique(1);
}

void CFPIECEAAPPL::BeforeWrite()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER, CFPIECE::FILE_NUMBER, CFPIECEG::FILE_NUMBER});
    HoldLineAndHeader(*this, false);
}

void CFPIECEAAPPL::BeforeUpdate()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER});
    HoldLineAndHeader(*this, true);
    const auto& old = dynamic_cast<const CFPIECEA&>(GetOldValue());
    if (GetPI_No() != old.GetPI_No()) Message(CPTAMSG_PIECECHANGED);
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
}

void CFPIECEAAPPL::BeforeDelete()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    HoldLineAndHeader(*this, true);
}

void CFPIECEAAPPL::SetPG_Ligne(short value)
{
    FieldIf(value <= 0, Id::PG_Ligne);
    CFPIECEA::SetPG_Ligne(value);
}

void CFPIECEAAPPL::SetPA_Ligne(short value)
{
    FieldIf(value <= 0, Id::PA_Ligne);
    CFPIECEA::SetPA_Ligne(value);
}

void CFPIECEAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFPIECEA::SetN_Analytique(value);
}

void CFPIECEAAPPL::SetCA_Num(const char* value)
{
    CheckLineValue(value, kSection, Id::CA_Num);
    CFPIECEA::SetCA_Num(value);
}

void CFPIECEAAPPL::SetPA_TMontant(short value)
{
    Range(value, 0, 4, Id::PA_TMontant);
    CFPIECEA::SetPA_TMontant(value);
}

void CFPIECEAAPPL::SetPA_TQuantite(short value)
{
    Range(value, 0, 4, Id::PA_TQuantite);
    CFPIECEA::SetPA_TQuantite(value);
}

const char* CFPIECEAAPPL::GetCA_Num() const
{
    // Converted in a copy: the image keeps the stored codes a later write
    // stores.
    m_shownCA_Num = Shown(CFPIECEA::GetCA_Num());
    return m_shownCA_Num.c_str();
}

char* CFPIECEAAPPL::GetDisplayCA_Num(char* buffer) const
{
    return ShowInto(buffer, GetCA_Num(), Len::CA_Num);
}

void CFPIECEAAPPL::SetDisplayCA_Num(const char* text)
{
    SetCA_Num(Stored(text).c_str());
}
