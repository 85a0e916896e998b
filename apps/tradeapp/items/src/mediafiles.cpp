// The linked files of the media page (records of F_ARTICLEMEDIA naming
// copies in the base's multimedia folder) and the item's photo: a chosen
// file is copied there and recorded; a copy is deleted with its record or
// when the photo is replaced or removed, never a file elsewhere.
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/f_articlemedia.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pict.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/window/dlgctrl.h"
#include "itempages_internal.h"
#include "mediapage_internal.h"
#include "storeengine.h"
#include "tradebiz/comptetlists.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradeitems/mediapage.h"
#include "tradeitems/removal.h"
#include "tradestate/userprefs.h"
#include "vodex/files/vxfile.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using M = CIAL::CFARTICLEMEDIA;

namespace {

constexpr int16_t FILE_ADD = 3902, FILE_NAME = 3904, FILE_KIND = 3905, PICTURE = 3909, PHOTO_CHOOSE = 3910,
                  PHOTO_REMOVE = 3911;
constexpr short INDEX_MEDIA = 244, MODE_INSERT = 2, MODE_DELETE = 4, MODE_LESSER = 9,
                MODE_EQUAL_OR_GREATER = 12;
constexpr short NOTICE_INSERTED = 4, NOTICE_DELETED = 6, SCOPE_STATION = 1, SCOPE_ALL = 3;

bool ChooseWithDialog(char* path)
{
    return AskOpenFilePath(path, 0) == 1;
}

MEDIAFILECHOOSER Chooser = ChooseWithDialog;

std::string FullPath(const char* stored)
{
    tagPATHREF full = {};
    if (!stored[0] || VX_GetPath(Base(), stored, &full) != 0) return std::string();
    return full.szPath;
}

// Deletes a copy of the multimedia folder; a path elsewhere is left alone:
// the stored paths come from the base and may name any file.
void DeleteCopy(const std::string& path)
{
    if (!path.empty() && IsInMultimediaFolder(path.c_str())) FileDelete(path.c_str());
}

// The copy of a chosen file in the multimedia folder, as the base stores it.
std::string CopyIntoMultimedia(const char* chosen, const unsigned char* item)
{
    tagPATHREF source = {}, target = {};
    std::strncpy(source.szPath, chosen, sizeof source.szPath - 1);
    Check(VX_GetMultimediaPath(Base(), item ? reinterpret_cast<const char*>(item + A::Off::AR_Ref) : nullptr,
                               &source, &target));
    FailCbErr(FileCopy(chosen, target.szPath));
    char stored[MAX_PATH * 2] = {};
    Check(VX_SetPath(Base(), &target, stored));
    return stored;
}

bool ReadSelectedMedia(HWND page, unsigned char* media, uint32_t* pos)
{
    *pos = 0;
    if (ListGetFirstSelected(MediaList(page), pos) < 0 || !*pos) return false;
    return VX_SetRecordPos(Base(), INDEX_MEDIA, *pos, media) == 0;
}

} // namespace

void SetMediaFileChooser(MEDIAFILECHOOSER chooser) noexcept
{
    Chooser = chooser ? chooser : ChooseWithDialog;
}

void ArticleMediaShowFileRow(HWND page)
{
    unsigned char media[M::IMAGE_SIZE] = {};
    uint32_t pos = 0;
    const bool selected = ListGetFirstSelected(MediaList(page), &pos) >= 0;
    if (!selected) {
        for (int16_t id : {FILE_COMMENT, FILE_NAME, FILE_KIND}) DlgSetText(page, id, "");
        PageCmdEnable(page, 153, FALSE);
        PageCmdEnable(page, 151, FALSE);
        return;
    }
    if (VX_SetRecordPos(Base(), INDEX_MEDIA, pos, media) != 0) std::memset(media, 0, sizeof media);
    DlgSetText(page, FILE_COMMENT, reinterpret_cast<char*>(media + M::Off::ME_Commentaire));
    const std::string full = FullPath(reinterpret_cast<char*>(media + M::Off::ME_Fichier));
    char name[MAX_PATH * 2] = {}, kind[MAX_PATH * 2] = {};
    if (!full.empty()) {
        FileGetDisplayName(full.c_str(), name);
        FileGetDescription(full.c_str(), kind);
    }
    DlgSetText(page, FILE_NAME, name);
    DlgSetText(page, FILE_KIND, kind);
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    PageCmdEnable(page, 153, ProtCanDelete(FN_MEDIA) && data.lock);
    PageCmdEnable(page, 151, data.lock != 0);
}

