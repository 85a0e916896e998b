// The sub-file operations: each write runs under the item file's lock and
// touches the item, except a stock row rewritten with only its quantities
// changed, which stock movements do all day long.
#include <cstring>

#include "cial/f_artstock.h"
#include "cial/f_gamstock.h"
#include "storeengine.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;

namespace {

constexpr short MODE_INSERT = 2;
constexpr short MODE_REWRITE = 3;
constexpr short MODE_DELETE = 4;
constexpr short INDEX_IAS_REF = 56;
constexpr short INDEX_IGS_NODEP = 59;

bool TextDiffers(const void* a, const void* b, size_t offset, size_t width)
{
    return std::strncmp(static_cast<const char*>(a) + offset, static_cast<const char*>(b) + offset, width) !=
           0;
}

// Whether a rewrite of the stock row changes what the item shows of it:
// exact comparisons, no real tolerance.
bool ArtStockKeyChanged(const void* stored, const void* given)
{
    using S = CIAL::CFARTSTOCK;
    return TextDiffers(stored, given, S::Off::AR_Ref, S::Len::AR_Ref) ||
           TextDiffers(stored, given, S::Off::AS_Emplacement, S::Len::AS_Emplacement) ||
           Get<long>(stored, S::Off::DE_No) != Get<long>(given, S::Off::DE_No) ||
           Get<short>(stored, S::Off::AS_Principal) != Get<short>(given, S::Off::AS_Principal) ||
           Get<double>(stored, S::Off::AS_QteMini) != Get<double>(given, S::Off::AS_QteMini) ||
           Get<double>(stored, S::Off::AS_QteMaxi) != Get<double>(given, S::Off::AS_QteMaxi);
}

bool GamStockKeyChanged(const void* stored, const void* given)
{
    using S = CIAL::CFGAMSTOCK;
    return TextDiffers(stored, given, S::Off::AR_Ref, S::Len::AR_Ref) ||
           Get<long>(stored, S::Off::DE_No) != Get<long>(given, S::Off::DE_No) ||
           Get<long>(stored, S::Off::AG_No1) != Get<long>(given, S::Off::AG_No1) ||
           Get<long>(stored, S::Off::AG_No2) != Get<long>(given, S::Off::AG_No2);
}

short WriteAndTouch(short file, short mode, void* record)
{
    FILELOCK lock;
    if (lock.Code()) return lock.Code();
    const short code = VX_Acces(Base(), mode, file, record);
    if (Failed(code)) return code;
    return TouchArticle(record);
}

// A stock row's rewrite: the stored row is re-read at the current row's
// marker and compared with the caller's before it is replaced.
template <size_t SIZE>
short RewriteStock(short file, short index, void* record, bool (*changed)(const void*, const void*))
{
    FILELOCK lock;
    if (lock.Code()) return lock.Code();
    const short base = Base();
    uint32_t marker = 0;
    short code = VX_GetRecordPos(base, file, &marker);
    if (Failed(code)) return code;
    unsigned char stored[SIZE] = {};
    code = VX_SetRecordPos(base, index, marker, stored);
    if (Failed(code)) return code;
    const bool touch = changed(stored, record);
    code = VX_Acces(base, MODE_REWRITE, file, record);
    if (Failed(code)) return code;
    return touch ? TouchArticle(record) : 0;
}

short Rewrite(short file, void* record)
{
    switch (file) {
    case 18:
        return RewriteStock<CIAL::CFARTSTOCK::IMAGE_SIZE>(file, INDEX_IAS_REF, record, ArtStockKeyChanged);
    case 19:
        return RewriteStock<CIAL::CFGAMSTOCK::IMAGE_SIZE>(file, INDEX_IGS_NODEP, record, GamStockKeyChanged);
    default:
        return WriteAndTouch(file, MODE_REWRITE, record);
    }
}

} // namespace

#define TRADE_DEFINE_SUBFILE(file, insert, modify, remove)                                                   \
    short insert(void* record)                                                                               \
    {                                                                                                        \
        return WriteAndTouch(file, MODE_INSERT, record);                                                     \
    }                                                                                                        \
    short modify(void* record)                                                                               \
    {                                                                                                        \
        return Rewrite(file, record);                                                                        \
    }                                                                                                        \
    short remove(void* record)                                                                               \
    {                                                                                                        \
        return WriteAndTouch(file, MODE_DELETE, record);                                                     \
    }
TRADE_ARTICLE_SUBFILES(TRADE_DEFINE_SUBFILE)
#undef TRADE_DEFINE_SUBFILE
