#include "tradebiz/doctypes.h"

#include <cstring>
#include <string>

#include "cial/f_docentete.h"
#include "cial/p_interne.h"
#include "cial/p_orgaven.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/rights/rights.h"
#include "tradestate/cialcache.h"
#include "vodex/intf/sql.h"

namespace {

constexpr size_t ORGA_BLOCK = 292;
constexpr size_t INTERNE_BLOCK = 364;

short ShortAt(const unsigned char* image, size_t offset)
{
    short v;
    std::memcpy(&v, image + offset, sizeof v);
    return v;
}

// The status flags of a type's block: entered, confirmed, validated.
bool StatusFlags(short doType, short origin, short flags[3])
{
    const short block = GetDocKindIndex(doType, origin);
    const unsigned char* b = nullptr;
    if (doType >= 0 && doType < 10 && block <= 9)
        b = OrgaVenTable + block * ORGA_BLOCK;
    else if (doType >= 10 && doType < 20 && block <= 9)
        b = OrgaAchTable + block * ORGA_BLOCK;
    if (b) {
        using O = CIAL::CPORGAVEN;
        flags[0] = ShortAt(b, O::Off::D_Saisie);
        flags[1] = ShortAt(b, O::Off::D_Confirme);
        flags[2] = ShortAt(b, O::Off::D_Valide);
        return true;
    }
    if (doType >= 40 && block >= 0 && block <= 5) {
        using I = CIAL::CPINTERNE;
        b = InterneTable + block * INTERNE_BLOCK;
        flags[0] = ShortAt(b, I::Off::D_Saisie);
        flags[1] = ShortAt(b, I::Off::D_Confirme);
        flags[2] = ShortAt(b, I::Off::D_Valide);
        return true;
    }
    return false;
}

struct RIGHTS {
    short type;
    unsigned short confirm, validate;
};
const RIGHTS rights[] = {{0, 11265, 11266},  {1, 11267, 11268},  {2, 11277, 11278},  {3, 11269, 11270},
                         {4, 11271, 11272},  {5, 11273, 11274},  {6, 11275, 11276},  {11, 11521, 11522},
                         {12, 11523, 11524}, {13, 11525, 11526}, {14, 11527, 11528}, {15, 11529, 11530},
                         {16, 11531, 11532}, {40, 12545, 12546}, {41, 12547, 12548}, {42, 12549, 12550},
                         {43, 12551, 12552}, {44, 12553, 12560}, {45, 12561, 12562}};

const RIGHTS* RightsOf(short doType)
{
    for (const RIGHTS& r : rights)
        if (r.type == doType) return &r;
    return nullptr;
}

char* Item(unsigned short list, unsigned short item, char* out)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, list, item, text);
    std::strcpy(out, text);
    return out;
}

} // namespace

const DOCTYPECONSTANT DocTypeConstants[34] = {
    {"DVT_DEVIS", 0},        {"DVT_COMMANDE", 1},  {"DVT_PREPALIVRAISON", 2}, {"DVT_LIVRAISON", 3},
    {"DVT_REPRISE", 4},      {"DVT_AVOIR", 5},     {"DVT_FACTURE", 6},        {"DVT_FACTURECPTA", 7},
    {"DVT_ARCHIVE", 8},      {"DAT_DEVIS", 10},    {"DAT_COMMANDE", 11},      {"DAT_COMMANDECONF", 12},
    {"DAT_LIVRAISON", 13},   {"DAT_REPRISE", 14},  {"DAT_AVOIR", 15},         {"DAT_FACTURE", 16},
    {"DAT_FACTURECPTA", 17}, {"DAT_ARCHIVE", 18},  {"DST_MOUVIN", 20},        {"DST_MOUVOUT", 21},
    {"DST_DEPREC", 22},      {"DST_VIREMENT", 23}, {"DST_PREPARATION", 24},   {"DST_ORDREFABRICATION", 25},
    {"DST_FABRICATION", 26}, {"DST_ARCHIVE", 27},  {"DTT_TICKET", 30},        {"DIT_DOC1", 40},
    {"DIT_DOC2", 41},        {"DIT_DOC3", 42},     {"DIT_DOC4", 43},          {"DIT_DOC5", 44},
    {"DIT_DOC6", 45},        {"DIT_ARCHIVE", 46}};

short GetDocTypeOfKindIndex(short domain, short block) noexcept
{
    switch (domain) {
    case 0:
    case 1: {
        const short base = domain == 0 ? 0 : 10;
        if (block <= 5) return short(base + block);
        if (block <= 8) return short(base + 6);
        return short(base + 7);
    }
    case 2:
        return short(block + 20);
    case 4:
        return short(block + 40);
    default:
        return 0;
    }
}

unsigned short DocConfirmFunction(short doType) noexcept
{
    const RIGHTS* r = RightsOf(doType);
    return r ? r->confirm : 0;
}

unsigned short DocValidateFunction(short doType) noexcept
{
    const RIGHTS* r = RightsOf(doType);
    return r ? r->validate : 0;
}

short IsDocStatutAllowed(short doType, short status, short origin) noexcept
{
    if (doType >= 20 && doType <= 39) return 1;
    short flags[3];
    if (!StatusFlags(doType, origin, flags)) return 0;
    switch (status) {
    case 0:
        return flags[0] ? 1 : 0;
    case 1:
        return flags[1] && ProtCanWrite(DocConfirmFunction(doType)) ? 1 : 0;
    case 2:
        return flags[2] && ProtCanWrite(DocValidateFunction(doType)) ? 1 : 0;
    default:
        return 0;
    }
}

