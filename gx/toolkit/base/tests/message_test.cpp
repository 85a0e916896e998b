// Message texts from the message tables, and the texts by number.
#include <cstdarg>
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"

using namespace GXCore::ErrCodes;

namespace {

class MessageText : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
    }
    void TearDown() override { ResModuleListFree(); }
};

struct Formatted {
    short result;
    std::string text;
    DWORD style;
};

Formatted Format(short code, short table, ...)
{
    Formatted f{0, "", 0xDEAD};
    char out[kMsgTextSize + 8];
    memset(out, '#', sizeof out);
    va_list args;
    va_start(args, table);
    f.result = MsgFormatByCode(nullptr, code, table, args, out, &f.style);
    va_end(args);
    // Nothing written past the text buffer.
    EXPECT_EQ(std::string(out + kMsgTextSize, 8), "########") << code;
    f.text = out;
    return f;
}

std::string SystemText(DWORD e)
{
    char buf[kMsgTextSize] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, LANG_USER_DEFAULT,
                   buf, sizeof buf, nullptr);
    return buf;
}

} // namespace

TEST_F(MessageText, BaseTable)
{
    const struct {
        short code;
        std::string text;
        DWORD style;
    } cases[] = {
        {5000, "Erreur inconnue [5000]\xA0!", 0x30}, // no group: the last entry
        {-2102, "Erreur d'index [-2102]\xA0!", 0x30},
        {-2200, "Erreur d'index [-2200]\xA0!", 0x30},
        {-2373, "Erreur d'index [-2373]\xA0!", 0x30},
        {-2100, "Erreur de longueur de cellule\xA0!", 0x30},
        {-2374, "Num\xE9ro d'index ill\xE9gal\xA0!", 0x30},
        {-2700,
         "La version du Serveur Quor n'est pas \xE0 jour.\nVeuillez mettre \xE0 jour votre application "
         "Serveur\xA0!",
         0x40},
        {-2502, "Trop d'utilisateurs en cours\xA0!", 0x30},
        {-15001, "Internet : Out of handles\xA0!", 0x30}, // a system error the system has no text for
        {10,
         "Une incoh\xE9rence \xE0 la ligne 0 a \xE9t\xE9 d\xE9tect\xE9"
         "e\xA0!",
         0x30},
    };
    for (const auto& c : cases) {
        Formatted f = Format(c.code, IDMT_BASE, 0);
        EXPECT_EQ(f.result, 0) << c.code;
        EXPECT_EQ(f.text, c.text) << c.code;
        EXPECT_EQ(f.style, c.style) << c.code;
    }
}

TEST_F(MessageText, OperatingSystemErrorsTakeTheSystemsText)
{
    std::string system = SystemText(2);
    ASSERT_NE(system, "");
    Formatted f = Format(GXERR_PLATFORM - 2, IDMT_BASE);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.text, system);
    EXPECT_EQ(f.style, 0x30u);
    // An error the system has no text for: the unknown error with its code.
    ASSERT_EQ(SystemText(12999), "");
    EXPECT_EQ(Format(GXERR_PLATFORM - 12999, IDMT_BASE).text, "Erreur inconnue [-15999]\xA0!");
}

TEST_F(MessageText, ArgumentsAndTheCodeInTheText)
{
    Formatted f = Format(9201, 9200, "Dupont");
    EXPECT_EQ(f.text, "Supprimer la fiche Dupont\xA0?");
    EXPECT_EQ(f.style, 0x34u);
    f = Format(9203, 9200);
    EXPECT_EQ(f.text, "Code 9203 hors de la table"); // ^C in capitals too
    EXPECT_EQ(f.style, 0x40u);
    EXPECT_EQ(Format(9205, 9200).text, "Attention 9205 ^c et ^x"); // the first only
    f = Format(910, IDMT_BASE, "Texte libre");
    EXPECT_EQ(f.text, "Texte libre");
    EXPECT_EQ(f.style, 0x31u);
}

