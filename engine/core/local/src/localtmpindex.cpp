// Temporary indexes of a local base: the page source over a scratch file, the
// tree access, and the back-end's NewIndex, AddIndex, DisposeIndex, NewFile
// and DisposeFile (localtmp.h).
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "indexpages.h"
#include "localstore.h"
#include "localtmp.h"
#include "vodex/core/key.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

CTMPINDEXFILE& ScratchOf(CVXLOCAL& base, short index)
{
    if (!IsTmpNumber(index)) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    void* impl = base.TmpIndexSlot(base.TmpIndex(index)).pImpl;
    if (!impl) GXCore::ThrowFail(VXERR_BADINDEXNUM); // its scratch file is being made or was lost
    return *TmpIndexFileOf(impl);
}

const tagINDEXDESC& TmpDescOf(CVXLOCAL& base, short index)
{
    if (!IsTmpNumber(index)) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return *base.IndGetDesc(index);
}

VXKEYCMP KeyCmpOf(CVXLOCAL& base)
{
    VXKEYCMP how;
    how.accMode = base.GetAccMode();
    how.realTolerance = VxRealToleranceOf(base.GetVersion());
    return how;
}

} // namespace

// ---- page source ------------------------------------------------------------------------

CTMPINDEXPAGES::CTMPINDEXPAGES(CVXLOCAL& base, short index)
    : m_base(base.GetnBase()), m_mode(base.GetCacheMode()), m_scratch(&ScratchOf(base, index))
{
    const short file = base.IndGetDesc(index)->nFile;
    if (!IsTmpNumber(file)) return;
    const short rank = base.IndexEntry(index);
    CTMPFILE& f = LocalTmpFile(base, file);
    if (rank >= 0 && rank < f.SlotCount()) {
        m_rank = rank;
        m_slotFile = &f;
    }
}

void CTMPINDEXPAGES::ReadPage(short index, uint32_t addr, void* buf, uint32_t len)
{
    LocalPageCache().ReadIndexPage(m_mode, m_base, index, m_scratch->PageFile(), addr, buf, len);
}

void CTMPINDEXPAGES::WritePage(short index, uint32_t addr, const void* buf, uint32_t len)
{
    // Never written through: the scratch file dies with the process.
    LocalPageCache().WriteIndexPage(m_mode, false, m_base, index, m_scratch->PageFile(), addr, buf, len);
}

bool CTMPINDEXPAGES::IsPageAddress(uint32_t addr)
{
    return addr >= PAGE && addr % PAGE == 0 && addr < m_scratch->Length();
}

uint32_t CTMPINDEXPAGES::AllocatePage(short)
{
    return m_scratch->AppendPage();
}

void CTMPINDEXPAGES::FreePage(short, uint32_t addr)
{
    // Not reused: only marked, after its cached copy is dropped.
    LocalPageCache().ForgetPage(m_base, m_scratch->PageFile(), addr);
    uint8_t page[PAGE] = {};
    page[PG_KIND] = PGKIND_FREE;
    m_scratch->WriteAt(addr, page, PAGE);
}

void CTMPINDEXPAGES::SetRecordLeaf(short, uint32_t record, uint32_t, uint32_t leaf)
{
    if (m_slotFile) m_slotFile->SetSlot(record, m_rank, leaf);
}

const char* CTMPINDEXPAGES::CheckRecordLeaf(short, uint32_t record, uint32_t leaf, uint8_t*, bool* built)
{
    // Keys are not compared: a temporary index may hold keys its records
    // have since changed.
    *built = false;
    // Without slots an entry may name a record deleted since: nothing to check.
    if (!m_slotFile) return nullptr;
    LOCALRECHEADER h;
    uint32_t slots[VDX_MAXINDEXPERFILE];
    try {
        m_slotFile->Read(record, h, slots, nullptr);
    } catch (const GXCore::FAILINFO&) {
        return "not a record of the file";
    }
    return slots[m_rank] == leaf ? nullptr : "the record's slot names another leaf";
}

uint32_t CTMPINDEXPAGES::PageLimit()
{
    return m_scratch->Length() - PAGE;
}

// ---- tree access --------------------------------------------------------------------------

INDEXTREEDEF CTMPINDEXACCESS::DefOf(short index, const tagINDEXDESC& desc)
{
    INDEXTREEDEF def;
    def.index = index;
    def.keyLen = uint8_t(LocalKeyLen(desc));
    def.flags = PGFLAG_COUNT | PGFLAG_INDEX16;
    def.bigEndian = false;
    def.checked = false;
    def.root = TMPINDEX_ROOT;
    return def;
}

