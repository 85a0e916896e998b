// Document headers.
//
//  1. ValidFields tests the header's own fields in a fixed order, each a
//     field failure: the first one wrong names its field.
//  2. The references take shared locks on the files they read (the depots,
//     representatives and cash desks, then the accounting files when a base
//     is linked) and test a field on a rewrite only when it changed.
//  3. The delivery address is the F_LIVRAISON record with exactly this
//     LI_No, and it must be the third party's.
//  4. A delete works on the stored header and is refused while a line, a due
//     date or a payment allocation of the document remains.
#include <cstdlib>

#include "cial/f_caisse.h"
#include "cial/f_depot.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_docregl_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_reglech_indexes.h"
#include "cial/f_represent.h"
#include "cial/p_parametrecial.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_docenteteappl.h"
#include "cialrules/infolibre.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "doctypes.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;
using namespace DocRules;

namespace {

void MustLieIn(short value, short low, short high, unsigned short field)
{
    Require(value >= low && value <= high, field);
}

bool TypeSuitsDomain(short domain, short type)
{
    switch (domain) {
    case DOCDOMAINE_VENTE:
        return type >= 0 && type <= 8;
    case DOCDOMAINE_ACHAT:
        return type >= 11 && type <= 18;
    case DOCDOMAINE_STOCK:
        return type >= 20 && type <= 27;
    case DOCDOMAINE_TICKET:
        return type == DOCTYPE_TICKET;
    case DOCDOMAINE_INTERNE:
        return type >= 40 && type <= 46;
    default:
        return true; // another domain is refused by its setter, not here
    }
}

// Customers for sales and tickets, suppliers for the rest.
short ThirdPartyKind(short domain)
{
    return domain == DOCDOMAINE_VENTE || domain == DOCDOMAINE_TICKET ? 0 : 1;
}

} // namespace

void CFDOCENTETEAPPL::ValidFields()
{
    const short domain = GetDO_Domaine();
    const short type = GetDO_Type();
    Require(GetDO_Devise() != 0 || RealCompare(GetDO_Cours(), 0) == 0, Id::DO_Cours);
    Require(TypeSuitsDomain(domain, type), Id::DO_Type);
    Require(*GetDO_Tiers() != 0, Id::DO_Tiers);
    if (domain == DOCDOMAINE_STOCK) Require((type == DOCTYPE_TRANSFERT) == (GetDE_No() != 0), Id::DE_No);
    Require(*GetDO_Piece() != 0, Id::DO_Piece);
    Require(GetDO_Date() != 0 && DateIsValid(GetDO_Date()), Id::DO_Date);
    const struct {
        PACKEDDATE date;
        unsigned short field;
    } dates[] = {{GetDO_DateLivr(), Id::DO_DateLivr},
                 {GetDO_DebutAbo(), Id::DO_DebutAbo},
                 {GetDO_FinAbo(), Id::DO_FinAbo},
                 {GetDO_DebutPeriod(), Id::DO_DebutPeriod},
                 {GetDO_FinPeriod(), Id::DO_FinPeriod}};
    for (const auto& d : dates) Require(d.date == 0 || DateIsValid(d.date), d.field);
    // Sales documents are delivered somewhere; the archive keeps what it had.
    if (type < DOCTYPE_ARCHIVEVENTE) Require(GetLI_No() != 0, Id::LI_No);
    const bool priced = type < DOCTYPE_ARCHIVEVENTE || type == DOCTYPE_TICKET;
    MustLieIn(GetDO_Tarif(), priced ? 1 : 0, 32, Id::DO_Tarif);
    MustLieIn(GetDO_Period(), priced ? 1 : 0, 10, Id::DO_Period);
    const bool shipped = !IsArchiveType(type) && (type < 20 || type == DOCTYPE_TICKET);
    const short low = shipped ? 1 : 0;
    MustLieIn(GetDO_Expedit(), low, 50, Id::DO_Expedit);
    MustLieIn(GetDO_Condition(), low, 30, Id::DO_Condition);
    MustLieIn(GetDO_TypeColis(), low, 30, Id::DO_TypeColis);
    MustLieIn(GetN_CatCompta(), low, 10, Id::N_CatCompta);
    const bool invoice = type == 6 || type == 7 || type == 16 || type == 17;
    MustLieIn(GetDO_Provenance(), 0, invoice ? 3 : 0, Id::DO_Provenance);
    MustLieIn(GetDO_Attente(), 0, type == DOCTYPE_TICKET ? 1 : 0, Id::DO_Attente);
    if (domain == DOCDOMAINE_STOCK || domain == DOCDOMAINE_TICKET)
        Require(GetDO_Devise() == 0 && RealCompare(GetDO_Cours(), 0) == 0, Id::DO_Devise);
    if (domain == DOCDOMAINE_ACHAT || domain == DOCDOMAINE_STOCK || domain == DOCDOMAINE_INTERNE) {
        Require(GetCA_No() == 0, Id::CA_No);
        Require(GetRE_NoCaissier() == 0, Id::RE_NoCaissier);
    }
    if (domain == DOCDOMAINE_STOCK) Require(*GetCG_Num() == 0, Id::CG_Num);
}

