// Positioned I/O on a base file or a scratch file, through the file layer.
//
// All file access of the local back-end goes through this one class, so that
// the file layer's failure injection and flush counting see every call.
// Every failure is thrown as a GXCore::FAILINFO with the file layer's code:
// -110 for a read that ends early, -111 for a write that ends early, -3000 - e
// for a system error e.
#pragma once

#include <cstdint>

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
    void WriteZeros(uint32_t addr, uint32_t len);
    void SetLength(uint32_t len);
    uint32_t GetLength();
    // Makes the system write the file's buffers to disk.
    void Commit();

private:
    void Seek(uint32_t addr);

    HANDLE m_handle = nullptr;
    bool m_scratch = false;
    char m_path[260] = {};
};

// Throws the failure of a file layer code (nothing for 0).
void LocalCheck(short code);
// Throws a FAILINFO of the code.
[[noreturn]] void LocalFail(short code);

} // namespace VodexCore::VodexFile
