// The item record's own operations and the touch that dates an item when one
// of its sub-files changes.
#include "tradeitems/articlestore.h"

#include <cstring>

#include "cial/f_article.h"
#include "gxcore/failinfo.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "storeengine.h"

using CIAL::CFARTICLE;

namespace ItemStore {

void Check(short code)
{
    if (Failed(code)) GXCore::ThrowFail(code);
}

unsigned short Today()
{
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    return today;
}

} // namespace ItemStore

using namespace ItemStore;

namespace {

constexpr short MODE_INSERT = 2;
constexpr short MODE_REWRITE = 3;
constexpr short MODE_DELETE = 4;
constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr short NOTICE_MODIFIED = 5;
constexpr short SCOPE_ALL_STATIONS = 3;

} // namespace

short InsertArticle(void* article)
{
    Put<unsigned short>(article, CFARTICLE::Off::AR_DateModif, Today());
    const short code = VX_Acces(Base(), MODE_INSERT, FILE_ARTICLE, article);
    return Failed(code) ? code : 0;
}

short DeleteArticle(void* article)
{
    const short code = VX_Acces(Base(), MODE_DELETE, FILE_ARTICLE, article);
    return Failed(code) ? code : 0;
}

int CompareArticleRecords(const void* a, const void* b)
{
    static const size_t skipped[] = {CFARTICLE::Off::AR_PUNet, CFARTICLE::Off::AR_Transfere,
                                     CFARTICLE::Off::AR_DateModif};
    return VxRec::ImagesDiffer(CFARTICLE::Layout(), a, b, kRealTolerance, skipped, 3) ? 1 : 0;
}

short TouchArticle(const void* reference)
{
    SAVEDACCESS saved;
    if (!saved.Held()) return NO_CONTEXT;
    const short base = Base();
    const unsigned short today = Today();

    unsigned char stored[CFARTICLE::IMAGE_SIZE] = {};
    // The reference is the first field of every record handed here.
    std::memcpy(stored, reference, CFARTICLE::Len::AR_Ref);
    stored[CFARTICLE::Len::AR_Ref - 1] = 0;
    char wanted[CFARTICLE::Len::AR_Ref];
    std::memcpy(wanted, stored, sizeof wanted);

    short code = VX_Acces(base, MODE_EQUAL_OR_GREATER, INDEX_IAR_REF, stored);
    if (Failed(code)) return code;
    if (VX_GetFI(base, FILE_ARTICLE) != 0 || std::strcmp(reinterpret_cast<char*>(stored), wanted) != 0 ||
        Get<unsigned short>(stored, CFARTICLE::Off::AR_DateModif) == today)
        return 0;

    Put<unsigned short>(stored, CFARTICLE::Off::AR_DateModif, today);
    code = VX_Acces(base, MODE_REWRITE, FILE_ARTICLE, stored);
    if (Failed(code)) return code;
    unsigned short counter = 0;
    uint32_t marker = 0;
    code = VX_GetIndMod(base, FILE_ARTICLE, &counter);
    if (Failed(code)) return code;
    code = VX_GetRecordPos(base, FILE_ARTICLE, &marker);
    if (Failed(code)) return code;
    code = VX_Notify(base, FILE_ARTICLE, NOTICE_MODIFIED, static_cast<short>(counter), SCOPE_ALL_STATIONS,
                     static_cast<int32_t>(marker));
    return Failed(code) ? code : 0;
}

short ModifyArticle(void* article, uint16_t* counter)
{
    SAVEDACCESS saved;
    if (!saved.Held()) return NO_CONTEXT;
    const short base = Base();
    FILELOCK lock;
    if (lock.Code()) return lock.Code();

    uint32_t marker = 0;
    short code = VX_GetRecordPos(base, FILE_ARTICLE, &marker);
    if (Failed(code)) return code;
    unsigned char stored[CFARTICLE::IMAGE_SIZE] = {};
    code = VX_SetRecordPos(base, INDEX_IAR_REF, marker, stored);
    if (Failed(code)) return code;

    const bool dated = CompareArticleRecords(stored, article) != 0;
    const bool priceOrFlag = Get<short>(stored, CFARTICLE::Off::AR_Transfere) !=
                                 Get<short>(article, CFARTICLE::Off::AR_Transfere) ||
                             RealCompare(Get<double>(stored, CFARTICLE::Off::AR_PUNet),
                                         Get<double>(article, CFARTICLE::Off::AR_PUNet)) != 0;
    if (!dated && !priceOrFlag) return 0;

    if (dated) Put<unsigned short>(article, CFARTICLE::Off::AR_DateModif, Today());
    code = VX_Acces(base, MODE_REWRITE, FILE_ARTICLE, article);
    if (Failed(code)) return code;
    if (counter) {
        unsigned short mod = 0;
        code = VX_GetIndMod(base, FILE_ARTICLE, &mod);
        if (Failed(code)) return code;
        *counter = mod;
    }
    return 0;
}
