#pragma once

namespace pw {

/// Asks the system to back the large buffers of open files with large pages
/// where it can (Linux: transparent huge pages on request). Call once, early.
void UseLargePages();

} // namespace pw
