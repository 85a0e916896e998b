// Writing a new local base file (localcreate.h).
#include "localcreate.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "localformat.h"
#include "localio.h"
#include "vodex/core/vodexerr.h"
#include "vodex/files/vxfile.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;

namespace {

void WriteBase(CLOCALFILE& f, const VodexCore::CDESCRIPTION& desc, uint16_t creatMode, const uint8_t guid[16],
               const std::function<void()>& step)
{
    const VERSIONINFO* ver = FindVersion(desc.GetVersion());
    if (!ver) GXCore::ThrowFail(VodexCore::VXERR_BADVERSION);
    const uint32_t baseLen = desc.GetBaseLen();
    const uint32_t indexes = uint32_t(desc.GetIndexNb());
    const uint32_t dataStart = desc.GetDataDescAdr();
    const uint32_t indexArea = baseLen - indexes * PAGE;

    // Header, descriptions and the zero tables up to the dynamic block.
    std::vector<uint8_t> image = desc.BuildStoredImage();
    f.WriteAt(0, image.data(), uint32_t(image.size()));

    uint8_t dyn[DYN_MAXLEN] = {};
    PutBE32(dyn + DYN_DATATOP, dataStart);
    PutBE32(dyn + DYN_INDEXUSED, indexes * PAGE);
    PutBE16(dyn + DYN_CREATMODE, creatMode);
    if (ver->dynLen >= DYN_MAXLEN) memcpy(dyn + DYN_GUID, guid, 16);
    f.WriteAt(desc.GetDynDescAdr(), dyn, ver->dynLen);

    // Zero data pages, written in runs; each full page is announced first.
    const uint32_t run = 128 * PAGE;
    std::vector<uint8_t> zeros(run, 0);
    uint32_t at = dataStart;
    while (at < indexArea) {
        uint32_t n = std::min(run, indexArea - at);
        for (uint32_t p = 0; p + PAGE <= n; p += PAGE)
            if (step) step();
        f.WriteAt(at, zeros.data(), n);
        at += n;
    }

    // Root pages, index 0 lowest, at their fixed distances.
    uint8_t page[PAGE];
    for (uint32_t i = 0; i < indexes; ++i) {
        if (step) step();
        MakeEmptyRoot(page, ver->pageFlags, uint16_t(i), uint8_t(desc.GetKeyLen(short(i))));
        f.WriteAt(baseLen - (indexes - i) * PAGE, page, PAGE);
    }
    f.Commit();
}

} // namespace

void LocalCreateBase(const char* path, const VodexCore::CDESCRIPTION& desc, uint16_t creatMode,
                     const uint8_t guid[16], const std::function<void()>& step)
{
    // A name beside the target that nothing uses yet.
    PATHREF want{}, tmp{};
    int n = snprintf(want.szPath, sizeof want.szPath, "%s.vxnew", path);
    if (n < 0 || n >= int(sizeof want.szPath)) GXCore::ThrowFail(-3206); // path too long
    LocalCheck(FileGetUniqueName(&want, &tmp));

    CLOCALFILE f;
    f.Create(tmp.szPath, desc.GetType(), desc.GetCreator());
    try {
        WriteBase(f, desc, creatMode, guid, step);
        LocalCheck(f.Close());
        // The new base never inherits the log of the one it replaces.
        const std::string log = CLOCALFILE::LogPathOf(path);
        if (FileExist(log.c_str()) > 0 && FileIsDir(log.c_str()) <= 0) LocalCheck(FileDelete(log.c_str()));
        LocalCheck(FileMove(tmp.szPath, path));
    } catch (...) {
        f.Close();
        FileDelete(tmp.szPath);
        throw;
    }
}

} // namespace VodexCore::VodexFile
