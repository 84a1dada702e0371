/*
 * Connects the palette menu items and the colour dialogs to the tile document. The constructor
 * binds each set's item and the four file items to handlers. The file handlers ask for a path
 * through Dialogs, read or write the file, and hand the parsed result to the document. The
 * document answers through paletteChanged, which redraws every check mark and icon. showSet is the
 * only handler that also redraws them itself. A failed load ends in an alert and returns before
 * the document is changed.
 */
#include "colourscontroller.h"

#include "actionregistry.h"
#include "dialogs.h"
#include "fileaccess.h"
#include "messages.h"
#include "nescolordialog.h"
#include "palettesetname.h"
#include "problems.h"
#include "savefile.h"
#include "tiledocument.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <span>

namespace pw {

namespace {

constexpr int kIconSide = 16;

QString fileName(const QString& path)
{
    return displayFileNameOf(path);
}

// A view over the array's bytes without copying; it is valid only while the QByteArray lives, so
// callers pass it straight into a parser.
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
    // Swatch i goes to column i % 2 and row i / 2: 0 top-left, 1 top-right, 2 bottom-left, 3
    // bottom-right, each half = 8 pixels square.
    for (int i = 0; i < kColoursPerSet; ++i)
        painter.fillRect((i % 2) * half, (i / 2) * half, half, half, ScreenColor(colours[i]));
    // The outline is drawn after the quarters, over their edges; kIconSide - 1 keeps the rectangle
    // inside the 16-pixel square.
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kIconSide - 1, kIconSide - 1);
    return QIcon(picture);
}

} // namespace

ColoursController::ColoursController(TileDocument& document, ActionRegistry& actions, Dialogs& dialogs, QWidget* parent)
    : QObject(parent), m_doc(document), m_actions(actions), m_dialogs(dialogs), m_parent(parent)
{
    // The set is captured by value, so each of the kSetCount items calls showSet with its own
    // number.
    for (int set = 0; set < kSetCount; ++set)
        m_actions.onTriggered(paletteSetAction(set), this, [this, set] { showSet(set); });
    m_actions.onTriggered(this, {
                                    {ActionId::ViewLoadMaster, &ColoursController::loadMaster},
                                    {ActionId::ViewResetMaster, &ColoursController::resetMaster},
                                    {ActionId::ViewLoadSets, &ColoursController::loadSets},
                                    {ActionId::ViewSaveSets, &ColoursController::saveSets},
                                });
    // Connected before the first update, so the items match the document from construction on and
    // after every palette change.
    connect(&m_doc, &TileDocument::paletteChanged, this, &ColoursController::updatePaletteItems);
    updatePaletteItems();
}

// All icons are rebuilt each time, from the sets resolved through the current master palette, so a
// change to either shows in the menu.
void ColoursController::updatePaletteItems()
{
    for (int set = 0; set < kSetCount; ++set) {
        QAction* item = m_actions.action(paletteSetAction(set));
        item->setChecked(set == m_doc.shownSet());
        item->setIcon(setIcon(SetColours(m_doc.paletteSets(), set, m_doc.masterPalette())));
    }
}

void ColoursController::chooseNesColour(int swatch)
{
    // The swatch's current NES number is both the entry marked in the chooser and, for an Other
    // answer, the master palette entry whose colour is replaced.
    const int number = m_doc.shownNumbers()[swatch];
    const QString title = messages::swatchTitle(swatch, PaletteSetName(m_doc.shownSet()));
    const NesColorChoice choice = m_dialogs.chooseNesColor(m_parent, title, m_doc.masterPalette(), number);
    switch (choice.kind) {
    case NesColorChoice::Kind::Number: m_doc.setNesColor(swatch, choice.number); break;
    case NesColorChoice::Kind::Other: m_doc.setMasterColor(number, choice.other); break;
    case NesColorChoice::Kind::Cancelled: break;
    }
}

void ColoursController::showSet(int set)
{
    m_doc.showSet(set);
    // An exclusive group has already moved the check mark; a set that was
    // already shown leaves it where the document says.
    updatePaletteItems();
}

void ColoursController::loadMaster()
{
    const QString path = m_dialogs.openFileOf(m_parent, messages::loadMasterTitle(), messages::masterPaletteFilter());
    if (path.isEmpty())
        return;
    QFile file;
    const Status opened = OpenRegularFile(path, file);
    // Only the first 64 colours are used: longer files add emphasis variants.
    const QByteArray bytes = opened ? file.read(kMasterPaletteBytes) : QByteArray();
    // When opening failed nothing was read, so the reason comes from the open status rather than
    // from the file's errorString.
    if (!opened || file.error() != QFileDevice::NoError) {
        m_dialogs.alert(m_parent, messages::paletteUnreadable(fileName(path), opened ? file.errorString()
                                                                                     : messages::fileReason(opened)));
        return;
    }
    // Only a successful parse reaches the document; otherwise the problem is shown and the master
    // palette stays as it was.
    const Result<MasterPalette> master = ParseMasterPalette(bytesOf(bytes));
    if (!master) {
        m_dialogs.alert(m_parent, messages::paletteNotLoaded(fileName(path), messages::problem(master.status)));
        return;
    }
    m_doc.setMasterPalette(master.value);
}

void ColoursController::resetMaster()
{
    m_doc.setMasterPalette(DefaultMasterPalette());
}

void ColoursController::loadSets()
{
    const QString path = m_dialogs.openFileOf(m_parent, messages::loadSetsTitle(), messages::paletteSetsFilter());
    if (path.isEmpty())
        return;
    // Each failure below goes through here with the file name and a reason, and returns before the
    // document is touched.
    const auto refuse
        = [&](const QString& why) { m_dialogs.alert(m_parent, messages::setsNotLoaded(fileName(path), why)); };
    QFile file;
    if (const Status opened = OpenRegularFile(path, file); !opened) {
        refuse(messages::fileReason(opened));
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
    // Parsed into a copy of the current sets, so a file rejected by ParseSets leaves the
    // document's sets unchanged.
    PaletteSets sets = m_doc.paletteSets();
    if (const Status status = ParseSets(bytesOf(bytes), sets); !status) {
        refuse(messages::problem(status));
        return;
    }
    m_doc.setPaletteSets(sets);
}

void ColoursController::saveSets()
{
    const QFileInfo rom(m_doc.suggestedPath());
    // The suggestion sits beside the document's path: /a/game.nes gives /a/game-palettes.dat;
    // completeBaseName drops only the last suffix, so game.v1.nes gives game.v1-palettes.dat.
    const QString suggested = rom.dir().filePath(rom.completeBaseName() + QStringLiteral("-palettes.dat"));
    const QString path
        = m_dialogs.saveFileOf(m_parent, messages::saveSetsTitle(), suggested, messages::paletteSetsFilter());
    if (path.isEmpty())
        return;
    const std::vector<std::uint8_t> bytes = FormatSets(m_doc.paletteSets());
    const auto size = qint64(bytes.size());
    // Written beside and put in place in one step, so a failure keeps what was there.
    RemoveSaveLeftovers(path);
    // The writer returns a Status so that a failed write becomes FileNotWritten carrying the
    // stream's own reason.
    const Status status = WriteNewFile(path, [&bytes, size](BinaryStream& out) {
        return out.write(bytes.data(), size) ? Status::success()
                                             : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
    if (!status)
        m_dialogs.alert(m_parent, messages::setsNotSaved(fileName(path), messages::problem(status)));
}

} // namespace pw
