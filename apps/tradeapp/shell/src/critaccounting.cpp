// The criteria testers of the accounting files: accounts, sections, third
// parties, taxes, journals, banks, models, analytic enumerations and
// countries, with the free fields of the accounts.
#include <cstring>
#include <vector>

#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_represent.h"
#include "cpta/f_banque.h"
#include "cpta/f_banquet.h"
#include "cpta/f_banquet_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptega.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_contactb.h"
#include "cpta/f_contactb_indexes.h"
#include "cpta/f_contactt.h"
#include "cpta/f_contactt_indexes.h"
#include "cpta/f_ebanque.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_emodeleg.h"
#include "cpta/f_emodeleg_indexes.h"
#include "cpta/f_emodeler.h"
#include "cpta/f_emodeler_indexes.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_etaxe.h"
#include "cpta/f_etaxe_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_livraison.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeler.h"
#include "cpta/f_modeler_indexes.h"
#include "cpta/f_pays.h"
#include "cpta/f_reglementt.h"
#include "cpta/f_reglementt_indexes.h"
#include "cpta/f_taxe.h"
#include "critkinds.h"
#include "tradebiz/records.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"

using namespace hookrec;

namespace crit {
namespace {

using CG = CPTA::CFCOMPTEG;
using CA = CPTA::CFCOMPTEA;
using CT = CPTA::CFCOMPTET;
using TA = CPTA::CFTAXE;
using JO = CPTA::CFJOURNAUX;
using BQ = CPTA::CFBANQUE;
using MG = CPTA::CFMODELEG;
using MR = CPTA::CFMODELER;
using EA = CPTA::CFENUMANAL;
using PA = CPTA::CFPAYS;

constexpr uint16_t kFreeFirst = 0x8044, kFreeLast = 0x8083;

constexpr FIELD kGeneral[] = {
    {0x101, KIND::TEXT, CG::Off::CG_Num},         {0x103, KIND::TEXT, CG::Off::CG_Intitule},
    {0x104, KIND::TEXT, CG::Off::CG_Classement},  {0x105, KIND::TEXT, CG::Off::CG_Raccourci},
    {0x106, KIND::TEXT, CG::Off::CR_Num},         {0x119, KIND::TEXT, CG::Off::TA_Code},
    {0x102, KIND::SHORT, CG::Off::CG_Type},       {0x10A, KIND::SHORT, CG::Off::CG_Report},
    {0x10D, KIND::SHORT, CG::Off::N_Nature},      {0x109, KIND::LONG16, CG::Off::CG_Saut},
    {0x117, KIND::LONG16, CG::Off::N_Devise},     {0x10E, KIND::YESNO, CG::Off::CG_Regroup},
    {0x10F, KIND::YESNO, CG::Off::CG_Analytique}, {0x110, KIND::YESNO, CG::Off::CG_Echeance},
    {0x111, KIND::YESNO, CG::Off::CG_Quantite},   {0x112, KIND::YESNO, CG::Off::CG_Lettrage},
    {0x113, KIND::YESNO, CG::Off::CG_Tiers},      {0x116, KIND::YESNO, CG::Off::CG_Devise},
    {0x114, KIND::DATE, CG::Off::CG_DateCreate},
};

constexpr FIELD kSection[] = {
    {0x607, KIND::SHORT_LESS1, CA::Off::N_Analyse},  {0x602, KIND::TEXT, CA::Off::CA_Num},
    {0x603, KIND::TEXT, CA::Off::CA_Intitule},       {0x605, KIND::TEXT, CA::Off::CA_Classement},
    {0x606, KIND::TEXT, CA::Off::CA_Raccourci},      {0x604, KIND::SHORT, CA::Off::CA_Type},
    {0x60C, KIND::SHORT, CA::Off::CA_Domaine},       {0x608, KIND::LONG16, CA::Off::CA_Saut},
    {0x609, KIND::YESNO, CA::Off::CA_Report},        {0x60A, KIND::YESNO, CA::Off::CA_Sommeil},
    {0x60B, KIND::DATE, CA::Off::CA_DateCreate},     {0x60D, KIND::ACCOUNTAMOUNT, CA::Off::CA_Achat},
    {0x60E, KIND::ACCOUNTAMOUNT, CA::Off::CA_Vente},
};

constexpr FIELD kTiers[] = {
    {0x202, KIND::TEXT, CT::Off::CT_Qualite},
    {0x204, KIND::TEXT, CT::Off::CT_Intitule},
    {0x205, KIND::TEXT, CT::Off::CT_Contact},
    {0x206, KIND::TEXT, CT::Off::CT_Adresse},
    {0x207, KIND::TEXT, CT::Off::CT_CodePostal},
    {0x208, KIND::TEXT, CT::Off::CT_Ville},
    {0x209, KIND::TEXT, CT::Off::CT_Commentaire},
    {0x213, KIND::TEXT, CT::Off::CT_Num},
    {0x214, KIND::TEXT, CT::Off::CT_Classement},
    {0x215, KIND::TEXT, CT::Off::CT_NumPayeur},
    {0x220, KIND::TEXT, CT::Off::CT_Identifiant},
    {0x221, KIND::TEXT, CT::Off::CG_NumPrinc},
    {0x222, KIND::TEXT, CT::Off::CT_Complement},
    {0x223, KIND::TEXT, CT::Off::CT_CodeRegion},
    {0x224, KIND::TEXT, CT::Off::CT_Pays},
    {0x225, KIND::TEXT, CT::Off::CT_Raccourci},
    {0x228, KIND::TEXT, CT::Off::CT_Ape},
    {0x229, KIND::TEXT, CT::Off::CT_Siret},
    {0x23A, KIND::TEXT, CT::Off::CA_Num},
    {0x23B, KIND::TEXT, CT::Off::CT_Telephone},
    {0x23D, KIND::TEXT, CT::Off::CT_Telecopie},
    {0x23E, KIND::TEXT, CT::Off::CT_EMail},
    {0x23F, KIND::TEXT, CT::Off::CT_Site},
    {0x203, KIND::SHORT, CT::Off::CT_Type},
    {0x227, KIND::SHORT, CT::Off::N_Devise},
    {0x22A, KIND::SHORT, CT::Off::CT_Langue},
    {0x236, KIND::SHORT, CT::Off::CT_ControlEnc},
    {0x216, KIND::SHORT_LESS1, CT::Off::N_Risque},
    {0x218, KIND::SHORT_LESS1, CT::Off::N_CatTarif},
    {0x21A, KIND::SHORT_LESS1, CT::Off::N_CatCompta},
    {0x21C, KIND::SHORT_LESS1, CT::Off::N_Period},
    {0x22E, KIND::SHORT_LESS1, CT::Off::N_Expedition},
    {0x22F, KIND::SHORT_LESS1, CT::Off::N_Condition},
    {0x21D, KIND::LONG16, CT::Off::CT_Facture},
    {0x231, KIND::LONG16, CT::Off::CT_Saut},
    {0x20E, KIND::REAL, CT::Off::CT_Encours},
    {0x21F, KIND::REAL, CT::Off::CT_Assurance},
    {0x21E, KIND::YESNO, CT::Off::CT_BLFact},
    {0x232, KIND::YESNO, CT::Off::CT_Lettrage},
    {0x233, KIND::YESNO, CT::Off::CT_ValidEch},
    {0x234, KIND::YESNO, CT::Off::CT_Sommeil},
    {0x238, KIND::YESNO, CT::Off::CT_NotRappel},
    {0x230, KIND::DATE, CT::Off::CT_DateCreate},
};

constexpr FIELD kTax[] = {
    {769, KIND::TEXT, TA::Off::TA_Intitule}, {772, KIND::TEXT, TA::Off::CG_Num},
    {775, KIND::TEXT, TA::Off::TA_Code},     {779, KIND::TEXT, TA::Off::TA_Regroup},
    {770, KIND::REAL, TA::Off::TA_Taux},     {780, KIND::REAL, TA::Off::TA_Assujet},
    {771, KIND::SHORT, TA::Off::TA_Type},    {774, KIND::SHORT, TA::Off::TA_TTaux},
    {777, KIND::SHORT, TA::Off::TA_Sens},    {778, KIND::SHORT, TA::Off::TA_Provenance},
    {776, KIND::YESNO, TA::Off::TA_NP},
};

constexpr FIELD kJournal[] = {
    {0xA01, KIND::TEXT, JO::Off::JO_Num},           {0xA02, KIND::TEXT, JO::Off::JO_Intitule},
    {0xA03, KIND::TEXT, JO::Off::CG_Num},           {0xA04, KIND::SHORT, JO::Off::JO_Type},
    {0xA05, KIND::SHORT, JO::Off::JO_NumPiece},     {0xA09, KIND::SHORT, JO::Off::JO_Rappro},
    {0xA06, KIND::YESNO, JO::Off::JO_Contrepartie}, {0xA07, KIND::YESNO, JO::Off::JO_SaisAnal},
    {0xA08, KIND::YESNO, JO::Off::JO_NotCalcTot},   {0xA0A, KIND::YESNO, JO::Off::JO_Sommeil},
};

constexpr FIELD kBank[] = {
    {0x2002, KIND::TEXT, BQ::Off::BQ_Intitule},   {0x2003, KIND::TEXT, BQ::Off::BQ_Adresse},
    {0x2004, KIND::TEXT, BQ::Off::BQ_Complement}, {0x2005, KIND::TEXT, BQ::Off::BQ_CodePostal},
    {0x2006, KIND::TEXT, BQ::Off::BQ_Ville},      {0x2007, KIND::TEXT, BQ::Off::BQ_CodeRegion},
    {0x2008, KIND::TEXT, BQ::Off::BQ_Pays},       {0x200B, KIND::TEXT, BQ::Off::BQ_Contact},
    {0x200C, KIND::TEXT, BQ::Off::BQ_Abrege},
};

constexpr FIELD kGridModel[] = {
    {0x2202, KIND::SHORT, MG::Off::MG_Type},
    {0x2203, KIND::TEXT, MG::Off::MG_Intitule},
    {0x2204, KIND::TEXT, MG::Off::MG_Raccourci},
};

constexpr FIELD kEnumeration[] = {
    {0x2E02, KIND::SHORT_LESS1, EA::Off::EA_Rupture},
    {0x2E03, KIND::TEXT, EA::Off::EA_Num},
    {0x2E04, KIND::TEXT, EA::Off::EA_Intitule},
};

constexpr FIELD kCountry[] = {
    {0x2F01, KIND::TEXT, PA::Off::PA_Intitule},  {0x2F02, KIND::TEXT, PA::Off::PA_Code},
    {0x2F03, KIND::TEXT, PA::Off::PA_CodeEdi},   {0x2F06, KIND::TEXT, PA::Off::PA_CodeISO2},
    {0x2F04, KIND::REAL, PA::Off::PA_Assurance}, {0x2F05, KIND::REAL, PA::Off::PA_Transport},
};

short Answer(short answer) noexcept
{
    return answer < 0 ? 0 : answer;
}

bool IsFree(uint16_t id) noexcept
{
    return id >= kFreeFirst && id <= kFreeLast;
}

using TG = CPTA::CFCOMPTETG;
using BT = CPTA::CFBANQUET;
using RT = CPTA::CFREGLEMENTT;
using LI = CPTA::CFLIVRAISON;
using CC = CPTA::CFCONTACTT;

constexpr FIELD kTiersLinks[] = {{0x1C02, KIND::TEXT, TG::Off::CG_Num}};
constexpr FIELD kTiersBanks[] = {
    {0x1D03, KIND::TEXT, BT::Off::BT_Intitule},     {0x1D04, KIND::TEXT, BT::Off::BT_Banque},
    {0x1D05, KIND::TEXT, BT::Off::BT_Guichet},      {0x1D06, KIND::TEXT, BT::Off::BT_Compte},
    {0x1D07, KIND::TEXT, BT::Off::BT_Cle},          {0x1D08, KIND::TEXT, BT::Off::BT_Commentaire},
    {0x1D0C, KIND::TEXT, BT::Off::BT_Adresse},      {0x1D0D, KIND::TEXT, BT::Off::BT_Complement},
    {0x1D0E, KIND::TEXT, BT::Off::BT_CodePostal},   {0x1D0F, KIND::TEXT, BT::Off::BT_Ville},
    {0x1D10, KIND::TEXT, BT::Off::BT_Pays},         {0x1D11, KIND::TEXT, BT::Off::BT_BIC},
    {0x1D12, KIND::TEXT, BT::Off::BT_IBAN},         {0x1D09, KIND::SHORT, BT::Off::BT_Struct},
    {0x1D0A, KIND::SHORT_LESS1, BT::Off::N_Devise},
};
constexpr FIELD kTiersTerms[] = {
    {0x1E02, KIND::LONG16, RT::Off::N_Reglement}, {0x1E03, KIND::SHORT, RT::Off::RT_Condition},
    {0x1E06, KIND::SHORT, RT::Off::RT_TRepart},   {0x1E04, KIND::LONG16, RT::Off::RT_NbJour},
    {0x1E07, KIND::REAL, RT::Off::RT_VRepart},
};
constexpr FIELD kTiersPlaces[] = {
    {0x1F03, KIND::TEXT, LI::Off::LI_Intitule},
    {0x1F04, KIND::TEXT, LI::Off::LI_Adresse},
    {0x1F05, KIND::TEXT, LI::Off::LI_Complement},
    {0x1F06, KIND::TEXT, LI::Off::LI_CodePostal},
    {0x1F07, KIND::TEXT, LI::Off::LI_Ville},
    {0x1F08, KIND::TEXT, LI::Off::LI_CodeRegion},
    {0x1F09, KIND::TEXT, LI::Off::LI_Pays},
    {0x1F0A, KIND::TEXT, LI::Off::LI_Contact},
    {0x1F10, KIND::TEXT, LI::Off::LI_Telephone},
    {0x1F11, KIND::TEXT, LI::Off::LI_Telecopie},
    {0x1F12, KIND::TEXT, LI::Off::LI_EMail},
    {0x1F0D, KIND::SHORT_LESS1, LI::Off::N_Expedition},
    {0x1F0E, KIND::SHORT_LESS1, LI::Off::N_Condition},
    {0x1F0F, KIND::SHORT, LI::Off::LI_Principal},
};
constexpr FIELD kTiersContacts[] = {
    {0x4602, KIND::TEXT, CC::Off::CT_Nom},         {0x4603, KIND::TEXT, CC::Off::CT_Prenom},
    {0x4605, KIND::TEXT, CC::Off::CT_Fonction},    {0x4606, KIND::TEXT, CC::Off::CT_Telephone},
    {0x4607, KIND::TEXT, CC::Off::CT_TelPortable}, {0x4608, KIND::TEXT, CC::Off::CT_Telecopie},
    {0x4609, KIND::TEXT, CC::Off::CT_EMail},       {0x4604, KIND::SHORT_LESS1, CC::Off::N_Service},
};

// The rows of a third party in one of its sub-files, the first that
// satisfies answering 1; the six days of a payment term each tested.
template <size_t N>
short WalkTiersRows(const CRITTEST& c, const char* number, short file, short index, size_t size, size_t keyAt,
                    const FIELD (&table)[N])
{
    // The days belong to the payment terms' table only.
    const bool days = c.fieldId == 0x1E05 && Find(table, 0x1E04);
    if (!days && !Find(table, c.fieldId)) return -1;
    return WalkRows(ShellAccountingBase(), file, index, size, keyAt, CT::Len::CT_Num, number,
                    [&](const void* row) {
                        if (!days) return TestTable(table, c, row) == 1;
                        for (size_t d = 0; d < 6; ++d)
                            if (CritTestLong(&c, Get<int16_t>(row, RT::Off::RT_JourTb + d * 2)) == 1)
                                return true;
                        return false;
                    })
               ? 1
               : 0;
}

short TestTiersRows(const CRITTEST& c, const void* r)
{
    const char* number = Text(r, CT::Off::CT_Num);
    for (short answer : {WalkTiersRows(c, number, TG::FILE_NUMBER, CPTA::CICT_CTNUM::INDEX_NUMBER,
                                       TG::IMAGE_SIZE, TG::Off::CT_Num, kTiersLinks),
                         WalkTiersRows(c, number, BT::FILE_NUMBER, CPTA::CIBT_NUM::INDEX_NUMBER,
                                       BT::IMAGE_SIZE, BT::Off::CT_Num, kTiersBanks),
                         WalkTiersRows(c, number, RT::FILE_NUMBER, CPTA::CIRT_NBJOUR::INDEX_NUMBER,
                                       RT::IMAGE_SIZE, RT::Off::CT_Num, kTiersTerms),
                         WalkTiersRows(c, number, LI::FILE_NUMBER, CPTA::CILI_INT::INDEX_NUMBER,
                                       LI::IMAGE_SIZE, LI::Off::CT_Num, kTiersPlaces),
                         WalkTiersRows(c, number, CC::FILE_NUMBER, CPTA::CICT_NOM::INDEX_NUMBER,
                                       CC::IMAGE_SIZE, CC::Off::CT_Num, kTiersContacts)})
        if (answer >= 0) return answer;
    return -1;
}

short TestTiers(const CRITTEST& c, const void* r)
{
    if (c.fieldId >= 0x801E && c.fieldId <= 0x8027)
        return CritTestText(
            &c, Text(r, CT::Off::CT_Statistique + (c.fieldId - 0x801Eu) * CT::Len::CT_Statistique));
    if (c.fieldId >= 0x801A && c.fieldId <= 0x801D)
        return CritTestReal(&c, Get<double>(r, CT::Off::CT_Taux + (c.fieldId - 0x801Au) * sizeof(double)));
    switch (c.fieldId) {
    case 0x235: {
        // The default depot, else the principal one; none answers 0.
        using D = CIAL::CFDEPOT;
        const short cial = ShellCommercialBase();
        if (cial < 0) return 0;
        std::vector<unsigned char> depot(D::IMAGE_SIZE + 8, 0);
        const int32_t number = Get<int32_t>(r, CT::Off::DE_No);
        if (number != 0) {
            if (ReadDepotByNo(depot.data(), number) != 0) return 0;
        } else {
            hookrec::Put<int16_t>(depot.data(), D::Off::DE_Principal, 1);
            Access(cial, VXACC_EQGREATER, CIAL::CIDE_PRINCIPAL::INDEX_NUMBER, depot.data());
            if (VX_GetFI(cial, D::FILE_NUMBER) != 0 || Get<int16_t>(depot.data(), D::Off::DE_Principal) != 1)
                return 0;
        }
        return CritTestText(&c, Text(depot.data(), D::Off::DE_Intitule));
    }
    case 0x254: {
        std::vector<unsigned char> model(MR::IMAGE_SIZE + 8, 0);
        hookrec::Put<int32_t>(model.data(), MR::Off::MR_No, Get<int32_t>(r, CT::Off::MR_No));
        if (Access(ShellAccountingBase(), VXACC_EQGREATER, CPTA::CIMR_NO::INDEX_NUMBER, model.data()) != 0)
            return 0;
        return CritTestText(&c, Text(model.data(), MR::Off::MR_Intitule));
    }
    case 0x226:
        return CritTestShort(&c, Get<int32_t>(r, CT::Off::BT_Num) == 0 ? 1 : 0);
    case 0x217: {
        std::vector<unsigned char> rep(CIAL::CFREPRESENT::IMAGE_SIZE + 8, 0);
        if (ShellCommercialBase() >= 0) ReadRepresentByNo(Get<int32_t>(r, CT::Off::RE_No), rep.data());
        return CritTestText(&c, Text(rep.data(), CIAL::CFREPRESENT::Off::RE_Nom));
    }
    default:
        break;
    }
    if (IsFree(c.fieldId)) return CritHookFreeField(c, ShellAccountingBase(), CT::FILE_NUMBER);
    const short walked = TestTiersRows(c, r);
    if (walked >= 0) return walked;
    return Answer(TestTable(kTiers, c, r));
}

using EB = CPTA::CFEBANQUE;
using CB = CPTA::CFCONTACTB;
using EG = CPTA::CFEMODELEG;
using ER = CPTA::CFEMODELER;
using GA = CPTA::CFCOMPTEGA;
using ET = CPTA::CFETAXE;

constexpr FIELD kBankAccounts[] = {
    {0x2102, KIND::TEXT, EB::Off::EB_Banque},      {0x2103, KIND::TEXT, EB::Off::EB_Guichet},
    {0x2104, KIND::TEXT, EB::Off::EB_Compte},      {0x2105, KIND::TEXT, EB::Off::EB_Cle},
    {0x2106, KIND::TEXT, EB::Off::EB_Commentaire}, {0x2107, KIND::TEXT, EB::Off::JO_Num},
    {0x210B, KIND::TEXT, EB::Off::EB_Abrege},      {0x210E, KIND::TEXT, EB::Off::EB_Adresse},
    {0x210F, KIND::TEXT, EB::Off::EB_Complement},  {0x2110, KIND::TEXT, EB::Off::EB_CodePostal},
    {0x2111, KIND::TEXT, EB::Off::EB_Ville},       {0x2112, KIND::TEXT, EB::Off::EB_Pays},
    {0x2113, KIND::TEXT, EB::Off::EB_BIC},         {0x2114, KIND::TEXT, EB::Off::EB_IBAN},
    {0x2108, KIND::SHORT, EB::Off::EB_Struct},     {0x2109, KIND::SHORT_LESS1, EB::Off::N_Devise},
};
constexpr FIELD kBankContacts[] = {
    {0x4702, KIND::TEXT, CB::Off::CB_Nom},         {0x4703, KIND::TEXT, CB::Off::CB_Prenom},
    {0x4705, KIND::TEXT, CB::Off::CB_Fonction},    {0x4706, KIND::TEXT, CB::Off::CB_Telephone},
    {0x4707, KIND::TEXT, CB::Off::CB_TelPortable}, {0x4708, KIND::TEXT, CB::Off::CB_Telecopie},
    {0x4709, KIND::TEXT, CB::Off::CB_EMail},       {0x4704, KIND::SHORT_LESS1, CB::Off::N_Service},
};
constexpr FIELD kGridLines[] = {
    {0x2302, KIND::SHORT_LESS1, EG::Off::N_Analytique},
    {0x2303, KIND::TEXT, EG::Off::CX_Num},
    {0x2304, KIND::SHORT, EG::Off::EG_TRepart},
    {0x2305, KIND::REAL, EG::Off::EG_VRepart},
};
constexpr FIELD kPaymentLines[] = {
    {0x2502, KIND::LONG16, ER::Off::N_Reglement}, {0x2503, KIND::SHORT, ER::Off::ER_Condition},
    {0x2506, KIND::SHORT, ER::Off::ER_TRepart},   {0x2504, KIND::LONG16, ER::Off::ER_NbJour},
    {0x2507, KIND::REAL, ER::Off::ER_VRepart},
};
constexpr FIELD kDistributions[] = {
    {0x4302, KIND::SHORT_LESS1, GA::Off::N_Analytique},
    {0x4303, KIND::TEXT, GA::Off::CA_Num},
    {0x4304, KIND::REAL, GA::Off::CG_ATRepart},
    {0x4305, KIND::REAL, GA::Off::CG_AVRepart},
};

// The rows of an owner numbered at the start of their record, the first
// that satisfies answering 1; -1 when the table does not name the field.
template <size_t N>
short WalkNumbered(const CRITTEST& c, int32_t number, short file, short index, size_t size,
                   const FIELD (&table)[N])
{
    if (!Find(table, c.fieldId)) return -1;
    return WalkRowsByNumber(ShellAccountingBase(), file, index, size, 0, number,
                            [&](const void* row) { return TestTable(table, c, row) == 1; })
               ? 1
               : 0;
}

// The six days of each line of a payment model.
short TestPaymentDays(const CRITTEST& c, int32_t model)
{
    return WalkRowsByNumber(ShellAccountingBase(), ER::FILE_NUMBER, CPTA::CIER_NBJOUR::INDEX_NUMBER,
                            ER::IMAGE_SIZE, 0, model,
                            [&](const void* row) {
                                for (size_t d = 0; d < 6; ++d)
                                    if (CritTestLong(&c, Get<int16_t>(row, ER::Off::ER_JourTb + d * 2)) == 1)
                                        return true;
                                return false;
                            })
               ? 1
               : 0;
}

// The general account's third-party links and analytic distributions.
short TestGeneralRows(const CRITTEST& c, const void* r)
{
    const short base = ShellAccountingBase();
    const char* number = Text(r, CG::Off::CG_Num);
    if (c.fieldId == 0x1C01)
        return WalkRows(base, TG::FILE_NUMBER, CPTA::CICT_CGNUM::INDEX_NUMBER, TG::IMAGE_SIZE,
                        TG::Off::CG_Num, TG::Len::CG_Num, number,
                        [&](const void* row) { return CritTestText(&c, Text(row, TG::Off::CT_Num)) == 1; })
                   ? 1
                   : 0;
    if (!Find(kDistributions, c.fieldId)) return -1;
    return WalkRows(base, GA::FILE_NUMBER, CPTA::CICG_ACGNUM::INDEX_NUMBER, GA::IMAGE_SIZE, GA::Off::CG_Num,
                    GA::Len::CG_Num, number,
                    [&](const void* row) { return TestTable(kDistributions, c, row) == 1; })
               ? 1
               : 0;
}

} // namespace

short TestAccounting(const CRITTEST& c, short file, const void* r)
{
    const short base = ShellAccountingBase();
    switch (file) {
    case CG::FILE_NUMBER: {
        if (IsFree(c.fieldId)) return CritHookFreeField(c, base, file);
        const short walked = TestGeneralRows(c, r);
        return walked >= 0 ? walked : Answer(TestTable(kGeneral, c, r));
    }
    case CA::FILE_NUMBER:
        if (IsFree(c.fieldId)) return CritHookFreeField(c, base, file);
        if (c.fieldId == 0x23A) {
            // The third parties of the section, read in the order of their sections.
            const int16_t plan = Get<int16_t>(r, CA::Off::N_Analytique);
            const char* section = Text(r, CA::Off::CA_Num);
            std::vector<unsigned char> tiers(CT::IMAGE_SIZE + 8, 0);
            hookrec::Put<int16_t>(tiers.data(), CT::Off::N_Analytique, plan);
            PutText(tiers.data(), CT::Off::CA_Num, CT::Len::CA_Num, section);
            Access(base, VXACC_EQGREATER, CPTA::CICT_CANUM::INDEX_NUMBER, tiers.data());
            while (VX_GetFI(base, CT::FILE_NUMBER) == 0 &&
                   Get<int16_t>(tiers.data(), CT::Off::N_Analytique) == plan &&
                   std::strcmp(Text(tiers.data(), CT::Off::CA_Num), section) == 0) {
                if (CritTestText(&c, Text(tiers.data(), CT::Off::CT_Num)) == 1) return 1;
                Access(base, VXACC_NEXT, CPTA::CICT_CANUM::INDEX_NUMBER, tiers.data());
            }
            return 0;
        }
        if (c.fieldId == 0x601) {
            const int16_t plan = Get<int16_t>(r, CA::Off::N_Analytique);
            return plan == 0 ? 0 : CritTestShort(&c, static_cast<int16_t>(plan - 1));
        }
        return Answer(TestTable(kSection, c, r));
    case CT::FILE_NUMBER:
        return TestTiers(c, r);
    case TA::FILE_NUMBER:
        if (c.fieldId == 1026)
            return WalkRowsByNumber(
                       base, ET::FILE_NUMBER, CPTA::CIET_TANO::INDEX_NUMBER, ET::IMAGE_SIZE, ET::Off::TA_No,
                       Get<int32_t>(r, TA::Off::TA_No),
                       [&](const void* row) { return CritTestText(&c, Text(row, ET::Off::CG_Num)) == 1; })
                       ? 1
                       : 0;
        return Answer(TestTable(kTax, c, r));
    case JO::FILE_NUMBER:
        return Answer(TestTable(kJournal, c, r));
    case BQ::FILE_NUMBER: {
        const int32_t bank = Get<int32_t>(r, BQ::Off::BQ_No);
        for (short walked : {WalkNumbered(c, bank, EB::FILE_NUMBER, CPTA::CIEB_COMPTE::INDEX_NUMBER,
                                          EB::IMAGE_SIZE, kBankAccounts),
                             WalkNumbered(c, bank, CB::FILE_NUMBER, CPTA::CICB_NOM::INDEX_NUMBER,
                                          CB::IMAGE_SIZE, kBankContacts)})
            if (walked >= 0) return walked;
        return Answer(TestTable(kBank, c, r));
    }
    case MG::FILE_NUMBER:
        // Only the grid models of type 0 are offered to the search.
        if (Get<int16_t>(r, MG::Off::MG_Type) != 0) return 0;
        if (const short walked = WalkNumbered(c, Get<int32_t>(r, MG::Off::MG_No), EG::FILE_NUMBER,
                                              CPTA::CIEG_MGNO::INDEX_NUMBER, EG::IMAGE_SIZE, kGridLines);
            walked >= 0)
            return walked;
        return Answer(TestTable(kGridModel, c, r));
    case MR::FILE_NUMBER: {
        const int32_t model = Get<int32_t>(r, MR::Off::MR_No);
        if (c.fieldId == 0x2505) return TestPaymentDays(c, model);
        if (const short walked = WalkNumbered(c, model, ER::FILE_NUMBER, CPTA::CIER_NBJOUR::INDEX_NUMBER,
                                              ER::IMAGE_SIZE, kPaymentLines);
            walked >= 0)
            return walked;
        return c.fieldId == 0x2402 ? CritTestText(&c, Text(r, MR::Off::MR_Intitule)) : 0;
    }
    case EA::FILE_NUMBER:
        if (c.fieldId == 0x2E01) {
            const int16_t plan = Get<int16_t>(r, EA::Off::N_Analytique);
            return plan == 0 ? 0 : CritTestShort(&c, static_cast<int16_t>(plan - 1));
        }
        return Answer(TestTable(kEnumeration, c, r));
    case PA::FILE_NUMBER:
        return Answer(TestTable(kCountry, c, r));
    default:
        return -1;
    }
}

} // namespace crit
