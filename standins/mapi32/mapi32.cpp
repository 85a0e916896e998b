// A mail client for machines that have none, behind the twelve Simple MAPI
// entry points: what is sent is written to a journal, the inbox is a folder
// of message files and the address book a text file (README.md gives the
// folder's layout and the journal's lines).
//
// Invariants:
//  1. Every block handed to a caller comes from Allocate and goes back
//     through MAPIFreeBuffer; the count of blocks not given back is written
//     at each logoff, so that a caller's leak shows in the journal.
//  2. Nothing of the folder is kept between calls: each call reads it again,
//     so a test may change the inbox between two calls.
//  3. Sessions are the handles MAPILogon gave and MAPILogoff did not take
//     back; session 0 is the implicit session every call accepts.
//
// One thread: the programs call their mail client from their user-interface
// thread only.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <windows.h>

#include <mapi.h>

#include "gxcore/boundary.h"

namespace {

// The folder comes from this variable, else "mail" beside this library.
const char kFolderVariable[] = "MAPI_STANDIN_DIR";
// Precedes every block handed out; 16 bytes keep the caller's part aligned.
struct BlockHead {
    DWORD magic;
    DWORD reserved[3];
};
constexpr DWORD kBlockMagic = 0x4D53424B;

HMODULE Self = nullptr;
long Outstanding = 0; // blocks not given back
LHANDLE LastSession = 0;
std::vector<LHANDLE> Sessions;
long TempCount = 0;

std::string Folder()
{
    char buf[MAX_PATH];
    DWORD n = GetEnvironmentVariableA(kFolderVariable, buf, sizeof buf);
    if (n > 0 && n < sizeof buf) return std::string(buf, n);
    n = GetModuleFileNameA(Self, buf, sizeof buf);
    std::string path(buf, n < sizeof buf ? n : 0);
    return path.substr(0, path.rfind('\\') + 1) + "mail";
}

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Inbox()
{
    return Folder() + "\\inbox";
}

void Journal(const std::string& line)
{
    std::string path = Folder() + "\\sent.log";
    HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

// A text of the journal: quoted, "<null>" for no text. Line ends and
// quotes are escaped so that an entry stays on its lines; backslashes are
// left as they are, for paths to read as paths.
std::string Quoted(const char* s)
{
    if (!s) return "<null>";
    std::string out = "\"";
    for (; *s; ++s) {
        switch (*s) {
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += *s;
        }
    }
    return out + "\"";
}

std::string Hex(unsigned long v)
{
    char buf[16];
    wsprintfA(buf, "0x%lx", v);
    return buf;
}

std::string Dec(long v)
{
    char buf[16];
    wsprintfA(buf, "%ld", v);
    return buf;
}

bool SessionKnown(LHANDLE session)
{
    return session == 0 || std::find(Sessions.begin(), Sessions.end(), session) != Sessions.end();
}

// One zero-filled block of at least size bytes for the caller.
void* Allocate(size_t size)
{
    void* p = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BlockHead) + size);
    if (!p) throw std::bad_alloc();
    static_cast<BlockHead*>(p)->magic = kBlockMagic;
    ++Outstanding;
    return static_cast<char*>(p) + sizeof(BlockHead);
}

// Fills a block: records first, then the texts they point to.
class Packer {
public:
    Packer(size_t records, size_t texts) : base_(static_cast<char*>(Allocate(records + texts))), at_(records)
    {
    }
    char* base() const { return base_; }
    LPSTR Put(const std::string& text)
    {
        char* p = base_ + at_;
        memcpy(p, text.c_str(), text.size() + 1);
        at_ += text.size() + 1;
        return p;
    }

private:
    char* base_;
    size_t at_;
};

