// The loaded description of a base: built from a VDXB resource at creation,
// read back from the base file at every open, checked whole both times (the
// invariants are listed in description.h).
#include "vodex/core/description.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gxcore/failinfo.h"

namespace VodexCore {

namespace {

// Bytes of a record's free-field data, at most.
constexpr unsigned AUXAREA_MAX = 32766;

// An inconsistent description (-2017), with where and what as the text.
[[noreturn]] __attribute__((format(printf, 1, 2))) void Refuse(const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    GXCore::ThrowFail(VXERR_BADBLOCKREAD, text);
}

uint16_t Sw(uint16_t v)
{
    return __builtin_bswap16(v);
}
uint32_t Sw(uint32_t v)
{
    return __builtin_bswap32(v);
}
int32_t Sw(int32_t v)
{
    return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v)));
}

// Stored order <-> machine order; each is its own inverse.
void Swap(tagDEFHEADER& h)
{
    uint32_t* u32[] = {&h.nVersion,   &h.nCreator,      &h.nType,        &h.nBaseLen,    &h.nDataAdr,
                       &h.nRecordAdr, &h.nIndexAdr,     &h.nCelluleAdr,  &h.nFileAdr,    &h.nVracAdr,
                       &h.nDynAdr,    &h.nDescVersion,  &h.nAuxFieldAdr, &h.nAuxFileAdr, &h.nLinkAdr,
                       &h.nSiteAdr,   &h.nAbonnementAdr};
    for (uint32_t* p : u32) {
        uint32_t v;
        memcpy(&v, p, 4);
        v = Sw(v);
        memcpy(p, &v, 4);
    }
    h.nVracNb = Sw(h.nVracNb);
    h.nIndexNb = Sw(h.nIndexNb);
    h.nMaxAuxField = Sw(h.nMaxAuxField);
}

void Swap(tagDEFRECORD& r)
{
    r.nRecLen = Sw(r.nRecLen);
    for (tagDEFZONE& z : r.zones) {
        z.nLen = Sw(z.nLen);
        z.nOffset = Sw(z.nOffset);
    }
    for (uint16_t& i : r.index) i = Sw(i);
}

void Swap(tagDEFINDEX& x)
{
    x.nFlags = Sw(x.nFlags);
    for (tagDEFSSINDEX& p : x.parts) p.nOffset = Sw(p.nOffset);
}

void Swap(tagDEFCELLULE& c)
{
    c.nLen = Sw(c.nLen);
    c.nAdr = Sw(c.nAdr);
}

void Swap(tagDEFAUXFILE& a)
{
    a.nFirst = Sw(a.nFirst);
    a.nCount = Sw(a.nCount);
}

void Swap(tagDEFAUXFIELDDESC& d)
{
    d.nLen = Sw(d.nLen);
    d.nType = Sw(d.nType);
    d.nRank = Sw(d.nRank);
    d.nFlags = Sw(d.nFlags);
    d.nCreator = Sw(d.nCreator);
    d.nFormuleAdr = Sw(d.nFormuleAdr);
}

// Clears what the version's header does not hold and fills the counts that
// older headers keep elsewhere.
void NormalizeHeader(tagDEFHEADER& h, const DESCVERSIONINFO& info)
{
    memset(reinterpret_cast<uint8_t*>(&h) + info.headerLen, 0, sizeof(h) - info.headerLen);
    if (!info.hasVracNb) h.nVracNb = VDX_OLDVRACNB;
    if (!info.hasIndexNb) h.nIndexNb = h.nOldIndexNb;
}

// Record and index sections from raw bytes (in their version's formats) to
// format 32 / 34 in stored order.
void UpgradeRecords(std::vector<uint8_t>& buf, unsigned files, const DESCVERSIONINFO& info)
{
    if (info.recordFormat == 31) CvtDefRecord31to32(buf.data(), files);
}

