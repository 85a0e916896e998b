// C API: the replication number and the identifier (GUID) of a base.
#include <cstring>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

extern "C" {

short WINAPI VX_BaseReplicate(short base)
{
    return Call(base, VXOP_BASEREPLICATE, 0, [&](CVODEX& vx) { vx.BaseReplicate(); });
}

short WINAPI VX_GetBaseReplication(short base, uint32_t* number)
{
    return Call(base, VXOP_GETBASEREPLICATION, 0, [&](CVODEX& vx) {
        Need(number);
        *number = vx.GetBaseReplication();
    });
}

short WINAPI VX_SetBaseReplication(short base, uint32_t number)
{
    return Call(base, VXOP_SETBASEREPLICATION, 0, [&](CVODEX& vx) { vx.SetBaseReplication(number); });
}

short WINAPI VX_GetBaseGUID(short base, GUID* guid)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(guid);
        vx.GetGUID(guid);
    });
}

short WINAPI VX_SetBaseGUID(short base, const GUID* guid)
{
    return Call(base, VXOP_SETBASEGUID, 0, [&](CVODEX& vx) {
        Need(guid);
        vx.SetBaseGUID(*guid);
    });
}

} // extern "C"
