// Loading the chosen file into the tile bank.
#include "mainwindow.h"

#include "dialogs.h"
#include "document.h"
#include "savefile.h"

#include <QFileInfo>

namespace pw {

namespace {

const QString kNotRom = QStringLiteral("This is not a NES ROM or CHR file!\nThe Pixelwren will now exit.");
const QString kLocked = QStringLiteral("This file is locked! Please unlock it and try again.");
const QString kNoChr = QStringLiteral(
    "This ROM has no CHR banks! Would you like to edit the PRG banks instead?\n\n"
    "The PRG bank contains NES program data which should not be edited. "
    "However, it may be where the sprites are stored.");

QString cannotOpen(const QString& path, const QString& why)
{
    return QStringLiteral("The file \"%1\" cannot be opened for reading and writing:\n%2\nThe Pixelwren will now exit.")
        .arg(QFileInfo(path).fileName(), why);
}

} // namespace

// Always false, so that each failure path can return its result directly.
bool MainWindow::failLoading(const QString& message)
{
    dialogs().alert(this, message);
    return false;
}

bool MainWindow::LoadData()
{
    // An empty path means the user cancelled the open dialog, and loading stops without a message.
    const QString path = m_chosenFile.isEmpty() ? dialogs().openFile(this) : m_chosenFile;
    if (path.isEmpty())
        return false;

    // Checked before existence: isLocked is false for a missing path, so such a path reaches the
    // next check.
    if (isLocked(path))
        return failLoading(kLocked);
    if (!QFileInfo::exists(path))
        return failLoading(cannotOpen(path, QStringLiteral("there is no such file")));
    auto stream = std::make_unique<FileStream>();
    // open refuses pipes and devices as well as missing files, and its reason goes into the
    // message.
    if (!stream->open(path))
        return failLoading(cannotOpen(path, QString::fromStdString(stream->errorString())));

    Document& core = m_doc.core();
    OpenResult result = core.open(*stream);
    // A ROM without CHR banks is opened a second time, with true, only after the user answers Yes.
    if (result.kind == OpenResult::Kind::NeedsPrgConfirmation) {
        if (dialogs().question(this, kNoChr) == Dialogs::No)
            return false;
        result = core.open(*stream, true);
    }
    switch (result.kind) {
    case OpenResult::Kind::Opened:
        break;
    // Still needing confirmation after that second open is treated as an unrecognised file.
    case OpenResult::Kind::NeedsPrgConfirmation:
    case OpenResult::Kind::NotRecognised:
        return failLoading(kNotRom);
    case OpenResult::Kind::TooLarge:
    case OpenResult::Kind::Refused:
        return failLoading(QString::fromStdString(result.reason));
    case OpenResult::Kind::ReadFailed:
        return failLoading(cannotOpen(path, QString::fromStdString(result.reason)));
    }
    // Temporary files of a save that was killed part way hold nothing the
    // file lacks: the file is whole, old or new.
    RemoveSaveLeftovers(path);
    // The stream is handed over only after a successful open; on each earlier return the
    // unique_ptr destroys it.
    m_doc.adoptFile(path, std::move(stream));
    return true;
}

} // namespace pw