void UpgradeIndexes(std::vector<uint8_t>& buf, unsigned indexes, const DESCVERSIONINFO& info)
{
    if (info.indexFormat == 30) CvtDefIndex30to31(buf.data(), indexes);
    if (info.indexFormat != 34) CvtDefIndex33to34(buf.data(), indexes);
}

} // namespace

uint32_t CreationBaseLen(uint32_t requestedSize)
{
    return requestedSize + (512 - requestedSize % 512);
}

void ComputeDescLayout(tagDEFHEADER& h, const DESCVERSIONINFO& info)
{
    const uint32_t files = h.nFileNb, indexes = h.nIndexNb, vracs = h.nVracNb, maxAux = h.nMaxAuxField;
    h.nRecordAdr = info.headerLen;
    h.nIndexAdr = h.nRecordAdr + files * info.recordSize;
    h.nCelluleAdr = h.nIndexAdr + indexes * info.indexSize;
    h.nFileAdr = h.nCelluleAdr + h.nCelluleNb * 6u;
    h.nVracAdr = h.nFileAdr + files * info.fileEntrySize;
    const uint32_t afterVracs = h.nVracAdr + vracs * 6u;
    h.nAuxFileAdr = h.nAuxFieldAdr = h.nLinkAdr = h.nSiteAdr = h.nAbonnementAdr = 0;
    if (!info.hasAuxFields) {
        h.nDynAdr = afterVracs;
    } else {
        h.nAuxFileAdr = afterVracs;
        h.nAuxFieldAdr = maxAux > 0 ? h.nAuxFileAdr + files * 4 : h.nAuxFileAdr;
        const uint32_t afterAux = h.nAuxFieldAdr + maxAux * info.auxSize;
        if (!info.hasLinks) {
            h.nDynAdr = afterAux;
        } else {
            h.nLinkAdr = afterAux;
            if (!info.hasSites) {
                h.nDynAdr = h.nLinkAdr + VDX_LINKTABLESIZE;
            } else {
                h.nSiteAdr = h.nLinkAdr + VDX_LINKTABLESIZE;
                h.nAbonnementAdr = h.nSiteAdr + VDX_SITETABLESIZE;
                h.nDynAdr = h.nAbonnementAdr + VDX_ABONNEMENTTABLESIZE;
            }
        }
    }
    h.nDataAdr = h.nDynAdr + info.dynSize;
}

void CDESCRIPTION::Free()
{
    m_loaded = false;
    m_info = nullptr;
    m_header = tagDEFHEADER{};
    m_records.clear();
    m_indexes.clear();
    m_indexDescs.clear();
    m_cellules.clear();
    m_auxFiles.clear();
    m_auxFields.clear();
    m_links.clear();
    m_sites.clear();
    m_abonnements.clear();
    m_nbAuxField = 0;
}

// --- Creation ---------------------------------------------------------------

void CDESCRIPTION::CreateHeaderOnly(uint32_t version, uint32_t type, uint32_t creator)
{
    Free();
    m_header.nVersion = version;
    m_header.nType = type;
    m_header.nCreator = creator;
}

