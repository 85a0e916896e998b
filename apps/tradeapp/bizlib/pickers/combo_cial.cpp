// Drop-downs over the commercial base: items, representatives, suppliers of
// an item, subscription models, document models, users, production
// resources, families and depots.
//
// Rule A (raised last character): the first record not below the typed
// text; the last record strictly below the text with its last byte raised
// (0xFF alone for an empty text), refused when it sorts below the text.
// Rule B (prefix with an upper key): the member's fixed key values and the
// text, the last record below the successor of the text ("z" when empty);
// refused when the record read is out of the member's filter or does not
// begin with a non-empty text.
// Rule D (representatives): the name before the first blank, within the
// role flag of the list.
#include <cstring>
#include <functional>

#include "cial/f_abonnement.h"
#include "cial/f_abonnement_indexes.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_famille.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_modele.h"
#include "cial/f_modele_indexes.h"
#include "cial/f_protcial.h"
#include "cial/f_protcial_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "comboframe.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

// Rule A on one key field.
short RuleA(short file, short index, RecImage& image, size_t at, size_t width, const char* typed,
            int16_t mode)
{
    const short base = CialBase();
    image.SetText(at, width, typed);
    char text[256];
    std::strcpy(text, image.Text(at));
    if (mode == VXACC_FIRST) {
        Access(base, VXACC_EQGREATER, index, image.data());
        if (AtEnd(base, file)) Refuse();
        return 0;
    }
    char* key = image.TextAt(at);
    if (*key)
        RaiseLastByte(key);
    else
        key[0] = static_cast<char>(0xFF);
    Access(base, VXACC_LESSER, index, image.data());
    if (AtEnd(base, file) || std::strcmp(image.Text(at), text) < 0) Refuse();
    return 0;
}

// Rule B: the member writes its fixed values and the key text (for the
// first or the last record), the search runs with the member's mode.
struct RULEB {
    short file;
    short index;
    size_t keyAt;
    size_t keyWidth;
    short lastMode;      // 9 or 11
    bool emptyReadsLast; // an empty text reads the last record of the index
    bool lastKeepsText;  // the upper key is the text itself
    std::function<void(RecImage&, bool last)> fixed;
    std::function<bool(const RecImage&)> filter; // null: none
};

short RuleB(const RULEB& m, RecImage& image, const char* typed, int16_t mode, bool firstAddsBlank = false)
{
    const short base = CialBase();
    char text[256];
    std::strncpy(text, typed, m.keyWidth - 1);
    text[m.keyWidth - 1] = 0;
    const bool last = mode == VXACC_LAST;
    m.fixed(image, last);
    if (!last) {
        char key[258];
        std::strcpy(key, text);
        if (firstAddsBlank && std::strlen(key) < 11) std::strcat(key, " ");
        image.SetText(m.keyAt, m.keyWidth, key);
        Access(base, VXACC_EQGREATER, m.index, image.data());
    } else if (!*text && m.emptyReadsLast) {
        Access(base, VXACC_LAST, m.index, image.data());
    } else {
        if (!*text)
            image.SetText(m.keyAt, m.keyWidth, "z");
        else {
            image.SetText(m.keyAt, m.keyWidth, text);
            if (!m.lastKeepsText) RaiseLastByte(image.TextAt(m.keyAt));
        }
        Access(base, m.lastMode, m.index, image.data());
    }
    if (AtEnd(base, m.file)) Refuse();
    if (m.filter && !m.filter(image)) Refuse();
    if (*text && !BeginsWith(image.Text(m.keyAt), text)) Refuse();
    return 0;
}

void Typed(HWND window, int16_t edit, char* text)
{
    EditText(window, edit, text, 256);
}

} // namespace

// ---- Items --------------------------------------------------------------------------------

