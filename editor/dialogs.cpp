#include "dialogs.h"

#include <cassert>

namespace pw {

namespace {
Dialogs* g_dialogs = nullptr;
}

Dialogs& dialogs()
{
    assert(g_dialogs && "no Dialogs installed");
    return *g_dialogs;
}

void setDialogs(Dialogs* dialogs)
{
    g_dialogs = dialogs;
}

} // namespace pw