void ArticlePhotoShow(HWND page, const char* previous)
{
    ShowItemPageWork([&] {
        const bool editable = MediaWritable(page);
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        const char* photo = reinterpret_cast<char*>(item + A::Off::AR_Photo);
        if (photo[0]) {
            const std::string full = FullPath(photo);
            if (previous && previous[0]) {
                const std::string old = FullPath(previous);
                if (FileEqualName(full.c_str(), old.c_str())) return;
                DeleteCopy(old);
            }
            EnableWindow(DlgGetItem(page, PHOTO_REMOVE), editable);
            EnableWindow(DlgGetItem(page, PHOTO_CHOOSE), FALSE);
            if (GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES)
                Fail(GXCore::VXERR_NOSUCHFILE, GXCore::VXERR_NOSUCHFILE);
            PictSetFile(page, PICTURE, full.c_str());
            return;
        }
        if (GetFocus() == DlgGetItem(page, PHOTO_REMOVE)) SetFocus(DlgGetItem(page, PICTURE));
        EnableWindow(DlgGetItem(page, PHOTO_REMOVE), FALSE);
        EnableWindow(DlgGetItem(page, PHOTO_CHOOSE), editable);
        PictSetFile(page, PICTURE, nullptr);
    });
}

// The item's linked files only: the first of its records, or the last one
// found below the key just past its reference.
short ArticleMediaReadItemFiles(HWND page, void* request)
{
    auto& read = *static_cast<LISTREQ_READ*>(request);
    GXCore::FAILINFO fail;
    short answer = 1;
    GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        unsigned char key[M::IMAGE_SIZE] = {};
        const char* reference = reinterpret_cast<char*>(item + A::Off::AR_Ref);
        const size_t n = strnlen(reference, A::Len::AR_Ref - 1);
        std::memcpy(key + M::Off::AR_Ref, reference, n);
        const bool last = read.mode == 6;
        if (last) {
            if (n == A::Len::AR_Ref - 2)
                key[M::Off::AR_Ref + n - 1] = static_cast<unsigned char>(key[M::Off::AR_Ref + n - 1] + 1);
            else
                key[M::Off::AR_Ref + n] = 1;
        }
        Check(VX_Acces(Base(), last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, INDEX_MEDIA, key));
        if (VX_GetFI(Base(), M::FILE_NUMBER) ||
            std::strncmp(reinterpret_cast<char*>(key + M::Off::AR_Ref), reference, A::Len::AR_Ref) != 0)
            return;
        answer = 0;
    });
    if (!fail.GetErreur()) return answer;
    ShowItemPageFailure(fail);
    return fail.GetErreur();
}

short ArticleMediaBuildRow(void* request)
{
    auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
    return GXCore::Boundary([&] {
        unsigned char media[M::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_MEDIA, row.pos, media));
        MEDIAROW shown{};
        std::memcpy(shown.comment, media + M::Off::ME_Commentaire, sizeof shown.comment - 1);
        const std::string full = FullPath(reinterpret_cast<char*>(media + M::Off::ME_Fichier));
        if (!full.empty()) FileGetDisplayName(full.c_str(), shown.file);
        std::memcpy(row.data, &shown, sizeof shown);
    });
}

// One selected linked file of a deletion walk.
LRESULT ArticleMediaDeleteRow(HWND page, LISTEACHNOTE& note)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char media[M::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_MEDIA, note.record, media));
        const std::string full = FullPath(reinterpret_cast<char*>(media + M::Off::ME_Fichier));
        if (UserPrefs.deleteConfirmation == 1) {
            char name[MAX_PATH * 2] = {};
            FileGetDisplayName(full.c_str(), name);
            const int answer = MsgShow(nullptr, 2043, 2037, name);
            if (answer == IDCANCEL) {
                note.stop = 1;
                return;
            }
            if (answer == IDNO) return;
        }
        Check(VX_SetRecordPos(Base(), INDEX_MEDIA, note.record, media));
        Check(VX_Acces(Base(), MODE_DELETE, M::FILE_NUMBER, media));
        ListRemoveRow(MediaList(page), note.row, FALSE);
        note.removed = 1;
        DeleteCopy(full);
        Check(VX_Notify(Base(), M::FILE_NUMBER, NOTICE_DELETED, 0, SCOPE_STATION, 0));
    });
    if (!fail.GetErreur()) return 0;
    note.stop = 1;
    return fail.GetErreur();
}

void ArticleMediaRecountFiles(HWND page)
{
    HWND list = MediaList(page);
    LISTDESC d{};
    if (ListGetDesc(list, &d) == 0 && d.base != -1) {
        d.rowCount = -2;
        ListSetDesc(list, &d, TRUE);
    }
    ListClearSelection(list, TRUE);
}

