// The length rules of account numbers, their completion to the company's
// length and the search of the general account by shared prefix.
#include <cstring>

#include "bizutil/nearestaccount.h"
#include "bizutil/textops.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"

using namespace CPTA;
using CialRules::VracOf;

namespace {

constexpr size_t kAccountMax = 13;

const CPDOSSIER& Dossier(CCPTADATABASE& db)
{
    return VracOf<CPDOSSIER>(db);
}

// The rule of general-account numbers with the length L (0 = free).
bool LengthFits(size_t n, short L, short shorterAllowed)
{
    if (L != 0) return n == static_cast<size_t>(L) || (shorterAllowed && n <= static_cast<size_t>(L));
    return n >= 3 || shorterAllowed;
}

} // namespace

short CCPTADATABASEAPPL::CheckCompteGNumber(const char* number, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    const CPDOSSIER& dossier = Dossier(*this);
    if (n > kAccountMax || !LengthFits(n, dossier.GetD_LgCg(), shorterAllowed)) return 27705;
    return dossier.GetD_Edi() != 0 && n > 12 ? 27706 : 0;
}

short CCPTADATABASEAPPL::CheckCompteRNumber(const char* number, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    if (n > kAccountMax || !LengthFits(n, Dossier(*this).GetD_LgCg(), shorterAllowed)) return 27789;
    return 0;
}

short CCPTADATABASEAPPL::CheckCompteANumber(const char* number, short plan, short shorterAllowed)
{
    const size_t n = std::strlen(number);
    if (n == 0) return 0;
    if (n > kAccountMax) return 27786;
    const CPANALYTIQUE& plans = VracOf<CPANALYTIQUE>(*this);
    size_t sum = 0;
    for (short level = 0; level < 6; ++level) sum += plans.GetA_Lg(static_cast<short>(plan - 1), level);
    bool valid;
    if (sum != 0)
        valid = shorterAllowed || (n == sum && n >= 3);
    else
        valid = LengthFits(n, Dossier(*this).GetD_LgAn(), shorterAllowed);
    return valid ? 0 : 27786;
}

void CCPTADATABASEAPPL::FormatAccountNumber(short kind, char* number, const char* prefix)
{
    try {
        const CPDOSSIER& dossier = Dossier(*this);
        const short L = kind == KIND_COMPTEA ? dossier.GetD_LgAn() : dossier.GetD_LgCg();
        const size_t target = L != 0 ? static_cast<size_t>(L) : kAccountMax;
        char text[64] = {};
        std::strncpy(text, prefix ? prefix : "", 32);
        std::strncat(text, number, 31);
        if (L != 0 && text[0] && std::strlen(text) < static_cast<size_t>(L)) StrPadZeros(text, L);
        text[target] = 0;
        std::strcpy(number, text);
        if (kind == KIND_COMPTEG) {
            for (int i = 0; i < 3 && number[i]; ++i) {
                if (number[i] < '0' || number[i] > '9') {
                    number[0] = 0;
                    break;
                }
            }
        }
    } catch (...) {
        // The number stays as the caller gave it.
    }
}

int CCPTADATABASEAPPL::FindCompteGByPrefix(const char* number, CFCOMPTEG& record)
{
    record.Initialize();
    char image[CFCOMPTEG::IMAGE_SIZE];
    const short result = FindNearestCompteG(GetRef(), number, image);
    if (result == 0) record.CopyImageFrom(image);
    return result;
}
