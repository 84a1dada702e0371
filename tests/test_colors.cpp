/*
 * Drives the running application's colour features through its main window: the NES colour
 * chooser, switching the shown palette set, undoing colour changes, palette files, remembering
 * colours between runs, and the contrast of on-screen marks. Each test starts a fresh run on a
 * 512-tile CHR file that initTestCase writes once. Before that, init removes the preference and
 * palette files and installs the scripted dialogs, so file and colour prompts take their answers
 * from m_dialogs and every alert is recorded there. Swatches and views are read back from the
 * screen at fixed pixel positions. The expected colours are derived from the document's sets and
 * master palette through SetColours and ScreenColor.
 */
#include "app.h"
#include "browsergrid.h"
#include "chrpicker.h"
#include "contrast.h"
#include "editorstate.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "nescolordialog.h"
#include "pickergrid.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTimer>

using namespace pw;
using namespace pw::fixtures;

namespace {

using Bytes = QByteArray;

// Tile t's pixel (x, y) holds (x + y + t) % 4: every value in every tile.
int fixtureValue(int tile, int x, int y)
{
    // For tile 1, pixel (0, 2) holds 3 and pixel (1, 2) holds 0, the values that
    // switchingTheSetRepaints samples along row 2.
    return (x + y + tile) % 4;
}

QByteArray chrFile()
{
    QByteArray bytes;
    // Tiles are numbered from 1, as in the bank, and appended in order, so tile t is encoded at
    // offset 16 * (t - 1) and the 512 tiles make 8192 bytes.
    for (int t = 1; t <= 512; ++t) {
        TilePixels pixels{};
        for (int x = 0; x < kTileSide; ++x)
            for (int y = 0; y < kTileSide; ++y)
                pixels[pixelIndex(x, y)] = fixtureValue(t, x, y);
        std::uint8_t encoded[kTileBytes];
        // Encoding with the codec under test keeps the file consistent with the way the
        // application decodes it.
        EncodeCHR(pixels.data(), encoded);
        bytes.append(reinterpret_cast<const char*>(encoded), kTileBytes);
    }
    return bytes;
}

// Bytes 0, 1, 2, ... wrapping at 256.
QByteArray counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

// NES colour numbers that differ at every offset.
QByteArray numbers(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 5 + 1) & 0x3F);
    return bytes;
}

// Sets whose every colour is one NES number.
PaletteSets uniformSets(std::uint8_t number)
{
    PaletteSets sets;
    // The backdrop and all three colours of every set are set, so every pen of every set shows the
    // same colour.
    sets.backdrop = number;
    for (auto& set : sets.colours)
        set = {number, number, number};
    return sets;
}

Rgb rgbAt(const QImage& image, int x, int y)
{
    // NesRgb turns a grabbed pixel back into the Rgb form that palettes use, so screen pixels can
    // be compared with palette entries.
    return NesRgb(image.pixelColor(x, y));
}

} // namespace

class TestColors : public GuiTest {
    Q_OBJECT

    MainWindow* m_window = nullptr;

    // Valid only between startRun and cleanup, because m_window is null at other times.
    TileDocument& doc() const { return m_window->document(); }
    QString rom() const { return path("tiles.chr"); }

    bool startRun()
    {
        // Closing the windows first makes each run a new start, so the preference and palette
        // files are read again.
        app()->closeWindows();
        if (!app()->start(rom()))
            return false;
        m_window = mainWindow();
        return QTest::qWaitForWindowExposed(m_window);
    }
    QColor swatch(int value) const
    {
        // Swatches are 32 pixels wide, and sampling x = 32 * value + 10 at y = 5 stays inside
        // swatch value, away from its edges and from the pen marker lower down.
        return onScreen(m_window->control(QStringLiteral("ColorPicker"))).pixelColor(32 * value + 10, 5);
    }
    void rightClickSwatch(int value)
    {
        QTest::mouseClick(m_window->control(QStringLiteral("ColorPicker")), Qt::RightButton, {},
                          QPoint(32 * value + 10, 5));
        // The right click opens the colour prompt that the scripted dialogs answer, and settling
        // lets the repaint finish before any swatch is read.
        settle();
    }
    std::array<Rgb, 4> shownColours() const
    {
        // Gives the four colours of the shown set as the document computes them, the reference for
        // the swatches and views.
        return SetColours(doc().paletteSets(), doc().shownSet(), doc().masterPalette());
    }

private slots:
    void initTestCase()
    {
        // The temporary folder holds the CHR file and every file the tests write.
        QVERIFY(m_dir.isValid());
        writeFile(rom(), chrFile());
    }
    void init()
    {
        // The scripted dialogs go in first, so the start of the run below already reports to them.
        installDialogs();
        app()->closeWindows();
        // Removing both files makes every test start with default preferences and default colours.
        QFile::remove(App::prefsPath());
        QFile::remove(App::palettesPath());
        QVERIFY(startRun());
    }
    void cleanup()
    {
        endRun();
        // unwritableFileToldOnce points the preferences at another folder; clearing that here
        // sends later tests back to the default folder.
        App::setPrefsFolder(QString());
        m_window = nullptr;
    }