CTMPINDEXACCESS::CTMPINDEXACCESS(CVXLOCAL& base, short index)
    : m_index(index), m_desc(TmpDescOf(base, index)), m_pages(base, index), m_order(m_desc, KeyCmpOf(base)),
      m_tree(DefOf(index, m_desc), m_pages, m_order)
{
}

// ---- a source index walked by NewIndex ------------------------------------------------------

namespace {

// One index of the base or one temporary index, with the reads NewIndex makes
// of its file's records.
class CSOURCE {
public:
    CSOURCE(CVXLOCAL& base, short index) : m_base(base), m_index(index), m_file(base.GetRec(index))
    {
        if (IsTmpNumber(index)) {
            m_tmp.reset(new CTMPINDEXACCESS(base, index));
            m_tree = &m_tmp->Tree();
        } else {
            m_pages.reset(new CLOCALINDEXPAGES(base.Store()));
            m_how = KeyCmpOf(base);
            m_order.reset(new CDESCKEYORDER(*base.IndGetDesc(index), m_how));
            m_own.reset(new CVXINDEXTREE(m_pages->TreeDef(index), *m_pages, *m_order));
            m_tree = m_own.get();
        }
    }

    CVXINDEXTREE& Tree() { return *m_tree; }
    short File() const { return m_file; }
    // Entries of a temporary index on a base file may outlive their records.
    bool MayBeStale() const { return m_tmp && m_tmp->OnBaseFile(); }

    // Reads the record (stored image); throws the record checks' failure.
    void Read(uint32_t rec, uint8_t* image, uint32_t* slots = nullptr)
    {
        LOCALRECHEADER h;
        if (IsTmpNumber(m_file))
            LocalTmpFile(m_base, m_file).Read(rec, h, slots, image);
        else
            m_base.Store().ReadRecord(rec, m_file, h, slots, image, true);
    }

    // The cursor on rec's entry: from its slot, or by its key for an index
    // without slots. -2411 when rec is not in the index.
    void Locate(uint32_t rec, INDEXCURSOR& c)
    {
        std::vector<uint8_t> image(m_base.GetRecLen(m_file) + 1u);
        uint32_t slots[VDX_MAXINDEXPERFILE] = {};
        try {
            Read(rec, image.data(), slots);
        } catch (const GXCore::FAILINFO&) {
            GXCore::ThrowFail(VXERR_BADMARKER);
        }
        short rank = -1;
        if (!IsTmpNumber(m_index))
            rank = m_base.IndexEntry(m_index);
        else
            rank = m_tmp->SlotRank();
        if (rank >= 0) {
            if (slots[rank] == 0) GXCore::ThrowFail(VXERR_BADMARKER);
            m_tree->Load(slots[rank], c);
            const int off = m_tree->EntryOf(c, rec);
            if (off < 0) GXCore::ThrowFail(VXERR_BADMARKER);
            c.offset = uint32_t(off);
            return;
        }
        uint8_t key[VDX_MAXKEYLEN * 2] = {};
        m_base.GetIndex(image.data(), m_index, key);
        const uint32_t k = m_tree->Def().keyLen;
        m_tree->Find(key, true, c);
        for (bool more = m_tree->AtEntry(c) || m_tree->Next(c); more; more = m_tree->Next(c)) {
            if (memcmp(m_tree->KeyAt(c), key, k) != 0) break;
            if (m_tree->RecordAt(c) == rec) return;
        }
        GXCore::ThrowFail(VXERR_BADMARKER);
    }

private:
    CVXLOCAL& m_base;
    short m_index;
    short m_file;
    VXKEYCMP m_how;
    std::unique_ptr<CTMPINDEXACCESS> m_tmp;
    std::unique_ptr<CLOCALINDEXPAGES> m_pages;
    std::unique_ptr<CDESCKEYORDER> m_order;
    std::unique_ptr<CVXINDEXTREE> m_own;
    CVXINDEXTREE* m_tree = nullptr;
};

// Bounds of a build: both -1 build an empty index, 0 means the first (last)
// record of the source.
constexpr uint32_t NO_BOUND = 0xFFFFFFFFu;

} // namespace

// ---- NewIndex, AddIndex, DisposeIndex --------------------------------------------------------

