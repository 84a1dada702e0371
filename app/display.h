#pragma once

namespace pw {

/// Whether a GUI can be shown: a display is named, or a platform is chosen
/// explicitly (such as the offscreen one the tests use).
bool displayAvailable();

} // namespace pw
