// The main window's request dispatcher of the database toolkit and the
// small requests it answers itself: bases of the description sets, "%"
// names, the application's pick lists and the records a list leaves out.
#include "tradeshell/datahooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cial/f_artclient.h"
#include "cial/f_article.h"
#include "cial/f_glossaire.h"
#include "cial/f_tarif.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptet.h"
#include "gxcore/boundary.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "hookrec.h"
#include "tradebiz/amounts.h"
#include "tradeshell/listcells.h"
#include "tradeshell/recordscreen.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/valuecells.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

using namespace hookrec;

int16_t ProductRangeByPosition[kRangePositions];
int16_t QuantityRangeByPosition[kRangePositions];

namespace {

// String list of the structure files: 3 "no range", 4 "none", 5 the
// extension of the saved structures.
constexpr unsigned short kStructTexts = 17000;
constexpr unsigned short kRoundingKinds = 6751;
constexpr LRESULT kDataVersion = 0x50000;
constexpr LRESULT kModuleCode = (LRESULT('V') << 24) | (LRESULT('A') << 16) | (LRESULT('K') << 8) | 'O';
constexpr size_t kNameMax = 31; // the toolkit's names hold 31 characters

// Parameter records of the two bases, by record number.
constexpr short kIntStatArt = 2, kUnite = 3, kArrondi = 4, kGamme = 5, kConditionnement = 6, kPeriod = 7,
                kSouche = 13, kAgendas = 14, kCatTarif = 15, kCatCompta = 16, kProduit = 17, kExpedition = 18,
                kCondLivr = 19, kComptoir = 36, kScdClavier = 39;
constexpr short kAnalytique = 1, kAnalyse = 2, kStatistique = 3, kReglement = 5, kDevise = 10, kCRisque = 12,
                kServiceCpta = 17;

// One run of names of a cached parameter record: count entries of stride
// bytes from at, coded from firstCode.
struct NAMERUN {
    bool accounting;
    short record;
    size_t at;
    size_t stride;
    int count;
    int16_t firstCode;
};
struct APPLIST {
    int16_t id;
    int16_t lead; // item of kStructTexts put first with code 0, or 0
    NAMERUN runs[3];
};
constexpr APPLIST kAppLists[] = {
    {17001, 0, {{false, kUnite, 0, 22, 30, 0}}},
    {17002, 0, {{false, kProduit, 0, 38, 10, 0}}},
    {17008, 0, {{false, kCatTarif, 0, 38, 32, 0}}},
    {17015, 0, {{true, kAnalytique, 0, 210, 11, 0}}},
    {17017, 0, {{true, kAnalyse, 0, 36, 30, 0}}},
    {17024, 0, {{true, kCRisque, 0, 54, 10, 0}}},
    {17025, 0, {{false, kCatCompta, 0, 36, 10, 0}}},
    {17026, 3, {{true, kDevise, 4, 172, 32, 1}}},
    {17027, 0, {{false, kPeriod, 0, 36, 10, 0}}},
    {17028, 0, {{false, kExpedition, 0, 84, 50, 0}}},
    {17030, 0, {{false, kCatCompta, 360, 36, 10, 0}}},
    {17038, 0, {{false, kCatCompta, 720, 36, 10, 0}}},
    {17040, 0, {{false, kAgendas, 0, 38, 50, 0}}},
    {17046, 4, {{false, kConditionnement, 0, 36, 20, 1}}},
    {17049, 0, {{true, kReglement, 0, 44, 30, 0}}},
    {17050, 0, {{false, kCondLivr, 0, 42, 30, 0}}},
    {17061, 0, {{false, kComptoir, 0, 922, 10, 0}}},
    {17062, 0, {{false, kScdClavier, 0, 36, 10, 0}}},
    {17064, 0, {{true, kServiceCpta, 0, 40, 30, 0}}},
    {17068, 0, {{true, kDevise, 4, 172, 32, 0}}},
    {17070,
     0,
     {{false, kCatCompta, 0, 36, 10, 0},
      {false, kCatCompta, 360, 36, 10, 10},
      {false, kCatCompta, 720, 36, 10, 20}}},
    {17072, 0, {{false, kSouche, 0, 46, 5, 0}}},
};
constexpr int16_t kProductRanges = 17006, kQuantityRanges = 17010, kRoundings = 17009;

const unsigned char* Parameter(bool accounting, short record) noexcept
{
    return accounting ? CptaParameterImage(record) : CialParameterImage(record);
}

void AddItem(HWND pop, int16_t code, const char* text)
{
    char item[kResTextSize] = {};
    CopyText(item, sizeof item, text);
    PopInsertItem(pop, PopGetCount(pop), 0, item, code);
}

void AddLead(HWND pop, int16_t item)
{
    char text[kResTextSize] = {};
    ResGetIndString(nullptr, kStructTexts, static_cast<unsigned short>(item), text);
    AddItem(pop, 0, text);
}

// The named ranges of one kind in P_GAMME order, coded from 1.
void FillRanges(HWND pop, bool quantity)
{
    BuildRangePositionTables();
    const int16_t* table = quantity ? QuantityRangeByPosition : ProductRangeByPosition;
    const unsigned char* gammes = CialParameterImage(kGamme);
    AddLead(pop, 3);
    for (int16_t p = 1; p < kRangePositions && table[p]; ++p)
        AddItem(pop, p, Text(gammes, static_cast<size_t>(table[p] - 1) * 38));
}

void FillRoundings(HWND pop)
{
    const unsigned char* modes = CialParameterImage(kArrondi);
    AddLead(pop, 4);
    for (int16_t m = 0; m < 10; ++m) {
        const double value = Get<double>(modes, static_cast<size_t>(m) * 10);
        char text[kResTextSize] = " ";
        if (value != 0) {
            char amount[64] = {}, kind[kResTextSize] = {};
            FormatDoubleDec(value, EquivalenceCurrency(), amount);
            ResGetIndString(nullptr, kRoundingKinds,
                            static_cast<unsigned short>(Get<int16_t>(modes, m * 10 + 8)), kind);
            std::snprintf(text, sizeof text, "%s %s", amount, kind);
        }
        AddItem(pop, static_cast<int16_t>(m + 1), text);
    }
}

void FillAppList(const SEARCHLISTREQUEST& r)
{
    if (!r.pop) return;
    if (r.listNumber == kProductRanges || r.listNumber == kQuantityRanges)
        return FillRanges(r.pop, r.listNumber == kQuantityRanges);
    if (r.listNumber == kRoundings) return FillRoundings(r.pop);
    for (const APPLIST& list : kAppLists) {
        if (list.id != r.listNumber) continue;
        if (list.lead) AddLead(r.pop, list.lead);
        for (const NAMERUN& run : list.runs) {
            const unsigned char* image = run.count ? Parameter(run.accounting, run.record) : nullptr;
            if (!image) continue;
            for (int i = 0; i < run.count; ++i)
                AddItem(r.pop, static_cast<int16_t>(run.firstCode + i),
                        Text(image, run.at + static_cast<size_t>(i) * run.stride));
        }
    }
}

LRESULT BaseOfSet(const int16_t* set) noexcept
{
    if (!set) return -1;
    if (*set == SEARCH_DB_COMMERCIAL) return ShellCommercialBase();
    if (*set == SEARCH_DB_ACCOUNTING) return ShellAccountingBase();
    return -1;
}

void CopyName(char* name, const char* from) noexcept
{
    CopyText(name, kNameMax + 1, from);
}

// The name of free field n (from 1) of a file, empty beyond its count;
// false when the base is not open.
bool FreeFieldName(short base, short file, long n, char* name)
{
    if (base < 0) return false;
    short count = 0;
    FailCbErr(VX_GetAuxDataNbField(base, file, &count));
    if (n > count) {
        name[0] = 0;
        return true;
    }
    VodexCore::tagDEFAUXFIELD field{};
    FailCbErr(VX_GetAuxDataFStruct(base, file, static_cast<short>(n - 1), &field));
    CopyName(name, field.szName);
    return true;
}

LRESULT Serve(WPARAM code, LPARAM block)
{
    switch (code) {
    case SREQ_BASEOFKIND:
        return BaseOfSet(reinterpret_cast<const int16_t*>(block));
    case SREQ_FIELDNAME:
        if (auto* r = reinterpret_cast<SEARCHNAMEREQUEST*>(block); r && r->name) HostFieldName(r->name);
        return 0;
    case SREQ_FILLLIST:
        if (block) FillAppList(*reinterpret_cast<const SEARCHLISTREQUEST*>(block));
        return 0;
    case SREQ_APPVERSION:
        return kDataVersion;
    case SREQ_CREATOR:
        return kModuleCode;
    case SREQ_EXTENSION:
        if (block) {
            // The toolkit's buffer holds 32 bytes.
            char text[kResTextSize] = {};
            ResGetIndString(nullptr, kStructTexts, 5, text);
            CopyName(reinterpret_cast<char*>(block), text);
        }
        return 0;
    case SREQ_TESTCRIT:
        return block ? CritHookTest(*reinterpret_cast<const SEARCHTESTREQUEST*>(block)) : 1;
    case SREQ_OPENRECORD:
        if (block) HostOpenRecord(*reinterpret_cast<const SEARCHOPENREQUEST*>(block));
        return 0;
    case SREQ_DRAWVALUE:
        if (block) HostDrawValue(*reinterpret_cast<const SEARCHVALUEDRAWREQUEST*>(block));
        return 0;
    case SREQ_DRAWCELL:
        if (block) HostDrawCell(*reinterpret_cast<const SEARCHCELLREQUEST*>(block));
        return 0;
    case SREQ_SKIPRECORD:
        return block ? HostSkipRecord(*reinterpret_cast<const SEARCHSKIPREQUEST*>(block)) : 0;
    case SREQ_GETVALUE:
        return block ? HostFieldValue(*reinterpret_cast<SEARCHGETVALUEREQUEST*>(block)) : 0;
    case SREQ_WRITEVALUE:
        return block ? HostWriteField(*reinterpret_cast<SEARCHWRITEREQUEST*>(block)) : 0;
    default:
        return 0;
    }
}

} // namespace

