#pragma once

#include <QString>

#include <cstdint>

namespace pw {

/// Puts the English plural forms of the messages' "%n" sentences before Qt's
/// own fallback, which would print "1 tile(s)". Needs the application object;
/// a second call for the same object does nothing.
void installTranslations();

/// The sentence in the form for n, "%n" replaced by it, as
/// QCoreApplication::translate() gives it; counts past an int take the plural.
QString translateCount(const char* context, const char* sentence, std::int64_t n);

} // namespace pw
