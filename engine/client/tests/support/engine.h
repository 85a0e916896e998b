// The engine as a program uses it: started with a recording message
// procedure, with bases of the interface tests' set made locally and opened
// through whichever back-end answers.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/intf/vodexintf.h"

namespace clienttest {

constexpr short SET_ID = 3300;
constexpr uint32_t TYPE = 0x54494E54;    // "TINT"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr short P_DOSSIER = 0;
constexpr short COMMERCIAL_SET = 2000;

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};
#pragma pack(pop)
static_assert(sizeof(ARTICLE) == 32, "F_ARTICLE");

struct MESSAGE {
    short base, message, file, wParam;
    LPARAM lParam;
    short user;
    uint32_t modif;
};

// What the message procedure received; an optional answer.
std::vector<MESSAGE>& Messages();
std::function<short(const MESSAGE&)>& OnMessage();
short CALLBACK RecordingProc(short base, short message, short file, short wParam, LPARAM lParam, short user,
                             uint32_t modif);

std::string ExeFolder();
std::string WorkPath(const std::string& name);
tagPATHREF PathOf(const std::string& path);

// Ends every start of the engine.
void EndAll();
// A fresh base of a set; for the test set with `count` articles "A1".."An"
// (AR_No 1..n).
void MakeBase(const std::string& path, int count, short set = SET_ID);
ARTICLE Article(const char* ref, double prix = 0);

// Sets or removes (null) the engine's default implementation value.
void SetRegistryDefault(const char* id);

} // namespace clienttest
