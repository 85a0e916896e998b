// Opening the screen that shows a record the toolkit lists, and the search
// window for the kind of record of the active screen.
#include "tradeshell/recordscreen.h"

#include <cstring>
#include <vector>

#include "cial/f_artclient.h"
#include "cial/f_artclient_indexes.h"
#include "cial/f_artcompo.h"
#include "cial/f_artcompo_indexes.h"
#include "cial/f_artcompta.h"
#include "cial/f_artcompta_indexes.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_famclient.h"
#include "cial/f_famclient_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_famcompta_indexes.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famfourniss_indexes.h"
#include "cial/f_famille.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_nomenclat.h"
#include "cial/f_nomenclat_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "hookrec.h"
#include "tradeshell/shellhooks.h"

using namespace hookrec;

namespace {

// Cards of the screen families.
constexpr int16_t kFamilyCard = 4051, kItemCard = 4449, kBomWindow = 9420, kBomWindowUsed = 9470,
                  kAgendaEvent = 14050, kResourceCard = 9320, kModelCard = 5501;
constexpr int16_t kGeneralCard = 2501, kAnalyticCard = 4701, kAnalyticWindow = 7801, kCustomerCard = 4951,
                  kTiersCard = 4961, kTaxCard = 5301, kJournalCard = 5351, kBankCard = 5401,
                  kEntryModelCard = 5451, kPaymentModelCard = 5701, kParametersWindow = 3000;
constexpr uint16_t kSearchStructures = 17000;

// Reads the row at pos through its index, then its owner through the
// owner's index by the key text at the start of the row: the owner's
// position, 0 when none has that key.
uint32_t OwnerPosition(short base, short rowIndex, size_t rowSize, uint32_t pos, short ownerIndex,
                       short ownerFile, size_t ownerSize, size_t keyWidth)
{
    std::vector<unsigned char> row(rowSize + 8, 0), owner(ownerSize + 8, 0);
    FailCbErr(VX_SetRecordPos(base, rowIndex, pos, row.data()));
    std::memcpy(owner.data(), row.data(), keyWidth);
    owner[keyWidth - 1] = 0;
    Access(base, VXACC_EQGREATER, ownerIndex, owner.data());
    if (VX_GetFI(base, ownerFile) != 0 ||
        std::strncmp(Text(owner.data(), 0), Text(row.data(), 0), keyWidth) != 0)
        return 0;
    uint32_t found = 0;
    FailCbErr(VX_GetRecordPos(base, ownerFile, &found));
    return found;
}

uint32_t FamilyOf(short base, short rowIndex, size_t rowSize, uint32_t pos)
{
    using F = CIAL::CFFAMILLE;
    return OwnerPosition(base, rowIndex, rowSize, pos, CIAL::CIFA_CODE::INDEX_NUMBER, F::FILE_NUMBER,
                         F::IMAGE_SIZE, F::Len::FA_CodeFamille);
}

uint32_t ItemOf(short base, short rowIndex, size_t rowSize, uint32_t pos)
{
    using A = CIAL::CFARTICLE;
    return OwnerPosition(base, rowIndex, rowSize, pos, CIAL::CIAR_REF::INDEX_NUMBER, A::FILE_NUMBER,
                         A::IMAGE_SIZE, A::Len::AR_Ref);
}

RECORDSCREEN Commercial(const SEARCHOPENREQUEST& r, short base)
{
    const uint32_t pos = r.pos;
    switch (r.fileNumber) {
    case CIAL::CFFAMILLE::FILE_NUMBER:
        return {kFamilyCard, kFamilyCard, pos};
    case CIAL::CFFAMFOURNISS::FILE_NUMBER:
        return {kFamilyCard, kFamilyCard,
                FamilyOf(base, CIAL::CIFF_FOURNISS::INDEX_NUMBER, CIAL::CFFAMFOURNISS::IMAGE_SIZE, pos)};
    case CIAL::CFFAMCLIENT::FILE_NUMBER:
        return {kFamilyCard, kFamilyCard,
                FamilyOf(base, CIAL::CIFC_CLIFAM::INDEX_NUMBER, CIAL::CFFAMCLIENT::IMAGE_SIZE, pos)};
    case CIAL::CFFAMCOMPTA::FILE_NUMBER:
        return {kFamilyCard, kFamilyCard,
                FamilyOf(base, CIAL::CIFCP_CODE::INDEX_NUMBER, CIAL::CFFAMCOMPTA::IMAGE_SIZE, pos)};
    case CIAL::CFARTICLE::FILE_NUMBER:
        if (r.recordScreen == kBomWindow || r.recordScreen == kBomWindowUsed)
            return {kBomWindow, kBomWindow, pos};
        return {kItemCard, kItemCard, pos};
    case CIAL::CFARTFOURNISS::FILE_NUMBER:
        return {kItemCard, kItemCard,
                ItemOf(base, CIAL::CIAF_REF::INDEX_NUMBER, CIAL::CFARTFOURNISS::IMAGE_SIZE, pos)};
    case CIAL::CFARTCLIENT::FILE_NUMBER:
        return {kItemCard, kItemCard,
                ItemOf(base, CIAL::CIAC_CLIREF::INDEX_NUMBER, CIAL::CFARTCLIENT::IMAGE_SIZE, pos)};
    case CIAL::CFARTCOMPTA::FILE_NUMBER:
        return {kItemCard, kItemCard,
                ItemOf(base, CIAL::CIACP_REF::INDEX_NUMBER, CIAL::CFARTCOMPTA::IMAGE_SIZE, pos)};
    case CIAL::CFNOMENCLAT::FILE_NUMBER:
        return {kBomWindow, kBomWindow,
                ItemOf(base, CIAL::CINO_ORDRE::INDEX_NUMBER, CIAL::CFNOMENCLAT::IMAGE_SIZE, pos)};
    case CIAL::CFARTCOMPO::FILE_NUMBER:
        return {kBomWindow, kBomWindow,
                ItemOf(base, CIAL::CIAT_ORDRE::INDEX_NUMBER, CIAL::CFARTCOMPO::IMAGE_SIZE, pos)};
    case 28: // F_AGENDA
        return {kAgendaEvent, kAgendaEvent, pos};
    case 51: // F_MODELE
        return {kModelCard, kModelCard, pos};
    case 65: // F_RESSOURCEPROD
        return {kResourceCard, kResourceCard, pos};
    default:
        return {r.listScreen, r.recordScreen, pos};
    }
}

RECORDSCREEN Accounting(const SEARCHOPENREQUEST& r, short base)
{
    const uint32_t pos = r.pos;
    switch (r.fileNumber) {
    case 1:
        return {kGeneralCard, kGeneralCard, pos};
    case 6:
        if (r.listScreen == kAnalyticCard) return {kAnalyticCard, kAnalyticCard, pos};
        return {kAnalyticWindow, kAnalyticWindow, pos};
    case CPTA::CFCOMPTET::FILE_NUMBER: {
        std::vector<unsigned char> tiers(CPTA::CFCOMPTET::IMAGE_SIZE + 8, 0);
        FailCbErr(VX_SetRecordPos(base, CPTA::CICT_NUM::INDEX_NUMBER, pos, tiers.data()));
        const bool customer = Get<int16_t>(tiers.data(), CPTA::CFCOMPTET::Off::CT_Type) == 0;
        return {customer ? kCustomerCard : kTiersCard, customer ? kCustomerCard : kTiersCard, pos};
    }
    case 18:
        return {kTaxCard, kTaxCard, pos};
    case 20:
        return {kJournalCard, kJournalCard, pos};
    case 21:
        return {kBankCard, kBankCard, pos};
    case 27:
        return {kEntryModelCard, kEntryModelCard, pos};
    case 29:
        return {kPaymentModelCard, kPaymentModelCard, pos};
    case 47:
    case 48:
        return {kParametersWindow, kParametersWindow, 0};
    default:
        return {0, 0, 0};
    }
}

} // namespace

