// Record blocks of a local base: header forms by version, long text fields
// stored in blocks of their own, insert, read, rewrite and delete of a block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;

namespace {

// A used long text field: its place in the application image and its span.
struct ZONE {
    uint32_t offset;
    uint32_t span;
};

// The used long fields of a record, at most as many as a description holds:
// every read and write of a record asks for them, so they take no heap.
struct ZONES {
    ZONE z[CLOCALSTORE::MAXZONES];
    size_t n = 0;
    const ZONE* begin() const { return z; }
    const ZONE* end() const { return z + n; }
};

} // namespace

void LocalDecodeRecHeader(const uint8_t* d, uint32_t hl, LOCALRECHEADER& h)
{
    h = LOCALRECHEADER();
    h.cellSize = GetBE16(d + REC_CELLSIZE);
    h.kind = d[REC_KIND];
    h.owner = d[REC_OWNER];
    h.storedLen = GetBE16(d + REC_STOREDLEN);
    if (hl >= 12) {
        h.prot = GetBE16(d + REC_PROT);
        h.auxAdr = GetBE32(d + REC_AUXADR);
    }
    if (hl >= 22) {
        h.date = GetBE16(d + REC_DATE);
        h.stamp = GetBE32(d + REC_STAMP);
        h.creator = GetBE32(d + REC_CREATOR);
    }
    if (hl >= 28) {
        h.replFlags = GetBE16(d + REC_REPLFLAGS);
        h.logAdr = GetBE32(d + REC_LOGADR);
    }
}

void LocalEncodeRecHeader(const LOCALRECHEADER& h, uint32_t hl, uint8_t* d)
{
    PutBE16(d + REC_CELLSIZE, h.cellSize);
    d[REC_KIND] = h.kind;
    d[REC_OWNER] = h.owner;
    PutBE16(d + REC_STOREDLEN, h.storedLen);
    if (hl >= 12) {
        PutBE16(d + REC_PROT, h.prot);
        PutBE32(d + REC_AUXADR, h.auxAdr);
    }
    if (hl >= 22) {
        PutBE16(d + REC_DATE, h.date);
        PutBE32(d + REC_STAMP, h.stamp);
        PutBE32(d + REC_CREATOR, h.creator);
    }
    if (hl >= 28) {
        PutBE16(d + REC_REPLFLAGS, h.replFlags);
        PutBE32(d + REC_LOGADR, h.logAdr);
    }
}

void CLOCALSTORE::DecodeHeader(const uint8_t* disk, LOCALRECHEADER& h) const
{
    LocalDecodeRecHeader(disk, m_ver->recHeaderLen, h);
}

void CLOCALSTORE::EncodeHeader(const LOCALRECHEADER& h, uint8_t* disk) const
{
    LocalEncodeRecHeader(h, m_ver->recHeaderLen, disk);
}

uint32_t CLOCALSTORE::LongTextSpan(uint32_t s)
{
    uint32_t n = s < 256 ? s + 1 : s + 2;
    return (n + 1) & ~1u;
}

const VodexCore::tagDEFRECORD& CLOCALSTORE::RecDesc(short file) const
{
    if (file < 0 || file >= m_desc.GetFileNb()) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE);
    return m_desc.Record(file);
}

namespace {

// The used long fields of a record description, in ascending order, checked
// to lie inside the record without overlapping (a description is outside input).
ZONES Zones(const VodexCore::tagDEFRECORD& r)
{
    ZONES z;
    for (const auto& e : r.zones)
        if (e.nLen) z.z[z.n++] = {e.nOffset, CLOCALSTORE::LongTextSpan(e.nLen)};
    std::sort(z.z, z.z + z.n, [](const ZONE& a, const ZONE& b) { return a.offset < b.offset; });
    uint32_t end = 0;
    for (const ZONE& e : z) {
        if (e.offset < end || e.offset + e.span > r.nRecLen || e.span < 4)
            GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        end = e.offset + e.span;
    }
    return z;
}

// Content length of the text in a span: its prefix plus its characters.
uint32_t TextContent(const uint8_t* p, uint32_t span)
{
    return span < 256 ? 1u + p[0] : 2u + GetBE16(p);
}

} // namespace

