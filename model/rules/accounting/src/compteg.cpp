// General accounts.
#include <algorithm>
#include <cstring>

#include "bizutil/textops.h"
#include "cial/f_aboentete_indexes.h"
#include "cial/f_artcompta_indexes.h"
#include "cial/f_creglement_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_famcompta_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/infolibre.h"
#include "cpta/f_compteabudgetg_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_comptegbudget_indexes.h"
#include "cpta/f_comptegnote_indexes.h"
#include "cpta/f_compter_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_ebudget_indexes.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_ecrituref_indexes.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_emodeleg_indexes.h"
#include "cpta/f_etaxe_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cpta/f_taxe_indexes.h"
#include "cpta/p_dossier.h"
#include "cpta/p_nature.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_comptegappl.h"
#include "cptarules/p_natureappl.h"
#include "gxtk/base/restext.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    MSG_SHORTCUTCOMPTEG = 27714, // the shortcut of another general account: the shortcut
    MSG_NOCOMPTER = 27720,       // no reporting account: the number
    MSG_NOTAXE = 27721,          // no tax code: the code
    STR_NEWACCOUNT = 28901,      // the name of an account made from its number
};

// Who still names a detail account: the message of each, argument the
// account number.
enum : short {
    USED_NOTE = 27722,
    USED_BUDGET = 27723,
    USED_COMPTETG = 27724,
    USED_COMPTEGA = 27725,
    USED_TAXE = 27727,
    USED_ETAXE = 27728,
    USED_ECRITUREC = 27729,
    USED_JOURNAL = 27730,
    USED_COMPTET = 27731,
    USED_EBUDGET = 27732,
    USED_BUDGETG = 27733,
    USED_ECRITURER = 27734,
    USED_EMODELEG = 27735,
    USED_REGTAXE = 27736,
    USED_DOCENTETE = 27737,
    USED_CREGLEMENT = 27738,
    USED_ABOENTETE = 27739,
    USED_FAMCOMPTA = 27740,
    USED_ARTCOMPTA = 27741,
    USED_ECRITUREF = 27748,
    USED_EFINANCIER = 28916,
};

void CheckCompteR(VodexObjet::CVXDATABASE& db, const char* crNum)
{
    if (!Empty(crNum) && !Exists<CICR_TYPE>(db, short(0), crNum)) Message(MSG_NOCOMPTER, crNum);
}

void CheckTaxe(VodexObjet::CVXDATABASE& db, const char* taCode)
{
    if (!Empty(taCode) && !Exists<CITA_CODE>(db, taCode)) Message(MSG_NOTAXE, taCode);
}

void CheckAccountingReferences(VodexObjet::CVXDATABASE& db, const char* num)
{
    auto refuse = [num](short code) { Message(code, num); };
    auto sameCg = [num](const auto& r) { return SameText(r.GetCG_Num(), num); };
    if (Exists<CIEG_CXNUM>(db, short(0), num)) refuse(USED_EMODELEG);
    if (Exists<CITA_CGNUM>(db, num)) refuse(USED_TAXE);
    if (Exists<CIET_CGNUM>(db, num)) refuse(USED_ETAXE);
    if (FirstAtOrAfter<CIEC_CGNUM, CFECRITUREC>(db, sameCg, num, PACKEDDATE(0), short(0), ""))
        refuse(USED_ECRITUREC);
    if (Exists<CIJO_CGNUM>(db, num)) refuse(USED_JOURNAL);
    if (Exists<CICT_CGNUMPRINC>(db, num)) refuse(USED_COMPTET);
    if (Exists<CIEB_CGNUM>(db, num)) refuse(USED_EBUDGET);
    if (FirstAtOrAfter<CICA_BUDGETGCGNUM, CFCOMPTEABUDGETG>(db, sameCg, num, short(0), ""))
        refuse(USED_BUDGETG);
    if (FirstAtOrAfter<CIER_CGNUM, CFECRITURER>(db, sameCg, num, short(0), "")) refuse(USED_ECRITURER);
    if (Exists<CICG_NOTE>(db, num)) refuse(USED_NOTE);
    if (Exists<CICG_BUDGET>(db, num)) refuse(USED_BUDGET);
    if (FirstAtOrAfter<CICT_CGNUM, CFCOMPTETG>(db, sameCg, num, "")) refuse(USED_COMPTETG);
    if (FirstAtOrAfter<CICG_ACGNUM, CFCOMPTEGA>(db, sameCg, num, short(0), "")) refuse(USED_COMPTEGA);
    if (FirstAtOrAfter<CIEF_CGNUM, CFECRITUREF>(db, sameCg, num, PACKEDDATE(0), "")) refuse(USED_ECRITUREF);
    if (AnyRecord<CIRT_ECNO, CFREGTAXE>(db, [num](const CFREGTAXE& r) {
            for (short i = 0; i < 5; ++i)
                if (SameText(r.GetCG_Num(i), num)) return true;
            return false;
        }))
        refuse(USED_REGTAXE);
    if (AnyRecord<CIEF_FINO, CFEFINANCIER>(db, sameCg)) refuse(USED_EFINANCIER);
}

