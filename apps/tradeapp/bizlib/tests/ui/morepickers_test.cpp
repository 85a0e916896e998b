// The pickers of lots, range values, free-list values and grid models: each
// lists only its own range and answers the chosen record (range values:
// its number, at once when the typed value exists exactly).
#include <cstring>
#include <functional>
#include <string>

#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "cial/f_lotserie.h"
#include "cial/f_lotserie_indexes.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeleg_indexes.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/list/list.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/pickers.h"

using namespace bizuitest;

namespace {

// What a step saw: the rows, the selected record's key; then how it ended.
struct SEEN {
    long rows = -1;
    std::string selected;
};

class MorePickers : public PickerTest {
protected:
    // One run of the picker that open() shows: the step records what the
    // list holds, shoots it and ends it with the button (after clearing the
    // selection when asked).
    SEEN Run(const char* caption, int16_t listId, const std::function<std::string(uint32_t)>& keyAt,
             int button, const char* shot, const std::function<void()>& open, bool clearSelection = false)
    {
        SEEN seen;
        gxtest::ModalSteps steps(caption);
        steps.Run({[&](HWND dlg) {
                      HWND list = gxtest::Item(dlg, listId);
                      seen.rows = ListGetRowCount(list);
                      uint32_t pos = 0;
                      ListGetFirstSelected(list, &pos);
                      seen.selected = keyAt(pos);
                      gxtest::Shot(dlg, shot);
                      if (clearSelection) ListClearSelection(list, TRUE);
                      gxtest::Click(dlg, button);
                      return true;
                  }},
                  open);
        return seen;
    }
};

using L = CIAL::CFLOTSERIE;

TEST_F(MorePickers, LotsInStockOfTheItemAndDepotOnly)
{
    auto add = [&](const char* serial, int32_t depot, short exhausted) {
        L l(&company.Cial());
        l.SetAR_Ref("ART1");
        l.SetLS_NoSerie(serial);
        l.SetDE_No(depot);
        l.SetLS_MvtStock(1);
        l.SetLS_LotEpuise(exhausted);
        l.Write();
    };
    add("L001", 1, 0);
    add("L002", 1, 0);
    add("L003", 1, 1); // exhausted
    add("L004", 2, 0); // another depot
    auto serialAt = [](uint32_t pos) {
        return TextAt(CommercialDbHandle, CIAL::CILS_STOCK::INDEX_NUMBER, pos, L::Off::LS_NoSerie,
                      L::IMAGE_SIZE);
    };
    const char* caption = "Lots et num\xe9ros de s\xe9rie ";
    struct CASE {
        const char* name;
        const char* typed;
        int button;
        const char* selected;
        const char* chosen;
    } cases[] = {
        {"typed", "L002", IDOK, "L002", "L002"},  {"exhaustedTyped", "L003", IDOK, "L001", "L001"},
        {"beyond", "Z", IDOK, "L001", "L001"},    {"empty", "", IDOK, "L001", "L001"},
        {"cancel", "L002", IDCANCEL, "L002", ""},
    };
    for (const CASE& c : cases) {
        uint32_t pos = 1;
        const SEEN seen =
            Run(caption, 11538, serialAt, c.button, c.name, [&] { pos = PickLotSerie("ART1", c.typed, 1); });
        EXPECT_EQ(2, seen.rows) << c.name;
        EXPECT_EQ(c.selected, seen.selected) << c.name;
        EXPECT_EQ(c.chosen, serialAt(pos)) << c.name;
    }
}

using AG = CIAL::CFARTGAMME;

TEST_F(MorePickers, RangeValuesOfOneRangeOfTheItem)
{
    int32_t number = 0;
    auto add = [&](const char* value, short kind) {
        AG g(&company.Cial());
        g.SetAR_Ref("ART1");
        g.SetAG_No(++number);
        g.SetEG_Enumere(value);
        g.SetAG_Type(kind);
        g.Write();
        return number;
    };
    add("Bleu", 0);
    const int32_t rouge = add("Rouge", 0);
    add("Vert", 0);
    add("L", 1);
    add("XL", 1);
    HWND screen = WinCreateFromTemplate(nullptr, 9900, 9900, desk, nullptr, 0, FALSE);
    ASSERT_TRUE(screen);
    auto valueAt = [](uint32_t pos) {
        return TextAt(CommercialDbHandle, CIAL::CIAG_ENUMERE::INDEX_NUMBER, pos, AG::Off::EG_Enumere,
                      AG::IMAGE_SIZE);
    };
    // An exact value: no dialog.
    gxtest::SetText(screen, 9901, "Rouge");
    uint32_t pos = 0;
    EXPECT_EQ(rouge, PickArtGammeValue(screen, 9901, 0, "ART1", "Chemise", &pos));
    EXPECT_EQ("Rouge", valueAt(pos));

    const char* caption = "Valeurs de gamme de l'article ART1 Chemise";
    struct CASE {
        const char* name;
        const char* typed;
        int button;
        const char* selected;
        const char* chosen; // "" for 0
    } cases[] = {
        {"typed", "R", IDOK, "Rouge", "Rouge"},
        {"beyond", "Z", IDOK, "Vert", "Vert"},
        {"empty", "", IDOK, "Bleu", "Bleu"},
        {"cancel", "R", IDCANCEL, "Rouge", ""},
    };
    for (const CASE& c : cases) {
        gxtest::SetText(screen, 9901, c.typed);
        int32_t answer = -1;
        pos = 0;
        const SEEN seen = Run(caption, 19251, valueAt, c.button, c.name,
                              [&] { answer = PickArtGammeValue(screen, 9901, 0, "ART1", "Chemise", &pos); });
        EXPECT_EQ(3, seen.rows) << c.name; // never the second range's values
        EXPECT_EQ(c.selected, seen.selected) << c.name;
        if (*c.chosen) {
            EXPECT_EQ(c.chosen, valueAt(pos)) << c.name;
            EXPECT_EQ(c.chosen, gxtest::Text(screen, 9901)) << c.name;
            EXPECT_LT(0, answer) << c.name;
        } else {
            EXPECT_EQ(0, answer) << c.name;
        }
    }
}

using EL = CIAL::CFENUMLIBRECIAL;

TEST_F(MorePickers, FreeListValuesOfOneFieldOfOneFile)
{
    auto add = [&](short file, short info, const char* value) {
        EL e(&company.Cial());
        e.SetN_File(file);
        e.SetN_Info(info);
        e.SetEL_Intitule(value);
        e.Write();
    };
    add(3, 1, "Alpha");
    add(3, 1, "Beta");
    add(4, 1, "Gamma"); // another file
    add(3, 2, "Delta"); // another field
    auto valueAt = [](uint32_t pos) {
        return TextAt(CommercialDbHandle, CIAL::CIELCIAL_INT::INDEX_NUMBER, pos, EL::Off::EL_Intitule,
                      EL::IMAGE_SIZE);
    };
    uint32_t pos = 0;
    SEEN seen = Run("Valeurs de Couleur", 11529, valueAt, IDOK, "typed",
                    [&] { pos = PickEnumLibre(3, 1, "B", "Couleur"); });
    EXPECT_EQ(2, seen.rows);
    EXPECT_EQ("Beta", seen.selected);
    EXPECT_EQ("Beta", valueAt(pos));
    seen = Run("Valeurs de Couleur", 11529, valueAt, IDOK, "beyond",
               [&] { pos = PickEnumLibre(3, 1, "Z", "Couleur"); });
    EXPECT_EQ("Beta", seen.selected);
    seen = Run(
        "Valeurs de Couleur", 11529, valueAt, IDOK, "nothingSelected",
        [&] { pos = PickEnumLibre(3, 1, "", "Couleur"); }, true);
    EXPECT_EQ("Alpha", seen.selected);
    EXPECT_EQ(0u, pos);
}

using MG = CPTA::CFMODELEG;

TEST_F(MorePickers, GridModelsOfOneTypeUnderALock)
{
    int32_t number = 0;
    for (auto [type, name] : {std::pair<short, const char*>{0, "Achats"}, {0, "Ventes"}, {1, "Banque"}}) {
        MG m(&company.Cpta());
        m.SetMG_No(++number);
        m.SetMG_Type(type);
        m.SetMG_Intitule(name);
        m.Write();
    }
    auto nameAt = [](uint32_t pos) {
        return TextAt(AccountingDbHandle, CPTA::CIMG_TYPE::INDEX_NUMBER, pos, MG::Off::MG_Intitule,
                      MG::IMAGE_SIZE);
    };
    const char* caption = "Mod\xe8les de grille";
    uint32_t pos = 0;
    int answer = 0;
    SEEN seen = Run(caption, 6150, nameAt, IDOK, "ok", [&] { answer = PickModeleG(frame, 0, &pos); });
    EXPECT_EQ(2, seen.rows);
    EXPECT_EQ("Achats", seen.selected);
    EXPECT_EQ(1, answer);
    EXPECT_EQ("Achats", nameAt(pos));
    pos = 1;
    seen = Run(caption, 6150, nameAt, IDCANCEL, "cancel", [&] { answer = PickModeleG(frame, 1, &pos); });
    EXPECT_EQ(1, seen.rows);
    EXPECT_EQ(2, answer);
    EXPECT_EQ(0u, pos);
    // No model of the type: no dialog, no message.
    pos = 1;
    EXPECT_EQ(2, PickModeleG(frame, 5, &pos));
    EXPECT_EQ(0u, pos);
    // The lock is released on every path: another delete lock is granted.
    EXPECT_EQ(0, VX_LockFile(AccountingDbHandle, MG::FILE_NUMBER, 2));
    VX_UnLockFile(AccountingDbHandle, MG::FILE_NUMBER, 2);
}

} // namespace
