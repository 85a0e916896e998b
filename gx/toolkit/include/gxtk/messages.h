// Messages of the toolkit's windows and the codes of the command records
// they carry: every private message number and command code is named here
// once. Messages and codes are separate spaces: one number may be a message
// and a code of another meaning (1324 is SPLIT_MOVED and LREQ_ACTIVATE).
#pragma once

#include <cstdint>

#include <windows.h>

// Private messages of toolkit windows (WM_USER = 1024).
enum : UINT {
    GXM_GETDEFID = 1024,
    GXM_SETDEFID = 1025,
    GXM_OPENFILES = 1034,          // lParam: FILELIST
    GXM_SEARCHBOUNDS = 1100,       // to the search window: the operator changed
    GXM_SEARCHREPLACEFIELD = 1101, // to the search window: the field to replace changed
    GXM_SEARCHFILELIST = 1102,     // to the search window: back to the file list
    GXM_CUSTOMIZE = 1174,          // to the main window: wParam CUSTOMIZE_* (gxtk/bars/palette.h)
    GXM_COMMAND = 1224,            // wParam: control id, lParam: CMDRECORD (codes below)
    GXM_QUERYCLOSE = 1225,         // nonzero: the window refuses to be left
    GXM_GETGROUP = 1226,           // the id of the list window a screen belongs to, 0 for none
    GXM_ISLISTWINDOW = 1227,       // nonzero: the window may stay open when the desk is arranged
    GXM_REBUILD = 1228,            // wParam 0 before, 1 after; lParam user parameter
    GXM_SELFPLACED = 1229,
    GXM_ROWLIST = 1230,
    GXM_WORKSPACE = 1231, // wParam a WSQ_* code, lParam its block: the window's part of the saved windows
    GXM_CTRLSHIFTTEXT = 1232,
    GXM_ACTIVATED = 1233, // to the main window; lParam the window
    GXM_NEWPARAM = 1234,  // lParam: the new user parameter
    GXM_SETFOCUSCTRL = 1274,
    GXM_GETFOCUSCTRL = 1275,
    GXM_FOCUSCHANGED = 1276,
    SPLIT_MOVED = 1324,       // from a splitter bar to its partner: 0x10 (horizontal) or 0, the position
    GXM_LISTNOTIFY = 1325,    // from a list to the main window: wParam the list, lParam its request record
    WM_GX_RECINSERTED = 1524, // to windows registered for a file: lParam FILENOTIFY
    WM_GX_RECUPDATED = 1525,
    WM_GX_RECDELETED = 1526,
    WM_GX_PARAMCHANGED = 1527,
    GXM_TRACEFOLLOW = 1600, // to the trace window: the file grew
    GXM_TRACEFOCUS = 1601,  // the trace window takes the focus once shown
    // To the system configuration window, lParam a SYSCONFNOTE
    // (gxtk/db/sysinfo/sysconf.h): a base opened, a base closing, a user
    // connected to a base, a user gone.
    GXM_SYSBASEOPENED = 1610,
    GXM_SYSBASECLOSING = 1611,
    GXM_SYSUSERCONNECTED = 1612,
    GXM_SYSUSERGONE = 1613,
    GXM_PICTSETFILE = 1674, // to a "GxPict": lParam the path, or null to empty
    GXM_PARAMFMTREQ = 1800, // to the main window: wParam a PFREQ_* sub-code, lParam its block
    GXM_HIDEOUTLOOK = 1844, // to the main window, wParam 1: the outlook bar asks to be hidden
    GXM_SEARCHREQ = 2124,   // to the main window: wParam a SREQ_* sub-code, lParam its block
    GXM_MODQUERY = 2174,    // to the main window: wParam an MQ_* sub-code, lParam its block
    GXM_REPORTREQ = 2224,   // to the main window: wParam a RREQ_* sub-code, lParam its block
    GXM_SHARINGMODE = 2324, // to the main window, wParam 2324: lParam SHARINGMODEREQUEST; 0 when set
};

// Codes of GXM_COMMAND: the notification code of WM_COMMAND, or one of
// these (GXM_COMMAND itself carries WM_DRAWITEM's record).