short AttachArticleComboEx(HWND window, int16_t pop, short byDesign)
{
    using IX = CIAL::CIAR_REF;
    using IXD = CIAL::CIAR_DESIGN;
    return AttachCombo(window, pop, CialBase(), CIAL::CFARTICLE::FILE_NUMBER,
                       byDesign ? IXD::INDEX_NUMBER : IX::INDEX_NUMBER, 0, MT_SHELL);
}
short AttachArticleCombo(HWND window, int16_t pop)
{
    return AttachArticleComboEx(window, pop, 0);
}
short AttachArticleComboAlt(HWND window, int16_t pop)
{
    return AttachArticleComboEx(window, pop, 1);
}

short ArticleComboProcEx(HWND window, WPARAM wp, void* request, int16_t edit, short byDesign)
{
    using A = CIAL::CFARTICLE;
    const short index = byDesign ? CIAL::CIAR_DESIGN::INDEX_NUMBER : CIAL::CIAR_REF::INDEX_NUMBER;
    RecImage image(A::IMAGE_SIZE);
    const size_t keyAt = byDesign ? A::Off::AR_Design : A::Off::AR_Ref;
    const size_t keyWidth = byDesign ? A::Len::AR_Design : A::Len::AR_Ref;
    ComboMember m{MT_ITEMS, true,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(keyAt));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      if (byDesign)
                          WriteLabel(row, image.Text(A::Off::AR_Design), image.Text(A::Off::AR_Ref));
                      else
                          WriteLabel(row, image.Text(A::Off::AR_Ref), image.Text(A::Off::AR_Design));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      image.Clear();
                      return RuleA(A::FILE_NUMBER, index, image, keyAt, keyWidth, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}
short ArticleComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    return ArticleComboProcEx(window, wp, request, edit, 0);
}
short ArticleComboProcAlt(HWND window, WPARAM wp, void* request, int16_t edit)
{
    return ArticleComboProcEx(window, wp, request, edit, 1);
}

// ---- Representatives ----------------------------------------------------------------------

namespace {

using R = CIAL::CFREPRESENT;

short RepresentIndex(short role)
{
    switch (role) {
    case REPRESENT_SELLER:
        return CIAL::CIRE_VENDEUR::INDEX_NUMBER;
    case REPRESENT_CASHIER:
        return CIAL::CIRE_CAISSIER::INDEX_NUMBER;
    case REPRESENT_BUYER:
        return CIAL::CIRE_ACHETEUR::INDEX_NUMBER;
    default:
        return CIAL::CIRE_NOM::INDEX_NUMBER;
    }
}

// The offset of the role's flag; 0 when the role has none.
size_t RoleFlag(short role)
{
    switch (role) {
    case REPRESENT_SELLER:
        return R::Off::RE_Vendeur;
    case REPRESENT_CASHIER:
        return R::Off::RE_Caissier;
    case REPRESENT_BUYER:
        return R::Off::RE_Acheteur;
    default:
        return 0;
    }
}

} // namespace

short AttachRepresentCombo(HWND window, int16_t pop, short role)
{
    return AttachCombo(window, pop, CialBase(), R::FILE_NUMBER, RepresentIndex(role), 0, MT_SHELL);
}

short RepresentComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short role, short withFirstName)
{
    const short index = RepresentIndex(role);
    const size_t flag = RoleFlag(role);
    RecImage image(R::IMAGE_SIZE);
    char text[256];
    if (*static_cast<int16_t*>(request) == POPN_POSITION && CialIsOpen()) {
        Typed(window, edit, text);
        if (!*text && !flag)
            return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    }
    ComboMember m{MT_ITEMS, true,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      char shown[80];
                      if (withFirstName)
                          wsprintfA(shown, "%s %s", image.Text(R::Off::RE_Nom),
                                    image.Text(R::Off::RE_Prenom));
                      else
                          lstrcpyA(shown, image.Text(R::Off::RE_Nom));
                      WriteEdit(window, edit, shown);
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(R::Off::RE_Nom), image.Text(R::Off::RE_Prenom));
                  },
                  [&](int16_t mode) -> short {
                      const short base = CialBase();
                      Typed(window, edit, text);
                      if (char* blank = std::strchr(text, ' ')) *blank = 0;
                      text[R::Len::RE_Nom - 1] = 0;
                      image.Clear();
                      if (flag) image.SetShort(flag, 1);
                      image.SetText(R::Off::RE_Nom, R::Len::RE_Nom, text);
                      if (mode == VXACC_FIRST) {
                          Access(base, VXACC_EQGREATER, index, image.data());
                      } else {
                          if (*text)
                              RaiseLastByte(image.TextAt(R::Off::RE_Nom));
                          else if (flag)
                              image.SetShort(flag, 2);
                          Access(base, VXACC_LESSER, index, image.data());
                      }
                      if (AtEnd(base, R::FILE_NUMBER) || !BeginsWith(image.Text(R::Off::RE_Nom), text) ||
                          (flag && image.Short(flag) != 1))
                          Refuse();
                      return 0;
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Suppliers of an item -----------------------------------------------------------------

short AttachArtFournissCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFARTFOURNISS::FILE_NUMBER,
                       CIAL::CIAF_REF::INDEX_NUMBER, 0, MT_SHELL);
}

