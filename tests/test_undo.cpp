#include "app.h"
#include "browsergrid.h"
#include "chrpicker.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "paintlog.h"
#include "pickergrid.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <random>
#include <tuple>

using namespace pw;
using namespace pw::fixtures;

namespace {

constexpr int kTiles = 512;
constexpr int kSteps = 300;
const QString kFileName = QStringLiteral("tiles.chr");

QString prefix(int box)
{
    return QString::fromLatin1(kBoxes[box].prefix);
}

/// Where a tile pixel's square lies on an edit canvas: its centre.
QPoint squareCentre(QPoint pixel)
{
    return {pixel.x() * kEditScale + kEditScale / 2, pixel.y() * kEditScale + kEditScale / 2};
}

std::vector<TilePixels> decodeFile(const QByteArray& bytes)
{
    std::vector<TilePixels> tiles(std::size_t(bytes.size() / kTileBytes));
    for (std::size_t t = 0; t < tiles.size(); ++t)
        DecodeCHR(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + t * kTileBytes, tiles[t].data());
    return tiles;
}

/// What the editor holds at one point of the history.
struct Snapshot {
    std::vector<TilePixels> bank; // tile t at [t - 1]
    std::array<BoxContent, kBoxCount> boxes{};
    bool operator==(const Snapshot&) const = default;
};

/// The editor's rules written out plainly, with the history as a list of
/// whole snapshots: what the document and the window must agree with.
class Model {
public:
    Model(std::vector<TilePixels> file, const std::array<BoxContent, kBoxCount>& boxes) : m_file(std::move(file))
    {
        m_states.push_back({m_file, boxes});
    }

    const Snapshot& now() const { return m_states[m_index]; }
    const Snapshot& first() const { return m_states.front(); }
    const Snapshot& last() const { return m_states.back(); }
    const std::vector<TilePixels>& file() const { return m_file; }
    std::size_t undoable() const { return m_index; }
    std::size_t redoable() const { return m_states.size() - 1 - m_index; }
    QString undoText() const { return m_index > 0 ? m_texts[m_index - 1] : QString(); }
    QString redoText() const { return redoable() > 0 ? m_texts[m_index] : QString(); }

    bool inBank(std::int32_t tile) const { return tile >= 1 && tile <= std::int32_t(m_file.size()); }
    bool uncommitted(int box) const
    {
        const BoxContent& content = now().boxes[box];
        return inBank(content.tile) && content.pixels != now().bank[content.tile - 1];
    }
    bool modified() const
    {
        for (int box = 0; box < kBoxCount; ++box)
            if (uncommitted(box))
                return true;
        return now().bank != m_file;
    }

    // --- the edits: each is a step unless it changes nothing ---------------------
    void pick(int box, std::int32_t tile)
    {
        Snapshot next = now();
        next.boxes[box] = inBank(tile) ? BoxContent{next.bank[tile - 1], tile} : BoxContent{};
        push(std::move(next), QStringLiteral("Pick"));
    }
    void setPixels(int box, const TilePixels& pixels, const QString& text)
    {
        Snapshot next = now();
        next.boxes[box].pixels = pixels;
        push(std::move(next), text);
    }
    void revert(int box)
    {
        if (const std::int32_t tile = now().boxes[box].tile; inBank(tile))
            setPixels(box, now().bank[tile - 1], QStringLiteral("Revert"));
    }
    void commit(int box)
    {
        const BoxContent content = now().boxes[box];
        if (!inBank(content.tile))
            return;
        Snapshot next = now();
        const TilePixels old = next.bank[content.tile - 1];
        next.bank[content.tile - 1] = content.pixels;
        for (int other = 0; other < kBoxCount; ++other)
            if (other != box && next.boxes[other].tile == content.tile && next.boxes[other].pixels == old)
                next.boxes[other].pixels = content.pixels;
        push(std::move(next), QStringLiteral("Save Tile"));
    }
    void undo() { m_index -= m_index > 0; }
    void redo() { m_index += redoable() > 0; }
    void save() { m_file = now().bank; }

private:
    void push(Snapshot next, const QString& text)
    {
        if (next == now())
            return;
        m_states.resize(m_index + 1);
        m_texts.resize(m_index);
        m_states.push_back(std::move(next));
        m_texts.push_back(text);
        ++m_index;
    }

