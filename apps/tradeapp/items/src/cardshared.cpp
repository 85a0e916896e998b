// What the item card's files share: its data block, its texts and its item.
#include <algorithm>
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/p_preferences.h"
#include "gxcore/failinfo.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "storeengine.h"
#include "tradestate/cialcache.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr uint16_t FN_CARD = 4865;

} // namespace

ITEMWINDATA CardData(HWND card)
{
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

std::string CardText(HWND card, int16_t id)
{
    char text[4096] = {};
    DlgGetText(card, id, text);
    return text;
}

void CardEnable(HWND card, std::initializer_list<int16_t> ids, bool on)
{
    for (int16_t id : ids) EnableWindow(DlgGetItem(card, id), on);
}

bool CardWritable(const ITEMWINDATA& data)
{
    return ProtCanWrite(FN_CARD) && data.lock;
}

void CardReadItem(const ITEMWINDATA& data, unsigned char* item)
{
    std::memset(item, 0, A::IMAGE_SIZE);
    if (data.position)
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
    else if (PreferencesTable)
        std::memcpy(item + A::Off::AR_PrixTTC, PreferencesTable + CIAL::CPPREFERENCES::Off::PR_PrixTTC, 2);
}

std::string ImageText(const void* image, size_t at, size_t width)
{
    const char* text = static_cast<const char*>(image) + at;
    return std::string(text, strnlen(text, width));
}

void PutImageText(void* image, size_t at, size_t width, const std::string& text)
{
    auto* field = static_cast<unsigned char*>(image) + at;
    std::memset(field, 0, width);
    std::memcpy(field, text.c_str(), std::min(text.size(), width - 1));
}
