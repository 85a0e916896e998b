// The columns of the record lists the application draws for the database
// toolkit, file by file.
#include "tradeshell/listcells.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cial/f_agenda.h"
#include "cial/f_artclient.h"
#include "cial/f_artcompo.h"
#include "cial/f_artcompta.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_famclient.h"
#include "cial/f_famcompta.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele.h"
#include "cial/f_nomenclat.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_tarif.h"
#include "cpta/f_banque.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_journaux.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeler.h"
#include "cpta/f_pays.h"
#include "cpta/f_taxe.h"
#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/listreq.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "hookrec.h"
#include "listcellkit.h"
#include "tradebiz/amounts.h"
#include "tradebiz/records.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

using namespace hookrec;
using namespace listcell;

namespace {

constexpr short kShellMessages = 2001;
constexpr uint16_t kRightPurchasePrices = 12125;
constexpr int16_t kNoRead = 2;
constexpr unsigned short kPriceMarks = 4568, kNatures = 28906, kNone = 28907;
// Parameter records of the commercial base, and their entry sizes.
constexpr short kAgendas = 14, kUnite = 3, kGamme = 5, kConditionnement = 6, kCatCompta = 16, kProduit = 17;
constexpr short kAnalyse = 2;

// The accounting category of a row: sale, purchase or stock by its type.
void PutCategory(LISTCELL& c, int16_t type, int16_t field) noexcept
{
    if (type >= 0 && type <= 2)
        PutEntry(c, CialParameterImage(kCatCompta), static_cast<size_t>(type) * 360, 36, 10, field);
}

bool Family(int16_t col, const void* r, LISTCELL& c)
{
    using F = CIAL::CFFAMILLE;
    switch (col) {
    case 1:
        c.bitmap = static_cast<uint16_t>(4001 + Get<int16_t>(r, F::Off::FA_Type));
        break;
    case 2:
        Put(c, Text(r, F::Off::FA_CodeFamille));
        break;
    case 3:
        Put(c, Text(r, F::Off::FA_Intitule));
        break;
    case 4:
        PutEntry(c, CialParameterImage(kProduit), 0, 38, 10, Get<int16_t>(r, F::Off::FA_CatProduit));
        break;
    case 5:
        Put(c, Text(r, F::Off::FA_Central));
        break;
    }
    return true;
}

bool FamilyRow(int16_t col, const char* family, const char* number, LISTCELL& c)
{
    if (col == 1) Put(c, number);
    if (col == 2) {
        std::vector<unsigned char> f(CIAL::CFFAMILLE::IMAGE_SIZE + 8, 0);
        ReadFamilleByCode(f.data(), family);
        Put(c, Text(f.data(), CIAL::CFFAMILLE::Off::FA_Intitule));
    }
    return true;
}

bool AccountingRow(int16_t col, const void* r, size_t key, size_t type, size_t field, size_t codes,
                   LISTCELL& c)
{
    switch (col) {
    case 1:
        Put(c, Text(r, key));
        break;
    case 2:
        PutCategory(c, Get<int16_t>(r, type), Get<int16_t>(r, field));
        break;
    case 3:
        Put(c, Text(r, codes));
        break;
    case 4:
        Put(c, Text(r, codes + 14));
        break;
    case 5:
    case 6:
    case 7: {
        char code[5] = {};
        std::memcpy(code, Text(r, codes + 28 + static_cast<size_t>(col - 5) * 4), 4);
        Put(c, code);
        break;
    }
    }
    return true;
}

// The main supplier row of an item, false without one.
bool MainSupplier(const char* ref, std::vector<unsigned char>& row)
{
    using AF = CIAL::CFARTFOURNISS;
    row.assign(AF::IMAGE_SIZE + 8, 0);
    PutText(row.data(), AF::Off::AR_Ref, AF::Len::AR_Ref, ref);
    hookrec::Put<int16_t>(row.data(), AF::Off::AF_Principal, 1);
    return Access(ShellCommercialBase(), 12, CIAL::CIAF_PRINCIPAL::INDEX_NUMBER, row.data()) == 0;
}

// The item's stock row in the principal depot: quantity in stock and
// available quantity.
void MainStock(const char* ref, double& stock, double& available)
{
    using D = CIAL::CFDEPOT;
    using S = CIAL::CFARTSTOCK;
    const short base = ShellCommercialBase();
    stock = available = 0;
    std::vector<unsigned char> depot(D::IMAGE_SIZE + 8, 0);
    hookrec::Put<int16_t>(depot.data(), D::Off::DE_Principal, 1);
    Access(base, 12, CIAL::CIDE_PRINCIPAL::INDEX_NUMBER, depot.data());
    if (VX_GetFI(base, D::FILE_NUMBER) != 0 || Get<int16_t>(depot.data(), D::Off::DE_Principal) != 1) return;
    std::vector<unsigned char> row(S::IMAGE_SIZE + 8, 0);
    PutText(row.data(), S::Off::AR_Ref, S::Len::AR_Ref, ref);
    hookrec::Put<int32_t>(row.data(), S::Off::DE_No, Get<int32_t>(depot.data(), D::Off::DE_No));
    if (Access(base, 12, CIAL::CIAS_REF::INDEX_NUMBER, row.data()) != 0) return;
    stock = Get<double>(row.data(), S::Off::AS_QteSto);
    available = stock + Get<double>(row.data(), S::Off::AS_QteCom) -
                Get<double>(row.data(), S::Off::AS_QteRes) - Get<double>(row.data(), S::Off::AS_QtePrepa);
}

bool Item(int16_t listId, int16_t col, const void* r, LISTCELL& c)
{
    using A = CIAL::CFARTICLE;
    // The bills-of-materials lists have no dormant-item bitmap column of
    // their own place and no supplier reference: their columns map onto
    // the general ones.
    const bool bomList = listId == 17526 || listId == 17563;
    static constexpr int16_t kBomColumns[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
    if (bomList) {
        if (col < 1 || col > 12) return true;
        col = kBomColumns[col];
    }
    static constexpr uint16_t kBomBitmaps[] = {4408, 9402, 9405, 9403, 9404};
    char buffer[256] = {};
    switch (col) {
    case 1: {
        const int16_t kind = Get<int16_t>(r, A::Off::AR_Nomencl);
        if (kind >= 0 && kind <= 4 && !(bomList && kind == 0)) c.bitmap = kBomBitmaps[kind];
        break;
    }
    case 2:
        Put(c, Text(r, A::Off::AR_Ref));
        break;
    case 3:
        Put(c, Text(r, A::Off::AR_Design));
        break;
    case 4:
        Put(c, Text(r, A::Off::FA_CodeFamille));
        break;
    case 5:
        PutEntry(c, CialParameterImage(kUnite), 0, 22, 30, Get<int16_t>(r, A::Off::AR_UniteVen));
        break;
    case 6:
        PutEntry(c, CialParameterImage(kConditionnement), 0, 36, 20, Get<int16_t>(r, A::Off::AR_Condition));
        break;
    case 7:
        PutEntry(c, CialParameterImage(kGamme), 0, 38, 50, Get<int16_t>(r, A::Off::AR_Gamme1));
        break;
    case 8:
        PutEntry(c, CialParameterImage(kGamme), 0, 38, 50, Get<int16_t>(r, A::Off::AR_Gamme2));
        break;
    case 9:
        if (Get<int16_t>(r, A::Off::AR_Sommeil)) c.bitmap = 4407;
        break;
    case 10:
        c.right = true;
        if (ProtGetRight(kRightPurchasePrices) != kNoRead)
            Put(c, FormatAmountDevise(Get<double>(r, A::Off::AR_PrixAch), buffer));
        break;
    case 11: {
        c.right = true;
        const double price = Get<double>(r, A::Off::AR_PrixVen);
        if (RealCompare(price, 0) == 0) break;
        char mark[kResTextSize] = {};
        ResGetIndString(nullptr, kPriceMarks, Get<int16_t>(r, A::Off::AR_PrixTTC) ? 4 : 3, mark);
        std::snprintf(c.text, sizeof c.text, "%s %s", FormatAmountDevise(price, buffer), mark);
        break;
    }
    case 12:
    case 15: {
        std::vector<unsigned char> row;
        if (MainSupplier(Text(r, A::Off::AR_Ref), row))
            Put(c, Text(row.data(), col == 12 ? CIAL::CFARTFOURNISS::Off::CT_Num
                                              : CIAL::CFARTFOURNISS::Off::AF_RefFourniss));
        break;
    }
    case 13:
    case 14: {
        c.right = true;
        double stock = 0, available = 0;
        MainStock(Text(r, A::Off::AR_Ref), stock, available);
        Put(c, FormatQuantity(col == 13 ? stock : available, buffer));
        break;
    }
    }
    return true;
}

bool Glossary(int16_t col, const void* r, LISTCELL& c)
{
    using G = CIAL::CFGLOSSAIRE;
    switch (col) {
    case 1:
        Put(c, Text(r, G::Off::GL_Raccourci));
        break;
    case 2:
        Put(c, Text(r, G::Off::GL_Intitule));
        break;
    case 3:
        c.bitmap = Get<int16_t>(r, G::Off::GL_Domaine) == 1 ? 3195 : 8001;
        break;
    case 4:
        PutDate(c, Get<PACKEDDATE>(r, G::Off::GL_PeriodeDeb));
        break;
    case 5:
        PutDate(c, Get<PACKEDDATE>(r, G::Off::GL_PeriodeFin));
        break;
    }
    return true;
}

bool Depot(int16_t col, const void* r, LISTCELL& c)
{
    using D = CIAL::CFDEPOT;
    static constexpr size_t kTexts[] = {0,
                                        D::Off::DE_Intitule,
                                        D::Off::DE_CodePostal,
                                        D::Off::DE_Ville,
                                        D::Off::DE_Pays,
                                        D::Off::DE_Contact,
                                        D::Off::DE_Telephone,
                                        D::Off::DE_Telecopie};
    if (col == 1) {
        if (Get<int16_t>(r, D::Off::DE_Principal))
            c.bitmap = 9400;
        else
            c.indent = true;
    }
    if (col >= 1 && col <= 7) Put(c, Text(r, kTexts[col]));
    if (col == 8)
        PutEntry(c, CialParameterImage(kCatCompta), 720, 36, 10, Get<int16_t>(r, D::Off::DE_CatCompta));
    return true;
}

bool Represent(int16_t col, const void* r, LISTCELL& c)
{
    using R = CIAL::CFREPRESENT;
    static constexpr size_t kTexts[] = {0,
                                        R::Off::RE_Nom,
                                        R::Off::RE_Prenom,
                                        R::Off::RE_Fonction,
                                        R::Off::RE_Service,
                                        R::Off::RE_CodePostal,
                                        R::Off::RE_Ville,
                                        R::Off::RE_Pays,
                                        R::Off::RE_Telephone,
                                        R::Off::RE_Telecopie};
    if (col >= 1 && col <= 9) Put(c, Text(r, kTexts[col]));
    return true;
}

// The name of the depot or representative whose number an agenda event
// holds as text: shown only when that very number is found.
void PutNumbered(LISTCELL& c, const char* number, bool depot)
{
    const short base = ShellCommercialBase();
    const int32_t n = std::atol(number);
    if (depot) {
        using D = CIAL::CFDEPOT;
        std::vector<unsigned char> d(D::IMAGE_SIZE + 8, 0);
        hookrec::Put<int32_t>(d.data(), D::Off::DE_No, n);
        Access(base, 12, CIAL::CIDE_NO::INDEX_NUMBER, d.data());
        if (VX_GetFI(base, D::FILE_NUMBER) == 0 && Get<int32_t>(d.data(), D::Off::DE_No) == n)
            Put(c, Text(d.data(), D::Off::DE_Intitule));
        return;
    }
    using R = CIAL::CFREPRESENT;
    std::vector<unsigned char> rep(R::IMAGE_SIZE + 8, 0);
    hookrec::Put<int32_t>(rep.data(), R::Off::RE_No, n);
    Access(base, 12, CIAL::CIRE_NO::INDEX_NUMBER, rep.data());
    if (VX_GetFI(base, R::FILE_NUMBER) == 0 && Get<int32_t>(rep.data(), R::Off::RE_No) == n)
        Put(c, Text(rep.data(), R::Off::RE_Nom));
}

// The picture of an event's date pattern: a day, up to a day, from a day,
// or a period; none without dates.
uint16_t AgendaDatePattern(PACKEDDATE start, PACKEDDATE end)
{
    if (start && end) return start == end ? 14501 : 14504;
    if (start) return 14503;
    return end ? 14502 : 0;
}

bool Agenda(int16_t col, const void* r, LISTCELL& c)
{
    using G = CIAL::CFAGENDA;
    switch (col) {
    case 1:
        if (Get<int16_t>(r, G::Off::AG_Veille)) c.bitmap = 14526;
        break;
    case 2: {
        const int16_t domain = Get<int16_t>(r, G::Off::AG_Domaine);
        if (domain == 0 || domain == 3)
            PutNumbered(c, Text(r, G::Off::AG_Interes), domain == 0);
        else
            Put(c, Text(r, G::Off::AG_Interes));
        break;
    }
    case 3: {
        const auto start = Get<PACKEDDATE>(r, G::Off::AG_Debut), end = Get<PACKEDDATE>(r, G::Off::AG_Fin);
        c.bitmap = AgendaDatePattern(start, end);
        char first[32] = {}, second[32] = {};
        if (start) DateToText(start, first);
        if (end && end != start) DateToText(end, second);
        std::snprintf(c.text, sizeof c.text, "%s%s%s", first, first[0] && second[0] ? " " : "", second);
        break;
    }
    case 4:
        PutEntry(c, CialParameterImage(kAgendas), 0, 38, 50, Get<int16_t>(r, G::Off::AD_Champ));
        break;
    case 5:
        Put(c, Text(r, G::Off::AD_Evenem));
        break;
    }
    return true;
}

bool Commercial(int16_t file, int16_t listId, int16_t col, const void* r, LISTCELL& c)
{
    switch (file) {
    case CIAL::CFFAMILLE::FILE_NUMBER:
        return Family(col, r, c);
    case CIAL::CFFAMFOURNISS::FILE_NUMBER:
        return FamilyRow(col, Text(r, CIAL::CFFAMFOURNISS::Off::FA_CodeFamille),
                         Text(r, CIAL::CFFAMFOURNISS::Off::CT_Num), c);
    case CIAL::CFFAMCLIENT::FILE_NUMBER:
        return FamilyRow(col, Text(r, CIAL::CFFAMCLIENT::Off::FA_CodeFamille),
                         Text(r, CIAL::CFFAMCLIENT::Off::CT_Num), c);
    case CIAL::CFFAMCOMPTA::FILE_NUMBER: {
        using F = CIAL::CFFAMCOMPTA;
        return AccountingRow(col, r, F::Off::FA_CodeFamille, F::Off::FCP_Type, F::Off::FCP_Champ,
                             F::Off::FCP_Compta, c);
    }
    case CIAL::CFARTCOMPTA::FILE_NUMBER: {
        using F = CIAL::CFARTCOMPTA;
        return AccountingRow(col, r, F::Off::AR_Ref, F::Off::ACP_Type, F::Off::ACP_Champ, F::Off::ACP_Compta,
                             c);
    }
    case CIAL::CFARTICLE::FILE_NUMBER:
        return Item(listId, col, r, c);
    case CIAL::CFGLOSSAIRE::FILE_NUMBER:
        return Glossary(col, r, c);
    case CIAL::CFAGENDA::FILE_NUMBER:
        return Agenda(col, r, c);
    case CIAL::CFDEPOT::FILE_NUMBER:
        return Depot(col, r, c);
    case CIAL::CFREPRESENT::FILE_NUMBER:
        return Represent(col, r, c);
    case CIAL::CFMODELE::FILE_NUMBER:
        if (col == 1) Put(c, Text(r, CIAL::CFMODELE::Off::MO_Intitule));
        return true;
    default:
        break;
    }
    static constexpr struct {
        int16_t file;
        void (*cells)(int16_t col, const void* r, LISTCELL& c);
    } kFiles[] = {
        {CIAL::CFARTFOURNISS::FILE_NUMBER, ItemSupplier},  {CIAL::CFARTCLIENT::FILE_NUMBER, ItemCustomer},
        {CIAL::CFNOMENCLAT::FILE_NUMBER, BillOfMaterials}, {CIAL::CFARTCOMPO::FILE_NUMBER, Routing},
        {CIAL::CFRESSOURCEPROD::FILE_NUMBER, Resource},    {CIAL::CFTARIF::FILE_NUMBER, Tariff},
    };
    for (const auto& f : kFiles)
        if (f.file == file) {
            f.cells(col, r, c);
            return true;
        }
    return false;
}

bool Country(int16_t col, const void* r, LISTCELL& c)
{
    using P = CPTA::CFPAYS;
    if (col == 1) Put(c, Text(r, P::Off::PA_Intitule));
    if (col == 2) Put(c, Text(r, P::Off::PA_Code));
    if (col == 3) Put(c, Text(r, P::Off::PA_CodeEdi));
    if (col == 4) {
        c.right = true;
        const double insurance = Get<double>(r, P::Off::PA_Assurance);
        NumFormat("", &insurance, kValueReal, c.text);
    }
    return true;
}

bool GeneralAccount(int16_t col, const void* r, LISTCELL& c)
{
    using G = CPTA::CFCOMPTEG;
    switch (col) {
    case 1:
        c.bitmap = Get<int16_t>(r, G::Off::CG_Type) == 0 ? 2374 : 2375;
        break;
    case 2:
        Put(c, Text(r, G::Off::CG_Num));
        break;
    case 3:
        Put(c, Text(r, G::Off::CG_Intitule));
        break;
    case 4:
        Put(c, Text(r, G::Off::CG_Classement));
        break;
    case 5: {
        const int16_t nature = Get<int16_t>(r, G::Off::N_Nature);
        if (nature)
            ResGetIndString(nullptr, kNatures, static_cast<unsigned short>(nature), c.text);
        else
            ResGetIndString(nullptr, kNone, 1, c.text);
        break;
    }
    case 6:
        Put(c, Text(r, G::Off::CR_Num));
        break;
    case 7:
        Put(c, Text(r, G::Off::TA_Code));
        break;
    case 8:
        Put(c, Text(r, G::Off::CG_Raccourci));
        if (c.text[0]) c.bitmap = 2350;
        break;
    }
    return true;
}

bool Tiers(int16_t col, const void* r, LISTCELL& c)
{
    using T = CPTA::CFCOMPTET;
    static constexpr size_t kTexts[] = {0,
                                        T::Off::CT_Num,
                                        T::Off::CT_Intitule,
                                        T::Off::CT_Classement,
                                        T::Off::CT_Qualite,
                                        T::Off::CT_Contact,
                                        T::Off::CT_CodePostal,
                                        T::Off::CT_Ville,
                                        T::Off::CT_Pays,
                                        T::Off::CT_Telephone,
                                        T::Off::CT_Telecopie,
                                        T::Off::CT_NumPayeur};
    if (col >= 1 && col <= 11) Put(c, Text(r, kTexts[col]));
    const bool customer = Get<int16_t>(r, T::Off::CT_Type) == 0;
    switch (col) {
    case 12:
        PutEntry(c, CialParameterImage(kCatCompta), customer ? 0 : 360, 36, 10,
                 Get<int16_t>(r, T::Off::N_CatCompta));
        break;
    case 13:
        if (customer) PutEntry(c, CialParameterImage(15), 0, 38, 32, Get<int16_t>(r, T::Off::N_CatTarif));
        break;
    case 14:
        if (Get<int16_t>(r, T::Off::CT_Sommeil)) c.bitmap = 4407;
        break;
    case 15:
        Put(c, Text(r, T::Off::CT_Adresse));
        break;
    case 16:
        Put(c, Text(r, T::Off::CT_EMail));
        break;
    case 17:
        Put(c, Text(r, T::Off::CT_Siret));
        break;
    case 18:
        Put(c, Text(r, T::Off::CT_Identifiant));
        break;
    case 19: {
        const int32_t number = Get<int32_t>(r, T::Off::RE_No);
        if (!number || ShellCommercialBase() < 0) break;
        std::vector<unsigned char> rep(CIAL::CFREPRESENT::IMAGE_SIZE + 8, 0);
        if (ReadRepresentByNo(number, rep.data()) == 0)
            Put(c, Text(rep.data(), CIAL::CFREPRESENT::Off::RE_Nom));
        break;
    }
    }
    return true;
}

bool Accounting(int16_t file, int16_t col, const void* r, LISTCELL& c)
{
    switch (file) {
    case CPTA::CFCOMPTEG::FILE_NUMBER:
        return GeneralAccount(col, r, c);
    case CPTA::CFCOMPTEA::FILE_NUMBER: {
        using S = CPTA::CFCOMPTEA;
        switch (col) {
        case 1:
            c.bitmap = Get<int16_t>(r, S::Off::CA_Type) == 0 ? 2376 : 2419;
            break;
        case 2:
            Put(c, Text(r, S::Off::CA_Num));
            break;
        case 3:
            Put(c, Text(r, S::Off::CA_Intitule));
            break;
        case 4:
            Put(c, Text(r, S::Off::CA_Classement));
            break;
        case 5:
            PutEntry(c, CptaParameterImage(kAnalyse), 0, 36, 30, Get<int16_t>(r, S::Off::N_Analyse));
            break;
        case 6:
            Put(c, Text(r, S::Off::CA_Raccourci));
            break;
        case 7:
            if (Get<int16_t>(r, S::Off::CA_Sommeil)) c.bitmap = 2360;
            break;
        }
        return true;
    }
    case CPTA::CFCOMPTET::FILE_NUMBER:
        return Tiers(col, r, c);
    case CPTA::CFJOURNAUX::FILE_NUMBER: {
        using J = CPTA::CFJOURNAUX;
        const int16_t type = Get<int16_t>(r, J::Off::JO_Type);
        if (col == 1 && type >= 0 && type <= 4) c.bitmap = static_cast<uint16_t>(2377 + type);
        if (col == 2) Put(c, Text(r, J::Off::JO_Num));
        if (col == 3) Put(c, Text(r, J::Off::JO_Intitule));
        if (col == 4)
            ResGetIndString(nullptr, 5330,
                            static_cast<unsigned short>(Get<int16_t>(r, J::Off::JO_NumPiece) + 1), c.text);
        if (col == 5) Put(c, Text(r, J::Off::CG_Num));
        return true;
    }
    case CPTA::CFBANQUE::FILE_NUMBER: {
        using B = CPTA::CFBANQUE;
        static constexpr size_t kTexts[] = {0,
                                            B::Off::BQ_Intitule,
                                            B::Off::BQ_Adresse,
                                            B::Off::BQ_Complement,
                                            B::Off::BQ_CodePostal,
                                            B::Off::BQ_Ville,
                                            B::Off::BQ_Abrege,
                                            B::Off::BQ_Contact};
        if (col >= 1 && col <= 7) Put(c, Text(r, kTexts[col]));
        return true;
    }
    case CPTA::CFMODELER::FILE_NUMBER:
        if (col == 1) Put(c, Text(r, CPTA::CFMODELER::Off::MR_Intitule));
        return true;
    case CPTA::CFPAYS::FILE_NUMBER:
        return Country(col, r, c);
    case CPTA::CFTAXE::FILE_NUMBER:
        Tax(col, r, c);
        return true;
    case CPTA::CFMODELEG::FILE_NUMBER:
        GridModel(col, r, c);
        return true;
    case CPTA::CFENUMANAL::FILE_NUMBER:
        AnalyticValue(col, r, c);
        return true;
    default:
        return false;
    }
}

} // namespace

bool ListCellContent(bool accounting, int16_t file, int16_t listId, int16_t column, const void* record,
                     LISTCELL& cell)
{
    cell = LISTCELL{};
    if (!record) return false;
    return accounting ? Accounting(file, column, record, cell)
                      : Commercial(file, listId, column, record, cell);
}

void HostDrawCell(const SEARCHCELLREQUEST& r) noexcept
{
    auto* cell = static_cast<LISTREQ_DRAWCELL*>(r.cell);
    if (!cell || !cell->dc) return;
    const bool commercial = ShellCommercialBase() >= 0 && r.base == ShellCommercialBase();
    const bool accounting = ShellAccountingBase() >= 0 && r.base == ShellAccountingBase();
    if (!commercial && !accounting) return;
    GXCore::FAILINFO fail;
    LISTCELL content{};
    bool drawn = false;
    GXCore::Boundary(fail, [&] {
        drawn = ListCellContent(accounting, r.fileNumber, r.structureId, cell->column, cell->data, content);
    });
    if (fail.GetErreur()) {
        MsgShow(nullptr, fail.GetMsg(), kShellMessages);
        return;
    }
    if (!drawn) return;
    RECT box = cell->rect;
    if (content.indent) box.left += 16;
    const UINT flags = content.right ? DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX : 0;
    DrawBitmapText(nullptr, cell->dc, &box, content.bitmap, 0, content.text, flags);
}
