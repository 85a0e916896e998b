// The glossary, the document models and the users: what each refuses, on
// which field or with which message and text, and that a refused write,
// update or delete leaves the files as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artgloss.h"
#include "cial/f_artgloss_indexes.h"
#include "cial/f_artmodele.h"
#include "cial/f_artmodele_indexes.h"
#include "cial/f_eprotcial.h"
#include "cial/f_fammodele.h"
#include "cial/f_fammodele_indexes.h"
#include "cial/f_glossaire_indexes.h"
#include "cial/f_modele_indexes.h"
#include "cial/f_protcial_indexes.h"
#include "cialrules/f_glossaireappl.h"
#include "cialrules/f_modeleappl.h"
#include "cialrules/f_protcialappl.h"
#include "refusal_check.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

using G = CFGLOSSAIREAPPL;

class Glossary : public NEWCIALBASE {
protected:
    RAISED WriteEntry(const char* title, short domain, const char* shortcut = "")
    {
        G g(&db);
        g.SetGL_Intitule(title);
        g.SetGL_Domaine(domain);
        g.SetGL_Raccourci(shortcut);
        return RaisedBy([&] { g.Write(); });
    }
    long NumberOf(const char* title, short domain)
    {
        G g(&db);
        dynamic_cast<CIAL::CIGL_INTITULE&>(db.GetIndex(CIAL::CIGL_INTITULE::INDEX_NUMBER))
            .ReadEqual(g, 0, title, domain);
        return g.GetGL_No();
    }
    void ReadEntry(G& g, long number)
    {
        dynamic_cast<CIAL::CIGL_NO&>(db.GetIndex(CIAL::CIGL_NO::INDEX_NUMBER)).ReadEqual(g, number);
    }
};

