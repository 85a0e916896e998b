// The removal of an item's sub-records and linked files.
#include "tradeitems/removal.h"

#include <cstring>
#include <string>

#include "cial/f_aboligne.h"
#include "cial/f_articlemedia.h"
#include "cial/f_docligne.h"
#include "storeengine.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;

namespace {

constexpr short MODE_DELETE = 4;
constexpr short MODE_EQUAL_OR_GREATER = 12;
constexpr short NOTICE_DELETED = 6;
constexpr short SCOPE_ALL_STATIONS = 3;
constexpr size_t REF_SIZE = 20;

bool SameRef(const unsigned char* at, const char* reference)
{
    return std::strncmp(reinterpret_cast<const char*>(at), reference, REF_SIZE) == 0;
}

// Deletes every row of the item in `file` through the store; the rows of
// the announced files are announced one by one (kind 6).
void DeleteRows(const char* reference, short file, short index, short (*remove)(void*), bool announce)
{
    const short base = Base();
    unsigned char row[LARGEST_ROW] = {};
    std::strncpy(reinterpret_cast<char*>(row), reference, REF_SIZE - 1);
    WalkIndex(
        index, file, row, [&] { return SameRef(row, reference); },
        [&] {
            uint32_t marker = 0;
            if (announce) Check(VX_GetRecordPos(base, file, &marker));
            Check(remove(row));
            if (announce)
                Check(VX_Notify(base, file, NOTICE_DELETED, 0, SCOPE_ALL_STATIONS,
                                static_cast<int32_t>(marker)));
        });
}

std::string Canonical(const char* path)
{
    char full[MAX_PATH * 2] = {};
    const DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return std::string();
    return full;
}

void DeleteIfInMultimediaFolder(const char* stored)
{
    if (!stored[0]) return;
    tagPATHREF full = {};
    if (VX_GetPath(Base(), stored, &full) != 0) return;
    // A file that cannot be deleted stays, without a message.
    if (IsInMultimediaFolder(full.szPath)) DeleteFileA(full.szPath);
}

// Whether a line of `file` read through `index` from the reference at
// `offset` of a zeroed record names the item.
bool LineNamesItem(short file, short index, size_t offset, const char* reference)
{
    unsigned char line[LARGEST_ROW] = {};
    std::strncpy(reinterpret_cast<char*>(line + offset), reference, REF_SIZE - 1);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, index, line));
    return VX_GetFI(Base(), file) == 0 && SameRef(line + offset, reference);
}

} // namespace

bool IsInMultimediaFolder(const char* fullPath)
{
    tagPATHREF base = {};
    if (VX_GetBaseFullName(Base(), &base) != 0) return false;
    std::string folder = Canonical(base.szPath);
    const size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos) return false;
    folder = folder.substr(0, slash + 1) + "Multimedia\\";
    const std::string path = Canonical(fullPath);
    return path.size() > folder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), static_cast<int>(folder.size()),
                          folder.c_str(), static_cast<int>(folder.size())) == CSTR_EQUAL;
}

void DeleteArticleTarifs(const char* reference)
{
    DeleteRows(reference, 17, 55, DeleteTarifQte, false);
    DeleteRows(reference, 16, 50, DeleteTarifGam, false);
    DeleteRows(reference, 22, 72, DeleteTarifCond, false);
}

void DeleteArticleGamStocks(const char* reference)
{
    DeleteRows(reference, 19, 59, DeleteGamStock, false);
}

void DeleteArticleFourniss(const char* reference)
{
    DeleteRows(reference, 14, 39, DeleteArtFourniss, true);
}

void DeleteArticleClients(const char* reference)
{
    DeleteArticleFourniss(reference);
    DeleteRows(reference, 15, 45, DeleteArtClient, true);
}

void DeleteArticleModeles(const char* reference)
{
    DeleteRows(reference, 25, 77, DeleteArtModele, true);
}

void DeleteArticleGammes(const char* reference)
{
    DeleteRows(reference, 12, 32, DeleteArtGamme, false);
    DeleteRows(reference, 21, 68, DeleteCondition, false);
    DeleteRows(reference, 13, 35, DeleteArtEnumRef, false);
}

void DeleteArticleNomenclatures(const char* reference)
{
    DeleteRows(reference, 20, 63, DeleteNomenclat, false);
    DeleteRows(reference, 24, 76, DeleteArtCompta, false);
    DeleteRows(reference, 66, 252, DeleteArtCompo, false);
}

void DeleteArticleGlossStocks(const char* reference)
{
    DeleteRows(reference, 23, 73, DeleteArtGloss, false);
    DeleteRows(reference, 18, 56, DeleteArtStock, false);
}

void DeleteArticlePrix(const char* reference)
{
    DeleteRows(reference, 26, 79, DeleteArtPrix, false);
}

void DeleteArticleMedia(const char* reference, const char* photo)
{
    using M = CIAL::CFARTICLEMEDIA;
    const short base = Base();
    unsigned char row[M::IMAGE_SIZE] = {};
    std::strncpy(reinterpret_cast<char*>(row), reference, REF_SIZE - 1);
    WalkIndex(
        244, 64, row, [&] { return SameRef(row, reference); },
        [&] {
            char stored[M::Len::ME_Fichier + 1] = {};
            std::memcpy(stored, row + M::Off::ME_Fichier, M::Len::ME_Fichier);
            Check(VX_Acces(base, MODE_DELETE, 64, row));
            DeleteIfInMultimediaFolder(stored);
        });
    if (photo) DeleteIfInMultimediaFolder(photo);
}

int ArticleIsUnused(const char* reference)
{
    using D = CIAL::CFDOCLIGNE;
    using L = CIAL::CFABOLIGNE;
    static_assert(D::IMAGE_SIZE <= LARGEST_ROW && L::IMAGE_SIZE <= LARGEST_ROW, "lines fit");
    if (LineNamesItem(37, 131, D::Off::AR_Ref, reference)) return 0;
    if (LineNamesItem(48, 193, L::Off::AR_Ref, reference)) return 0;
    return 1;
}