uint32_t CLOCALSTORE::StoredRecLen(short file) const
{
    const auto& r = RecDesc(file);
    uint32_t len = r.nRecLen;
    for (const ZONE& z : Zones(r)) len -= z.span - 4;
    return len;
}

// Builds the stored image: each long text goes to a new kind-3 block and its
// place in the image becomes the block's address. `made` collects the blocks
// for undoing.
void CLOCALSTORE::WriteLongTexts(short file, const uint8_t* image, uint8_t* stored,
                                 std::vector<uint32_t>* made)
{
    const auto& r = RecDesc(file);
    const ZONES zones = Zones(r);
    for (const ZONE& z : zones)
        if (TextContent(image + z.offset, z.span) > z.span) GXCore::ThrowFail(VXERR_STRINGTOOLONG);
    uint32_t in = 0, out = 0;
    for (const ZONE& z : zones) {
        memcpy(stored + out, image + in, z.offset - in);
        out += z.offset - in;
        uint32_t content = TextContent(image + z.offset, z.span);
        uint16_t cell = 0;
        const uint32_t adr = Allocate(content, &cell);
        if (made) made->push_back(adr);
        WriteDataBlock(adr, cell, KIND_LONGTEXT, uint8_t(file), image + z.offset, uint16_t(content));
        PutBE32(stored + out, adr);
        out += 4;
        in = z.offset + z.span;
    }
    memcpy(stored + out, image + in, r.nRecLen - in);
}

struct CLOCALSTORE::RECBLOCK {
    uint8_t few[1024];
    std::vector<uint8_t> many;
    uint8_t* Take(uint32_t n)
    {
        if (n <= sizeof few) return few;
        many.resize(n);
        return many.data();
    }
};

void CLOCALSTORE::ReadLongTexts(short file, const uint8_t* stored, uint8_t* image, bool check,
                                TEXTBLOCKS* texts)
{
    const auto& r = RecDesc(file);
    if (texts) texts->n = 0;
    RECBLOCK buffer;
    uint32_t in = 0, out = 0;
    for (const ZONE& z : Zones(r)) {
        memcpy(image + out, stored + in, z.offset - out);
        in += z.offset - out;
        uint32_t adr = GetBE32(stored + in);
        in += 4;
        uint8_t* span = image + z.offset;
        memset(span, 0, z.span);
        out = z.offset + z.span;
        if (adr == 0) continue;
        uint8_t* held = buffer.Take(BLK_DATA + z.span);
        try {
            // The prefix and the most the field holds in one read, when they
            // lie in the data area (the bytes past the block are not used).
            PREFIX p;
            const bool whole = InDataArea(adr, BLK_DATA + z.span);
            if (whole) {
                m_file->ReadAt(adr, held, BLK_DATA + z.span);
                p = DataBlockOf(adr, KIND_LONGTEXT, PrefixOf(adr, held));
            } else {
                p = ReadDataBlock(adr, KIND_LONGTEXT);
            }
            if (texts) {
                texts->adr[texts->n] = adr;
                texts->cell[texts->n++] = p.cell;
            }
            if (p.length > z.span)
                Damage(VXERR_STRINGTOOLONG, "file %d, block %u: long text of %u bytes for a field of %u",
                       int(file), unsigned(adr), unsigned(p.length), unsigned(z.span));
            if (whole)
                memcpy(span, held + BLK_DATA, p.length);
            else
                m_file->ReadAt(adr + BLK_DATA, span, p.length);
            // The text's own length prefix must not promise more than the block holds.
            if (TextContent(span, z.span) > p.length)
                Damage(VXERR_BADBLOCKREAD,
                       "file %d, block %u: long text prefix says %u bytes, the block holds %u", int(file),
                       unsigned(adr), unsigned(TextContent(span, z.span)), unsigned(p.length));
        } catch (const GXCore::FAILINFO&) {
            if (check) throw;
            memset(span, 0, z.span); // without the check a lost text reads as zeros
        }
    }
    memcpy(image + out, stored + in, r.nRecLen - out);
}

