// Read-buffered files. Reads are served from one 2048-byte block; writes go
// straight to the file after the file is moved to the logical position.
//
// Invariants:
// 1. bufPos == -1, or the buffer holds count bytes read from file position
//    bufPos and the file's own pointer is at bufPos + count.
// 2. The logical position is bufPos + offset while the buffer is valid,
//    else the file's own position.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fileint.h"

using namespace VodexFiles;

struct tagFILEBUF {
    HANDLE handle;
    char buffer[2048];
    LONG bufPos;  // file position of buffer[0]; -1 when nothing valid
    DWORD offset; // next byte to give out
    DWORD count;  // valid bytes in the buffer
};

namespace {

void Drop(tagFILEBUF* f)
{
    f->bufPos = -1;
}

bool Valid(const tagFILEBUF* f)
{
    return f->bufPos != -1;
}

tagFILEBUF* Checked(HFILEBUF f)
{
    if (!f) GXCore::ThrowFail(kErrBadParam);
    return f;
}

} // namespace

extern "C" {

short FileBufOpen(const char* path, HFILEBUF* file, short mode)
{
    if (!file) return kErrBadParam;
    *file = nullptr;
    auto* f = static_cast<tagFILEBUF*>(calloc(1, sizeof(tagFILEBUF)));
    if (!f) return VXFILE_ERR_MEMORY;
    f->bufPos = -1;
    short code = FileOpen(path, &f->handle, mode);
    if (code != 0) {
        free(f);
        return code;
    }
    *file = f;
    return 0;
}

short FileBufClose(HFILEBUF file)
{
    if (!file) return kErrBadParam;
    short code = FileClose(file->handle);
    free(file);
    return code;
}

short FileBufRead(HFILEBUF file, void* buffer, DWORD count, DWORD* countRead)
{
    DWORD done = 0;
    short code = Guard([&] {
        tagFILEBUF* f = Checked(file);
        if (!buffer && count) GXCore::ThrowFail(kErrBadParam);
        char* dest = static_cast<char*>(buffer);
        short result = 0;
        while (done < count && result == 0) {
            if (!Valid(f) || f->offset == f->count) {
                DWORD pos = 0;
                Check(FileGetPos(f->handle, &pos));
                f->bufPos = static_cast<LONG>(pos);
                f->offset = 0;
                f->count = 0;
                result = FileRead(f->handle, f->buffer, sizeof f->buffer, &f->count);
                if (result != 0 && result != VXFILE_ERR_EOF) GXCore::ThrowFail(result);
            }
            DWORD n = std::min(count - done, f->count - f->offset);
            memcpy(dest + done, f->buffer + f->offset, n);
            f->offset += n;
            done += n;
            if (done == count) result = 0; // the last short block still served it all
        }
        if (result != 0) GXCore::ThrowFail(result);
    });
    if (code != 0 && code != VXFILE_ERR_EOF && file) Drop(file);
    if (countRead) *countRead = done;
    return code;
}

short FileBufWrite(HFILEBUF file, const void* buffer, DWORD count, DWORD* countWritten)
{
    if (countWritten) *countWritten = 0;
    short code = Guard([&] {
        tagFILEBUF* f = Checked(file);
        if (Valid(f)) {
            Check(FileSetPos(f->handle, FILE_BEGIN, static_cast<DWORD>(f->bufPos) + f->offset));
            Drop(f);
        }
    });
    return code != 0 ? code : FileWrite(file->handle, buffer, count, countWritten);
}

short FileBufGetPos(HFILEBUF file, DWORD* pos)
{
    return Guard([&] {
        tagFILEBUF* f = Checked(file);
        if (Valid(f)) {
            if (pos) *pos = static_cast<DWORD>(f->bufPos) + f->offset;
        } else {
            Check(FileGetPos(f->handle, pos));
        }
    });
}

short FileBufSetPos(HFILEBUF file, short method, DWORD distance)
{
    return Guard([&] {
        tagFILEBUF* f = Checked(file);
        if (method < FILE_BEGIN || method > FILE_END) GXCore::ThrowFail(kErrBadParam);
        if (!Valid(f)) {
            Check(FileSetPos(f->handle, method, distance));
            return;
        }
        if (method == FILE_END) {
            Drop(f);
            Check(FileSetPos(f->handle, FILE_END, distance));
            return;
        }
        DWORD start = static_cast<DWORD>(f->bufPos);
        DWORD target = method == FILE_BEGIN ? distance : start + f->offset + distance;
        if (target >= start && target - start <= f->count) {
            f->offset = target - start;
            return;
        }
        Drop(f);
        Check(FileSetPos(f->handle, FILE_BEGIN, target));
    });
}

short FileBufSetPosEOF(HFILEBUF file, DWORD* size)
{
    if (!file) return kErrBadParam;
    Drop(file);
    return FileSetPosEOF(file->handle, size);
}

short FileBufSetEOF(HFILEBUF file, DWORD length)
{
    if (!file) return kErrBadParam;
    Drop(file);
    return FileSetEOF(file->handle, length);
}

} // extern "C"
