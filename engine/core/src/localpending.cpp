// Operations of the local back-end that belong to its index layer (B+-tree
// search, record navigation, record writes, replication log). Until that
// layer is in place they refuse with -2430 instead of doing half the work.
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

short CVXLOCAL::ReadSearch(short, short, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

short CVXLOCAL::TestKey(short, void*)
{
    NotHere();
}

short CVXLOCAL::ReadFirst(short, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

short CVXLOCAL::ReadLast(short, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

short CVXLOCAL::ReadPrevious(short, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

short CVXLOCAL::ReadNext(short, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

void CVXLOCAL::WriteRecord(short, void*, tagTMARQUEUR*, const GUID*, uint32_t)
{
    NotHere();
}

uint16_t CVXLOCAL::UpdateRecord(short, void*, tagTMARQUEUR*, uint32_t)
{
    NotHere();
}

void CVXLOCAL::DeleteRecord(short, tagTMARQUEUR*, uint32_t)
{
    NotHere();
}

void CVXLOCAL::SetRecordPos(short, uint32_t, void*, tagTMARQUEUR*)
{
    NotHere();
}

short CVXLOCAL::GetDirect(short*, uint32_t*, uint32_t*, void*, short*)
{
    NotHere();
}

short CVXLOCAL::LectNb(short, uint32_t, void*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

void CVXLOCAL::GetNbElem(short, short, uint32_t*)
{
    NotHere();
}

short CVXLOCAL::Count(short, uint32_t, uint32_t, uint32_t*)
{
    NotHere();
}

void CVXLOCAL::LastFirst(short, uint32_t, short*)
{
    NotHere();
}

short CVXLOCAL::GetRelative(short, int32_t, void*, int32_t*, tagTMARQUEUR*, int32_t*)
{
    NotHere();
}

void CVXLOCAL::WalkTree(short)
{
    NotHere();
}

void CVXLOCAL::GetRecordProt(short, uint32_t, short*)
{
    NotHere();
}

void CVXLOCAL::SetRecordProt(short, uint32_t, short)
{
    NotHere();
}

void CVXLOCAL::ChangeDesc(short, short, const tagDEFAUXFIELD*)
{
    NotHere();
}

short CVXLOCAL::GetAuxData(short, uint32_t, void*)
{
    NotHere();
}

void CVXLOCAL::SetAuxData(short, uint32_t, const void*, uint32_t)
{
    NotHere();
}

short CVXLOCAL::IsRecInIndex(short, uint32_t)
{
    NotHere();
}

short CVXLOCAL::IsRecIndexModified(short, uint32_t)
{
    NotHere();
}

short CVXLOCAL::IsValidPos(short, uint32_t)
{
    NotHere();
}

void CVXLOCAL::GetRecordModification(short, uint32_t, uint16_t*, uint32_t*, uint32_t*)
{
    NotHere();
}

void CVXLOCAL::SetRecordModification(short, uint32_t, uint16_t, uint32_t, uint32_t)
{
    NotHere();
}

void CVXLOCAL::SetAuxFieldFormule(short, short, const char*)
{
    NotHere();
}

void CVXLOCAL::GetAuxFieldFormule(short, short, char*)
{
    NotHere();
}

} // namespace VodexCore::VodexFile