uint32_t CLOCALSTORE::InsertRecord(short file, LOCALRECHEADER& hdr, const uint8_t* image)
{
    const auto& r = RecDesc(file);
    uint32_t hl = m_ver->recHeaderLen;
    uint32_t slots = 4u * r.nIndexNb;
    uint32_t storedLen = StoredRecLen(file);
    // -2100 before anything is written when the block would not fit a cell.
    FindClass(storedLen + hl - 6 + slots);
    std::vector<uint8_t> blk(hl + slots + storedLen, 0);
    std::vector<uint32_t> made;
    uint32_t adr = 0;
    try {
        WriteLongTexts(file, image, blk.data() + hl + slots, &made);
        uint16_t cell = 0;
        adr = Allocate(storedLen + hl - 6 + slots, &cell);
        hdr.cellSize = cell;
        hdr.kind = KIND_RECORD;
        hdr.owner = uint8_t(file);
        hdr.storedLen = uint16_t(storedLen);
        EncodeHeader(hdr, blk.data());
        m_file->WriteAt(adr, blk.data(), uint32_t(blk.size()));
    } catch (...) {
        // Give back what this insert took; the first failure is the one reported.
        try {
            for (uint32_t a : made) ReleaseBlock(a);
            if (adr) ReleaseBlock(adr);
        } catch (...) {
        }
        throw;
    }
    return adr;
}

void CLOCALSTORE::CheckRecordPrefix(uint32_t adr, short file, const PREFIX& p) const
{
    if (p.kind == KIND_FREE)
        Damage(VXERR_BLOCKDESTROYED, "file %d, block %u: a released block read as a record", int(file),
               unsigned(adr));
    if (p.kind != KIND_RECORD)
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: kind %u, not a record", int(file), unsigned(adr),
               p.kind);
}

const uint8_t* CLOCALSTORE::ReadRecordBlock(uint32_t adr, short file, LOCALRECHEADER& hdr, bool stored,
                                            RECBLOCK& b)
{
    const auto& r = RecDesc(file);
    const uint32_t hl = m_ver->recHeaderLen;
    const uint32_t nslots = r.nIndexNb;
    const uint32_t storedLen = StoredRecLen(file);
    const uint32_t want = hl + 4 * nslots + (stored ? storedLen : 0);
    // Usually the prefix comes with the rest in one read; a block smaller
    // than a record of the file is reported below from its header. Near the
    // data area's end the prefix is read first, and no more than the block.
    uint8_t* d;
    PREFIX p;
    if (InDataArea(adr, want)) {
        d = b.Take(want);
        m_file->ReadAt(adr, d, want);
        p = PrefixOf(adr, d);
    } else {
        p = ReadPrefix(adr);
        const uint32_t len = std::max(hl, std::min(want, uint32_t(p.cell) + BLOCK_OVERHEAD));
        d = b.Take(len);
        m_file->ReadAt(adr, d, len);
    }
    CheckRecordPrefix(adr, file, p);
    const uint32_t blockLen = uint32_t(p.cell) + BLOCK_OVERHEAD;
    DecodeHeader(d, hdr);
    if (hdr.owner != uint8_t(file))
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: a record of file %u", int(file), unsigned(adr),
               hdr.owner);
    // Every record of a file is stored at the file's one stored length.
    if (hdr.storedLen != storedLen)
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: stored length %u, the file's is %u", int(file),
               unsigned(adr), unsigned(hdr.storedLen), unsigned(storedLen));
    // Header, slots and record lie inside the block (so the read above
    // brought them).
    if (hl + 4 * nslots + uint32_t(hdr.storedLen) > blockLen)
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: a record of %u bytes in a cell of %u", int(file),
               unsigned(adr), unsigned(hl + 4 * nslots + hdr.storedLen), unsigned(hdr.cellSize));
    return d;
}

