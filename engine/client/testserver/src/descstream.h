// The open reply with the description stream behind it (the header, file,
// index and aux records, the base GUID, sites and subscriptions, integers
// big-endian), and the aux tables of the ChangeDesc reply, from a base's
// loaded description.
#pragma once

#include <string>

#include "vodex/core/vodex.h"
#include "vxwiretest/wirecodec.h"

namespace VxWire {

// Starts the local back-end's manager once: the engine objects ask it for
// the application's interface version.
void StartLocalEngine();

BYTES DescriptionStream(VodexCore::CVODEX& vx);
// Per file its aux record (first, count), then every aux-field description.
BYTES AuxRecords(const VodexCore::CVODEX& vx);
// The whole open reply for a local base, opened and closed again for it:
// what the scripted mode sends for "open"; a failure is its status alone.
BYTES OpenReplyOf(const std::string& path, uint16_t mode);

} // namespace VxWire
