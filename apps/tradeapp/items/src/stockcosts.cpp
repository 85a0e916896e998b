// The approach costs of the stock page: three slots of the item, each a
// name and a cascade of up to three values, edited in the page's data block
// and stored into the item with the page.
#include <algorithm>
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/pop.h"
#include "gxtk/window/dlgctrl.h"
#include "itemstock_internal.h"
#include "storeengine.h"
#include "tradebiz/remises.h"
#include "tradeitems/itempage.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t FRAIS_NAME = 4602, FRAIS_SLOT = 4603, FRAIS_VALUES = 4604;
constexpr size_t FRAIS_NAME_LEN = 22;
constexpr short REMISE_TABLE = 2001, BAD_REMISE = 2069;

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    return data;
}

std::string Text(HWND page, int16_t id)
{
    char text[256] = {};
    DlgGetText(page, id, text);
    return text;
}

// The approach-cost slot of the data block, as text and name.
std::string SlotName(const ITEMWINDATA& data, long slot)
{
    char name[FRAIS_NAME_LEN + 1] = {};
    std::memcpy(name, data.fraisSlots[slot], FRAIS_NAME_LEN);
    return name;
}

std::string SlotText(const ITEMWINDATA& data, long slot)
{
    RemiseTriple triple{};
    std::memcpy(&triple, data.fraisSlots[slot] + FRAIS_NAME_LEN, sizeof triple);
    char text[64] = {};
    FormatRemises(&triple, text, 0, 0);
    return text;
}

void ParseSlot(ITEMWINDATA& data, long slot, std::string text)
{
    RemiseTriple triple{};
    ParseRemises(&triple, text.data(), 0);
    std::memcpy(data.fraisSlots[slot] + FRAIS_NAME_LEN, &triple, sizeof triple);
}

} // namespace

void ArticleStockShowSlots(HWND page, const void* item) noexcept
{
    ITEMWINDATA data = Data(page);
    std::memcpy(data.fraisSlots, static_cast<const unsigned char*>(item) + A::Off::AR_Frais,
                sizeof data.fraisSlots);
    data.fraisSlot = 0;
    ItemWinStore(page, data);
    HWND slots = DlgGetItem(page, FRAIS_SLOT);
    PopResetItems(slots);
    for (long i = 0; i < 3; ++i)
        PopInsertItem(slots, i, 0, SlotName(data, i).c_str(), static_cast<int16_t>(i));
    PopSetCur(slots, 0);
    DlgSetText(page, FRAIS_VALUES, SlotText(data, 0).c_str());
    DlgSetText(page, FRAIS_NAME, SlotName(data, 0).c_str());
}

void ArticleStockShowSlotValues(HWND page) noexcept
{
    const ITEMWINDATA data = Data(page);
    DlgSetText(page, FRAIS_VALUES, SlotText(data, data.fraisSlot).c_str());
}

LRESULT ArticleStockSlotChosen(HWND page, long chosen, long former) noexcept
{
    std::string text = Text(page, FRAIS_VALUES);
    if (!CheckRemiseText(text.c_str(), 0)) {
        PopSetCur(DlgGetItem(page, FRAIS_SLOT), former);
        DlgSelectAll(page, FRAIS_VALUES);
        MsgShow(nullptr, BAD_REMISE, REMISE_TABLE);
        return 1;
    }
    ITEMWINDATA data = Data(page);
    if (former >= 0 && former < 3) ParseSlot(data, former, text);
    data.fraisSlot = static_cast<int16_t>(chosen >= 0 && chosen < 3 ? chosen : 0);
    ItemWinStore(page, data);
    DlgSetText(page, FRAIS_NAME, SlotName(data, data.fraisSlot).c_str());
    DlgSetText(page, FRAIS_VALUES, SlotText(data, data.fraisSlot).c_str());
    DlgSelectAll(page, FRAIS_VALUES);
    DlgSetModified(page, FRAIS_SLOT, 1);
    return 0;
}

void ArticleStockSlotNamed(HWND page) noexcept
{
    ITEMWINDATA data = Data(page);
    const std::string name = Text(page, FRAIS_NAME);
    std::memset(data.fraisSlots[data.fraisSlot], 0, FRAIS_NAME_LEN);
    std::memcpy(data.fraisSlots[data.fraisSlot], name.c_str(), std::min(name.size(), FRAIS_NAME_LEN - 1));
    ItemWinStore(page, data);
    PopSetItem(DlgGetItem(page, FRAIS_SLOT), data.fraisSlot, 0, name.c_str(), data.fraisSlot);
}

LRESULT ArticleStockSlotValidate(HWND page) noexcept
{
    const std::string text = Text(page, FRAIS_VALUES);
    if (!CheckRemiseText(text.c_str(), 0)) {
        DlgSelectAll(page, FRAIS_VALUES);
        MsgShow(nullptr, BAD_REMISE, REMISE_TABLE);
        return 1;
    }
    ITEMWINDATA data = Data(page);
    ParseSlot(data, data.fraisSlot, text);
    ItemWinStore(page, data);
    return 0;
}