void CLOCALSTORE::ReadRecord(uint32_t adr, short file, LOCALRECHEADER& hdr, uint32_t* slots, uint8_t* image,
                             bool check, TEXTBLOCKS* texts)
{
    uint32_t hl = m_ver->recHeaderLen;
    if (check) {
        RECBLOCK b;
        const uint8_t* d = ReadRecordBlock(adr, file, hdr, image != nullptr, b);
        const uint32_t nslots = RecDesc(file).nIndexNb;
        if (slots)
            for (uint32_t i = 0; i < nslots; ++i) slots[i] = GetBE32(d + hl + 4 * i);
        if (image) ReadLongTexts(file, d + hl + 4 * nslots, image, true, texts);
        return;
    }
    // Unchecked (the checker's walk): the file is learnt from the block.
    uint8_t raw[REC_HEADER_MAX];
    PREFIX p = ReadPrefix(adr);
    CheckRecordPrefix(adr, file, p);
    m_file->ReadAt(adr, raw, hl);
    DecodeHeader(raw, hdr);
    file = hdr.owner;
    const auto& r = RecDesc(file);
    uint32_t nslots = r.nIndexNb;
    uint32_t storedLen = StoredRecLen(file);
    // Header, slots and record lie inside the block.
    if (hl + 4 * nslots + uint32_t(hdr.storedLen) > uint32_t(hdr.cellSize) + BLOCK_OVERHEAD)
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: a record of %u bytes in a cell of %u", int(file),
               unsigned(adr), unsigned(hl + 4 * nslots + hdr.storedLen), unsigned(hdr.cellSize));
    if (slots) {
        uint8_t few[4 * 16];
        std::vector<uint8_t> many(nslots > 16 ? 4 * nslots : 0);
        uint8_t* s = nslots > 16 ? many.data() : few;
        m_file->ReadAt(adr + hl, s, 4 * nslots);
        for (uint32_t i = 0; i < nslots; ++i) slots[i] = GetBE32(s + 4 * i);
    }
    if (!image) return;
    std::vector<uint8_t> stored(std::max<uint32_t>(storedLen, hdr.storedLen), 0);
    m_file->ReadAt(adr + hl + 4 * nslots, stored.data(),
                   std::min<uint32_t>(hdr.storedLen, uint32_t(stored.size())));
    ReadLongTexts(file, stored.data(), image, false, nullptr);
}

void CLOCALSTORE::WriteRecordHeader(uint32_t adr, short file, const LOCALRECHEADER& hdr,
                                    const uint32_t* slots)
{
    const auto& r = RecDesc(file);
    uint32_t hl = m_ver->recHeaderLen;
    std::vector<uint8_t> b(hl + 4u * r.nIndexNb);
    EncodeHeader(hdr, b.data());
    for (uint32_t i = 0; i < r.nIndexNb; ++i) PutBE32(&b[hl + 4 * i], slots ? slots[i] : 0);
    m_file->WriteAt(adr, b.data(), uint32_t(b.size()));
}

void CLOCALSTORE::WriteRecordSlot(uint32_t adr, short file, short slot, uint32_t was, uint32_t value)
{
    const uint32_t at = adr + m_ver->recHeaderLen + 4u * uint32_t(slot);
    if (slot < 0 || slot >= RecDesc(file).nIndexNb || adr < DataStart() || uint64_t(at) + 4 > m_dyn.dataTop)
        Damage(VXERR_BADBLOCKREAD, "file %d, block %u: slot %d outside the data area", int(file),
               unsigned(adr), int(slot));
    uint8_t b[4];
    if (m_file->Journaling() && !m_file->JournalHas(at, 4)) {
        PutBE32(b, was);
        m_file->JournalAdd(at, b, 4);
    }
    PutBE32(b, value);
    m_file->WriteUnjournaled(at, b, 4);
}

