// What the complements page's files share: the glossary and model tab of
// the page (its two lists, entry 4561 and the commands over their rows).
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int16_t GLOSS_TABS = 4670, GLOSS_ENTRY = 4561, GLOSS_DROP = 4562, GLOSS_LIST = 4563,
                  GLOSS_PANE = 4564, GLOSS_BAND = 4565, MODEL_LIST = 4671, MODEL_DOMAIN = 4672;
constexpr short TAB_GLOSSARIES = 541, TAB_MODELS = 542;
constexpr uint16_t FN_COMPLEMENTS = 4867;
// The walk code of a record dropped on one of the lists.
constexpr int16_t LREQ_INSERTDROPPED = 1339;

// 0 glossaries, 1 models.
int GlossModelCurrentPage(HWND page) noexcept;
// The current tab's list set up, its entry refreshed; a failure is shown
// and closes the window.
void GlossModelListSetup(HWND page) noexcept;
// 4561 (and 4672) from the selected row: 0, or 1 after a failure.
short ShowSelectedGlossModel(HWND page) noexcept;
void GlossModelUpdateCommands(HWND page) noexcept;
// Commands 151 (modify 1) and 152 (0) on the glossary tab.
void OpenSelectedGlossary(HWND page, int modify) noexcept;
// Command 1: the glossary or model named in 4561 attached to the item.
void GlossModelEntryOk(HWND page) noexcept;
// Command 153.
void DeleteSelectedGlossModelRows(HWND page) noexcept;
// The requests of lists 4563 and 4671.
LRESULT ArticleGlossListRequest(HWND page, void* request);
LRESULT ArticleModelListRequest(HWND page, void* request);
// Records dropped on entry 4561: a glossary (glossary tab) or a model
// (model tab) gives the entry its title.
LRESULT GlossModelEntryDrop(HWND page, void* request);
// The requests of the drop-down 4562.
LRESULT GlossModelPopRequest(HWND page, LPARAM request);
// Whether the page may be edited: write right and the item held for modification.
bool ComplementsWritable(HWND page) noexcept;
