// Personalised screens: a field of a screen hidden, or its label given
// another text. The fields that may be personalised are declared by a
// "DIALOGPERSO" resource of the template's id:
//   offset 0       int16  the "STR#" list naming the fields (item i + 1 names entry i)
//   offset 2 + 8i  int16  flags of entry i (PERSO_MANDATORY, PERSO_NOLABEL)
//                  int16  x 3  the field's control ids (0: none)
// The personalisations are kept per screen, by template and variant, in a
// process-wide list stored under "\Personnalisation\Ecrans" of the user key
// (one binary value per screen, named by its variant in decimal: the
// template id, then per field its first id (int16), its visible flag
// (int32) and its label, zero-terminated). A field keeps a record only while
// it is hidden or has a label of its own that differs from the template's.
// Nothing is personalised while the switch of menumodel.h is off.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

enum : int16_t { PERSO_MANDATORY = 0x1, PERSO_NOLABEL = 0x2 };

#pragma pack(push, 1)
struct DLGPERSOENTRY {
    int16_t flags;
    int16_t ids[3];
};
#pragma pack(pop)
static_assert(sizeof(DLGPERSOENTRY) == 8);

constexpr int kPersoLabelSize = 256;

struct CUSTCONTROL {
    int16_t ids[3];
    int32_t visible;
    char label[kPersoLabelSize];        // the user's, empty for none
    char defaultLabel[kPersoLabelSize]; // the template's, read before the first change
    int16_t flags;                      // of the DIALOGPERSO entry
};

short CustScreensInit() noexcept;
void CustScreensFree() noexcept;
short CustScreensLoad(const char* userKey) noexcept;
short CustScreensSave(const char* userKey) noexcept;

BOOL CustHasResource(int16_t templateId) noexcept;
// 1 when the control belongs to a field of the template (entry and name,
// kResTextSize bytes, when asked).
int CustFindEntry(int16_t templateId, int16_t controlId, DLGPERSOENTRY* entry, char* name) noexcept;
// 1 and the stored record; else 0 and the field's default (zeroed for a
// control that cannot be personalised).
int CustGetControl(int16_t templateId, int16_t variantId, int16_t controlId, CUSTCONTROL* record) noexcept;
// Kept, replaced or dropped by the keeping rule.
short CustPutControl(int16_t templateId, int16_t variantId, int16_t controlId,
                     const CUSTCONTROL* record) noexcept;

void CustApplyControl(HWND window, BOOL restore, CUSTCONTROL* record) noexcept;
short CustApplyWindow(HWND window, BOOL restore) noexcept;
// Every desk window personalised again, or given back its template's
// fields while the switch is off.
void CustApplyAll() noexcept;
// After a window was built (no old template) or rebuilt from another
// template; keptIds (int16 control ids) the controls that survived.
void CustOnRelayout(HWND window, int16_t oldTemplateId, int16_t oldVariantId, HDLARRAY keptIds) noexcept;

void CustSetEditMode(int on) noexcept;
int CustGetEditMode() noexcept;
// The personalisation commands for the control under the point (screen
// coordinates) appended to a menu; nothing unless editing is on and the
// window's template is personalisable.
void CustAddContextItems(HMENU menu, POINT point, HWND window) noexcept;
BOOL CustContextMenu(HWND window, POINT point) noexcept;
// The control under the last context menu, 0 for none.
int16_t CustGetContextControl() noexcept;

// Commands on the active window and the context control.
void CustRenameDialog() noexcept;
void CustHideControl() noexcept;
void CustRestoreControl() noexcept;
// Dialog IDD_PERSOSCREEN on the active window.
void CustScreenDialog() noexcept;

// What the generic window procedure calls.
void DlgPersoApply(HWND window, short oldTemplateId, short oldVariantId, HDLARRAY keptIds) noexcept;
BOOL DlgPersoContextMenu(HWND window, LPARAM point) noexcept;
