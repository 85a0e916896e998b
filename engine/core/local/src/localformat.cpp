// Version table and page images of the local base file format (localformat.h).
#include "localformat.h"

#include "vodex/core/description.h"

namespace VodexCore::VodexFile {
namespace LocalFormat {

namespace {

// What only the local back-end adds to the description's version table
// (description_types.cpp): the flags byte of the base's own index pages and
// the fixed part of a record block. The rest comes from that table.
struct LOCALVERSION {
    uint32_t version;
    uint8_t pageFlags, recHeaderLen;
};
// clang-format off
constexpr LOCALVERSION kLocal[] = {
    {0x20003, 0, 6},  {0x30000, 0, 6},  {0x30001, 1, 6},
    {0x30002, 3, 12}, {0x30003, 3, 12}, {0x30004, 3, 12},
    {0x40000, 3, 22}, {0x50000, 3, 22}, {0x60000, 3, 28},
};
// clang-format on
constexpr size_t kCount = sizeof kLocal / sizeof kLocal[0];

struct TABLE {
    VERSIONINFO v[kCount] = {};
    TABLE()
    {
        for (size_t i = 0; i < kCount; ++i) {
            const VodexCore::DESCVERSIONINFO* d = VodexCore::GetDescVersionInfo(kLocal[i].version);
            if (!d) continue; // left zero: FindVersion refuses it
            v[i] = {d->version,          d->headerLen,           d->fileEntrySize, d->dynSize,
                    kLocal[i].pageFlags, kLocal[i].recHeaderLen, d->recordSize,    d->indexSize,
                    d->auxSize,          d->hasAuxFields,        d->hasLinks,      d->hasSites};
        }
    }
};

} // namespace

const VERSIONINFO* FindVersion(uint32_t version)
{
    static const TABLE table;
    for (const VERSIONINFO& v : table.v)
        if (v.version && v.version == version) return &v;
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
