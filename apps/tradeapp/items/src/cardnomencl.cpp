// The nomenclature type of the item on its card: refused while the item has
// component rows, for a stock-followed item when the type is 2 or 3, and
// when a composite of a conflicting type uses the item. The type itself is
// stored by the next save of the card.
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/ranges.h"
#include "tradeitems/removal.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t NOMENCL = 4446, RANGE1_LABEL = 4490, RANGE1 = 4472, PACKAGING = 4474, COMPONENTS = 4499;
constexpr short MSG_STOCK_FOLLOWED = 4457, MSG_CONFLICT = 4458;
constexpr uint16_t FN_COMPONENTS = 33556;
constexpr short SILENT = 1;

bool StartsWith(const unsigned char* row, const char* reference)
{
    return std::strncmp(reinterpret_cast<const char*>(row), reference, 20) == 0;
}

// A first row of the item in a file whose index begins with AR_Ref.
bool HasRowOf(short file, short index, const char* reference)
{
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row, reference, strnlen(reference, 19));
    Check(VX_Acces(Base(), 12, index, row));
    return VX_GetFI(Base(), file) == 0 && StartsWith(row, reference);
}

} // namespace

bool ArticleHasComponentRows(const char* reference)
{
    constexpr short FILE_NOMENCLAT = 20, INDEX_INO_REF = 63, FILE_ARTCOMPO = 66, INDEX_IAT_ORDRE = 253;
    return HasRowOf(FILE_NOMENCLAT, INDEX_INO_REF, reference) ||
           HasRowOf(FILE_ARTCOMPO, INDEX_IAT_ORDRE, reference);
}

LRESULT ArticleCardOnNomenclType(HWND card, long previous) noexcept
{
    const long type = PopGetCur(DlgGetItem(card, NOMENCL));
    if (type == previous) return 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        if (!ItemWinData(card, &data) || !data.position) Fail(SILENT, SILENT);
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const char* reference = reinterpret_cast<const char*>(item + A::Off::AR_Ref);
        if (ArticleHasComponentRows(reference)) {
            EnableWindow(DlgGetItem(card, NOMENCL), FALSE);
            Fail(SILENT, SILENT);
        }
        if ((type == 2 || type == 3) && Get<short>(item, A::Off::AR_SuiviStock) != 0)
            Fail(MSG_STOCK_FOLLOWED, MSG_STOCK_FOLLOWED);
        if (type >= 2 && type <= 4) {
            char composite[21] = {};
            if (FindCompositeUsingItem(reference, type == 4, composite)) {
                MsgShow(nullptr, MSG_CONFLICT, ITEM_TABLE, reference, composite);
                Fail(SILENT, SILENT);
            }
        }
        bool ranges = false;
        if (type == 0) {
            const short follow = Get<short>(item, A::Off::AR_SuiviStock);
            ranges = ArticleIsUnused(reference) && !Get<short>(item, A::Off::AR_VteDebit) &&
                     PopGetCur(DlgGetItem(card, PACKAGING)) <= 0 && follow != 1 && follow != 5;
        }
        EnableWindow(DlgGetItem(card, RANGE1), ranges);
        EnableWindow(DlgGetItem(card, RANGE1_LABEL), ranges);
        EnableWindow(DlgGetItem(card, COMPONENTS), type != 0 && ProtCanRead(FN_COMPONENTS));
    });
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    // The pop does not keep the refused choice.
    PopSetCur(DlgGetItem(card, NOMENCL), previous);
    return 1;
}