// List requests, the list's control id in wParam (their records in
// gxtk/list/listreq.h).
enum : int16_t {
    LREQ_ACTIVATE = 1324,
    LREQ_DROPPED = 1325,
    LREQ_KEYUP = 1326,
    LREQ_COLRESIZED = 1327,
    LREQ_COLMOVED = 1328,
    LREQ_SPLITMOVED = 1329,
    LREQ_DRAWHEAD = 1330,
    LREQ_DRAWCELL = 1331,
    LREQ_READEND = 1332,
    LREQ_READNEXT = 1333,
    LREQ_COUNT = 1334,
    LREQ_GOTO = 1335,
    LREQ_ROWDATA = 1336,
    LREQ_CANDROP = 1337,
    LREQ_EACHROW = 1338,     // one selected row of ListForEachSelected, as the toolkit walks them
    LREQ_SELECTEDROW = 1340, // one selected row of ListForEachSelected for the screen's own walk (a message's
                             // recipient, a row marked for deletion)
    LREQ_FOCUS = 1341,
    LREQ_UNFOCUS = 1342,
    LREQ_FIRSTROW = 1343,
    LREQ_STATE = 1344,
    LREQ_COLCONSTRAINT = 1345,
    LREQ_COLNAME = 1346,
    LREQ_HEADCLICK = 1347,
    LREQ_DRAGSTART = 1350,
    LREQ_DRAGEND = 1351,
    LREQ_HASCHILDREN = 1352,
    LREQ_EXPANDED = 1353,
    LREQ_COLLAPSED = 1354,
    LREQ_PARENT = 1355,
    LREQ_FIRSTCHILD = 1356,
    LREQ_NEXTCHILD = 1357,
    LREQ_MOREPARENTS = 1358,
    LREQ_NODEEXPANDED = 1359,
    LREQ_NODECOLLAPSED = 1360,
    LREQ_ROWCHANGED = 1361,
    LREQ_ROWINSERTED = 1362,
    LREQ_ROWREMOVED = 1363,
};

// Codes of GXM_WORKSPACE.
// To the main window: WSQ_SIGNATURE, WSQ_DATAVERSION and WSQ_BLOCKSIZE
// answer a value; WSQ_FILLBLOCK, WSQ_APPLYBLOCK and WSQ_REOPEN answer 0 when
// done (records in gxtk/settings/workspace.h). To a desk window: WSQ_SIZE
// and WSQ_IDENTITY.
enum : WPARAM {
    WSQ_APPLYBLOCK = 1224, // the application's block read back
    WSQ_REOPEN = 1225,     // a saved window to open again
    WSQ_BLOCKSIZE = 1226,  // the size of the application's block
    WSQ_FILLBLOCK = 1227,  // the application's block to fill
    WSQ_SIZE = 1228,       // the size of the window's state
    WSQ_IDENTITY = 1229,   // the window's state written into the block; nonzero leaves it out
    WSQ_SIGNATURE = 1230,  // the application's signature
    WSQ_DATAVERSION = 1231,
};

// The splitter bar's note to its frame at the end of a drag (SPLITNOTE).
enum : int16_t {
    SPLITN_MOVED = 1349,
};

// Pops' requests and notifications (gxtk/controls/pop.h), and the calendar
// of date pops (gxtk/controls/calendar.h).
enum : int16_t {
    POPN_ROWCHOSEN = 1424,
    POPN_ROWTEXT = 1425, // any answer but 0 aborts, 1 included
    POPN_POSITION = 1426,
    POPN_ITEMCHOSEN = 1427,
    POPN_SETFOCUS = 1428,
    POPN_KILLFOCUS = 1429,
    CAL_PROPOSE = 1430, // record {code, long date in-out}: the day shown first
    CAL_CHOSEN = 1431,  // record {code, long date}: nonzero answer, nothing written
};

// "ExtStatic" image labels: the frame paints the image (IMAGEPAINTRECORD).
enum : int16_t {
    XSN_PAINT = 1524,
};

// "ButtonBmp" (gxtk/controls/btnbmp.h).
enum : int16_t {
    BBN_CLICKED = 0,
    BBN_DBLCLICKED = 5,
    BBN_SETFOCUS = 6,
    BBN_KILLFOCUS = 7,
    BBN_PAINT = 1576,
    BBN_PAINTPUSHED = 1577,
};

// Formatted edit fields, to the field's window (gxtk/controls/editfmt.h).
enum : int16_t {
    EDITN_CHECKTEXT = 1624, // EDITNOTE_TEXT: 0 accepts the candidate
    EDITN_CHECKCHAR = 1625, // EDITNOTE_CHAR: 0 accepts (maybe replaced), 2 refuses silently
    EDITN_VALIDATE = 1626,  // EDITNOTE_VALIDATE: 0 accepts the value
    EDITN_CHANGED = 1627,   // code alone
    EDITN_F4 = 1628,        // code alone: nonzero when handled
    EDITN_KEY = 1629,       // EDITNOTE_KEY: nonzero when the window took the key
};