    // --- the chooser itself -------------------------------------------------------

    void chooserClickChoosesTheCell_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("$00, first") << 0x00;
        QTest::newRow("$0F, end of the first row") << 0x0F;
        QTest::newRow("$2A") << 0x2A;
        QTest::newRow("$2D, the current one") << 0x2D;
        QTest::newRow("$3F, last") << 0x3F;
    }
    void chooserClickChoosesTheCell()
    {
        QFETCH(int, number);
        // The chooser opens on $2D, and a left click on any cell accepts that cell's number, the
        // current one included.
        NesColorDialog dialog(QStringLiteral("Color"), DefaultMasterPalette(), 0x2D, m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.grid(), Qt::LeftButton, {}, NesColorGrid::cellRect(number).center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice().kind, NesColorChoice::Kind::Number);
        QCOMPARE(dialog.choice().number, number);
    }

    // 16 x 4 cells, each in its colour with its number drawn in the contrasting
    // colour, and only the current one framed.
    void chooserShowsTheGrid()
    {
        MasterPalette palette = DefaultMasterPalette();
        // $21 becomes magenta and is also the current number, so its fill and its frame are both
        // checked against a changed palette entry.
        palette[0x21] = {255, 0, 255};
        NesColorGrid grid(palette, 0x21, nullptr);
        // The grid is exactly 16 cells by 4, one cell for each NES colour number.
        QCOMPARE(grid.size(), QSize(16 * NesColorGrid::kCellWidth, 4 * NesColorGrid::kCellHeight));
        const QImage image = grid.grab().toImage();
        for (int number = 0; number < kNesColourCount; ++number) {
            const QRect cell = NesColorGrid::cellRect(number);
            // cellAt and cellRect must agree for every number.
            QCOMPARE(NesColorGrid::cellAt(cell.center()), number);
            const Rgb fill = palette[number];
            const Rgb mark = ContrastingColour(fill);
            // The label's strokes, antialiased: some of its pixels stand out from the fill.
            int labelPixels = 0;
            // The 5-pixel inset keeps the frame and the edge of the cell out of the count.
            for (int x = cell.left() + 5; x <= cell.right() - 5; ++x)
                for (int y = cell.top() + 5; y <= cell.bottom() - 5; ++y)
                    labelPixels += contrast::ratio(rgbAt(image, x, y), fill) >= 3;
            QVERIFY2(labelPixels >= 10, qPrintable(QString::number(number, 16)));
            // The frame is drawn in the contrasting colour two pixels inside the cell, and only
            // $21 may have one.
            const bool framed = rgbAt(image, cell.left() + 2, cell.top() + 2) == mark;
            QCOMPARE(framed, number == 0x21);
            // The corner of the cell keeps the fill colour, whether the cell is framed or not.
            QCOMPARE(rgbAt(image, cell.left(), cell.top()), fill);
        }
    }

    void chooserKeyboard()
    {
        NesColorDialog dialog(QStringLiteral("Color"), DefaultMasterPalette(), 0x10, m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Starting from $10 at row 1, column 0, the net move is one column right and down to the
        // last row, so the choice is $10 + 1 + 16 + 16 = $31.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(dialog.grid(), key); // the last Down would leave the grid: it stays on row 3
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice().number, 0x10 + 1 + 16 + 16);
    }

    // "Other Color…" asks the free chooser for the current number's colour; a
    // cancelled free chooser leaves the NES chooser open.
    void chooserOtherColor()
    {
        MasterPalette palette = DefaultMasterPalette();
        NesColorDialog dialog(QStringLiteral("Color"), palette, 0x2A, m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // No colour answer is scripted yet, so the free chooser is cancelled.
        QTest::mouseClick(dialog.otherButton(), Qt::LeftButton);
        // The free chooser gets a prompt that names the current number and is preset to that
        // number's screen colour.
        QCOMPARE(m_dialogs->colorPrompts, QStringList{"Select a color for $2A"});
        QCOMPARE(m_dialogs->colorPresets, QList<QColor>{ScreenColor(palette[0x2A])});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.choice().kind, NesColorChoice::Kind::Cancelled);

        // With an answer ready, the second click accepts the NES chooser with an Other choice that
        // carries the answered colour.
        m_dialogs->colorAnswers = {QColor(12, 34, 56)};
        QTest::mouseClick(dialog.otherButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice().kind, NesColorChoice::Kind::Other);
        QCOMPARE(dialog.choice().other, QColor(12, 34, 56));
    }

    // The real dialog, opened by a right click on a swatch: a click on a cell
    // gives the swatch that number and its colour.
    void swatchThroughTheRealChooser()
    {
        // With no scripted dialogs, the right click opens the real NesColorDialog, which runs
        // modally until something closes it.
        app()->setDialogs(nullptr);
        bool clicked = false;
        // A zero timer fires once the modal dialog's event loop is running, when the dialog is the
        // active modal widget.
        QTimer::singleShot(0, this, [&clicked] {
            auto* dialog = qobject_cast<NesColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTest::mouseClick(dialog->grid(), Qt::LeftButton, {}, NesColorGrid::cellRect(0x16).center());
            clicked = true;
        });
        // A dialog the timer failed to find would block for ever: close it.
        QTimer::singleShot(5000, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        rightClickSwatch(2);
        // The scripted dialogs come back before any check can fail, so cleanup and later tests use
        // them again.
        app()->setDialogs(m_dialogs);
        QVERIFY(clicked);
        // Swatch 2 takes $16, and both the document's colours and the painted swatch take that
        // number's default screen colour.
        QCOMPARE(doc().shownNumbers()[2], std::uint8_t(0x16));
        QCOMPARE(m_window->document().colors()[2], ScreenColor(DefaultMasterPalette()[0x16]));
        QCOMPARE(swatch(2), ScreenColor(DefaultMasterPalette()[0x16]));
    }

    // --- the set shown ----------------------------------------------------------

    void switchingTheSetRepaints_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu item") << "menu";
        QTest::newRow("Alt+6 in the main window") << "main";
        QTest::newRow("Alt+6 in the browser") << "browser";
    }
    void switchingTheSetRepaints()
    {
        QFETCH(QString, how);
        const Palette before = m_window->document().colors();
        if (how == "menu") {
            m_window->action(ActionId::ViewPalette6)->trigger();
        } else {
            // Alt+6 must work in the main window and in the tile browser alike, so the target is
            // made the active window first.
            QWidget* target = how == "main" ? static_cast<QWidget*>(m_window) : chrPicker();
            QApplication::setActiveWindow(target);
            QVERIFY(QTest::qWaitForWindowActive(target));
            QTest::keyClick(target, Qt::Key_6, Qt::AltModifier);
        }
        settle();
        // Set numbers count from 0, so the sixth set, Palette6, is set 5.
        QCOMPARE(doc().shownSet(), 5);
        QVERIFY(m_window->action(ActionId::ViewPalette6)->isChecked());
        QVERIFY(!m_window->action(ActionId::ViewPalette1)->isChecked());
        const auto colours = shownColours();
        for (int value = 0; value < 4; ++value) {
            QCOMPARE(m_window->document().colors()[value], ScreenColor(colours[value]));
            QCOMPARE(swatch(value), ScreenColor(colours[value]));
        }
        QVERIFY(m_window->document().colors() != before);
        // Box 0 holds tile 1, whose pixel (x, y) has value (x + y + 1) % 4.
        const QImage edit = onScreen(m_window->control("ULEdit"));
        // The editor draws each pixel 16 screen pixels wide and the preview draws it 2 wide, so
        // row 2 is sampled at y = 40 and y = 4; the browser uses 4 per pixel after its inset.
        const QImage preview = onScreen(m_window->control("ULPreview"));
        const QRect cell = chrPicker()->grid()->cellRect(1);
        const QImage browser = onScreen(chrPicker()->grid());
        for (int x = 0; x < 8; ++x) {
            // Along row 2 of tile 1, x = 0 holds value 3, x = 1 holds value 0, and so on.
            const QColor expected = m_window->document().colors()[fixtureValue(1, x, 2)];
            QCOMPARE(edit.pixelColor(16 * x + 8, 2 * 16 + 8), expected);
            QCOMPARE(preview.pixelColor(2 * x, 2 * 2), expected);
            QCOMPARE(browser.pixelColor(cell.left() + grid::kPictureInset + 4 * x + 1, cell.top() + 4 * 2 + 1),
                     expected);
        }

        // A way of looking, as the grid is: no undo step.
        QCOMPARE(doc().undoStack()->count(), 0);
        QVERIFY(!m_window->action(ActionId::EditUndo)->isEnabled());
        // Switching sets does not mark the document as modified either.
        QVERIFY(!doc().isModified());
    }

    // Regression: browsing the sets after a colour change pushed steps, so
    // Undo took back the set choices before the change itself.
    void undoAfterBrowsingSetsUndoesTheColour()
    {
        // Swatch 1 is given $05 through a scripted answer and then two sets are browsed; only the
        // colour change may be on the stack.
        m_dialogs->nesColorAnswers = {NesColorChoice::ofNumber(0x05)};
        rightClickSwatch(1);
        m_window->action(ActionId::ViewPalette3)->trigger();
        m_window->action(ActionId::ViewPalette2)->trigger();
        QCOMPARE(doc().undoStack()->count(), 1);
        const auto changed = doc().paletteSets();
        m_window->document().undo();
        settle();
        QVERIFY(doc().paletteSets() != changed);
        QCOMPARE(doc().shownSet(), 1); // the set looked at stays
        QVERIFY(m_window->action(ActionId::ViewPalette2)->isChecked());
        // Redo brings the change back, and set 1 stays the one shown.
        m_window->document().redo();
        QVERIFY(doc().paletteSets() == changed);
        QCOMPARE(doc().shownSet(), 1);
    }

    // Each kind of colour change is one undo step, leaves the tiles unmodified,
    // and undoes and redoes exactly.
    void colourChangesAreUndoSteps_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("NES number") << "number"
                                    << "&Undo Color";
        QTest::newRow("other color") << "other"
                                     << "&Undo Color";
        QTest::newRow("View > Reset Master Palette") << "reset"
                                                     << "&Undo Master Palette";
        QTest::newRow("master palette file") << "pal"
                                             << "&Undo Master Palette";
        QTest::newRow("set file") << "sets"
                                  << "&Undo Palette Sets";
    }
    void colourChangesAreUndoSteps()
    {
        QFETCH(QString, change);
        QFETCH(QString, undoText);
        PaletteSettings before = doc().palette();
        Palette colorsBefore = m_window->document().colors();
        if (change == "number") {
            m_dialogs->nesColorAnswers = {NesColorChoice::ofNumber(0x05)};
            rightClickSwatch(1);
        } else if (change == "other") {
            m_dialogs->nesColorAnswers = {NesColorChoice::ofOther(QColor(1, 2, 3))};
            rightClickSwatch(1);
        } else if (change == "reset") {
            // The master palette is first replaced with no undo step, so that Reset has something
            // to change while the step count stays at 1.
            PaletteSettings loaded = before;
            for (Rgb& colour : loaded.master) // as from a file loaded in an earlier run
                colour = Rgb{1, 2, 3};
            doc().restorePalette(loaded);
            // The baseline is taken after the restore, so undo must return to the loaded palette
            // and not to the defaults.
            before = doc().palette();
            colorsBefore = m_window->document().colors();
            m_window->action(ActionId::ViewResetMaster)->trigger();
            QVERIFY(doc().masterPalette() == DefaultMasterPalette());
        } else if (change == "pal") {
            writeFile(path("p.pal"), counting(192));
            m_dialogs->openAnswers = {path("p.pal")};
            m_window->action(ActionId::ViewLoadMaster)->trigger();
        } else {
            writeFile(path("p.dat"), numbers(32));
            m_dialogs->openAnswers = {path("p.dat")};
            m_window->action(ActionId::ViewLoadSets)->trigger();
        }
        settle();
        const PaletteSettings after = doc().palette();
        const Palette colorsAfter = m_window->document().colors();
        QVERIFY(after != before);
        QVERIFY(colorsAfter != colorsBefore);
        QCOMPARE(doc().undoStack()->count(), 1);
        // Each kind of change has its own undo text, with & marking the menu mnemonic.
        QCOMPARE(m_window->action(ActionId::EditUndo)->text(), undoText);
        // A colour change is not a tile edit, so the document stays unmodified.
        QVERIFY(!doc().isModified());

        m_window->document().undo();
        QVERIFY(doc().palette() == before);
        QCOMPARE(m_window->document().colors(), colorsBefore);
        m_window->document().redo();
        QVERIFY(doc().palette() == after);
        QCOMPARE(m_window->document().colors(), colorsAfter);
        // None of the five kinds of change may raise an alert.
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // --- palette files ------------------------------------------------------------

    void loadMasterPalette_data()
    {
        QTest::addColumn<int>("size"); // -1: no such file
        QTest::addColumn<QString>("alert");
        // A master palette is 64 colours of 3 bytes each, so 191 bytes and 0 bytes are refused
        // with their size given in the alert.
        QTest::newRow("191 bytes") << 191
                                   << "The palette file \"p.pal\" could not be loaded:\nA palette file holds 64 "
                                      "colours in 192 bytes, but this one has only 191 bytes.";
        QTest::newRow("empty") << 0
                               << "The palette file \"p.pal\" could not be loaded:\nA palette file holds 64 "
                                  "colours in 192 bytes, but this one has only 0 bytes.";
        QTest::newRow("192 bytes") << 192 << "";
        // 1536 bytes holds eight 192-byte palettes, and the counting bytes begin the same way, so
        // the same first and last colours are expected.
        QTest::newRow("1536 bytes, emphasis variants") << 1536 << "";
        // For a missing file only the start of the alert is fixed, and whatever follows comes from
        // the read error.
        QTest::newRow("no such file") << -1 << "The palette file \"p.pal\" could not be read:\n";
    }
    void loadMasterPalette()
    {
        QFETCH(int, size);
        QFETCH(QString, alert);
        if (size >= 0)
            writeFile(path("p.pal"), counting(size));
        else
            QFile::remove(path("p.pal"));
        const PaletteSettings before = doc().palette();
        m_dialogs->openAnswers = {path("p.pal")};
        m_window->action(ActionId::ViewLoadMaster)->trigger();
        settle();
        if (!alert.isEmpty()) {
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts[0].startsWith(alert), qPrintable(m_dialogs->alerts[0]));
            // A refused file changes nothing and adds no undo step.
            QVERIFY(doc().palette() == before);
            QCOMPARE(doc().undoStack()->count(), 0);
            return;
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Colour n is bytes 3n to 3n + 2, so colour 0 is {0, 1, 2} and colour 63 is {189, 190,
        // 191}.
        QCOMPARE(doc().masterPalette()[0], (Rgb{0, 1, 2}));
        QCOMPARE(doc().masterPalette()[63], (Rgb{189, 190, 191}));
        // Swatch 0 shows the new master colour of the shown set's first number.
        QCOMPARE(swatch(0), ScreenColor(doc().masterPalette()[doc().shownNumbers()[0]]));
    }

    // Each palette file item opens its own dialog over the files it reads,
    // and all files besides.
    void paletteFileDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::newRow("master") << "ViewLoadMaster"
                                << "Load Master Palette"
                                << "NES palettes (*.pal)";
        QTest::newRow("load sets") << "ViewLoadSets"
                                   << "Load Palette Sets"
                                   << "Palette sets (*.dat *.pal)";
        QTest::newRow("save sets") << "ViewSaveSets"
                                   << "Save Palette Sets"
                                   << "Palette sets (*.dat *.pal)";
    }
    void paletteFileDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        // No file answer is scripted, so the dialog is cancelled after its title and filter have
        // been recorded.
        commandNamed(item)->trigger(); // cancelled
        QCOMPARE(m_dialogs->fileDialogTitles, QStringList{title});
        QCOMPARE(m_dialogs->fileDialogFilters, QStringList{filter});
        QCOMPARE(m_dialogs->openCount, 0); // not the dialog for ROMs
    }

    // The NES colour chooser names each swatch as Preferences names its key:
    // the first is "Color 1" in both.
    void swatchesNamedAsInPreferences()
    {
        for (int value = 0; value < 4; ++value) {
            // No colour answer is scripted, so each prompt is cancelled and only its title is
            // checked.
            rightClickSwatch(value); // cancelled
            QVERIFY2(m_dialogs->nesColorTitles.last().startsWith(QStringLiteral("Color %1").arg(value + 1)),
                     qPrintable(m_dialogs->nesColorTitles.last()));
        }
    }

    void loadSets_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("alert");
        const QString refused = "The palette set file \"p.dat\" could not be loaded:\n";
        Bytes high = numbers(32);
        // Offset 9 is set to $40, one past the last NES colour.
        high[9] = char(0x40);
        QTest::newRow("32 bytes") << numbers(32) << "";
        QTest::newRow("16 bytes, background only") << numbers(16) << "";
        QTest::newRow("33 bytes") << numbers(33)
                                  << refused
                                         + "A palette set file has 32 bytes (or 16 for the background alone), "
                                           "but this one has 33 bytes.";
        // Only the start of the alert is fixed, so it may go on to give the file's size.
        QTest::newRow("large file") << QByteArray(100000, '\x01') << refused + "A palette set file has 32 bytes";
        QTest::newRow("$40") << high
                             << refused + "The byte at offset $09 is $40, which is not an NES colour ($00-$3F).";
        QTest::newRow("empty") << Bytes() << refused + "A palette set file has 32 bytes";
    }
    void loadSets()
    {
        QFETCH(Bytes, bytes);
        QFETCH(QString, alert);
        writeFile(path("p.dat"), bytes);
        // Set 4 is shown before the load, and the load must not change which set is shown.
        m_window->action(ActionId::ViewPalette5)->trigger(); // a sprite set is shown
        const PaletteSettings before = doc().palette();
        m_dialogs->openAnswers = {path("p.dat")};
        m_window->action(ActionId::ViewLoadSets)->trigger();
        settle();
        if (!alert.isEmpty()) {
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts[0].startsWith(alert), qPrintable(m_dialogs->alerts[0]));
            QVERIFY(doc().palette() == before);
            return;
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        for (int set = 0; set < kSetCount; ++set) {
            // Byte 0 is the backdrop that every set shares, and set s takes bytes 4s + 1 to 4s +
            // 3. A 16-byte file therefore covers only sets 0-3, and the later sets keep their
            // earlier colours under the new backdrop.
            const auto expected
                = 4 * set < bytes.size()
                      ? std::array<std::uint8_t, 4>{std::uint8_t(bytes[0]), std::uint8_t(bytes[4 * set + 1]),
                                                    std::uint8_t(bytes[4 * set + 2]), std::uint8_t(bytes[4 * set + 3])}
                      : std::array<std::uint8_t, 4>{std::uint8_t(bytes[0]), before.sets.set(set)[1],
                                                    before.sets.set(set)[2], before.sets.set(set)[3]};
            QVERIFY2(doc().paletteSets().set(set) == expected, qPrintable(QString("set %1").arg(set)));
        }
        QCOMPARE(doc().shownSet(), 4);
        // Swatch 1 shows the new second colour of set 4.
        QCOMPARE(swatch(1), ScreenColor(shownColours()[1]));
    }

    void saveSets()
    {
        PaletteSets sets;
        std::vector<std::uint8_t> raw(32);
        // Masking with 0x3F keeps every byte a valid NES number, so ParseSets accepts them all.
        for (int i = 0; i < 32; ++i)
            raw[i] = std::uint8_t((i * 7) & 0x3F);
        QVERIFY(ParseSets(raw, sets));
        doc().setPaletteSets(sets);
        m_dialogs->saveAnswers = {path("out.dat")};
        m_window->action(ActionId::ViewSaveSets)->trigger();
        // The suggested name is the ROM's base name, tiles, with -palettes.dat appended, in the
        // ROM's folder.
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{QDir(m_dir.path()).filePath("tiles-palettes.dat")});
        const std::vector<std::uint8_t> formatted = FormatSets(sets);
        // The written file is exactly the 32 bytes that FormatSets gives.
        QCOMPARE(readFile(path("out.dat")), QByteArray(reinterpret_cast<const char*>(formatted.data()), 32));

        // Loaded back after a change, the file gives the same sets.
        doc().setPaletteSets(PaletteSets::defaults());
        // The defaults were set first, so the load has to restore the saved sets for this check to
        // pass.
        m_dialogs->openAnswers = {path("out.dat")};
        m_window->action(ActionId::ViewLoadSets)->trigger();
        QVERIFY(doc().paletteSets() == sets);

        // A place that cannot be written is told, and nothing is left there.
        m_dialogs->saveAnswers = {path("missing/out.dat")};
        // The folder named missing does not exist, so this save fails.
        m_window->action(ActionId::ViewSaveSets)->trigger();
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].startsWith("The palette sets could not be saved to \"out.dat\""),
                 qPrintable(m_dialogs->alerts[0]));
        // Either the folder was never created or it was left empty.
        QVERIFY(!QDir(path("missing")).exists() || QDir(path("missing")).isEmpty());
    }

    // --- remembered between runs ----------------------------------------------------

    void restartKeepsTheChoice()
    {
        QVERIFY(!QFile::exists(App::palettesPath())); // nothing written until something changes
        // The preferences file's bytes before any colour change, kept to show below that colour
        // changes leave it untouched.
        const QByteArray prefs = readFile(App::prefsPath());
        writeFile(path("p.pal"), counting(192));
        m_dialogs->openAnswers = {path("p.pal")};
        m_window->action(ActionId::ViewLoadMaster)->trigger();
        m_window->action(ActionId::ViewPalette7)->trigger();
        m_dialogs->nesColorAnswers = {NesColorChoice::ofNumber(0x3A)};
        rightClickSwatch(2);
        const PaletteSettings chosen = doc().palette();
        const Palette colors = m_window->document().colors();
        QCOMPARE(chosen.shownSet, 6);
        // The palettes file sits in the same folder as the preferences file.
        QCOMPARE(QFileInfo(App::palettesPath()).absolutePath(), QFileInfo(App::prefsPath()).absolutePath());
        QCOMPARE(readFile(App::prefsPath()), prefs); // the preferences file keeps its five lines

        // startRun closes the window and starts again, reading the palettes file written above.
        QVERIFY(startRun());
        QVERIFY(doc().palette() == chosen);
        QCOMPARE(m_window->document().colors(), colors);
        QCOMPARE(swatch(2), colors[2]);
        QVERIFY(m_window->action(ActionId::ViewPalette7)->isChecked());
        QCOMPARE(doc().undoStack()->count(), 0); // what was remembered is no step to undo
        QVERIFY(m_dialogs->alerts.isEmpty());

        // Undoing back to the defaults is remembered too.
        doc().showSet(0);
        QVERIFY(startRun());
        // The set shown before this restart was 6, so a 0 here can only come from the file.
        QCOMPARE(doc().shownSet(), 0);
    }

    void damagedFileFallsBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("damaged text") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("a folder in its place") << "folder";
    }
    void damagedFileFallsBack()
    {
        QFETCH(QString, kind);
        // A folder standing where the palettes file should be cannot be read as a file.
        if (kind == "folder")
            QVERIFY(QDir().mkpath(App::palettesPath()));
        else
            writeFile(App::palettesPath(), kind == "text" ? QByteArray("pixelwren-palettes 1\nmaster 00\n") : "");
        QVERIFY(startRun());
        // Each kind of failure leaves the default settings and the default colours, with exactly
        // one alert.
        QVERIFY(doc().palette() == PaletteSettings{});
        QCOMPARE(m_window->document().colors(), DefaultColors());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].startsWith("The colors of the last run could not be read from"),
                 qPrintable(m_dialogs->alerts[0]));
        if (kind == "text")
            QVERIFY2(m_dialogs->alerts[0].contains("damaged at line 2"), qPrintable(m_dialogs->alerts[0]));
        if (kind == "folder") {
            // The folder is removed here because init removes the palettes path with
            // QFile::remove, which does not remove a folder.
            QDir(App::palettesPath()).removeRecursively();
            return;
        }
        // The next change replaces the damaged file with a good one.
        doc().showSet(3);
        // The file is read back with the parser the application uses, and it must now hold set 3.
        const Result<PaletteSettings> read = ParsePaletteSettings(readFile(App::palettesPath()).toStdString());
        QVERIFY(read);
        QCOMPARE(read.value.shownSet, 3);
    }

    // A folder that cannot be created is told once, however many changes follow.
    void unwritableFileToldOnce()
    {
        // A file named blocker makes it impossible to create blocker/config as a folder.
        writeFile(path("blocker"), "x");
        App::setPrefsFolder(path("blocker/config"));
        QVERIFY(startRun());
        // The alerts that the preferences raise about themselves are counted first, so only the
        // palette alert is measured.
        const int told = int(m_dialogs->alerts.size()); // the preferences' own problem
        doc().showSet(1);
        doc().showSet(2);
        // Two changes raise only one alert.
        QCOMPARE(m_dialogs->alerts.size(), told + 1);
        QVERIFY2(m_dialogs->alerts.last().startsWith("The colors could not be remembered in"),
                 qPrintable(m_dialogs->alerts.last()));
        QCOMPARE(doc().shownSet(), 2); // they apply all the same
    }

    // --- visible marks ---------------------------------------------------------------

    void marksContrast_data()
    {
        QTest::addColumn<int>("uniform"); // the NES number of every colour; -1: the default sets
        QTest::newRow("default set") << -1;
        QTest::newRow("all black") << 0x0F;
        QTest::newRow("all white") << 0x30;
    }
    // The pen marker shows against the swatch it points into and against the
    // window below it, for every pen.
    void marksContrast()
    {
        QFETCH(int, uniform);
        // Otherwise every pen of every set shows the same NES colour, so all four swatches look
        // alike.
        if (uniform >= 0)
            doc().setPaletteSets(uniformSets(std::uint8_t(uniform)));
        auto* picker = m_window->control("ColorPicker");
        // The picker's background colour is what lies below the swatches.
        const Rgb back = NesRgb(picker->palette().color(picker->backgroundRole()));
        // A contrast ratio of 3 is the bar for a visible mark, the same bar the chooser's labels
        // meet.
        constexpr double kVisible = 3.0;
        for (int pen = 0; pen < 4; ++pen) {
            m_window->state().setPen(pen);
            const QImage image = picker->grab().toImage();
            const Rgb under = NesRgb(m_window->document().colors()[pen]);
            // The marker's pixels in the swatch (rows 16-19) and below it (20-31).
            double inSwatch = 1, belowSwatch = 1;
            // Each pen's 32-pixel column is scanned from row 14 to row 31, and pixels equal to the
            // swatch or to the background are skipped; both maxima start at 1, so a marker with no
            // differing pixels fails.
            for (int x = 32 * pen; x < 32 * pen + 32; ++x)
                for (int y = 14; y < 32; ++y) {
                    const Rgb c = rgbAt(image, x, y);
                    if (y < 20 && c != under)
                        inSwatch = std::max(inSwatch, contrast::ratio(c, under));
                    if (y >= 20 && c != back)
                        belowSwatch = std::max(belowSwatch, contrast::ratio(c, back));
                }
            QVERIFY2(inSwatch >= kVisible, qPrintable(QString("pen %1: %2 in the swatch").arg(pen).arg(inSwatch)));
            QVERIFY2(belowSwatch >= kVisible,
                     qPrintable(QString("pen %1: %2 below the swatch").arg(pen).arg(belowSwatch)));
        }

        // The grid's lines show on every pixel value, and the tile's edges are
        // twice as thick as the lines between pixels.
        m_window->action(ActionId::ViewGrid)->trigger();
        // Box 0 receives stripes() as a paste, so the grid is checked over the painted pixel
        // values.
        m_window->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        settle();
        const QImage edit = onScreen(m_window->control("ULEdit"));
        // (16, 5) lies on the line between pixels 0 and 1, which are each 16 screen pixels wide.
        const Rgb grid = rgbAt(edit, 16, 5);
        // This is the squared distance in RGB, so 150 * 150 asks for a clear difference from each
        // of the shown set's colours.
        const auto distance = [](Rgb a, Rgb b) {
            return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
        };
        for (const QColor& c : m_window->document().colors())
            QVERIFY2(distance(grid, NesRgb(c)) >= 150 * 150, qPrintable(c.name()));
        // x = 0, 1, 127 and 128 are the doubled tile edges and 16 and 112 are single lines between
        // pixels, while 2, 15, 17 and 126 lie inside pixels.
        for (int x : {0, 1, 127, 128, 16, 112})
            QCOMPARE(rgbAt(edit, x, 40), grid);
        for (int x : {2, 15, 17, 126})
            QVERIFY2(rgbAt(edit, x, 40) != grid, qPrintable(QString::number(x)));
        // On all black the grid turns white, and on all white it turns black.
        if (uniform == 0x0F)
            QCOMPARE(grid, (Rgb{255, 255, 255}));
        if (uniform == 0x30)
            QCOMPARE(grid, (Rgb{0, 0, 0}));
    }
};

PW_TEST_MAIN(TestColors)
#include "test_colors.moc"