    std::vector<TilePixels> m_file;
    std::vector<Snapshot> m_states;
    std::vector<QString> m_texts; // m_texts[i] names the step from state i to i + 1
    std::size_t m_index = 0;
};

/// Scripted answers, but the windows paint while a question is up, as they do
/// behind a real modal dialog.
class PaintingDialogs : public ScriptedDialogs {
public:
    int question(QWidget* parent, const QString& text) override
    {
        QCoreApplication::processEvents();
        return ScriptedDialogs::question(parent, text);
    }
};

/// The random choices of one seed.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) { }
    /// A number from 0 to n - 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    std::mt19937& engine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

} // namespace

class TestUndo : public GuiTest {
    Q_OBJECT

    MainWindow* m_window = nullptr;
    TileDocument* m_doc = nullptr;
    QByteArray m_opened; // the file's bytes when the run started

    QAction* item(const char* name) const { return commandNamed(QString::fromLatin1(name)); }
    template <class T = QWidget> T* control(const QString& name) const { return m_window->control<T>(name); }
    QByteArray onDisk() const { return readFile(path(kFileName)); }

    std::array<BoxContent, kBoxCount> boxes() const
    {
        std::array<BoxContent, kBoxCount> out;
        for (int box = 0; box < kBoxCount; ++box)
            out[box] = m_doc->box(box);
        return out;
    }
    Model freshModel() const { return Model(decodeFile(m_opened), boxes()); }

    // A click on the swatch of a pixel value: the pen takes it.
    void clickPen(int value)
    {
        QTest::mouseClick(control("ColorPicker"), Qt::LeftButton, {}, QPoint(32 * value + 16, 10));
    }