void BuildRangePositionTables() noexcept
{
    std::memset(ProductRangeByPosition, 0, sizeof ProductRangeByPosition);
    std::memset(QuantityRangeByPosition, 0, sizeof QuantityRangeByPosition);
    const unsigned char* gammes = CialParameterImage(kGamme);
    if (!gammes) return;
    int product = 1, quantity = 1;
    for (int g = 0; g < 50; ++g) {
        const unsigned char* entry = gammes + static_cast<size_t>(g) * 38;
        if (!*Text(entry, 0)) continue;
        if (Get<int16_t>(entry, 36) == 0) {
            if (product < kRangePositions) ProductRangeByPosition[product++] = static_cast<int16_t>(g + 1);
        } else if (quantity < kRangePositions) {
            QuantityRangeByPosition[quantity++] = static_cast<int16_t>(g + 1);
        }
    }
}

void HostFieldName(char* name)
{
    if (name[0] != '%') return;
    const char letter = name[1];
    char* end = nullptr;
    const long n = std::strtol(name + 2, &end, 10);
    if (end == name + 2) return;
    // Only the names that exist are read: a number outside the tables keeps
    // the label as it is.
    switch (letter) {
    case 's':
        if (n < 1 || n > 5) return;
        if (const unsigned char* p = CialParameterImage(kIntStatArt)) CopyName(name, Text(p, (n - 1) * 36));
        return;
    case 'q':
    case 't':
        if (n < 1 || n > 10) return;
        if (const unsigned char* p = CptaParameterImage(kStatistique)) CopyName(name, Text(p, (n - 1) * 36));
        return;
    case 'a':
    case 'p':
    case 'u':
    case 'c': {
        if (n < 1) return;
        const bool commercial = letter == 'a';
        const short file = letter == 'a'   ? CIAL::CFARTICLE::FILE_NUMBER
                           : letter == 'p' ? short(1)
                           : letter == 'u' ? CPTA::CFCOMPTEA::FILE_NUMBER
                                           : CPTA::CFCOMPTET::FILE_NUMBER;
        char found[kNameMax + 1] = {};
        if (FreeFieldName(commercial ? ShellCommercialBase() : ShellAccountingBase(), file, n, found))
            CopyName(name, found);
        return;
    }
    default:
        return;
    }
}

