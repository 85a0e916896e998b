// Bulk updates of the fields the application guards (SREQ_WRITEVALUE): the
// value is checked, set and written the way the item screens write it, the
// open card of the record is closed and the other stations are told.
#include <cstring>
#include <vector>

#include "cial/f_artcompo.h"
#include "cial/f_artcompo_indexes.h"
#include "cial/f_artcompta.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_enumstatart.h"
#include "cial/f_enumstatart_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_nomenclat.h"
#include "cial/f_nomenclat_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/f_taxe_indexes.h"
#include "freedata.h"
#include "gxtk/base/message.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "hookrec.h"
#include "tradeitems/articlestore.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

using namespace hookrec;

namespace {

using A = CIAL::CFARTICLE;
using NO = CIAL::CFNOMENCLAT;

constexpr uint16_t kFreeFirst = 0x8044, kFreeLast = 0x8083;
constexpr int16_t kItemCard = 4449, kBomWindow = 9420;
constexpr short kItemMessages = 4400, kLinkMessages = 4050;
constexpr short kMsgNoAccount = 4057, kMsgNoSection = 4058, kMsgNoTax = 4059, kMsgNoItemPlan = 4070;
constexpr int16_t kFamilyCard = 4051;
// ComptaCodes of the accounting rows.
constexpr size_t kCompteG = 0, kCompteA = 14, kTaxe1 = 28, kTaxeWidth = 4;
constexpr short kMsgNoDesign = 4423, kMsgAlreadyComponent = 4413, kMsgOwnComponent = 4428;
constexpr short kNotifyAll = 3;
constexpr short kSilent = 1; // a refusal that has shown its message, or shows none
constexpr uint16_t kAuxDate = 3, kAuxReal = 7, kAuxText = 9, kAuxLongDate = 14, kAuxAmount = 20,
                   kAuxList = 22;

// The item fields of 16 bits that a bulk update may set.
constexpr uint16_t kItemShorts[] = {0x0607, 0x0608, 0x060F, 0x0615, 0x0617, 0x0618,
                                    0x0619, 0x0624, 0x0625, 0x0626, 0x062A};
constexpr size_t kItemShortAt[] = {A::Off::AR_Garantie,    A::Off::AR_UnitePoids,   A::Off::AR_PrixTTC,
                                   A::Off::AR_Delai,       A::Off::AR_VteDebit,     A::Off::AR_NotImp,
                                   A::Off::AR_Sommeil,     A::Off::AR_Contremarque, A::Off::AR_FactPoids,
                                   A::Off::AR_FactForfait, A::Off::AR_Publie};

[[noreturn]] void Refuse(short code, short table, const char* text = nullptr)
{
    ErrSetMessage(nullptr, code, table, text);
    throw GXCore::FAILINFO(code, code);
}

void Check(short code)
{
    FailCbErr(code);
    if (code != 0) Fail(code, code);
}

void CloseCard(int16_t window, uint32_t pos) noexcept
{
    if (HWND card = WinFindChild(window, sizeof pos, &pos)) WinClose(card);
}

void Announce(short base, short file, uint32_t pos, unsigned short counter)
{
    VX_Notify(base, file, VXNOTIFY_RECUPDATE, static_cast<short>(counter), kNotifyAll,
              static_cast<int32_t>(pos));
}

// A new statistic value of the items joins the values offered for it.
void AddStatValue(short base, int16_t field, const char* text)
{
    using S = CIAL::CFENUMSTATART;
    if (!*text) return;
    unsigned char value[S::IMAGE_SIZE + 8] = {};
    Put<int16_t>(value, S::Off::SA_Champ, field);
    PutText(value, S::Off::SA_Enumere, S::Len::SA_Enumere, text);
    if (Access(base, VXACC_TESTKEY, CIAL::CISA_ENUMERE::INDEX_NUMBER, value) == 0) return;
    Check(VX_Acces(base, VXACC_INSERT, S::FILE_NUMBER, value));
}

// Free field (identifier - 0x8044) of the record at pos: 0 done or nothing
// to do; refusals raise.
void WriteFreeField(short base, short file, uint16_t id, uint32_t pos, const void* value)
{
    const short k = static_cast<short>(id - kFreeFirst);
    FREEDATA d = ReadFreeData(base, file, pos);
    if (d.count == 0 || d.length == 0 || k >= d.count) return;
    const VodexCore::tagDEFAUXFIELD field = d.Describe(base, file, k);
    std::vector<unsigned char> current(static_cast<size_t>(field.nLen) + 16, 0);
    d.Extract(base, file, k, current.data());
    switch (field.nType) {
    case kAuxDate: {
        const auto date = Get<PACKEDDATE>(value, 0);
        if (!DateIsValid(date)) Fail(kSilent, 0);
        Put(current.data(), 0, date);
        break;
    }
    case kAuxLongDate: {
        const auto date = Get<LONGDATE>(value, 0);
        if (!LDateIsValid(date)) Fail(kSilent, 0);
        Put(current.data(), 0, date);
        break;
    }
    case kAuxReal:
        Put(current.data(), 0, RealRound(Get<double>(value, 0), 4));
        break;
    case kAuxAmount:
        Put(current.data(), 0, FreeAmountFromDisplay(false, RealRound(Get<double>(value, 0), 4)));
        break;
    case kAuxText:
    case kAuxList:
        PutText(current.data(), 0, field.nLen, static_cast<const char*>(value));
        break;
    default:
        return;
    }
    FailCbErr(VX_SetAuxDataField(base, file, k, d.block.data(), current.data()));
    FailCbErr(VX_SetAuxData(base, file, pos, d.block.data()));
    VX_Notify(base, file, VXNOTIFY_RECUPDATE, 0, kNotifyAll, static_cast<int32_t>(pos));
}

// Item fields: true when the record was changed and is to be rewritten.
bool SetItemField(short base, uint16_t id, void* item, const void* value)
{
    if (id == 0x0602) {
        const auto* text = static_cast<const char*>(value);
        if (!*text) Refuse(kMsgNoDesign, kItemMessages);
        PutText(item, A::Off::AR_Design, A::Len::AR_Design, text);
        return true;
    }
    if (id == 0x061A || id == 0x061B) {
        PutText(item, id == 0x061A ? A::Off::AR_Langue1 : A::Off::AR_Langue2, A::Len::AR_Langue1,
                static_cast<const char*>(value));
        return true;
    }
    if (id >= 0x800A && id <= 0x800E) {
        const auto k = static_cast<int16_t>(id - 0x800A);
        const auto* text = static_cast<const char*>(value);
        AddStatValue(base, static_cast<int16_t>(k + 1), text);
        PutText(item, A::Off::AR_Stat + static_cast<size_t>(k) * A::Len::AR_Stat, A::Len::AR_Stat, text);
        return true;
    }
    for (size_t i = 0; i < std::size(kItemShorts); ++i)
        if (kItemShorts[i] == id) {
            Put(item, kItemShortAt[i], Get<int16_t>(value, 0));
            return true;
        }
    return false;
}

// The parent's item: its position, for its bill-of-materials window.
uint32_t ItemPosition(short base, const char* reference)
{
    std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
    PutText(item.data(), A::Off::AR_Ref, A::Len::AR_Ref, reference);
    if (Access(base, VXACC_EQGREATER, CIAL::CIAR_REF::INDEX_NUMBER, item.data()) != 0) return 0;
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, A::FILE_NUMBER, &pos));
    return pos;
}

