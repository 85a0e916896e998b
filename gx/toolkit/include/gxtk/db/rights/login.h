// Users of a protected base and their stored rights: the login that
// identifies the user when a base opens (dialog IDD_PROTLOGIN when it must
// ask) and loads the user's rights into the rights table (rights.h), and
// the administrator of a new base.
//
// A base is protected when its user file holds more than one user, or one
// user with a password. A user is a level of rights known by its name: the
// same name keys the user record and its rights records.
//
// Passwords are stored as plain text in PR_Pwd, a format that other
// programs read and write too; they are compared byte for byte (letter case
// counts), never written to a log or shown, and the copies read are wiped.
#pragma once

#include <cstdint>

#include <windows.h>

// Records of the user file and of the rights file, as the engine gives them.
#pragma pack(push, 1)
struct PROTUSERRECORD {
    char name[32];    // PR_Nom, at most 31 characters; the user index's key
    char password[6]; // PR_Pwd, at most 5 characters; empty: none
};
struct PROTRIGHTRECORD {
    char name[32]; // PR_Nom of the user the right belongs to
    int16_t menu;  // EP_Menu, the command; the rights index is {PR_Nom, EP_Menu}
    int16_t type;  // EP_Type, its right (rights.h)
};
#pragma pack(pop)
static_assert(sizeof(PROTUSERRECORD) == 38 && sizeof(PROTRIGHTRECORD) == 36);

constexpr int kProtNameSize = 32;
// Both password fields of the screens take this many characters.
constexpr int kProtPasswordChars = 4;

// Identifies the user of a base that opens. userName (32 bytes): the name
// proposed on entry, the accepted one on success; password may be null.
// With a nonzero protecId, that "PROTEC" resource of module (null: the
// resource search) names the commands whose stored rights are loaded. 0 when
// the user is identified, -1 otherwise: after a cancel silently, after an
// engine failure once its message was shown (message table IDMT_PROT).
int ProtLogin(HINSTANCE module, uint16_t protecId, HWND parent, int16_t base, int16_t userFile,
              int16_t rightsFile, int16_t userIndex, int16_t rightsIndex, char* userName,
              const char* password) noexcept;
// Dialog IDD_PROTLOGIN: 0 when it ended with OK (the name in the buffer),
// -1 when it was cancelled or could not run.
int ProtAskLogin(HWND parent, int16_t base, int16_t userFile, int16_t userIndex, char* userName) noexcept;
// Inserts the administrator (string IDS_PROTADMIN, no password) into the
// user file of a new base: 0 or the engine's code.
short ProtCreateAdmin(int16_t base, int16_t userFile) noexcept;
