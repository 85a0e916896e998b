// The page adapter between the index page cache and a base (localpages.h).
#include "localpages.h"

#include "localio.h"
#include "localstore.h"
#include "vodex/core/local.h"

namespace VodexCore::VodexFile {

void CLOCALPAGES::ReadAt(uint32_t pos, void* buf, uint32_t len)
{
    m_file.ReadVia(pos, buf, len, mode == 0 ? CLOCALFILE::VIA::BLOCKS : CLOCALFILE::VIA::BRANCHES);
}

void CLOCALPAGES::WriteAt(uint32_t pos, const void* buf, uint32_t len)
{
    m_file.WriteUnjournaled(pos, buf, len);
}

void CLOCALPAGES::WriteRuns(uint32_t pos, const uint8_t* page, uint32_t len, const PAGERUN* runs, size_t n)
{
    m_file.WriteRuns(pos, page, len, runs, n);
}

void CLOCALPAGES::ReadPage(short index, uint32_t pos, void* buf, uint32_t len)
{
    LocalPageCache().ReadIndexPage(mode, m_base, index, *this, pos, buf, len);
}

void CLOCALPAGES::WritePage(short index, uint32_t pos, const void* buf, uint32_t len)
{
    LocalPageCache().WriteIndexPage(mode, true, m_base, index, *this, pos, buf, len);
}

void CLOCALPAGES::FlushForget()
{
    LocalPageCache().FlushForgetBase(m_base);
}

void CLOCALPAGES::Flush()
{
    LocalPageCache().FlushBase(m_base, 0, true);
}

void CLOCALPAGES::Moved(uint32_t delta)
{
    LocalPageCache().MoveFile(m_base, *this, delta);
}

void CLOCALPAGES::ForgetPageAt(uint32_t pos)
{
    LocalPageCache().ForgetPage(m_base, *this, pos);
}

bool CLOCALPAGES::Behind() const
{
    return mode == 2 && LocalPageCache().HasDirty(m_base, *this);
}

} // namespace VodexCore::VodexFile
