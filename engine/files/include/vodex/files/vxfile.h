// The file utility layer: every file, folder, path, resource, compression,
// program and special-folder operation of the suite goes through here.
//
// Results: 0 success; -3000 - e for the Win32 error e (low 16 bits, signed);
// -110 for a read that ends early; -100 for a failed allocation; 136 and 137
// for compression and expansion failures. Functions answering a question
// return 1 or 0, never a code. Path texts are ANSI, at most 259 characters;
// every path output buffer holds VXFILE_MAXPATH bytes.
#pragma once

#include <windows.h>

#if defined(VXFILES_BUILD)
#define VXFILE_API __declspec(dllexport)
#else
#define VXFILE_API
#endif

#define VXFILE_MAXPATH 260
// Longest command or parameter text handed to the shell, terminator excluded.
#define VXFILE_MAXCMD 4095
#define VXFILE_APPLNAME_SIZE 264
#define VXFILE_COMPANY_SIZE 260

// Codes of the layer that are not converted system errors.
#define VXFILE_ERR_EOF ((short)-110)
#define VXFILE_ERR_MEMORY ((short)-100)
#define VXFILE_ERR_COMPRESS ((short)136)
#define VXFILE_ERR_UNCOMPRESS ((short)137)

// Path holder: a zero-terminated path of at most 259 characters.
typedef struct tagPATHREF {
    char szPath[VXFILE_MAXPATH];
} PATHREF;

// Open modes of FileOpen and FileBufOpen (existing files only, random access).
#define FILEOPEN_SHARED 0    // read and write, others may read and write
#define FILEOPEN_EXCLUSIVE 1 // read and write, no sharing
#define FILEOPEN_READONLY 2  // read only, no sharing

// A read-buffered file, made by FileBufOpen and freed by FileBufClose.
typedef struct tagFILEBUF* HFILEBUF;

// FileEnumDir callback: entry name, 16 for a folder else 0, the user value.
// A nonzero answer ends the walk and becomes FileEnumDir's result.
typedef short(CALLBACK* FILEENUMPROC)(const char* name, short attr, LONG_PTR user);

