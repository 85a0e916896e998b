// What the document, payment and protection tests share: a new commercial
// base, optionally linked to a new accounting base, seeded with plain
// record classes (whose hooks are empty, so no rule runs while seeding),
// and the check that a refusal carries its code, field and text and left
// the files as they were.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cial/f_caisse.h"
#include "cial/f_creglement.h"
#include "cial/f_docentete.h"
#include "cial/f_docligne.h"
#include "cial/f_docregl.h"
#include "cial/f_reglech.h"
#include "cialrules/rulesupport.h" // the failure forms; the engine's file and lock classes
#include "cpta/f_compteg.h"
#include "cpta/f_livraison.h"
#include "rules_test_util.h"

namespace doctest {

using namespace rulestest;

// The French text of table 23000 for a code, formatted with one argument.
inline std::string CialText(short code, const char* arg = nullptr)
{
    char buffer[512] = {};
    try {
        FailMsg(nullptr, code, 23000, arg);
    } catch (const GXCore::FAILINFO& f) {
        std::snprintf(buffer, sizeof buffer, "%s", f.GetText() ? f.GetText() : "");
    }
    return buffer;
}

class DOCBASE : public WITHCPTA<NEWCIALBASE> {
protected:
    // A linked accounting base with customer CLIENT1 (delivery place 1st),
    // supplier FOUR1 and the general account 411000.
    void LinkCpta()
    {
        CreateCpta();
        cpta.Initialize();
        db.AttachCptaBase(&cpta);
        AddThirdParty("CLIENT1", 0);
        AddThirdParty("CLIENT2", 0);
        AddThirdParty("FOUR1", 1);
        CPTA::CFCOMPTEG g(&cpta);
        g.SetCG_Num("411000");
        g.Write();
    }
    long AddLivraison(const char* ctNum)
    {
        CPTA::CFLIVRAISON l(&cpta);
        l.SetCT_Num(ctNum);
        l.SetLI_Intitule(ctNum);
        l.Write();
        return l.GetLI_No();
    }

    // A header that every rule accepts: a sales quote of CLIENT1.
    template <class H> void FillHeader(H& h, short domain, short type, const char* piece, const char* tiers)
    {
        h.CIAL::CFDOCENTETE::SetDO_Domaine(domain);
        h.CIAL::CFDOCENTETE::SetDO_Type(type);
        h.SetDO_Piece(piece);
        h.SetDO_Date(Date(2026, 3, 2));
        h.CIAL::CFDOCENTETE::SetDO_Tiers(tiers);
        h.SetLI_No(1);
        h.SetDO_Tarif(1);
        h.SetDO_Period(1);
        h.SetDO_Expedit(1);
        h.SetDO_Condition(1);
        h.SetDO_TypeColis(1);
        h.SetN_CatCompta(1);
    }
    void AddHeader(short domain, short type, const char* piece, const char* tiers = "CLIENT1",
                   short devise = 0)
    {
        CIAL::CFDOCENTETE h(&db);
        FillHeader(h, domain, type, piece, tiers);
        h.SetDO_Devise(devise);
        h.Write();
    }
    long AddDue(short domain, short type, const char* piece, short kind)
    {
        CIAL::CFDOCREGL r(&db);
        r.SetDO_Domaine(domain);
        r.SetDO_Type(type);
        r.SetDO_Piece(piece);
        r.SetDR_TypeRegl(kind);
        r.SetDR_Date(Date(2026, 4, 1));
        r.SetN_Reglement(1);
        r.SetDR_Libelle("Echeance");
        r.Write();
        return r.GetDR_No();
    }
    long AddPayment(short kind, const char* payer = "CLIENT1", const char* account = "411000")
    {
        CIAL::CFCREGLEMENT p(&db);
        p.SetCT_NumPayeur(payer);
        p.SetCT_NumPayeurOrig(payer);
        p.SetCG_Num(account);
        p.SetRG_Date(Date(2026, 3, 5));
        p.SetRG_Montant(100);
        p.SetJO_Num("BQ");
        p.SetRG_TypeReg(kind);
        p.SetRG_Impute(kind == 1 ? 1 : 0);
        p.Write();
        return p.GetRG_No();
    }
    void AddLink(long rgNo, long drNo, short kind, short domain = 0, short type = 0, const char* piece = "")
    {
        CIAL::CFREGLECH l(&db);
        l.SetRG_No(rgNo);
        l.SetDR_No(drNo);
        l.SetRG_TypeReg(kind);
        l.SetDO_Domaine(domain);
        l.SetDO_Type(type);
        l.SetDO_Piece(piece);
        l.SetRC_Montant(50);
        l.Write();
    }

    // The record counts of the document files, to compare before and after.
    std::vector<unsigned long> Counts()
    {
        std::vector<unsigned long> n;
        for (short f :
             {CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFDOCLIGNE::FILE_NUMBER, CIAL::CFDOCREGL::FILE_NUMBER,
              CIAL::CFREGLECH::FILE_NUMBER, CIAL::CFCREGLEMENT::FILE_NUMBER})
            n.push_back(Count(f));
        return n;
    }
};

// A refusal as a case table states it: the code, the field (0: none) and,
// for a business code, the argument of its text (a field refusal has no
// text of its own).
struct REFUSED {
    short code;
    unsigned short field;
    const char* arg;
};

inline ::testing::AssertionResult IsRefusal(const RAISED& r, const REFUSED& want)
{
    if (r.code != want.code || r.field != want.field)
        return ::testing::AssertionFailure() << "raised " << r.code << " field " << r.field << " \"" << r.text
                                             << "\", wanted " << want.code << " field " << want.field;
    if (want.code > 0) {
        const std::string text = CialText(want.code, want.arg);
        if (text.empty() || r.text != text)
            return ::testing::AssertionFailure() << "text \"" << r.text << "\", wanted \"" << text << "\"";
    } else if (!r.text.empty()) {
        return ::testing::AssertionFailure() << "a field refusal with a text: " << r.text;
    }
    return ::testing::AssertionSuccess();
}

} // namespace doctest
