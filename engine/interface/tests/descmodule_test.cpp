// A description module that the program frees while a base described by it
// is open: the engine keeps the module for as long as the base is open, so
// the layout conversions never read an unloaded module, and the module goes
// with the base.
#include "intf_test_util.h"

using namespace intftest;

namespace {

constexpr const char* MODULE = "vxtest_descmod.dll";

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};
#pragma pack(pop)

class DescModule : public CENGINE {};

} // namespace

TEST_F(DescModule, FreedWhileABaseIsOpen)
{
    for (bool convertedBefore : {false, true}) {
        SCOPED_TRACE(convertedBefore ? "conversions used before" : "freed before any conversion");
        HMODULE mod = LoadLibraryA(MODULE);
        ASSERT_NE(mod, nullptr);
        const std::string path = BasePath("descmodule.vdb");
        DeleteFileA(path.c_str());
        tagPATHREF p = PathOf(path);
        ASSERT_EQ(VX_Create(mod, &p, 0, TYPE, CREATOR, BASESIZE, SET_ID), 0);
        short base = -1;
        ASSERT_EQ(VX_Ouvre(mod, &p, 1, SET_ID, &base), 0);

        auto insert = [&](const char* ref, double prix) {
            ARTICLE a = {};
            std::strcpy(a.ref, ref);
            a.prix = prix;
            return VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a);
        };
        if (convertedBefore) {
            EXPECT_EQ(insert("A", 2.5), 0);
        }
        FreeLibrary(mod);
        EXPECT_NE(GetModuleHandleA(MODULE), nullptr) << "held by the open base";
        if (!convertedBefore) {
            EXPECT_EQ(insert("A", 2.5), 0);
        }
        EXPECT_EQ(insert("B", 4.25), 0);

        ARTICLE a = {};
        ASSERT_EQ(VX_Acces(base, VXACC_FIRST, IAR_REF, &a), 0);
        EXPECT_STREQ(a.ref, "A");
        EXPECT_EQ(a.prix, 2.5);
        ASSERT_EQ(VX_Acces(base, VXACC_NEXT, IAR_REF, &a), 0);
        EXPECT_STREQ(a.ref, "B");
        EXPECT_EQ(a.prix, 4.25);
        EXPECT_EQ(a.no, 2);

        EXPECT_EQ(VX_Ferme(base), 0);
        EXPECT_EQ(GetModuleHandleA(MODULE), nullptr) << "released with the base";
    }
}

TEST_F(DescModule, AFailedOpenKeepsNoHold)
{
    HMODULE mod = LoadLibraryA(MODULE);
    ASSERT_NE(mod, nullptr);
    tagPATHREF p = PathOf(BasePath("descmodule_missing.vdb"));
    DeleteFileA(p.szPath);
    short base = -1;
    EXPECT_NE(VX_Ouvre(mod, &p, 1, SET_ID, &base), 0);
    EXPECT_NE(VX_Create(mod, &p, 0, TYPE, CREATOR, BASESIZE, 999), 0) << "no such set";
    FreeLibrary(mod);
    EXPECT_EQ(GetModuleHandleA(MODULE), nullptr);
}