// A component may replace the one of a bill-of-materials line when it is
// an item without a first range, not the parent, and not yet a component
// of the parent. Refusals show their message and fail silently.
void CheckComponent(short base, const void* line, const char* component)
{
    SAVEDCONTEXT saved;
    std::vector<unsigned char> item(A::IMAGE_SIZE + 8, 0);
    PutText(item.data(), A::Off::AR_Ref, A::Len::AR_Ref, component);
    if (Access(base, VXACC_EQGREATER, CIAL::CIAR_REF::INDEX_NUMBER, item.data()) != 0 ||
        Get<int16_t>(item.data(), A::Off::AR_Gamme1) != 0)
        Fail(kSilent, 0);
    const char* parent = Text(line, NO::Off::AR_Ref);
    if (std::strcmp(parent, component) == 0) {
        MsgShow(nullptr, kMsgOwnComponent, kItemMessages);
        Fail(kSilent, 0);
    }
    std::vector<unsigned char> other(NO::IMAGE_SIZE + 8, 0);
    PutText(other.data(), NO::Off::AR_Ref, NO::Len::AR_Ref, parent);
    PutText(other.data(), NO::Off::NO_RefDet, NO::Len::NO_RefDet, component);
    Access(base, VXACC_EQGREATER, CIAL::CINO_REF::INDEX_NUMBER, other.data());
    if (VX_GetFI(base, NO::FILE_NUMBER) == 0 &&
        std::strcmp(Text(other.data(), NO::Off::AR_Ref), parent) == 0 &&
        std::strcmp(Text(other.data(), NO::Off::NO_RefDet), component) == 0) {
        MsgShow(nullptr, kMsgAlreadyComponent, kItemMessages);
        Fail(kSilent, 0);
    }
}