void ArticleMediaAddFile(HWND page) noexcept
{
    ShowItemPageWork([&] {
        // The comment typed for the new file is taken before the detail of
        // no row empties its control.
        char comment[4096] = {};
        DlgGetText(page, FILE_COMMENT, comment);
        ListClearSelection(MediaList(page), TRUE);
        ArticleMediaShowRow(page, true);
        unsigned char item[A::IMAGE_SIZE] = {}, media[M::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        std::memcpy(media + M::Off::AR_Ref, item + A::Off::AR_Ref, M::Len::AR_Ref);
        std::memcpy(media + M::Off::ME_Commentaire, comment, strnlen(comment, M::Len::ME_Commentaire - 1));
        char chosen[MAX_PATH * 2] = {};
        if (!Chooser(chosen) || !chosen[0]) return;
        const std::string stored = CopyIntoMultimedia(chosen, nullptr);
        std::memcpy(media + M::Off::ME_Fichier, stored.c_str(),
                    strnlen(stored.c_str(), M::Len::ME_Fichier - 1));
        GXCore::FAILINFO fail;
        GXCore::Boundary(fail, [&] { Check(VX_Acces(Base(), MODE_INSERT, M::FILE_NUMBER, media)); });
        if (fail.GetErreur()) {
            // The copy made for a record that could not be written goes too.
            DeleteCopy(FullPath(stored.c_str()));
            throw fail;
        }
        uint32_t pos = 0;
        Check(VX_GetRecordPos(Base(), M::FILE_NUMBER, &pos));
        ListAddRecord(MediaList(page), pos, TRUE);
        Check(VX_Notify(Base(), M::FILE_NUMBER, NOTICE_INSERTED, 0, SCOPE_ALL, static_cast<int32_t>(pos)));
        ListSelectOnlyRow(MediaList(page), -1, pos);
        ArticleMediaShowRow(page, false);
    });
}

void ArticleMediaOpenFile(HWND page) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char media[M::IMAGE_SIZE] = {};
        uint32_t pos = 0;
        if (!ReadSelectedMedia(page, media, &pos)) return;
        const std::string full = FullPath(reinterpret_cast<char*>(media + M::Off::ME_Fichier));
        FailCbErr(FileExecuteFile(full.c_str(), nullptr));
    });
    ShowItemPageFailureIn(fail, MEDIA_TABLE_FILES);
}

void ArticleMediaDeleteSelected(HWND page) noexcept
{
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(VX_LockFile(Base(), M::FILE_NUMBER, LOCK_EXCLUSIVE));
        locked = true;
        const short walked = ListForEachSelected(MediaList(page), page, MEDIA_LIST, LREQ_EACHROW, nullptr);
        if (Failed(walked)) Fail(walked, walked);
        VX_UnLockFile(Base(), M::FILE_NUMBER, LOCK_EXCLUSIVE);
        locked = false;
        ArticleMediaRecountFiles(page);
    });
    if (locked) VX_UnLockFile(Base(), M::FILE_NUMBER, LOCK_EXCLUSIVE);
    ShowItemPageFailureIn(fail, MEDIA_TABLE_FILES);
    ListInvalidate(MediaList(page));
    ShowItemPageWork([&] { ArticleMediaShowRow(page, false); });
}

void ArticlePhotoChoose(HWND page) noexcept
{
    bool locked = false;
    std::string previous;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        char chosen[MAX_PATH * 2] = {};
        if (!Chooser(chosen) || !chosen[0]) return;
        previous = reinterpret_cast<char*>(item + A::Off::AR_Photo);
        FailCbErr(VX_LockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE));
        locked = true;
        const std::string stored = CopyIntoMultimedia(chosen, item);
        std::memset(item + A::Off::AR_Photo, 0, A::Len::AR_Photo);
        std::memcpy(item + A::Off::AR_Photo, stored.c_str(), strnlen(stored.c_str(), A::Len::AR_Photo - 1));
        uint16_t counter = 0;
        Check(ModifyArticle(item, &counter));
        VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
        locked = false;
        ArticlePhotoShow(page, previous.c_str());
    });
    if (locked) VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
    ShowItemPageFailure(fail);
}

void ArticlePhotoRemove(HWND page) noexcept
{
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        if (!item[A::Off::AR_Photo]) return;
        FailCbErr(VX_LockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE));
        locked = true;
        const std::string full = FullPath(reinterpret_cast<char*>(item + A::Off::AR_Photo));
        std::memset(item + A::Off::AR_Photo, 0, A::Len::AR_Photo);
        uint16_t counter = 0;
        Check(ModifyArticle(item, &counter));
        VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
        locked = false;
        DeleteCopy(full);
        ArticlePhotoShow(page, nullptr);
    });
    if (locked) VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
    ShowItemPageFailure(fail);
}
