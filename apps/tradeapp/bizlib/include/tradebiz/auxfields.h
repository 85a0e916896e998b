// Free fields of the records of both bases: their names and values as
// texts, their controls, the value lists of "table" fields, copies of a
// record's free-field data, and the free-field and analytic columns of the
// inquiry lists.
#pragma once

#include <windows.h>

#include "gxtk/list/listreq.h"
#include "vodex/core/description.h"

namespace VodexObjet {
class CVXFILE;
}

// Free-field types.
enum : short {
    kAuxDate = 3,
    kAuxReal = 7,
    kAuxText = 9,
    kAuxLongDate = 14,
    kAuxAmount = 20,
    kAuxListText = 22,
};
// Inquiry column ids: 41 to 43 the analytic plans, 49 to 112 free fields 0
// to 63.
enum : short { kFirstAnalyticColumn = 41, kFirstAuxColumn = 49, kAuxColumnCount = 64 };
// The drawing of a right-aligned cell (DrawText flags).
constexpr UINT kRightCellFormat = 2342;

// The field's name in name (33 bytes); empty outside 0 to count - 1 or
// when the description cannot be read.
void GetAuxFieldCount(short base, short file, short index, char* name);
// The record's value of the field as text (256 bytes) and the alignment of
// its list cell; empty on any failure.
void GetAuxFieldValueText(short base, short file, unsigned long position, short index, char* text,
                          UINT* align);
// One free field of a commercial record shown in a control. Engine failures
// raised.
void SetCtrlStyleByFieldType(HWND window, short file, short index, short control, const void* block,
                             short type);
// An edit control prepared for the field's type.
void SetEditFormatByFieldType(HWND window, short control, const VodexCore::tagDEFAUXFIELD& field);
// 1 when the value of a value-list field exists in its value list or was
// added to it, 0 when the user refused its addition (ask set). Engine
// failures raised.
short GetAuxFieldInfo(short base, short file, short index, const char* value, short ask);
// N_Info of the free field of the list's first selected row; 0 on failure.
short GetSelectedAuxFieldType(HWND window, short listId, short base, short file);
// 0 or the engine's code.
short CopyAuxData(short sourceBase, short targetBase, short file, unsigned long source, unsigned long target,
                  short notify);
// Gives the target file the source file's free fields (their descriptions,
// then their formulas and creators). Failures raised.
void CopyAuxFieldDescriptions(VodexObjet::CVXFILE& source, VodexObjet::CVXFILE& target);
// The free-field columns first + count to first + 63 removed from the
// list; a failure is shown and raises the silent failure.
void ClearAuxFieldCtrls(HWND list, short base, short file, short firstColumn);
// The title (256 bytes) of analytic column 41 to 43: the plan shown as the
// column's, by its name, item 3 of STR# 2358 for the IFRS plan, or item 21
// of STR# 2352 with the plan's number when it has none.
void GetAnalyticColumnTitle(short column, char* title);
// The inquiry header texts: free-field names and analytic titles; another
// column is left to the string list, whose number the request receives.
void GetInquiryHeaderText(short base, short file, LISTREQ_COLNAME* request, short stringList);
// A header cell drawn centred on one line, with the text of
// GetInquiryHeaderText (another column: its item of the string list).
void DrawInquiryHeaderCell(short base, short file, const LISTREQ_DRAWHEAD* request, short stringList);
// Columns of inquiry view `view` (0 to 14) of the accounting column states.
void RemoveInquiryColumns(HWND list, short view);
void ShowInquiryColumns(HWND list, short view);
// *staysHidden: state 4 (a marked column); *staysShown: state 1 or 3.
void GetInquiryColumnFlags(LISTREQ_COLCONSTRAINT* request, short view);
