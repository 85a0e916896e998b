#include "tradebiz/idnumbers.h"

#include <cstring>

#include "cpta/f_pays.h"
#include "cpta/f_pays_indexes.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/window/busy.h"
#include "tradebiz/acctcodes.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

using P = CPTA::CFPAYS;

constexpr short kMsgIdentifiant = 2378;
constexpr short kMsgSiret = 2379;
constexpr short kCancelled = -2602;
constexpr short kTickPeriod = 100;

// True and the country's code (5 bytes) when a country has exactly that
// name.
bool CountryCode(const char* name, char* code)
{
    const short base = AccountingBase();
    unsigned char image[P::IMAGE_SIZE] = {};
    PutText(image, P::Off::PA_Intitule, P::Len::PA_Intitule, name);
    const short status = VX_Acces(base, VXACC_EQGREATER, CPTA::CIPA_INTITULE::INDEX_NUMBER, image);
    FailCbErr(status);
    if (status != 0) return false;
    std::memset(code, 0, P::Len::PA_Code + 1);
    std::memcpy(code, image + P::Off::PA_Code, P::Len::PA_Code);
    return true;
}

bool IsCountryOfList(const char* code, unsigned short item)
{
    char listed[kResTextSize];
    ResGetIndString(nullptr, kCountryCodeList, item, listed);
    return std::strcmp(code, listed) == 0;
}

// An invalid number stays only when the user does not answer No.
void Question(short message)
{
    if (MsgShow(nullptr, message, kCptaMsgTable) == IDNO) Fail(1, 0);
}

} // namespace

short CheckSiretByCountry(const char* siret, const char* country)
{
    char code[P::Len::PA_Code + 1];
    if (!CountryCode(country, code)) return 0;
    if (!*siret || !IsCountryOfList(code, 2)) return 0;
    const size_t n = std::strlen(siret);
    const bool valid = (n == 9 || n == 14) && SiretIsValid(siret) == 0;
    if (!valid) Question(kMsgSiret);
    return 0;
}

short CheckPaysCode(short, const char* number, const char* country)
{
    if (!*country) return 0;
    char code[P::Len::PA_Code + 1];
    if (!CountryCode(country, code) || !IsCountryOfList(code, 4)) return 0;
    if (NifIsValid(number) != 0) Question(kMsgIdentifiant);
    return 0;
}

void ProcessingTick(short* counter)
{
    if (++*counter < kTickPeriod) return;
    *counter = 0;
    if (BusyPoll()) Fail(kCancelled, kCancelled);
}
