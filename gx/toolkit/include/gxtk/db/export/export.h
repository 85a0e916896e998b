// List export: rows of typed values written into a file in one of the export
// formats, or into a spreadsheet through automation.
//
// A caller opens an export with ExportBegin (or ExportReopen to add rows to
// a text file closed by "#FIN"), hands it one value at a time with its kind
// and, for the Sylk, HTML and workbook formats, a cell position it advances
// itself, then ends it with ExportEnd. One export is open at a time in the
// program. Every function answers 0 or the failure's code and throws
// nothing; file failures are the file layer's codes (-3000 - the system
// error), the workbook's failures GXERR_EXPORTEXCEL.
//
// Text files hold their texts in the OEM code page (format 6 in the Windows
// code page), end their lines with CR LF and escape inside a value a
// carriage return as "\n", a backslash as "\\", and "#" as "\#" (a TAB as
// "\t" in tab-separated rows).
#pragma once

typedef short EXPORTFORMAT;
enum : EXPORTFORMAT {
    EXPORTFORMAT_TEXT = 0,     // one value per line
    EXPORTFORMAT_TEXTFIN = 1,  // the same, closed by the line "#FIN"
    EXPORTFORMAT_SYLK = 2,     // Windows code page
    EXPORTFORMAT_HTML = 3,     // an HTML 3.2 table, Windows code page and entities
    EXPORTFORMAT_WORKBOOK = 4, // a spreadsheet workbook through automation
    EXPORTFORMAT_TABS = 5,     // tab-separated rows
    EXPORTFORMAT_TEXTANSI = 6, // one value per line, Windows code page
};

// The kind of the value a caller passes by address.
typedef short EXPORTVALUEKIND;
enum : EXPORTVALUEKIND {
    EXPORTVALUE_TIME2 = -4,   // as EXPORTVALUE_TIME
    EXPORTVALUE_REAL6 = -3,   // double, 6 decimals
    EXPORTVALUE_TEXT2 = -2,   // as EXPORTVALUE_TEXT
    EXPORTVALUE_RAWTEXT = -1, // NUL-terminated text, not escaped in text files
    EXPORTVALUE_LONG = 0,     // 32-bit integer
    EXPORTVALUE_DATE = 3,     // PACKEDDATE ("jjmmaa"; 0 is no date)
    EXPORTVALUE_SHORT = 4,    // 16-bit integer
    EXPORTVALUE_AMOUNT = 5,   // double, the decimals of the first class of numeric edits
    EXPORTVALUE_TIME = 6,     // TIMEOFDAY ("hh:mm:ss")
    EXPORTVALUE_TEXT = 7,     // NUL-terminated text, escaped in text files
    EXPORTVALUE_AMOUNT2 = 8,  // double, the decimals of the second class
    EXPORTVALUE_LONGDATE = 10 // LONGDATE ("jjmmaaaa"; 0 is no date)
    // Any other kind n from 1 to 50: a double with the decimals of the
    // standard picture of kind n (NumStdPicture). Kinds below -4 or above
    // 50 are refused with GXERR_SUBSCRIPT.
};

// The decimals a real kind is written with (the toolkit's settings of the
// moment); -1 for a kind that is not a real one or is refused.
int ExportKindDecimals(EXPORTVALUEKIND kind) noexcept;

// A cell, both counted from 1. The caller owns it and advances it; the
// text formats ignore it and may be given none.
struct EXPORTCELLPOS {
    short column;
    short row;
};

// Creates the file (an existing one is replaced) and writes the format's
// head, or starts the workbook (no file is made: the path is where it is
// saved at the end). The position is set to (1, 1) for the Sylk, HTML and
// workbook formats; the title is used by those only (cut to 122 characters
// in Sylk, to 238 once encoded in HTML). A format outside 0 to 6 makes an
// empty file and writes nothing into it. On failure no file is left.
short ExportBegin(const char* path, EXPORTFORMAT format, EXPORTCELLPOS* position, const char* title) noexcept;
// Opens an existing text file to add rows at its end. Sylk, HTML and
// workbook formats are refused with GXERR_CONDITION. Format 1 first cuts
// the final "#FIN" line; a file that does not end with it is refused with
// GXERR_BADFORMAT and left as it was.
short ExportReopen(const char* path, EXPORTFORMAT format) noexcept;
// Writes one value. endOfRow (nonzero on the last value of a row) matters
// to the tab-separated format only. A failed write leaves the export open:
// the caller then ends it cancelled. GXERR_HANDLE when no export is open.
short ExportWriteValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind,
                       short endOfRow) noexcept;
short ExportWriteCell(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind) noexcept;
short ExportPutValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind,
                     short endOfRow) noexcept;
// Ends the open export (0 when none is open): writes the trailer and closes
// the file, or, when cancelled, closes and deletes it; the workbook is saved
// and shown, or closed unsaved. The export is closed whatever happens; the
// first failure of the trailer, the close or the delete is answered.
short ExportEnd(short cancelled) noexcept;
