// Positioned I/O of the local back-end through the file layer (localio.h).
#include "vodex/core/localio.h"

#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/files/vxfile.h"

namespace VodexCore::VodexFile {

namespace {
const short kShortWrite = -111; // not enough disk space
}

void LocalFail(short code)
{
    throw GXCore::FAILINFO(code, code);
}

void LocalCheck(short code)
{
    if (code != 0) LocalFail(code);
}

CLOCALFILE::~CLOCALFILE()
{
    Close();
}

void CLOCALFILE::Open(const char* path)
{
    HANDLE h = nullptr;
    LocalCheck(FileOpen(path, &h, FILEOPEN_EXCLUSIVE));
    m_handle = h;
    m_scratch = false;
}

void CLOCALFILE::Create(const char* path, uint32_t type, uint32_t creator)
{
    LocalCheck(FileCreate(path, type, creator));
    Open(path);
}

void CLOCALFILE::OpenScratch()
{
    HANDLE h = nullptr;
    LocalCheck(FileOpenTmp(m_path, &h));
    m_handle = h;
    m_scratch = true;
}

short CLOCALFILE::Close()
{
    if (!m_handle) return 0;
    HANDLE h = m_handle;
    m_handle = nullptr;
    return m_scratch ? FileCloseTmp(m_path, h) : FileClose(h);
}

void CLOCALFILE::Seek(uint32_t addr)
{
    LocalCheck(FileSetPos(m_handle, 0, addr));
}

void CLOCALFILE::ReadAt(uint32_t addr, void* buf, uint32_t len)
{
    if (len == 0) return;
    Seek(addr);
    DWORD got = 0;
    LocalCheck(FileRead(m_handle, buf, len, &got));
    if (got != len) LocalFail(VXFILE_ERR_EOF); // not expected: the layer reports it already
}

void CLOCALFILE::WriteAt(uint32_t addr, const void* buf, uint32_t len)
{
    if (len == 0) return;
    if (m_journal) Note(addr, len);
    RawWrite(addr, buf, len);
}

void CLOCALFILE::WriteUnjournaled(uint32_t addr, const void* buf, uint32_t len)
{
    if (len) RawWrite(addr, buf, len);
}

void CLOCALFILE::RawWrite(uint32_t addr, const void* buf, uint32_t len)
{
    Seek(addr);
    DWORD put = 0;
    LocalCheck(FileWrite(m_handle, buf, len, &put));
    if (put != len) LocalFail(kShortWrite); // the layer does not report a short write
}

void CLOCALFILE::Note(uint32_t addr, uint32_t len)
{
    if (addr >= m_limit) return;
    if (len > m_limit - addr) len = m_limit - addr;
    if (JournalHas(addr, len)) return;
    const size_t at = m_images.size();
    m_images.resize(at + len);
    try {
        ReadAt(addr, &m_images[at], len);
    } catch (...) {
        m_images.resize(at);
        throw;
    }
    m_undo.push_back({addr, len, at});
}

bool CLOCALFILE::JournalHas(uint32_t addr, uint32_t len) const
{
    // A range already recorded whole keeps its first before-image; the
    // latest entries are the likeliest.
    for (auto u = m_undo.rbegin(); u != m_undo.rend(); ++u)
        if (addr >= u->pos && uint64_t(addr) + len <= uint64_t(u->pos) + u->len) return true;
    return false;
}

void CLOCALFILE::JournalAdd(uint32_t addr, const void* before, uint32_t len)
{
    const size_t at = m_images.size();
    m_images.resize(at + len);
    memcpy(&m_images[at], before, len);
    m_undo.push_back({addr, len, at});
}

void CLOCALFILE::JournalStart()
{
    m_undo.clear();
    m_images.clear();
    m_limit = 0xFFFFFFFFu;
    m_journal = true;
}

void CLOCALFILE::JournalStop()
{
    m_journal = false;
    m_undo.clear();
    m_images.clear();
}

void CLOCALFILE::JournalDrop(size_t mark)
{
    if (mark >= m_undo.size()) return;
    m_images.resize(m_undo[mark].at);
    m_undo.resize(mark);
}

bool CLOCALFILE::JournalUndo(size_t mark) noexcept
{
    bool ok = true;
    while (m_undo.size() > mark) {
        const UNDO u = m_undo.back();
        try {
            RawWrite(u.pos, &m_images[u.at], u.len);
        } catch (...) {
            ok = false;
        }
        m_undo.pop_back();
        m_images.resize(u.at);
    }
    return ok;
}

void CLOCALFILE::WriteZeros(uint32_t addr, uint32_t len)
{
    static const uint8_t zeros[4096] = {};
    while (len) {
        uint32_t n = len < sizeof zeros ? len : uint32_t(sizeof zeros);
        WriteAt(addr, zeros, n);
        addr += n;
        len -= n;
    }
}

void CLOCALFILE::SetLength(uint32_t len)
{
    LocalCheck(FileSetEOF(m_handle, len));
}

uint32_t CLOCALFILE::GetLength()
{
    DWORD size = 0;
    LocalCheck(FileSetPosEOF(m_handle, &size));
    return size;
}

void CLOCALFILE::Commit()
{
    LocalCheck(FileFlush(m_handle));
}

} // namespace VodexCore::VodexFile
