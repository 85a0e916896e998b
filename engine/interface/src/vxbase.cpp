// C API: opening, creating and closing a base.
#include <cstring>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// A status of Init, Open or Create: thrown unless 0 or 1.
void CheckOpen(short status)
{
    if (status != 0 && status != 1) GXCore::ThrowFail(status);
}

} // namespace

extern "C" {

short WINAPI VX_Ouvre(HINSTANCE instance, const tagPATHREF* path, short mode, short resId, short* base)
{
    return Guard([&] {
        Need(base);
        tagPATHREF full = {};
        if (path && path->szPath[0]) {
            short e = FileGetFullPath(path, &full);
            if (e) Fail(e, e);
        }
        VODEXMANAGER& m = VODEXMANAGER::Get();
        short final = 0;
        CVODEX* vx = m.OpenBase(mode, full.szPath, &final);
        const short n = vx->GetnBase();
        try {
            {
                CVODEX::CCALL call(*vx);
                CheckOpen(vx->Init(instance, resId));
                CheckOpen(vx->Open(full.szPath, final));
                vx->BaseFin();
            }
            // The base is open: the program may use it, close it included.
            vx->CallMessProc(1, VXMSG_OPENED, 0, 0, 0, 0, 0);
        } catch (...) {
            m.DeleteBase(n);
            throw;
        }
        *base = n;
    });
}

short WINAPI VX_Create(HINSTANCE instance, const tagPATHREF* path, short mode, uint32_t type,
                       uint32_t creator, uint32_t size, short resId)
{
    return Guard([&] {
        Need(path);
        VODEXMANAGER& m = VODEXMANAGER::Get();
        short final = 0;
        CVODEX* vx = m.CreateBase(mode, &final);
        const short n = vx->GetnBase();
        // The whole creation is one call on the new base: the message
        // procedure cannot use or close it in the middle.
        GXCore::FAILINFO fail;
        short r = 0;
        {
            CVODEX::CCALL call(*vx);
            r = Guard(fail, [&] {
                vx->BaseRestore();
                try {
                    vx->CallMessProc(1, VXMSG_WAITBEGIN, 0, VXPROC_CREATE, -1, 0, 0);
                    CheckOpen(vx->Init(instance, resId));
                    CheckOpen(vx->Create(path->szPath, final, type, creator, size));
                } catch (...) {
                    try {
                        vx->CallMessProc(1, VXMSG_WAITEND, 0, VXPROC_CREATE, -1, 0, 0);
                    } catch (...) {
                    }
                    throw;
                }
                vx->CallMessProc(1, VXMSG_WAITEND, 0, VXPROC_CREATE, -1, 0, 0);
            });
            vx->BaseFin();
        }
        // The new base is not left open: the caller opens it.
        m.DeleteBase(n);
        if (r) throw fail;
    });
}

short WINAPI VX_Ferme(short base)
{
    return Guard([&]() -> short {
        VODEXMANAGER& m = VODEXMANAGER::Get();
        CVODEX* vx = m.GetBase(base);
        // From inside a call on the base (its message procedure): that call
        // still needs the engine object.
        if (vx->IsInCall()) Fail(VXERR_BUSY, VXERR_BUSY);
        short r;
        {
            CVODEX::CCALL call(*vx);
            vx->CallMessProc(1, VXMSG_CLOSING, 0, 0, 0, 0, 0);
            vx->InitProc(103, 0);
            vx->BaseRestore();
            try {
                r = vx->Ferme();
            } catch (...) {
                // The base stays open and usable.
                vx->BaseFin();
                throw;
            }
        }
        m.DeleteBase(base);
        return r;
    });
}

} // extern "C"
