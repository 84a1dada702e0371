#include "app.h"
#include "commandline.h"
#include "display.h"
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
    const QStringList args = app.arguments();
    if (!app.start(args.size() > 1 ? args.at(1) : QString()))
        return 0;
    return app.exec();
}