LRESULT HostSkipRecord(const SEARCHSKIPREQUEST& r)
{
    const void* rec = r.record;
    if (!rec) return 0;
    if (r.dbKind == SEARCH_DB_COMMERCIAL) {
        switch (r.fileNumber) {
        case CIAL::CFARTICLE::FILE_NUMBER: {
            const auto bom = Get<int16_t>(rec, CIAL::CFARTICLE::Off::AR_Nomencl);
            if (r.structureId == 17526) return bom == 0;
            if (r.structureId == 17563) return bom != 1;
            return 0;
        }
        case CIAL::CFARTCLIENT::FILE_NUMBER:
            return *Text(rec, CIAL::CFARTCLIENT::Off::CT_Num) == 0;
        case CIAL::CFGLOSSAIRE::FILE_NUMBER:
            return Get<int16_t>(rec, CIAL::CFGLOSSAIRE::Off::GL_Domaine) == 2;
        case CIAL::CFTARIF::FILE_NUMBER:
            if (r.structureId >= 17530 && r.structureId <= 17532)
                return Get<int16_t>(rec, CIAL::CFTARIF::Off::TF_Type) != r.structureId - 17530;
            return 0;
        default:
            return 0;
        }
    }
    if (r.dbKind == SEARCH_DB_ACCOUNTING) {
        if (r.fileNumber == CPTA::CFCOMPTEA::FILE_NUMBER && r.structureId == 17527) {
            const unsigned char* params = CialParameterImage(1);
            const int16_t plan = params ? Get<int16_t>(params, 2) : 0; // P_ChpAnalDoc
            return Get<int16_t>(rec, CPTA::CFCOMPTEA::Off::N_Analytique) != plan;
        }
        if (r.fileNumber == CPTA::CFCOMPTET::FILE_NUMBER &&
            (r.structureId == 17528 || r.structureId == 17529))
            return Get<int16_t>(rec, CPTA::CFCOMPTET::Off::CT_Type) != r.structureId - 17528;
    }
    return 0;
}

LRESULT HostDataHook(WPARAM code, LPARAM block) noexcept
{
    LRESULT answer = 0;
    bool done = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        answer = Serve(code, block);
        done = true;
    });
    return done ? answer : static_cast<LRESULT>(fail.GetErreur());
}
