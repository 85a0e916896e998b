// The page adapter: the index page cache's view of one open base, its file
// and its cache mode. The store reaches the cache through it
// (ILOCALPAGECACHE), the cache reaches the file through it (CPAGEFILE).
#pragma once

#include <cstdint>

#include "localstore.h"
#include "vodex/core/pagecache.h"

namespace VodexCore::VodexFile {

class CLOCALFILE;

class CLOCALPAGES : public ILOCALPAGECACHE, public CPAGEFILE {
public:
    CLOCALPAGES(short base, CLOCALFILE& file) : m_base(base), m_file(file) {}
    short mode = 0;

    // CPAGEFILE: pages the cache holds are not kept twice (mode 0 keeps none).
    void ReadAt(uint32_t pos, void* buf, uint32_t len) override;
    // The store records the before-images of the pages it writes from the
    // cached copies: what the cache writes (write-through or eviction) is
    // not recorded again.
    void WriteAt(uint32_t pos, const void* buf, uint32_t len) override;
    void WriteRuns(uint32_t pos, const uint8_t* page, uint32_t len, const PAGERUN* runs, size_t n) override;

    // ILOCALPAGECACHE
    void ReadPage(short index, uint32_t pos, void* buf, uint32_t len) override;
    void WritePage(short index, uint32_t pos, const void* buf, uint32_t len) override;
    void FlushForget() override;
    void Flush() override;
    void Moved(uint32_t delta) override;
    void ForgetPageAt(uint32_t pos) override;
    bool Behind() const override;

private:
    short m_base;
    CLOCALFILE& m_file;
};

} // namespace VodexCore::VodexFile