RECORDSCREEN RecordScreenFor(const SEARCHOPENREQUEST& r)
{
    const short cial = ShellCommercialBase(), cpta = ShellAccountingBase();
    if (cial >= 0 && r.base == cial) return Commercial(r, cial);
    if (cpta >= 0 && r.base == cpta) return Accounting(r, cpta);
    return {0, 0, 0};
}

void HostOpenRecord(const SEARCHOPENREQUEST& r)
{
    const RECORDSCREEN s = RecordScreenFor(r);
    // A screen that this program does not have yet stays closed.
    if (!s.window || !WinGetProc(s.templateId)) return;
    uint32_t key = s.pos;
    WinOpen(s.window, s.templateId, reinterpret_cast<LPARAM>(&key), sizeof key,
            ShellPref(SHELLPREF_SEPARATEWINDOW) != 0);
}

int16_t SearchContextOf(int16_t active) noexcept
{
    static constexpr int16_t kContexts[][2] = {
        {2500, 2501}, {4001, 4051}, {4401, 4449}, {4700, 4701},   {4950, 4951}, {4960, 4961}, {5300, 5301},
        {5350, 5351}, {5400, 5401}, {5450, 5451}, {5700, 5701},   {6500, 6500}, {6501, 6500}, {6502, 6502},
        {6503, 6502}, {6700, 6700}, {6800, 6800}, {6900, 6910},   {6910, 6910}, {7000, 7000}, {7035, 7000},
        {7300, 7310}, {7400, 7410}, {7500, 7510}, {8001, 8006},   {8500, 8510}, {9000, 9050}, {9301, 9320},
        {9401, 9420}, {9420, 9420}, {9470, 9470}, {14500, 14050},
    };
    for (const auto& c : kContexts)
        if (c[0] == active) return c[1];
    return active;
}

void SearchFromActiveScreen() noexcept
{
    if (!ShellCommercialOpen()) return;
    HWND active = WinGetDeskActive();
    SearchOpenDialog(kSearchStructures, SearchContextOf(active ? WinGetId(active) : 0), false, nullptr);
}