void CVXLOCAL::NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                        uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex)
{
    CheckOpen();
    if (newIndex) *newIndex = 0;
    ValidRecord(file);
    const bool fill = !(first == NO_BOUND && last == NO_BOUND);
    if (fill) {
        ValidIndex(source);
        if (GetRec(source) != file) Fail(VXERR_BADINDEXNUM, 0); // the source must order the same records
    }

    short index = 0;
    NewTmpIndex(file, 1, nParts, parts, &index);
    // From here every failure disposes of the new index: no slot, no scratch file.
    bool begun = false;
    try {
        if (fill) {
            CSOURCE src(*this, source);
            CTMPINDEXACCESS dst(*this, index);
            INDEXCURSOR at;
            if (first != 0) src.Locate(first, at);
            if (last != 0) {
                INDEXCURSOR end;
                src.Locate(last, end); // only checked: the walk stops on the record
            }
            const uint32_t stop = last;

            begun = true;
            CallMessProc(1, VXMSG_BEGIN, 0, VXPROC_TMPINDEX, -1, 0, 0);
            bool more = first != 0 ? true : src.Tree().First(at);
            std::vector<uint8_t> image(GetRecLen(file) + 1u);
            uint8_t key[VDX_MAXKEYLEN * 2];
            while (more) {
                const uint32_t rec = src.Tree().RecordAt(at);
                ProgressStep(file, VXPROC_TMPINDEX);
                bool keep = true;
                try {
                    src.Read(rec, image.data());
                } catch (const GXCore::FAILINFO&) {
                    // A temporary source on a base file may name a deleted record.
                    if (!src.MayBeStale()) throw;
                    keep = false;
                }
                if (keep && filter) {
                    tagTMARQUEUR m = {at.Position(), rec, source, 1};
                    SetMarqueur(file, &m);
                    CvtGetApplRec(file, image.data());
                    BaseFin(); // the filter may call the engine
                    short r;
                    try {
                        r = filter(user, image.data());
                    } catch (...) {
                        BaseRestore();
                        throw;
                    }
                    BaseRestore();
                    InitProc(VXPROC_TMPINDEX, file);
                    if (r != 0 && r != 1) Fail(r, 0);
                    keep = r == 1;
                    if (keep) CvtSetInterface(file, index, image.data(), false);
                }
                if (keep) {
                    memset(key, 0, sizeof key);
                    GetIndex(image.data(), index, key);
                    dst.Tree().Insert(rec, key);
                    ++TmpIndexSlot(TmpIndex(index)).nCount;
                }
                if (rec == stop) break;
                more = src.Tree().Next(at);
            }
        }
    } catch (...) {
        if (begun) CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
        try {
            DisposeTmpIndex(index);
        } catch (...) {
        }
        throw;
    }
    if (begun) CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
    if (newIndex) *newIndex = index;
}

void CVXLOCAL::AddIndex(short index, uint32_t rec, void* image, const void* key)
{
    CheckOpen();
    if (!IsTmpNumber(index)) Fail(VXERR_BADINDEXNUM, 0); // only temporary indexes take entries
    CTMPINDEXACCESS t(*this, index);
    const short file = t.File();
    // The record must be a live record of the index's file, whatever gives the key.
    std::vector<uint8_t> rd(GetRecLen(file) + 1u);
    LOCALRECHEADER h;
    if (IsTmpNumber(file))
        LocalTmpFile(*this, file).Read(rec, h, nullptr, key || image ? nullptr : rd.data());
    else
        m_store->ReadRecord(rec, file, h, nullptr, key || image ? nullptr : rd.data(), true);
    uint8_t k[VDX_MAXKEYLEN * 2] = {};
    if (key)
        memcpy(k, key, LocalKeyLen(t.Desc()));
    else
        GetIndex(image ? image : rd.data(), index, k);
    t.Tree().Insert(rec, k);
    ++TmpIndexSlot(TmpIndex(index)).nCount;
}

void CVXLOCAL::DisposeIndex(short index)
{
    CheckOpen();
    if (!IsTmpNumber(index)) Fail(VXERR_BADINDEXNUM, 0);
    TmpIndex(index);
    // An own index of a temporary file has a slot in every record of the
    // file: it goes with its file only.
    if (IsTmpNumber(GetRec(index)) && IndexEntry(index) >= 0) Fail(VXERR_BADFUNCTION, 0);
    if (short r = DisposeTmpIndex(index)) Fail(r, 0);
}

// ---- NewFile, DisposeFile ------------------------------------------------------------------

void CVXLOCAL::NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                       short* firstIndex)
{
    CheckOpen();
    short numbers[VDX_MAXINDEXPERFILE] = {};
    short file = 0;
    NewTmpFile(0, nullptr, recLen, nIndex, indexes, numbers, &file);
    if (newFile) *newFile = file;
    if (firstIndex) *firstIndex = nIndex > 0 ? numbers[0] : 0;
}

void CVXLOCAL::DisposeFile(short file)
{
    CheckOpen();
    if (!IsTmpNumber(file)) Fail(VXERR_NOSUCHFILE, 0);
    // Its indexes' cached pages are forgotten as each index is disposed of.
    if (short r = DisposeTmpFile(file)) Fail(r, 0);
}

} // namespace VodexCore::VodexFile
