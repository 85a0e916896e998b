#include "ole/formatlist.h"

#include "gxcore/errcodes.h"

using namespace GXCore::ErrCodes;

namespace oledd {

short FormatListAdd(HDLARRAY* list, CLIPFORMAT format) noexcept
{
    if (FormatListHas(*list, format)) return 1;
    if (!*list) *list = HdlArrayNew(sizeof format, 0);
    if (!*list) return GXERR_NOMEMORY;
    return HdlArrayAppend(list, &format);
}

bool FormatListHas(HDLARRAY list, CLIPFORMAT format) noexcept
{
    return list && HdlArrayFind(list, 0, -1, sizeof format, &format) >= 0;
}

} // namespace oledd