void CDESCRIPTION::CreateFromResource(const void* res, size_t resSize, uint32_t type, uint32_t creator,
                                      uint32_t requestedSize, uint32_t applIntfVersion)
{
    Free();
    try {
        const uint8_t* p = static_cast<const uint8_t*>(res);
        if (!p || resSize < 4) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        uint32_t version;
        memcpy(&version, p, 4);
        const DESCVERSIONINFO* info = GetDescVersionInfo(version);
        if (!info || applIntfVersion != VDX_APPL_INTF_VERSION) GXCore::ThrowFail(VXERR_BADVERSION);
        if (resSize < info->headerLen) GXCore::ThrowFail(VXERR_BADBLOCKREAD);

        tagDEFHEADER h{};
        memcpy(&h, p, info->headerLen);
        NormalizeHeader(h, *info);
        h.nType = type;
        h.nCreator = creator;
        const unsigned files = h.nFileNb, indexes = h.nIndexNb, cells = h.nCelluleNb;
        if (files == 0 || indexes == 0 || indexes < files) GXCore::ThrowFail(VXERR_BADBLOCKREAD);

        // The resource is exactly header, records, indexes and cells.
        const uint64_t recBytes = uint64_t(files) * info->recordSize;
        const uint64_t indBytes = uint64_t(indexes) * info->indexSize;
        const uint64_t need = info->headerLen + recBytes + indBytes + cells * 6ull;
        if (need > resSize) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        const uint8_t* at = p + info->headerLen;

        std::vector<uint8_t> buf(files * sizeof(tagDEFRECORD));
        memcpy(buf.data(), at, recBytes);
        UpgradeRecords(buf, files, *info);
        m_records.resize(files);
        memcpy(m_records.data(), buf.data(), buf.size());
        if (info->recordFormat == 31) // the widening writes stored (big-endian) order
            for (tagDEFRECORD& r : m_records)
                for (uint16_t& i : r.index) i = Sw(i);
        at += recBytes;

        buf.assign(indexes * sizeof(tagDEFINDEX), 0);
        memcpy(buf.data(), at, indBytes);
        UpgradeIndexes(buf, indexes, *info);
        m_indexes.resize(indexes);
        memcpy(m_indexes.data(), buf.data(), buf.size());
        at += indBytes;

        m_cellules.resize(cells);
        if (cells) memcpy(m_cellules.data(), at, cells * 6u);
        for (tagDEFCELLULE& c : m_cellules) c.nAdr = 0; // free chains start empty, whatever the resource says

        ComputeDescLayout(h, *info);
        m_header = h;
        m_info = info;
        Validate(h.nDataAdr);

        if (requestedSize < 10000 ||
            uint64_t(requestedSize) < uint64_t(h.nDataAdr) + 10000 + uint64_t(indexes) * 512 ||
            requestedSize > 0xFFFFFFFFu - 512)
            GXCore::ThrowFail(VXERR_SIZETOOSMALL);
        m_header.nBaseLen = CreationBaseLen(requestedSize);
        BuildIndexDescs();
        m_loaded = true;
    } catch (...) {
        Free();
        throw;
    }
}

std::vector<uint8_t> CDESCRIPTION::BuildStoredHeader() const
{
    tagDEFHEADER h = m_header;
    Swap(h);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&h);
    return std::vector<uint8_t>(p, p + GetHeaderLen());
}

std::vector<uint8_t> CDESCRIPTION::BuildStoredImage() const
{
    if (!m_loaded) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    const DESCVERSIONINFO& info = *m_info;
    std::vector<uint8_t> out(m_header.nDynAdr, 0);
    std::vector<uint8_t> hdr = BuildStoredHeader();
    memcpy(out.data(), hdr.data(), hdr.size());

    std::vector<tagDEFRECORD> recs = m_records;
    for (tagDEFRECORD& r : recs) Swap(r);
    if (info.recordFormat == 31) CvtDefRecord32to31(recs.data(), unsigned(recs.size()));
    memcpy(out.data() + m_header.nRecordAdr, recs.data(), recs.size() * info.recordSize);

    std::vector<tagDEFINDEX> inds = m_indexes;
    for (tagDEFINDEX& x : inds) Swap(x);
    if (info.indexFormat != 34) CvtDefIndex34to33(inds.data(), unsigned(inds.size()));
    if (info.indexFormat == 30) CvtDefIndex31to30(inds.data(), unsigned(inds.size()));
    memcpy(out.data() + m_header.nIndexAdr, inds.data(), inds.size() * info.indexSize);

    std::vector<tagDEFCELLULE> cells = m_cellules;
    for (tagDEFCELLULE& c : cells) Swap(c);
    if (!cells.empty()) memcpy(out.data() + m_header.nCelluleAdr, cells.data(), cells.size() * 6);
    return out;
}

// --- Open -------------------------------------------------------------------

