// The criteria testers of the other commercial files the search walks:
// glossaries, agenda events, depots, tariff scales, representatives,
// document models and cash registers. None has an owner record.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cial/f_agenda.h"
#include "cial/f_artmodele.h"
#include "cial/f_artmodele_indexes.h"
#include "cial/f_caisse.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_caissecaissier.h"
#include "cial/f_caissecaissier_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_depotcontact.h"
#include "cial/f_depotcontact_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele.h"
#include "cial/f_repcom.h"
#include "cial/f_repcom_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_tarif.h"
#include "cial/f_tarif_indexes.h"
#include "cial/f_tarifselect.h"
#include "cial/f_tarifselect_indexes.h"
#include "critkinds.h"
#include "gxtk/base/restext.h"
#include "tradebiz/records.h"
#include "tradeshell/shellhooks.h"

using namespace hookrec;

namespace crit {
namespace {

using GL = CIAL::CFGLOSSAIRE;
using AG = CIAL::CFAGENDA;
using DE = CIAL::CFDEPOT;
using TF = CIAL::CFTARIF;
using RE = CIAL::CFREPRESENT;
using CA = CIAL::CFCAISSE;

constexpr FIELD kGlossary[] = {
    {12290, KIND::SHORT, GL::Off::GL_Domaine},   {12291, KIND::TEXT, GL::Off::GL_Intitule},
    {12292, KIND::TEXT, GL::Off::GL_Raccourci},  {12293, KIND::DATE, GL::Off::GL_PeriodeDeb},
    {12294, KIND::DATE, GL::Off::GL_PeriodeFin},
};

constexpr FIELD kAgenda[] = {
    {0x4001, KIND::SHORT_LESS1, AG::Off::AD_Champ}, {0x4002, KIND::TEXT, AG::Off::AD_Evenem},
    {0x4003, KIND::SHORT, AG::Off::AG_Domaine},     {0x4005, KIND::DATE, AG::Off::AG_Debut},
    {0x4006, KIND::DATE, AG::Off::AG_Fin},          {0x4007, KIND::YESNO, AG::Off::AG_Veille},
};

constexpr FIELD kDepot[] = {
    {0x5002, KIND::TEXT, DE::Off::DE_Intitule},
    {0x5003, KIND::TEXT, DE::Off::DE_Adresse},
    {0x5004, KIND::TEXT, DE::Off::DE_Complement},
    {0x5005, KIND::TEXT, DE::Off::DE_CodePostal},
    {0x5006, KIND::TEXT, DE::Off::DE_Ville},
    {0x5007, KIND::TEXT, DE::Off::DE_Contact},
    {0x500C, KIND::TEXT, DE::Off::DE_Region},
    {0x500D, KIND::TEXT, DE::Off::DE_Pays},
    {0x5010, KIND::TEXT, DE::Off::DE_EMail},
    {0x5011, KIND::TEXT, DE::Off::DE_Code},
    {0x5012, KIND::TEXT, DE::Off::DE_Telephone},
    {0x5013, KIND::TEXT, DE::Off::DE_Telecopie},
    {0x500B, KIND::SHORT_LESS1, DE::Off::DE_CatCompta},
};

using DC = CIAL::CFDEPOTCONTACT;
constexpr FIELD kDepotContacts[] = {
    {0x5102, KIND::TEXT, DC::Off::DC_Nom},         {0x5103, KIND::TEXT, DC::Off::DC_Prenom},
    {0x5105, KIND::TEXT, DC::Off::DC_Fonction},    {0x5106, KIND::TEXT, DC::Off::DC_Telephone},
    {0x5107, KIND::TEXT, DC::Off::DC_TelPortable}, {0x5108, KIND::TEXT, DC::Off::DC_Telecopie},
    {0x5109, KIND::TEXT, DC::Off::DC_EMail},       {0x5104, KIND::SHORT_LESS1, DC::Off::N_Service},
};

constexpr FIELD kTariff[] = {
    {0x7002, KIND::TEXT, TF::Off::TF_Intitule}, {0x700A, KIND::TEXT, TF::Off::AR_Ref},
    {0x7003, KIND::SHORT, TF::Off::TF_Interes}, {0x7006, KIND::SHORT, TF::Off::TF_Objectif},
    {0x7007, KIND::SHORT, TF::Off::TF_Domaine}, {0x7008, KIND::SHORT, TF::Off::TF_Base},
    {0x7009, KIND::SHORT, TF::Off::TF_Calcul},  {0x7004, KIND::DATE, TF::Off::TF_Debut},
    {0x7005, KIND::DATE, TF::Off::TF_Fin},
};

constexpr FIELD kRepresent[] = {
    {0xA002, KIND::TEXT, RE::Off::RE_Nom},          {0xA003, KIND::TEXT, RE::Off::RE_Prenom},
    {0xA004, KIND::TEXT, RE::Off::RE_Fonction},     {0xA006, KIND::TEXT, RE::Off::RE_Adresse},
    {0xA007, KIND::TEXT, RE::Off::RE_Complement},   {0xA008, KIND::TEXT, RE::Off::RE_CodePostal},
    {0xA009, KIND::TEXT, RE::Off::RE_Ville},        {0xA00A, KIND::TEXT, RE::Off::RE_Region},
    {0xA00B, KIND::TEXT, RE::Off::RE_Pays},         {0xA00C, KIND::TEXT, RE::Off::RE_Service},
    {0xA015, KIND::TEXT, RE::Off::RE_Utilisateur},  {0xA017, KIND::TEXT, RE::Off::RE_Telephone},
    {0xA018, KIND::TEXT, RE::Off::RE_Telecopie},    {0xA019, KIND::TEXT, RE::Off::RE_EMail},
    {0xA012, KIND::YESNO, RE::Off::RE_Vendeur},     {0xA013, KIND::YESNO, RE::Off::RE_Caissier},
    {0xA014, KIND::DATE, RE::Off::RE_DateCreation},
};

constexpr FIELD kCashRegister[] = {
    {0x5902, KIND::TEXT, CA::Off::CA_Intitule},     {0x5906, KIND::TEXT, CA::Off::CT_Num},
    {0x5907, KIND::TEXT, CA::Off::JO_Num},          {0x5908, KIND::YESNO, CA::Off::CA_IdentifCaissier},
    {0x590E, KIND::YESNO, CA::Off::CA_ImpTicket},   {0x590F, KIND::YESNO, CA::Off::CA_SaisieVendeur},
    {0x5909, KIND::DATE, CA::Off::CA_DateCreation}, {0x590A, KIND::SHORT, CA::Off::N_Comptoir},
    {0x590B, KIND::SHORT, CA::Off::N_Clavier},      {0x5910, KIND::SHORT, CA::Off::CA_Souche},
};

short Answer(short answer) noexcept
{
    return answer < 0 ? 0 : answer;
}

// The name of a depot or representative read by the number an event
// holds as text; empty when none has it.
std::string NumberedName(const char* number, bool depot)
{
    const short base = ShellCommercialBase();
    const int32_t n = std::atol(number);
    const size_t numberAt = depot ? size_t(DE::Off::DE_No) : size_t(RE::Off::RE_No);
    const size_t nameAt = depot ? size_t(DE::Off::DE_Intitule) : size_t(RE::Off::RE_Nom);
    const short file = depot ? DE::FILE_NUMBER : RE::FILE_NUMBER;
    std::vector<unsigned char> r((depot ? DE::IMAGE_SIZE : RE::IMAGE_SIZE) + 8, 0);
    hookrec::Put<int32_t>(r.data(), numberAt, n);
    Access(base, VXACC_EQGREATER, depot ? CIAL::CIDE_NO::INDEX_NUMBER : CIAL::CIRE_NO::INDEX_NUMBER,
           r.data());
    if (VX_GetFI(base, file) != 0 || Get<int32_t>(r.data(), numberAt) != n) return "";
    return Text(r.data(), nameAt);
}

short TestAgenda(const CRITTEST& c, const void* r)
{
    const int16_t domain = Get<int16_t>(r, AG::Off::AG_Domaine);
    const char* party = Text(r, AG::Off::AG_Interes);
    switch (c.fieldId) {
    case 0x802D:
        return domain == 0 ? CritTestText(&c, NumberedName(party, true).c_str()) : 0;
    case 0x802E:
        return domain == 1 ? CritTestText(&c, party) : 0;
    case 0x802F:
        return domain == 2 ? CritTestText(&c, party) : 0;
    case 0x8030:
        return domain == 3 ? CritTestText(&c, NumberedName(party, false).c_str()) : 0;
    case 0x8031:
        return domain == 4 ? CritTestText(&c, party) : 0;
    case 0x8032: {
        const auto start = Get<uint16_t>(r, AG::Off::AG_Debut), end = Get<uint16_t>(r, AG::Off::AG_Fin);
        int kind = -1;
        if (start && end)
            kind = start == end ? 0 : 3;
        else if (end)
            kind = 1;
        else if (start)
            kind = 2;
        return kind >= 0 && kind == std::atol(c.from) ? 1 : 0;
    }
    default:
        return Answer(TestTable(kAgenda, c, r));
    }
}

// The period kind of a tariff scale by which of its dates are set.
int16_t TariffPeriodKind(const void* r) noexcept
{
    const auto start = Get<uint16_t>(r, TF::Off::TF_Debut), end = Get<uint16_t>(r, TF::Off::TF_Fin);
    if (!start && !end) return 0;
    if (start && end) return start == end ? 1 : 4;
    return end ? 2 : 3;
}

short TestCashRegister(const CRITTEST& c, const void* r)
{
    switch (c.fieldId) {
    case 0x5903: {
        std::vector<unsigned char> depot(DE::IMAGE_SIZE + 8, 0);
        ReadDepotByNo(depot.data(), Get<int32_t>(r, CA::Off::DE_No));
        return CritTestText(&c, Text(depot.data(), DE::Off::DE_Intitule));
    }
    case 0x5904:
    case 0x5905: {
        std::vector<unsigned char> rep(RE::IMAGE_SIZE + 8, 0);
        ReadRepresentByNo(Get<int32_t>(r, c.fieldId == 0x5904 ? CA::Off::RE_No : CA::Off::RE_NoCaissier),
                          rep.data());
        return CritTestText(&c, Text(rep.data(), RE::Off::RE_Nom));
    }
    default:
        return Answer(TestTable(kCashRegister, c, r));
    }
}

// The scope rows of a tariff scale of one kind (TS_Interes), by their
// reference or, for kind 4, by the name of the representative numbered.
short TestScope(const CRITTEST& c, const void* scale)
{
    using S = CIAL::CFTARIFSELECT;
    const short base = ShellCommercialBase();
    const int32_t number = Get<int32_t>(scale, TF::Off::TF_No);
    if (c.fieldId == 0x802B) {
        // A category of the list 17120 by its position.
        char name[kResTextSize] = {};
        ResGetIndString(nullptr, 17120, static_cast<unsigned short>(std::atol(c.from) + 1), name);
        std::vector<unsigned char> row(S::IMAGE_SIZE + 8, 0);
        hookrec::Put<int32_t>(row.data(), S::Off::TF_No, number);
        hookrec::Put<int16_t>(row.data(), S::Off::TS_Interes, 2);
        PutText(row.data(), S::Off::TS_Ref, S::Len::TS_Ref, name);
        return Access(base, VXACC_EQGREATER, CIAL::CITS_TARIF::INDEX_NUMBER, row.data()) == 0 ? 1 : 0;
    }
    const int16_t kind = c.fieldId == 0x8029 ? 0 : c.fieldId == 0x802A ? 1 : c.fieldId == 0x802C ? 3 : 4;
    return WalkRowsByNumber(base, S::FILE_NUMBER, CIAL::CITS_TARIF::INDEX_NUMBER, S::IMAGE_SIZE,
                            S::Off::TF_No, number,
                            [&](const void* row) {
                                if (Get<int16_t>(row, S::Off::TS_Interes) != kind) return false;
                                if (kind != 4) return CritTestText(&c, Text(row, S::Off::TS_Ref)) == 1;
                                std::vector<unsigned char> rep(RE::IMAGE_SIZE + 8, 0);
                                if (ReadRepresentByNo(std::atol(Text(row, S::Off::TS_Ref)), rep.data()) != 0)
                                    return false;
                                return CritTestText(&c, Text(rep.data(), RE::Off::RE_Nom)) == 1;
                            })
               ? 1
               : 0;
}

// The names of the representative's scales of type 0.
short TestRepScales(const CRITTEST& c, const void* rep)
{
    using C = CIAL::CFREPCOM;
    const short base = ShellCommercialBase();
    return WalkRowsByNumber(base, C::FILE_NUMBER, CIAL::CIRC_REP::INDEX_NUMBER, C::IMAGE_SIZE, C::Off::RE_No,
                            Get<int32_t>(rep, RE::Off::RE_No),
                            [&](const void* row) {
                                const int32_t number = Get<int32_t>(row, C::Off::TF_No);
                                std::vector<unsigned char> scale(TF::IMAGE_SIZE + 8, 0);
                                hookrec::Put<int32_t>(scale.data(), TF::Off::TF_No, number);
                                Access(base, VXACC_EQGREATER, CIAL::CITF_NO::INDEX_NUMBER, scale.data());
                                return VX_GetFI(base, TF::FILE_NUMBER) == 0 &&
                                       Get<int32_t>(scale.data(), TF::Off::TF_No) == number &&
                                       Get<int16_t>(scale.data(), TF::Off::TF_Type) == 0 &&
                                       CritTestText(&c, Text(scale.data(), TF::Off::TF_Intitule)) == 1;
                            })
               ? 1
               : 0;
}

// The cash registers named within the bounds that the representative may
// use as cashier; one without any link may use every register.
short TestRepRegisters(const CRITTEST& c, const void* rep)
{
    using L = CIAL::CFCAISSECAISSIER;
    const short base = ShellCommercialBase();
    const int32_t number = Get<int32_t>(rep, RE::Off::RE_No);
    std::vector<unsigned char> link(L::IMAGE_SIZE + 8, 0);
    hookrec::Put<int32_t>(link.data(), L::Off::RE_No, number);
    Access(base, VXACC_EQGREATER, CIAL::CICC_CAISSIER::INDEX_NUMBER, link.data());
    const bool anyLink =
        VX_GetFI(base, L::FILE_NUMBER) == 0 && Get<int32_t>(link.data(), L::Off::RE_No) == number;
    std::vector<unsigned char> reg(CA::IMAGE_SIZE + 8, 0);
    PutText(reg.data(), CA::Off::CA_Intitule, CA::Len::CA_Intitule, c.from);
    Access(base, VXACC_EQGREATER, CIAL::CICS_INTITULE::INDEX_NUMBER, reg.data());
    while (VX_GetFI(base, CA::FILE_NUMBER) == 0 &&
           std::strcmp(Text(reg.data(), CA::Off::CA_Intitule), c.to) <= 0) {
        if (!anyLink) return 1;
        const int32_t caisse = Get<int32_t>(reg.data(), CA::Off::CA_No);
        const bool linked = WalkRowsByNumber(
            base, L::FILE_NUMBER, CIAL::CICC_CAISSIER::INDEX_NUMBER, L::IMAGE_SIZE, L::Off::RE_No, number,
            [&](const void* row) { return Get<int32_t>(row, L::Off::CA_No) == caisse; });
        if (linked) return 1;
        Access(base, VXACC_NEXT, CIAL::CICS_INTITULE::INDEX_NUMBER, reg.data());
    }
    return 0;
}

} // namespace

short TestOtherCommercial(const CRITTEST& c, short file, const void* r)
{
    switch (file) {
    case GL::FILE_NUMBER:
        return Answer(TestTable(kGlossary, c, r));
    case AG::FILE_NUMBER:
        return TestAgenda(c, r);
    case DE::FILE_NUMBER:
        if (Find(kDepotContacts, c.fieldId))
            return WalkRowsByNumber(ShellCommercialBase(), DC::FILE_NUMBER, CIAL::CIDC_NOM::INDEX_NUMBER,
                                    DC::IMAGE_SIZE, DC::Off::DE_No, Get<int32_t>(r, DE::Off::DE_No),
                                    [&](const void* row) { return TestTable(kDepotContacts, c, row) == 1; })
                       ? 1
                       : 0;
        return Answer(TestTable(kDepot, c, r));
    case TF::FILE_NUMBER:
        if (c.fieldId == 0x8027) return CritTestShort(&c, TariffPeriodKind(r));
        if ((c.fieldId >= 0x8029 && c.fieldId <= 0x802C) || c.fieldId == 0x8085) return TestScope(c, r);
        return Answer(TestTable(kTariff, c, r));
    case RE::FILE_NUMBER:
        if (c.fieldId == 0xB002) return TestRepScales(c, r);
        if (c.fieldId == 0x8089) return TestRepRegisters(c, r);
        return Answer(TestTable(kRepresent, c, r));
    case CIAL::CFMODELE::FILE_NUMBER: {
        using M = CIAL::CFARTMODELE;
        if (c.fieldId == 0xF901)
            return WalkRowsByNumber(
                       ShellCommercialBase(), M::FILE_NUMBER, CIAL::CIAM_MODELE::INDEX_NUMBER, M::IMAGE_SIZE,
                       M::Off::MO_No, Get<int32_t>(r, CIAL::CFMODELE::Off::MO_No),
                       [&](const void* row) { return CritTestText(&c, Text(row, M::Off::AR_Ref)) == 1; })
                       ? 1
                       : 0;
        return c.fieldId == 0x5702 ? CritTestText(&c, Text(r, CIAL::CFMODELE::Off::MO_Intitule)) : 0;
    }
    case CA::FILE_NUMBER:
        return TestCashRegister(c, r);
    default:
        return -1;
    }
}

} // namespace crit
