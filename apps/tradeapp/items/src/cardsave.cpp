// The item card's header stored: a stored item rewritten, a new one built
// with its family's defaults, inserted, locked by the card and given its
// family's rows. The checks refuse before anything is locked or written.
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/familydefaults.h"
#include "tradeitems/itempage.h"
#include "tradeitems/ranges.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using FA = CIAL::CFFAMILLE;

namespace {

constexpr short MODE_EXACT = 1, INDEX_IFA_CODE = 7;
constexpr short LOCK_EXCLUSIVE_GROUP = 1, LOCK_SHARED = 0;
constexpr short NOTICE_INSERTED = 4, NOTICE_MODIFIED = 5, SCOPE_ALL_STATIONS = 3;
constexpr short SILENT = 1;
constexpr int16_t COMPONENTS_WINDOW = 9420;
constexpr short FREE_FIELDS_TABLE = 27899;

void Refusal(HWND card, int16_t focus, short message, const char* argument = nullptr)
{
    MsgShow(nullptr, message, ITEM_TABLE, argument);
    DlgSelectAll(card, focus);
}

// Both groups of the save, released in the same order on every way out.
class SAVELOCKS {
public:
    SAVELOCKS()
    {
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE_GROUP, 11, 15, 14, 17, -1));
        m_first = true;
        FailCbErr(LockFiles(Base(), LOCK_SHARED, 4, 5, 6, 8, -1));
        m_second = true;
    }
    ~SAVELOCKS()
    {
        if (m_first) UnlockFiles(Base(), LOCK_EXCLUSIVE_GROUP, 11, 15, 14, 17, -1);
        if (m_second) UnlockFiles(Base(), LOCK_SHARED, 4, 5, 6, 8, -1);
    }
    SAVELOCKS(const SAVELOCKS&) = delete;
    SAVELOCKS& operator=(const SAVELOCKS&) = delete;

private:
    bool m_first = false, m_second = false;
};

void SaveStored(HWND card, ITEMWINDATA& data)
{
    if (!CheckItemFamilyGiven(card) || !CheckItemFamilyExists(card)) Fail(SILENT, SILENT);
    CheckItemCoefficient(card);
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
    const double formerPrice = Get<double>(item, A::Off::AR_PrixAch);
    const short formerNomencl = Get<short>(item, A::Off::AR_Nomencl);
    ItemCardToRecord(card, item);
    uint16_t counter = 0;
    Check(ModifyArticle(item, &counter));
    if (RealCompare(Get<double>(item, A::Off::AR_PrixAch), formerPrice) != 0)
        FollowEnumRefPurchasePrice(item, formerPrice, 0);
    Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_MODIFIED, static_cast<short>(counter), SCOPE_ALL_STATIONS,
                    static_cast<int32_t>(data.position)));
    DlgSetModified(card, 0, 0);
    if (Get<short>(item, A::Off::AR_Nomencl) != formerNomencl)
        if (HWND components = WinFindChild(COMPONENTS_WINDOW, 4, &data.position)) WinClose(components);
}

void SaveNew(HWND card, ITEMWINDATA& data)
{
    if (!CheckItemFamilyGiven(card) || !CheckItemRefFree(card) || !CheckItemFamilyExists(card))
        Fail(SILENT, SILENT);
    CheckItemCoefficient(card);
    unsigned char item[A::IMAGE_SIZE] = {};
    ItemCardToRecord(card, item);
    unsigned char family[FA::IMAGE_SIZE] = {};
    ApplyFamilleByCode(item, family);
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    std::memcpy(item + A::Off::AR_DateCreation, &today, sizeof today);
    std::memcpy(item + A::Off::AR_DateModif, &today, sizeof today);
    const double one = 1.0;
    std::memcpy(item + A::Off::AR_QteComp, &one, sizeof one);
    std::memcpy(item + A::Off::AR_QteOperatoire, &one, sizeof one);
    ArticleShowDates(card, today, today);
    Check(InsertArticle(item));
    EnableWindow(DlgGetItem(card, 4459), FALSE);
    EnableWindow(DlgGetItem(card, 4460), FALSE);
    DlgSetModified(card, 0, 0);
    Check(VX_GetRecordPos(Base(), FILE_ARTICLE, &data.position));
    ItemWinStore(card, data);
    Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_INSERTED, 0, SCOPE_ALL_STATIONS,
                    static_cast<int32_t>(data.position)));
    Check(LockRecordAt(Base(), FILE_ARTICLE, data.lock, data.position));
    char reference[A::Len::AR_Ref + 1] = {}, code[FA::Len::FA_CodeFamille + 1] = {};
    std::memcpy(reference, item + A::Off::AR_Ref, A::Len::AR_Ref);
    std::memcpy(code, family + FA::Off::FA_CodeFamille, FA::Len::FA_CodeFamille);
    CopyFamilleSubFiles(reference, code);
    if (data.opener) {
        if (IsWindow(data.opener)) {
            DlgSetText(data.opener, data.openerControl, reference);
            DlgSelectAll(data.opener, data.openerControl);
        }
        data.opener = nullptr;
        data.openerControl = 0;
        ItemWinStore(card, data);
    }
    if (const short code2 = VX_AuxDataEvaluate(Base(), FILE_ARTICLE, data.position))
        MsgShow(nullptr, code2, FREE_FIELDS_TABLE);
}

} // namespace

short CheckItemRefAndDesign(HWND card)
{
    if (CardText(card, 4460).empty()) return Refusal(card, 4460, 4422), 1;
    if (CardText(card, 4462).empty()) return Refusal(card, 4462, 4423), 1;
    return 0;
}

short CheckItemFamilyGiven(HWND card)
{
    if (CardText(card, 4464).empty()) return Refusal(card, 4464, 4407), 0;
    return 1;
}

short CheckItemRefFree(HWND card)
{
    const std::string reference = CardText(card, 4460);
    if (reference.empty()) return 1;
    unsigned char item[A::IMAGE_SIZE] = {};
    std::memcpy(item + A::Off::AR_Ref, reference.c_str(), strnlen(reference.c_str(), A::Len::AR_Ref - 1));
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IAR_REF, item) == 0)
        return Refusal(card, 4460, 4405, reference.c_str()), 0;
    return 1;
}

short CheckItemFamilyExists(HWND card)
{
    const std::string code = CardText(card, 4464);
    unsigned char family[FA::IMAGE_SIZE] = {};
    std::memcpy(family + FA::Off::FA_CodeFamille, code.c_str(),
                strnlen(code.c_str(), FA::Len::FA_CodeFamille - 1));
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IFA_CODE, family) != 0 ||
        Get<short>(family, FA::Off::FA_Type) != 0)
        return Refusal(card, 4464, 4406, code.c_str()), 0;
    return 1;
}

void CheckItemCoefficient(HWND card)
{
    const double coefficient = DlgGetReal(card, 4469, 4);
    if (RealCompare(coefficient, 1.0) < 0 && RealCompare(coefficient, 0) != 0)
        MsgShow(nullptr, 4424, ITEM_TABLE);
}

short SaveItemCard(HWND card) noexcept
{
    if (CardText(card, 4460).empty()) return 0;
    if (CheckItemRefAndDesign(card)) return 1;
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data) || !data.lock || !DlgIsModified(card, 0)) return 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SAVELOCKS locks;
        if (data.position)
            SaveStored(card, data);
        else
            SaveNew(card, data);
    });
    if (!fail.GetErreur()) return 0;
    // The next attempt stores the header again; a refusal showed its message.
    DlgSetModified(card, 0, 1);
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 1;
}
