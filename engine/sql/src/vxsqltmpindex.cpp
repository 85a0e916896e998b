// Temporary indexes built over a file, with a filter and bounds.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::NewIndex(short, short, short, const tagDEFSSINDEX*, void*, uint32_t, uint32_t, VXFILTERPROC,
                      short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::AddIndex(short, uint32_t, void*, const void*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::DisposeIndex(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

} // namespace VodexCore::VodexRel
