#pragma once

#include "stream.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace pw {

/// The whole file at path; a file over maxBytes is refused before anything is
/// read. The failure says why.
Result<std::vector<std::uint8_t>> ReadFileBytes(const QString& path, std::int64_t maxBytes);

/// Writes bytes as the whole file at path, crash-safely (see WriteNewFile):
/// on failure nothing at path changes.
Status WriteFileBytes(const QString& path, std::span<const std::uint8_t> bytes);

} // namespace pw
