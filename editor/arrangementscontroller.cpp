/*
 * Runs the editor side of a file's arrangements: it asks the user through Dialogs, turns the
 * answers into edits on the document's Arrangements, and opens one window per arrangement id plus
 * one list window. Every edit first calls finishStroke() on the document, so that a tile stroke
 * under way is ended before the arrangement's own undo step is pushed. The picture and nametable
 * file handlers look an arrangement up by id each time, so they work on whatever index it has now
 * and do nothing once it is gone. Read and save failures of the project file are reported here as
 * alerts.
 */
#include "arrangementscontroller.h"

#include "actionregistry.h"
#include "arrangementimagefile.h"
#include "arrangementwindow.h"
#include "bytesfile.h"
#include "dialogs.h"
#include "editorstate.h"
#include "filename.h"
#include "messages.h"
#include "numbers.h"
#include "problems.h"
#include "projectfile.h"
#include "sheetimagefile.h"
#include "tiledocument.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pw {

namespace {

/// A .nam or .atr file is at most this large; anything larger is refused by its size.
constexpr std::int64_t kMaxNametableFileBytes = 1 << 20;

} // namespace

std::optional<Arrangement> ArrangementOfShape(const QString& name, const QString& shape)
{
    // Both forms may have spaces around them; the size form takes one or two digits per side, so
    // "100x2" fails this pattern, then the nametable one, and gives nullopt.
    const QString typed = shape.trimmed();
    static const QRegularExpression size(QStringLiteral("^(\\d{1,2})\\s*[xX\u00d7]\\s*(\\d{1,2})$"));
    if (const QRegularExpressionMatch m = size.match(typed); m.hasMatch()) {
        const int width = m.captured(1).toInt();
        const int height = m.captured(2).toInt();
        // "0x5" matches the pattern but is refused here, as is any side above kMaxArrangementSide.
        if (width < 1 || height < 1 || width > kMaxArrangementSide || height > kMaxArrangementSide)
            return std::nullopt;
        return MakeFreeArrangement(name.toStdString(), width, height);
    }
    static const QRegularExpression nametable(QStringLiteral("^nametable(?:\\s+(\\S+))?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = nametable.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    // With no tile given, the table begins at tile 1, so the nametable's base is 0.
    std::int64_t first = 1;
    if (m.hasCaptured(1)) {
        const std::optional<std::int64_t> tile = ParseTileNumber(m.captured(1).toStdString());
        if (!tile)
            return std::nullopt;
        first = *tile;
    }
    // The first tile of a pattern table is one after a multiple of 256 tiles.
    if ((first - 1) % kPatternTableTiles != 0 || first - 1 > (std::int64_t(1) << 30))
        return std::nullopt;
    return MakeNametable(name.toStdString(), std::int32_t(first - 1));
}

ArrangementsController::ArrangementsController(TileDocument& document, EditorState& state, Dialogs& dialogs,
                                               QWidget* parent)
    : QObject(parent), m_doc(document), m_state(state), m_dialogs(dialogs), m_parent(parent)
{
    // The report waits for the document's signal, since the project file is read on a worker after
    // the file opens.
    connect(&m_doc, &TileDocument::arrangementsRead, this, &ArrangementsController::reportRead);
}

ArrangementsController::~ArrangementsController()
{
    // The windows are top-level: they go when the controller goes.
    for (auto& [id, window] : m_windows)
        delete window.data();
    // A window the user already closed and destroyed leaves its QPointer null, and deleting null
    // does nothing.
    delete m_list.data();
}

void ArrangementsController::addHandlers(ActionRegistry& actions)
{
    actions.onTriggered(ActionId::ViewArrangements, this, &ArrangementsController::showList);
}

void ArrangementsController::reportRead()
{
    // A Status converts to true on success; only a failed read is told.
    const Status& read = m_doc.arrangements().lastRead();
    if (read)
        return;
    m_dialogs.alert(m_parent,
                    messages::projectNotRead(displayFileNameOf(ProjectFileFor(m_doc.path())), messages::problem(read)));
}

bool ArrangementsController::saveBeside(const QString& filePath)
{
    // The alert names the project file beside filePath, not the file itself; the result is the
    // save's own status.
    const Status status = m_doc.arrangements().save(filePath);
    if (!status)
        m_dialogs.alert(m_parent, messages::projectNotSaved(displayFileNameOf(ProjectFileFor(filePath)),
                                                            messages::problem(status)));
    return bool(status);
}

QWidget* ArrangementsController::dialogParent() const
{
    // Dialogs come up over whichever window is active, such as an arrangement window, and only
    // fall back on the main window.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

int ArrangementsController::indexOf(Id id) const
{
    return m_doc.arrangements().indexOf(id);
}

// --- the list ------------------------------------------------------------------

ArrangementListWindow* ArrangementsController::showList()
{
    // The list window is made once; its size and the window server apply only at that first
    // creation.
    if (!m_list) {
        m_list = new ArrangementListWindow(m_doc, *this);
        m_list->resize(360, 280);
        if (m_serve)
            m_serve(m_list);
    }
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
    return m_list;
}

bool ArrangementsController::newArrangement()
{
    Arrangements& all = m_doc.arrangements();
    // The suggested name is a free one, so accepting it as offered always passes the check below.
    const std::optional<QString> name
        = m_dialogs.askText(dialogParent(), messages::arrangementNamePrompt(), all.freeName(tr("Arrangement")));
    if (!name)
        return false;
    // The name is refused before the shape is asked, so a bad name costs one prompt; a name of
    // only spaces counts as empty.
    if (name->trimmed().isEmpty() || all.indexOfName(*name) >= 0) {
        m_dialogs.alert(dialogParent(), messages::arrangementNameRefused(*name));
        return false;
    }
    const std::optional<QString> shape
        = m_dialogs.askText(dialogParent(), messages::arrangementShapePrompt(), QStringLiteral("4x4"));
    if (!shape)
        return false;
    const std::optional<Arrangement> made = ArrangementOfShape(*name, *shape);
    if (!made) {
        m_dialogs.alert(dialogParent(), messages::arrangementShapeRefused(*shape));
        return false;
    }
    m_doc.finishStroke();
    // The name was checked above, so the add's result is not looked at; add appends, so the new
    // arrangement is at count() - 1.
    all.add(*made);
    open(all.count() - 1);
    return true;
}

bool ArrangementsController::rename(int index)
{
    Arrangements& all = m_doc.arrangements();
    if (index < 0 || index >= all.count())
        return false;
    const std::optional<QString> name = m_dialogs.askText(dialogParent(), messages::arrangementNamePrompt(),
                                                          QString::fromStdString(all.at(index).name));
    if (!name)
        return false;
    m_doc.finishStroke();
    // Emptiness and clashes are judged by Arrangements::rename, not here.
    if (!all.rename(index, *name)) {
        m_dialogs.alert(dialogParent(), messages::arrangementNameRefused(*name));
        return false;
    }
    return true;
}

bool ArrangementsController::duplicate(int index)
{
    m_doc.finishStroke();
    // An index out of range makes duplicate() answer -1, which becomes false.
    return m_doc.arrangements().duplicate(index) >= 0;
}

bool ArrangementsController::remove(int index)
{
    if (index < 0 || index >= m_doc.arrangements().count())
        return false;
    // An undo step like any other: Undo brings it back.
    m_doc.finishStroke();
    m_doc.arrangements().remove(index);
    return true;
}

ArrangementWindow* ArrangementsController::open(int index)
{
    if (index < 0 || index >= m_doc.arrangements().count())
        return nullptr;
    const Id id = m_doc.arrangements().idAt(index);
    // Windows are keyed by id, not index, so an arrangement keeps its one window through renames
    // and removals of others.
    ArrangementWindow* window = windowOf(id);
    if (!window) {
        // No parent is given; the window is top-level and owned by the destructor above.
        window = new ArrangementWindow(m_doc, m_state, *this, id);
        m_windows[id] = window;
        if (m_serve)
            m_serve(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

ArrangementWindow* ArrangementsController::arrange(int width, const std::vector<std::int32_t>& tiles)
{
    // The tiles must fill whole rows: width 3 with 6 tiles gives height 2, while width 3 with 7
    // tiles is refused.
    if (width <= 0 || tiles.empty() || tiles.size() % std::size_t(width) != 0)
        return nullptr;
    const int height = int(tiles.size()) / width;
    if (width > kMaxArrangementSide || height > kMaxArrangementSide)
        return nullptr;
    Arrangements& all = m_doc.arrangements();
    // The name is "Tiles " and the first tile in the document's number style; when taken, freeName
    // adds a number after it.
    const QString name = all.freeName(
        tr("Tiles %1").arg(QString::fromStdString(FormatTileNumber(tiles.front(), m_doc.viewOptions().numberStyle()))));
    Arrangement made = MakeFreeArrangement(name.toStdString(), width, height);
    // Cell i takes tile i, so the cells run row by row as the tiles do.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        made.cells[i].tile = tiles[i];
    m_doc.finishStroke();
    all.add(made);
    return open(all.count() - 1);
}

ArrangementWindow* ArrangementsController::windowOf(Id id) const
{
    const auto found = m_windows.find(id);
    // A window that was destroyed reads as null through its QPointer.
    return found == m_windows.end() ? nullptr : found->second.data();
}

// --- files -----------------------------------------------------------------------

QString ArrangementsController::suggested(Id id, const QString& extension) const
{
    // The suggestion lies in the document's directory and is named after the arrangement; callers
    // have already checked the id exists.
    const QFileInfo beside(m_doc.suggestedPath());
    return beside.dir().filePath(QString::fromStdString(m_doc.arrangements().at(indexOf(id)).name) + extension);
}

namespace {

// Packs each of the four values of every palette set as 0xRRGGBB, red in the high byte, for the
// image code.
SetDisplayColours setColours(const TileDocument& document)
{
    SetDisplayColours colours{};
    const PaletteSettings& palette = document.palette();
    for (int set = 0; set < kPaletteSetCount; ++set) {
        const auto rgb = SetColours(palette.sets, set, palette.master);
        for (int v = 0; v < 4; ++v)
            colours[std::size_t(set)][std::size_t(v)] = std::uint32_t(rgb[v].r) << 16 | rgb[v].g << 8 | rgb[v].b;
    }
    return colours;
}

} // namespace

bool ArrangementsController::exportPng(Id id)
{
    if (indexOf(id) < 0)
        return false;
    const QString path = m_dialogs.saveImage(dialogParent(), suggested(id, QStringLiteral(".png")));
    if (path.isEmpty())
        return false;
    const Result<QByteArray> png
        = EncodeArrangementPng(m_doc.arrangements().at(indexOf(id)), m_doc.core().bank(), setColours(m_doc));
    // A failed encode is reported through the same alert as a failed write.
    const Status status = png ? WriteWholeFile(path, png.value) : png.status;
    if (!status) {
        m_dialogs.alert(dialogParent(), messages::arrangementFileNotWritten(displayFileNameOf(path),
                                                                            messages::imageWriteProblem(status)));
        return false;
    }
    return true;
}

bool ArrangementsController::importPng(Id id)
{
    if (indexOf(id) < 0)
        return false;
    const QString path = m_dialogs.openImage(dialogParent());
    if (path.isEmpty())
        return false;
    const QString name = displayFileNameOf(path);
    const Result<QImage> decoded = ReadImageFile(path);
    if (!decoded) {
        m_dialogs.alert(dialogParent(), messages::arrangementFileNotRead(name, messages::problem(decoded.status)));
        return false;
    }
    const QImage& image = decoded.value;
    const Arrangement& arrangement = m_doc.arrangements().at(indexOf(id));
    // The image is matched against the arrangement's cells, the set colours and the bank, and
    // gives back pixels for each tile it covers.
    const Result<ArrangementImport> imported
        = ImportArrangementImage(arrangement, image, setColours(m_doc), m_doc.core().bank());
    if (!imported) {
        m_dialogs.alert(dialogParent(), messages::arrangementPictureWrongSize(imported.status));
        return false;
    }
    const ArrangementImport& read = imported.value;
    TileChanges changes;
    for (const auto& [tile, pixels] : read.tiles) {
        TileBytes tileBytes;
        EncodeCHR(pixels.data(), tileBytes.data());
        // Each imported tile is encoded as CHR bytes; all of them go in as one undo step named
        // below.
        changes.emplace_back(tile, tileBytes);
    }
    m_doc.changeTiles(changes, tr("Import Arrangement"));
    // Approximated colours or conflicting tiles do not stop the import: it is kept, then told, and
    // the result is still true.
    if (read.approximated > 0 || read.conflicts > 0)
        m_dialogs.alert(dialogParent(), messages::arrangementImported(name, read.approximated, read.conflicts));
    return true;
}

bool ArrangementsController::loadNam(Id id)
{
    return loadNametableFile(id, false);
}

bool ArrangementsController::saveNam(Id id)
{
    return saveNametableFile(id, false);
}

bool ArrangementsController::loadAtr(Id id)
{
    return loadNametableFile(id, true);
}

bool ArrangementsController::saveAtr(Id id)
{
    return saveNametableFile(id, true);
}

bool ArrangementsController::loadNametableFile(Id id, bool attributes)
{
    if (indexOf(id) < 0)
        return false;
    const QString path = m_dialogs.openFileOf(dialogParent(), messages::nametableFileTitle(attributes, true),
                                              messages::nametableFileFilter(attributes));
    if (path.isEmpty())
        return false;
    const QString name = displayFileNameOf(path);
    // A file over 1 MiB is not read at all; its size for the message comes from the file system
    // instead.
    const Result<std::vector<std::uint8_t>> read = ReadFileBytes(path, kMaxNametableFileBytes);
    if (!read) {
        if (read.status.code == Status::Code::FileTooLarge) {
            m_dialogs.alert(dialogParent(),
                            messages::nametableFileWrongSize(name, std::size_t(QFileInfo(path).size()), attributes));
            return false;
        }
        m_dialogs.alert(dialogParent(), messages::arrangementFileNotRead(name, messages::problem(read.status)));
        return false;
    }
    const std::vector<std::uint8_t>& bytes = read.value;
    // A copy is loaded into, so a file of the wrong size leaves the arrangement untouched.
    Arrangement after = m_doc.arrangements().at(indexOf(id));
    if (const Status loaded = attributes ? LoadAtr(after, bytes) : LoadNam(after, bytes); !loaded) {
        m_dialogs.alert(dialogParent(), messages::nametableFileWrongSize(name, bytes.size(), attributes));
        return false;
    }
    m_doc.finishStroke();
    // The id is looked up again for the index; change() records nothing when the loaded file
    // matches what is there.
    m_doc.arrangements().change(indexOf(id), after, attributes ? tr("Load Attribute Table") : tr("Load Nametable"));
    return true;
}

bool ArrangementsController::saveNametableFile(Id id, bool attributes)
{
    if (indexOf(id) < 0)
        return false;
    const Arrangement& nametable = m_doc.arrangements().at(indexOf(id));
    // Only nametables can be saved this way; a free arrangement gives false without any dialog.
    if (nametable.kind != ArrangementKind::Nametable)
        return false;
    const QString path
        = m_dialogs.saveFileOf(dialogParent(), messages::nametableFileTitle(attributes, false),
                               suggested(id, attributes ? QStringLiteral(".atr") : QStringLiteral(".nam")),
                               messages::nametableFileFilter(attributes));
    if (path.isEmpty())
        return false;
    std::vector<std::uint8_t> bytes;
    if (attributes) {
        const auto table = PackAttributes(nametable.areaPalettes);
        bytes.assign(table.begin(), table.end());
    } else {
        bytes = SaveNam(nametable, true);
    }
    if (const Status written = WriteFileBytes(path, bytes); !written) {
        m_dialogs.alert(dialogParent(),
                        messages::arrangementFileNotWritten(displayFileNameOf(path), messages::problem(written)));
        return false;
    }
    return true;
}

} // namespace pw