void CFDOCENTETEAPPL::CheckReferences(bool update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CCPTADATABASEAPPL* cpta = db.GetCptaBase();
    LockFiles(*this, db,
              {CIAL::CFDEPOT::FILE_NUMBER, CIAL::CFREPRESENT::FILE_NUMBER, CIAL::CFCAISSE::FILE_NUMBER});
    const CFDOCENTETE* old = update ? &dynamic_cast<const CFDOCENTETE&>(GetOldValue()) : nullptr;
    auto changedLong = [&](long now, long (CFDOCENTETE::*get)() const) {
        return !old || (old->*get)() != now;
    };
    auto changedText = [&](const char* now, const char* (CFDOCENTETE::*get)() const) {
        return !old || !SameText((old->*get)(), now);
    };

    if (GetDE_No() != 0 && changedLong(GetDE_No(), &CFDOCENTETE::GetDE_No) && !db.ReadDepot(GetDE_No()))
        FailRule(CIALMSG_NODEPOT);
    const short domain = GetDO_Domaine();
    const short kind = ThirdPartyKind(domain);
    if (cpta) {
        LockFiles(*this, *cpta,
                  {CPTA::CFLIVRAISON::FILE_NUMBER, CPTA::CFCOMPTEG::FILE_NUMBER, CPTA::CFCOMPTET::FILE_NUMBER,
                   CPTA::CFCOMPTEA::FILE_NUMBER});
        if (GetLI_No() != 0 && changedLong(GetLI_No(), &CFDOCENTETE::GetLI_No)) {
            CPTA::CFLIVRAISON place(cpta);
            if (!ReadAtOrAfter<CPTA::CILI_NO>(place, GetLI_No()) || place.GetLI_No() != GetLI_No() ||
                !SameText(place.GetCT_Num(), GetDO_Tiers()))
                FailRule(CIALMSG_NOLIVRAISON, GetDO_Tiers());
        }
        if (*GetCG_Num() && changedText(GetCG_Num(), &CFDOCENTETE::GetCG_Num) &&
            !cpta->ReadCompteGNearest(GetCG_Num(), 0))
            FailRule(CIALMSG_NOCOMPTEG, GetCG_Num());
        if (domain != DOCDOMAINE_STOCK) {
            if (*GetDO_Tiers() && changedText(GetDO_Tiers(), &CFDOCENTETE::GetDO_Tiers) &&
                !cpta->ReadCompteTNearest(GetDO_Tiers(), kind))
                FailRule(CIALMSG_NOCOMPTET, GetDO_Tiers());
            if (*GetCT_NumPayeur() && changedText(GetCT_NumPayeur(), &CFDOCENTETE::GetCT_NumPayeur) &&
                !cpta->ReadCompteTNearest(GetCT_NumPayeur(), kind))
                FailRule(CIALMSG_NOCOMPTET, GetCT_NumPayeur());
        }
        if (*GetCA_Num() && changedText(GetCA_Num(), &CFDOCENTETE::GetCA_Num)) {
            const short plan = VracOf<CIAL::CPPARAMETRECIAL>(db).GetP_ChpAnalDoc();
            if (!cpta->ReadCompteANearest(GetCA_Num(), plan, 0)) FailRule(CIALMSG_NOSECTION, GetCA_Num());
        }
        if (*GetCA_NumIFRS() && changedText(GetCA_NumIFRS(), &CFDOCENTETE::GetCA_NumIFRS)) {
            const short plan = VracOf<CPTA::CPDOSSIER>(*cpta).GetN_AnalytiqueIFRS();
            if (!cpta->ReadCompteANearest(GetCA_NumIFRS(), plan, 0))
                FailRule(CIALMSG_NOSECTION, GetCA_NumIFRS());
        }
    }
    CIAL::CFREPRESENT rep(&db);
    if (GetRE_No() != 0 && changedLong(GetRE_No(), &CFDOCENTETE::GetRE_No) &&
        (!db.ReadRepresent(GetRE_No(), &rep) || rep.GetRE_Vendeur() == 0))
        FailRule(CIALMSG_NOREPRESENT);
    if (GetRE_NoCaissier() != 0 && changedLong(GetRE_NoCaissier(), &CFDOCENTETE::GetRE_NoCaissier) &&
        (!db.ReadRepresent(GetRE_NoCaissier(), &rep) || rep.GetRE_Caissier() == 0))
        FailRule(CIALMSG_NOREPRESENT);
    if (GetCA_No() != 0 && changedLong(GetCA_No(), &CFDOCENTETE::GetCA_No) && !db.ReadCaisse(GetCA_No()))
        FailRule(CIALMSG_NOCAISSE);
    // A stock document's third party is its depot, by number.
    if (domain == DOCDOMAINE_STOCK && *GetDO_Tiers() &&
        changedText(GetDO_Tiers(), &CFDOCENTETE::GetDO_Tiers) && !db.ReadDepot(std::atol(GetDO_Tiers())))
        FailRule(CIALMSG_NODEPOT);
}