void CDESCRIPTION::LoadFromBase(IDESCSOURCE& src, uint32_t applIntfVersion)
{
    Free();
    try {
        tagDEFHEADER h;
        src.Read(0, &h, sizeof(h));
        Swap(h);
        const DESCVERSIONINFO* info = GetDescVersionInfo(h.nVersion);
        if (!info || applIntfVersion != VDX_APPL_INTF_VERSION) GXCore::ThrowFail(VXERR_BADVERSION);
        NormalizeHeader(h, *info);
        const unsigned files = h.nFileNb, indexes = h.nIndexNb, cells = h.nCelluleNb;
        if (files == 0 || indexes == 0 || indexes < files)
            Refuse("header: %u files, %u indexes", files, indexes);
        if (!h.nDataAdr || !h.nRecordAdr || !h.nIndexAdr || !h.nCelluleAdr || !h.nFileAdr || !h.nVracAdr ||
            !h.nDynAdr)
            Refuse("header: a section address is 0");

        // Every section between the header and the data area, the data area inside the base.
        struct {
            uint32_t adr;
            uint64_t size;
            bool present;
        } const sections[] = {
            {h.nRecordAdr, uint64_t(files) * info->recordSize, true},
            {h.nIndexAdr, uint64_t(indexes) * info->indexSize, true},
            {h.nCelluleAdr, cells * 6ull, true},
            {h.nFileAdr, uint64_t(files) * info->fileEntrySize, true},
            {h.nVracAdr, h.nVracNb * 6ull, true},
            {h.nDynAdr, info->dynSize, true},
            {h.nAuxFileAdr, files * 4ull, h.nMaxAuxField > 0},
            {h.nAuxFieldAdr, uint64_t(h.nMaxAuxField) * info->auxSize, h.nMaxAuxField > 0},
            {h.nLinkAdr, VDX_LINKTABLESIZE, h.nLinkAdr != 0},
            {h.nSiteAdr, VDX_SITETABLESIZE, h.nSiteAdr != 0},
            {h.nAbonnementAdr, VDX_ABONNEMENTTABLESIZE, h.nAbonnementAdr != 0},
        };
        if (h.nDataAdr > h.nBaseLen)
            Refuse("header: data area at %u past the base length %u", h.nDataAdr, h.nBaseLen);
        for (const auto& s : sections)
            if (s.present && (s.adr < info->headerLen || s.adr + s.size > h.nDataAdr))
                Refuse("header: section at %u of %u bytes outside the description area", s.adr,
                       unsigned(s.size));
        // The free-field sections run from their file table to the section
        // after them, sized by the maximum: a maximum that disagrees would
        // lose the free fields, or read and write their descriptions over
        // what follows.
        if (info->hasAuxFields) {
            const uint32_t next = info->hasLinks ? h.nLinkAdr : h.nDynAdr;
            const uint64_t table = h.nMaxAuxField > 0 ? files * 4ull : 0;
            if (h.nAuxFieldAdr != h.nAuxFileAdr + table ||
                next != h.nAuxFieldAdr + uint64_t(h.nMaxAuxField) * info->auxSize)
                Refuse(
                    "header: free-field maximum %u disagrees with the free-field sections (file table at %u, "
                    "descriptions at %u, next section at %u)",
                    h.nMaxAuxField, h.nAuxFileAdr, h.nAuxFieldAdr, next);
        }

        std::vector<uint8_t> buf(files * sizeof(tagDEFRECORD));
        src.Read(h.nRecordAdr, buf.data(), files * info->recordSize);
        UpgradeRecords(buf, files, *info);
        m_records.resize(files);
        memcpy(m_records.data(), buf.data(), buf.size());
        for (tagDEFRECORD& r : m_records) Swap(r);

        buf.assign(indexes * sizeof(tagDEFINDEX), 0);
        src.Read(h.nIndexAdr, buf.data(), indexes * info->indexSize);
        UpgradeIndexes(buf, indexes, *info);
        m_indexes.resize(indexes);
        memcpy(m_indexes.data(), buf.data(), buf.size());
        for (tagDEFINDEX& x : m_indexes) Swap(x);

        m_cellules.resize(cells);
        if (cells) src.Read(h.nCelluleAdr, m_cellules.data(), cells * 6);
        for (tagDEFCELLULE& c : m_cellules) Swap(c);

        m_header = h;
        m_info = info;
        Validate(h.nDataAdr);

        if (h.nMaxAuxField > 0) {
            m_auxFiles.resize(files);
            src.Read(h.nAuxFileAdr, m_auxFiles.data(), files * 4);
            for (tagDEFAUXFILE& a : m_auxFiles) Swap(a);
            m_auxFields.resize(h.nMaxAuxField);
            src.Read(h.nAuxFieldAdr, m_auxFields.data(), h.nMaxAuxField * info->auxSize);
            if (info->auxFormat == 50) CvtDefAuxField50to60(m_auxFields.data(), h.nMaxAuxField);
            unsigned total = 0;
            for (tagDEFAUXFIELDDESC& d : m_auxFields) Swap(d);
            for (unsigned f = 0; f < files; ++f) {
                const tagDEFAUXFILE& a = m_auxFiles[f];
                if (unsigned(a.nFirst) + a.nCount > h.nMaxAuxField)
                    Refuse("free fields of file %u: descriptions %u to %u pass the maximum %u", f, a.nFirst,
                           unsigned(a.nFirst) + a.nCount, h.nMaxAuxField);
                total += a.nCount;
                // Each field of a type a free field may have, of that type's
                // length; the file's data at most 32766 bytes.
                uint32_t length = 0;
                for (unsigned j = a.nFirst; j < unsigned(a.nFirst) + a.nCount; ++j) {
                    const tagDEFAUXFIELDDESC& d = m_auxFields[j];
                    unsigned short size = 0;
                    if (!ValidAuxDataType(static_cast<short>(d.nType)))
                        Refuse("free-field description %u of file %u: type %u", j, f, d.nType);
                    if (!GetTypeSize(static_cast<short>(d.nType), d.nLen, &size) || size != d.nLen)
                        Refuse("free-field description %u of file %u: length %u for type %u", j, f, d.nLen,
                               d.nType);
                    length += d.nLen;
                }
                if (length > AUXAREA_MAX)
                    Refuse("free fields of file %u: data of %u bytes (at most %u)", f, unsigned(length),
                           unsigned(AUXAREA_MAX));
            }
            if (total > h.nMaxAuxField) Refuse("free fields: %u in all, at most %u", total, h.nMaxAuxField);
            m_nbAuxField = static_cast<short>(total);
        }
        if (h.nLinkAdr) {
            m_links.resize(VDX_LINKNB);
            src.Read(h.nLinkAdr, m_links.data(), VDX_LINKTABLESIZE);
            for (tagDEFLINK& l : m_links) {
                l.nKey = Sw(l.nKey);
                l.szPath[sizeof(l.szPath) - 1] = 0; // keep every text terminated
            }
        }
        if (h.nSiteAdr) {
            m_sites.resize(VDX_SITENB);
            src.Read(h.nSiteAdr, m_sites.data(), VDX_SITETABLESIZE);
            for (tagDEFSITE& s : m_sites) s.szName[sizeof(s.szName) - 1] = 0;
        }
        if (h.nAbonnementAdr) {
            m_abonnements.resize(VDX_ABONNEMENTNB);
            src.Read(h.nAbonnementAdr, m_abonnements.data(), VDX_ABONNEMENTTABLESIZE);
            for (tagDEFABONNEMENT& a : m_abonnements) {
                a.nSite = Sw(a.nSite);
                a.nStamp = Sw(a.nStamp);
                a.nArticle = Sw(a.nArticle);
            }
        }
        BuildIndexDescs();
        m_loaded = true;
    } catch (const GXCore::FAILINFO& e) {
        Free();
        if (e.GetErreur() == -110)
            GXCore::ThrowFail(VXERR_BADVERSION); // the description runs past the end of the file
        throw;
    } catch (...) {
        Free();
        throw;
    }
}

