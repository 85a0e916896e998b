// The companion programs of the same family installed on the station: the
// accounting program (KOTR), the fixed-assets program (QELT), the
// bank-payment program (GRUX), and one further program registered under
// one of two names and known by its window class (command 34077).
//
//  1. A program is installed when its name (strings 2157, 2158, 2159; 2162
//     else 2163) is registered under the registry's App Paths.
//  2. A program started by its code is the one the shell associates with
//     the text after the last "." of its string (3280, 3283, 3286).
//  3. The launch command passes the accounting user's name and password to
//     the program ("/U", "/P"): they are never logged nor shown, and their
//     copies are wiped once the program is started.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

constexpr DWORD CompanionCode(char a, char b, char c, char d)
{
    return (DWORD(uint8_t(a)) << 24) | (DWORD(uint8_t(b)) << 16) | (DWORD(uint8_t(c)) << 8) | uint8_t(d);
}

enum : DWORD {
    COMPANION_ACCOUNTING = CompanionCode('K', 'O', 'T', 'R'),
    COMPANION_ASSETS = CompanionCode('Q', 'E', 'L', 'T'),
    COMPANION_PAYMENTS = CompanionCode('G', 'R', 'U', 'X'),
};

enum : WORD {
    IDM_COMPANION_ACCOUNTING = 34069,
    IDM_COMPANION_ASSETS = 34074,
    IDM_COMPANION_PAYMENTS = 34075,
    IDM_COMPANION_OTHER = 34077,
};

// A program code, or command 34077 for the further program: true when that
// program is registered. Anything else is false.
bool CompanionInstalled(DWORD codeOrCommand) noexcept;
// The code of commands 34069, 34074 and 34075; 0 for any other.
DWORD CompanionCodeOfCommand(WORD id) noexcept;
// Whether the program that a command starts is installed.
bool CompanionCommandInstalled(WORD id) noexcept;
// The further program: true when one of its two names is registered; the
// name tested last is handed back.
bool CompanionInstalledAny(std::string* name) noexcept;
// The extension whose program a code's string names: the text after its last
// ".", empty without one.
std::string CompanionExtension(const char* text);
// Starts the program of a code: 0, or the start's failure code. A string
// without "." starts nothing and answers 0.
short LaunchCompanionByCode(DWORD code) noexcept;
// Brings the further program's window forward when it runs, else starts the
// registered program: 0, or the start's failure code. Nothing registered, or
// an unreadable registration, starts nothing and answers 0.
short LaunchCompanionProgram() noexcept;

// The login text a companion receives: "/U<name>" and "/P<password>", each
// in double quotes, one blank between. A name or password holding a double
// quote could add arguments of its own: the text is then empty and the
// program asks for its login itself.
std::string CompanionLoginText(const char* name, const char* password);
// The login text of the accounting user of the preferences, read from the
// open accounting database; empty when no user is set or found.
std::string CompanionLogin();

// Commands 34069, 34074, 34075 and 34077: starts the program on the file
// linked to the company, closing the company and the program unless the
// keep-company-open preference is on. Failures are shown (table 2001).
void CmdLaunchCompanion(WORD id) noexcept;
