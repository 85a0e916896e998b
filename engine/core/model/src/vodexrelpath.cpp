// CVODEX: the relative path texts by which a base names files under its own
// folder. The file layer does the work, so that the comparison of folders is
// the one every path of the suite uses (a sibling such as C:\DATA2 is not
// taken for a folder under C:\DATA).
#include "gxcore/failinfo.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxrelpath.h"

namespace VodexCore {

void CVODEX::GetRelPath(const char* full, char* text)
{
    if (!full || !text) Fail(VXERR_BADFUNCTION, 0);
    Fail(VodexFiles::MakeRelPath(m_szPath, full, text), 0);
}

void CVODEX::SetRelPath(const char* text, char* full)
{
    if (!text || !full) Fail(VXERR_BADFUNCTION, 0);
    Fail(VodexFiles::ResolveRelPath(m_szPath, text, full), 0);
}

} // namespace VodexCore