// A non-empty code of an accounting row must exist in the accounting
// base: a detail general account, a detail section of the items' plan, a
// tax code.
void CheckAccountingCode(uint16_t id, const char* text)
{
    if (!*text) return;
    const short cpta = ShellAccountingBase();
    if (cpta < 0) return;
    if (id == 0x8001) {
        using G = CPTA::CFCOMPTEG;
        std::vector<unsigned char> key(G::IMAGE_SIZE + 8, 0);
        PutText(key.data(), G::Off::CG_Num, G::Len::CG_Num, text);
        if (Access(cpta, VXACC_TESTKEY, CPTA::CICG_TYPE::INDEX_NUMBER, key.data()) != 0)
            Refuse(kMsgNoAccount, kLinkMessages, text);
        return;
    }
    if (id == 0x8002) {
        using S = CPTA::CFCOMPTEA;
        const unsigned char* params = CialParameterImage(1);
        const int16_t plan = params ? Get<int16_t>(params, 0) : 0; // P_ChpAnal
        if (plan == 0) Refuse(kMsgNoItemPlan, kLinkMessages);
        std::vector<unsigned char> key(S::IMAGE_SIZE + 8, 0);
        Put<int16_t>(key.data(), S::Off::N_Analytique, plan);
        PutText(key.data(), S::Off::CA_Num, S::Len::CA_Num, text);
        if (Access(cpta, VXACC_TESTKEY, CPTA::CICA_TYPE::INDEX_NUMBER, key.data()) != 0) {
            const unsigned char* plans = CptaParameterImage(1);
            const char* name = plans ? Text(plans, static_cast<size_t>(plan - 1) * 210) : "";
            ErrSetMessage(nullptr, kMsgNoSection, kLinkMessages, text, name);
            throw GXCore::FAILINFO(kMsgNoSection, kMsgNoSection);
        }
        return;
    }
    using T = CPTA::CFTAXE;
    std::vector<unsigned char> key(T::IMAGE_SIZE + 8, 0);
    PutText(key.data(), T::Off::TA_Code, T::Len::TA_Code, text);
    if (Access(cpta, VXACC_TESTKEY, CPTA::CITA_CODE::INDEX_NUMBER, key.data()) != 0)
        Refuse(kMsgNoTax, kLinkMessages, text);
}

// An account code of a family's or item's accounting row.
LRESULT WriteAccountingRow(SEARCHWRITEREQUEST& r, short base, uint32_t pos, size_t codes, bool item)
{
    const uint16_t id = r.fieldId;
    size_t at = 0, width = 0;
    if (id == 0x8001 || id == 0x8002) {
        at = codes + (id == 0x8001 ? kCompteG : kCompteA);
        width = 14;
    } else if (id >= 0x8086 && id <= 0x8088) {
        at = codes + kTaxe1 + (id - 0x8086u) * kTaxeWidth;
        width = kTaxeWidth;
    } else {
        return 0;
    }
    const auto* text = static_cast<const char*>(r.value);
    CheckAccountingCode(id, text);
    // A tax code fills its four bytes without an end.
    char* field = static_cast<char*>(r.record) + at;
    std::memset(field, 0, width);
    std::memcpy(field, text, strnlen(text, id >= 0x8086 ? width : width - 1));
    WinCloseAll(item ? kItemCard : kFamilyCard, FALSE);
    if (item)
        Check(ModifyArtCompta(r.record));
    else
        Check(VX_Acces(base, VXACC_REWRITE, r.fileNumber, r.record));
    unsigned short counter = 0;
    FailCbErr(VX_GetIndMod(base, r.fileNumber, &counter));
    Announce(base, r.fileNumber, pos, counter);
    return 0;
}

