// A base moved to a newer description of its application: the question the
// back-end asks the application (message 16) and the record it answers in,
// and the batches of a migration script ("SQLSTR").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "vodex/intf/vodexintf.h"

namespace VodexCore::VodexRel {

// The question to the application and the record it answers in
// (vodexintf.h).
constexpr short SQLMSG_DESCCHANGE = VXMSG_SQLDESCCHANGE;
using SQLDESCANSWER = VXSQLDESCANSWER;

// The objects built from a description, in the order they are made.
enum SQLOBJKIND : unsigned {
    SQLOBJ_INDEXES = 1u << 0,
    SQLOBJ_CONSTRAINTS = 1u << 1,
    SQLOBJ_NAVIGATION = 1u << 2,
    SQLOBJ_ENGINETRIGGERS = 1u << 3,
    SQLOBJ_APPTRIGGERS = 1u << 4,
    SQLOBJ_MESSAGES = 1u << 5,
    SQLOBJ_LINKS = 1u << 6,
    SQLOBJ_ALL = (1u << 7) - 1,
};

// The marker between two batches of a script; it is not sent.
constexpr const char* SQL_BATCH_MARKER = "-- %GO";

// The batches of a script as they are sent, in order: the text before each
// marker, and the text after the last one (the whole text without a
// marker). A batch of blanks and line breaks only (what follows a marker
// that ends the script, or lies between two markers) is not sent.
std::vector<std::string> SplitSqlBatches(const char* text, size_t size);

} // namespace VodexCore::VodexRel
