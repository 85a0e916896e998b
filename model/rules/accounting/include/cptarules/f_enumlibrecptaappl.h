// Declared with the interbank codes and the other small files.
#pragma once

#include "cptarules/f_interbancaireappl.h"