TEST_F(MessageText, ChainsOfTables)
{
    // A screen's table sends what it does not hold to the base table.
    Formatted f = Format(VXERR_NORESOURCE, 9200);
    EXPECT_EQ(f.text, "Ressource non disponible\xA0!");
    EXPECT_EQ(Format(5000, 9200).text, "Erreur inconnue [5000]\xA0!");
    f = Format(9223, 9220);
    EXPECT_EQ(f.text, "Fin de la cha\xEEne");
    EXPECT_EQ(f.style, 0x30u);
    EXPECT_EQ(Format(9222, 9220).style, 0x123u);

    const struct {
        short code, table;
    } none[] = {
        {5000, 9220}, // the chain ends without the base table
        {5000, 9230}, // a chain on itself ends all the same
        {5000, 9299}, // no such table
        {0, IDMT_BASE}, {1, IDMT_BASE},
    };
    for (const auto& c : none) {
        Formatted f = Format(c.code, c.table);
        EXPECT_EQ(f.result, -1) << c.code << " in " << c.table;
        EXPECT_EQ(f.text, "") << c.code << " in " << c.table;
    }
}

TEST_F(MessageText, LongTextsAreCut)
{
    std::string arg(1000, 'a');
    Formatted f = Format(910, IDMT_BASE, arg.c_str());
    EXPECT_EQ(f.text, std::string(kMsgTextSize - 1, 'a'));
}

TEST_F(MessageText, FailMsgCarriesTheFormattedText)
{
    try {
        FailMsg(nullptr, 9201, 9200, "Durand");
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), 9201);
        EXPECT_EQ(f.GetMsg(), 9201);
        EXPECT_EQ(f.GetClass(), GXCore::FAILCLASS_COHER);
        EXPECT_STREQ(f.GetText(), "Supprimer la fiche Durand\xA0?");
    }
    try {
        FailFieldMsg(nullptr, 9299, 9299, 7); // no text: raised all the same
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), 9299);
        EXPECT_EQ(f.GetClass(), GXCore::FAILCLASS_FIELD);
        EXPECT_EQ(f.GetField(), 7);
    }
    try {
        FailMsg(nullptr, 0, 9200);
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), 1);
        EXPECT_EQ(f.GetMsg(), 0);
    }
}

TEST_F(MessageText, StringListItems)
{
    char buf[kResTextSize + 8];
    const struct {
        unsigned short list, index;
        std::string text;
    } cases[] = {
        {9210, 1, "premier"},
        {9210, 2, ""},
        {9210, 3, "troisi\xE8me"},
        {9210, 0, ""},
        {9210, 4, ""},
        {9299, 1, ""},
        {9213, 1, "court"},
        {9213, 2, std::string(kResTextSize - 1, 'x')}, // cut to the buffer
    };
    for (const auto& c : cases) {
        memset(buf, '#', sizeof buf);
        EXPECT_EQ(ResGetIndString(nullptr, c.list, c.index, buf), buf);
        EXPECT_EQ(std::string(buf), c.text) << c.list << "/" << c.index;
        EXPECT_EQ(std::string(buf + kResTextSize, 8), "########");
    }
}

TEST_F(MessageText, TextsAndHandlesByNumber)
{
    char buf[kResTextSize];
    EXPECT_STREQ(ResGetString(65535, buf), "Erreur inconnue [^c]\xA0!");
    EXPECT_STREQ(ResGetString(9199, buf), "");
    char small[6];
    EXPECT_EQ(ResLoadString(nullptr, 65535, small, sizeof small), 5);
    EXPECT_STREQ(small, "Erreu");
    EXPECT_EQ(ResLoadMenu(nullptr, 9199), nullptr);
    EXPECT_EQ(ResLoadCursor(nullptr, 32512), nullptr); // searched, not the system's arrow
    EXPECT_EQ(ResLoadAccelerators(nullptr, 9199), nullptr);
}
