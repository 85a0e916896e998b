#include "tradestate/session.h"

#include <cstring>

#include "cial/p_dossiercial.h"
#include "gxtk/text/numformat.h"
#include "tradestate/cialcache.h"

char LoggedUserName[SESSION_NAME_SIZE] = {};
char QuantityPicture[SESSION_PICTURE_SIZE + 1] = {};
short QuantityDecimals = 0;
char PricePicture[SESSION_PICTURE_SIZE + 1] = {};
short PriceDecimals = 0;
char AmountPicture[SESSION_PICTURE_SIZE + 1] = {};
char DisplayCurrencyPicture[SESSION_PICTURE_SIZE + 1] = {};
short DisplayCurrencyDecimals = 0;
int32_t SecondCurrencyDisplay = 0;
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
}
