// The document-type setting look-up that the new-document commands ask
// (the first status a document type grants, -1 when none). It belongs to
// the document types of the business library; the company file asks it
// through this seam, which answers status 0 until the look-up is given.
#pragma once

using DOCSTATUTFN = short (*)(short docType, short origin);

void SetDocStatutLookup(DOCSTATUTFN fn) noexcept;
short DocDefaultStatut(short docType, short origin) noexcept;
