// The fifteen tool bars of the main window and its outlook bar.
#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/restext.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"

namespace {

// Template of each bar with small buttons; the large-button set is the
// next number. Fourteen bars are described: the last slot stays empty.
constexpr int16_t kSmallBars[CVAKOMODULE::kToolBarCount] = {2210, 2220, 2230, 2240, 2260, 2280, 2290,
                                                            2300, 2350, 2360, 2310, 2320, 2330, 2340};

} // namespace

void CVAKOMODULE::InitToolBars()
{
    const int16_t large = ShellPref(SHELLPREF_LARGEBUTTONS) ? 1 : 0;
    for (int i = 0; i < kToolBarCount && kSmallBars[i]; ++i) {
        m_toolBars[i] = PaletteCreate(static_cast<int16_t>(kSmallBars[i] + large));
        FailNull(m_toolBars[i]);
    }
    if (!PaletteLayoutRestore()) {
        PaletteSetDefaultDocked(m_toolBars[1]);
        PaletteSetDefaultDocked(m_toolBars[0]);
        DockBarShow(m_toolBars[1], TRUE);
        DockBarShow(m_toolBars[0], TRUE);
    }
    char key[kResTextSize];
    FailNull(OutbCreate(ResGetString(IDS_PROGRAMKEY, key), GetResourceModule(), IDR_OUTLOOK));
}
