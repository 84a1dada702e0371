// The NES colours: the chooser, the sets in View > Palette, and palette files.
#include "mainwindow.h"

#include "actionregistry.h"
#include "dialogs.h"
#include "fileaccess.h"
#include "messages.h"
#include "nescolordialog.h"
#include "problems.h"
#include "savefile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <span>

namespace pw {

namespace {

// Side of a set's icon in pixels; at 16 each quarter is 8 by 8, so colour 3 fills 8 to 15 on both
// axes.
constexpr int kIconSide = 16;

QString fileName(const QString& path)
{
    return displayFileNameOf(path);
}

// A view into the QByteArray's storage, valid only while that array lives; both callers parse it
// at once.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The set's four colours as the quarters of a square, in the order of the swatches.
QIcon setIcon(const std::array<Rgb, kColoursPerSet>& colours)
{
    QPixmap picture(kIconSide, kIconSide);
    QPainter painter(&picture);
    const int half = kIconSide / 2;
    for (int i = 0; i < kColoursPerSet; ++i)
        painter.fillRect((i % 2) * half, (i / 2) * half, half, half, ScreenColor(colours[i]));
    painter.setPen(Qt::black);
    // Drawn at one less than the side so the outline lands on pixels 0 and 15, the icon's edge
    // rows and columns.
    painter.drawRect(0, 0, kIconSide - 1, kIconSide - 1);
    return QIcon(picture);
}

} // namespace

void MainWindow::AddPaletteHandlers()
{
    // Each item captures its own set index, so choosing it shows that set.
    for (int set = 0; set < kSetCount; ++set)
        m_actions.onTriggered(paletteSetAction(set), this, [this, set] { ViewPalette_Action(set); });
    m_actions.onTriggered(this, {
                                    {ActionId::ViewLoadMaster, &MainWindow::ViewLoadMaster_Action},
                                    {ActionId::ViewResetMaster, &MainWindow::ViewResetMaster_Action},
                                    {ActionId::ViewLoadSets, &MainWindow::ViewLoadSets_Action},
                                    {ActionId::ViewSaveSets, &MainWindow::ViewSaveSets_Action},
                                });
    // Icons and check marks are rebuilt whenever the document's palette changes, and once here for
    // the state at start.
    connect(&m_doc, &TileDocument::paletteChanged, this, &MainWindow::updatePaletteItems);
    updatePaletteItems();
}

void MainWindow::updatePaletteItems()
{
    for (int set = 0; set < kSetCount; ++set) {
        QAction* item = action(paletteSetAction(set));
        item->setChecked(set == m_doc.shownSet());
        // The icon mixes the set's numbers with the master palette, so a new master palette
        // changes every icon.
        item->setIcon(setIcon(SetColours(m_doc.paletteSets(), set, m_doc.masterPalette())));
    }
}

void MainWindow::chooseNesColor(int swatch)
{
    // The NES colour number this swatch shows now; the chooser opens on it.
    const int number = m_doc.shownNumbers()[swatch];
    const QString title = messages::swatchTitle(swatch, PaletteSetName(m_doc.shownSet()));
    const NesColorChoice choice = dialogs().chooseNesColor(this, title, m_doc.masterPalette(), number);
    switch (choice.kind) {
    case NesColorChoice::Kind::Number: m_doc.setNesColor(swatch, choice.number); break;
    // Other recolours that number in the master palette, so every swatch using the number changes,
    // not just this one.
    case NesColorChoice::Kind::Other: m_doc.setMasterColor(number, choice.other); break;
    case NesColorChoice::Kind::Cancelled: break;
    }
}

void MainWindow::ViewPalette_Action(int set)
{
    m_doc.showSet(set);
    // An exclusive group has already moved the check mark; a set that was
    // already shown leaves it where the document says.
    updatePaletteItems();
}

void MainWindow::ViewLoadMaster_Action()
{
    const QString path = dialogs().openFileOf(this, messages::loadMasterTitle(), messages::masterPaletteFilter());
    if (path.isEmpty())
        return;
    QFile file;
    const QString why = OpenRegularFile(path, file);
    // Only the first 64 colours are used: longer files add emphasis variants.
    const QByteArray bytes = why.isEmpty() ? file.read(kMasterPaletteBytes) : QByteArray();
    if (!why.isEmpty() || file.error() != QFileDevice::NoError) {
        dialogs().alert(this, messages::paletteUnreadable(fileName(path), why.isEmpty() ? file.errorString() : why));
        return;
    }
    // Parsed into a copy, so a file that fails leaves the document's palette untouched.
    MasterPalette master = m_doc.masterPalette();
    if (const Status status = ParseMasterPalette(bytesOf(bytes), master); !status) {
        dialogs().alert(this, messages::paletteNotLoaded(fileName(path), messages::problem(status)));
        return;
    }
    m_doc.setMasterPalette(master);
}

void MainWindow::ViewResetMaster_Action()
{
    m_doc.setMasterPalette(DefaultMasterPalette());
}

void MainWindow::ViewLoadSets_Action()
{
    const QString path = dialogs().openFileOf(this, messages::loadSetsTitle(), messages::paletteSetsFilter());
    if (path.isEmpty())
        return;
    const auto refuse
        = [&](const QString& why) { dialogs().alert(this, messages::setsNotLoaded(fileName(path), why)); };
    QFile file;
    if (const QString why = OpenRegularFile(path, file); !why.isEmpty()) {
        refuse(why);
        return;
    }
    // The size first, so that a large file chosen by mistake is not read at all.
    if (const Status size = CheckSetsFileSize(std::uint64_t(file.size())); !size) {
        refuse(messages::problem(size));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        refuse(file.errorString());
        return;
    }
    // Parsed into a copy of the current sets, which the document takes only on success.
    PaletteSets sets = m_doc.paletteSets();
    if (const Status status = ParseSets(bytesOf(bytes), sets); !status) {
        refuse(messages::problem(status));
        return;
    }
    m_doc.setPaletteSets(sets);
}

void MainWindow::ViewSaveSets_Action()
{
    const QFileInfo rom(m_doc.suggestedPath());
    // For a suggested path /roms/game.v1.nes this gives /roms/game.v1-palettes.dat, since
    // completeBaseName keeps all but the last suffix.
    const QString suggested = rom.dir().filePath(rom.completeBaseName() + QStringLiteral("-palettes.dat"));
    const QString path
        = dialogs().saveFileOf(this, messages::saveSetsTitle(), suggested, messages::paletteSetsFilter());
    if (path.isEmpty())
        return;
    const std::vector<std::uint8_t> bytes = FormatSets(m_doc.paletteSets());
    const auto size = qint64(bytes.size());
    // Written beside and put in place in one step, so a failure keeps what was there.
    RemoveSaveLeftovers(path);
    const Status status = WriteNewFile(path, [&bytes, size](BinaryStream& out) {
        // Success only when every byte is written; a short write fails with the stream's own
        // message.
        return out.write(bytes.data(), size) ? Status::success()
                                             : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
    if (!status)
        dialogs().alert(this, messages::setsNotSaved(fileName(path), messages::problem(status)));
}

} // namespace pw
