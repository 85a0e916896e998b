// The implementation manager interface and the local back-end's manager,
// factory and DLL exports.
#include <memory>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/core/localimpl.h"
#include "vodex/core/vodex.h"
#include "vodex_fake_test.h"

using namespace VodexCore;

namespace {

// The abstract manager's defaults, on a fresh object.
class CTESTMANAGER : public VODEXIMPLMANAGER {
public:
    short cacheSize = -1;
    const char* GetDescription() override { return "test"; }
    const char* GetIdentifier() override { return "test"; }
    uint32_t GetVersion() override { return 1; }
    short GetAcces() override { return 9; }
    VODEXIMPLFACTORY* GetFactory() override { return nullptr; }
    void SetCacheSize(short size) override { cacheSize = size; }
};

} // namespace

TEST(ImplManager, DefaultsAndStart)
{
    CTESTMANAGER m;
    EXPECT_EQ(m.GetCreator(), 0x3F3F3F3Fu);
    EXPECT_EQ(m.IsInit(), 0);
    EXPECT_EQ(m.GetVersionIntf(), 0x10000u);
    EXPECT_TRUE(m.IsIntfVersion(0x10000));
    EXPECT_FALSE(m.IsIntfVersion(0x20000));

    m.Init(0x40000, 0x20000, "Gestion", 300); // another implementation interface: not started
    EXPECT_EQ(m.IsInit(), 0);
    EXPECT_STREQ(m.GetApplName(), "");
    EXPECT_EQ(m.GetApplIntfVersion(), 0u);
    EXPECT_EQ(m.cacheSize, -1);

    m.Init(0x40000, 0x10000, "Gestion", 300);
    EXPECT_NE(m.IsInit(), 0);
    EXPECT_STREQ(m.GetApplName(), "Gestion");
    EXPECT_EQ(m.GetApplIntfVersion(), 0x40000u);
    EXPECT_EQ(m.cacheSize, 300);
    m.SetCreator(0x51554F52);
    EXPECT_EQ(m.GetCreator(), 0x51554F52u);

    const std::string longName(400, 'n'); // cut to the 255 characters kept
    m.Init(0x40000, 0x10000, longName.c_str(), 100);
    EXPECT_EQ(std::string(m.GetApplName()), longName.substr(0, 255));
}

TEST(LocalImplManager, OneInstanceAnnouncingImplementation1)
{
    VODEXIMPLMANAGER* m = VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance(), m);
    EXPECT_EQ(VodexImplGetInstance(), m);
    EXPECT_EQ(m->GetAcces(), 1);
    EXPECT_STREQ(m->GetIdentifier(), "local");
    EXPECT_STREQ(m->GetDescription(), "Acc\xE8s sans Serveur Quor");
    EXPECT_EQ(m->GetVersion(), 0x10000u);
    EXPECT_EQ(m->GetVersionIntf(), 0x10000u);

    VODEXIMPLFACTORY* f = m->GetFactory();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m->GetFactory(), f);
    EXPECT_EQ(vxtest::CodeOf([&] { f->NewConnection(nullptr); }), -2430);

    std::unique_ptr<CVODEX> base(f->NewBase(4, nullptr));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetnBase(), 4);
    EXPECT_EQ(base->GetAccMode(), 1);
    EXPECT_EQ(base->GetImplManager(), m);
}

TEST(LocalImplManager, CacheSizeIsClamped)
{
    VODEXIMPLMANAGER* m = VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance();
    auto* cache = dynamic_cast<VodexCore::VodexFile::CINDEXCACHE*>(m);
    ASSERT_NE(cache, nullptr);
    m->SetCacheSize(50);
    EXPECT_EQ(cache->GetCapacity(), 100);
    m->SetCacheSize(5000);
    EXPECT_EQ(cache->GetCapacity(), 1950);
    m->SetCacheSize(300);
    EXPECT_EQ(cache->GetCapacity(), 300);
    m->SetCacheSize(50); // back to what the other tests start it with
}

TEST(LocalImplManager, TheDllExportsItsManager)
{
    HMODULE dll = LoadLibraryA("vodexlocal.dll");
    ASSERT_NE(dll, nullptr) << GetLastError();
    auto get = reinterpret_cast<PFNVODEXIMPLGETINSTANCE>(
        reinterpret_cast<void*>(GetProcAddress(dll, VODEXIMPL_GETINSTANCE_EXPORT)));
    ASSERT_NE(get, nullptr);
    VODEXIMPLMANAGER* m = get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(get(), m);
    EXPECT_EQ(m->GetAcces(), 1);
    EXPECT_STREQ(m->GetIdentifier(), "local");
    // The mangled static is exported as well.
    EXPECT_NE(GetProcAddress(dll, "_ZN9VodexCore9VodexFile16VODEXIMPLMANAGER11GetInstanceEv"), nullptr);
    // The library stays loaded: its manager lives until the process ends.
}
