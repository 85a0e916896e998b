// Labels, tax codes and the general accounts of a tax code.
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_etaxe_indexes.h"
#include "cpta/f_libelle_indexes.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cpta/f_taxe_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_etaxeappl.h"
#include "cptarules/f_libelleappl.h"
#include "cptarules/f_taxeappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    MSG_NOCOMPTEG = 27701,      // no detail general account: the number
    MSG_CGCHANGED = 27749,      // the account of a tax changed
    MSG_TAXECOMPTEG = 27797,    // a tax code a general account uses: the code
    MSG_TAXEECRITURE = 27798,   // an entry uses
    MSG_TAXEETAXE = 27799,      // accounts are attached to
    MSG_NOTAXE = 27800,         // no tax of that internal number
    MSG_TAXECHANGED = 27801,    // the tax of an attached account changed
    MSG_TAXEREGTAXE = 28919,    // the tax register uses: the code
    MSG_TAXEEFINANCIER = 28920, // a financial-journal entry uses: the code
};

void CheckDetailAccount(VodexObjet::CVXRECORD& record, const char* num)
{
    if (!GetRecordCptaDatabase(record).ReadCompteGNearest(num, 0)) Message(MSG_NOCOMPTEG, num);
}

} // namespace

// Labels.

void CFLIBELLEAPPL::ValidFields()
{
    if (Empty(GetLB_Intitule()) || Empty(GetLB_Raccourci())) FailCoherErr(kLength, nullptr);
}

void CFLIBELLEAPPL::BeforeWrite()
{
    LockFiles(*this, GetDatabase(), {CFPIECE::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    CheckShortcutFree(GetDatabase(), GetLB_Raccourci(), {SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
}

void CFLIBELLEAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db, {CFPIECE::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    const auto& old = dynamic_cast<const CFLIBELLE&>(GetOldValue());
    if (SameText(old.GetLB_Raccourci(), GetLB_Raccourci())) return;
    CheckShortcutFree(db, GetLB_Raccourci(),
                      {SHORTCUTOWNER::LIBELLE, SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
}

void CFLIBELLEAPPL::SetLB_Raccourci(const char* value)
{
    CheckShortcutForm(value, Id::LB_Raccourci);
    CFLIBELLE::SetLB_Raccourci(value);
}

// Tax codes.

void CFTAXEAPPL::ValidFields()
{
    if (Empty(GetTA_Intitule()) || Empty(GetCG_Num()) || Empty(GetTA_Code())) FailCoherErr(kLength, nullptr);
}

void CFTAXEAPPL::BeforeWrite()
{
    LockFiles(*this, GetDatabase(), {CFCOMPTEG::FILE_NUMBER});
    CheckDetailAccount(*this, GetCG_Num());
}

void CFTAXEAPPL::BeforeUpdate()
{
    BeforeWrite();
}

void CFTAXEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db,
              {CFCOMPTEG::FILE_NUMBER, CFETAXE::FILE_NUMBER, CFECRITUREC::FILE_NUMBER, CFREGTAXE::FILE_NUMBER,
               CFEFINANCIER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* code = GetTA_Code();
    const long no = GetTA_No();
    if (Exists<CICG_TACODE>(db, code)) Message(MSG_TAXECOMPTEG, code);
    if (Exists<CIEC_TACODE>(db, code)) Message(MSG_TAXEECRITURE, code);
    if (FirstAtOrAfter<CIET_TANO, CFETAXE>(
            db, [no](const CFETAXE& e) { return e.GetTA_No() == no; }, no, ""))
        Message(MSG_TAXEETAXE, code);
    if (AnyRecord<CIRT_ECNO, CFREGTAXE>(db, [code](const CFREGTAXE& r) {
            for (short i = 0; i < 5; ++i)
                if (SameText(r.GetTA_Code(i), code)) return true;
            return false;
        }))
        Message(MSG_TAXEREGTAXE, code);
    if (AnyRecord<CIEF_FINO, CFEFINANCIER>(
            db, [code](const CFEFINANCIER& e) { return SameText(e.GetTA_Code(), code); }))
        Message(MSG_TAXEEFINANCIER, code);
}

#define CFTAXEAPPL_RANGE(NAME, LO, HI) CIALRULES_RANGE_SETTER(CFTAXEAPPL, CFTAXE, NAME, LO, HI, FIELD)
#define CFTAXEAPPL_CODE(FIELD)                                                                               \
    void CFTAXEAPPL::Set##FIELD(const char* value)                                                           \
    {                                                                                                        \
        Alnum(value, Id::FIELD);                                                                             \
        CFTAXE::Set##FIELD(value);                                                                           \
    }
CFTAXEAPPL_RANGE(TA_TTaux, 0, 2)
CFTAXEAPPL_RANGE(TA_Type, 0, 9)
CFTAXEAPPL_RANGE(TA_NP, 0, 1)
CFTAXEAPPL_RANGE(TA_Sens, 0, 1)
CFTAXEAPPL_RANGE(TA_Provenance, 0, 4)
CFTAXEAPPL_CODE(TA_Code)
CFTAXEAPPL_CODE(TA_Regroup)
CFTAXEAPPL_CODE(TA_GrilleBase)
CFTAXEAPPL_CODE(TA_GrilleTaxe)

void CFTAXEAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFTAXE::SetCG_Num(value);
}

void CFTAXEAPPL::SetTA_Assujet(double value)
{
    FieldIf(RealCompare(value, 0.0) < 0 || RealCompare(value, 100.0) > 0, Id::TA_Assujet);
    CFTAXE::SetTA_Assujet(value);
}

// General accounts of a tax.

void CFETAXEAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFTAXE tax(&db);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER, CFTAXE::FILE_NUMBER});
    HELDLOCK lock(*this, tax);
    const CITA_NO& taxes = IndexOf<CITA_NO>(db);
    taxes.ReadEqGreater(tax, GetTA_No());
    if (taxes.GetFI() || tax.GetTA_No() != GetTA_No()) Message(MSG_NOTAXE);
    lock.Take();
    CheckDetailAccount(*this, GetCG_Num());
}

void CFETAXEAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFTAXE tax(&db);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER, CFTAXE::FILE_NUMBER});
    HELDLOCK lock(*this, tax);
    IndexOf<CITA_NO>(db).ReadEqual(tax, GetTA_No());
    lock.Take();
    const auto& old = dynamic_cast<const CFETAXE&>(GetOldValue());
    if (old.GetTA_No() != GetTA_No()) Message(MSG_TAXECHANGED);
    if (!SameText(old.GetCG_Num(), GetCG_Num())) Message(MSG_CGCHANGED);
}

void CFETAXEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFTAXE tax(&db);
    HELDLOCK lock(*this, tax);
    CopyImageFrom(GetOldValue().GetImage());
    IndexOf<CITA_NO>(db).ReadEqual(tax, GetTA_No());
    lock.Take();
}

void CFETAXEAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFETAXE::SetCG_Num(value);
}
