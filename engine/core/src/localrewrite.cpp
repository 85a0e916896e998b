// A record rewrite in steps (localstore.h): the new long texts go to new
// blocks first, the record is written whole in one write, the replaced texts
// are released last. Until the record write has been made nothing the record
// refers to has changed, so a rewrite that fails can be abandoned.
#include <algorithm>
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/localio.h"
#include "vodex/core/localstore.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;

namespace {

struct SPAN {
    uint32_t offset;
    uint32_t span;
};

// The used long fields in ascending order, checked to lie inside the record
// without overlapping (a description is outside input).
size_t LongFields(const VodexCore::tagDEFRECORD& r, SPAN* out)
{
    size_t n = 0;
    for (const auto& e : r.zones)
        if (e.nLen) out[n++] = {e.nOffset, CLOCALSTORE::LongTextSpan(e.nLen)};
    std::sort(out, out + n, [](const SPAN& a, const SPAN& b) { return a.offset < b.offset; });
    uint32_t end = 0;
    for (size_t i = 0; i < n; ++i) {
        if (out[i].offset < end || out[i].offset + out[i].span > r.nRecLen || out[i].span < 4)
            LocalFail(VXERR_BADBLOCKREAD);
        end = out[i].offset + out[i].span;
    }
    return n;
}

uint32_t Content(const uint8_t* p, uint32_t span)
{
    return span < 256 ? 1u + p[0] : 2u + GetBE16(p);
}

} // namespace

void CLOCALSTORE::PrepareRewrite(uint32_t adr, short file, const uint8_t* image, REWRITE& rw)
{
    const auto& r = RecDesc(file);
    constexpr size_t MAXZONES = sizeof r.zones / sizeof r.zones[0];
    SPAN zones[MAXZONES];
    const size_t nz = LongFields(r, zones);
    // Every text is checked before any block is taken.
    for (size_t i = 0; i < nz; ++i)
        if (Content(image + zones[i].offset, zones[i].span) > zones[i].span) LocalFail(VXERR_STRINGTOOLONG);

    const uint32_t storedLen = StoredRecLen(file);
    const uint32_t body = uint32_t(m_ver->recHeaderLen) + 4u * r.nIndexNb;
    LOCALRECHEADER old;
    ReadRecord(adr, file, old, nullptr, nullptr, true); // its stored length checked there
    std::vector<uint8_t> oldStored(storedLen);
    m_file->ReadAt(adr + body, oldStored.data(), storedLen);
    rw.stored.assign(storedLen, 0);
    rw.made.clear();
    rw.dropped.clear();

    std::vector<uint8_t> held;
    uint32_t in = 0, out = 0;
    for (size_t i = 0; i < nz; ++i) {
        const SPAN& z = zones[i];
        memcpy(&rw.stored[out], image + in, z.offset - in);
        out += z.offset - in;
        const uint8_t* text = image + z.offset;
        const uint32_t content = Content(text, z.span);
        const uint32_t oldAdr = GetBE32(&oldStored[out]);
        // A text that did not change keeps its block and costs no write.
        bool same = false;
        if (oldAdr) {
            PREFIX p = ReadDataBlock(oldAdr, KIND_LONGTEXT);
            if (p.length == content) {
                held.resize(content);
                m_file->ReadAt(oldAdr + BLK_DATA, held.data(), content);
                same = memcmp(held.data(), text, content) == 0;
            }
        }
        uint32_t adrNew = oldAdr;
        if (!same) {
            uint16_t cell = 0;
            adrNew = Allocate(content, &cell);
            rw.made.push_back({adrNew, cell});
            WriteDataBlock(adrNew, cell, KIND_LONGTEXT, uint8_t(file), text, uint16_t(content));
            if (oldAdr) rw.dropped.push_back(oldAdr);
        }
        PutBE32(&rw.stored[out], adrNew);
        out += 4;
        in = z.offset + z.span;
    }
    memcpy(&rw.stored[out], image + in, r.nRecLen - in);
}

void CLOCALSTORE::WriteRewrite(uint32_t adr, short file, const LOCALRECHEADER& hdr, const uint32_t* slots,
                               const REWRITE& rw)
{
    const auto& r = RecDesc(file);
    const uint32_t hl = m_ver->recHeaderLen;
    const uint32_t body = hl + 4u * r.nIndexNb;
    std::vector<uint8_t> b(body + rw.stored.size());
    EncodeHeader(hdr, b.data());
    for (uint32_t i = 0; i < r.nIndexNb; ++i) PutBE32(&b[hl + 4 * i], slots[i]);
    if (!rw.stored.empty()) memcpy(&b[body], rw.stored.data(), rw.stored.size());
    m_file->WriteAt(adr, b.data(), uint32_t(b.size()));
}

void CLOCALSTORE::ReleaseRewrite(REWRITE& rw) noexcept
{
    // The record is written: the rewrite has happened whatever follows.
    for (uint32_t a : rw.dropped) {
        try {
            ReleaseBlock(a);
        } catch (...) {
        }
    }
    rw.dropped.clear();
    rw.made.clear();
}

void CLOCALSTORE::AbandonRewrite(REWRITE& rw) noexcept
{
    // The first failure is the one reported; what cannot be given back stays
    // allocated (waste, not damage).
    try {
        // By the cell taken: a block whose prefix was never written is freed too.
        for (auto b = rw.made.rbegin(); b != rw.made.rend(); ++b) Release(b->adr, b->cell);
    } catch (...) {
    }
    rw.made.clear();
    rw.dropped.clear();
}

} // namespace VodexCore::VodexFile
