/*
 * Turns a picture file of exactly one screen into tiles and a nametable arrangement of the open
 * document. importScreenFrom reads and checks the picture, then hands the dialog a previewer that
 * runs build for each set of options shown. Once the user accepts, build runs again with the final
 * options, and apply places the tiles and records the changes in one undo macro. Preview and
 * import share build, so both report the same master palette and screen problems. m_last carries
 * the options from one import to the next.
 */
#include "screenimportcontroller.h"

#include "bytesfile.h"
#include "fileaccess.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "screenimagefile.h"
#include "screenplacement.h"
#include "sheetimagefile.h"
#include "tiledocument.h"

#include <QFileInfo>

namespace pw {

namespace {

// The most bytes ReadFileBytes is allowed to read from a chosen master palette file.
constexpr std::int64_t kMaxMasterFileBytes = 4096;
/// How the preview marks a pixel that does not show as drawn.
constexpr QRgb kMark = qRgb(255, 0, 255);

QString nameOf(const QString& path)
{
    return displayFileName(QFileInfo(path).fileName());
}

/// The document's sets with the background sets (and backdrop) the screen chose.
PaletteSets withScreenSets(PaletteSets sets, const ScreenData& data)
{
    // Only palette[0] becomes the backdrop; each set's own entry 0 is skipped, and its entries 1
    // up to kColoursPerSet-1 fill colours[s][v-1]. With four colours per set, set 2's colour 3
    // comes from palette[11] into colours[2][2], and palette[4], [8] and [12] are never read.
    sets.backdrop = data.palette[0];
    for (int s = 0; s < kBackgroundSetCount; ++s)
        for (int v = 1; v < kColoursPerSet; ++v)
            sets.colours[std::size_t(s)][std::size_t(v - 1)]
                = data.palette[std::size_t(s) * kColoursPerSet + std::size_t(v)];
    return sets;
}

} // namespace

ScreenImportController::ScreenImportController(TileDocument& document, Dialogs& dialogs, QWidget* parent,
                                               SelectedTiles selected)
    : QObject(parent), m_doc(document), m_dialogs(dialogs), m_parent(parent), m_selected(std::move(selected))
{
}

bool ScreenImportController::importScreen()
{
    const QString path = m_dialogs.openImage(m_parent);
    return !path.isEmpty() && importScreenFrom(path);
}

bool ScreenImportController::importScreenFrom(const QString& path)
{
    // The path is checked first so that a missing file is reported as such, not as a generic read
    // failure; the second pathExists call picks the message to match.
    const Result<QImage> read
        = pathExists(path) ? ReadImageFile(path) : Result<QImage>{Status::failure(Status::Code::FileNotOpened)};
    if (!read) {
        const QString why
            = pathExists(path) ? messages::problem(read.status) : messages::noSuchFile() + QLatin1Char('.');
        m_dialogs.alert(m_parent, messages::screenPictureUnreadable(nameOf(path), why));
        return false;
    }
    const QImage& picture = read.value;
    // The size must match exactly; nothing is scaled or cropped.
    if (picture.width() != kScreenWidth || picture.height() != kScreenHeight) {
        m_dialogs.alert(m_parent, messages::screenNotOneScreen(nameOf(path), picture.width(), picture.height()));
        return false;
    }
    // The selection is read here only for its count, which the dialog shows; apply reads it again.
    const std::vector<std::int32_t> selected = m_selected ? m_selected() : std::vector<std::int32_t>();
    // Whole pattern tables, rounded up, and at least one even for an empty document: with 256
    // tiles per table, 300 tiles give 2 and 0 tiles give 1.
    const int tables = std::max(1, (m_doc.core().total() + kPatternTableTiles - 1) / kPatternTableTiles);
    // The previewer holds picture by reference, which is valid only while the dialog runs inside
    // this call.
    const std::optional<ScreenImportChoice> choice
        = m_dialogs.chooseScreenImport(m_parent, m_last, tables, std::int32_t(selected.size()),
                                       [this, &picture](const ScreenImportChoice& c) { return preview(picture, c); });
    if (!choice)
        return false;
    // The options are remembered before building, so a failed import still offers them again next
    // time.
    m_last = *choice;
    const Built built = build(picture, *choice);
    // The master problem is checked first because build returns before BuildScreen when the master
    // file fails, leaving built.screen unset.
    if (!built.masterProblem.isEmpty()) {
        m_dialogs.alert(m_parent, built.masterProblem);
        return false;
    }
    if (!built.screen.status) {
        m_dialogs.alert(m_parent, messages::screenRefused(built.screen.status));
        return false;
    }
    // The arrangement is named after the picture file without its last suffix: "title.v2.png"
    // gives "title.v2".
    return apply(QFileInfo(path).completeBaseName(), built, *choice);
}

ScreenImportController::Built ScreenImportController::build(const QImage& picture,
                                                            const ScreenImportChoice& choice) const
{
    Built built;
    // The document's master palette stays unless a file is named and parses.
    built.master = m_doc.masterPalette();
    if (!choice.masterFile.isEmpty()) {
        const Result<std::vector<std::uint8_t>> read = ReadFileBytes(choice.masterFile, kMaxMasterFileBytes);
        const Result<MasterPalette> parsed = read ? ParseMasterPalette(read.value) : Result<MasterPalette>{read.status};
        if (!parsed) {
            built.masterProblem
                = messages::screenMasterUnreadable(nameOf(choice.masterFile), messages::problem(parsed.status));
            return built;
        }
        built.master = parsed.value;
    }
    ScreenOptions options;
    options.dedupe = choice.dedupe;
    options.master = built.master;
    // The sets are listed in order, sets 0 to kBackgroundSetCount-1 flattened; they are left empty
    // when they come from the picture.
    if (!choice.setsFromPicture)
        for (int s = 0; s < kBackgroundSetCount; ++s)
            for (std::uint8_t number : m_doc.paletteSets().set(s))
                options.sets.push_back(number);
    // converted is handed to ArgbSource as storage and lives through the BuildScreen call.
    QImage converted;
    built.screen = BuildScreen(ArgbSource(picture, converted), options);
    return built;
}

ScreenImportPreview ScreenImportController::preview(const QImage& picture, const ScreenImportChoice& choice) const
{
    ScreenImportPreview shown;
    const Built built = build(picture, choice);
    if (!built.masterProblem.isEmpty()) {
        shown.text = built.masterProblem;
        return shown;
    }
    if (!built.screen.status) {
        shown.text = messages::screenRefused(built.screen.status);
        return shown;
    }
    const std::vector<std::uint32_t> screen = ScreenPixels(built.screen.value, built.master);
    // Converting to ARGB32 makes pixel() give a real alpha for any source format.
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    shown.picture = QImage(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const QRgb was = drawn.pixel(x, y);
            // The screen's colours carry no alpha; forcing it opaque matches both the RGB32 image
            // and the comparison below.
            const QRgb now = 0xFF000000u | screen[std::size_t(y) * kScreenWidth + std::size_t(x)];
            // A see-through pixel shows the backdrop, as drawn.
            const bool changed = qAlpha(was) != 0 && (was | 0xFF000000u) != now;
            shown.picture.setPixel(x, y, changed ? kMark : now);
        }
    shown.text = messages::screenPreview(built.screen.value.changedPixels,
                                         std::int32_t(built.screen.value.chr.size() / kTileBytes));
    shown.ok = true;
    return shown;
}

bool ScreenImportController::apply(const QString& name, const Built& built, const ScreenImportChoice& choice)
{
    // The selection at the moment of import decides where tiles go; the chosen table's first tile
    // index goes along with it.
    std::vector<std::int32_t> selected = m_selected ? m_selected() : std::vector<std::int32_t>();
    Arrangements& arrangements = m_doc.arrangements();
    // A name not yet taken by another arrangement, built from the picture's name.
    const QString free = arrangements.freeName(messages::screenArrangementName(name));
    const Result<ScreenPlacement> placed
        = PlaceScreen(built.screen.value, m_doc.core().bank(), selected, choice.patternTable * kPatternTableTiles,
                      choice.dedupe, free.toStdString());
    // PlaceScreen fails before the document or the undo stack is touched, so there is nothing to
    // roll back.
    if (!placed) {
        m_dialogs.alert(m_parent, messages::screenNotPlaced(placed.status));
        return false;
    }
    const ScreenPlacement& placement = placed.value;
    QUndoStack* undo = m_doc.undoStack();
    // The palette, tile and arrangement steps between beginMacro and endMacro form one undo step.
    undo->beginMacro(messages::importScreenStep());
    if (choice.setsFromPicture) {
        const PaletteSets sets = withScreenSets(m_doc.paletteSets(), built.screen.value);
        // Unchanged sets are not set again, so the macro gets no empty palette step.
        if (sets != m_doc.paletteSets())
            m_doc.setPaletteSets(sets);
    }
    // There may be no tile changes, for example when every tile is reused; then no tile step is
    // added.
    if (!placement.changes.empty())
        m_doc.changeTiles(placement.changes, messages::importScreenStep());
    arrangements.add(placement.nametable);
    undo->endMacro();
    return true;
}

} // namespace pw
