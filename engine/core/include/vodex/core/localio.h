// Positioned I/O on a base file or a scratch file, through the file layer.
//
// All file access of the local back-end goes through this one class, so that
// the file layer's failure injection and flush counting see every call.
// Every failure is thrown as a GXCore::FAILINFO with the file layer's code:
// -110 for a read that ends early, -111 for a write that ends early, -3000 - e
// for a system error e.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

namespace VodexCore::VodexFile {

class CLOCALFILE {
public:
    CLOCALFILE() = default;
    ~CLOCALFILE(); // closes, ignoring the result
    CLOCALFILE(const CLOCALFILE&) = delete;
    CLOCALFILE& operator=(const CLOCALFILE&) = delete;

    // Opens an existing file exclusively for read and write.
    void Open(const char* path);
    // Creates (replacing) and opens exclusively.
    void Create(const char* path, uint32_t type, uint32_t creator);
    // A scratch file in the temporary folder that the system deletes on close.
    void OpenScratch();
    // Closes; returns the file layer's code (0 when nothing was open).
    short Close();
    bool IsOpen() const { return m_handle != nullptr; }
    HANDLE Handle() const { return m_handle; }
    const char* ScratchPath() const { return m_path; }

    void ReadAt(uint32_t addr, void* buf, uint32_t len);
    void WriteAt(uint32_t addr, const void* buf, uint32_t len);
    // A write the journal does not see: the page cache's, whose pages the
    // store records itself from the cached copy.
    void WriteUnjournaled(uint32_t addr, const void* buf, uint32_t len);
    void WriteZeros(uint32_t addr, uint32_t len);
    void SetLength(uint32_t len);
    uint32_t GetLength();
    // Makes the system write the file's buffers to disk.
    void Commit();

    // The undo journal of the operation under way: while it is on, the first
    // write of each range below the limit records the range's before-image,
    // so that a failed operation can put the file back. The buffers are kept
    // between operations.
    void JournalStart();
    void JournalStop();
    bool Journaling() const { return m_journal; }
    size_t JournalMark() const { return m_undo.size(); }
    // Ranges at or above the limit are not recorded (growth: the length is
    // put back instead).
    void JournalLimit(uint32_t limit) { m_limit = limit; }
    // True when the range is recorded whole (nothing to do for it).
    bool JournalHas(uint32_t addr, uint32_t len) const;
    // Records a before-image the caller has at hand.
    void JournalAdd(uint32_t addr, const void* before, uint32_t len);
    // Calls fn(pos, len) for each recorded range.
    template <class FN> void JournalRanges(FN fn) const
    {
        for (const UNDO& u : m_undo) fn(u.pos, u.len);
    }
    // Forgets the entries after mark (they stay as written).
    void JournalDrop(size_t mark);
    // Writes the before-images after mark back, the last first, and drops
    // them; false when a write failed (the file is then damaged).
    bool JournalUndo(size_t mark) noexcept;

private:
    void Seek(uint32_t addr);
    void Note(uint32_t addr, uint32_t len);
    void RawWrite(uint32_t addr, const void* buf, uint32_t len);

    struct UNDO {
        uint32_t pos, len;
        size_t at; // offset of the before-image in m_images
    };
    bool m_journal = false;
    uint32_t m_limit = 0xFFFFFFFFu;
    std::vector<UNDO> m_undo;
    std::vector<uint8_t> m_images;

    HANDLE m_handle = nullptr;
    bool m_scratch = false;
    char m_path[260] = {};
};

// Throws the failure of a file layer code (nothing for 0).
void LocalCheck(short code);
// Throws a FAILINFO of the code.
[[noreturn]] void LocalFail(short code);

} // namespace VodexCore::VodexFile