void CFDOCENTETEAPPL::BeforeWrite()
{
    CheckReferences(false);
}

void CFDOCENTETEAPPL::BeforeUpdate()
{
    const CFDOCENTETE& old = dynamic_cast<const CFDOCENTETE&>(GetOldValue());
    Require(GetDO_Domaine() == old.GetDO_Domaine(), Id::DO_Domaine);
    Require(GetDO_Type() == old.GetDO_Type(), Id::DO_Type);
    Require(SameText(GetDO_Piece(), old.GetDO_Piece()), Id::DO_Piece);
    Require(GetDO_Date() == old.GetDO_Date(), Id::DO_Date);
    Require(SameText(GetDO_Tiers(), old.GetDO_Tiers()), Id::DO_Tiers);
    if (GetDO_Type() == DOCTYPE_TRANSFERT) Require(GetDE_No() == old.GetDE_No(), Id::DE_No);
    CheckReferences(true);
}

void CFDOCENTETEAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, db,
              {CIAL::CFDOCLIGNE::FILE_NUMBER, CIAL::CFDOCREGL::FILE_NUMBER, CIAL::CFREGLECH::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());

    CIAL::CFDOCLIGNE line(&db);
    if (ReadAtOrAfter<CIAL::CIDL_LIGNE>(line, GetDO_Type(), GetDO_Piece(), 0, 0) &&
        line.GetDO_Type() == GetDO_Type() && SameText(line.GetDO_Piece(), GetDO_Piece()))
        FailRule(DOCMSG_DOCNOTEMPTY, GetDO_Piece());
    CIAL::CFDOCREGL due(&db);
    if (ReadAtOrAfter<CIAL::CIDR_LIGNE>(due, GetDO_Domaine(), GetDO_Type(), GetDO_Piece(), 0, 0, 0) &&
        due.GetDO_Type() == GetDO_Type() && SameText(due.GetDO_Piece(), GetDO_Piece()))
        FailRule(DOCMSG_DOCNOTEMPTY, GetDO_Piece());
    if (IndexOf<CIAL::CIRC_ENTETE>(db).Exist(GetDO_Domaine(), GetDO_Type(), GetDO_Piece()))
        FailRule(DOCMSG_DOCNOTEMPTY, GetDO_Piece());
}

void CFDOCENTETEAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short n)
{
    const short type = GetDO_Type();
    if (GetDO_Domaine() == DOCDOMAINE_STOCK || type == DOCTYPE_ARCHIVEVENTE || type == DOCTYPE_ARCHIVEACHAT ||
        type == DOCTYPE_ARCHIVEINTERNE || type == DOCTYPE_TICKET)
        return;
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateDocEnteteEval, *this, aux, n);
}

