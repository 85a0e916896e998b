// Temporary files and indexes and the replication log of the local back-end.
// Until they are in place they refuse with -2430 instead of doing half the work.
#include "gxcore/failinfo.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace VodexCore;

namespace {
[[noreturn]] void NotHere()
{
    throw GXCore::FAILINFO(VXERR_INVALIDFUNC, VXERR_INVALIDFUNC);
}
} // namespace

void CVXLOCAL::NewIndex(short, short, short, const tagDEFSSINDEX*, void*, uint32_t, uint32_t, VXFILTERPROC,
                        short*)
{
    NotHere();
}

void CVXLOCAL::AddIndex(short, uint32_t, void*, const void*)
{
    NotHere();
}

void CVXLOCAL::DisposeIndex(short)
{
    NotHere();
}

void CVXLOCAL::NewFile(short, short, const tagDEFFILEINDEX*, short*, short*)
{
    NotHere();
}

void CVXLOCAL::DisposeFile(short)
{
    NotHere();
}

short CVXLOCAL::GetLog(short, uint32_t, tagVXLOGENTRY*)
{
    NotHere();
}

void CVXLOCAL::AddLog(short, uint32_t, const tagVXLOGENTRY&)
{
    NotHere();
}

void CVXLOCAL::AddRmvLog(short, const tagVXLOGENTRY&)
{
    NotHere();
}

short CVXLOCAL::IsSynchronize(short, uint32_t)
{
    NotHere();
}

void CVXLOCAL::Synchronize(short, uint32_t, const GUID*)
{
    NotHere();
}

uint32_t CVXLOCAL::ReadExternalIdentifiant(short, const void*)
{
    NotHere();
}

short CVXLOCAL::LogFirst(uint32_t*, tagVXLOGENTRY*)
{
    NotHere();
}

short CVXLOCAL::LogNext(uint32_t*, tagVXLOGENTRY*)
{
    NotHere();
}

short CVXLOCAL::RmvLogFirst(uint32_t*, tagVXLOGENTRY*)
{
    NotHere();
}

short CVXLOCAL::RmvLogNext(uint32_t*, tagVXLOGENTRY*)
{
    NotHere();
}

void CVXLOCAL::PurgeLog(uint16_t)
{
    NotHere();
}

void CVXLOCAL::UnSynchronize()
{
    NotHere();
}

} // namespace VodexCore::VodexFile
