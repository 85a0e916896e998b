#include "tradestate/session.h"

#include <cstring>

#include "cial/p_dossiercial.h"
#include "gxtk/text/numformat.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

char LoggedUserName[SESSION_NAME_SIZE] = {};
char QuantityPicture[SESSION_PICTURE_SIZE + 1] = {};
short QuantityDecimals = 0;
char PricePicture[SESSION_PICTURE_SIZE + 1] = {};
short PriceDecimals = 0;
char AmountPicture[SESSION_PICTURE_SIZE + 1] = {};
char DisplayCurrencyPicture[SESSION_PICTURE_SIZE + 1] = {};
short DisplayCurrencyDecimals = 0;
int32_t SecondCurrencyDisplay = 0;
int32_t& EquivDisplayFlag = SecondCurrencyDisplay;
short CptaFunctionRights[3] = {};
unsigned char DocWorkBlockA[96] = {};
unsigned char DocWorkBlockB[468] = {};

namespace {

void CopyPicture(char* to, const unsigned char* from)
{
    std::memcpy(to, from, SESSION_PICTURE_SIZE);
    to[SESSION_PICTURE_SIZE] = 0;
}

} // namespace

void TakeOverCommercialPictures() noexcept
{
    using D = CIAL::CPDOSSIERCIAL;
    CopyPicture(QuantityPicture, DossierCialTable + D::Off::D_FormatQte);
    QuantityDecimals = short(PictureGetDecimals(QuantityPicture));
    CopyPicture(PricePicture, DossierCialTable + D::Off::D_FormatPrix);
    PriceDecimals = short(PictureGetDecimals(PricePicture));
    SetStdPicture(8, QuantityPicture);
    SetStdPicture(50, PricePicture);
}

void ApplyDisplayCurrencyFormat() noexcept
{
    short currency;
    std::memcpy(&currency, DossierCialTable + CIAL::CPDOSSIERCIAL::Off::N_DeviseCompte, sizeof currency);
    if (!DeviseEntry(currency)) return;
    std::strcpy(DisplayCurrencyPicture, CurrencyPictures[currency - 1]);
    DisplayCurrencyDecimals = CurrencyDecimals[currency - 1];
    SetStdPicture(kValueAmount, DisplayCurrencyPicture);
}

void SetStdPicture(short kind, const char* picture) noexcept
{
    char* entry = NumStdPicture(kind);
    if (!entry) return;
    std::strncpy(entry, picture, kPictureSize - 1);
    entry[kPictureSize - 1] = 0;
}