    // A press on the first pixel, a move to each further one with the button
    // held, and the release, as the window delivers them.
    void mouseStroke(int box, const std::vector<QPoint>& pixels)
    {
        QWidget* canvas = control(prefix(box) + "Edit");
        QTest::mousePress(canvas, Qt::LeftButton, {}, squareCentre(pixels.front()));
        for (std::size_t i = 1; i < pixels.size(); ++i)
            QTest::mouseMove(canvas, squareCentre(pixels[i]));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, squareCentre(pixels.back()));
        settle();
    }

    /// Empty when the bank and the boxes hold what the model holds, else the
    /// first thing that differs.
    QString contentDisagreement(const Model& model) const
    {
        const Snapshot& want = model.now();
        for (std::int32_t t = 1; t <= kTiles; ++t)
            if (m_doc->core().tile(t) != want.bank[t - 1])
                return QStringLiteral("bank tile %1 differs").arg(t);
        for (int box = 0; box < kBoxCount; ++box) {
            if (m_doc->box(box).tile != want.boxes[box].tile)
                return QStringLiteral("box %1 holds tile %2, expected %3")
                    .arg(box)
                    .arg(m_doc->box(box).tile)
                    .arg(want.boxes[box].tile);
            if (m_doc->box(box).pixels != want.boxes[box].pixels)
                return QStringLiteral("box %1's pixels differ").arg(box);
        }
        return {};
    }

    /// The same for what tells the user there is unsaved work: the modified
    /// state, the title and the boxes' captions.
    QString markDisagreement(const Model& model) const
    {
        if (m_doc->isModified() != model.modified())
            return QStringLiteral("the document says modified = %1").arg(m_doc->isModified());
        if (m_window->isWindowModified() != model.modified())
            return QStringLiteral("the window says modified = %1").arg(m_window->isWindowModified());
        if (m_window->windowTitle() != kFileName + QStringLiteral("[*] \u2014 Pixelwren"))
            return QStringLiteral("title \"%1\"").arg(m_window->windowTitle());
        for (int box = 0; box < kBoxCount; ++box) {
            QString caption = QString::fromLatin1(kBoxes[box].place) + QLatin1Char(':');
            if (const std::int32_t tile = model.now().boxes[box].tile; tile != 0)
                caption += QStringLiteral(" #%1").arg(tile);
            if (model.uncommitted(box))
                caption += QLatin1Char('*');
            const QString shown = control<QGroupBox>(prefix(box) + "Buttons")->title();
            if (shown != caption)
                return QStringLiteral("box %1's caption is \"%2\", expected \"%3\"").arg(box).arg(shown, caption);
        }
        return {};
    }

    /// The same for the Undo and Redo items and the steps behind them.
    QString historyDisagreement(const Model& model) const
    {
        const QString undo = model.undoable() ? QStringLiteral("&Undo ") + model.undoText() : QStringLiteral("&Undo");
        const QString redo = model.redoable() ? QStringLiteral("&Redo ") + model.redoText() : QStringLiteral("&Redo");
        for (const auto& [action, text, enabled] : {std::tuple(item("EditUndo"), undo, model.undoable() > 0),
                                                    std::tuple(item("EditRedo"), redo, model.redoable() > 0)})
            if (action->isEnabled() != enabled || action->text() != text)
                return QStringLiteral("item \"%1\" (enabled %2), expected \"%3\"")
                    .arg(action->text())
                    .arg(action->isEnabled())
                    .arg(text);
        if (m_doc->undoStack()->index() != int(model.undoable()))
            return QStringLiteral("%1 steps to undo, expected %2")
                .arg(m_doc->undoStack()->index())
                .arg(model.undoable());
        return {};
    }

    /// Empty when the document and the window agree with the model.
    QString disagreement(const Model& model) const
    {
        for (const QString& wrong : {contentDisagreement(model), markDisagreement(model), historyDisagreement(model)})
            if (!wrong.isEmpty())
                return wrong;
        return {};
    }

    // --- random steps, each done to the editor and to the model alike ----------------

    QString strokeThroughDocument(Dice& dice, Model& model, int box)
    {
        TilePixels pixels = model.now().boxes[box].pixels;
        m_doc->beginStroke(box);
        for (int n = 1 + dice.below(5); n > 0; --n) {
            const int x = dice.below(kTileSide), y = dice.below(kTileSide), value = dice.below(4);
            m_doc->strokePixel(box, x, y, value);
            pixels[pixelIndex(x, y)] = value;
        }
        m_doc->finishStroke();
        model.setPixels(box, pixels, QStringLiteral("Paint"));
        return QStringLiteral("stroke in box %1").arg(box);
    }

    QString strokeWithMouse(Dice& dice, Model& model, int box)
    {
        // A walk between neighbouring pixels, so that the joins add no pixel of their own.
        const int pen = dice.below(4);
        clickPen(pen);
        std::vector<QPoint> walk{{dice.below(kTileSide), dice.below(kTileSide)}};
        for (int n = dice.below(5); n > 0; --n) {
            const QPoint step(dice.below(3) - 1, dice.below(3) - 1);
            walk.push_back({std::clamp(walk.back().x() + step.x(), 0, kTileSide - 1),
                            std::clamp(walk.back().y() + step.y(), 0, kTileSide - 1)});
        }
        mouseStroke(box, walk);
        TilePixels pixels = model.now().boxes[box].pixels;
        for (const QPoint& p : walk)
            pixels[pixelIndex(p.x(), p.y())] = pen;
        model.setPixels(box, pixels, QStringLiteral("Paint"));
        return QStringLiteral("mouse stroke in box %1").arg(box);
    }

    QString pick(Dice& dice, Model& model, int box)
    {
        if (dice.below(3) == 0) {
            // A click in the browser's first row: the tile goes into the next box.
            const std::int32_t tile = 1 + dice.below(grid::kColumns);
            const int next = m_window->state().nextBox();
            QTest::mouseClick(chrPicker()->grid(), Qt::LeftButton, {}, chrPicker()->grid()->cellRect(tile).center());
            model.pick(next, tile);
            return QStringLiteral("click on tile %1 for box %2").arg(tile).arg(next);
        }
        // Mostly a few tiles, so that boxes often share one; now and then a
        // tile outside the bank.
        const int choice = dice.below(20);
        std::int32_t tile = 1 + dice.below(kTiles);
        if (choice == 0)
            tile = dice.below(2) ? 0 : kTiles + 1;
        else if (choice < 16)
            tile = 1 + dice.below(6);
        m_window->document().pickTile(box, tile);
        model.pick(box, tile);
        return QStringLiteral("pick of tile %1 into box %2").arg(tile).arg(box);
    }

    QString paste(Dice& dice, Model& model, int box)
    {
        // New pixels, the tile's own (which commits nothing but ends the box's
        // edits), or what the box holds already (no step).
        const int choice = dice.below(3);
        const std::int32_t tile = model.now().boxes[box].tile;
        TilePixels pixels = model.now().boxes[box].pixels;
        if (choice == 0)
            for (std::int32_t& value : pixels)
                value = dice.below(4);
        else if (choice == 1 && model.inBank(tile))
            pixels = model.now().bank[tile - 1];
        m_window->document().setBoxPixels(box, pixels, QStringLiteral("Paste"));
        model.setPixels(box, pixels, QStringLiteral("Paste"));
        return QStringLiteral("paste into box %1").arg(box);
    }

    /// One random edit, undo, redo or save; answers what it was, for the
    /// failure message.
    QString randomStep(Dice& dice, Model& model)
    {
        enum Kind { DocumentStroke, MouseStroke, Pick, Commit, Revert, Paste, Undo, Redo, Save };
        std::discrete_distribution<int> kinds({3, 3, 3, 3, 1, 2, 4, 2, 1});
        const int box = dice.below(kBoxCount);
        const bool byWindow = dice.below(2) == 0;
        switch (kinds(dice.engine())) {
        case DocumentStroke: return strokeThroughDocument(dice, model, box);
        case MouseStroke: return strokeWithMouse(dice, model, box);
        case Pick: return pick(dice, model, box);
        case Paste: return paste(dice, model, box);
        case Commit:
            byWindow ? QTest::mouseClick(control(prefix(box) + "Save"), Qt::LeftButton) : m_doc->commitBox(box);
            model.commit(box);
            return QStringLiteral("commit of box %1").arg(box);
        case Revert:
            QTest::mouseClick(control(prefix(box) + "Revert"), Qt::LeftButton);
            model.revert(box);
            return QStringLiteral("revert of box %1").arg(box);
        case Undo:
            byWindow ? item("EditUndo")->trigger() : m_doc->undo();
            model.undo();
            return QStringLiteral("undo");
        case Redo:
            byWindow ? item("EditRedo")->trigger() : m_doc->redo();
            model.redo();
            return QStringLiteral("redo");
        case Save:
            item("FileSave")->trigger();
            waitForSave();
            model.save();
            return QStringLiteral("save");
        }
        return {};
    }

    QByteArray encodedBank(const std::vector<TilePixels>& bank) const
    {
        QByteArray bytes(int(bank.size()) * kTileBytes, '\0');
        for (std::size_t t = 0; t < bank.size(); ++t)
            EncodeCHR(bank[t].data(), reinterpret_cast<std::uint8_t*>(bytes.data()) + t * kTileBytes);
        return bytes;
    }

    void startWith(const QByteArray& bytes)
    {
        writeFile(path(kFileName), bytes);
        m_opened = bytes;
        app()->closeWindows();
        QFile::remove(App::prefsPath());
        QVERIFY(app()->start(path(kFileName)));
        m_window = mainWindow();
        m_doc = &m_window->document();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(QTest::qWaitForWindowExposed(chrPicker()));
        settle();
    }

    // A box's tile with one pixel changed: an edit that is sure to change something.
    TilePixels changedPixels(int box) const
    {
        TilePixels pixels = m_doc->box(box).pixels;
        pixels[pixelIndex(2, 5)] = (pixels[pixelIndex(2, 5)] + 1) & 3;
        return pixels;
    }

