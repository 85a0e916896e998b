// Mail and fax through the machine's mail client (Simple MAPI). The client's
// library is loaded at run time, so that a machine without one runs with
// mail unavailable. One session at a time: log on, send or walk the inbox,
// log off.
//
// Results of the sending and reading operations: 0, MAIL_UNAVAILABLE when
// the library or the session is missing (nothing is done), else the mail
// client's own code as it gave it (MAPI_USER_ABORT 1 when the user
// cancelled, MAPI_E_FAILURE 2, MAPI_E_LOGIN_FAILURE 3 ...); an entry point
// the library lacks answers MAPI_E_NOT_SUPPORTED (26). User-interface thread
// only; the client's dialogs are modal to the owner window.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

constexpr long MAIL_UNAVAILABLE = -1;
constexpr int kMailIdSize = 512;              // a message id, terminator included
constexpr int kMailTextSize = 4096;           // a message's text: cut to 4095 characters
constexpr int kMailFieldSize = 256;           // names, addresses and subjects: cut to 255
constexpr unsigned short kMailPathSize = 260; // an attachment path, and the fax's array elements

// At toolkit start and end. MailLoad answers 0, or -1 when "MAPI32.DLL"
// cannot be loaded (a library already loaded stays).
short MailLoad() noexcept;
void MailUnload() noexcept;
bool MailIsAvailable() noexcept;

// A new logon closes the session before it and forgets the current message.
// The client may ask for its profile (MAPI_LOGON_UI); no password is given.
bool MailLogon(HWND owner, const char* profile) noexcept;
// True when no session is left open; false without the library.
bool MailLogoff(HWND owner) noexcept;

// One recipient resolved by the client's address book; a name it does not
// know is sent to as an address. attachment may be null or empty.
long MailSend(HWND owner, const char* recipient, const char* subject, const char* note,
              const char* attachment) noexcept;
// The same through the client's send dialog; without a recipient name the
// user chooses them there.
long MailSendDialog(HWND owner, const char* recipient, const char* subject, const char* note,
                    const char* attachment) noexcept;
// To "FAX:<number>", named by name (the number when name is empty);
// attachments holds kMailPathSize-byte paths, each sent.
long MailSendFax(HWND owner, const char* name, const char* number, const char* subject, const char* note,
                 HDLARRAY attachments) noexcept;

// The inbox walk: the first message (only the unread ones when asked), then
// the next one. Running out of messages is no failure: MailIsEnd tells it.
long MailFindFirst(HWND owner, BOOL unreadOnly) noexcept;
long MailFindNext(HWND owner) noexcept;
// True when the last find found nothing more, and without library or session.
bool MailIsEnd() noexcept;

// The current message's envelope, left unread. Outputs kMailFieldSize bytes.
long MailPeekCurrent(HWND owner, char* originator, char* subject, long* attachmentCount) noexcept;
// The whole current message; it becomes read when markRead. The client's
// temporary copy of the first attachment is the caller's (empty path when
// none); those of the others are deleted. name, address and subject take
// kMailFieldSize bytes, text kMailTextSize, attachment kMailPathSize.
long MailReadCurrent(HWND owner, BOOL markRead, char* originatorName, char* originatorAddress, char* subject,
                     char* text, char* attachment) noexcept;
// The client's answer to deleting the current message.
long MailDeleteCurrent(HWND owner) noexcept;

// kMailIdSize bytes.
void MailGetCurrentId(char* id) noexcept;
void MailSetCurrentId(const char* id) noexcept;
