// The glossary picker of the item pages on a window of its own: the label
// of an entry, the entry chosen into the field, and the searches from the
// typed text, which find only domain-0 entries not bound to a document line
// and beginning with that text.
#include <string>

#include "cial/f_glossaire.h"
#include "gxtest/gui.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "tradeitems/pagesave.h"

using namespace itemuitest;

namespace {

constexpr int16_t PICKER_WINDOW = 30561, ENTRY = 4561, POP = 4562;
constexpr short FILE_GLOSSAIRE = 27, INDEX_IGL_DOMAINE = 81;

LRESULT CALLBACK PickerProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && LOWORD(wp) == POP && lp)
        return GlossairePopProc(window, POP, reinterpret_cast<void*>(lp));
    return 0;
}

class GlossaryPicker : public ItemWindowTest {
protected:
    HWND window = nullptr;

    void SetUp() override
    {
        ItemWindowTest::SetUp();
        ASSERT_EQ(0, WinRegisterProc(PICKER_WINDOW, PickerProc));
        window = WinCreate(nullptr, PICKER_WINDOW, PICKER_WINDOW, nullptr, TRUE, 0);
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        if (IsWindow(window)) WinClose(window);
        WinUnregisterProc(PICKER_WINDOW);
        ItemWindowTest::TearDown();
    }
    uint32_t Add(short domain, const char* name, short docLine)
    {
        CIAL::CFGLOSSAIRE g(&company.Cial());
        g.SetGL_Domaine(domain);
        g.SetGL_Intitule(name);
        g.SetGL_DocLigne(docLine);
        g.Write();
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, FILE_GLOSSAIRE, &pos);
        return pos;
    }
    // The picker's answer to a search for the first (5) or last (6) entry.
    LRESULT Search(const char* typed, short mode)
    {
        DlgSetText(window, ENTRY, typed);
        POPREQPOSITION request{POPN_POSITION, CommercialDbHandle, FILE_GLOSSAIRE, INDEX_IGL_DOMAINE, mode};
        return SendMessageA(window, GXM_COMMAND, POP, reinterpret_cast<LPARAM>(&request));
    }
    static uint32_t Current()
    {
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, FILE_GLOSSAIRE, &pos);
        return pos;
    }
};

TEST_F(GlossaryPicker, SearchesFindOnlyFreeEntriesOfTheFirstDomainBeginningWithTheText)
{
    const uint32_t guarantee = Add(0, "Garantie un an", 0);
    Add(0, "Gamme hiver", 1);
    Add(1, "Garde", 0);
    const uint32_t delivery = Add(0, "Livraison", 0);
    struct CASE {
        const char* typed;
        short mode;
        LRESULT answer;
        uint32_t found;
    } cases[] = {
        {"Ga", 5, 0, guarantee}, {"Ga", 6, 0, guarantee}, {"Gam", 5, 1, 0},
        {"Zz", 5, 1, 0},         {"", 6, 0, delivery},    {"", 5, 0, guarantee},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.answer, Search(c.typed, c.mode)) << "'" << c.typed << "' mode " << c.mode;
        if (c.found) {
            EXPECT_EQ(c.found, Current()) << "'" << c.typed << "' mode " << c.mode;
        }
    }
}

TEST_F(GlossaryPicker, TheChosenEntryFillsTheFieldMarkedModified)
{
    const uint32_t delivery = Add(0, "Livraison", 0);
    POPREQROW label{};
    label.code = POPN_ROWTEXT;
    label.position = delivery;
    EXPECT_EQ(0, SendMessageA(window, GXM_COMMAND, POP, reinterpret_cast<LPARAM>(&label)));
    EXPECT_STREQ("Livraison", label.text);

    DlgSetModified(window, ENTRY, 0);
    POPREQROW chosen{};
    chosen.code = POPN_ROWCHOSEN;
    chosen.position = delivery;
    SendMessageA(window, GXM_COMMAND, POP, reinterpret_cast<LPARAM>(&chosen));
    EXPECT_EQ("Livraison", gxtest::Text(window, ENTRY));
    EXPECT_TRUE(DlgIsModified(window, ENTRY));
}

} // namespace
