// Description queries on "VDXB": counts, index descriptions and the ranks of
// indexes within their files.
#include "gxcore/boundary.h"
#include "vodex/intf/vxq.h"
#include "vxqres.h"

using namespace VodexCore;
using namespace VodexCore::Vxq;

namespace {
constexpr short NOTFOUND = 1;
}

extern "C" {

short VXQ_ResGetRecordNb(HINSTANCE module, short set, short* count)
{
    return GXCore::Boundary([&] { *count = VDXBREADER(module, set).FileNb(); });
}

short VXQ_ResGetVracNb(HINSTANCE module, short set, short* count)
{
    return GXCore::Boundary([&] { *count = VDXBREADER(module, set).VracNb(); });
}

short VXQ_ResGetIndexNb(HINSTANCE module, short set, short file, short* count)
{
    return GXCore::Boundary([&] { *count = VDXBREADER(module, set).Record(file).nIndexNb; });
}

short VXQ_ResGetIndexDesc(HINSTANCE module, short set, short index, VXQINDEXDESC* desc)
{
    return GXCore::Boundary([&]() -> short {
        VDXBREADER vdxb(module, set);
        if (index < 0 || index >= vdxb.IndexNb()) return NOTFOUND;
        *desc = vdxb.Index(index);
        return 0;
    });
}

short VXQ_ResGetIndexIndice(HINSTANCE module, short set, short index, short* indice)
{
    return GXCore::Boundary([&]() -> short {
        VDXBREADER vdxb(module, set);
        if (index < 0 || index >= vdxb.IndexNb()) return NOTFOUND;
        const short file = vdxb.Index(index).nFile;
        if (file >= vdxb.FileNb()) GXCore::ThrowFail(VXERR_BADBLOCKREAD); // an index of no file
        *indice = short(index - vdxb.Record(file).index[0]);
        return 0;
    });
}

short VXQ_ResGetIndiceIndex(HINSTANCE module, short set, short file, short indice, short* index)
{
    return GXCore::Boundary([&] {
        VDXBREADER vdxb(module, set);
        const tagDEFRECORD rec = vdxb.Record(file);
        if (indice < 0 || indice >= rec.nIndexNb || indice >= 16) GXCore::ThrowFail(VXERR_BADINDEXNUM);
        *index = short(rec.index[indice]);
    });
}

} // extern "C"
