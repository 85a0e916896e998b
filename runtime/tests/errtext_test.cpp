// Messages of the error codes, as the programs load them (ANSI, CP1252).
#include <cstdio>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"

namespace {

std::string Text(short msg)
{
    char buf[512];
    int n = GXCore::LoadFailText(msg, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

} // namespace

TEST(ErrText, ExactBytes)
{
    const struct {
        short msg;
        const char* text;
    } cases[] = {
        {-2503, "Trop de verrouillages\xA0!"},
        {-2000, "Ressource non disponible\xA0!"},
        {-2416, "Le dossier est satur\xE9\n Veuillez l'agrandir au plus vite\xA0!"},
        {-2500, "Op\xE9ration annul\xE9"
                "e..."},
        {-2611, "Trop de champs auxiliaires d\xE9"
                "finis"},
        {-2616, "Trop de lien d\xE9"
                "fini !"}, // an ordinary space here
        {-2714, "%s"},
        {-1, "Erreur inconnue [^c]\xA0!"},
        {-10, "Erreur HTTP : Requ\xEAte invalide\xA0!"},
        {-100, "Espace m\xE9moire insuffisant\xA0!"},
        {-127, "La version de comctl32.dll est trop ancienne !"},
        {10, "Une incoh\xE9rence \xE0 la ligne %u a \xE9t\xE9 d\xE9tect\xE9"
             "e\xA0!"},
        {120, "STL : Bad exception\xA0!"},
        {134, "STL : Erreur inconnue\xA0!"},
        {137, "Erreur de d\xE9"
              "compression \xA0!"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.msg), c.text) << c.msg;
}

TEST(ErrText, MessageNumberIsTheUnsigned16BitString)
{
    char viaTable[256] = "", direct[256] = "";
    HMODULE rt = GetModuleHandleA("gxcorert.dll");
    ASSERT_NE(rt, nullptr);
    EXPECT_GT(LoadStringA(rt, 63033, direct, sizeof direct), 0);
    EXPECT_GT(GXCore::LoadFailText(-2503, viaTable, sizeof viaTable), 0);
    EXPECT_STREQ(viaTable, direct);
    EXPECT_GT(LoadStringA(rt, 120, direct, sizeof direct), 0);
    EXPECT_STREQ(direct, "STL : Bad exception\xA0!");
}

TEST(ErrText, CodesWithoutMessage)
{
    for (short msg : {short(-3002), short(-3005), GXCore::VXERR_SERVERWAIT, GXCore::VXERR_NOHOSTNAME,
                      GXCore::GXERR_CONDITION, short(122), short(0)})
        EXPECT_EQ(Text(msg), "") << msg;
}

TEST(ErrText, SharedTextsKeepDistinctCodes)
{
    EXPECT_EQ(Text(GXCore::VXERR_FILEFULL), Text(GXCore::VXERR_FILEFULL2));
    EXPECT_EQ(Text(GXCore::VXERR_INUSE), Text(GXCore::VXERR_INUSE2));
    EXPECT_EQ(Text(GXCore::VXERR_INUSE), Text(GXCore::VXERR_INUSESQL));
    EXPECT_EQ(Text(GXCore::VXERR_SQLNOTUPTODATE), Text(GXCore::VXERR_SQLNOTUPTODATE2));
    EXPECT_NE(GXCore::VXERR_FILEFULL, GXCore::VXERR_FILEFULL2);
}

TEST(ErrText, SmallBufferIsTruncatedAndTerminated)
{
    char buf[6];
    int n = GXCore::LoadFailText(-2503, buf, sizeof buf);
    EXPECT_EQ(n, 5);
    EXPECT_STREQ(buf, "Trop ");
}

// Every message of the table reaches the program byte for byte: the table
// (UTF-8, JSON strings) read here against the string table of the DLL.
TEST(ErrText, WholeTableRoundTrip)
{
    FILE* f = fopen(GXTEST_ERRTABLE, "rb");
    ASSERT_NE(f, nullptr) << GXTEST_ERRTABLE;
    char line[1024];
    int checked = 0;
    while (fgets(line, sizeof line, f)) {
        std::string s(line);
        if (s.empty() || s[0] == '#' || s[0] == '\n') continue;
        size_t t1 = s.find('\t'), t2 = s.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos) << s;
        short code = static_cast<short>(std::stoi(s.substr(0, t1)));
        std::string field = s.substr(t2 + 1);
        while (!field.empty() && (field.back() == '\n' || field.back() == '\r')) field.pop_back();
        if (field == "-") {
            EXPECT_EQ(Text(code), "") << code;
            continue;
        }
        // Unescape the JSON string into UTF-16, then to the ANSI code page.
        std::wstring wide;
        std::string utf8;
        auto flush = [&] {
            if (utf8.empty()) return;
            wchar_t w[512];
            int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w, 512);
            wide.append(w, n);
            utf8.clear();
        };
        for (size_t i = 1; i + 1 < field.size(); ++i) {
            if (field[i] != '\\') {
                utf8 += field[i];
                continue;
            }
            flush();
            char e = field[++i];
            if (e == 'n')
                wide += L'\n';
            else if (e == 'u') {
                wide += static_cast<wchar_t>(std::stoi(field.substr(i + 1, 4), nullptr, 16));
                i += 4;
            } else
                wide += static_cast<wchar_t>(e);
        }
        flush();
        char ansi[512];
        int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi, sizeof ansi,
                                    nullptr, nullptr);
        EXPECT_EQ(Text(code), std::string(ansi, n)) << code;
        ++checked;
    }
    fclose(f);
    EXPECT_GT(checked, 130);
}
