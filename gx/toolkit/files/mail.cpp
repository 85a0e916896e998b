// Mail and fax through Simple MAPI (see mail.h).
//
// Invariants:
//  1. The entry points are all null while the library is not loaded; one
//     the library lacks stays null and answers MAPI_E_NOT_SUPPORTED.
//  2. The current id, the find flags and the end flag are cleared at every
//     logon and logoff: an id never outlives its session.
//  3. Every block the client hands out (a resolved recipient, a message
//     read) goes back through MAPIFreeBuffer on every path.
#include "gxtk/files/mail.h"

#include <cstdio>
#include <cstring>

#include <mapi.h>

#include "vodex/files/vxfile.h"

namespace {

// What a fax recipient's address is made of: "FAX:" and the number.
const char kFaxAddress[] = "FAX:%s";
// Neither message type nor seed: every message, from the first.
constexpr FLAGS kFindFlags = MAPI_LONG_MSGID | MAPI_GUARANTEE_FIFO;

struct MAILSTATE {
    HMODULE library;
    LPMAPILOGON logon;
    LPMAPILOGOFF logoff;
    LPMAPISENDMAIL sendMail;
    LPMAPISENDDOCUMENTS sendDocuments;
    LPMAPIFINDNEXT findNext;
    LPMAPIREADMAIL readMail;
    LPMAPISAVEMAIL saveMail;
    LPMAPIDELETEMAIL deleteMail;
    LPMAPIFREEBUFFER freeBuffer;
    LPMAPIADDRESS address;
    LPMAPIDETAILS details;
    LPMAPIRESOLVENAME resolveName;
    LHANDLE session;
    char currentId[kMailIdSize];
    FLAGS findFlags;
    bool unreadOnly;
    bool end;
};
MAILSTATE Mail{};

template <class T> void Entry(T* out, const char* name)
{
    *out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Mail.library, name)));
}

bool InSession()
{
    return Mail.library && Mail.session;
}

ULONG_PTR Ui(HWND owner)
{
    return reinterpret_cast<ULONG_PTR>(owner);
}

void ForgetCurrent()
{
    Mail.currentId[0] = 0;
    Mail.findFlags = 0;
    Mail.unreadOnly = false;
    Mail.end = false;
}

// Copies a text of the client into an output of size bytes, cut to fit.
void CopyOut(char* out, size_t size, const char* text)
{
    if (!out || size == 0) return;
    size_t n = text ? strlen(text) : 0;
    if (n >= size) n = size - 1;
    if (n) memcpy(out, text, n);
    out[n] = 0;
}

void FreeBlock(void* block)
{
    if (block && Mail.freeBuffer) Mail.freeBuffer(block);
}

long SendEx(HWND owner, const char* recipient, const char* subject, const char* note, const char* attachment,
            bool dialog)
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.sendMail) return MAPI_E_NOT_SUPPORTED;
    FLAGS flags = dialog ? MAPI_LOGON_UI | MAPI_DIALOG : MAPI_LOGON_UI;

    char full[VXFILE_MAXPATH] = "";
    MapiFileDesc file{};
    bool attach = attachment && !FilePathIsNull(attachment);
    if (attach) {
        // A path that cannot be made full goes as it is: the client reports it.
        if (FileGetFullPathStr(attachment, full) != 0) CopyOut(full, sizeof full, attachment);
        file.nPosition = static_cast<ULONG>(-1);
        file.lpszPathName = full;
    }

    bool named = recipient && *recipient;
    MapiRecipDesc given{};
    given.ulRecipClass = MAPI_TO;
    lpMapiRecipDesc resolved = nullptr;
    if (named) {
        if (!Mail.resolveName) return MAPI_E_NOT_SUPPORTED;
        ULONG r =
            Mail.resolveName(Mail.session, Ui(owner), const_cast<LPSTR>(recipient), flags, 0, &resolved);
        if (r == MAPI_E_UNKNOWN_RECIPIENT) {
            // Not in the address book: the text itself is the address.
            FreeBlock(resolved);
            resolved = nullptr;
            given.lpszName = given.lpszAddress = const_cast<LPSTR>(recipient);
        } else if (r != SUCCESS_SUCCESS || !resolved) {
            FreeBlock(resolved);
            return r != SUCCESS_SUCCESS ? static_cast<long>(r) : MAPI_E_FAILURE;
        } else {
            resolved->ulRecipClass = MAPI_TO;
        }
    }

    MapiMessage msg{};
    msg.lpszSubject = const_cast<LPSTR>(subject);
    msg.lpszNoteText = const_cast<LPSTR>(note);
    msg.flFlags = MAPI_SENT;
    msg.nRecipCount = dialog && !named ? 0 : 1;
    msg.lpRecips = msg.nRecipCount ? (resolved ? resolved : &given) : nullptr;
    msg.nFileCount = attach ? 1 : 0;
    msg.lpFiles = attach ? &file : nullptr;
    ULONG r = Mail.sendMail(Mail.session, Ui(owner), &msg, flags, 0);
    FreeBlock(resolved);
    return static_cast<long>(r);
}