std::string Lower(std::string s)
{
    CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string ReadWhole(const std::string& path, bool* ok)
{
    *ok = false;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
    CloseHandle(h);
    *ok = true;
    return text;
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) && n == text.size();
    CloseHandle(h);
    return ok;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The address book: "name<TAB>address" lines; names match without case.
bool LookUp(const std::string& name, std::string* foundName, std::string* address)
{
    bool ok;
    std::string text = ReadWhole(Folder() + "\\addresses.txt", &ok);
    for (const std::string& line : Lines(text)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        if (Lower(line.substr(0, tab)) != Lower(name)) continue;
        *foundName = line.substr(0, tab);
        *address = line.substr(tab + 1);
        return true;
    }
    return false;
}

// A message file: header lines up to an empty line, then the text.
struct Message {
    std::string fromName, fromAddress, subject, date, body;
    std::vector<std::string> attachments; // relative to the inbox
    bool read = false;
};

std::string After(const std::string& line, const char* key)
{
    size_t n = strlen(key);
    return line.compare(0, n, key) == 0 ? line.substr(n) : std::string();
}

bool LoadMessage(const std::string& id, Message* m)
{
    if (id.empty() || id.find_first_of("\\/:") != std::string::npos) return false;
    bool ok;
    std::string text = ReadWhole(Inbox() + "\\" + id, &ok);
    if (!ok) return false;
    size_t end = text.find("\r\n\r\n");
    size_t skip = 4;
    if (end == std::string::npos) {
        end = text.find("\n\n");
        skip = 2;
    }
    std::string head = end == std::string::npos ? text : text.substr(0, end);
    m->body = end == std::string::npos ? std::string() : text.substr(end + skip);
    for (const std::string& line : Lines(head)) {
        if (line.compare(0, 6, "From: ") == 0) {
            std::string from = After(line, "From: ");
            size_t lt = from.find(" <");
            if (lt != std::string::npos && from.back() == '>') {
                m->fromName = from.substr(0, lt);
                m->fromAddress = from.substr(lt + 2, from.size() - lt - 3);
            } else {
                m->fromName = m->fromAddress = from;
            }
        } else if (line.compare(0, 9, "Subject: ") == 0) {
            m->subject = After(line, "Subject: ");
        } else if (line.compare(0, 6, "Date: ") == 0) {
            m->date = After(line, "Date: ");
        } else if (line.compare(0, 12, "Attachment: ") == 0) {
            m->attachments.push_back(After(line, "Attachment: "));
        } else if (line == "Read: 1") {
            m->read = true;
        }
    }
    return true;
}

void MarkRead(const std::string& id)
{
    bool ok;
    std::string path = Inbox() + "\\" + id;
    std::string text = ReadWhole(path, &ok);
    if (ok) WriteWhole(path, "Read: 1\r\n" + text);
}

// The inbox's message ids in arrival order (their names sort so).
std::vector<std::string> InboxIds()
{
    std::vector<std::string> ids;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Inbox() + "\\*.msg").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return ids;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ids.push_back(fd.cFileName);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A copy of an attachment in the temporary folder, as mail clients hand
// them out; empty when it cannot be made.
std::string TempCopy(const std::string& source)
{
    char tmp[MAX_PATH];
    DWORD n = GetTempPathA(sizeof tmp, tmp);
    if (n == 0 || n >= sizeof tmp) return {};
    char prefix[48];
    wsprintfA(prefix, "mapistandin-%lu-%ld-", GetCurrentProcessId(), ++TempCount);
    std::string target = std::string(tmp) + prefix + BaseName(source);
    return CopyFileA(source.c_str(), target.c_str(), FALSE) ? target : std::string();
}

const char* RecipClass(ULONG c)
{
    switch (c) {
    case MAPI_ORIG:
        return "FROM";
    case MAPI_TO:
        return "TO";
    case MAPI_CC:
        return "CC";
    default:
        return "BCC";
    }
}

// The send dialog: OK sends, Cancel gives up.
bool ConfirmSend(ULONG_PTR owner, const MapiMessage& m)
{
    std::string to;
    for (ULONG i = 0; i < m.nRecipCount; ++i) {
        const MapiRecipDesc& r = m.lpRecips[i];
        if (!to.empty()) to += "; ";
        to += r.lpszName && *r.lpszName ? r.lpszName : r.lpszAddress ? r.lpszAddress : "";
    }
    std::string text = "To: " + (to.empty() ? std::string("(none)") : to) +
                       "\nSubject: " + (m.lpszSubject ? m.lpszSubject : "") +
                       "\nAttachments: " + Dec(static_cast<long>(m.nFileCount));
    return MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), "Mail stand-in: send",
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

ULONG Send(LHANDLE session, ULONG_PTR owner, const MapiMessage* m, FLAGS flags)
{
    if (!SessionKnown(session)) return MAPI_E_INVALID_SESSION;
    if (!m) return MAPI_E_FAILURE;
    bool dialog = (flags & MAPI_DIALOG) != 0;
    if (m->nRecipCount == 0 && !dialog) return MAPI_E_INVALID_RECIPS;
    for (ULONG i = 0; i < m->nRecipCount; ++i) {
        const MapiRecipDesc& r = m->lpRecips[i];
        if (r.ulRecipClass < MAPI_TO || r.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
        if ((!r.lpszName || !*r.lpszName) && (!r.lpszAddress || !*r.lpszAddress))
            return MAPI_E_INVALID_RECIPS;
    }
    for (ULONG i = 0; i < m->nFileCount; ++i) {
        const char* path = m->lpFiles[i].lpszPathName;
        if (!path || !IsFile(path)) return MAPI_E_ATTACHMENT_NOT_FOUND;
    }
    if (dialog && !ConfirmSend(owner, *m)) {
        Journal("CANCEL subject=" + Quoted(m->lpszSubject));
        return MAPI_USER_ABORT;
    }
    Journal("SEND session=" + Dec(static_cast<long>(session)) + " flags=" + Hex(flags) +
            " reserved=" + Dec(static_cast<long>(m->ulReserved)) + " type=" + Quoted(m->lpszMessageType) +
            " subject=" + Quoted(m->lpszSubject) + " note=" + Quoted(m->lpszNoteText) +
            " date=" + Quoted(m->lpszDateReceived) + " conversation=" + Quoted(m->lpszConversationID) +
            " msgflags=" + Hex(m->flFlags) + " originator=" + (m->lpOriginator ? "given" : "<null>"));
    for (ULONG i = 0; i < m->nRecipCount; ++i) {
        const MapiRecipDesc& r = m->lpRecips[i];
        Journal(std::string("  ") + RecipClass(r.ulRecipClass) + " name=" + Quoted(r.lpszName) +
                " address=" + Quoted(r.lpszAddress));
    }
    for (ULONG i = 0; i < m->nFileCount; ++i) {
        const MapiFileDesc& f = m->lpFiles[i];
        Journal("  FILE flags=" + Hex(f.flFlags) + " position=" + Dec(static_cast<long>(f.nPosition)) +
                " path=" + Quoted(f.lpszPathName) + " name=" + Quoted(f.lpszFileName) +
                " type=" + (f.lpFileType ? "given" : "<null>"));
    }
    return SUCCESS_SUCCESS;
}

ULONG FindNext(LHANDLE session, LPSTR seed, FLAGS flags, LPSTR out)
{
    if (!SessionKnown(session)) return MAPI_E_INVALID_SESSION;
    if (!out) return MAPI_E_FAILURE;
    std::vector<std::string> ids = InboxIds();
    size_t at = 0;
    if (seed && *seed) {
        auto it = std::find(ids.begin(), ids.end(), std::string(seed));
        if (it == ids.end()) return MAPI_E_INVALID_MESSAGE;
        at = static_cast<size_t>(it - ids.begin()) + 1;
    }
    for (; at < ids.size(); ++at) {
        Message m;
        if (!LoadMessage(ids[at], &m)) continue;
        if ((flags & MAPI_UNREAD_ONLY) && m.read) continue;
        size_t room = flags & MAPI_LONG_MSGID ? 512 : 64;
        if (ids[at].size() >= room) return MAPI_E_FAILURE;
        memcpy(out, ids[at].c_str(), ids[at].size() + 1);
        return SUCCESS_SUCCESS;
    }
    return MAPI_E_NO_MESSAGES;
}

ULONG Read(LHANDLE session, LPSTR id, FLAGS flags, lpMapiMessage* out)
{
    if (!out) return MAPI_E_FAILURE;
    *out = nullptr;
    if (!SessionKnown(session)) return MAPI_E_INVALID_SESSION;
    Message m;
    if (!id || !LoadMessage(id, &m)) return MAPI_E_INVALID_MESSAGE;
    bool envelope = (flags & MAPI_ENVELOPE_ONLY) != 0;
    bool copies = !envelope && !(flags & MAPI_SUPPRESS_ATTACH);
    std::vector<std::string> paths;
    for (const std::string& a : m.attachments) {
        if (!copies) continue;
        std::string source = a.find(':') == std::string::npos ? Inbox() + "\\" + a : a;
        if (!IsFile(source)) return MAPI_E_ATTACHMENT_NOT_FOUND;
        std::string copy = TempCopy(source);
        if (copy.empty()) return MAPI_E_ATTACHMENT_WRITE_FAILURE;
        paths.push_back(copy);
    }
    size_t n = m.attachments.size();
    size_t texts = m.subject.size() + m.date.size() + m.fromName.size() + m.fromAddress.size() + 4;
    if (!envelope) texts += m.body.size() + 1;
    for (size_t i = 0; i < n; ++i) texts += BaseName(m.attachments[i]).size() + 1;
    for (const std::string& p : paths) texts += p.size() + 1;
    size_t records = sizeof(MapiMessage) + sizeof(MapiRecipDesc) + n * sizeof(MapiFileDesc);
    Packer block(records, texts);
    auto* msg = reinterpret_cast<MapiMessage*>(block.base());
    auto* from = reinterpret_cast<MapiRecipDesc*>(msg + 1);
    auto* files = reinterpret_cast<MapiFileDesc*>(from + 1);
    msg->lpszSubject = block.Put(m.subject);
    msg->lpszNoteText = envelope ? nullptr : block.Put(m.body);
    msg->lpszDateReceived = m.date.empty() ? nullptr : block.Put(m.date);
    msg->flFlags = m.read ? 0 : MAPI_UNREAD;
    from->ulRecipClass = MAPI_ORIG;
    from->lpszName = block.Put(m.fromName);
    from->lpszAddress = block.Put(m.fromAddress);
    msg->lpOriginator = from;
    msg->nFileCount = static_cast<ULONG>(n);
    msg->lpFiles = n ? files : nullptr;
    for (size_t i = 0; i < n; ++i) {
        files[i].nPosition = static_cast<ULONG>(-1);
        files[i].lpszFileName = block.Put(BaseName(m.attachments[i]));
        files[i].lpszPathName = i < paths.size() ? block.Put(paths[i]) : nullptr;
    }
    if (!m.read && !(flags & MAPI_PEEK) && !envelope) MarkRead(id);
    Journal("READ id=" + Quoted(id) + " flags=" + Hex(flags));
    for (const std::string& p : paths) Journal("  COPY path=" + Quoted(p.c_str()));
    *out = msg;
    return SUCCESS_SUCCESS;
}

ULONG NotSupported(const char* entry)
{
    Journal(std::string(entry) + " not supported");
    return MAPI_E_NOT_SUPPORTED;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) Self = instance;
    return TRUE;
}

extern "C" {

ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR profile, LPSTR, FLAGS flags, ULONG, LPLHANDLE session)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&]() -> ULONG {
        if (!session) return MAPI_E_FAILURE;
        *session = 0;
        if (!IsFolder(Folder())) return MAPI_E_LOGIN_FAILURE;
        Sessions.push_back(++LastSession);
        *session = LastSession;
        // The password is never written.
        Journal("LOGON session=" + Dec(static_cast<long>(LastSession)) + " profile=" + Quoted(profile) +
                " flags=" + Hex(flags));
        return SUCCESS_SUCCESS;
    });
}

ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&]() -> ULONG {
        auto it = std::find(Sessions.begin(), Sessions.end(), session);
        if (it == Sessions.end()) return MAPI_E_INVALID_SESSION;
        Sessions.erase(it);
        Journal("LOGOFF session=" + Dec(static_cast<long>(session)) + " buffers=" + Dec(Outstanding));
        return SUCCESS_SUCCESS;
    });
}

ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR owner, lpMapiMessage message, FLAGS flags, ULONG)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return Send(session, owner, message, flags); });
}

