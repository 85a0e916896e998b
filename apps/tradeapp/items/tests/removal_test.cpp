// The removal of an item's sub-records and linked files, and the test of an
// item used by documents.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_aboligne.h"
#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_articlemedia.h"
#include "cial/f_artstock.h"
#include "cial/f_docligne.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarifgam.h"
#include "itemstore_fixture.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/removal.h"

using namespace itemtest;

namespace {

class Removal : public STOREBASE {
protected:
    // A file of `size` bytes at `path` under the base's folder.
    std::string MakeFile(const std::string& relative)
    {
        tagPATHREF base = {};
        EXPECT_EQ(VX_GetBaseFullName(db.GetRef(), &base), 0);
        std::string folder = base.szPath;
        folder.erase(folder.find_last_of('\\') + 1);
        const std::string path = folder + relative;
        CreateDirectoryA((folder + "Multimedia").c_str(), nullptr);
        std::ofstream(path) << "x";
        return path;
    }
    std::string Stored(const std::string& full)
    {
        tagPATHREF p = vxmodeltest::PathOf(full);
        char text[MAX_PATH] = {};
        EXPECT_EQ(VX_SetPath(db.GetRef(), &p, text), 0);
        return text;
    }
    static bool Exists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Rows of `file` whose reference is exactly `ref`, through `index`.
    size_t RowsOf(short file, short index, const char* ref, size_t refAt = 0)
    {
        unsigned char row[1024] = {};
        std::strcpy(reinterpret_cast<char*>(row + refAt), ref);
        size_t n = 0;
        short code = VX_Acces(db.GetRef(), 12, index, row);
        while ((code == 0 || code == 1) && VX_GetFI(db.GetRef(), file) == 0 &&
               std::strcmp(reinterpret_cast<char*>(row + refAt), ref) == 0) {
            ++n;
            code = VX_Acces(db.GetRef(), 8, index, row);
        }
        return n;
    }
    void AddRows(const char* ref)
    {
        CIAL::CFARTFOURNISS f(&db);
        Add(f, [&](CIAL::CFARTFOURNISS& r) {
            r.SetAR_Ref(ref);
            r.SetCT_Num("F1");
        });
        for (short category : {1, 2}) {
            CIAL::CFARTCLIENT c(&db);
            Add(c, [&](CIAL::CFARTCLIENT& r) {
                r.SetAR_Ref(ref);
                r.SetAC_Categorie(category);
            });
        }
        CIAL::CFARTGAMME g(&db);
        Add(g, [&](CIAL::CFARTGAMME& r) {
            r.SetAR_Ref(ref);
            r.SetEG_Enumere("S");
        });
        CIAL::CFTARIFGAM t(&db);
        Add(t, [&](CIAL::CFTARIFGAM& r) {
            r.SetAR_Ref(ref);
            r.SetTG_RefCF("F1");
            r.SetAG_No1(g.GetAG_No());
        });
        CIAL::CFARTSTOCK s(&db);
        Add(s, [&](CIAL::CFARTSTOCK& r) {
            r.SetAR_Ref(ref);
            r.SetDE_No(1);
        });
        CIAL::CFNOMENCLAT n(&db);
        Add(n, [&](CIAL::CFNOMENCLAT& r) {
            r.SetAR_Ref(ref);
            r.SetNO_RefDet("PART");
            r.SetNO_Qte(1);
        });
    }
};

} // namespace

