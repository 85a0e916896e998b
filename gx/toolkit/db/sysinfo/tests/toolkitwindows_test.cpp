// The toolkit's windows bound at start and unbound at exit, the system
// configuration window's pages, and the interface language.
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/export/expmodel.h"
#include "gxtk/db/formats/formatwindow.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/db/sysinfo/toolkitwindows.h"
#include "gxtk/ids.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

class ToolkitWindows : public ToolkitTest {};

} // namespace

TEST_F(ToolkitWindows, RegisteringTwiceFailsAndLeavesNothingBound)
{
    ASSERT_EQ(0, ToolkitWindowsRegister());
    EXPECT_TRUE(WinGetProc(IDD_PROTRIGHTS));
    EXPECT_EQ(ExpModelWndProc, WinGetProc(IDD_EXPMODEL));
    EXPECT_EQ(FormatWndProc, WinGetProc(IDD_FORMAT));
    EXPECT_TRUE(WinGetProc(IDD_SEARCH) && WinGetProc(IDD_SEARCHRESULTS) && WinGetProc(IDD_REPLACERESULTS));
    // The search windows' step shows its failure and the rest goes on.
    boxes.Expect("Espace m\xE9moire insuffisant", IDOK);
    EXPECT_EQ(GXERR_NOMEMORY, ToolkitWindowsRegister());
    EXPECT_FALSE(WinGetProc(IDD_PROTRIGHTS)) << "undone whole";
    EXPECT_FALSE(WinGetProc(IDD_EXPMODEL));
    EXPECT_FALSE(WinGetProc(IDD_FORMAT));
    EXPECT_FALSE(WinGetProc(IDD_SEARCHRESULTS));

    ASSERT_EQ(0, ToolkitWindowsRegister()) << "a start after the failure";
    EXPECT_TRUE(WinGetProc(IDD_PROTRIGHTS));
    ToolkitWindowsUnregister();
    EXPECT_FALSE(WinGetProc(IDD_PROTRIGHTS));
    ToolkitWindowsUnregister(); // nothing bound: nothing happens
}

TEST_F(ToolkitWindows, TheConfigurationPagesAreBoundOnce)
{
    ASSERT_EQ(0, SysConfInit());
    WINPROC conf = WinGetProc(IDD_SYSCONF), users = WinGetProc(IDD_SYSUSERS);
    EXPECT_TRUE(conf && users && conf != users);
    EXPECT_EQ(GXERR_NOMEMORY, SysConfInit());
    EXPECT_EQ(conf, WinGetProc(IDD_SYSCONF)) << "the first bindings stay";
    EXPECT_EQ(users, WinGetProc(IDD_SYSUSERS));
    SysConfTerm();
    EXPECT_FALSE(WinGetProc(IDD_SYSCONF));
    EXPECT_FALSE(WinGetProc(IDD_SYSUSERS));
    SysConfTerm(); // not bound: nothing shown
}

TEST_F(ToolkitWindows, TheInterfaceLanguageIsTheResourceModules)
{
    LANGID language = 1;
    EXPECT_EQ(0, GetUiLanguageName(&language, nullptr));
    EXPECT_EQ(0, language) << "not set before the start";

    HMODULE module = LoadLibraryA("gxtest_langres.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), UiLanguageSetFromModule(module));
    char name[256] = {};
    language = 0;
    int length = GetUiLanguageName(&language, name);
    EXPECT_EQ(1036, language);
    EXPECT_GT(length, 0);
    EXPECT_EQ(static_cast<int>(strlen(name)), length);
    char expected[256] = {};
    VerLanguageNameA(1036, expected, sizeof expected);
    EXPECT_STREQ(expected, name);
    EXPECT_EQ(0, GetUiLanguageName(&language, nullptr)) << "only the identifier";
    EXPECT_EQ(1036, language);

    EXPECT_EQ(0, UiLanguageSetFromModule(GetModuleHandleA(nullptr)))
        << "a module without version information";
    FreeLibrary(module);
}