void CheckCommercialReferences(CFCOMPTEGAPPL& account, CCIALDATABASEAPPL& cial, const char* num)
{
    LockFiles(account, cial,
              {CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFCREGLEMENT::FILE_NUMBER,
               CIAL::CFABOENTETE::FILE_NUMBER, CIAL::CFFAMCOMPTA::FILE_NUMBER,
               CIAL::CFARTCOMPTA::FILE_NUMBER});
    if (Exists<CIAL::CIDO_CGNUM>(cial, num)) Message(USED_DOCENTETE, num);
    if (Exists<CIAL::CIRG_CGNUM>(cial, num) || Exists<CIAL::CIRG_NUMCONT>(cial, num))
        Message(USED_CREGLEMENT, num);
    if (Exists<CIAL::CIAE_CGNUM>(cial, num)) Message(USED_ABOENTETE, num);
    if (AnyRecord<CIAL::CIFCP_CODE, CIAL::CFFAMCOMPTA>(
            cial, [num](const CIAL::CFFAMCOMPTA& r) { return SameText(r.GetCPT_CompteG(), num); }))
        Message(USED_FAMCOMPTA, num);
    if (AnyRecord<CIAL::CIACP_REF, CIAL::CFARTCOMPTA>(
            cial, [num](const CIAL::CFARTCOMPTA& r) { return SameText(r.GetCPT_CompteG(), num); }))
        Message(USED_ARTCOMPTA, num);
}

} // namespace

void CFCOMPTEGAPPL::ValidFields()
{
    if (Empty(GetCG_Num()) || Empty(GetCG_Intitule())) FailCoherErr(kLength, nullptr);
    if (GetCG_Type() == 1) {
        RefuseIf(GetN_Nature() != 0 || GetCG_Report() != 0 || !Empty(GetCR_Num()) ||
                 !Empty(GetCG_Raccourci()) || GetCG_Regroup() != 0 || GetCG_Analytique() != 0 ||
                 GetCG_Echeance() != 0 || GetCG_Quantite() != 0 || GetCG_Lettrage() != 0 ||
                 GetCG_Tiers() != 0 || GetCG_Devise() != 0 || GetN_Devise() != 0 || !Empty(GetTA_Code()));
    }
    RefuseIf(GetCG_Devise() == 0 && GetN_Devise() != 0);
}

void CFCOMPTEGAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockFiles(*this, db, {CFCOMPTER::FILE_NUMBER, CFPIECE::FILE_NUMBER, CFTAXE::FILE_NUMBER});
    if (short c = db.CheckCompteGNumber(GetCG_Num(), GetCG_Type())) Message(c, GetCG_Num());
    CheckShortcutFree(db, GetCG_Raccourci(),
                      {SHORTCUTOWNER::COMPTEG, SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
    CheckCompteR(db, GetCR_Num());
    CheckTaxe(db, GetTA_Code());
}

void CFCOMPTEGAPPL::BeforeUpdate()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockFiles(*this, db, {CFCOMPTER::FILE_NUMBER, CFPIECE::FILE_NUMBER, CFTAXE::FILE_NUMBER});
    const auto& old = dynamic_cast<const CFCOMPTEG&>(GetOldValue());
    const char* shortcut = GetCG_Raccourci();
    if (!SameText(shortcut, old.GetCG_Raccourci()) && !Empty(shortcut)) {
        const CICG_RACC& racc = IndexOf<CICG_RACC>(db);
        if (racc.Exist(shortcut)) {
            CFCOMPTEG other(&db);
            racc.ReadEqual(other, shortcut);
            if (other.GetPos() != GetPos()) Message(MSG_SHORTCUTCOMPTEG, shortcut);
        }
        CheckShortcutFree(db, shortcut, {SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
    }
    if (!SameText(GetCR_Num(), old.GetCR_Num())) CheckCompteR(db, GetCR_Num());
    if (!SameText(GetTA_Code(), old.GetTA_Code())) CheckTaxe(db, GetTA_Code());
}

void CFCOMPTEGAPPL::BeforeDelete()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    LockFiles(*this, db,
              {CFCOMPTEGNOTE::FILE_NUMBER, CFCOMPTEGBUDGET::FILE_NUMBER, CFCOMPTEGA::FILE_NUMBER,
               CFCOMPTEABUDGETG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER, CFCOMPTETG::FILE_NUMBER,
               CFTAXE::FILE_NUMBER, CFETAXE::FILE_NUMBER, CFJOURNAUX::FILE_NUMBER, CFMODELEG::FILE_NUMBER,
               CFEBUDGET::FILE_NUMBER, CFECRITUREC::FILE_NUMBER, CFREGTAXE::FILE_NUMBER,
               CFECRITURER::FILE_NUMBER, CFECRITUREF::FILE_NUMBER, CFEFINANCIER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    if (GetCG_Type() != 0) return;
    CheckAccountingReferences(db, GetCG_Num());
    if (CCIALDATABASEAPPL* cial = db.GetCialBase()) CheckCommercialReferences(*this, *cial, GetCG_Num());
}

void CFCOMPTEGAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    if (GetCG_Type() != 0) return;
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateCompteGEval, *this, aux, field);
}

void CFCOMPTEGAPPL::InitFromNumber(const char* number, short adjust)
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    const auto& dossier = VracOf<CPDOSSIER>(db);
    Clear();
    char num[Len::CG_Num + 1] = {};
    std::strncpy(num, number ? number : "", Len::CG_Num - 1);
    const short lg = dossier.GetD_LgCg();
    if (lg != 0 && *num && adjust && std::strlen(num) < static_cast<size_t>(lg)) StrPadZeros(num, lg);
    CFCOMPTEG::SetCG_Num(num);
    CFCOMPTEG::SetCG_Type(0);
    char name[kResTextSize] = {};
    ResGetString(STR_NEWACCOUNT, name);
    name[Len::CG_Intitule - 1] = 0;
    CFCOMPTEG::SetCG_Intitule(name);
    char sort[18] = {};
    std::memcpy(sort, name, std::min<size_t>(std::strlen(name), 17));
    CFCOMPTEG::SetCG_Classement(sort);
    CFCOMPTEG::SetCG_Saut(1);
    NatureCompteEntry range = {};
    const auto& natures = VracOf<CPNATURE>(db);
    const short nature = FindNatureCompte(natures, num, &range);
    CFCOMPTEG::SetN_Nature(nature);
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    CFCOMPTEG::SetCG_DateCreate(today);
    auto options = [this](const auto& from) {
        CFCOMPTEG::SetCG_Report(from.CG_Report);
        CFCOMPTEG::SetCG_Regroup(from.CG_Regroup);
        CFCOMPTEG::SetCG_Analytique(from.CG_Analytique);
        CFCOMPTEG::SetCG_Echeance(from.CG_Echeance);
        CFCOMPTEG::SetCG_Quantite(from.CG_Quantite);
        CFCOMPTEG::SetCG_Lettrage(from.CG_Lettrage);
        CFCOMPTEG::SetCG_Tiers(from.CG_Tiers);
        CFCOMPTEG::SetCG_Devise(from.CG_Devise);
        CFCOMPTEG::SetN_Devise(from.N_Devise);
    };
    if (dossier.GetD_CodeTrait() != 0) {
        if (nature != 0)
            options(range);
        else
            CFCOMPTEG::SetCG_Report(1);
        return;
    }
    CFCOMPTEG nearest(&db);
    if (db.FindCompteGByPrefix(num, nearest) != 0) return;
    const NatureCompteEntry copied = {{},
                                      {},
                                      nearest.GetCG_Regroup(),
                                      nearest.GetCG_Analytique(),
                                      nearest.GetCG_Echeance(),
                                      nearest.GetCG_Quantite(),
                                      nearest.GetCG_Devise(),
                                      nearest.GetN_Devise(),
                                      nearest.GetCG_Lettrage(),
                                      nearest.GetCG_Tiers(),
                                      nearest.GetCG_Report()};
    options(copied);
}

void CFCOMPTEGAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTEG::SetCG_Num(value);
}

void CFCOMPTEGAPPL::SetCG_Type(short value)
{
    FieldIf(static_cast<unsigned short>(value) > 1, Id::CG_Type);
    CFCOMPTEG::SetCG_Type(value);
}

void CFCOMPTEGAPPL::SetCR_Num(const char* value)
{
    Alnum(value, Id::CR_Num);
    CFCOMPTEG::SetCR_Num(value);
}

void CFCOMPTEGAPPL::SetTA_Code(const char* value)
{
    Alnum(value, Id::TA_Code);
    CFCOMPTEG::SetTA_Code(value);
}

void CFCOMPTEGAPPL::SetCG_Raccourci(const char* value)
{
    CheckShortcutForm(value, Id::CG_Raccourci);
    CFCOMPTEG::SetCG_Raccourci(value);
}

void CFCOMPTEGAPPL::SetCG_DateCreate(PACKEDDATE value)
{
    CialRules::CheckDate(value, false, CialRules::FIELD, Id::CG_DateCreate);
    CFCOMPTEG::SetCG_DateCreate(value);
}

#define CFCOMPTEGAPPL_RANGE(NAME, LO, HI)                                                                    \
    CIALRULES_RANGE_SETTER(CFCOMPTEGAPPL, CFCOMPTEG, NAME, LO, HI, FIELD)
CFCOMPTEGAPPL_RANGE(N_Nature, 0, 14)
CFCOMPTEGAPPL_RANGE(CG_Report, 0, 2)
CFCOMPTEGAPPL_RANGE(CG_Saut, 0, 99)
CFCOMPTEGAPPL_RANGE(CG_Regroup, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Analytique, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Echeance, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Quantite, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Lettrage, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Tiers, 0, 1)
CFCOMPTEGAPPL_RANGE(CG_Devise, 0, 1)
CFCOMPTEGAPPL_RANGE(N_Devise, 0, 32)