ULONG WINAPI MAPISendDocuments(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return NotSupported("SENDDOCUMENTS"); });
}

ULONG WINAPI MAPIFindNext(LHANDLE session, ULONG_PTR, LPSTR, LPSTR seed, FLAGS flags, ULONG, LPSTR id)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return FindNext(session, seed, flags, id); });
}

ULONG WINAPI MAPIReadMail(LHANDLE session, ULONG_PTR, LPSTR id, FLAGS flags, ULONG, lpMapiMessage* message)
{
    return GXCore::Boundary(ULONG(MAPI_E_INSUFFICIENT_MEMORY),
                            [&] { return Read(session, id, flags, message); });
}

ULONG WINAPI MAPISaveMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG, LPSTR)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return NotSupported("SAVEMAIL"); });
}

ULONG WINAPI MAPIDeleteMail(LHANDLE session, ULONG_PTR, LPSTR id, FLAGS, ULONG)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&]() -> ULONG {
        if (!SessionKnown(session)) return MAPI_E_INVALID_SESSION;
        Message m;
        if (!id || !LoadMessage(id, &m)) return MAPI_E_INVALID_MESSAGE;
        if (!DeleteFileA((Inbox() + "\\" + id).c_str())) return MAPI_E_FAILURE;
        Journal("DELETE id=" + Quoted(id));
        return SUCCESS_SUCCESS;
    });
}

