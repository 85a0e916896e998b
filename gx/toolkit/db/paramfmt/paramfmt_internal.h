// Shared pieces of the parameterised formats: the catalogue read in place,
// the failures shown through the formats' message table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxtk/db/paramfmt/paramfmt.h"

namespace pfmt {

// Shows a failure through IDMT_PARAMFMT; codes 0 and 1 show nothing.
void Show(const GXCore::FAILINFO& fail) noexcept;
// Runs work and shows what it throws; its code, 0 when it ran through.
template <class F> short Shown(F&& work) noexcept;

// The catalogue, throwing GXERR_NOMEMORY for a resource not found.
int16_t DataTypeAt(int16_t pficNumber, int16_t index);
int16_t DataTypeCount(int16_t pficNumber);
PCHPHEADER Header(int16_t dataType);
PCHPENTRY Entry(int16_t dataType, int16_t index);
// False when the PFIC does not list the data type or the PCHP lacks the id.
bool FindEntry(int16_t pficNumber, int16_t dataType, uint16_t fieldId, PCHPENTRY* out);
ENUMENTRY EnumEntry(int16_t enumNumber, int16_t index);

// A field's text buffer: 255 characters.
constexpr int kFieldText = 256;
// The date picture of a field: element 0 of its table, else "jjmmaa".
std::string DatePicture(const PARAMFIELD& field);
// The picture of amounts (kind 5) and of the other real kinds.
std::string AmountPicture(const PARAMFORMAT& format);
std::string RealPicture(const PARAMFORMAT& format, int16_t kind);
// A field's name from its entry.
std::string FieldName(const PCHPENTRY& entry);
// The host's answer to a request without block.
LRESULT HostAsk(WPARAM request, void* block) noexcept;

// A file dialog of the formats (path of 260 bytes): 1 chosen, 0 cancelled
// or failed (shown by the dialog).
int Choose(BOOL save, uint16_t templateId, unsigned short title, unsigned short filterName,
           const char* pattern, char* path) noexcept;
// The open dialog of format files ("*." and the host's extension).
int ChooseFormat(char* formatPath) noexcept;

// The format window's commands "Générer un fichier test" and "Vérifier le
// format" once their data file is chosen. The window's description is lent
// to the writer and reader state for the while. The check answers true
// when the whole file fits (message PFMSG_FILECHECKED shown).
void WindowWriteTestFile(HWND window, const char* path);
bool WindowCheckFile(HWND window, const char* path);

// The format's fields, copied out.
std::vector<PARAMFIELD> Fields(const PARAMFORMAT& format);

template <class F> short Shown(F&& work) noexcept
{
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, std::forward<F>(work));
    if (code) Show(fail);
    return code;
}

} // namespace pfmt
