// C API: links of a base to other bases. Callers see full paths only: a path
// is stored as its text relative to the base's folder when it lies under it,
// and resolved back when read.
#include <cstring>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// The stored text of a link resolved into the caller's path. The engine's
// code 1 (no such link or rank) arrives as a failure of that code or as the
// answer; either way the caller's path is left as it was.
template <class F> short ReadLink(CVODEX& vx, tagPATHREF* path, F&& read)
{
    Need(path);
    char text[VX_PATHLEN] = {};
    const short r = read(text);
    if (r != 0) return r;
    char full[VX_PATHLEN] = {};
    vx.SetRelPath(text, full);
    std::memcpy(path->szPath, full, sizeof path->szPath);
    return 0;
}

} // namespace

extern "C" {

short WINAPI VX_SetBaseLink(short base, uint32_t key, const tagPATHREF* path)
{
    return Call(base, VXOP_SETBASELINK, 0, [&](CVODEX& vx) {
        if (!path) {
            vx.SetBaseLink(key, nullptr);
            return;
        }
        char text[VX_PATHLEN] = {};
        vx.GetRelPath(path->szPath, text);
        vx.SetBaseLink(key, text);
    });
}

short WINAPI VX_GetBaseLink(short base, uint32_t key, tagPATHREF* path)
{
    return Call(base, VXOP_GETBASELINK, 0, [&](CVODEX& vx) {
        return ReadLink(vx, path, [&](char* text) { return vx.GetBaseLink(key, text); });
    });
}

short WINAPI VX_GetBaseLinkNb(short base, short* count)
{
    return Call(base, VXOP_GETBASELINKNB, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetBaseLinkNb();
    });
}

short WINAPI VX_GetBaseLinkInd(short base, short rank, uint32_t* key, tagPATHREF* path)
{
    return Call(base, VXOP_GETBASELINKIND, 0, [&](CVODEX& vx) {
        return ReadLink(vx, path, [&](char* text) {
            uint32_t k = 0;
            const short r = vx.GetBaseLinkInd(rank, &k, text);
            if (r == 0 && key) *key = k;
            return r;
        });
    });
}

} // extern "C"