// Report requests, the sub-codes of GXM_REPORTREQ (their blocks in
// gxtk/db/criteria/criteria.h, critmatch.h, gxtk/db/formats/format.h and
// gxtk/db/prints/deferred.h).
enum : WPARAM {
    RREQ_LABEL = 2224,       // REPORTLABELREQUEST: writes the label of a value
    RREQ_FIELDNAME = 2225,   // REPORTNAMEREQUEST: expands the codes of a field name
    RREQ_OPENFORMAT = 2226,  // FORMATOPENREQUEST: the application opens a format its own way
    RREQ_RUN = 2227,         // REPORTRUNBLOCK: prints or processes the report before answering
    RREQ_CREATOR = 2228,     // no block: answers the creator code of format files
    RREQ_READRELATED = 2229, // CRITREADREQUEST: nonzero when handled
    RREQ_TESTVALUE = 2230,   // CRITVALUEREQUEST: 1 when the value lies within the bounds
    RREQ_DEFER = 2232,       // REPORTRUNBLOCK: records the report in the deferred-print queue
    RREQ_RUNTOFILE = 2233,   // REPORTRUNBLOCK: prints the report to a file
    RREQ_APPVERSION = 2234,  // no block: answers the application version of format files
    RREQ_REOPEN = 2235,      // REPORTREOPENBLOCK: the report's format window opens again
    RREQ_FORMATEXT = 2236,   // FORMATEXTREQUEST: writes the extension of format files
    RREQ_RUNTOMAIL = 2237,   // REPORTRUNBLOCK: prints the report to the mail
};

// Host requests of the parameterised formats, the sub-codes of
// GXM_PARAMFMTREQ (gxtk/db/paramfmt/paramfmt.h).
enum : WPARAM {
    PFREQ_COMPANY = 1801,   // lParam a 256-byte buffer: the company name
    PFREQ_CREATOR = 1802,   // answers the creator code of the host's format files
    PFREQ_VERSION = 1803,   // answers the host's format version
    PFREQ_PRINT = 1804,     // lParam the PARAMFORMAT of a format window: printed
    PFREQ_EXTENSION = 1805, // lParam a 260-byte buffer: the format files' extension, no dot
};

// Module queries, the sub-codes of GXM_MODQUERY.
enum : WPARAM {
    MQ_LISTITEMTEXT = 2174, // {16-bit list number, item index, text buffer}: the item's text
    MQ_FIELDLABEL = 2175,   // text address: the label codes of a field name replaced in place
    MQ_CREATOR = 2176,      // answers the application's module code (creator of its files)
    MQ_EXPORTMODEL = 2177,  // 16-bit base number: the export that an export-model base describes
    MQ_PRINTMODEL = 2178,   // EXPMODELPRINTREQUEST: prints the rows of an export-model base
    MQ_APPVERSION = 2179,   // answers the application version
    MQ_MODELEXT = 2180,     // text address: the extension of export-model files
};

// Search requests, the sub-codes of GXM_SEARCHREQ (their blocks in
// gxtk/db/search/search.h); the answer is the message's result.
enum : WPARAM {
    SREQ_BASEOFKIND = 2124, // int16_t database kind: its open base, -1 when not open
    SREQ_OPENRECORD = 2125, // SEARCHOPENREQUEST: the record screen on the source record
    SREQ_FIELDNAME = 2126,  // SEARCHNAMEREQUEST: a "%" name rewritten in place
    SREQ_FILLLIST = 2127,   // SEARCHLISTREQUEST: the application's list appended to the pop
    SREQ_DRAWCELL = 2128,   // SEARCHCELLREQUEST: a cell of the file's own columns
    SREQ_PRINT = 2129,      // prints the records of a temporary index
    SREQ_COMPLETE = 2130,   // the result record read for a row, which the application may complete
    SREQ_APPVERSION = 2132, // none: the version written into saved searches
    SREQ_CREATOR = 2133,    // none: the creator code written into saved searches
    SREQ_EXTENSION = 2134,  // char*: the extension of saved searches
    SREQ_TESTCRIT = 2135,   // SEARCHTESTREQUEST: 1 satisfied, 0 not, negative engine code
    SREQ_DRAWVALUE = 2136,  // the replaced field's value in a cell
    SREQ_WRITEVALUE = 2137, // SEARCHWRITEREQUEST: nonzero is a failure code
    SREQ_SKIPRECORD = 2138, // SEARCHSKIPREQUEST: nonzero leaves the record out
    SREQ_GETVALUE = 2139,   // SEARCHGETVALUEREQUEST: nonzero when the application answered
};

// The results windows' code of ListForEachSelected: one row of "Pointer".
enum : int16_t {
    RESULT_TOGGLEMARK = 2138,
};
