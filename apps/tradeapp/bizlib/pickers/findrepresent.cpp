// A representative from the text a screen shows for him: his name, a blank,
// his first name. Names and first names may hold blanks themselves, so each
// blank is tried in turn as the border; the name alone is the last try.
#include <cstring>

#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "pickstate.h"
#include "recimage.h"
#include "tradebiz/combolists.h"
#include "tradebiz/pickers.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using R = CIAL::CFREPRESENT;

struct KIND {
    short index;
    size_t flag; // 0: no flag
};

KIND KindOf(short kind)
{
    switch (kind) {
    case REPRESENT_SELLER:
        return {CIAL::CIRE_VENDEUR::INDEX_NUMBER, R::Off::RE_Vendeur};
    case REPRESENT_CASHIER:
        return {CIAL::CIRE_CAISSIER::INDEX_NUMBER, R::Off::RE_Caissier};
    case REPRESENT_BUYER:
        return {CIAL::CIRE_ACHETEUR::INDEX_NUMBER, R::Off::RE_Acheteur};
    default:
        return {CIAL::CIRE_NOM::INDEX_NUMBER, 0};
    }
}

int32_t Find(const char* typed, short kind)
{
    const short base = CialBase();
    const KIND k = KindOf(kind);
    char text[R::Len::RE_Nom];
    lstrcpynA(text, typed, sizeof text);
    RecImage image(R::IMAGE_SIZE);
    auto read = [&](const char* name, const char* firstName) {
        if (k.flag) image.SetShort(k.flag, 1);
        image.SetText(R::Off::RE_Nom, R::Len::RE_Nom, name);
        image.SetText(R::Off::RE_Prenom, R::Len::RE_Prenom, firstName);
        const short status = VX_Acces(base, VXACC_EQGREATER, k.index, image.data());
        FailCbErr(status);
        return status;
    };
    for (const char* blank = std::strchr(text, ' '); blank; blank = std::strchr(blank + 1, ' ')) {
        char name[R::Len::RE_Nom];
        lstrcpynA(name, text, static_cast<int>(blank - text) + 1);
        if (read(name, blank + 1) == 0) return image.Long(R::Off::RE_No);
    }
    read(text, "");
    if (VX_GetFI(base, R::FILE_NUMBER) || std::strcmp(image.Text(R::Off::RE_Nom), text) != 0) return -1;
    if (k.flag && image.Short(k.flag) != 1) return -1;
    return image.Long(R::Off::RE_No);
}

} // namespace

int32_t FindRepresentByName(const char* text, short kind)
{
    if (!text || !*text) return 0;
    int32_t found = -1;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] { found = Find(text, kind); }) != 0) return -1;
    return found;
}
