#include "display.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace pw {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A local X display (":N" or ":N.S") listens on /tmp/.X11-unix/XN; without that
// socket Qt would abort with a long backtrace-like message.
bool x11Reachable(const std::string& display)
{
    if (display.empty() || display[0] != ':')
        return true; // remote or unusual: let Qt try
    const std::string number = display.substr(1, display.find('.') - 1);
    struct stat info { };
    return ::stat(("/tmp/.X11-unix/X" + number).c_str(), &info) == 0;
}

} // namespace

bool displayAvailable()
{
    if (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY"))
        return true;
    return set("DISPLAY") && x11Reachable(std::getenv("DISPLAY"));
}

} // namespace pw
