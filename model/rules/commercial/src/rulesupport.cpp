#include "cialrules/rulesupport.h"

#include "gxtk/text/dates.h"
#include "gxtk/text/textcheck.h"

namespace CialRules {

void Refuse(REFUSAL how, unsigned short field)
{
    const short id = static_cast<short>(field);
    switch (how) {
    case FIELD:
        FailCoherFieldErr(GXCore::VXERR_COHER, id, nullptr);
        break;
    case FIELDMSG:
        FailFieldMsg(nullptr, GXCore::VXERR_COHER, MSGTABLE_CIAL, id);
    case PLAIN:
        FailMsg(nullptr, GXCore::VXERR_COHER, MSGTABLE_CIAL);
    }
    GXCore::ThrowFail(GXCore::VXERR_COHER); // not reached: every form raises
}

void CheckRange(long value, long low, long high, REFUSAL how, unsigned short field)
{
    if (value < low || value > high) Refuse(how, field);
}

void CheckMaxLength(const char* text, size_t max, REFUSAL how, unsigned short field)
{
    if (std::strlen(text) > max) Refuse(how, field);
}

void CheckCodeRef(const char* text, size_t max, REFUSAL how, unsigned short field)
{
    if (std::strlen(text) > max || !StrIsCodeChars(text)) Refuse(how, field);
}

void CheckAlnumText(const char* text, size_t max, REFUSAL how, unsigned short field)
{
    if (std::strlen(text) > max || !StrIsAlnum(text)) Refuse(how, field);
}

void CheckAccountForm(const char* text, REFUSAL how, unsigned short field)
{
    if (*text && !StrIsDigitPrefixCode(text)) Refuse(how, field);
}

void CheckDate(unsigned short date, bool orZero, REFUSAL how, unsigned short field)
{
    if (date == 0 ? !orZero : !DateIsValid(date)) Refuse(how, field);
}

void CheckNotZero(long value, REFUSAL how, unsigned short field)
{
    if (value == 0) Refuse(how, field);
}

void CheckNonEmpty(const char* text, REFUSAL how, unsigned short field)
{
    if (!*text) Refuse(how, field);
}

} // namespace CialRules
