// The object API of the engine interface, whole.
#pragma once

#include "vodex/intf/objbase.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/objindex.h"
#include "vodex/intf/objiterator.h"
#include "vodex/intf/objlog.h"
#include "vodex/intf/objrecord.h"