private slots:
    void init()
    {
        installDialogs();
        startWith(pattern(kTiles * kTileBytes));
    }
    void cleanup()
    {
        endRun();
        m_window = nullptr;
        m_doc = nullptr;
    }

    // --- the history against a model ------------------------------------------------

    void randomEditsAgreeWithTheModel_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 7u, 2026u, 31337u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomEditsAgreeWithTheModel()
    {
        QFETCH(unsigned, seed);
        Dice dice(seed);
        Model model = freshModel();
        QVERIFY2(disagreement(model).isEmpty(), qPrintable(disagreement(model)));

        for (int step = 1; step <= kSteps; ++step) {
            const QString what = randomStep(dice, model);
            const QString wrong = disagreement(model);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(what, wrong)));
        }
        // Only Save writes the file.
        QCOMPARE(onDisk(), encodedBank(model.file()));

        // Undoing everything brings back the file as opened, and redoing it all the end.
        while (m_doc->undoStack()->canUndo()) {
            m_doc->undo();
            model.undo();
        }
        QVERIFY2(disagreement(model).isEmpty(), qPrintable(disagreement(model)));
        QVERIFY(model.now() == model.first());
        QVERIFY(regionBytes(m_doc->core().bank()) == std::vector<std::uint8_t>(m_opened.begin(), m_opened.end()));
        while (m_doc->undoStack()->canRedo()) {
            m_doc->redo();
            model.redo();
        }
        QVERIFY2(disagreement(model).isEmpty(), qPrintable(disagreement(model)));
        QVERIFY(model.now() == model.last());
        QCOMPARE(onDisk(), encodedBank(model.file()));
    }

    // --- the Undo and Redo items ------------------------------------------------------

    void itemsNameTheStep_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("name");
        QTest::newRow("stroke") << "stroke"
                                << "Paint";
        QTest::newRow("paste") << "paste"
                               << "Paste";
        QTest::newRow("pick") << "pick"
                              << "Pick";
        QTest::newRow("commit") << "commit"
                                << "Save Tile";
        QTest::newRow("revert") << "revert"
                                << "Revert";
    }
    void itemsNameTheStep()
    {
        QFETCH(QString, edit);
        QFETCH(QString, name);
        QAction* undo = item("EditUndo");
        QAction* redo = item("EditRedo");
        if (edit == "commit" || edit == "revert") {
            m_window->document().setBoxPixels(1, changedPixels(1), QStringLiteral("Paste"));
            m_doc->undoStack()->clear(); // the paste is not what this row is about
        }
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(redo->text(), QStringLiteral("&Redo"));

        if (edit == "stroke") {
            clickPen((m_doc->box(1).pixels[pixelIndex(0, 0)] + 1) & 3);
            mouseStroke(1, {{0, 0}});
        } else if (edit == "paste") {
            m_window->document().setBoxPixels(1, changedPixels(1), QStringLiteral("Paste"));
        } else if (edit == "pick") {
            m_window->document().pickTile(1, 40);
        } else if (edit == "commit") {
            QTest::mouseClick(control("URSave"), Qt::LeftButton);
        } else {
            QTest::mouseClick(control("URRevert"), Qt::LeftButton);
        }
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->text(), "&Undo " + name);

        undo->trigger();
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(redo->text(), "&Redo " + name);
    }

    void shortcutsTriggerTheItems_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("undoes");
        QTest::newRow("Ctrl+Z") << QKeySequence(QStringLiteral("Ctrl+Z")) << true;
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(QStringLiteral("Ctrl+Shift+Z")) << false;
        QTest::newRow("Ctrl+Y") << QKeySequence(QStringLiteral("Ctrl+Y")) << false;
    }
    void shortcutsTriggerTheItems()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, undoes);
        // Two pastes, one of them undone: a step each way to take.
        const TilePixels original = m_doc->box(0).pixels, first = filled(1), second = filled(2);
        m_window->document().setBoxPixels(0, first, QStringLiteral("Paste"));
        m_window->document().setBoxPixels(0, second, QStringLiteral("Paste"));
        m_doc->undo();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        QTest::keySequence(m_window, keys);
        settle();
        QCOMPARE(m_doc->box(0).pixels, undoes ? original : second);
    }

    void strokeFromPressToReleaseIsOneStep()
    {
        const TilePixels before = m_doc->box(2).pixels;
        clickPen(3);
        const std::vector<QPoint> walk{{1, 1}, {2, 1}, {3, 2}, {3, 3}, {4, 4}, {5, 4}};
        mouseStroke(2, walk);
        TilePixels painted = before;
        for (const QPoint& p : walk)
            painted[pixelIndex(p.x(), p.y())] = 3;
        QCOMPARE(m_doc->box(2).pixels, painted);
        QCOMPARE(m_doc->undoStack()->count(), 1);

        item("EditUndo")->trigger();
        QCOMPARE(m_doc->box(2).pixels, before);
        QVERIFY(!item("EditUndo")->isEnabled());
        item("EditRedo")->trigger();
        QCOMPARE(m_doc->box(2).pixels, painted);
    }

    void nextBoxChangeIsNoStep()
    {
        m_window->document().setBoxPixels(0, changedPixels(0), QStringLiteral("Paste"));
        QCOMPARE(m_window->state().nextBox(), 0);
        QTest::mouseClick(control("LoadInto"), Qt::LeftButton, {}, QPoint(24, 24));
        QCOMPARE(m_window->state().nextBox(), 3);
        QCOMPARE(m_doc->undoStack()->count(), 1);
        QCOMPARE(item("EditUndo")->text(), QStringLiteral("&Undo Paste"));
        item("EditUndo")->trigger();
        QCOMPARE(m_window->state().nextBox(), 3);
        QVERIFY(!item("EditUndo")->isEnabled());
    }

    void undoNeverWritesTheFile()
    {
        const TilePixels original = m_doc->box(0).pixels;
        const TilePixels edited = changedPixels(0);
        m_window->document().setBoxPixels(0, edited, QStringLiteral("Paste"));
        m_window->document().commitBox(0);
        item("FileSave")->trigger();
        waitForSave();
        const QByteArray saved = onDisk();
        QCOMPARE(decodeFile(saved)[0], edited);
        QVERIFY(!m_window->isWindowModified());

        // The bank goes back, the file stays as saved, and there is something to save again.
        item("EditUndo")->trigger();
        QCOMPARE(m_doc->core().tile(1), original);
        QCOMPARE(onDisk(), saved);
        QVERIFY(m_doc->isModified());
        QVERIFY(m_window->isWindowModified());

        // Save writes the bank as it is now. The box still holds the pixels
        // whose commit was undone, so the work is not all saved.
        item("FileSave")->trigger();
        waitForSave();
        QCOMPARE(onDisk(), m_opened);
        QVERIFY(!m_doc->core().isModified());
        QCOMPARE(m_doc->box(0).pixels, edited);
        QVERIFY(m_window->isWindowModified());

        // Undo and redo after the save leave the file alone.
        item("EditRedo")->trigger();
        QVERIFY(m_doc->core().isModified());
        item("EditUndo")->trigger();
        item("EditUndo")->trigger();
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(onDisk(), m_opened);
    }

    // Regression: picking the tile a box already showed unedited pushed a step
    // that undid nothing.
    void pickingTheShownTileIsNoStep()
    {
        m_window->document().pickTile(0, 1);
        QCOMPARE(m_doc->undoStack()->count(), 0);
        QVERIFY(!item("EditUndo")->isEnabled());

        // With edits in the box, the same pick drops them: a step.
        m_window->document().setBoxPixels(0, changedPixels(0), QStringLiteral("Paste"));
        m_window->document().pickTile(0, 1);
        QCOMPARE(m_doc->undoStack()->count(), 2);
        QCOMPARE(item("EditUndo")->text(), QStringLiteral("&Undo Pick"));
    }

    // Regression: when another box already held edits, a stroke left its box's
    // caption without the asterisk (and a stroke that painted the tile back, with it).
    void strokeMarksItsCaptionWhileAlreadyModified()
    {
        m_window->document().setBoxPixels(1, changedPixels(1), QStringLiteral("Paste"));
        QVERIFY(m_window->isWindowModified());
        auto* caption = control<QGroupBox>("ULButtons");
        QCOMPARE(caption->title(), QStringLiteral("Upper Left: #1"));

        const int value = m_doc->box(0).pixels[pixelIndex(4, 4)];
        clickPen((value + 1) & 3);
        mouseStroke(0, {{4, 4}});
        QCOMPARE(caption->title(), QStringLiteral("Upper Left: #1*"));
        clickPen(value);
        mouseStroke(0, {{4, 4}});
        QCOMPARE(caption->title(), QStringLiteral("Upper Left: #1"));
    }

    // --- what the browser repaints --------------------------------------------------

    void browserRepaintsOnlyChangedCells_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("scrolledAway");
        QTest::newRow("commit") << "commit" << false;
        QTest::newRow("undo of a commit") << "undo" << false;
        QTest::newRow("redo of a commit") << "redo" << false;
        QTest::newRow("commit, tile out of view") << "commit" << true;
        QTest::newRow("undo, tile out of view") << "undo" << true;
        QTest::newRow("commit of two boxes") << "two commits" << false;
    }
    void browserRepaintsOnlyChangedCells()
    {
        QFETCH(QString, action);
        QFETCH(bool, scrolledAway);
        CHRPicker* picker = chrPicker();
        constexpr std::int32_t kTile = 13, kOtherTile = 30;
        m_window->document().pickTile(0, kTile);
        m_window->document().pickTile(1, kOtherTile);
        m_window->document().setBoxPixels(0, filled(3), QStringLiteral("Paste"));
        m_window->document().setBoxPixels(1, filled(2), QStringLiteral("Paste"));
        if (action != "commit" && action != "two commits")
            m_window->document().commitBox(0);
        if (action == "redo")
            m_doc->undo();
        if (scrolledAway)
            picker->scrollBar()->setValue(picker->scrollBar()->maximum());
        for (int i = 0; i < 3; ++i)
            settle();
        QCOMPARE(picker->grid()->cellRect(kTile).isEmpty(), scrolledAway);

        PaintLog log(picker->grid());
        if (action == "commit") {
            m_window->document().commitBox(0);
        } else if (action == "two commits") {
            m_window->document().commitBox(0);
            m_window->document().commitBox(1);
        } else if (action == "undo") {
            item("EditUndo")->trigger();
        } else {
            item("EditRedo")->trigger();
        }
        settle();
        QRegion expected;
        if (!scrolledAway)
            expected += picker->grid()->cellRect(kTile);
        if (action == "two commits")
            expected += picker->grid()->cellRect(kOtherTile);
        QCOMPARE(log.region, expected);
    }

    void colourChangeRepaintsEveryCell()
    {
        CHRPicker* picker = chrPicker();
        settle();
        PaintLog log(picker->grid());
        m_doc->setColor(2, QColor(200, 40, 40));
        settle();
        QCOMPARE(log.region, QRegion(picker->grid()->rect()));
    }

    // Regression: after Yes to the question about a ROM without CHR banks, the
    // swatches came up black instead of in the default colours.
    void swatchesShowDefaultsAfterTheNoChrQuestion()
    {
        writeFile(path("nochr.nes"), ines(1, 0));
        app()->closeWindows();
        QFile::remove(App::palettesPath()); // colours an earlier test chose are remembered
        delete m_dialogs;
        m_dialogs = new PaintingDialogs;
        app()->setDialogs(m_dialogs);
        m_dialogs->questionAnswers = {Dialogs::Yes};
        QVERIFY(app()->start(path("nochr.nes")));
        QCOMPARE(m_dialogs->questions.size(), 1);
        m_window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        settle();
        // As the screen shows it, not painted afresh: a paint that came too
        // early and was never repeated would leave the black swatches there.
        QWidget* picker = control("ColorPicker");
        const QImage screen = m_window->screen()->grabWindow(m_window->winId()).toImage();
        const QImage swatches = screen.copy(QRect(picker->mapTo(m_window, QPoint()), picker->size()));
        const Palette defaults = DefaultColors();
        for (int value = 0; value < 4; ++value)
            QCOMPARE(swatches.pixelColor(32 * value + 16, 8), defaults[value]);
    }
};

PW_TEST_MAIN(TestUndo)
#include "test_undo.moc"
