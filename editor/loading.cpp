// Loading the chosen file into the tile bank.
#include "mainwindow.h"

#include "dialogs.h"
#include "layout.h"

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

bool MainWindow::failLoading(const QString& message)
{
    dialogs().alert(this, message);
    if (m_fileIn)
        m_fileIn->close();
    return false;
}

bool MainWindow::LoadData()
{
    const QString path = m_chosenFile.isEmpty() ? dialogs().openFile(this) : m_chosenFile;
    if (path.isEmpty())
        return false;
    m_theROM = path;

    if (isLocked(path))
        return failLoading(kLocked);
    if (!QFileInfo::exists(path))
        return failLoading(cannotOpen(path, QStringLiteral("there is no such file")));
    m_fileIn = std::make_unique<FileStream>();
    if (!m_fileIn->open(path))
        return failLoading(cannotOpen(path, QString::fromStdString(m_fileIn->errorString())));

    const std::int64_t length = m_fileIn->size();
    std::vector<std::uint8_t> head;
    if (length < 0 || !ReadRegion(*m_fileIn, 0, kInesHeaderBytes, head))
        return failLoading(cannotOpen(path, QString::fromStdString(m_fileIn->errorString())));
    const std::size_t headLength = static_cast<std::size_t>(std::min<std::int64_t>(length, kInesHeaderBytes));

    Layout layout = DetectLayout(head.data(), headLength, static_cast<std::uint64_t>(length));
    if (layout.kind == Layout::Kind::InesNoChr) {
        if (dialogs().question(this, kNoChr) == Dialogs::No) {
            m_fileIn->close();
            return false;
        }
        layout = PrgAsTilesLayout(static_cast<std::uint64_t>(length));
    }
    if (layout.kind == Layout::Kind::NotRecognised)
        return failLoading(kNotRom);
    if (layout.kind == Layout::Kind::TooLarge)
        return failLoading(QString::fromStdString(TooLargeMessage()));
    if (layout.kind == Layout::Kind::CutShort)
        return failLoading(QString::fromStdString(CutShortMessage(layout, static_cast<std::uint64_t>(length))));

    m_chrLocation = layout.location;
    emit statusTextChanged(QString::fromStdString(layout.status));

    std::vector<std::uint8_t> region;
    const Status read = ReadRegion(*m_fileIn, layout.location, std::int64_t(layout.total) * kTileBytes, region);
    if (!read)
        return failLoading(cannotOpen(path, QString::fromStdString(read.message)));
    m_chrData.resize(layout.total);
    m_chrData.decodeRegion(region.data(), region.size());
    m_savedRegion = std::move(region);
    return true;
}

} // namespace pw