TEST_F(Removal, EveryRowOfTheItemGoesAndOnlyItsOwn)
{
    AddArticle("ART1");
    AddArticle("ART10");
    AddArticle("PART");
    AddRows("ART1");
    AddRows("ART10");
    CIAL::CFNOMENCLAT user(&db);
    Add(user, [](CIAL::CFNOMENCLAT& r) {
        r.SetAR_Ref("KIT");
        r.SetNO_RefDet("ART1");
        r.SetNO_Qte(2);
    });
    vxmodeltest::Notices().clear();

    DeleteArticleTarifs("ART1");
    DeleteArticleGamStocks("ART1");
    DeleteArticleClients("ART1");
    DeleteArticleModeles("ART1");
    DeleteArticleGammes("ART1");
    DeleteArticleNomenclatures("ART1");
    DeleteArticleGlossStocks("ART1");
    DeleteArticlePrix("ART1");
    DeleteArticleMedia("ART1", "");
    EXPECT_EQ(NoticesOf(14, 6), 1u);
    vxmodeltest::Notices().clear();

    struct FILEINDEX {
        short file, index;
    } walked[] = {{14, 39}, {15, 45}, {12, 32}, {16, 50}, {18, 56}, {20, 63}};
    for (const FILEINDEX& f : walked) {
        EXPECT_EQ(RowsOf(f.file, f.index, "ART1"), 0u) << "file " << f.file;
        EXPECT_GT(RowsOf(f.file, f.index, "ART10"), 0u) << "file " << f.file;
    }
    EXPECT_EQ(RowsOf(20, 65, "ART1", CIAL::CFNOMENCLAT::Off::NO_RefDet), 1u)
        << "another composite's line stays";
    ExpectLocksReleased("removal");
}

TEST_F(Removal, CustomerRowsAreAnnouncedOneByOne)
{
    AddArticle("ART1");
    AddRows("ART1");
    vxmodeltest::Notices().clear();
    DeleteArticleClients("ART1");
    const auto notices = vxmodeltest::Notices();
    size_t customers = 0, suppliers = 0;
    for (const auto& m : notices) {
        customers += m.file == 15 && m.message == 6;
        suppliers += m.file == 14 && m.message == 6;
    }
    EXPECT_EQ(suppliers, 1u);
    EXPECT_EQ(customers, 2u);
}

TEST_F(Removal, LinkedFilesAreDeletedOnlyInsideTheMultimediaFolder)
{
    AddArticle("ART1");
    const std::string inside = MakeFile("Multimedia\\notice.pdf");
    const std::string photo = MakeFile("Multimedia\\photo.jpg");
    const std::string outside = MakeFile("elsewhere.txt");
    const std::string escaping = MakeFile("kept.txt");
    for (const std::string& file : {inside, outside, MakeFile("Multimedia\\..\\kept.txt")}) {
        CIAL::CFARTICLEMEDIA m(&db);
        Add(m, [&](CIAL::CFARTICLEMEDIA& r) {
            r.SetAR_Ref("ART1");
            r.SetME_Fichier(Stored(file).c_str());
        });
    }
    DeleteArticleMedia("ART1", Stored(photo).c_str());
    EXPECT_EQ(RowsOf(64, 244, "ART1"), 0u) << "every linked-file row goes";
    EXPECT_FALSE(Exists(inside));
    EXPECT_FALSE(Exists(photo));
    EXPECT_TRUE(Exists(outside));
    EXPECT_TRUE(Exists(escaping)) << "a path leaving the folder through .. is outside it";
}

TEST_F(Removal, AnItemIsUsedByItsDocumentOrSubscriptionLines)
{
    CIAL::CFDOCLIGNE doc(&db);
    Add(doc, [](CIAL::CFDOCLIGNE& r) {
        r.SetDO_Piece("FA0001");
        r.SetAR_Ref("ART1");
    });
    CIAL::CFABOLIGNE abo(&db);
    Add(abo, [](CIAL::CFABOLIGNE& r) {
        r.SetAB_No(1);
        r.SetAR_Ref("ABO1");
    });
    EXPECT_EQ(ArticleIsUnused("ART1"), 0);
    EXPECT_EQ(ArticleIsUnused("ABO1"), 0);
    EXPECT_EQ(ArticleIsUnused("ART"), 1) << "a prefix of a used reference";
    EXPECT_EQ(ArticleIsUnused("ART2"), 1);
}
