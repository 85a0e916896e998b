// The tests' base (set 3400 of gx/testlib/sets/list_60000.vdx): a started
// engine, a new base in the test program's folder, records added in order;
// the fixture of the list tests over it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/list/list.h"
#include "vodex/intf/vodexintf.h"

namespace listbase {

constexpr short kSetId = 3400;
constexpr short F_ITEM = 0;
constexpr short IIT_CODE = 0, IIT_NO = 1;
constexpr short P_SETTINGS = 0;

#pragma pack(push, 1)
struct ITEM {
    char code[12];
    int32_t no;
    char label[40];
};
struct SETTINGS {
    char name[30];
    int32_t count;
};
#pragma pack(pop)

inline short CALLBACK QuietProc(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

inline ITEM Item(int n)
{
    ITEM it{};
    snprintf(it.code, sizeof it.code, "C%06d", n);
    it.no = n;
    snprintf(it.label, sizeof it.label, "Article %d", n);
    return it;
}

// A started engine and an open base of the set (set 3400 unless named), with
// `count` items numbered 1 to count in F_ITEM.
class Base {
public:
    short Open(const char* name, int count, short setId = kSetId)
    {
        if (short rc = VX_Init(&QuietProc, 100, "Tests toolkit", VX_INTF_VERSION)) return rc;
        started = true;
        char folder[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        path = std::string(folder) + "\\" + name;
        DeleteFileA(path.c_str());
        tagPATHREF p{};
        strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        if (short rc =
                VX_Create(GetModuleHandleA(nullptr), &p, 0, 0x544C5354, 0x51554F52, 4 * 1024 * 1024, setId))
            return rc;
        if (short rc = VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, setId, &base)) return rc;
        for (int i = 1; i <= count; ++i) {
            ITEM it = Item(i);
            if (short rc = VX_Acces(base, VXACC_INSERT, F_ITEM, &it)) return rc;
        }
        return 0;
    }
    // Position of item n (read through the number index).
    uint32_t PosOf(int n)
    {
        ITEM it = Item(n);
        uint32_t pos = 0;
        if (VX_Acces(base, VXACC_EQUAL, IIT_NO, &it) == 0) VX_GetRecordPos(base, F_ITEM, &pos);
        return pos;
    }
    ~Base()
    {
        if (base >= 0) VX_Ferme(base);
        if (started) VX_End();
        if (!path.empty()) DeleteFileA(path.c_str());
    }
    short base = -1;
    bool started = false;
    std::string path;
};

} // namespace listbase

namespace gxtest {

// A list test: the toolkit with its frame and desk, the list classes
// registered. A suite over a base opens it in its SetUpTestSuite
// (OpenBase); its tests run only when it opened, and it closes with the
// suite.
class ListTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
    }
    static void TearDownTestSuite()
    {
        delete Db;
        Db = nullptr;
        ToolkitTest::TearDownTestSuite();
    }
    static void OpenBase(const char* name, int count, short setId = listbase::kSetId)
    {
        Db = new listbase::Base;
        DbError = Db->Open(name, count, setId);
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        if (Db) {
            ASSERT_EQ(0, DbError);
        }
    }

    static inline listbase::Base* Db = nullptr;
    static inline short DbError = 0;
};

} // namespace gxtest
