// Declared with the bank-journal statement headers.
#pragma once

#include "cptarules/f_financierappl.h"
