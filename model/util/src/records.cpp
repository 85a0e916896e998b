#include "bizutil/records.h"

#include <cstring>

#include "cial/f_article_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace {

void PutText(void* image, size_t at, size_t width, const char* text)
{
    char* p = static_cast<char*>(image) + at;
    std::memset(p, 0, width);
    std::strncpy(p, text, width - 1);
}

} // namespace

short ReadRecordByKey(short base, short index, void* image, size_t size)
{
    const short status = VX_Acces(base, VXACC_EQGREATER, index, image);
    FailCbErr(status);
    if (status != 0) std::memset(image, 0, size);
    return status;
}

short ReadArticleByRef(short base, void* image, const char* reference)
{
    using A = CIAL::CFARTICLE;
    if (!*reference) {
        std::memset(image, 0, A::IMAGE_SIZE);
        return 1;
    }
    PutText(image, A::Off::AR_Ref, A::Len::AR_Ref, reference);
    return ReadRecordByKey(base, CIAL::CIAR_REF::INDEX_NUMBER, image, A::IMAGE_SIZE);
}

short ReadComptetByNum(short base, void* image, const char* number, short type)
{
    using T = CPTA::CFCOMPTET;
    if (!*number) {
        std::memset(image, 0, T::IMAGE_SIZE);
        return 1;
    }
    auto putKey = [&] {
        PutText(image, T::Off::CT_Num, T::Len::CT_Num, number);
        if (type != -1) std::memcpy(static_cast<char*>(image) + T::Off::CT_Type, &type, sizeof type);
    };
    putKey();
    const short index = type == -1 ? CPTA::CICT_NUM::INDEX_NUMBER : CPTA::CICT_TYPE::INDEX_NUMBER;
    const short status = ReadRecordByKey(base, index, image, T::IMAGE_SIZE);
    if (status != 0) putKey();
    return status;
}
