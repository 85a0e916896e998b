// CLOCALINDEXPAGES: the pages of a base's own indexes, as a CVXINDEXTREE sees
// them: index-page I/O of the open base (through the page cache when the base
// uses it), page allocation from the free chain or the index area, and the
// records' index slots.
//
// Invariants:
//  1. A page comes from the free chain first; a new page (index space used +
//     512) only while at least 3073 bytes are free.
//  2. A freed page is dropped from the cache and written straight to the file
//     (zero, kind 2, next = the old chain head): pages on the free chain are
//     never cached, so a page changing hands never meets a stale copy.
//  3. HasRoomFor answers for several insertions at once, in order: each must
//     find (depth + 2) x 512 bytes free when its turn comes, and all their
//     pages must be had. Nothing is written by the question.
//  4. The first damage found in an index of a file is kept for the file
//     until the base closes (DamageOf): the writes refuse that file.
//  5. What the trees learnt of their leaves (LEAFKNOWN) is kept by page
//     until the base closes: a freed page is forgotten, and ForgetKnown()
//     forgets them all (a change that failed). The base is held
//     exclusively, so no page changes but through its trees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "indextree.h"

namespace VodexCore::VodexFile {

class CLOCALSTORE;

class CLOCALINDEXPAGES : public IINDEXPAGES {
public:
    explicit CLOCALINDEXPAGES(CLOCALSTORE& store);

    // The tree of the base's index i (its root, key length and page flags).
    INDEXTREEDEF TreeDef(short index) const;

    void ReadPage(short index, uint32_t addr, void* buf, uint32_t len) override;
    void WritePage(short index, uint32_t addr, const void* buf, uint32_t len) override;
    bool IsPageAddress(uint32_t addr) override;
    uint32_t AllocatePage(short index) override;
    void FreePage(short index, uint32_t addr) override;
    bool HasRoomFor(const INDEXNEED* needs, size_t n) override;
    void SetRecordLeaf(short index, uint32_t record, uint32_t from, uint32_t leaf) override;
    const char* CheckRecordLeaf(short index, uint32_t record, uint32_t leaf, uint8_t* key,
                                bool* built) override;
    uint32_t PageLimit() override;
    void Damaged(short index, short code, const char* where) override;
    LEAFKNOWN Known(uint32_t addr) override;
    void SetKnown(uint32_t addr, LEAFKNOWN known) override;
    void ForgetKnown() { m_known.clear(); }

    // The first damage found in an index of the file since the base opened.
    struct DAMAGE {
        short code = 0;
        std::string where;
    };
    const DAMAGE* DamageOf(short file) const;

    // How the back-end builds a record's key for an index (the verification
    // compares it with the entry's); none, or no key asked of
    // CheckRecordLeaf: keys are not compared.
    using KEYBUILDER = std::function<void(short index, const uint8_t* image, uint8_t* key)>;
    void SetKeyBuilder(KEYBUILDER build) { m_buildKey = std::move(build); }

private:
    short SlotOf(short index, short* file) const;
    uint32_t FreeChainPages(uint32_t upTo);

    CLOCALSTORE& m_store;
    KEYBUILDER m_buildKey;
    // The leaf crossings of the reads of each index (indextree.h).
    mutable std::vector<INDEXCHAIN> m_chains;
    std::vector<DAMAGE> m_damage;   // by file
    std::vector<LEAFKNOWN> m_known; // by page (distance / 512); NOTHING past its end
};

} // namespace VodexCore::VodexFile
