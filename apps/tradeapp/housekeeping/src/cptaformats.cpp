// The currencies' display pictures taken over from the accounting file's
// P_DEVISE: the display currency's for the amounts of the edit fields, and
// each currency's for the picture classes.
#include <cstring>

#include "cialrules/cialdatabase.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/numformat.h"
#include "tradehk/cptadatabase.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"

namespace {

constexpr size_t kFormatOffset = 40;       // D_Format in a P_DEVISE entry
constexpr size_t kDisplayCurrencyAt = 100; // the display currency's number in P_DOSSIERCIAL

} // namespace

int CptaApplyDisplayCurrencyFormat(const unsigned char* dossierCial, const unsigned char* devises) noexcept
{
    if (!dossierCial || !devises || !CommercialDatabase().IsOpen()) return 0;
    int16_t currency = 0;
    std::memcpy(&currency, dossierCial + kDisplayCurrencyAt, sizeof currency);
    if (currency < 1 || currency > CPTA_CURRENCY_COUNT) return 0;
    const char* picture =
        reinterpret_cast<const char*>(devises + (currency - 1) * CPTA_CURRENCY_SIZE + kFormatOffset);
    std::strncpy(DisplayCurrencyPicture, picture, SESSION_PICTURE_SIZE);
    DisplayCurrencyPicture[SESSION_PICTURE_SIZE] = 0;
    DisplayCurrencyDecimals = static_cast<short>(PictureGetDecimals(DisplayCurrencyPicture));
    EditSetDecimalsClass1(DisplayCurrencyDecimals);
    return 1;
}

void CptaCacheCurrencyFormats(const unsigned char* devises) noexcept
{
    // The cache's own pictures follow DeviseTable; another table is the
    // caller's to take over.
    if (devises == DeviseTable) CacheCurrencyFormats();
}
