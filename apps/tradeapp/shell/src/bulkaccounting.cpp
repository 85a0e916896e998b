// Bulk updates of the accounting file's guarded fields: general accounts,
// analytic sections (free fields only) and third parties, each checked,
// rewritten under the lock of its file and announced.
#include <cstring>
#include <vector>

#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_compter.h"
#include "cpta/f_compter_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_enumstat.h"
#include "cpta/f_enumstat_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/f_taxe_indexes.h"
#include "freedata.h"
#include "gxtk/base/message.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "hookrec.h"
#include "tradebiz/idnumbers.h"
#include "tradebiz/locks.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"

using namespace hookrec;

namespace {

using CG = CPTA::CFCOMPTEG;
using CT = CPTA::CFCOMPTET;

constexpr short kAccountMessages = 25998;
constexpr short kMsgNoReporting = 25950, kMsgNoTax = 25951, kMsgNoAccount = 25952, kMsgNotDetail = 25953,
                kMsgNoName = 25954, kMsgNoTiersName = 25955, kMsgNoPayer = 25956;
constexpr int16_t kGeneralCard = 2501, kAnalyticCard = 4701, kCustomerCard = 4951, kTiersCard = 4961;
constexpr uint16_t kFreeFirst = 0x8044, kFreeLast = 0x8083;
constexpr short kNotifyAll = 3;

[[noreturn]] void Refuse(short code, const char* text = nullptr)
{
    ErrSetMessage(nullptr, code, kAccountMessages, text);
    throw GXCore::FAILINFO(code, code);
}

bool Exists(short base, short index, void* key)
{
    return Access(base, VXACC_TESTKEY, index, key) == 0;
}

void CloseCard(int16_t window, uint32_t pos) noexcept
{
    if (HWND card = WinFindChild(window, sizeof pos, &pos)) WinClose(card);
}

// The record rewritten under its file's lock and announced.
void Rewrite(short base, short file, void* record, uint32_t pos)
{
    FailCbErr(LockFiles(base, VXLOCK_EX, file, -1));
    unsigned short counter = 0;
    const short status = VX_Acces(base, VXACC_REWRITE, file, record);
    if (status == 0) VX_GetIndMod(base, file, &counter);
    UnlockFiles(base, VXLOCK_EX, file, -1);
    FailCbErr(status);
    if (status) Fail(status, status);
    VX_Notify(base, file, VXNOTIFY_RECUPDATE, static_cast<short>(counter), kNotifyAll,
              static_cast<int32_t>(pos));
}

// Free field (identifier - 0x8044) of the record at pos, written apart
// from the record. A date that is not one is refused.
void WriteFree(short base, short file, uint16_t id, uint32_t pos, const void* value)
{
    const short k = static_cast<short>(id - kFreeFirst);
    FREEDATA d = ReadFreeData(base, file, pos);
    if (d.count == 0 || d.length == 0 || k >= d.count) return;
    const VodexCore::tagDEFAUXFIELD field = d.Describe(base, file, k);
    std::vector<unsigned char> current(static_cast<size_t>(field.nLen) + 16, 0);
    d.Extract(base, file, k, current.data());
    switch (field.nType) {
    case 3:
        if (!DateIsValid(Get<PACKEDDATE>(value, 0))) Fail(1, 0);
        Put(current.data(), 0, Get<PACKEDDATE>(value, 0));
        break;
    case 14:
        if (!LDateIsValid(Get<LONGDATE>(value, 0))) Fail(1, 0);
        Put(current.data(), 0, Get<LONGDATE>(value, 0));
        break;
    case 7:
        Put(current.data(), 0, RealRound(Get<double>(value, 0), 4));
        break;
    case 20:
        Put(current.data(), 0, FreeAmountFromDisplay(true, RealRound(Get<double>(value, 0), 4)));
        break;
    case 9:
    case 22:
        PutText(current.data(), 0, field.nLen, static_cast<const char*>(value));
        break;
    default:
        return;
    }
    FailCbErr(VX_SetAuxDataField(base, file, k, d.block.data(), current.data()));
    FailCbErr(VX_SetAuxData(base, file, pos, d.block.data()));
    VX_Notify(base, file, VXNOTIFY_RECUPDATE, 0, kNotifyAll, static_cast<int32_t>(pos));
}

// General account: true when the record changed.
bool SetGeneral(short base, uint16_t id, void* r, const void* value, uint32_t pos)
{
    const auto* text = static_cast<const char*>(value);
    const bool detail = Get<int16_t>(r, CG::Off::CG_Type) == 0;
    switch (id) {
    case 0x0103:
        if (!*text) Refuse(kMsgNoName);
        PutText(r, CG::Off::CG_Intitule, CG::Len::CG_Intitule, text);
        return true;
    case 0x0104:
        PutText(r, CG::Off::CG_Classement, CG::Len::CG_Classement, text);
        return true;
    case 0x0109:
        Put(r, CG::Off::CG_Saut, Get<int16_t>(value, 0));
        return true;
    default:
        break;
    }
    // The other fields belong to detail accounts only.
    if (!detail) return false;
    if (id >= kFreeFirst && id <= kFreeLast) {
        WriteFree(base, CG::FILE_NUMBER, id, pos, value);
        return false;
    }
    switch (id) {
    case 0x0106: {
        using R = CPTA::CFCOMPTER;
        std::vector<unsigned char> key(R::IMAGE_SIZE + 8, 0);
        PutText(key.data(), R::Off::CR_Num, R::Len::CR_Num, text);
        if (!Exists(base, CPTA::CICR_NUM::INDEX_NUMBER, key.data())) Refuse(kMsgNoReporting, text);
        PutText(r, CG::Off::CR_Num, CG::Len::CR_Num, text);
        return true;
    }
    case 0x0119: {
        using T = CPTA::CFTAXE;
        std::vector<unsigned char> key(T::IMAGE_SIZE + 8, 0);
        PutText(key.data(), T::Off::TA_Code, T::Len::TA_Code, text);
        if (!Exists(base, CPTA::CITA_CODE::INDEX_NUMBER, key.data())) Refuse(kMsgNoTax, text);
        PutText(r, CG::Off::TA_Code, CG::Len::TA_Code, text);
        return true;
    }
    case 0x0116:
        Put(r, CG::Off::CG_Devise, Get<int16_t>(value, 0));
        if (Get<int16_t>(value, 0) == 0) Put<int16_t>(r, CG::Off::N_Devise, 0);
        return true;
    case 0x0117:
        // A currency only for an account kept in currency; rewritten all the same.
        if (Get<int16_t>(r, CG::Off::CG_Devise) != 0) Put(r, CG::Off::N_Devise, Get<int16_t>(value, 0));
        return true;
    default:
        break;
    }
    static constexpr uint16_t kShorts[] = {0x010A, 0x010D, 0x010E, 0x010F, 0x0110, 0x0111, 0x0112, 0x0113};
    static constexpr size_t kShortAt[] = {CG::Off::CG_Report,     CG::Off::N_Nature,    CG::Off::CG_Regroup,
                                          CG::Off::CG_Analytique, CG::Off::CG_Echeance, CG::Off::CG_Quantite,
                                          CG::Off::CG_Lettrage,   CG::Off::CG_Tiers};
    for (size_t i = 0; i < std::size(kShorts); ++i)
        if (kShorts[i] == id) {
            Put(r, kShortAt[i], Get<int16_t>(value, 0));
            return true;
        }
    return false;
}

// A new statistic value of the third parties joins the values offered.
void AddStatValue(short base, int16_t statistic, const char* text)
{
    using S = CPTA::CFENUMSTAT;
    if (!*text) return;
    std::vector<unsigned char> value(S::IMAGE_SIZE + 8, 0);
    Put<int16_t>(value.data(), S::Off::N_Statistique, statistic);
    PutText(value.data(), S::Off::ES_Intitule, S::Len::ES_Intitule, text);
    if (Exists(base, CPTA::CIES_INT::INDEX_NUMBER, value.data())) return;
    FailCbErr(LockFiles(base, VXLOCK_EX, S::FILE_NUMBER, -1));
    const short status = VX_Acces(base, VXACC_INSERT, S::FILE_NUMBER, value.data());
    UnlockFiles(base, VXLOCK_EX, S::FILE_NUMBER, -1);
    FailCbErr(status);
    uint32_t pos = 0;
    VX_GetRecordPos(base, S::FILE_NUMBER, &pos);
    VX_Notify(base, S::FILE_NUMBER, VXNOTIFY_RECINSERT, 0, kNotifyAll, static_cast<int32_t>(pos));
}

// The main general account of a third party: an existing detail account,
// linked to the third party in place of the former main account's link
// when no link to it exists yet.
void SetMainAccount(short base, void* r, const char* number)
{
    using L = CPTA::CFCOMPTETG;
    std::vector<unsigned char> account(CG::IMAGE_SIZE + 8, 0);
    PutText(account.data(), CG::Off::CG_Num, CG::Len::CG_Num, number);
    if (Access(base, VXACC_EQGREATER, CPTA::CICG_NUM::INDEX_NUMBER, account.data()) != 0)
        Refuse(kMsgNoAccount, number);
    if (Get<int16_t>(account.data(), CG::Off::CG_Type) != 0) Refuse(kMsgNotDetail, number);
    const char* tiers = Text(r, CT::Off::CT_Num);
    auto linkTo = [&](const char* general) {
        std::vector<unsigned char> link(L::IMAGE_SIZE + 8, 0);
        PutText(link.data(), L::Off::CT_Num, L::Len::CT_Num, tiers);
        PutText(link.data(), L::Off::CG_Num, L::Len::CG_Num, general);
        return link;
    };
    auto wanted = linkTo(number);
    if (!Exists(base, CPTA::CICT_CGNUM::INDEX_NUMBER, wanted.data())) {
        FailCbErr(LockFiles(base, VXLOCK_EX, L::FILE_NUMBER, -1));
        short status = 0;
        uint32_t pos = 0;
        auto former = linkTo(Text(r, CT::Off::CG_NumPrinc));
        if (*Text(r, CT::Off::CG_NumPrinc) && Exists(base, CPTA::CICT_CGNUM::INDEX_NUMBER, former.data())) {
            VX_GetRecordPos(base, L::FILE_NUMBER, &pos);
            status = VX_Acces(base, VXACC_DELETE, L::FILE_NUMBER, former.data());
            if (status == 0)
                VX_Notify(base, L::FILE_NUMBER, VXNOTIFY_RECDELETE, 0, kNotifyAll, static_cast<int32_t>(pos));
        }
        if (status == 0) {
            status = VX_Acces(base, VXACC_INSERT, L::FILE_NUMBER, wanted.data());
            if (status == 0) {
                VX_GetRecordPos(base, L::FILE_NUMBER, &pos);
                VX_Notify(base, L::FILE_NUMBER, VXNOTIFY_RECINSERT, 0, kNotifyAll, static_cast<int32_t>(pos));
            }
        }
        UnlockFiles(base, VXLOCK_EX, L::FILE_NUMBER, -1);
        FailCbErr(status);
        if (status) Fail(status, status);
    }
    PutText(r, CT::Off::CG_NumPrinc, CT::Len::CG_NumPrinc, number);
}

// Third party: true when the record changed.
bool SetTiers(short base, uint16_t id, void* r, const void* value, uint32_t pos)
{
    const auto* text = static_cast<const char*>(value);
    if (id >= kFreeFirst && id <= kFreeLast) {
        WriteFree(base, CT::FILE_NUMBER, id, pos, value);
        return false;
    }
    if (id >= 0x801E && id <= 0x8027) {
        const auto k = static_cast<int16_t>(id - 0x801E);
        AddStatValue(base, static_cast<int16_t>(k + 1), text);
        PutText(r, CT::Off::CT_Statistique + static_cast<size_t>(k) * CT::Len::CT_Statistique,
                CT::Len::CT_Statistique, text);
        return true;
    }
    static constexpr uint16_t kTexts[] = {0x0207, 0x0208, 0x0214, 0x0223, 0x023B, 0x023D};
    static constexpr size_t kTextAt[] = {CT::Off::CT_CodePostal, CT::Off::CT_Ville,
                                         CT::Off::CT_Classement, CT::Off::CT_CodeRegion,
                                         CT::Off::CT_Telephone,  CT::Off::CT_Telecopie};
    static constexpr size_t kTextLen[] = {CT::Len::CT_CodePostal, CT::Len::CT_Ville,
                                          CT::Len::CT_Classement, CT::Len::CT_CodeRegion,
                                          CT::Len::CT_Telephone,  CT::Len::CT_Telecopie};
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (kTexts[i] == id) {
            PutText(r, kTextAt[i], kTextLen[i], text);
            return true;
        }
    static constexpr uint16_t kShorts[] = {0x021E, 0x0227, 0x022A, 0x0231, 0x0232, 0x0233,
                                           0x0234, 0x0236, 0x0238, 0x0252, 0x0253};
    static constexpr size_t kShortAt[] = {
        CT::Off::CT_BLFact,    CT::Off::N_Devise,        CT::Off::CT_Langue,       CT::Off::CT_Saut,
        CT::Off::CT_Lettrage,  CT::Off::CT_ValidEch,     CT::Off::CT_Sommeil,      CT::Off::CT_ControlEnc,
        CT::Off::CT_NotRappel, CT::Off::CT_PrioriteLivr, CT::Off::CT_LivrPartielle};
    for (size_t i = 0; i < std::size(kShorts); ++i)
        if (kShorts[i] == id) {
            Put(r, kShortAt[i], Get<int16_t>(value, 0));
            return true;
        }
    switch (id) {
    case 0x0204:
        if (!*text) Refuse(kMsgNoTiersName);
        PutText(r, CT::Off::CT_Intitule, CT::Len::CT_Intitule, text);
        return true;
    case 0x0215: {
        std::vector<unsigned char> key(CT::IMAGE_SIZE + 8, 0);
        PutText(key.data(), CT::Off::CT_Num, CT::Len::CT_Num, text);
        if (!Exists(base, CPTA::CICT_NUM::INDEX_NUMBER, key.data())) Refuse(kMsgNoPayer, text);
        PutText(r, CT::Off::CT_NumPayeur, CT::Len::CT_NumPayeur, text);
        return true;
    }
    case 0x0217: {
        if (!*text) {
            Put<int32_t>(r, CT::Off::RE_No, 0);
            return true;
        }
        const short cial = ShellCommercialBase();
        if (cial < 0) return false;
        using R = CIAL::CFREPRESENT;
        std::vector<unsigned char> rep(R::IMAGE_SIZE + 8, 0);
        PutText(rep.data(), R::Off::RE_Nom, R::Len::RE_Nom, text);
        Access(cial, VXACC_EQGREATER, CIAL::CIRE_NOM::INDEX_NUMBER, rep.data());
        // A name that no representative has exactly leaves the account's.
        if (VX_GetFI(cial, R::FILE_NUMBER) != 0 || std::strcmp(Text(rep.data(), R::Off::RE_Nom), text) != 0)
            return false;
        Put<int32_t>(r, CT::Off::RE_No, Get<int32_t>(rep.data(), R::Off::RE_No));
        return true;
    }
    case 0x0218:
        Put<int16_t>(r, CT::Off::N_CatTarif, static_cast<int16_t>(Get<int16_t>(value, 0) + 1));
        return true;
    case 0x021A:
        Put<int16_t>(r, CT::Off::N_CatCompta, static_cast<int16_t>(Get<int16_t>(value, 0) + 1));
        return true;
    case 0x022E:
        Put<int16_t>(r, CT::Off::N_Expedition, static_cast<int16_t>(Get<int16_t>(value, 0) + 1));
        return true;
    case 0x023A: {
        // A section of the documents' plan, else nothing changes.
        using S = CPTA::CFCOMPTEA;
        const unsigned char* params = CialParameterImage(1);
        const int16_t plan = params ? Get<int16_t>(params, 2) : 0;
        std::vector<unsigned char> key(S::IMAGE_SIZE + 8, 0);
        Put<int16_t>(key.data(), S::Off::N_Analytique, plan);
        PutText(key.data(), S::Off::CA_Num, S::Len::CA_Num, text);
        if (!Exists(base, CPTA::CICA_TYPE::INDEX_NUMBER, key.data())) return false;
        PutText(r, CT::Off::CA_Num, CT::Len::CA_Num, text);
        Put<int16_t>(r, CT::Off::N_Analytique, plan);
        return true;
    }
    case 0x801A:
        Put<double>(r, CT::Off::CT_Taux, Get<double>(value, 0));
        return true;
    case 0x0220:
        // The country's rule for the number; a refusal fails silently.
        CheckPaysCode(0, text, Text(r, CT::Off::CT_Pays));
        PutText(r, CT::Off::CT_Identifiant, CT::Len::CT_Identifiant, text);
        return true;
    case 0x0221:
        SetMainAccount(base, r, text);
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT HostWriteAccountingField(SEARCHWRITEREQUEST& r, short base)
{
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, r.fileNumber, &pos));
    switch (r.fileNumber) {
    case CG::FILE_NUMBER:
        if (SetGeneral(base, r.fieldId, r.record, r.value, pos))
            Rewrite(base, CG::FILE_NUMBER, r.record, pos);
        CloseCard(kGeneralCard, pos);
        return 0;
    case CPTA::CFCOMPTEA::FILE_NUMBER:
        if (r.fieldId >= kFreeFirst && r.fieldId <= kFreeLast) {
            WriteFree(base, r.fileNumber, r.fieldId, pos, r.value);
            CloseCard(kAnalyticCard, pos);
        }
        return 0;
    case CT::FILE_NUMBER:
        if (SetTiers(base, r.fieldId, r.record, r.value, pos)) Rewrite(base, CT::FILE_NUMBER, r.record, pos);
        CloseCard(kCustomerCard, pos);
        CloseCard(kTiersCard, pos);
        return 0;
    default:
        return 0;
    }
}