void CFDOCENTETEAPPL::SetDO_Domaine(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::DO_Domaine);
    CFDOCENTETE::SetDO_Domaine(value);
}

void CFDOCENTETEAPPL::SetDO_Type(short value)
{
    if (!IsDocType(value)) Refuse(FIELDMSG, Id::DO_Type);
    CFDOCENTETE::SetDO_Type(value);
}

void CFDOCENTETEAPPL::SetDO_Date(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_Date);
    CFDOCENTETE::SetDO_Date(value);
}

void CFDOCENTETEAPPL::SetDO_Tiers(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::DO_Tiers);
    CFDOCENTETE::SetDO_Tiers(value);
}

void CFDOCENTETEAPPL::SetDO_Period(short value)
{
    CheckRange(value, 0, 10, FIELDMSG, Id::DO_Period);
    CFDOCENTETE::SetDO_Period(value);
}

void CFDOCENTETEAPPL::SetDO_Devise(short value)
{
    CheckRange(value, 0, 32, FIELDMSG, Id::DO_Devise);
    CFDOCENTETE::SetDO_Devise(value);
}

void CFDOCENTETEAPPL::SetCT_NumPayeur(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::CT_NumPayeur);
    CFDOCENTETE::SetCT_NumPayeur(value);
}

void CFDOCENTETEAPPL::SetDO_Expedit(short value)
{
    CheckRange(value, 0, 50, FIELDMSG, Id::DO_Expedit);
    CFDOCENTETE::SetDO_Expedit(value);
}

void CFDOCENTETEAPPL::SetDO_NbFacture(short value)
{
    CheckRange(value, 0, 99, FIELDMSG, Id::DO_NbFacture);
    CFDOCENTETE::SetDO_NbFacture(value);
}

void CFDOCENTETEAPPL::SetDO_BLFact(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_BLFact);
    CFDOCENTETE::SetDO_BLFact(value);
}

void CFDOCENTETEAPPL::SetDO_Reliquat(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Reliquat);
    CFDOCENTETE::SetDO_Reliquat(value);
}

void CFDOCENTETEAPPL::SetDO_Imprim(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Imprim);
    CFDOCENTETE::SetDO_Imprim(value);
}

void CFDOCENTETEAPPL::SetCA_Num(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_Num);
    CFDOCENTETE::SetCA_Num(value);
}

void CFDOCENTETEAPPL::SetDO_Souche(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DO_Souche);
    CFDOCENTETE::SetDO_Souche(value);
}

void CFDOCENTETEAPPL::SetDO_DateLivr(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_DateLivr);
    CFDOCENTETE::SetDO_DateLivr(value);
}

void CFDOCENTETEAPPL::SetDO_Condition(short value)
{
    CheckRange(value, 0, 30, FIELDMSG, Id::DO_Condition);
    CFDOCENTETE::SetDO_Condition(value);
}

void CFDOCENTETEAPPL::SetDO_Tarif(short value)
{
    CheckRange(value, 0, 32, FIELDMSG, Id::DO_Tarif);
    CFDOCENTETE::SetDO_Tarif(value);
}

void CFDOCENTETEAPPL::SetDO_Colisage(short value)
{
    CheckRange(value, 0, 999, FIELDMSG, Id::DO_Colisage);
    CFDOCENTETE::SetDO_Colisage(value);
}

void CFDOCENTETEAPPL::SetDO_TypeColis(short value)
{
    CheckRange(value, 0, 30, FIELDMSG, Id::DO_TypeColis);
    CFDOCENTETE::SetDO_TypeColis(value);
}

void CFDOCENTETEAPPL::SetDO_Transaction(short value)
{
    CheckRange(value, 0, 99, FIELDMSG, Id::DO_Transaction);
    CFDOCENTETE::SetDO_Transaction(value);
}

void CFDOCENTETEAPPL::SetDO_Langue(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DO_Langue);
    CFDOCENTETE::SetDO_Langue(value);
}

void CFDOCENTETEAPPL::SetDO_Regime(short value)
{
    CheckRange(value, 0, 99, FIELDMSG, Id::DO_Regime);
    CFDOCENTETE::SetDO_Regime(value);
}

