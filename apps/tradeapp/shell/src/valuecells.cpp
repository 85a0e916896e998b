// The cells of the fields the application keeps: texts, numbers, yes/no
// flags, entries of popups and parameter records, and free fields.
#include "tradeshell/valuecells.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cial/f_article.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "freedata.h"
#include "gxcore/boundary.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/draw/draw.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "hookrec.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"

using namespace hookrec;

namespace {

enum class CELL : uint8_t {
    TEXT,
    NUMBER,
    YESNO,
    POPUP,
    NATURE,
    CURRENCY,
    CATTARIF,
    CATCOMPTA,
    LANGUAGE,
    EXPEDITION,
    CONTROL
};

struct VALUECELL {
    bool accounting;
    int16_t file;
    uint16_t first, last;
    CELL kind;
    uint16_t popup;
};

constexpr int16_t kItems = CIAL::CFARTICLE::FILE_NUMBER, kGeneral = CPTA::CFCOMPTEG::FILE_NUMBER,
                  kTiers = CPTA::CFCOMPTET::FILE_NUMBER;
constexpr VALUECELL kCells[] = {
    {false, kItems, 0x0602, 0x0602, CELL::TEXT, 0},
    {false, kItems, 0x0607, 0x0607, CELL::NUMBER, 0},
    {false, kItems, 0x0608, 0x0608, CELL::POPUP, 17007},
    {false, kItems, 0x060F, 0x060F, CELL::POPUP, 17051},
    {false, kItems, 0x0615, 0x0615, CELL::NUMBER, 0},
    {false, kItems, 0x0617, 0x0619, CELL::YESNO, 0},
    {false, kItems, 0x061A, 0x061B, CELL::TEXT, 0},
    {false, kItems, 0x0624, 0x0626, CELL::YESNO, 0},
    {false, kItems, 0x062A, 0x062A, CELL::YESNO, 0},
    {false, kItems, 0x800A, 0x800E, CELL::TEXT, 0},
    {false, 9, 0x8001, 0x8002, CELL::TEXT, 0},
    {false, 9, 0x8086, 0x8088, CELL::TEXT, 0},
    {false, 24, 0x8001, 0x8002, CELL::TEXT, 0},
    {false, 24, 0x8086, 0x8088, CELL::TEXT, 0},
    {false, 20, 0x0E02, 0x0E02, CELL::TEXT, 0},
    {false, 66, 0x6803, 0x6803, CELL::TEXT, 0},
    {true, kGeneral, 0x0103, 0x0104, CELL::TEXT, 0},
    {true, kGeneral, 0x0106, 0x0106, CELL::TEXT, 0},
    {true, kGeneral, 0x0119, 0x0119, CELL::TEXT, 0},
    {true, kGeneral, 0x0109, 0x0109, CELL::NUMBER, 0},
    {true, kGeneral, 0x010A, 0x010A, CELL::POPUP, 17013},
    {true, kGeneral, 0x010D, 0x010D, CELL::NATURE, 0},
    {true, kGeneral, 0x010E, 0x0113, CELL::YESNO, 0},
    {true, kGeneral, 0x0116, 0x0116, CELL::YESNO, 0},
    {true, kGeneral, 0x0117, 0x0117, CELL::CURRENCY, 0},
    {true, kTiers, 0x0204, 0x0204, CELL::TEXT, 0},
    {true, kTiers, 0x0207, 0x0208, CELL::TEXT, 0},
    {true, kTiers, 0x0214, 0x0215, CELL::TEXT, 0},
    {true, kTiers, 0x0220, 0x0221, CELL::TEXT, 0},
    {true, kTiers, 0x0223, 0x0223, CELL::TEXT, 0},
    {true, kTiers, 0x023A, 0x023B, CELL::TEXT, 0},
    {true, kTiers, 0x023D, 0x023D, CELL::TEXT, 0},
    {true, kTiers, 0x0217, 0x0217, CELL::TEXT, 0},
    {true, kTiers, 0x0218, 0x0218, CELL::CATTARIF, 0},
    {true, kTiers, 0x021A, 0x021A, CELL::CATCOMPTA, 0},
    {true, kTiers, 0x021E, 0x021E, CELL::YESNO, 0},
    {true, kTiers, 0x0232, 0x0234, CELL::YESNO, 0},
    {true, kTiers, 0x0238, 0x0238, CELL::YESNO, 0},
    {true, kTiers, 0x0253, 0x0253, CELL::YESNO, 0},
    {true, kTiers, 0x0227, 0x0227, CELL::CURRENCY, 0},
    {true, kTiers, 0x022A, 0x022A, CELL::LANGUAGE, 0},
    {true, kTiers, 0x022E, 0x022E, CELL::EXPEDITION, 0},
    {true, kTiers, 0x0231, 0x0231, CELL::NUMBER, 0},
    {true, kTiers, 0x0236, 0x0236, CELL::CONTROL, 0},
    {true, kTiers, 0x801E, 0x8027, CELL::TEXT, 0},
};

constexpr unsigned short kYesNo = 17499, kNatures = 28906, kNone = 28907, kControls = 18615;
constexpr uint16_t kFreeFirst = 0x8044, kFreeLast = 0x8083;
constexpr uint16_t kAuxDate = 3, kAuxReal = 7, kAuxText = 9, kAuxLongDate = 14, kAuxAmount = 20,
                   kAuxList = 22;

void Entry(const unsigned char* record, size_t at, size_t stride, int count, int n, char* text) noexcept
{
    if (record && n >= 0 && n < count)
        CopyText(text, 256, Text(record, at + static_cast<size_t>(n) * stride));
}

void Draw(const VALUECELL& c, int16_t listId, const void* value, char* text) noexcept
{
    const int16_t n = c.kind == CELL::TEXT ? 0 : Get<int16_t>(value, 0);
    switch (c.kind) {
    case CELL::TEXT:
        CopyText(text, 256, static_cast<const char*>(value));
        break;
    case CELL::NUMBER:
        std::snprintf(text, 256, "%d", n);
        break;
    case CELL::YESNO:
        ResGetIndString(nullptr, kYesNo, n ? 2 : 3, text);
        break;
    case CELL::POPUP: {
        uint16_t image = 0;
        int16_t code = 0;
        MenuLoadPopup(nullptr, c.popup, n, &image, text, &code);
        break;
    }
    case CELL::NATURE:
        ResGetIndString(nullptr, n ? kNatures : kNone, static_cast<unsigned short>(n ? n : 1), text);
        break;
    case CELL::CURRENCY:
        if (n == 0)
            ResGetIndString(nullptr, kNone, 1, text);
        else
            Entry(CptaParameterImage(10), 4, 172, 32, n - 1, text);
        break;
    case CELL::CATTARIF:
        Entry(CialParameterImage(15), 0, 38, 32, n, text);
        break;
    case CELL::CATCOMPTA:
        Entry(CialParameterImage(16), listId == 17528 ? 0 : 360, 36, 10, n, text);
        break;
    case CELL::LANGUAGE:
        if (n >= 0 && n <= 2) ResGetIndString(nullptr, kYesNo, static_cast<unsigned short>(4 + n), text);
        break;
    case CELL::EXPEDITION:
        Entry(CialParameterImage(18), 0, 84, 50, n, text);
        break;
    case CELL::CONTROL:
        ResGetIndString(nullptr, kControls, static_cast<unsigned short>(n + 1), text);
        break;
    }
}

// A free field's text by its type; empty beyond the file's free fields.
void FreeFieldText(bool accounting, int16_t file, uint16_t id, const void* value, char* text)
{
    const short base = accounting ? ShellAccountingBase() : ShellCommercialBase();
    if (base < 0) return;
    const FREEDATA d = FreeDataShape(base, file);
    const short k = static_cast<short>(id - kFreeFirst);
    if (k >= d.count || d.length == 0) return;
    const VodexCore::tagDEFAUXFIELD field = d.Describe(base, file, k);
    switch (field.nType) {
    case kAuxDate:
        if (const auto date = Get<PACKEDDATE>(value, 0)) DateToText(date, text);
        break;
    case kAuxLongDate:
        if (const auto date = Get<LONGDATE>(value, 0)) LDateToText(date, text);
        break;
    case kAuxReal:
        NumToTextBlankZero(Get<double>(value, 0), kValueReal, text);
        break;
    case kAuxAmount:
        if (const double amount = Get<double>(value, 0); amount != 0)
            NumToTextBlankZero(amount, kValueAmount, text);
        break;
    case kAuxText:
    case kAuxList:
        CopyText(text, 256, static_cast<const char*>(value));
        break;
    default:
        break;
    }
}

} // namespace

void ValueCellText(bool accounting, int16_t file, int16_t listId, uint16_t fieldId, const void* value,
                   char* text) noexcept
{
    text[0] = 0;
    if (!value) return;
    if (fieldId >= kFreeFirst && fieldId <= kFreeLast) {
        // A free field that cannot be described draws an empty cell.
        GXCore::Boundary([&] { FreeFieldText(accounting, file, fieldId, value, text); });
        return;
    }
    for (const VALUECELL& c : kCells)
        if (c.accounting == accounting && c.file == file && fieldId >= c.first && fieldId <= c.last)
            return Draw(c, listId, value, text);
}

void HostDrawValue(const SEARCHVALUEDRAWREQUEST& r) noexcept
{
    const bool commercial = ShellCommercialBase() >= 0 && r.base == ShellCommercialBase();
    const bool accounting = ShellAccountingBase() >= 0 && r.base == ShellAccountingBase();
    if ((!commercial && !accounting) || !r.dc) return;
    char text[kResTextSize + 1] = {};
    ValueCellText(accounting, r.fileNumber, r.structureId, r.fieldId, r.value, text);
    RECT box = r.rect;
    DrawBitmapText(nullptr, r.dc, &box, 0, 0, text, 0);
}
