// The record pickers driven inside their modal loop: each opens on the first
// record not below the typed text (the last row beyond the range, the first
// row for an empty text), lists only its range, and answers the position of
// the chosen row, or 0 after Cancel or OK without a selected row.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/p_parametrecial.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/list/list.h"
#include "pickertest.h"
#include "tradebiz/pickers.h"
#include "tradestate/cialcache.h"

using namespace bizuitest;

namespace {

enum class END { OK, CANCEL, OK_NOTHING_SELECTED };

struct CASE {
    const char* name;
    const char* typed;
    END end;
    const char* selected; // the row selected at opening
    const char* chosen;   // the record answered, "" for 0
};

class Pickers : public PickerTest {
protected:
    // Runs the picker through open(), checks the row selected at opening and
    // the list's size, ends it as the case says; the position answered.
    uint32_t Drive(const CASE& c, const char* caption, int16_t listId, long rows,
                   const std::function<std::string(uint32_t)>& nameAt, const std::function<uint32_t()>& open)
    {
        uint32_t result = 0xFFFFFFFF;
        gxtest::ModalSteps steps(caption);
        steps.Run({[&](HWND dlg) {
                      HWND list = gxtest::Item(dlg, listId);
                      EXPECT_EQ(rows, ListGetRowCount(list)) << c.name;
                      uint32_t pos = 0;
                      ListGetFirstSelected(list, &pos);
                      EXPECT_EQ(c.selected, nameAt(pos)) << c.name;
                      gxtest::Shot(dlg, c.name);
                      if (c.end == END::OK_NOTHING_SELECTED) ListClearSelection(list, TRUE);
                      gxtest::Click(dlg, c.end == END::CANCEL ? IDCANCEL : IDOK);
                      return true;
                  }},
                  [&] { result = open(); });
        EXPECT_EQ(c.chosen, nameAt(result)) << c.name;
        return result;
    }
};

using R = CIAL::CFREPRESENT;

TEST_F(Pickers, RepresentativesListOnlySalesmenAndOpenOnTheTypedName)
{
    auto add = [&](const char* name, short seller) {
        R r(&company.Cial());
        r.SetRE_Nom(name);
        r.SetRE_Prenom("Jean");
        r.SetRE_Vendeur(seller);
        r.Write();
    };
    add("ALBERT", 1);
    add("BERNARD", 1);
    add("CHARLES", 0); // never listed, even when typed
    add("DUPONT", 1);
    auto nameAt = [](uint32_t pos) {
        return TextAt(CommercialDbHandle, CIAL::CIRE_VENDEUR::INDEX_NUMBER, pos, R::Off::RE_Nom,
                      R::IMAGE_SIZE);
    };
    const CASE cases[] = {
        {"typed", "B", END::OK, "BERNARD", "BERNARD"},
        {"beyond", "ZZ", END::OK, "DUPONT", "DUPONT"},
        {"empty", "", END::OK, "ALBERT", "ALBERT"},
        {"notSalesman", "CHARLES", END::OK, "DUPONT", "DUPONT"},
        {"cancel", "B", END::CANCEL, "BERNARD", ""},
        {"nothingSelected", "B", END::OK_NOTHING_SELECTED, "BERNARD", ""},
    };
    for (const CASE& c : cases)
        Drive(c, "Choix d'un repr\xe9sentant", 11529, 3, nameAt, [&] { return PickRepresentant(c.typed); });
}

TEST_F(Pickers, DepotsOpenOnTheTypedName)
{
    using D = CIAL::CFDEPOT;
    for (const char* name : {"Bordeaux", "Lyon", "Paris"}) {
        D d(&company.Cial());
        d.SetDE_Intitule(name);
        d.Write();
    }
    auto nameAt = [](uint32_t pos) {
        return TextAt(CommercialDbHandle, CIAL::CIDE_INTITULE::INDEX_NUMBER, pos, D::Off::DE_Intitule,
                      D::IMAGE_SIZE);
    };
    const long rows = static_cast<long>(company.Cial().GetFile(D::FILE_NUMBER).GetNbElem());
    // The first and the last depots of the base, whatever the new base holds.
    uint32_t first = 0, last = 0;
    std::string image(D::IMAGE_SIZE, '\0');
    VX_Acces(CommercialDbHandle, 5, CIAL::CIDE_INTITULE::INDEX_NUMBER, image.data());
    VX_GetRecordPos(CommercialDbHandle, D::FILE_NUMBER, &first);
    VX_Acces(CommercialDbHandle, 6, CIAL::CIDE_INTITULE::INDEX_NUMBER, image.data());
    VX_GetRecordPos(CommercialDbHandle, D::FILE_NUMBER, &last);
    const std::string firstName = nameAt(first), lastName = nameAt(last);
    const CASE cases[] = {
        {"typed", "Ly", END::OK, "Lyon", "Lyon"},
        {"beyond", "zzz", END::OK, lastName.c_str(), lastName.c_str()},
        {"empty", "", END::OK, firstName.c_str(), firstName.c_str()},
        {"cancel", "Paris", END::CANCEL, "Paris", ""},
        {"nothingSelected", "Paris", END::OK_NOTHING_SELECTED, "Paris", ""},
    };
    for (const CASE& c : cases)
        Drive(c, "Choix d'un d\xe9p\xf4t", 11529, rows, nameAt, [&] { return PickDepot(c.typed); });
}

using CA = CPTA::CFCOMPTEA;

class Sections : public Pickers {
protected:
    void SetUp() override
    {
        Pickers::SetUp();
        // Documents use plan 1.
        const int16_t plan = 1;
        std::memcpy(ParametreCialTable + CIAL::CPPARAMETRECIAL::Off::P_ChpAnalDoc, &plan, sizeof plan);
        Section(1, "100", "C3", 0);
        Section(1, "200", "C2", 0);
        Section(1, "300", "C1", 0);
        Section(1, "900", "C0", 1); // a total section
        Section(2, "150", "B", 0);  // another plan
    }
    void Section(short plan, const char* number, const char* classement, short type)
    {
        CA s(&company.Cpta());
        s.SetN_Analytique(plan);
        s.SetCA_Num(number);
        s.SetCA_Intitule(number);
        s.SetCA_Classement(classement);
        s.SetCA_Type(type);
        s.SetN_Analyse(1);
        s.Write();
    }
    static std::string NumberAt(uint32_t pos)
    {
        return TextAt(AccountingDbHandle, CPTA::CICA_TYPE::INDEX_NUMBER, pos, CA::Off::CA_Num,
                      CA::IMAGE_SIZE);
    }
};

TEST_F(Sections, DetailSectionsOfTheDocumentsPlanByNumberOrClassement)
{
    const char* caption = "Choix d'une section analytique";
    const CASE byNumber[] = {
        {"typed", "2", END::OK, "200", "200"},
        {"beyond", "999", END::OK, "300", "300"},
        {"empty", "", END::OK, "100", "100"},
        {"cancel", "2", END::CANCEL, "200", ""},
    };
    for (const CASE& c : byNumber)
        Drive(c, caption, 11529, 3, NumberAt, [&] { return PickCompteA(c.typed, 0); });
    const CASE byClassement[] = {
        {"classement", "C2", END::OK, "200", "200"},
        {"classementEmpty", "", END::OK, "300", "300"},
    };
    for (const CASE& c : byClassement)
        Drive(c, caption, 11529, 3, NumberAt, [&] { return PickCompteA(c.typed, 1); });
}

// The order flag rides in the block's result word: OK without a selected
// row must not hand it back as a record position.
TEST_F(Sections, OkWithoutASelectedRowAnswersNothingInEitherOrder)
{
    for (short byClassement : {0, 1}) {
        const CASE c{byClassement ? "noneByClassement" : "noneByNumber", "", END::OK_NOTHING_SELECTED,
                     byClassement ? "300" : "100", ""};
        EXPECT_EQ(0u, Drive(c, "Choix d'une section analytique", 11529, 3, NumberAt,
                            [&] { return PickCompteA(c.typed, byClassement); }));
    }
}

} // namespace
