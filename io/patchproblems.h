#pragma once

#include "status.h"

#include <QString>

#include <cstdint>

namespace pw::messages {

/// Why a patch could not be made or applied, as a clause to follow "because"
/// or a colon. The window and the command line both say it, so it is written
/// once, below both.
QString patchProblem(const Status& status);
/// A CRC-32 as patch tools show it: eight hexadecimal digits.
QString crcText(std::uint32_t crc);

} // namespace pw::messages
