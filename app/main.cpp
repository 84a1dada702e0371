#include "app.h"
#include "commandline.h"
#include "display.h"
#include "filename.h"
#include "installpaths.h"
#include "messages.h"
#include "pictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // A command runs before anything asks for a display; a file named like one
    // opens in the editor as ./NAME.
    if (pw::IsCommandLine(argc, argv))
        return pw::RunCommandLine(argc, argv);
    if (!pw::displayAvailable()) {
        std::fputs(pw::messages::cli::noDisplay().c_str(), stderr);
        return 1;
    }
    pw::App app(argc, argv);
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(pw::kDesktopId));
    pw::setResourcesFolder(pw::picturesFolderFor(QCoreApplication::applicationDirPath()));
    // Qt has taken its own options out of argv; the file's name is kept as bytes,
    // which arguments() would not do for a name that is not text.
    if (!app.start(argc > 1 ? pw::decodeFileName(QByteArray(argv[1])) : QString()))
        return 0;
    return app.exec();
}
