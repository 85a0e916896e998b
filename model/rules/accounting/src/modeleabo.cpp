// Recurring models and their occurrences.
#include "cpta/f_emodelea_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_modelea_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cptarule.h"
#include "cptarules/f_modeleaappl.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/textcheck.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOJOURNAL = 27703,      // no journal of that code: the code
    CPTAMSG_NOPIECE = 27837,        // no entry model of that number
    CPTAMSG_PIECETYPE = 27838,      // the entry model serves another journal type
    CPTAMSG_JOURNALCHANGED = 27839, // the journal of a recurring model changed
    CPTAMSG_ECHEANCES = 27840,      // a model with occurrences: its title
    CPTAMSG_NOMODELE = 27841,       // an occurrence without model
    CPTAMSG_MODELECHANGED = 27842,  // an occurrence moved to another model
};

void CheckDate(PACKEDDATE date, short field)
{
    FieldIf(date == 0 || !DateIsValid(date), field);
}

// The model's entry model by an equal-or-greater read (else 27837).
void ReadEntryModel(VodexObjet::CVXDATABASE& db, long no, CFPIECE& model)
{
    const auto& models = IndexOf<CIPI_NO>(db);
    models.ReadEqGreater(model, no);
    if (models.GetFI() || model.GetPI_No() != no) Message(CPTAMSG_NOPIECE);
}

void LockReadFiles(CFMODELEAAPPL& model)
{
    LockFiles(model, {CFJOURNAUX::FILE_NUMBER, CFPIECE::FILE_NUMBER});
}

} // namespace

// ---- recurring models ------------------------------------------------------------------------

void CFMODELEAAPPL::ValidFields()
{
    RefuseIf(static_cast<unsigned short>(GetMA_Debut()) > static_cast<unsigned short>(GetMA_Fin()));
    if (Empty(GetMA_Intitule()) || Empty(GetJO_Num())) FailCoherErr(kLength, nullptr);
}

void CFMODELEAAPPL::Initialize()
{
    Clear();
    CFMODELEA::SetMA_VPeriod(1);
}

void CFMODELEAAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockReadFiles(*this);
    CFJOURNAUX journal(&db);
    const auto& journals = IndexOf<CIJO_NUM>(db);
    journals.ReadEqGreater(journal, GetJO_Num());
    if (journals.GetFI() || !SameText(journal.GetJO_Num(), GetJO_Num()))
        Message(CPTAMSG_NOJOURNAL, GetJO_Num());
    CFPIECE model(&db);
    ReadEntryModel(db, GetPI_No(), model);
    if (model.GetJO_Type() != journal.GetJO_Type()) Message(CPTAMSG_PIECETYPE);
}

void CFMODELEAAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockReadFiles(*this);
    if (!SameText(GetJO_Num(), dynamic_cast<const CFMODELEA&>(GetOldValue()).GetJO_Num()))
        Message(CPTAMSG_JOURNALCHANGED);
    CFPIECE model(&db);
    ReadEntryModel(db, GetPI_No(), model);
    CFJOURNAUX journal(&db);
    IndexOf<CIJO_NUM>(db).ReadEqual(journal, GetJO_Num());
    if (model.GetJO_Type() != journal.GetJO_Type()) Message(CPTAMSG_PIECETYPE);
}

void CFMODELEAAPPL::BeforeDelete()
{
    LockFiles(*this, {CFEMODELEA::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEMODELEA occurrence(&db);
    const auto& occurrences = IndexOf<CIEA_DATE>(db);
    occurrences.ReadEqGreater(occurrence, GetMA_No(), 0);
    if (!occurrences.GetFI() && occurrence.GetMA_No() == GetMA_No())
        Message(CPTAMSG_ECHEANCES, GetMA_Intitule());
}

void CFMODELEAAPPL::SetJO_Num(const char* value)
{
    MaxLength(value, 6, Id::JO_Num);
    CFMODELEA::SetJO_Num(value);
}

void CFMODELEAAPPL::SetMA_Debut(PACKEDDATE value)
{
    CheckDate(value, Id::MA_Debut);
    CFMODELEA::SetMA_Debut(value);
}

void CFMODELEAAPPL::SetMA_Fin(PACKEDDATE value)
{
    CheckDate(value, Id::MA_Fin);
    CFMODELEA::SetMA_Fin(value);
}

void CFMODELEAAPPL::SetMA_TPeriod(short value)
{
    Range(value, 0, 3, Id::MA_TPeriod);
    CFMODELEA::SetMA_TPeriod(value);
}

void CFMODELEAAPPL::SetMA_VPeriod(short value)
{
    Range(value, 1, 999, Id::MA_VPeriod);
    CFMODELEA::SetMA_VPeriod(value);
}

void CFMODELEAAPPL::SetPI_No(long value)
{
    FieldIf(value <= 0, Id::PI_No);
    CFMODELEA::SetPI_No(value);
}

void CFMODELEAAPPL::SetMA_Piece(const char* value)
{
    Alnum(value, Id::MA_Piece);
    CFMODELEA::SetMA_Piece(value);
}

// ---- occurrences -----------------------------------------------------------------------------

void CFEMODELEAAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFMODELEA::FILE_NUMBER});
    CFMODELEA model(&db);
    HELDLOCK lock(*this, model);
    const auto& models = IndexOf<CIMA_NO>(db);
    models.ReadEqGreater(model, GetMA_No());
    if (models.GetFI() || model.GetMA_No() != GetMA_No()) Message(CPTAMSG_NOMODELE);
    lock.Take();
}

void CFEMODELEAAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFMODELEA::FILE_NUMBER});
    CFMODELEA model(&db);
    HELDLOCK lock(*this, model);
    IndexOf<CIMA_NO>(db).ReadEqual(model, GetMA_No());
    lock.Take();
    if (GetMA_No() != dynamic_cast<const CFEMODELEA&>(GetOldValue()).GetMA_No())
        Message(CPTAMSG_MODELECHANGED);
}

// The occurrence itself, not its model, is held while it is deleted.
void CFEMODELEAAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEMODELEA stored(&db);
    HELDLOCK lock(*this, stored);
    CopyImageFrom(GetOldValue().GetImage());
    IndexOf<CIEA_DATE>(db).ReadEqual(stored, GetMA_No(), GetEA_Date());
    lock.Take();
}

void CFEMODELEAAPPL::SetEA_Date(PACKEDDATE value)
{
    CheckDate(value, Id::EA_Date);
    CFEMODELEA::SetEA_Date(value);
}

void CFEMODELEAAPPL::SetEA_Generation(short value)
{
    Range(value, 0, 1, Id::EA_Generation);
    CFEMODELEA::SetEA_Generation(value);
}