void CLOCALSTORE::PrepareRewrite(uint32_t adr, short file, const uint8_t* image, REWRITE& rw)
{
    const auto& r = RecDesc(file);
    const ZONES zones = Zones(r);
    // Every text is checked before any block is taken.
    for (const ZONE& z : zones)
        if (TextContent(image + z.offset, z.span) > z.span) GXCore::ThrowFail(VXERR_STRINGTOOLONG);

    const uint32_t storedLen = StoredRecLen(file);
    const uint32_t body = uint32_t(m_ver->recHeaderLen) + 4u * r.nIndexNb;
    LOCALRECHEADER old;
    RECBLOCK block;
    // Its stored length checked there.
    const uint8_t* oldStored = ReadRecordBlock(adr, file, old, true, block) + body;
    rw.stored.assign(storedLen, 0);
    rw.dropped.clear();

    std::vector<uint8_t> held;
    uint32_t in = 0, out = 0;
    for (const ZONE& z : zones) {
        memcpy(&rw.stored[out], image + in, z.offset - in);
        out += z.offset - in;
        const uint8_t* text = image + z.offset;
        const uint32_t content = TextContent(text, z.span);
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
                               REWRITE& rw)
{
    const auto& r = RecDesc(file);
    const uint32_t hl = m_ver->recHeaderLen;
    const uint32_t body = hl + 4u * r.nIndexNb;
    std::vector<uint8_t> b(body + rw.stored.size());
    EncodeHeader(hdr, b.data());
    for (uint32_t i = 0; i < r.nIndexNb; ++i) PutBE32(&b[hl + 4 * i], slots[i]);
    if (!rw.stored.empty()) memcpy(&b[body], rw.stored.data(), rw.stored.size());
    m_file->WriteAt(adr, b.data(), uint32_t(b.size()));
    // The replaced texts freed after the record no longer names them.
    for (uint32_t a : rw.dropped) ReleaseBlock(a);
    rw.dropped.clear();
}

void CLOCALSTORE::RewriteRecord(uint32_t adr, short file, LOCALRECHEADER& hdr, const uint8_t* image)
{
    LOCALRECHEADER old;
    std::vector<uint32_t> slots(RecDesc(file).nIndexNb);
    ReadRecord(adr, file, old, slots.data(), nullptr, true);
    hdr.cellSize = old.cellSize;
    hdr.kind = KIND_RECORD;
    hdr.owner = uint8_t(file);
    hdr.storedLen = old.storedLen;
    REWRITE rw;
    PrepareRewrite(adr, file, image, rw);
    WriteRewrite(adr, file, hdr, slots.data(), rw);
}

void CLOCALSTORE::DeleteRecord(uint32_t adr, short file, const LOCALRECHEADER& hdr, const TEXTBLOCKS& texts)
{
    // The read found each text a long-text block in use; two fields naming
    // one block would free it twice.
    for (size_t i = 0; i < texts.n; ++i)
        for (size_t j = 0; j < i; ++j)
            if (texts.adr[j] == texts.adr[i])
                Damage(-2429, "file %d, block %u: long text %u named twice", int(file), unsigned(adr),
                       unsigned(texts.adr[i]));
    for (size_t i = 0; i < texts.n; ++i) Release(texts.adr[i], texts.cell[i]);
    uint32_t aux = hdr.auxAdr;
    ReleaseAuxData(aux);
    Release(adr, hdr.cellSize);
}

void CLOCALSTORE::DeleteRecord(uint32_t adr, short file)
{
    LOCALRECHEADER h;
    TEXTBLOCKS texts;
    std::vector<uint8_t> image(RecDesc(file).nRecLen + 2u, 0);
    ReadRecord(adr, file, h, nullptr, image.data(), true, &texts);
    DeleteRecord(adr, file, h, texts);
}

} // namespace VodexCore::VodexFile