// --- Checks -----------------------------------------------------------------

void CDESCRIPTION::Validate(uint32_t /*limit*/) const
{
    const unsigned files = m_header.nFileNb, indexes = m_header.nIndexNb;
    if (files == 0 || indexes == 0 || indexes < files) Refuse("header: %u files, %u indexes", files, indexes);

    // Files: their index lists name indexes of their own, each index once.
    std::vector<uint8_t> listed(indexes, 0);
    unsigned listedNb = 0;
    for (unsigned f = 0; f < files; f++) {
        const tagDEFRECORD& r = m_records[f];
        if (r.nRecLen == 0) Refuse("file %u: record length 0", f);
        if (r.nIndexNb > VDX_MAXINDEXPERFILE) Refuse("file %u: %u indexes", f, r.nIndexNb);
        for (unsigned k = 0; k < r.nIndexNb; k++) {
            const unsigned i = r.index[k];
            if (i >= indexes || m_indexes[i].nFile != f || listed[i])
                Refuse("file %u: index %u of its list is not its own", f, i);
            listed[i] = 1;
            listedNb++;
        }
        // Detached zones: inside the record, at least the 4 bytes of their reference, not overlapping.
        for (unsigned z = 0; z < 9; z++) {
            const tagDEFZONE& a = r.zones[z];
            if (a.nLen == 0) continue;
            if (a.nLen < 4 || unsigned(a.nOffset) + a.nLen > r.nRecLen)
                Refuse("file %u: long text zone %u (%u bytes at %u) outside a record of %u bytes", f, z + 1,
                       a.nLen, a.nOffset, r.nRecLen);
            for (unsigned y = 0; y < z; y++) {
                const tagDEFZONE& b = r.zones[y];
                if (b.nLen && a.nOffset < b.nOffset + b.nLen && b.nOffset < a.nOffset + a.nLen)
                    Refuse("file %u: long text zones %u and %u overlap", f, y + 1, z + 1);
            }
        }
    }
    if (listedNb != indexes) Refuse("index list: %u indexes, the files list %u", indexes, listedNb);

    // Indexes: parts inside the record, of the width their type needs, key <= 128 bytes.
    for (unsigned i = 0; i < indexes; i++) {
        const tagDEFINDEX& x = m_indexes[i];
        if (x.nFile >= files || x.nPartNb >= m_info->maxKeyParts)
            Refuse("index %u: file %u, %u key parts", i, x.nFile, x.nPartNb + 1u);
        const unsigned recLen = m_records[x.nFile].nRecLen;
        unsigned keyLen = 0;
        for (unsigned k = 0; k <= x.nPartNb; k++) {
            const tagDEFSSINDEX& p = x.parts[k];
            const unsigned w = KeyPartWidth(p.nType);
            if (p.nType > 27 || p.nLen == 0 || unsigned(p.nOffset) + p.nLen > recLen || (w && p.nLen != w))
                Refuse("index %u: key part %u (type %u, %u bytes at %u) in a record of %u bytes", i, k + 1,
                       p.nType, p.nLen, p.nOffset, recLen);
            keyLen += p.nLen;
        }
        if (keyLen > VDX_MAXKEYLEN) Refuse("index %u: key of %u bytes", i, keyLen);
    }

    // Cells: ascending size classes.
    for (size_t c = 0; c < m_cellules.size(); c++)
        if (m_cellules[c].nLen == 0 || (c > 0 && m_cellules[c].nLen <= m_cellules[c - 1].nLen))
            Refuse("cell %u: size %u after %u", unsigned(c), m_cellules[c].nLen,
                   c ? unsigned(m_cellules[c - 1].nLen) : 0u);
}