short ArtFournissComboProc(HWND window, WPARAM wp, void* request, int16_t edit, const char* itemRef)
{
    using F = CIAL::CFARTFOURNISS;
    const short index = CIAL::CIAF_REF::INDEX_NUMBER;
    RecImage image(F::IMAGE_SIZE);
    char ref[F::Len::AR_Ref];
    lstrcpynA(ref, itemRef ? itemRef : "", sizeof ref);
    RULEB rule{F::FILE_NUMBER,
               index,
               F::Off::CT_Num,
               F::Len::CT_Num,
               VXACC_EQLESSER,
               false,
               false,
               [&](RecImage& im, bool) { im.SetText(F::Off::AR_Ref, F::Len::AR_Ref, ref); },
               [&](const RecImage& im) { return std::strcmp(im.Text(F::Off::AR_Ref), ref) == 0; }};
    ComboMember m{MT_SHELL, false,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(F::Off::CT_Num));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(F::Off::CT_Num), image.Text(F::Off::AF_RefFourniss));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      return RuleB(rule, image, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Subscriptions (models) ---------------------------------------------------------------

short AttachAbonnementCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFABONNEMENT::FILE_NUMBER,
                       CIAL::CIAB_TYPMODELE::INDEX_NUMBER, 0, MT_SHELL);
}

short AbonnementComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short modelsOnly)
{
    using B = CIAL::CFABONNEMENT;
    const short index = CIAL::CIAB_TYPMODELE::INDEX_NUMBER;
    RecImage image(B::IMAGE_SIZE);
    RULEB rule{B::FILE_NUMBER,
               index,
               B::Off::AB_Modele,
               B::Len::AB_Modele,
               VXACC_LESSER,
               false,
               false,
               [&](RecImage& im, bool last) {
                   im.Clear();
                   im.SetShort(B::Off::AB_TypeTiers, 0);
                   im.SetShort(B::Off::AB_Type, modelsOnly ? 3 : (last ? 2 : 0));
               },
               [&](const RecImage& im) {
                   return im.Short(B::Off::AB_TypeTiers) == 0 &&
                          (!modelsOnly || im.Short(B::Off::AB_Type) == 3);
               }};
    ComboMember m{MT_SHELL, false,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(B::Off::AB_Modele));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(B::Off::AB_Modele), image.Text(B::Off::AB_Intitule));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      return RuleB(rule, image, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Document models ----------------------------------------------------------------------

short AttachModeleCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFMODELE::FILE_NUMBER,
                       CIAL::CIMO_INTITULE::INDEX_NUMBER, 0, MT_SHELL);
}

short ModeleComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    using M = CIAL::CFMODELE;
    const short index = CIAL::CIMO_INTITULE::INDEX_NUMBER;
    RecImage image(M::IMAGE_SIZE);
    RULEB rule{M::FILE_NUMBER,
               index,
               M::Off::MO_Intitule,
               M::Len::MO_Intitule,
               VXACC_LESSER,
               true,
               false,
               [&](RecImage& im, bool) { im.Clear(); },
               nullptr};
    ComboMember m{MT_SHELL, false,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(M::Off::MO_Intitule));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(M::Off::MO_Intitule));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      return RuleB(rule, image, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Users of the commercial base ---------------------------------------------------------

short AttachProtCialCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFPROTCIAL::FILE_NUMBER,
                       CIAL::CIPRCIAL_NOM::INDEX_NUMBER, 0, MT_USERS);
}

short ProtCialComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    using P = CIAL::CFPROTCIAL;
    const short index = CIAL::CIPRCIAL_NOM::INDEX_NUMBER;
    RecImage image(P::IMAGE_SIZE);
    ComboMember m{MT_USERS, true,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(P::Off::PR_Nom));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(P::Off::PR_Nom));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      text[13] = 0;
                      return RuleA(P::FILE_NUMBER, index, image, P::Off::PR_Nom, P::Len::PR_Nom, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Production resources -----------------------------------------------------------------

short AttachRessourceCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFRESSOURCEPROD::FILE_NUMBER,
                       CIAL::CIRP_CODE::INDEX_NUMBER, 0, MT_SHELL);
}

short RessourceComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    using P = CIAL::CFRESSOURCEPROD;
    const short index = CIAL::CIRP_CODE::INDEX_NUMBER;
    RecImage image(P::IMAGE_SIZE);
    ComboMember m{MT_ITEMS, true,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(P::Off::RP_Code));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(P::Off::RP_Code), image.Text(P::Off::RP_Intitule));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      image.Clear();
                      return RuleA(P::FILE_NUMBER, index, image, P::Off::RP_Code, P::Len::RP_Code, text,
                                   mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Families -----------------------------------------------------------------------------

short AttachFamilleCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFFAMILLE::FILE_NUMBER, CIAL::CIFA_TYPE::INDEX_NUMBER,
                       0, MT_SHELL);
}

short FamilleComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    using F = CIAL::CFFAMILLE;
    const short index = CIAL::CIFA_TYPE::INDEX_NUMBER;
    RecImage image(F::IMAGE_SIZE);
    RULEB rule{F::FILE_NUMBER,
               index,
               F::Off::FA_CodeFamille,
               F::Len::FA_CodeFamille,
               VXACC_EQLESSER,
               false,
               true,
               [&](RecImage& im, bool) { im.SetShort(F::Off::FA_Type, 0); },
               [&](const RecImage& im) { return im.Short(F::Off::FA_Type) == 0; }};
    ComboMember m{MT_SHELL, false,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(F::Off::FA_CodeFamille));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(F::Off::FA_CodeFamille), image.Text(F::Off::FA_Intitule));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      return RuleB(rule, image, text, mode, true);
                  }};
    return ComboDispatch(window, wp, request, m);
}

// ---- Depots -------------------------------------------------------------------------------

short AttachDepotCombo(HWND window, int16_t pop)
{
    return AttachCombo(window, pop, CialBase(), CIAL::CFDEPOT::FILE_NUMBER, CIAL::CIDE_INTITULE::INDEX_NUMBER,
                       0, MT_SHELL);
}

short DepotComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    using D = CIAL::CFDEPOT;
    const short index = CIAL::CIDE_INTITULE::INDEX_NUMBER;
    RecImage image(D::IMAGE_SIZE);
    RULEB rule{
        D::FILE_NUMBER,          index,  D::Off::DE_Intitule, D::Len::DE_Intitule, VXACC_LESSER, true, false,
        [&](RecImage&, bool) {}, nullptr};
    ComboMember m{MT_SHELL, false,
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteEdit(window, edit, image.Text(D::Off::DE_Intitule), false);
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CialBase(), index, row, image);
                      WriteLabel(row, image.Text(D::Off::DE_Intitule));
                  },
                  [&](int16_t mode) {
                      char text[256];
                      Typed(window, edit, text);
                      return RuleB(rule, image, text, mode);
                  }};
    return ComboDispatch(window, wp, request, m);
}
