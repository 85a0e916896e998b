#include "shortcuts.h"

#include <cstring>
#include <vector>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace {

using G = CPTA::CFCOMPTEG;
using A = CPTA::CFCOMPTEA;
using T = CPTA::CFCOMPTET;
using P = CPTA::CFPIECE;
using M = CPTA::CFMODELEG;
using L = CPTA::CFLIBELLE;

const SHORTCUTFILE kFiles[] = {
    {kShortcutCompteG, 4, G::IMAGE_SIZE, G::Off::CG_Raccourci, G::Off::CG_Num, true, G::Off::CG_Intitule,
     2351},
    {kShortcutCompteA, 16, A::IMAGE_SIZE, A::Off::CA_Raccourci, A::Off::CA_Num, true, A::Off::CA_Intitule,
     2352},
    {kShortcutCompteT, 35, T::IMAGE_SIZE, T::Off::CT_Raccourci, T::Off::CT_Num, true, T::Off::CT_Intitule,
     2353},
    {kShortcutPiece, 82, P::IMAGE_SIZE, P::Off::PI_Raccourci, 0, false, P::Off::PI_Intitule, 2354},
    {kShortcutModeleG, 88, M::IMAGE_SIZE, M::Off::MG_Raccourci, 0, false, M::Off::MG_Intitule, 2355},
    {kShortcutLibelle, 100, L::IMAGE_SIZE, L::Off::LB_Raccourci, 0, false, L::Off::LB_Intitule, 2356},
};
constexpr size_t kShortcutWidth = 8;

std::vector<unsigned char> KeyImage(const SHORTCUTFILE& f, const char* shortcut)
{
    std::vector<unsigned char> image(f.recordSize, 0);
    bizcpta::PutText(image.data(), f.shortcut, kShortcutWidth, shortcut);
    return image;
}

} // namespace

const SHORTCUTFILE* ShortcutFileOf(short file)
{
    for (const SHORTCUTFILE& f : kFiles)
        if (f.file == file) return &f;
    return nullptr;
}

const SHORTCUTFILE* ShortcutFileOfIndex(short index)
{
    for (const SHORTCUTFILE& f : kFiles)
        if (f.index == index) return &f;
    return nullptr;
}

bool ShortcutExists(short base, short file, const char* shortcut)
{
    const SHORTCUTFILE* f = ShortcutFileOf(file);
    if (!f) return false;
    std::vector<unsigned char> image = KeyImage(*f, shortcut);
    const short status = VX_Acces(base, VXACC_TESTKEY, f->index, image.data());
    FailCbErr(status);
    return status == 0;
}

bool ShortcutPosition(short base, short file, const char* shortcut, unsigned long* position)
{
    const SHORTCUTFILE* f = ShortcutFileOf(file);
    if (!f) return false;
    std::vector<unsigned char> image = KeyImage(*f, shortcut);
    const short status = VX_Acces(base, VXACC_EQGREATER, f->index, image.data());
    FailCbErr(status);
    if (status != 0) return false;
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, file, &pos));
    *position = pos;
    return true;
}