short GetDocDefaultStatut(short doType, short origin) noexcept
{
    for (short status = 0; status <= 2; ++status)
        if (IsDocStatutAllowed(doType, status, origin)) return status;
    return -1;
}

char* GetDocStatutName(short doType, short status, char* out) noexcept
{
    constexpr unsigned short LIST = 2020;
    *out = 0;
    if (doType == 8 || doType == 18 || doType == 46) return out;
    if (status == 0) return Item(LIST, 8, out);
    if (status == 1) return Item(LIST, 9, out);
    if (status != 2) return Item(LIST, 7, out);
    unsigned short item = 0;
    if (doType == 0 || doType == 11)
        item = 1;
    else if (doType == 1)
        item = 11;
    else if (doType == 2)
        item = 2;
    else if (doType >= 3 && doType <= 5)
        item = 3;
    else if (doType == 6 || doType == 16)
        item = 7;
    else if (doType == 7 || doType == 17)
        item = 10;
    else if (doType == 12)
        item = 4;
    else if (doType == 13)
        item = 5;
    else if (doType == 14 || doType == 15)
        item = 6;
    else if (doType >= 40 && doType <= 45)
        item = 12;
    return item ? Item(LIST, item, out) : out;
}

char* GetDocTypeName(short domain, short doType, short origin, char* out) noexcept
{
    auto invoiceItem = [&](unsigned short ordinary, unsigned short returns, unsigned short credits) {
        if (origin == 0 || origin == 3) return ordinary;
        if (origin == 1) return returns;
        if (origin == 2) return credits;
        return static_cast<unsigned short>(0);
    };
    switch (domain) {
    case 0:
    case 3: {
        if (doType == 30) return Item(3110, 12, out);
        if (doType == 6) {
            const unsigned short item = invoiceItem(7, 10, 11);
            return item ? Item(3110, item, out) : out;
        }
        return Item(3110, static_cast<unsigned short>(doType + 1), out);
    }
    case 1: {
        if (doType == 16) {
            const unsigned short item = invoiceItem(6, 9, 10);
            return item ? Item(3120, item, out) : out;
        }
        return Item(3120, static_cast<unsigned short>(doType - 10), out);
    }
    case 2:
        return Item(3130, static_cast<unsigned short>(doType - 19), out);
    case 4: {
        if (doType == 46) return Item(3110, 9, out);
        const short block = short(doType - 40);
        if (block < 0 || block > 5) return out;
        using I = CIAL::CPINTERNE;
        const char* title =
            reinterpret_cast<const char*>(InterneTable + block * INTERNE_BLOCK + I::Off::D_Intitule);
        std::memcpy(out, title, strnlen(title, 65));
        out[strnlen(title, 65)] = 0;
        return out;
    }
    default:
        return out;
    }
}

char* GetDocTypeLabel(short purchase, short doType, char* out) noexcept
{
    unsigned short item;
    if (!purchase)
        item = static_cast<unsigned short>(doType + 1);
    else if (doType == 11)
        item = 10;
    else if (doType == 12)
        item = 2;
    else
        item = static_cast<unsigned short>(doType - 9);
    return Item(18575, item, out);
}

short GetInvoiceCategoryKind(short doType, short origin) noexcept
{
    if (doType == 4 || doType == 14) return 1;
    if (doType == 5 || doType == 15) return 2;
    return origin == 1 || origin == 2 ? origin : 0;
}

short GetInterneMvtStock(short doType) noexcept
{
    if (doType < 40 || doType > 45) return -1;
    using I = CIAL::CPINTERNE;
    return ShortAt(InterneTable, (doType - 40) * INTERNE_BLOCK + I::Off::D_MvtStock);
}

short GetMvtStockSign(short movement) noexcept
{
    if (movement == 2 || movement == 4) return 1;
    if (movement == 1 || movement == 3) return -1;
    return 0;
}

void AddDocTypeParameters(VodexSQL::CVXCOMMAND& command)
{
    for (const DOCTYPECONSTANT& c : DocTypeConstants)
        command.AddParameter(std::to_string(c.value).c_str(), c.name);
}

void SetDocEnteteIntrastatDefaults(CIAL::CFDOCENTETE& header)
{
    const short type = header.GetDO_Type();
    const bool fromReturns = header.GetDO_Provenance() == 1 || header.GetDO_Provenance() == 2;
    short regime = 0, transaction = 0;
    if (type >= 0 && type <= 3) {
        regime = 21;
        transaction = 11;
    } else if (type == 4 || type == 5 || type == 14 || type == 15) {
        regime = 25;
        transaction = 21;
    } else if (type == 6 || type == 7) {
        regime = fromReturns ? 25 : 21;
        transaction = fromReturns ? 21 : 11;
    } else if (type >= 11 && type <= 13) {
        regime = 11;
        transaction = 11;
    } else if (type == 16 || type == 17) {
        regime = fromReturns ? 25 : 11;
        transaction = fromReturns ? 21 : 11;
    }
    header.SetDO_Regime(regime);
    header.SetDO_Transaction(transaction);
}
