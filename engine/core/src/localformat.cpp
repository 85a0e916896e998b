// Version table and page images of the local base file format (localformat.h).
#include "vodex/core/localformat.h"

namespace VodexCore::VodexFile {
namespace LocalFormat {

namespace {

// version, header, count entry, dynamic block, page flags, record header,
// record desc, index desc, free-field desc, free fields, links, sites
const VERSIONINFO kVersions[] = {
    {0x20003, 48, 2, 20, 0, 6, 56, 34, 0, false, false, false},
    {0x30000, 52, 4, 20, 0, 6, 56, 34, 0, false, false, false},
    {0x30001, 54, 4, 20, 1, 6, 56, 36, 0, false, false, false},
    {0x30002, 66, 4, 20, 3, 12, 72, 36, 38, true, false, false},
    {0x30003, 66, 4, 20, 3, 12, 72, 36, 38, true, false, false},
    {0x30004, 66, 4, 20, 3, 12, 72, 68, 38, true, false, false},
    {0x40000, 70, 4, 24, 3, 22, 72, 68, 38, true, true, false},
    {0x50000, 70, 4, 24, 3, 22, 72, 68, 38, true, true, false},
    {0x60000, 78, 4, 52, 3, 28, 72, 68, 48, true, true, true},
};

} // namespace

const VERSIONINFO* FindVersion(uint32_t version)
{
    for (const VERSIONINFO& v : kVersions)
        if (v.version == version) return &v;
    return nullptr;
}

void MakeEmptyRoot(uint8_t* page, uint8_t flags, uint16_t index, uint8_t keyLen)
{
    memset(page, 0, PAGE);
    page[PG_KEYLEN] = keyLen;
    page[PG_KIND] = PGKIND_LEAF;
    page[PG_FLAGS] = flags;
    if (flags & PGFLAG_INDEX16)
        PutBE16(page + PG_INDEX16, index);
    else
        page[PG_INDEX8] = uint8_t(index);
}

} // namespace LocalFormat
} // namespace VodexCore::VodexFile