#ifdef __cplusplus
extern "C" {
#endif

// Files by handle.
VXFILE_API short FileExist(const char* path);
VXFILE_API short FileCreate(const char* path, DWORD type, DWORD creator);
VXFILE_API short FileDelete(const char* path);
VXFILE_API short FileOpen(const char* path, HANDLE* handle, short mode);
VXFILE_API short FileClose(HANDLE handle);
VXFILE_API short FileRead(HANDLE handle, void* buffer, DWORD count, DWORD* countRead);
VXFILE_API short FileWrite(HANDLE handle, const void* buffer, DWORD count, DWORD* countWritten);
VXFILE_API short FileFlush(HANDLE handle);
VXFILE_API short FileLock(HANDLE handle, DWORD offset, WORD length);
VXFILE_API short FileUnlock(HANDLE handle, DWORD offset, WORD length);
VXFILE_API short FileGetPos(HANDLE handle, DWORD* pos);
VXFILE_API short FileSetPos(HANDLE handle, short method, DWORD distance);
VXFILE_API short FileSetPosEOF(HANDLE handle, DWORD* size);
VXFILE_API short FileSetEOF(HANDLE handle, DWORD length);

// Files by path.
VXFILE_API short FileGetSize(const char* path, DWORD* size);
VXFILE_API short FileMove(const char* oldPath, const char* newPath);
VXFILE_API short FileCopy(const char* oldPath, const char* newPath);
VXFILE_API short FileRename(const char* oldName, const char* newName, const char* folder);
VXFILE_API short FileSetLocked(const char* path, short flag);
VXFILE_API short FileIsLocked(const char* path);
VXFILE_API short FileIsVisible(const char* path);
VXFILE_API short FileGetCreationDate(const char* path, FILETIME* time);
VXFILE_API short FileGetModificationDate(const char* path, FILETIME* time);
VXFILE_API short FileSetCreationDate(const char* path, const FILETIME* time);
VXFILE_API short FileSetModificationDate(const char* path, const FILETIME* time);
VXFILE_API short FileExistDir(const char* path);
VXFILE_API short FileIsDir(const char* path);
VXFILE_API short FileCreateDir(const char* path);
VXFILE_API short FileDeleteDir(const char* path);
VXFILE_API short FileEnumDir(const char* folder, FILEENUMPROC proc, LONG_PTR user, short* count);
VXFILE_API short FileGetUniqueName(const PATHREF* in, PATHREF* out);

// Temporary files.
VXFILE_API short FileGetTempPath(char* out);
VXFILE_API short FileCreateTmp(char* out);
VXFILE_API short FileOpenTmp(char* out, HANDLE* handle);
VXFILE_API short FileCloseTmp(const char* path, HANDLE handle);

// Paths. The forms without Str take a path holder, the Str forms a text.
VXFILE_API short FileGetFullPath(const PATHREF* path, PATHREF* out);
VXFILE_API short FileGetFullPathStr(const char* path, char* out);
VXFILE_API short FileGetPath(const PATHREF* path, PATHREF* out);
VXFILE_API short FileGetPathStr(const char* path, char* out);
VXFILE_API short FileGetName(const PATHREF* path, PATHREF* out);
VXFILE_API short FileGetNameStr(const char* path, char* out);
VXFILE_API short FileGetBaseName(const char* path, char* out);
VXFILE_API short FileGetExtension(const char* path, char* out);
VXFILE_API short FileSetExtension(char* path, const char* extension);
VXFILE_API short FileAddExtension(char* path, const char* extension);
VXFILE_API short FileMakePath(const char* folder, const char* name, char* out);
VXFILE_API short FileMakePathStr(const char* folder, const char* name, char* out);
VXFILE_API short FilePathIsNull(const char* path);
VXFILE_API short FileGetApplPath(HMODULE module, char* out);
VXFILE_API short FileGetDisplayName(const char* path, char* out);
VXFILE_API short FileGetPrefPath(char* out);
VXFILE_API short FileGetSysPath(char* out);
VXFILE_API short FileEqualName(const char* path1, const char* path2);
VXFILE_API short FileIsBasePath(const char* folder, const char* path);
VXFILE_API short FileGetNbPathPart(const char* path);
VXFILE_API short FileGetPathPart(const char* path, short n, char* out);
VXFILE_API short FileSetPathPart(char* path, short n, const char* part);

// Buffered files: reads go through a 2048-byte buffer, writes straight to the file.
VXFILE_API short FileBufOpen(const char* path, HFILEBUF* file, short mode);
VXFILE_API short FileBufClose(HFILEBUF file);
VXFILE_API short FileBufRead(HFILEBUF file, void* buffer, DWORD count, DWORD* countRead);
VXFILE_API short FileBufWrite(HFILEBUF file, const void* buffer, DWORD count, DWORD* countWritten);
VXFILE_API short FileBufGetPos(HFILEBUF file, DWORD* pos);
VXFILE_API short FileBufSetPos(HFILEBUF file, short method, DWORD distance);
VXFILE_API short FileBufSetPosEOF(HFILEBUF file, DWORD* size);
VXFILE_API short FileBufSetEOF(HFILEBUF file, DWORD length);

// Resources of module files. A type is a text or MAKEINTRESOURCE(number).
VXFILE_API short FileResOpen(const char* path, HMODULE* module, short mode);
VXFILE_API short FileResClose(HMODULE module);
VXFILE_API short FileResRead(HMODULE module, LPCSTR type, WORD number, HGLOBAL* block, DWORD* size);
VXFILE_API short FileResOpenUpdate(const char* path, HANDLE* update);
VXFILE_API short FileResWrite(HANDLE update, LPCSTR type, WORD number, HGLOBAL block, DWORD size,
                              WORD language);
VXFILE_API short FileResModify(HANDLE update, LPCSTR type, WORD number, HGLOBAL block, DWORD size,
                               WORD language);
VXFILE_API short FileResRmv(HANDLE update, LPCSTR type, WORD number, WORD language);
VXFILE_API short FileResCloseUpdate(HANDLE update);
VXFILE_API short FileResCountType(HMODULE module, short* count);
// *type points to a buffer of VXFILE_MAXPATH bytes; answers 1 when type n exists.
VXFILE_API short FileResGetIndType(HMODULE module, short n, LPSTR* type);
VXFILE_API short FileResCount(HMODULE module, LPCSTR type, short* count);
VXFILE_API short FileResGetInd(HMODULE module, LPCSTR type, short n, WORD* number);

// Compression: gzip files (level 9) and zlib buffers.
VXFILE_API short FileCompress(const char* source, PATHREF* destination);
VXFILE_API short FileUnCompress(const char* source, PATHREF* destination, DWORD type, DWORD creator);
VXFILE_API short FileCompressBuff(const void* source, DWORD sourceLength, void* destination,
                                  DWORD* destinationLength);
VXFILE_API short FileUnCompressBuff(const void* source, DWORD sourceLength, void* destination,
                                    DWORD* destinationLength);

// Programs and documents. The further paths end with a null pointer.
VXFILE_API short FileExecute(const char* file, const char* parameters);
VXFILE_API short FileExecuteFile(const char* document, const char* parameters, ...);
VXFILE_API short FileExecuteAndWait(const char* file, const char* parameters, short wait, DWORD* exitCode,
                                    ...);
VXFILE_API short FileExistAppl(const char* program);
VXFILE_API short FileExistExtension(const char* extension);
VXFILE_API short FileExecuteAppl(const char* extension);
VXFILE_API short FileExecuteApplAndWait(const char* extension, const char* parameters, short wait,
                                        DWORD* exitCode, ...);

// Versions, languages, types and icons.
VXFILE_API short FileGetVersion(const char* path, DWORD* high, DWORD* low);
VXFILE_API short FileGetApplVersion(HMODULE module, DWORD* high, DWORD* low);
VXFILE_API short FileGetLanguage(const char* path, WORD* language);
VXFILE_API short FileGetLanguageFromInstance(HMODULE module, WORD* language);
VXFILE_API short FileGetDescription(const char* path, char* out);
VXFILE_API short FileGetIcon(const char* path, HICON* large, HICON* small, short* index);

// Application and company names, used by the special folders.
VXFILE_API void FileSetApplName(const char* name);
VXFILE_API void FileGetApplName(char* out);
VXFILE_API void FileSetApplCompany(const char* name);
VXFILE_API void FileGetApplCompany(char* out);

// Special folders (created when missing).
VXFILE_API short FileGetApplDataPath(char* out);
VXFILE_API short FileGetApplLocalDataPath(char* out);
VXFILE_API short FileGetApplCommonDataPath(char* out);
VXFILE_API short FileGetApplCommonLocalDataPath(char* out);
VXFILE_API short FileGetApplUserDataPath(char* out);
VXFILE_API short FileGetCompanyDataPath(char* out);
VXFILE_API short FileGetCompanyLocalDataPath(char* out);
VXFILE_API short FileGetCompanyCommonDataPath(char* out);
VXFILE_API short FileGetCompanyCommonLocalDataPath(char* out);
VXFILE_API short FileGetCompanyUserDataPath(char* out);
VXFILE_API short FileGetCommonFilePath(char* out);
VXFILE_API short FileGetCompanyCommonFilePath(char* out);
VXFILE_API short FileGetApplCommonFilePath(char* out);

#ifdef __cplusplus
}
#endif
