// Document types and the slots (numbering blocks, column layouts) that the
// parameter records keep per kind of document.
#pragma once

// The slot of a document type: sales 0 to 5 and purchases 10 to 15 their
// type's, invoices (6, 16) 6, 7 or 8 by their origin (0 or 3, 1, 2; 0 for
// any other), the other sales and purchase types 9, stock and internal
// documents their type less 20 or 40.
short GetDocKindIndex(short doType, short origin);
