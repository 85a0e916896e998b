// The agenda event window's saving (window 14050) and its checks: the party
// against its domain's file, the event name of the event type, the period
// from the period kind; every refusal is shown through table 14507.
#pragma once

#include <cstdint>

#include <windows.h>

// Controls of the event window.
enum : int16_t {
    IDC_AGENDA_DOMAIN = 14511,
    IDC_AGENDA_PARTY = 14512,
    IDC_AGENDA_PARTYPICK = 14513,
    IDC_AGENDA_TYPE = 14514,
    IDC_AGENDA_NAME = 14515,
    IDC_AGENDA_NAMEPICK = 14516,
    IDC_AGENDA_PERIOD = 14517,
    IDC_AGENDA_FIRSTDATE = 14518,
    IDC_AGENDA_SECONDDATE = 14521,
    IDC_AGENDA_COMMENT = 14523,
    IDC_AGENDA_REMINDER = 14526,
    IDC_AGENDA_FRAME = 14528,
};

// Domains of an event's party (AG_Domaine).
enum : int16_t {
    AGENDA_DEPOT = 0,
    AGENDA_CUSTOMER = 1,
    AGENDA_SUPPLIER = 2,
    AGENDA_REPRESENT = 3,
    AGENDA_ITEM = 4
};

constexpr int kAgendaTypes = 50;

// The event window's data block (WinGetData).
struct AGENDAWINDATA {
    uint32_t pos;                     // the event shown, 0 for a new one
    int16_t lockFlag;                 // 0: shown read-only
    int16_t reminderList;             // nonzero when opened from the reminder list
    int32_t partyNumber;              // the depot or representative chosen, 0 none yet
    int16_t typeFields[kAgendaTypes]; // AD_Champ of each entry of the type pop
};

// Asked when the window may close: 0 it may, 1 it stays open.
int CreateAgendaEvent(HWND window) noexcept;
// The event from the controls: 1, or 0 after showing the refusal.
int AgendaEventRead(HWND window, void* image);
int AgendaCheckInteres(HWND window);
int AgendaEnsureEventName(HWND window);
// The first (last false) or last row of the agenda list on its index: the
// reminder list (index IAG_VEILLE) holds the reminders due by today plus
// the preferences' warning delay; domainFilter (0 all, else domain + 1)
// keeps one domain. 0 and the event in image, or 1 when there is none.
// Engine failures raise.
short AgendaListEnd(short index, int16_t domainFilter, bool last, void* image);
// The list window's row request (kinds 5 first, 6 last) with the domain
// filter of pop 14502: 0 read, 1 none, a failure shown and its code.
short AgendaListStep(HWND window, short index, short kind, void* image) noexcept;

// The drop-down of the party (control 14512) for a depot or a
// representative, which keeps the chosen number in the window's data; and
// the drop-down of the event name (14516). 0, or 1 after a failure shown.
short AgendaPartyProc(HWND window, WPARAM wp, void* request) noexcept;
short AgendaEventNameProc(HWND window, WPARAM wp, void* request) noexcept;

// AG_Debut and AG_Fin from the period kind of the window.
void AgendaEventPeriod(HWND window, uint16_t first, uint16_t second, uint16_t* start, uint16_t* end) noexcept;
