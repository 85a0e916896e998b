#include "tradebiz/typedshortcuts.h"

#include <cstring>
#include <vector>

#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "gxcore/failinfo.h"
#include "gxtk/window/dlgctrl.h"
#include "showfail.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr size_t SHORTCUT_LENGTH = 6;

// The record whose shortcut is exactly the typed text (cut to 6
// characters); false when none.
bool FindByShortcut(short base, short index, size_t size, size_t at, const char* text,
                    std::vector<unsigned char>& image)
{
    image.assign(size, 0);
    std::strncpy(reinterpret_cast<char*>(image.data()) + at, text, SHORTCUT_LENGTH);
    const short status = VX_Acces(base, VXACC_EQGREATER, index, image.data());
    FailCbErr(status);
    return status == 0;
}

void Replace(HWND window, short id, const char* text)
{
    if (text) DlgSetText(window, id, text);
    DlgSelectAll(window, id);
    DlgSetModified(window, id, 1);
}

void ExpandComptet(HWND window, const char* text, short id, short type, short choice)
{
    using T = CPTA::CFCOMPTET;
    if (DlgGetFocusId(window) != id) return;
    try {
        std::vector<unsigned char> image;
        if (!FindByShortcut(AccountingDbHandle, CPTA::CICT_RACC::INDEX_NUMBER, T::IMAGE_SIZE,
                            T::Off::CT_Raccourci, text, image))
            return;
        short found;
        std::memcpy(&found, image.data() + T::Off::CT_Type, sizeof found);
        if (found != type) return;
        const char* record = reinterpret_cast<const char*>(image.data());
        const char* chosen = choice == 0   ? record + T::Off::CT_Num
                             : choice == 1 ? record + T::Off::CT_Intitule
                             : choice == 2 ? record + T::Off::CT_CodePostal
                                           : nullptr;
        Replace(window, id, chosen);
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
    }
}

void ExpandArticle(HWND window, const char* text, short id, short designation)
{
    using A = CIAL::CFARTICLE;
    if (DlgGetFocusId(window) != id) return;
    try {
        std::vector<unsigned char> image;
        if (!FindByShortcut(CommercialDbHandle, CIAL::CIAR_RACC::INDEX_NUMBER, A::IMAGE_SIZE,
                            A::Off::AR_Raccourci, text, image))
            return;
        const char* record = reinterpret_cast<const char*>(image.data());
        Replace(window, id, record + (designation ? A::Off::AR_Design : A::Off::AR_Ref));
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
    }
}

} // namespace

void ExpandComptetShortcut(HWND window, const char* text, short id, short type)
{
    ExpandComptet(window, text, id, type, 0);
}

void ExpandComptetShortcutEx(HWND window, const char* text, short id, short type, short choice)
{
    ExpandComptet(window, text, id, type, choice);
}

void ExpandArticleShortcut(HWND window, const char* text, short id)
{
    ExpandArticle(window, text, id, 0);
}

void ExpandArticleShortcutAlt(HWND window, const char* text, short id, short designation)
{
    ExpandArticle(window, text, id, designation);
}
