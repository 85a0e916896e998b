#include "benchcompany.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_famille.h"
#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradestate/databases.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

namespace {

using Clock = std::chrono::steady_clock;

short CALLBACK QuietEngine(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

void WriteItem(CCIALDATABASEAPPL& db, long i, bool subFiles)
{
    char ref[19], name[40];
    std::snprintf(ref, sizeof ref, "ART%07ld", i);
    std::snprintf(name, sizeof name, "Article de banc %ld", i);
    CIAL::CFARTICLE item(&db);
    item.SetAR_Ref(ref);
    item.SetAR_Design(name);
    if (subFiles) {
        item.SetFA_CodeFamille("BANC");
        item.SetAR_UniteVen(1);
        item.SetAR_PrixAch(10.0 + i % 100);
        item.SetAR_Coef(1.5);
        item.SetAR_PrixVen(15.0 + i % 100);
    }
    item.Write(); // a new record: inserted
    if (!subFiles) return;
    CIAL::CFARTFOURNISS supplier(&db);
    supplier.SetAR_Ref(ref);
    supplier.SetCT_Num("FBANC");
    supplier.SetAF_RefFourniss(ref);
    supplier.SetAF_PrixAch(10.0 + i % 100);
    supplier.SetAF_Principal(1);
    supplier.Write();
    CIAL::CFARTCLIENT category(&db);
    category.SetAR_Ref(ref);
    category.SetAC_Categorie(1);
    category.SetAC_Coef(1.2);
    category.Write();
    CIAL::CFARTSTOCK stock(&db);
    stock.SetAR_Ref(ref);
    stock.SetDE_No(1);
    stock.SetAS_Principal(1);
    stock.Write();
}

} // namespace

std::string ExeFolder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    *std::strrchr(exe, '\\') = 0;
    return exe;
}

bool MakeCompany(const std::string& cial, const std::string& cpta, long items, bool subFiles)
{
    if (FileExist(cial.c_str()) && FileExist(cpta.c_str())) return true;
    HMODULE resources = LoadLibraryA((ExeFolder() + "\\traderes.dll").c_str());
    if (!resources || ResModuleListInit() != 0 || ResModuleAdd(GetModuleHandleA(nullptr)) != 0 ||
        ResModuleAdd(resources) != 0 || GxToolkitInit(GetModuleHandleA(nullptr)) != 0 ||
        VX_Init(&QuietEngine, 100, "tradebench", VX_INTF_VERSION) != 0) {
        std::fprintf(stderr, "the engine or the toolkit did not start\n");
        return false;
    }
    const auto start = Clock::now();
    // Room for the items: about 300 bytes each with their index entries, and
    // as much again for each of their three sub-file rows.
    const uint32_t size = static_cast<uint32_t>(400 * 1024 + items * (subFiles ? 1200 : 300));
    bool made =
        CreateCommercialFile(cial.c_str(), size, 1) &&
        CreateCptaDatabaseWith(cpta.c_str(), 400, CptaDefaultInitValues(DateToday(nullptr, nullptr), 1));
    if (made) {
        made = OpenCommercialBase(cial.c_str(), 1, CommercialDatabase(), nullptr, nullptr, 0) &&
               OpenCptaDatabaseLogin(cpta.c_str(), 1, AccountingDatabase(), nullptr, nullptr, 0);
        if (made) {
            char full[260] = {};
            FileGetFullPathStr(cpta.c_str(), full);
            LinkCptaDatabase(full);
            try {
                if (subFiles) {
                    CIAL::CFFAMILLE family(&CommercialDatabase());
                    family.SetFA_CodeFamille("BANC");
                    family.SetFA_Intitule("Famille de banc");
                    family.SetFA_Coef(1.5);
                    family.SetFA_UniteVen(1);
                    family.Write();
                }
                for (long i = 0; i < items; ++i) WriteItem(CommercialDatabase(), i, subFiles);
            } catch (...) {
                made = false;
            }
        }
        CloseBaseQuietly(AccountingDatabase());
        CloseBaseQuietly(CommercialDatabase());
    }
    VX_End();
    GxToolkitDone();
    ResModuleListFree();
    FreeLibrary(resources);
    if (made)
        std::printf("company of %ld items%s made in %.0f ms\n", items,
                    subFiles ? " with their sub-files" : "",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!made) {
        // A half-made company would be taken for a made one next time.
        DeleteFileA(cial.c_str());
        DeleteFileA(cpta.c_str());
        std::fprintf(stderr, "the company could not be made\n");
    }
    return made;
}