long Find(HWND owner, const char* seed)
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.findNext) return MAPI_E_NOT_SUPPORTED;
    char found[kMailIdSize] = "";
    ULONG r =
        Mail.findNext(Mail.session, Ui(owner), nullptr, const_cast<LPSTR>(seed), Mail.findFlags, 0, found);
    if (r == SUCCESS_SUCCESS) {
        CopyOut(Mail.currentId, sizeof Mail.currentId, found);
        Mail.end = false;
        return 0;
    }
    if (r == MAPI_E_NO_MESSAGES || r == MAPI_E_INVALID_MESSAGE) {
        Mail.end = true;
        return 0;
    }
    return static_cast<long>(r);
}

} // namespace

short MailLoad() noexcept
{
    if (Mail.library) return 0;
    HMODULE library = LoadLibraryA("MAPI32.DLL");
    if (!library) return -1;
    Mail = MAILSTATE{};
    Mail.library = library;
    Entry(&Mail.logon, "MAPILogon");
    Entry(&Mail.logoff, "MAPILogoff");
    Entry(&Mail.sendMail, "MAPISendMail");
    Entry(&Mail.sendDocuments, "MAPISendDocuments");
    Entry(&Mail.findNext, "MAPIFindNext");
    Entry(&Mail.readMail, "MAPIReadMail");
    Entry(&Mail.saveMail, "MAPISaveMail");
    Entry(&Mail.deleteMail, "MAPIDeleteMail");
    Entry(&Mail.freeBuffer, "MAPIFreeBuffer");
    Entry(&Mail.address, "MAPIAddress");
    Entry(&Mail.details, "MAPIDetails");
    Entry(&Mail.resolveName, "MAPIResolveName");
    return 0;
}

void MailUnload() noexcept
{
    HMODULE library = Mail.library;
    Mail = MAILSTATE{};
    if (library) FreeLibrary(library);
}

bool MailIsAvailable() noexcept
{
    return Mail.library != nullptr;
}

bool MailLogon(HWND owner, const char* profile) noexcept
{
    if (!Mail.library) return false;
    ForgetCurrent();
    if (Mail.session) {
        if (Mail.logoff) Mail.logoff(Mail.session, Ui(owner), 0, 0);
        Mail.session = 0;
    }
    if (!Mail.logon) return false;
    LHANDLE session = 0;
    if (Mail.logon(Ui(owner), const_cast<LPSTR>(profile), nullptr, MAPI_LOGON_UI, 0, &session) !=
        SUCCESS_SUCCESS)
        return false;
    Mail.session = session;
    return true;
}

bool MailLogoff(HWND owner) noexcept
{
    if (!Mail.library) return false;
    ForgetCurrent();
    if (!Mail.session) return true;
    ULONG r = Mail.logoff ? Mail.logoff(Mail.session, Ui(owner), 0, 0) : ULONG(MAPI_E_NOT_SUPPORTED);
    Mail.session = 0;
    return r == SUCCESS_SUCCESS;
}

long MailSend(HWND owner, const char* recipient, const char* subject, const char* note,
              const char* attachment) noexcept
{
    return SendEx(owner, recipient, subject, note, attachment, false);
}

long MailSendDialog(HWND owner, const char* recipient, const char* subject, const char* note,
                    const char* attachment) noexcept
{
    return SendEx(owner, recipient, subject, note, attachment, true);
}

long MailSendFax(HWND owner, const char* name, const char* number, const char* subject, const char* note,
                 HDLARRAY attachments) noexcept
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.sendMail) return MAPI_E_NOT_SUPPORTED;
    char address[kMailFieldSize];
    snprintf(address, sizeof address, kFaxAddress, number ? number : "");
    MapiRecipDesc recip{};
    recip.ulRecipClass = MAPI_TO;
    recip.lpszName = const_cast<LPSTR>(name && *name ? name : number);
    recip.lpszAddress = address;

    long count = attachments ? HdlArrayCount(attachments) : 0;
    if (count < 0) count = 0;
    MapiFileDesc* files = nullptr;
    const char* paths = nullptr;
    if (count > 0) {
        files =
            static_cast<MapiFileDesc*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, count * sizeof *files));
        paths = files ? static_cast<const char*>(HdlArrayLock(attachments, 0)) : nullptr;
        if (!paths) {
            if (files) HeapFree(GetProcessHeap(), 0, files);
            return MAPI_E_INSUFFICIENT_MEMORY;
        }
        long size = HdlArrayElemSize(attachments);
        for (long i = 0; i < count; ++i) {
            files[i].nPosition = static_cast<ULONG>(-1);
            files[i].lpszPathName = const_cast<LPSTR>(paths + i * size);
        }
    }

    char faxType[] = "";
    MapiMessage msg{};
    msg.lpszSubject = const_cast<LPSTR>(subject);
    msg.lpszNoteText = const_cast<LPSTR>(note);
    msg.lpszMessageType = faxType;
    msg.flFlags = MAPI_SENT;
    msg.nRecipCount = 1;
    msg.lpRecips = &recip;
    msg.nFileCount = static_cast<ULONG>(count);
    msg.lpFiles = files;
    ULONG r = Mail.sendMail(Mail.session, Ui(owner), &msg, MAPI_LOGON_UI, 0);
    if (paths) HdlArrayUnlock(attachments);
    if (files) HeapFree(GetProcessHeap(), 0, files);
    return static_cast<long>(r);
}

