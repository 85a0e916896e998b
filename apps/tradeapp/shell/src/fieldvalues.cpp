// The values of the fields the application keeps (SREQ_GETVALUE): item
// statistics, accounting rows of families and items, third parties' coded
// fields and statistics, and the free fields of both bases.
#include <algorithm>
#include <cstring>

#include "cial/f_artcompta.h"
#include "cial/f_article.h"
#include "cial/f_famcompta.h"
#include "cial/f_represent.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "freedata.h"
#include "hookrec.h"
#include "tradebiz/records.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"

using namespace hookrec;

namespace {

constexpr uint16_t kFreeFirst = 0x8044, kFreeLast = 0x8083;
constexpr int16_t kTypeShort = 1, kTypeReal = 7, kTypeText = 9;
constexpr uint16_t kAuxAmount = 20;
// What a free field beyond the file's count answers.
constexpr int16_t kMissingFreeLength = 35;
// The length of a representative's name as a value.
constexpr int16_t kRepresentNameLength = 35;
// Offsets in ComptaCodes of the accounting rows.
constexpr size_t kCompteG = 0, kCompteA = 14, kTaxe1 = 28;

void AnswerText(SEARCHGETVALUEREQUEST& r, const char* text, int16_t length)
{
    std::memset(r.value, 0, kSearchValueSize);
    CopyText(static_cast<char*>(r.value), static_cast<size_t>(length), text);
    r.type = kTypeText;
    r.length = length;
}

void AnswerShort(SEARCHGETVALUEREQUEST& r, int16_t v)
{
    std::memset(r.value, 0, kSearchValueSize);
    std::memcpy(r.value, &v, sizeof v);
    r.type = kTypeShort;
    r.length = 4;
}

// Free field (identifier - 0x8044); read false gives zeros (total accounts).
LRESULT AnswerFreeField(SEARCHGETVALUEREQUEST& r, short base, bool read)
{
    const short k = static_cast<short>(r.fieldId - kFreeFirst);
    std::memset(r.value, 0, kSearchValueSize);
    FREEDATA d = FreeDataShape(base, r.fileNumber);
    if (k >= d.count) {
        r.type = kTypeText;
        r.length = kMissingFreeLength;
        return 1;
    }
    const VodexCore::tagDEFAUXFIELD field = d.Describe(base, r.fileNumber, k);
    r.type = static_cast<int16_t>(field.nType);
    r.length = static_cast<int16_t>(field.nLen);
    if (!read || d.length == 0) return 1;
    d = ReadFreeData(base, r.fileNumber, r.pos);
    std::vector<unsigned char> value(std::max<size_t>(field.nLen, kSearchValueSize) + 8, 0);
    d.Extract(base, r.fileNumber, k, value.data());
    if (field.nType == kAuxAmount) {
        double amount = 0;
        std::memcpy(&amount, value.data(), sizeof amount);
        amount = FreeAmountToDisplay(r.dbKind == SEARCH_DB_ACCOUNTING, amount);
        std::memcpy(value.data(), &amount, sizeof amount);
    }
    std::memcpy(r.value, value.data(), std::min<size_t>(field.nLen, kSearchValueSize));
    return 1;
}

bool IsFree(uint16_t id) noexcept
{
    return id >= kFreeFirst && id <= kFreeLast;
}

// The account fields of an accounting row whose codes start at codes.
LRESULT AnswerAccountingRow(SEARCHGETVALUEREQUEST& r, size_t codes)
{
    switch (r.fieldId) {
    case 0x8001:
        AnswerText(r, Text(r.record, codes + kCompteG), 14);
        return 1;
    case 0x8002:
        AnswerText(r, Text(r.record, codes + kCompteA), 14);
        return 1;
    case 0x8086:
    case 0x8087:
    case 0x8088:
        AnswerText(r, Text(r.record, codes + kTaxe1 + (r.fieldId - 0x8086) * 4u), 4);
        return 1;
    default:
        return 0;
    }
}

LRESULT CommercialValue(SEARCHGETVALUEREQUEST& r)
{
    using A = CIAL::CFARTICLE;
    switch (r.fileNumber) {
    case A::FILE_NUMBER:
        if (r.fieldId >= 0x800A && r.fieldId <= 0x800E) {
            AnswerText(r, Text(r.record, A::Off::AR_Stat + (r.fieldId - 0x800Au) * A::Len::AR_Stat), 22);
            return 1;
        }
        if (IsFree(r.fieldId)) return AnswerFreeField(r, ShellCommercialBase(), true);
        return 0;
    case CIAL::CFFAMCOMPTA::FILE_NUMBER:
        return AnswerAccountingRow(r, CIAL::CFFAMCOMPTA::Off::FCP_Compta);
    case CIAL::CFARTCOMPTA::FILE_NUMBER:
        return AnswerAccountingRow(r, CIAL::CFARTCOMPTA::Off::ACP_Compta);
    default:
        return 0;
    }
}

LRESULT AccountingValue(SEARCHGETVALUEREQUEST& r)
{
    using T = CPTA::CFCOMPTET;
    const short base = ShellAccountingBase();
    switch (r.fileNumber) {
    case CPTA::CFCOMPTEG::FILE_NUMBER:
        if (!IsFree(r.fieldId)) return 0;
        return AnswerFreeField(r, base, Get<int16_t>(r.record, CPTA::CFCOMPTEG::Off::CG_Type) == 0);
    case CPTA::CFCOMPTEA::FILE_NUMBER:
        return IsFree(r.fieldId) ? AnswerFreeField(r, base, true) : 0;
    case T::FILE_NUMBER:
        switch (r.fieldId) {
        case 0x0217: {
            // The representative's name; empty when there is none.
            std::vector<unsigned char> rep(CIAL::CFREPRESENT::IMAGE_SIZE + 8, 0);
            if (const int32_t number = Get<int32_t>(r.record, T::Off::RE_No);
                number && ShellCommercialBase() >= 0)
                ReadRepresentByNo(number, rep.data());
            AnswerText(r, Text(rep.data(), CIAL::CFREPRESENT::Off::RE_Nom), kRepresentNameLength);
            return 1;
        }
        case 0x0218:
            AnswerShort(r, static_cast<int16_t>(Get<int16_t>(r.record, T::Off::N_CatTarif) - 1));
            return 1;
        case 0x021A:
            AnswerShort(r, static_cast<int16_t>(Get<int16_t>(r.record, T::Off::N_CatCompta) - 1));
            return 1;
        case 0x022E:
            AnswerShort(r, static_cast<int16_t>(Get<int16_t>(r.record, T::Off::N_Expedition) - 1));
            return 1;
        case 0x801A: {
            const double rate = Get<double>(r.record, T::Off::CT_Taux);
            std::memset(r.value, 0, kSearchValueSize);
            std::memcpy(r.value, &rate, sizeof rate);
            r.type = kTypeReal;
            r.length = 8;
            return 1;
        }
        default:
            if (r.fieldId >= 0x801E && r.fieldId <= 0x8027) {
                AnswerText(
                    r,
                    Text(r.record, T::Off::CT_Statistique + (r.fieldId - 0x801Eu) * T::Len::CT_Statistique),
                    22);
                return 1;
            }
            return IsFree(r.fieldId) ? AnswerFreeField(r, base, true) : 0;
        }
    default:
        return 0;
    }
}

} // namespace

LRESULT HostFieldValue(SEARCHGETVALUEREQUEST& r)
{
    if (!r.record || !r.value) return 0;
    if (r.dbKind == SEARCH_DB_COMMERCIAL && ShellCommercialBase() >= 0) return CommercialValue(r);
    if (r.dbKind == SEARCH_DB_ACCOUNTING && ShellAccountingBase() >= 0) return AccountingValue(r);
    return 0;
}