ULONG WINAPI MAPIFreeBuffer(LPVOID block)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&]() -> ULONG {
        if (!block) return SUCCESS_SUCCESS;
        auto* head = reinterpret_cast<BlockHead*>(static_cast<char*>(block) - sizeof(BlockHead));
        if (head->magic != kBlockMagic) return MAPI_E_FAILURE;
        head->magic = 0;
        HeapFree(GetProcessHeap(), 0, head);
        --Outstanding;
        return SUCCESS_SUCCESS;
    });
}

ULONG WINAPI MAPIAddress(LHANDLE, ULONG_PTR, LPSTR, ULONG, LPSTR, ULONG, lpMapiRecipDesc, FLAGS, ULONG,
                         LPULONG, lpMapiRecipDesc*)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return NotSupported("ADDRESS"); });
}

ULONG WINAPI MAPIDetails(LHANDLE, ULONG_PTR, lpMapiRecipDesc, FLAGS, ULONG)
{
    return GXCore::Boundary(ULONG(MAPI_E_FAILURE), [&] { return NotSupported("DETAILS"); });
}

ULONG WINAPI MAPIResolveName(LHANDLE session, ULONG_PTR, LPSTR name, FLAGS flags, ULONG,
                             lpMapiRecipDesc* recip)
{
    return GXCore::Boundary(ULONG(MAPI_E_INSUFFICIENT_MEMORY), [&]() -> ULONG {
        if (!recip) return MAPI_E_FAILURE;
        *recip = nullptr;
        if (!SessionKnown(session)) return MAPI_E_INVALID_SESSION;
        std::string found, address;
        if (!name || !*name || !LookUp(name, &found, &address)) {
            Journal("RESOLVE name=" + Quoted(name) + " flags=" + Hex(flags) + " unknown");
            return MAPI_E_UNKNOWN_RECIPIENT;
        }
        Packer block(sizeof(MapiRecipDesc), found.size() + address.size() + 2);
        auto* r = reinterpret_cast<MapiRecipDesc*>(block.base());
        // No class: the caller says what the recipient is to its message.
        r->ulRecipClass = MAPI_ORIG;
        r->lpszName = block.Put(found);
        r->lpszAddress = block.Put(address);
        Journal("RESOLVE name=" + Quoted(name) + " flags=" + Hex(flags) +
                " address=" + Quoted(r->lpszAddress));
        *recip = r;
        return SUCCESS_SUCCESS;
    });
}

} // extern "C"