long MailFindFirst(HWND owner, BOOL unreadOnly) noexcept
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    Mail.unreadOnly = unreadOnly != FALSE;
    Mail.findFlags = kFindFlags | (Mail.unreadOnly ? MAPI_UNREAD_ONLY : 0);
    return Find(owner, nullptr);
}

long MailFindNext(HWND owner) noexcept
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    return Find(owner, Mail.currentId);
}

bool MailIsEnd() noexcept
{
    return !InSession() || Mail.end;
}

long MailPeekCurrent(HWND owner, char* originator, char* subject, long* attachmentCount) noexcept
{
    CopyOut(originator, kMailFieldSize, nullptr);
    CopyOut(subject, kMailFieldSize, nullptr);
    if (attachmentCount) *attachmentCount = 0;
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.readMail) return MAPI_E_NOT_SUPPORTED;
    lpMapiMessage m = nullptr;
    ULONG r = Mail.readMail(Mail.session, Ui(owner), Mail.currentId, MAPI_ENVELOPE_ONLY | MAPI_PEEK, 0, &m);
    if (r != SUCCESS_SUCCESS || !m) {
        FreeBlock(m);
        return r != SUCCESS_SUCCESS ? static_cast<long>(r) : MAPI_E_FAILURE;
    }
    CopyOut(originator, kMailFieldSize, m->lpOriginator ? m->lpOriginator->lpszName : nullptr);
    CopyOut(subject, kMailFieldSize, m->lpszSubject);
    if (attachmentCount) *attachmentCount = static_cast<long>(m->nFileCount);
    FreeBlock(m);
    return 0;
}

long MailReadCurrent(HWND owner, BOOL markRead, char* originatorName, char* originatorAddress, char* subject,
                     char* text, char* attachment) noexcept
{
    CopyOut(originatorName, kMailFieldSize, nullptr);
    CopyOut(originatorAddress, kMailFieldSize, nullptr);
    CopyOut(subject, kMailFieldSize, nullptr);
    CopyOut(text, kMailTextSize, nullptr);
    CopyOut(attachment, kMailPathSize, nullptr);
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.readMail) return MAPI_E_NOT_SUPPORTED;
    lpMapiMessage m = nullptr;
    ULONG r = Mail.readMail(Mail.session, Ui(owner), Mail.currentId, markRead ? 0 : MAPI_PEEK, 0, &m);
    if (r != SUCCESS_SUCCESS || !m) {
        FreeBlock(m);
        return r != SUCCESS_SUCCESS ? static_cast<long>(r) : MAPI_E_FAILURE;
    }
    const MapiRecipDesc* from = m->lpOriginator;
    CopyOut(originatorName, kMailFieldSize, from ? from->lpszName : nullptr);
    CopyOut(originatorAddress, kMailFieldSize, from ? from->lpszAddress : nullptr);
    CopyOut(subject, kMailFieldSize, m->lpszSubject);
    CopyOut(text, kMailTextSize, m->lpszNoteText);
    for (ULONG i = 0; m->lpFiles && i < m->nFileCount; ++i) {
        const char* path = m->lpFiles[i].lpszPathName;
        if (i == 0)
            CopyOut(attachment, kMailPathSize, path);
        else if (path && *path)
            FileDelete(path); // only the first one is handed over
    }
    FreeBlock(m);
    return 0;
}

long MailDeleteCurrent(HWND owner) noexcept
{
    if (!InSession()) return MAIL_UNAVAILABLE;
    if (!Mail.deleteMail) return MAPI_E_NOT_SUPPORTED;
    return static_cast<long>(Mail.deleteMail(Mail.session, Ui(owner), Mail.currentId, 0, 0));
}

void MailGetCurrentId(char* id) noexcept
{
    CopyOut(id, kMailIdSize, Mail.currentId);
}

void MailSetCurrentId(const char* id) noexcept
{
    CopyOut(Mail.currentId, sizeof Mail.currentId, id);
}
