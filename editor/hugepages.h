#pragma once

namespace pw {

/// Lets the tile bank's large blocks use huge pages where the system offers
/// them: far fewer page faults when the largest files load.
void UseHugePagesForBank();

} // namespace pw
