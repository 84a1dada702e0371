#pragma once

namespace pw {

/// The clipboard format of one tile. It stands for the type code "NES" + 26,
/// the four bytes that open an iNES file.
inline constexpr char kTileMimeType[] = "application/x-nes-tile";

} // namespace pw