void CFDOCENTETEAPPL::SetN_CatCompta(short value)
{
    CheckRange(value, 0, 10, FIELDMSG, Id::N_CatCompta);
    CFDOCENTETE::SetN_CatCompta(value);
}

void CFDOCENTETEAPPL::SetDO_Ventile(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Ventile);
    CFDOCENTETE::SetDO_Ventile(value);
}

void CFDOCENTETEAPPL::SetDO_DebutAbo(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_DebutAbo);
    CFDOCENTETE::SetDO_DebutAbo(value);
}

void CFDOCENTETEAPPL::SetDO_FinAbo(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_FinAbo);
    CFDOCENTETE::SetDO_FinAbo(value);
}

void CFDOCENTETEAPPL::SetDO_DebutPeriod(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_DebutPeriod);
    CFDOCENTETE::SetDO_DebutPeriod(value);
}

void CFDOCENTETEAPPL::SetDO_FinPeriod(PACKEDDATE value)
{
    CheckDate(value, true, FIELDMSG, Id::DO_FinPeriod);
    CFDOCENTETE::SetDO_FinPeriod(value);
}

void CFDOCENTETEAPPL::SetCG_Num(const char* value)
{
    CheckMaxLength(value, 13, FIELDMSG, Id::CG_Num);
    CheckAccountForm(value, FIELDMSG, Id::CG_Num);
    CFDOCENTETE::SetCG_Num(value);
}

void CFDOCENTETEAPPL::SetDO_Statut(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DO_Statut);
    CFDOCENTETE::SetDO_Statut(value);
}

void CFDOCENTETEAPPL::SetDO_Transfere(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Transfere);
    CFDOCENTETE::SetDO_Transfere(value);
}

void CFDOCENTETEAPPL::SetDO_Cloture(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Cloture);
    CFDOCENTETE::SetDO_Cloture(value);
}

void CFDOCENTETEAPPL::SetDO_NoWeb(const char* value)
{
    CheckAlnumText(value, 17, FIELDMSG, Id::DO_NoWeb);
    CFDOCENTETE::SetDO_NoWeb(value);
}

void CFDOCENTETEAPPL::SetDO_Attente(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_Attente);
    CFDOCENTETE::SetDO_Attente(value);
}

void CFDOCENTETEAPPL::SetDO_Provenance(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::DO_Provenance);
    CFDOCENTETE::SetDO_Provenance(value);
}

void CFDOCENTETEAPPL::SetCA_NumIFRS(const char* value)
{
    CheckAlnumText(value, 13, FIELDMSG, Id::CA_NumIFRS);
    CFDOCENTETE::SetCA_NumIFRS(value);
}

void CFDOCENTETEAPPL::SetDO_TypeFrais(short value)
{
    CheckRange(value, 0, 3, FIELDMSG, Id::DO_TypeFrais);
    CFDOCENTETE::SetDO_TypeFrais(value);
}

void CFDOCENTETEAPPL::SetDO_TypeLigneFrais(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_TypeLigneFrais);
    CFDOCENTETE::SetDO_TypeLigneFrais(value);
}

void CFDOCENTETEAPPL::SetDO_TypeFranco(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_TypeFranco);
    CFDOCENTETE::SetDO_TypeFranco(value);
}

void CFDOCENTETEAPPL::SetDO_TypeLigneFranco(short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::DO_TypeLigneFranco);
    CFDOCENTETE::SetDO_TypeLigneFranco(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaux1(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DO_TypeTaux1);
    CFDOCENTETE::SetDO_TypeTaux1(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaxe1(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DO_TypeTaxe1);
    CFDOCENTETE::SetDO_TypeTaxe1(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaux2(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DO_TypeTaux2);
    CFDOCENTETE::SetDO_TypeTaux2(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaxe2(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DO_TypeTaxe2);
    CFDOCENTETE::SetDO_TypeTaxe2(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaux3(short value)
{
    CheckRange(value, 0, 2, FIELDMSG, Id::DO_TypeTaux3);
    CFDOCENTETE::SetDO_TypeTaux3(value);
}

void CFDOCENTETEAPPL::SetDO_TypeTaxe3(short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::DO_TypeTaxe3);
    CFDOCENTETE::SetDO_TypeTaxe3(value);
}