// A resource may replace the one of a routing line when it exists, is not
// of type 3, and no other line of the item's operation uses it.
void CheckResource(short base, const void* line, const char* code, uint32_t pos)
{
    using O = CIAL::CFARTCOMPO;
    using R = CIAL::CFRESSOURCEPROD;
    SAVEDCONTEXT saved;
    std::vector<unsigned char> resource(R::IMAGE_SIZE + 8, 0);
    PutText(resource.data(), R::Off::RP_Code, R::Len::RP_Code, code);
    if (Access(base, VXACC_EQGREATER, CIAL::CIRP_CODE::INDEX_NUMBER, resource.data()) != 0 ||
        Get<int16_t>(resource.data(), R::Off::RP_Type) == 3)
        Fail(kSilent, 0);
    std::vector<unsigned char> other(O::IMAGE_SIZE + 8, 0);
    PutText(other.data(), O::Off::AR_Ref, O::Len::AR_Ref, Text(line, O::Off::AR_Ref));
    PutText(other.data(), O::Off::AT_Operation, O::Len::AT_Operation, Text(line, O::Off::AT_Operation));
    PutText(other.data(), O::Off::RP_Code, O::Len::RP_Code, code);
    if (Access(base, VXACC_EQGREATER, CIAL::CIAT_REF::INDEX_NUMBER, other.data()) == 0) {
        uint32_t found = 0;
        FailCbErr(VX_GetRecordPos(base, O::FILE_NUMBER, &found));
        if (found != pos) {
            MsgShow(nullptr, kMsgAlreadyComponent, kItemMessages);
            Fail(kSilent, 0);
        }
    }
}

LRESULT WriteCommercial(SEARCHWRITEREQUEST& r, short base)
{
    const uint16_t id = r.fieldId;
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, r.fileNumber, &pos));
    if (r.fileNumber == A::FILE_NUMBER) {
        if (id >= kFreeFirst && id <= kFreeLast) {
            WriteFreeField(base, r.fileNumber, id, pos, r.value);
            CloseCard(kItemCard, pos);
            return 0;
        }
        if (!SetItemField(base, id, r.record, r.value)) return 0;
        CloseCard(kItemCard, pos);
        uint16_t counter = 0;
        Check(ModifyArticle(r.record, &counter));
        Announce(base, A::FILE_NUMBER, pos, counter);
        return 0;
    }
    if (r.fileNumber == CIAL::CFFAMCOMPTA::FILE_NUMBER)
        return WriteAccountingRow(r, base, pos, CIAL::CFFAMCOMPTA::Off::FCP_Compta, false);
    if (r.fileNumber == CIAL::CFARTCOMPTA::FILE_NUMBER)
        return WriteAccountingRow(r, base, pos, CIAL::CFARTCOMPTA::Off::ACP_Compta, true);
    if (r.fileNumber == CIAL::CFARTCOMPO::FILE_NUMBER && id == 0x6803) {
        using O = CIAL::CFARTCOMPO;
        const auto* text = static_cast<const char*>(r.value);
        if (!*text || std::strcmp(text, Text(r.record, O::Off::RP_Code)) == 0) return 0;
        CheckResource(base, r.record, text, pos);
        PutText(r.record, O::Off::RP_Code, O::Len::RP_Code, text);
        CloseCard(kBomWindow, ItemPosition(base, Text(r.record, O::Off::AR_Ref)));
        Check(ModifyArtCompo(r.record));
        unsigned short counter = 0;
        FailCbErr(VX_GetIndMod(base, O::FILE_NUMBER, &counter));
        Announce(base, O::FILE_NUMBER, pos, counter);
        return 0;
    }
    if (r.fileNumber == NO::FILE_NUMBER && id == 0x0E02) {
        const auto* text = static_cast<const char*>(r.value);
        if (!*text || std::strcmp(text, Text(r.record, NO::Off::NO_RefDet)) == 0) return 0;
        CheckComponent(base, r.record, text);
        PutText(r.record, NO::Off::NO_RefDet, NO::Len::NO_RefDet, text);
        Put<int32_t>(r.record, NO::Off::AG_No1, 0);
        Put<int32_t>(r.record, NO::Off::AG_No2, 0);
        CloseCard(kBomWindow, ItemPosition(base, Text(r.record, NO::Off::AR_Ref)));
        Check(ModifyNomenclat(r.record));
        unsigned short counter = 0;
        FailCbErr(VX_GetIndMod(base, NO::FILE_NUMBER, &counter));
        Announce(base, NO::FILE_NUMBER, pos, counter);
        return 0;
    }
    return 0;
}

} // namespace

LRESULT HostWriteField(SEARCHWRITEREQUEST& r)
{
    if (!r.record || !r.value) return 0;
    const short commercial = ShellCommercialBase();
    if (commercial >= 0 && r.base == commercial) return WriteCommercial(r, commercial);
    const short accounting = ShellAccountingBase();
    if (accounting >= 0 && r.base == accounting) return HostWriteAccountingField(r, accounting);
    return 0;
}