void CDESCRIPTION::BuildIndexDescs()
{
    m_indexDescs.assign(m_indexes.size(), tagINDEXDESC{});
    for (size_t i = 0; i < m_indexes.size(); i++) {
        const tagDEFINDEX& x = m_indexes[i];
        tagINDEXDESC& d = m_indexDescs[i];
        d.nFile = x.nFile;
        d.nPartNb = x.nPartNb;
        d.nFlags = x.nFlags;
        for (unsigned k = 0; k <= x.nPartNb; k++) {
            d.parts[k].nOffset = x.parts[k].nOffset;
            d.parts[k].nLen = x.parts[k].nLen;
            d.parts[k].nType = x.parts[k].nType;
        }
    }
}

// --- Accessors --------------------------------------------------------------

void CDESCRIPTION::CheckFile(short file) const
{
    if (file < 0 || file >= GetFileNb()) GXCore::ThrowFail(VXERR_NOSUCHFILE);
}

void CDESCRIPTION::CheckIndex(short index) const
{
    if (index < 0 || unsigned(index) >= m_indexes.size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
}

const tagDEFRECORD& CDESCRIPTION::Record(short file) const
{
    CheckFile(file);
    return m_records[file];
}

const tagDEFINDEX& CDESCRIPTION::Index(short index) const
{
    CheckIndex(index);
    return m_indexes[index];
}

unsigned short CDESCRIPTION::GetRecLen(short file) const
{
    return Record(file).nRecLen;
}

short CDESCRIPTION::GetFileNbInd(short file) const
{
    return Record(file).nIndexNb;
}

short CDESCRIPTION::GetFileIndex(short file, short rank) const
{
    const tagDEFRECORD& r = Record(file);
    if (rank < 0 || rank >= r.nIndexNb) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return static_cast<short>(r.index[rank]);
}

short CDESCRIPTION::IndexEntry(short index) const
{
    const tagDEFRECORD& r = m_records[Index(index).nFile];
    for (short k = 0; k < r.nIndexNb; k++)
        if (r.index[k] == unsigned(index)) return k;
    GXCore::ThrowFail(VXERR_BADINDEXNUM); // cannot happen: the load checks that every index is listed
}

short CDESCRIPTION::GetRec(short index) const
{
    return Index(index).nFile;
}

const tagINDEXDESC& CDESCRIPTION::IndGetDesc(short index) const
{
    CheckIndex(index);
    return m_indexDescs[index];
}

short CDESCRIPTION::GetKeyLen(short index) const
{
    const tagINDEXDESC& d = IndGetDesc(index);
    short len = 0;
    for (int k = 0; k <= d.nPartNb; k++) len += d.parts[k].nLen;
    return len;
}

namespace {
short FindFlaggedIndex(const CDESCRIPTION& d, short file, uint16_t flags)
{
    const tagDEFRECORD& r = d.Record(file);
    for (unsigned k = 0; k < r.nIndexNb; k++)
        if (d.Index(static_cast<short>(r.index[k])).nFlags & flags) return static_cast<short>(r.index[k]);
    return -1;
}
} // namespace

bool CDESCRIPTION::HasIdentifiant(short file) const
{
    return FindFlaggedIndex(*this, file, VDX_INDFLAG_IDENT | VDX_INDFLAG_EXTIDENT) >= 0;
}

bool CDESCRIPTION::HasExternalIdentifiant(short file) const
{
    return FindFlaggedIndex(*this, file, VDX_INDFLAG_EXTIDENT) >= 0;
}

short CDESCRIPTION::GetIdentifiantIndex(short file) const
{
    short i = FindFlaggedIndex(*this, file, VDX_INDFLAG_IDENT | VDX_INDFLAG_EXTIDENT);
    if (i < 0) GXCore::ThrowFail(VXERR_NOIDENTIFIER);
    return i;
}

short CDESCRIPTION::GetExternalIdentifiantIndex(short file) const
{
    short i = FindFlaggedIndex(*this, file, VDX_INDFLAG_EXTIDENT);
    if (i < 0) GXCore::ThrowFail(VXERR_NOIDENTIFIER);
    return i;
}

} // namespace VodexCore
