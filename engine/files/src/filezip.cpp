// Compression of files (gzip, level 9) and of memory blocks (zlib stream).
//
// Invariants:
// 1. FileCompress writes into a new file beside the destination and puts it
//    in place in one replacing move once it is complete and on disk: an
//    existing destination survives every failure.
// 2. FileUnCompress writes only into a file it creates; it never overwrites.
// 3. No open file or gzip file is left behind on any path out.
#include <cerrno>

#include <zlib.h>

#include "fileint.h"

using namespace VodexFiles;

namespace {

const unsigned kChunk = 4096;

// zlib result to the layer's code; 0 and positive results are success.
short ZCode(int z, short dataError)
{
    if (z >= 0) return 0;
    switch (z) {
    case Z_ERRNO:
        return errno ? static_cast<short>(-3000 - errno) : VXFILE_ERR_COMPRESS;
    case Z_STREAM_ERROR:
        return VXFILE_ERR_COMPRESS;
    case Z_DATA_ERROR:
        return VXFILE_ERR_UNCOMPRESS;
    case Z_MEM_ERROR:
        return VXFILE_ERR_MEMORY;
    case Z_BUF_ERROR:
        // For a gzip file this is a truncated stream, not a lack of memory.
        return dataError ? dataError : VXFILE_ERR_MEMORY;
    default:
        return VXFILE_ERR_COMPRESS;
    }
}

void CheckGz(gzFile gz, short dataError)
{
    int z = Z_OK;
    gzerror(gz, &z);
    Check(ZCode(z, dataError));
}

// Owners that close on every path out.
struct GzOwner {
    gzFile gz = nullptr;
    ~GzOwner()
    {
        if (gz) gzclose(gz);
    }
    // Closing a written gzip file flushes its last block: its result counts.
    void Close(short dataError)
    {
        int z = gzclose(gz);
        gz = nullptr;
        Check(ZCode(z, dataError));
    }
};

struct HandleOwner {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~HandleOwner()
    {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    void Close()
    {
        HANDLE t = h;
        h = INVALID_HANDLE_VALUE;
        Check(FileClose(t));
    }
};

// Deletes the file it names unless released.
struct FileRemover {
    std::string path;
    ~FileRemover()
    {
        if (!path.empty()) DeleteFileA(path.c_str());
    }
};

// A new empty file in the folder of path, for writing beside it.
std::string NewSibling(const std::string& path)
{
    std::string folder = FolderOf(path);
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "GXZ", 0, name)) ThrowLastError();
    return name;
}

void SyncFile(const std::string& path)
{
    HandleOwner f;
    Check(FileOpen(path.c_str(), &f.h, FILEOPEN_EXCLUSIVE));
    Check(FileFlush(f.h));
    f.Close();
}

bool IsGzExtension(const std::string& path)
{
    char ext[VXFILE_MAXPATH];
    return FileGetExtension(path.c_str(), ext) == 0 && lstrcmpiA(ext, "gz") == 0;
}

} // namespace

extern "C" {

short FileCompress(const char* source, PATHREF* destination)
{
    return Guard([&] {
        if (!destination) GXCore::ThrowFail(kErrBadParam);
        std::string src = InPath(source), dest = InPath(destination->szPath);
        if (dest.empty()) {
            char buf[VXFILE_MAXPATH];
            OutPath(buf, src);
            Check(FileAddExtension(buf, "gz"));
            dest = buf;
        }
        std::string full = FullPath(dest);

        HandleOwner in;
        Check(FileOpen(src.c_str(), &in.h, FILEOPEN_READONLY));
        FileRemover temp{NewSibling(full)};
        GzOwner gz;
        gz.gz = gzopen(temp.path.c_str(), "wb9");
        if (!gz.gz) GXCore::ThrowFail(VXFILE_ERR_COMPRESS);

        char buf[kChunk];
        for (;;) {
            DWORD n = 0;
            short code = FileRead(in.h, buf, sizeof buf, &n);
            if (code != 0 && code != VXFILE_ERR_EOF) GXCore::ThrowFail(code);
            if (n > 0 && gzwrite(gz.gz, buf, n) != static_cast<int>(n)) {
                CheckGz(gz.gz, 0);
                GXCore::ThrowFail(VXFILE_ERR_COMPRESS);
            }
            CheckGz(gz.gz, 0);
            if (code == VXFILE_ERR_EOF) break;
        }
        in.Close();
        gz.Close(0);
        SyncFile(temp.path);
        CheckWin(
            MoveFileExA(temp.path.c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        temp.path.clear();
        OutPath(destination->szPath, dest);
    });
}

short FileUnCompress(const char* source, PATHREF* destination, DWORD, DWORD)
{
    return Guard([&] {
        if (!destination) GXCore::ThrowFail(kErrBadParam);
        std::string src = FullPath(InPath(source)), dest = InPath(destination->szPath);
        {
            HandleOwner probe; // the source must exist and be readable
            Check(FileOpen(src.c_str(), &probe.h, FILEOPEN_READONLY));
        }
        if (dest.empty()) {
            dest = src;
            if (IsGzExtension(src)) dest.resize(dest.rfind('.'));
        }
        PATHREF want{}, chosen{};
        OutPath(want.szPath, dest);
        Check(FileGetUniqueName(&want, &chosen));
        dest = chosen.szPath;
        OutPath(destination->szPath, dest);

        // Created new, never opened over a file that appeared meanwhile.
        FileRemover created; // declared first: deleted after the handle is closed
        HandleOwner out;
        out.h = CreateFileA(dest.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
        if (out.h == INVALID_HANDLE_VALUE) ThrowLastError();
        created.path = dest;
        GzOwner gz;
        gz.gz = gzopen(src.c_str(), "rb");
        if (!gz.gz) GXCore::ThrowFail(VXFILE_ERR_UNCOMPRESS);

        char buf[kChunk];
        for (;;) {
            int n = gzread(gz.gz, buf, sizeof buf);
            CheckGz(gz.gz, VXFILE_ERR_UNCOMPRESS);
            if (n < 0) GXCore::ThrowFail(VXFILE_ERR_UNCOMPRESS);
            if (n == 0) break;
            Check(FileWrite(out.h, buf, static_cast<DWORD>(n), nullptr));
        }
        gz.Close(VXFILE_ERR_UNCOMPRESS);
        out.Close();
        created.path.clear();
    });
}

short FileCompressBuff(const void* source, DWORD sourceLength, void* destination, DWORD* destinationLength)
{
    return Guard([&] {
        if (!destinationLength) GXCore::ThrowFail(kErrBadParam);
        uLongf n = *destinationLength;
        Check(ZCode(
            compress(static_cast<Bytef*>(destination), &n, static_cast<const Bytef*>(source), sourceLength),
            0));
        *destinationLength = static_cast<DWORD>(n);
    });
}

short FileUnCompressBuff(const void* source, DWORD sourceLength, void* destination, DWORD* destinationLength)
{
    return Guard([&] {
        if (!destinationLength) GXCore::ThrowFail(kErrBadParam);
        uLongf n = *destinationLength;
        Check(ZCode(
            uncompress(static_cast<Bytef*>(destination), &n, static_cast<const Bytef*>(source), sourceLength),
            0));
        *destinationLength = static_cast<DWORD>(n);
    });
}

} // extern "C"