TEST_F(Glossary, ValidFieldsRefusesALineTextWithEntryDataAndAnEntryWithoutTitleOrWithTheLineDomain)
{
    struct CASE {
        const char* what;
        std::function<void(G&)> set;
        unsigned short field;
    };
    const auto line = [](G& g) {
        g.SetGL_DocLigne(1);
        g.SetGL_Domaine(2);
    };
    const CASE cases[] = {
        {"line text with a title",
         [&](G& g) {
             line(g);
             g.SetGL_Intitule("Titre");
         },
         G::Id::GL_Intitule},
        {"line text with a shortcut",
         [&](G& g) {
             line(g);
             g.SetGL_Raccourci("AB");
         },
         G::Id::GL_Raccourci},
        {"line text with a start",
         [&](G& g) {
             line(g);
             g.SetGL_PeriodeDeb(Date(2026, 1, 1));
         },
         G::Id::GL_PeriodeDeb},
        {"line text with an end",
         [&](G& g) {
             line(g);
             g.SetGL_PeriodeFin(Date(2026, 1, 1));
         },
         G::Id::GL_PeriodeFin},
        {"line text of domain 1",
         [](G& g) {
             g.SetGL_DocLigne(1);
             g.SetGL_Domaine(1);
         },
         G::Id::GL_Domaine},
        {"line text, 30 February",
         [&](G& g) {
             line(g);
             g.SetGL_PeriodeFin(Date(2026, 2, 30));
         },
         G::Id::GL_PeriodeFin},
        {"entry without title", [](G& g) { g.SetGL_Domaine(0); }, G::Id::GL_Intitule},
        {"entry of domain 2",
         [](G& g) {
             g.SetGL_Intitule("Titre");
             g.SetGL_Domaine(2);
         },
         G::Id::GL_Domaine},
        {"entry, start 30 February",
         [](G& g) {
             g.SetGL_Intitule("Titre");
             g.SetGL_PeriodeDeb(Date(2026, 2, 30));
         },
         G::Id::GL_PeriodeDeb},
        {"entry ending before it starts",
         [](G& g) {
             g.SetGL_Intitule("Titre");
             g.SetGL_PeriodeDeb(Date(2026, 3, 1));
             g.SetGL_PeriodeFin(Date(2026, 2, 28));
         },
         G::Id::GL_PeriodeDeb},
    };
    FILESNAPSHOT files(db, {CIAL::CIGL_NO::INDEX_NUMBER});
    for (const CASE& c : cases) {
        G g(&db);
        c.set(g);
        RAISED raised = RaisedBy([&] { g.Write(); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what << ": " << raised.code << " " << raised.field;
        EXPECT_EQ(raised.text, "") << c.what;
    }
    files.ExpectUnchanged("refused entries");

    G text(&db);
    text.SetGL_DocLigne(1);
    text.SetGL_Domaine(2);
    text.SetGL_Text("Livré franco de port.");
    text.Write();
    G entry(&db);
    entry.SetGL_Intitule("Tarif d'été");
    entry.SetGL_PeriodeDeb(Date(2026, 6, 1)); // an open end is allowed
    entry.Write();
    entry.SetGL_PeriodeFin(Date(2026, 6, 1));
    entry.Update();
    EXPECT_EQ(db.GetFile(G::FILE_NUMBER).GetNbElem(), 2u);
}

TEST_F(Glossary, ATitleIsUniqueInItsDomainOnlyAndAShortcutEverywhere)
{
    ASSERT_EQ(WriteEntry("Livraison", 0, "LIV").code, 0);
    EXPECT_EQ(WriteEntry("Livraison", 1).code, 0) << "another domain";
    FILESNAPSHOT files(db, {CIAL::CIGL_NO::INDEX_NUMBER});
    struct CASE {
        const char* title;
        short domain;
        const char* shortcut;
        short code;
        const char* argument;
    } const cases[] = {
        {"Livraison", 0, "", 2484, "Livraison"},
        {"Livraison", 1, "X1", 2484, "Livraison"},
        {"Autre", 1, "LIV", 2857, "LIV"},
    };
    for (const CASE& c : cases) {
        RAISED raised = WriteEntry(c.title, c.domain, c.shortcut);
        EXPECT_EQ(raised.code, c.code) << c.title << " " << c.domain;
        EXPECT_EQ(raised.field, 0) << c.title;
        EXPECT_TRUE(Has(raised.text, c.argument)) << raised.text;
        EXPECT_NE(raised.text, c.argument) << "the table's text around it";
    }
    files.ExpectUnchanged("duplicate titles and shortcuts");
    EXPECT_EQ(WriteEntry("livraison", 0).code, 0) << "titles compare exactly";
}

TEST_F(Glossary, AnUpdateTestsTheTitleAndShortcutOnlyWhenTheyChange)
{
    ASSERT_EQ(WriteEntry("Livraison", 0, "LIV").code, 0);
    ASSERT_EQ(WriteEntry("Livraison", 1).code, 0);
    ASSERT_EQ(WriteEntry("Garantie", 0, "GAR").code, 0);
    G g(&db);
    ReadEntry(g, NumberOf("Garantie", 0));
    g.SetGL_Domaine(1);
    g.Update(); // the title is kept: not tested
    g.SetGL_Intitule("Livraison");
    FILESNAPSHOT files(db, {CIAL::CIGL_NO::INDEX_NUMBER});
    RAISED title = RaisedBy([&] { g.Update(); });
    EXPECT_EQ(title.code, 2484);
    EXPECT_TRUE(Has(title.text, "Livraison")) << title.text;
    g.SetGL_Intitule("Garantie");
    g.SetGL_Raccourci("LIV");
    EXPECT_EQ(RaisedBy([&] { g.Update(); }).code, 2857);
    files.ExpectUnchanged("refused rewrites");
    g.SetGL_Raccourci("GAR");
    g.SetGL_Text("Deux ans.");
    g.Update(); // its own title and shortcut
    // A domain change alone keeps the title untested even where it exists.
    G l(&db);
    ReadEntry(l, NumberOf("Livraison", 1));
    l.SetGL_Domaine(0);
    EXPECT_EQ(RaisedBy([&] { l.Update(); }).code, 0);
}

TEST_F(Glossary, SettersRefuseWithTheFieldTextAndKeepTheValue)
{
    G g(&db);
    g.SetGL_Raccourci("ABC123");
    g.SetGL_Domaine(1);
    g.SetGL_DocLigne(0);
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
    } const cases[] = {
        {"7-character shortcut", [&] { g.SetGL_Raccourci("ABCDEFG"); }, G::Id::GL_Raccourci},
        {"lower-case shortcut", [&] { g.SetGL_Raccourci("abc"); }, G::Id::GL_Raccourci},
        {"shortcut with a dash", [&] { g.SetGL_Raccourci("A-B"); }, G::Id::GL_Raccourci},
        {"domain 3", [&] { g.SetGL_Domaine(3); }, G::Id::GL_Domaine},
        {"domain -1", [&] { g.SetGL_Domaine(-1); }, G::Id::GL_Domaine},
        {"line flag 2", [&] { g.SetGL_DocLigne(2); }, G::Id::GL_DocLigne},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what;
        EXPECT_EQ(raised.text, FieldText()) << c.what;
    }
    EXPECT_STREQ(g.GetGL_Raccourci(), "ABC123");
    EXPECT_EQ(g.GetGL_Domaine(), 1);
    EXPECT_EQ(g.GetGL_DocLigne(), 0);
    g.SetGL_Raccourci("");
    EXPECT_STREQ(g.GetGL_Raccourci(), "");
}

TEST_F(Glossary, AnEntryAnItemUsesCannotBeDeletedWhateverItsLocalEdits)
{
    ASSERT_EQ(WriteEntry("Garantie", 0).code, 0);
    ASSERT_EQ(WriteEntry("Livraison", 0).code, 0);
    const long used = NumberOf("Garantie", 0);
    const long free = NumberOf("Livraison", 0);
    CIAL::CFARTGLOSS link(&db);
    link.SetAR_Ref("ART1");
    link.SetGL_No(used);
    link.Write();
    CIAL::CFARTGLOSS later(&db); // a link of a later entry does not block an earlier one
    later.SetAR_Ref("ART2");
    later.SetGL_No(free + 1000);
    later.Write();

    G g(&db);
    ReadEntry(g, used);
    g.SetGL_No(free); // edited since the read: the stored entry counts
    g.SetGL_Intitule("Autre");
    FILESNAPSHOT files(db, {CIAL::CIGL_NO::INDEX_NUMBER, CIAL::CIAGL_NO::INDEX_NUMBER});
    RAISED raised = RaisedBy([&] { g.Delete(); });
    EXPECT_EQ(raised.code, 2485);
    EXPECT_TRUE(Has(raised.text, "Garantie") && Has(raised.text, "ART1")) << raised.text;
    files.ExpectUnchanged("entry in use");

    G l(&db);
    ReadEntry(l, free);
    l.Delete();
    EXPECT_EQ(db.GetFile(G::FILE_NUMBER).GetNbElem(), 1u);
}

class Models : public NEWCIALBASE {
protected:
    long AddModel(const char* title)
    {
        CFMODELEAPPL m(&db);
        m.SetMO_Intitule(title);
        m.Write();
        return m.GetMO_No();
    }
    void ReadModel(CFMODELEAPPL& m, long number)
    {
        dynamic_cast<CIAL::CIMO_NO&>(db.GetIndex(CIAL::CIMO_NO::INDEX_NUMBER)).ReadEqual(m, number);
    }
};

TEST_F(Models, AModelNeedsATitleAndOneInUseNamesItsFirstUser)
{
    CFMODELEAPPL untitled(&db);
    RAISED none = RaisedBy([&] { untitled.Write(); });
    EXPECT_TRUE(RefusedOn(none, CFMODELEAPPL::Id::MO_Intitule));
    EXPECT_EQ(none.text, "");

    const long byFamily = AddModel("Facture famille");
    const long byItem = AddModel("Facture article");
    const long unused = AddModel("Libre");
    CIAL::CFFAMMODELE family(&db);
    family.SetFA_CodeFamille("MEUBLES");
    family.SetMO_No(byFamily);
    family.Write();
    CIAL::CFARTMODELE item(&db);
    item.SetAR_Ref("CHAISE");
    item.SetMO_No(byItem);
    item.Write();
    CIAL::CFFAMMODELE both(&db); // the item's link is searched first
    both.SetFA_CodeFamille("SIEGES");
    both.SetMO_No(byItem);
    both.Write();

    struct CASE {
        long model;
        short code;
        const char* title;
        const char* user;
    } const cases[] = {
        {byFamily, 2489, "Facture famille", "MEUBLES"},
        {byItem, 2488, "Facture article", "CHAISE"},
    };
    FILESNAPSHOT files(
        db, {CIAL::CIMO_NO::INDEX_NUMBER, CIAL::CIAM_MODELE::INDEX_NUMBER, CIAL::CIFM_MODELE::INDEX_NUMBER});
    for (const CASE& c : cases) {
        CFMODELEAPPL m(&db);
        ReadModel(m, c.model);
        m.SetMO_No(unused);
        RAISED raised = RaisedBy([&] { m.Delete(); });
        EXPECT_EQ(raised.code, c.code) << c.title;
        EXPECT_TRUE(Has(raised.text, c.title) && Has(raised.text, c.user)) << raised.text;
    }
    files.ExpectUnchanged("models in use");
    CFMODELEAPPL m(&db);
    ReadModel(m, unused);
    m.Delete();
    EXPECT_EQ(db.GetFile(CFMODELEAPPL::FILE_NUMBER).GetNbElem(), 2u);
}

class Users : public NEWCIALBASE {
protected:
    void AddUser(const char* name)
    {
        CIAL::CFPROTCIAL u(&db);
        u.SetPR_Nom(name);
        u.Write();
    }
    RAISED DeleteUser(const char* name, const char* editedTo = nullptr)
    {
        CFPROTCIALAPPL u(&db);
        dynamic_cast<CIAL::CIPRCIAL_NOM&>(db.GetIndex(CIAL::CIPRCIAL_NOM::INDEX_NUMBER)).ReadEqual(u, name);
        if (editedTo) u.SetPR_Nom(editedTo);
        return RaisedBy([&] { u.Delete(); });
    }
};

TEST_F(Users, TheReservedUserAndAUserWithRightsStay)
{
    AddUser("DUPONT");
    AddUser("DURAND");
    AddUser("MARTIN");
    CIAL::CFEPROTCIAL rights(&db);
    rights.SetPR_Nom("DUPONT");
    rights.SetEP_Menu(12);
    rights.Write();
    CIAL::CFEPROTCIAL longer(&db); // a longer name is another user
    longer.SetPR_Nom("MARTINEZ");
    longer.SetEP_Menu(1);
    longer.Write();

    struct CASE {
        const char* user;
        const char* editedTo;
        short code;
    } const cases[] = {
        {"<Administrateur>", nullptr, 2423},
        {"DUPONT", "DURAND", 2422},
    };
    FILESNAPSHOT files(db, {CIAL::CIPRCIAL_NOM::INDEX_NUMBER});
    for (const CASE& c : cases) {
        RAISED raised = DeleteUser(c.user, c.editedTo);
        EXPECT_EQ(raised.code, c.code) << c.user;
        EXPECT_FALSE(raised.text.empty()) << c.user;
    }
    files.ExpectUnchanged("users kept");
    EXPECT_EQ(DeleteUser("MARTIN").code, 0);
    EXPECT_EQ(DeleteUser("DURAND").code, 0);

    CFPROTCIALAPPL nameless(&db);
    RAISED raised = RaisedBy([&] { nameless.Write(); });
    EXPECT_TRUE(RefusedOn(raised, CFPROTCIALAPPL::Id::PR_Nom));
    EXPECT_EQ(raised.text, FieldText());
}

} // namespace
