/*
 * Checks the main window's layout, painting and behaviour: its fixed size and control positions,
 * the banded group boxes, the four edit boxes and their previews, the next-box selector, the menu
 * bar and its commands, how a run ends, and the button pictures read from the resources folder.
 * Layout tests build a MainWindow directly over an empty TileDocument and ActionRegistry.
 * Behaviour tests go through startWith, which writes a tile file, ends any earlier run, deletes
 * the preferences and starts a run on that file. Tile files hold the values of fixtureValue, so
 * grabbed images can be compared pixel by pixel with the document's colours. cleanup ends the run
 * and clears the resources folder after each test.
 */
#include "actionregistry.h"
#include "app.h"
#include "bandedgroupbox.h"
#include "editorstate.h"
#include "fixtures.h"
#include "fonts.h"
#include "guitest.h"
#include "mainwindow.h"
#include "menubar.h"
#include "pictures.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace pw;
using namespace pw::fixtures;

namespace {

// With the starting palette, value 0 paints kWhite and value 3 paints kBlack, as renderingScales
// checks.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The pixel value of every tile of the fixture files: each tile differs, and
// every value shows up in every tile.
int fixtureValue(int tile, int x, int y)
{
    // For example, tile 1 gives 3 & 3 = 3 at (0, 0) and 4 & 3 = 0 at (1, 0); the mask keeps every
    // value within 0 to 3.
    return (tile * 3 + x + 2 * y + x * y) & 3;
}

// A raw CHR file of `tiles` tiles, each holding the values of fixtureValue().
QByteArray chrFile(int tiles)
{
    QByteArray bytes;
    // Counting from 1 makes the file's first tile hold fixtureValue(1, …), matching the bank,
    // where the first tile is tile 1.
    for (int t = 1; t <= tiles; ++t) {
        TilePixels pixels{};
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                pixels[pixelIndex(x, y)] = fixtureValue(t, x, y);
        std::uint8_t encoded[kTileBytes];
        // Packs the 64 values into kTileBytes bytes of CHR data, which are appended in tile order.
        EncodeCHR(pixels.data(), encoded);
        bytes.append(reinterpret_cast<const char*>(encoded), kTileBytes);
    }
    return bytes;
}

// The pixels of one tile as the bank of the window's document holds them now.
TilePixels bankTile(const MainWindow* w, int tile)
{
    TilePixels pixels{};
    pixels = w->document().core().bank().pixels(tile);
    return pixels;
}

QString prefix(int box)
{
    // The prefix of a box's control names, as in "ULEdit" for box 0.
    return QString::fromLatin1(kBoxes[box].prefix);
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The menu bar's items in display order, separators included, as object names.
QStringList itemNames(const QMenu* menu)
{
    QStringList names;
    // Separators usually carry no object name and show as empty strings.
    for (const QAction* item : menu->actions())
        names << item->objectName();
    return names;
}

} // namespace

class TestMainWindow : public GuiTest {
    Q_OBJECT

    // A run on a file of the given tile count, the main window or null: a raw CHR
    // file for whole banks, else a ROM without CHR banks whose program data is
    // taken as tiles.
    MainWindow* startWith(int tiles)
    {
        // No tiles: an iNES header alone, as an empty file is not opened.
        if (tiles > 0 && tiles % 512 == 0) {
            // Whole banks of 512 tiles are written as a raw CHR file.
            writeFile(path("tiles.chr"), chrFile(tiles));
        } else {
            // Any other count, including 0, follows an iNES header with no banks, and Yes is
            // queued for the PRG question so that data is taken as tiles; ines(0, 0) + chrFile(3)
            // yields 3 tiles.
            writeFile(path("tiles.chr"), ines(0, 0) + chrFile(tiles));
            m_dialogs->questionAnswers = {Dialogs::Yes};
        }
        // Ends the run an earlier step started, so that start can be called again.
        app()->closeWindows();
        QFile::remove(App::prefsPath()); // the grid starts hidden
        if (!app()->start(path("tiles.chr")))
            return nullptr;
        MainWindow* w = mainWindow();
        // Returns null unless the window is on screen, so grabs show what the screen shows.
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }

    // Renders the control of that name, as it is now, into an image.
    static QImage grabbed(MainWindow* w, const QString& name) { return w->control(name)->grab().toImage(); }
    // The 32 x 32 block of the four previews, as the window shows it.
    static QImage composite(MainWindow* w) { return w->centralWidget()->grab(QRect(260, 358, 32, 32)).toImage(); }
    // The colour a widget fills its background with in the given colour group; the tests use it
    // for erased or switched-off areas.
    static QColor background(QWidget* widget, QPalette::ColorGroup group = QPalette::Active)
    {
        return widget->palette().color(group, widget->backgroundRole());
    }

private slots:
    void cleanup()
    {
        endRun();
        // Clears any folder a picture test set, so the next test again has no resources folder.
        setResourcesFolder(QString());
    }

    // --- the window and its controls ------------------------------------------

    void windowIsFixedBelowTheMenuBar()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("tiles.chr[*] \u2014 Pixelwren"));
        QVERIFY(!w->isWindowModified());
        const Qt::WindowFlags flags = w->windowFlags();
        // The title bar offers no close, minimise or maximise button.
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

        // The content area is the 496 x 420 right below the menu bar, and the
        // window cannot be resized.
        QCOMPARE(w->menuWidget(), static_cast<QWidget*>(app()->menuBar()));
        const int barHeight = w->menuWidget()->height();
        QVERIFY(barHeight > 0);
        QCOMPARE(w->centralWidget()->geometry(), QRect(0, barHeight, 496, 420));
        QCOMPARE(w->size(), QSize(496, barHeight + 420));
        // Equal minimum and maximum sizes fix the window, so the resize to 800 × 700 is ignored.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        w->resize(800, 700);
        QCOMPARE(w->size(), QSize(496, barHeight + 420));
    }

    void canvasesTileTheirSquares()
    {
        // No run is started: the layout depends only on the window being built.
        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        QRect edits, previews;
        for (int box = 0; box < kBoxCount; ++box) {
            const QRect edit = w.control(prefix(box) + "Edit")->geometry();
            const QRect preview = w.control(prefix(box) + "Preview")->geometry();
            // 129 is 8 pixels × 16, plus one more column and row, which the grid's last line uses.
            QCOMPARE(edit.size(), QSize(129, 129));
            QCOMPARE(preview.size(), QSize(16, 16));
            for (int other = 0; other < box; ++other) {
                QVERIFY(!edit.intersects(w.control(prefix(other) + "Edit")->geometry()));
                QVERIFY(!preview.intersects(w.control(prefix(other) + "Preview")->geometry()));
            }
            edits |= edit;
            previews |= preview;
        }
        // Four 129 squares that do not overlap and fill 258 × 258 form a 2 × 2 grid from (36, 44).
        // The 16-pixel previews likewise fill a 32 square at (260, 358), with the lower-right one
        // at (276, 374).
        QCOMPARE(edits, QRect(36, 44, 258, 258));
        QCOMPARE(previews, QRect(260, 358, 32, 32));
        QCOMPARE(w.control("ULEdit")->geometry(), QRect(36, 44, 129, 129));
        QCOMPARE(w.control("LRPreview")->geometry(), QRect(276, 374, 16, 16));
        QCOMPARE(w.control("LoadInto")->geometry(), QRect(428, 358, 32, 32));
        QCOMPARE(w.control("ColorPicker")->geometry(), QRect(36, 358, 128, 32));
        QCOMPARE(w.control("EditorBox")->geometry(), QRect(20, 14, 288, 302));
    }

    void boxControls_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QRect>("group");
        // The groups step 78 down from 14. The last is 68 high, so its bottom is at 14 + 3 × 78 +
        // 68 = 316, level with the editor box's bottom at 14 + 302.
        QTest::newRow("upper left") << 0 << "Upper Left" << QRect(320, 14, 156, 66);
        QTest::newRow("upper right") << 1 << "Upper Right" << QRect(320, 92, 156, 66);
        QTest::newRow("lower left") << 2 << "Lower Left" << QRect(320, 170, 156, 66);
        QTest::newRow("lower right, 68 high") << 3 << "Lower Right" << QRect(320, 248, 156, 68);
    }
    void boxControls()
    {
        QFETCH(int, box);
        QFETCH(QString, place);
        QFETCH(QRect, group);
        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        const QString p = prefix(box);

        auto* buttons = w.control<QGroupBox>(p + "Buttons");
        QVERIFY(buttons);
        QCOMPARE(buttons->geometry(), group);
        QCOMPARE(buttons->title(), place + ":");

        // The buttons sit 30 below the group's top, 34 apart, whatever its height.
        const QStringList roles{"Save", "Revert", "Copy", "Paste"};
        const QStringList tips{"Saves changes to the %1 Tile", "Reloads the %1 Tile",
                               "Copies the %1 Tile to the Clipboard",
                               "Pastes the contents of the Clipboard to the %1 Tile"};
        // Button i sits at x = 336 + 34 × i (336, 370, 404, 438) and is 22 × 20; each tooltip
        // names the box's place.
        for (int i = 0; i < 4; ++i) {
            auto* button = w.control<QPushButton>(p + roles[i]);
            QVERIFY2(button, qPrintable(p + roles[i]));
            QCOMPARE(button->geometry(), QRect(336 + 34 * i, group.top() + 30, 22, 20));
            QCOMPARE(button->toolTip(), tips[i].arg(place));
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->isCheckable());
            QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        }

        // The check box rides on the group's top edge, flush with its right end.
        auto* enabled = w.control<QCheckBox>(p + "Enabled");
        QVERIFY(enabled);
        // At x 456 and 20 wide, its last column is 475, the same as the group's 320 + 156 − 1; it
        // starts 5 above the group's top.
        QCOMPARE(enabled->geometry(), QRect(456, group.top() - 5, 20, 20));
        QCOMPARE(enabled->geometry().right() + 1, group.right() + 1);
        // Its parent is the central widget, not the group, so it can sit over the group's frame.
        QCOMPARE(enabled->parentWidget(), w.centralWidget());
        QVERIFY(enabled->text().isEmpty());
        QVERIFY(enabled->isChecked());
        QCOMPARE(enabled->toolTip(), QString("Enables the %1 Tile").arg(place));
        QCOMPARE(enabled->focusPolicy(), Qt::TabFocus);

        // The canvases take no focus and show no tooltip.
        QCOMPARE(w.control(p + "Edit")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.control(p + "Preview")->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.control(p + "Edit")->toolTip().isEmpty());
    }

    void textIsTwelvePointPlain()
    {
        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        QList<QWidget*> texts;
        for (QWidget* widget : w.centralWidget()->findChildren<QWidget*>())
            if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QAbstractButton*>(widget))
                texts << widget;
        // The 16 and the 4 match four buttons and one check box for each of the four boxes; the 8
        // counts the group boxes.
        QCOMPARE(texts.size(), 8 + 16 + 4);
        for (QWidget* widget : texts) {
            const QFont font = widget->font();
            QVERIFY2(font.pixelSize() == 12, qPrintable(widget->objectName()));
            QVERIFY(!font.bold() && !font.italic() && !font.underline());
        }
        QCOMPARE(w.control("ViewerBox")->toolTip(), QStringLiteral("This is a preview of your work"));
        QCOMPARE(w.control("NextBoxGroup")->toolTip(), QStringLiteral("Determines where the next Tile will be loaded"));
        QCOMPARE(w.control<QGroupBox>("ColorPickerBox")->title(), QStringLiteral("Color Picker:"));
        QCOMPARE(w.control<QGroupBox>("NextBoxGroup")->title(), QStringLiteral("Next:"));
    }

    // The group boxes are painted in bands, so that the painter keeps their
    // tall frames off its worker threads: what shows is what the style draws
    // for a plain group box, at every height and for any part repainted.
    void groupBoxesLookAsTheStyleDraws_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("repainted");
        QTest::addColumn<QRect>("opaqueChild");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("one band") << 60 << QRect() << QRect() << false;
        QTest::newRow("tall") << 302 << QRect() << QRect() << false;
        QTest::newRow("a part across bands") << 302 << QRect(10, 50, 40, 120) << QRect() << false;
        QTest::newRow("a part below the title") << 302 << QRect(0, 200, 288, 60) << QRect() << false;
        // An opaque child cuts the rows beside it in two.
        QTest::newRow("rows cut by a child") << 302 << QRect() << QRect(16, 30, 256, 256) << false;
        QTest::newRow("check box in the title") << 302 << QRect() << QRect() << true;
    }
    void groupBoxesLookAsTheStyleDraws()
    {
        QFETCH(int, height);
        QFETCH(QRect, repainted);
        QFETCH(QRect, opaqueChild);
        QFETCH(bool, checkable);
        // Sets up either kind of group box the same way and renders it into its own image, so any
        // difference comes from painting alone.
        const auto picture = [&](QGroupBox& box) {
            box.setFont(designFont(12));
            box.resize(288, height);
            box.setCheckable(checkable);
            // The child fills its own background over the box, cutting the box's rows beside it.
            if (!opaqueChild.isNull()) {
                auto* child = new QWidget(&box);
                child->setGeometry(opaqueChild);
                child->setAutoFillBackground(true);
            }
            QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
            // Starting transparent means pixels outside the repainted region stay untouched in
            // both images and compare equal.
            image.fill(Qt::transparent);
            // Where only a part is repainted, the rest keeps what was there.
            const QRegion area = repainted.isNull() ? QRegion(box.rect()) : QRegion(repainted);
            box.render(&image, {}, area);
            return image;
        };
        QGroupBox plain(QStringLiteral("Editor:"));
        BandedGroupBox banded(QStringLiteral("Editor:"));
        // The banded box must match the plain style's picture pixel for pixel.
        QCOMPARE(picture(banded), picture(plain));
    }

    // Each band is as tall as its spans allow: rows cut in two count twice,
    // and a row cut into more pieces than a band holds gets a band of its own.
    void groupBoxBands_data()
    {
        QTest::addColumn<QRegion>("region");
        QTest::addColumn<QList<QRect>>("expected");
        const int full = BandedGroupBox::kBandSpans;
        // Rows of one span each: full rows fit one band, and one more row spills into a second
        // band one row tall.
        QTest::newRow("one band") << QRegion(0, 0, 100, full) << QList<QRect>{{0, 0, 100, full}};
        QTest::newRow("two bands") << QRegion(0, 0, 100, full + 1)
                                   << QList<QRect>{{0, 0, 100, full}, {0, full, 100, 1}};
        // 10 whole rows, then 100 rows in two pieces: 42 of them fill the first band.
        QRegion cut = QRegion(0, 0, 100, 110) - QRegion(40, 10, 20, 100);
        // The expected bands fit a limit of 94 spans. Rows 0 to 9 are one span each and rows 10 to
        // 109 are two, so the first band holds 10 + 2 × 42 = 94 spans over 52 rows, the next 47
        // rows make another 94, and the last 11 rows make 22.
        QTest::newRow("cut rows count twice")
            << cut << QList<QRect>{{0, 0, 100, 52}, {0, 52, 100, 47}, {0, 99, 100, 11}};
        // full + 1 one-pixel rects two apart, each two rows tall. Each row then has one span more
        // than a band holds, so each row gets a band of its own, 2 × full + 1 wide, since the last
        // rect starts at x = 2 × full.
        QRegion comb;
        for (int x = 0; x < 2 * (full + 1); x += 2)
            comb += QRect(x, 0, 1, 2);
        QTest::newRow("more pieces than a band holds")
            << comb << QList<QRect>{{0, 0, 2 * full + 1, 1}, {0, 1, 2 * full + 1, 1}};
        // An empty region gives no bands at all.
        QTest::newRow("nothing") << QRegion() << QList<QRect>{};
    }
    void groupBoxBands()
    {
        QFETCH(QRegion, region);
        QFETCH(QList<QRect>, expected);
        const std::vector<QRect> bands = BandedGroupBox::bands(region);
        // The vector is copied into a QList so QCOMPARE can print both sides.
        QCOMPARE(QList<QRect>(bands.begin(), bands.end()), expected);
    }

    void stackingAndTabOrder()
    {
        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        // Qt stacks siblings in creation order: a later control lies above.
        QStringList created;
        // Only widget children are listed; other child objects are skipped.
        for (const QObject* child : w.centralWidget()->children())
            if (child->isWidgetType())
                created << child->objectName();
        // The active box's frame lies under the canvases, showing along its outer edges.
        QStringList expected{"EditorBox", "ActiveBoxFrame", "ULEdit", "UREdit", "LLEdit", "LREdit"};
        // For each box in turn: its group, its four buttons, then its check box.
        for (const char* p : {"UL", "UR", "LL", "LR"})
            for (const char* role : {"Buttons", "Save", "Revert", "Copy", "Paste", "Enabled"})
                expected << QLatin1String(p) + QLatin1String(role);
        expected << "ColorPickerBox"
                 << "ColorPicker"
                 << "ViewerBox"
                 << "ULPreview"
                 << "URPreview"
                 << "LLPreview"
                 << "LRPreview"
                 << "NextBoxGroup"
                 << "LoadInto";
        QCOMPARE(created, expected);

        // Tab moves box by box through its check box and its buttons.
        QStringList tabbing;
        // Walks the focus chain once round from ULEnabled, keeping widgets that take Tab focus, so
        // the list ends with ULEnabled itself.
        QWidget* widget = w.control("ULEnabled");
        do {
            widget = widget->nextInFocusChain();
            if (widget->isWindow() || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            tabbing << widget->objectName();
        } while (widget != w.control("ULEnabled"));
        QStringList boxByBox;
        for (const char* p : {"UL", "UR", "LL", "LR"})
            for (const char* role : {"Enabled", "Save", "Revert", "Copy", "Paste"})
                boxByBox << QLatin1String(p) + QLatin1String(role);
        // Moving the first name to the end matches a walk that begins just after ULEnabled.
        boxByBox.append(boxByBox.takeFirst());
        QCOMPARE(tabbing, boxByBox);
    }

    // --- pictures of the boxes --------------------------------------------------

    void boxPixelsAtScale16_data()
    {
        QTest::addColumn<int>("box");
        // One row per box, named by its prefix.
        for (int box = 0; box < kBoxCount; ++box)
            QTest::addRow("%s", kBoxes[box].prefix) << box;
    }
    void boxPixelsAtScale16()
    {
        QFETCH(int, box);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // A run started with no preferences has the grid hidden.
        QVERIFY(!w->state().gridShown());
        const QImage image = grabbed(w, prefix(box) + "Edit");
        QCOMPARE(image.size(), QSize(129, 129));
        const int tile = box + 1;
        // At scale 16, pixel (x, y) covers 16x to 16x + 15 on both axes; checking both corners
        // shows the squares have no offset and no grid.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const QColor colour = w->document().colors()[fixtureValue(tile, x, y)];
                // Both corners of the pixel's square: no grid and no offset.
                QCOMPARE(at(image, 16 * x, 16 * y), colour);
                QCOMPARE(at(image, 16 * x + 15, 16 * y + 15), colour);
            }
        // Column and row 128, past the eight squares, keep the canvas background.
        const QColor erased = background(w->control(prefix(box) + "Edit"));
        QCOMPARE(at(image, 128, 40), erased);
        QCOMPARE(at(image, 40, 128), erased);
    }

    void gridFollowsShowGrid()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // All-white boxes, so that every grid line stands out.
        for (int box = 0; box < kBoxCount; ++box)
            w->document().setBoxPixels(box, filled(0), QStringLiteral("Paste"));
        // Show Grid is a checkable action, so each trigger toggles it.
        QAction* showGrid = w->action(ActionId::ViewGrid);
        QVERIFY(showGrid && showGrid->isCheckable());

        // Count what is painted after each choice of Show Grid.
        QHash<QObject*, int> paints;
        // Counts Paint events for each watched canvas and returns false, so painting goes ahead as
        // usual.
        struct Counter : QObject {
            QHash<QObject*, int>* paints;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++(*paints)[watched];
                return false;
            }
        } counter;
        counter.paints = &paints;
        for (int box = 0; box < kBoxCount; ++box)
            w->control(prefix(box) + "Edit")->installEventFilter(&counter);
        // Lets the paints pending since the start finish first, so each count below comes from a
        // toggle alone.
        QCoreApplication::processEvents();

        // The grid starts hidden, so the three triggers show it, hide it, then show it again.
        for (bool shown : {true, false, true}) {
            paints.clear();
            showGrid->trigger();
            QCOMPARE(showGrid->isChecked(), shown);
            QCOMPARE(w->state().gridShown(), shown);
            // Waits until all four edit canvases have repainted.
            QTRY_COMPARE(paints.size(), kBoxCount);

            const QImage image = grabbed(w, "LREdit");
            const QColor grid = w->document().gridColor();
            // Grid lines fall on 0, 16, …, 128 along both axes; sampling at 7 keeps the other
            // coordinate inside a square.
            for (int line = 0; line <= 128; line += 16) {
                QCOMPARE(at(image, line, 7) == grid, shown);
                QCOMPARE(at(image, 7, line) == grid, shown);
            }
            // The middle of a square stays white whether or not the grid shows.
            QCOMPARE(at(image, 8, 8), kWhite);
            // With the grid, the tile's edge is two lines thick and covers column and row 127.
            QCOMPARE(at(image, 126, 126), kWhite);
            // Column and row 127 take the grid colour only while the grid shows.
            QCOMPARE(at(image, 127, 127) == grid, shown);
        }
    }

    void previewsFormTheComposite()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        const QImage image = composite(w);
        for (int box = 0; box < kBoxCount; ++box)
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y) {
                    const QColor colour = w->document().colors()[fixtureValue(box + 1, x, y)];
                    // Previews are at scale 2: box % 2 and box / 2 pick the 16-pixel quarter, and
                    // pixel (x, y) covers 2x to 2x + 1 inside it.
                    const int left = 16 * (box % 2) + 2 * x;
                    const int top = 16 * (box / 2) + 2 * y;
                    QCOMPARE(at(image, left, top), colour);
                    QCOMPARE(at(image, left + 1, top + 1), colour);
                }
    }

    void renderingScales_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1") << 1;
        QTest::newRow("browser 4") << 4;
        QTest::newRow("edit 16") << 16;
        QTest::newRow("odd 5") << 5;
    }
    void renderingScales()
    {
        QFETCH(int, scale);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // Every pixel is 0 except (7, 7) = 3 and (7, 0) = 1; the tile goes into box 2.
        TilePixels corner = filled(0);
        corner[pixelIndex(7, 7)] = 3;
        corner[pixelIndex(7, 0)] = 1;
        w->document().setBoxPixels(2, corner, QStringLiteral("Paste"));

        const QImage box = w->document().boxPicture(2, scale);
        QCOMPARE(box.size(), QSize(8 * scale, 8 * scale));
        // Pixel 7 spans 7 × scale to last, so 7 × scale − 1 belongs to pixel 6 and is white; at
        // scale 1 that is column or row 6.
        const int last = 8 * scale - 1;
        QCOMPARE(at(box, 7 * scale, 7 * scale), kBlack);
        QCOMPARE(at(box, last, last), kBlack);
        QCOMPARE(at(box, 7 * scale - 1, last), kWhite);
        QCOMPARE(at(box, last, 7 * scale - 1), kWhite);
        QCOMPARE(at(box, last, 0), w->document().colors()[1]); // column 7, row 0
        QCOMPARE(at(box, 0, last), kWhite);

        const QImage tile = w->document().tilePicture(3, scale);
        QCOMPARE(tile.size(), QSize(8 * scale, 8 * scale));
        // Samples the middle of each pixel, at offset scale / 2; at scale 1 that is the pixel
        // itself.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                QCOMPARE(at(tile, x * scale + scale / 2, y * scale + scale / 2),
                         w->document().colors()[fixtureValue(3, x, y)]);
    }

    void tileNumbersOutsideTheBankRenderEmpty()
    {
        MainWindow* w = startWith(3);
        QVERIFY(w);
        // With tiles 1 to 3, numbers 0, −1, 4 and 2^30 all render as a white 32 × 32 picture at
        // scale 4.
        for (int tile : {0, -1, 4, 1 << 30}) {
            const QImage image = w->document().tilePicture(tile, 4);
            QCOMPARE(image.size(), QSize(32, 32));
            QCOMPARE(image.pixelColor(0, 0), kWhite);
            QCOMPARE(image.pixelColor(31, 31), kWhite);
        }
        // A scale of 0 or below gives a null image.
        QVERIFY(w->document().tilePicture(1, 0).isNull());
        QVERIFY(w->document().boxPicture(0, -2).isNull());
    }

    // --- the box model -------------------------------------------------------------

    void captionsFollowPickedTiles()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        const QStringList places{"Upper Left", "Upper Right", "Lower Left", "Lower Right"};
        for (int box = 0; box < kBoxCount; ++box) {
            // The caption reads "Place: #n", with n the box's tile.
            QCOMPARE(w->control<QGroupBox>(prefix(box) + "Buttons")->title(),
                     QString("%1: #%2").arg(places[box]).arg(box + 1));
            QCOMPARE(w->document().box(box).pixels, bankTile(w, box + 1));
        }

        // Picking tile 37 into box 2 changes only that box's tile, pixels and caption.
        w->document().pickTile(2, 37);
        QCOMPARE(w->control<QGroupBox>("LLButtons")->title(), QStringLiteral("Lower Left: #37"));
        QCOMPARE(w->document().box(2).tile, 37);
        QCOMPARE(w->document().box(2).pixels, bankTile(w, 37));
        for (int box : {0, 1, 3}) {
            QCOMPARE(w->document().box(box).tile, box + 1);
            QCOMPARE(w->document().box(box).pixels, bankTile(w, box + 1));
            QCOMPARE(w->control<QGroupBox>(prefix(box) + "Buttons")->title(),
                     QString("%1: #%2").arg(places[box]).arg(box + 1));
        }
    }

    void saveAndRevertRoundTrip_data()
    {
        QTest::addColumn<int>("box");
        for (int box = 0; box < kBoxCount; ++box)
            QTest::addRow("%s", kBoxes[box].prefix) << box;
    }
    void saveAndRevertRoundTrip()
    {
        QFETCH(int, box);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        const QString p = prefix(box);
        const int tile = box + 1;
        const TilePixels original = bankTile(w, tile);
        const QString caption = w->control<QGroupBox>(p + "Buttons")->title();
        const QByteArray file = readFile(path("tiles.chr"));

        // Revert drops what was not saved.
        w->document().setBoxPixels(box, filled(3), QStringLiteral("Paste"));
        // Revert reloads the box from the bank, dropping the fill of 3.
        QTest::mouseClick(w->control(p + "Revert"), Qt::LeftButton);
        QCOMPARE(w->document().box(box).pixels, original);
        QCOMPARE(w->control<QGroupBox>(p + "Buttons")->title(), caption);

        // Save commits into the bank, not the file; Revert then brings the saved pixels back.
        w->document().setBoxPixels(box, filled(2), QStringLiteral("Paste"));
        // Save writes the box into the bank, so Revert afterwards yields the fill of 2.
        QTest::mouseClick(w->control(p + "Save"), Qt::LeftButton);
        QCOMPARE(bankTile(w, tile), filled(2));
        w->document().setBoxPixels(box, filled(1), QStringLiteral("Paste"));
        QTest::mouseClick(w->control(p + "Revert"), Qt::LeftButton);
        QCOMPARE(w->document().box(box).pixels, filled(2));
        // Point (50, 50) lies in pixel (3, 3) at scale 16, now value 2.
        QCOMPARE(at(grabbed(w, p + "Edit"), 50, 50), w->document().colors()[2]);
        // Every other tile is checked at pixel (0, 5), which fixtureValue sets per tile.
        for (int other = 1; other <= 512; ++other)
            if (other != tile)
                QCOMPARE(bankTile(w, other)[pixelIndex(0, 5)], fixtureValue(other, 0, 5));
        // The file on disk is unchanged: a box's Save reaches only the bank.
        QCOMPARE(readFile(path("tiles.chr")), file);
    }

    // Regression: a box showing the same tile kept the old version after
    // another box committed it. A box with edits of its own keeps them.
    void savedTileShowsInBoxesWithoutEdits()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // Boxes 0, 2 and 3 all show tile 5, while box 1 stays on tile 2.
        w->document().pickTile(0, 5);
        w->document().pickTile(2, 5);
        w->document().pickTile(3, 5);
        TilePixels edited = w->document().box(0).pixels;
        // Adding 1 mod 4 always changes the value, whatever it was.
        edited[pixelIndex(3, 4)] = (edited[pixelIndex(3, 4)] + 1) & 3;
        w->document().setBoxPixels(0, edited, QStringLiteral("Paste"));
        TilePixels own = w->document().box(2).pixels;
        own[pixelIndex(0, 0)] = (own[pixelIndex(0, 0)] + 1) & 3;
        w->document().setBoxPixels(2, own, QStringLiteral("Paste"));
        // The * marks box 2 as holding edits not yet saved.
        QCOMPARE(w->control<QGroupBox>("LLButtons")->title(), QStringLiteral("Lower Left: #5*"));
        // Saving box 0 commits its edit to tile 5: box 3, which has no edits, takes the new
        // pixels, and box 2 keeps its own.
        QTest::mouseClick(w->control("ULSave"), Qt::LeftButton);
        QCOMPARE(w->document().box(3).pixels, edited);
        // 3 × 16 + 8 and 4 × 16 + 8 are the middle of pixel (3, 4) at scale 16.
        QCOMPARE(at(grabbed(w, "LREdit"), 3 * 16 + 8, 4 * 16 + 8), w->document().colors()[edited[pixelIndex(3, 4)]]);
        QCOMPARE(w->document().box(2).pixels, own);
        QCOMPARE(w->control<QGroupBox>("ULButtons")->title(), QStringLiteral("Upper Left: #5"));
        QCOMPARE(w->control<QGroupBox>("LLButtons")->title(), QStringLiteral("Lower Left: #5*"));
        // The bank now differs from the file, so the window shows as modified.
        QVERIFY(w->isWindowModified());
    }

    // Regression: a file with fewer tiles than boxes made the boxes read past the bank.
    void boxesBeyondTheLastTile_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::newRow("no tiles") << 0;
        QTest::newRow("one tile") << 1;
        QTest::newRow("three tiles") << 3;
    }
    void boxesBeyondTheLastTile()
    {
        QFETCH(int, tiles);
        // Tile counts 0, 1 and 3 all take the iNES-header path of startWith.
        MainWindow* w = startWith(tiles);
        QVERIFY(w);
        QCOMPARE(w->document().core().total(), tiles);
        const QStringList places{"Upper Left", "Upper Right", "Lower Left", "Lower Right"};
        // Boxes from index tiles upward have no tile: tile 0, blank pixels, and a caption with no
        // number.
        for (int box = tiles; box < kBoxCount; ++box) {
            const QString p = prefix(box);
            QCOMPARE(w->document().box(box).tile, 0);
            QCOMPARE(w->document().box(box).pixels, filled(0));
            // The caption claims no tile.
            QCOMPARE(w->control<QGroupBox>(p + "Buttons")->title(), places[box] + ":");
            QCOMPARE(at(grabbed(w, p + "Edit"), 60, 60), kWhite);

            // Save reaches no tile and Revert keeps the drawing: nothing is lost or changed.
            const TileBank before = w->document().core().bank();
            // The bank is copied first so the compare after Save can show nothing changed.
            w->document().setBoxPixels(box, filled(3), QStringLiteral("Paste"));
            QTest::mouseClick(w->control(p + "Save"), Qt::LeftButton);
            QVERIFY(w->document().core().bank() == before);
            QTest::mouseClick(w->control(p + "Revert"), Qt::LeftButton);
            QCOMPARE(w->document().box(box).pixels, filled(3));
            QCOMPARE(w->control<QGroupBox>(p + "Buttons")->title(), places[box] + ":");
        }
        // Boxes below the count are bound to tiles 1 upward as usual.
        for (int box = 0; box < tiles && box < kBoxCount; ++box)
            QCOMPARE(w->document().box(box).tile, box + 1);
        // A later pick of a real tile binds the box again.
        if (tiles > 0) {
            // Picking a real tile into box 3 gives it a numbered caption again.
            w->document().pickTile(3, 1);
            QCOMPARE(w->control<QGroupBox>("LRButtons")->title(), QStringLiteral("Lower Right: #1"));
        }
    }

    void switchedOffBoxIsBlankAndInert_data()
    {
        QTest::addColumn<int>("box");
        for (int box = 0; box < kBoxCount; ++box)
            QTest::addRow("%s", kBoxes[box].prefix) << box;
    }
    void switchedOffBoxIsBlankAndInert()
    {
        QFETCH(int, box);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // With the grid shown, the blank check below also covers where the grid lines would be.
        w->action(ActionId::ViewGrid)->trigger(); // a switched-off box shows no grid either
        const QString p = prefix(box);
        const QImage editBefore = grabbed(w, p + "Edit");
        const QImage compositeBefore = composite(w);

        auto* enabled = w->control<QCheckBox>(p + "Enabled");
        // Clicks inside the check box to switch the box off.
        QTest::mouseClick(enabled, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!enabled->isChecked());
        for (const char* role : {"Edit", "Save", "Revert", "Copy", "Paste", "Preview"})
            QVERIFY2(!w->control(p + role)->isEnabled(), role);
        // Only this box is switched off; the next box stays on.
        QVERIFY(w->state().boxEnabled((box + 1) % 4));

        QWidget* edit = w->control(p + "Edit");
        const QColor blank = background(edit, QPalette::Disabled);
        const QImage editOff = grabbed(w, p + "Edit");
        // Samples every 8 pixels from 0 to 128, taking in the grid lines and the extra column and
        // row.
        for (int x = 0; x <= 128; x += 8)
            for (int y = 0; y <= 128; y += 8)
                QCOMPARE(at(editOff, x, y), blank);
        const QImage compositeOff = composite(w);
        // The box's 16-pixel quarter of the composite shows the disabled preview background, and
        // the rest matches the picture from before.
        const QPoint quarter(16 * (box % 2), 16 * (box / 2));
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                const bool inQuarter = QRect(quarter, QSize(16, 16)).contains(x, y);
                QCOMPARE(at(compositeOff, x, y), inQuarter ? background(w->control(p + "Preview"), QPalette::Disabled)
                                                           : at(compositeBefore, x, y));
            }

        // Neither the mouse nor the buttons reach a switched-off box.
        const TilePixels pixels = w->document().box(box).pixels;
        const TileBank bank = w->document().core().bank();
        // The pen is set unlike the first stored pixel, so a stroke that reached the canvas would
        // show; (5, 5) falls in the first square at scale 16.
        w->state().setPen((pixels[0] + 1) & 3);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w->document().box(box).pixels, pixels);
        // Save leaves the bank as it was, and Revert does not reload the fill of 3.
        w->document().setBoxPixels(box, filled(3), QStringLiteral("Paste"));
        QTest::mouseClick(w->control(p + "Save"), Qt::LeftButton);
        QVERIFY(w->document().core().bank() == bank);
        QTest::mouseClick(w->control(p + "Revert"), Qt::LeftButton);
        QCOMPARE(w->document().box(box).pixels, filled(3));
        // The box's pixels are put back so the pictures can match once it is switched on again.
        w->document().setBoxPixels(box, pixels, QStringLiteral("Paste"));

        // A tile picked into the switched-off box loads all the same.
        w->document().pickTile(box, 7);
        QCOMPARE(w->document().box(box).tile, 7);
        QVERIFY(w->control<QGroupBox>(p + "Buttons")->title().endsWith(": #7"));
        // Back to the starting tile, box + 1, so the pictures compare equal.
        w->document().pickTile(box, box + 1);

        QTest::mouseClick(enabled, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(enabled->isChecked());
        for (const char* role : {"Edit", "Save", "Revert", "Copy", "Paste", "Preview"})
            QVERIFY2(w->control(p + role)->isEnabled(), role);
        // Switched on again, the box paints exactly as it did before.
        QCOMPARE(grabbed(w, p + "Edit"), editBefore);
        QCOMPARE(composite(w), compositeBefore);
    }

    // --- the next-box selector -------------------------------------------------

    void loadIntoQuadrant_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("next");
        // The 32-pixel selector splits at 16: (15, 15) still falls in the upper left, and (16, 0)
        // falls in the upper right.
        QTest::newRow("upper left, its last pixel") << QPoint(15, 15) << 0;
        QTest::newRow("upper right") << QPoint(16, 0) << 1;
        QTest::newRow("lower left") << QPoint(0, 16) << 2;
        QTest::newRow("lower right, corner") << QPoint(31, 31) << 3;
        QTest::newRow("lower right, middle") << QPoint(20, 25) << 3;
    }
    void loadIntoQuadrant()
    {
        QFETCH(QPoint, click);
        QFETCH(int, next);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // Starts from another box, so the click is seen to change the choice.
        w->state().setNextBox(next == 0 ? 3 : 0);
        QTest::mouseClick(w->control("LoadInto"), Qt::LeftButton, {}, click);
        QCOMPARE(w->state().nextBox(), next);

        // Frame and cross in black, the chosen quadrant solid up to its border lines.
        const QImage image = grabbed(w, "LoadInto");
        QCOMPARE(image.size(), QSize(32, 32));
        const int left = next % 2 ? 15 : 0;
        const int top = next / 2 ? 15 : 0;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                // The frame and cross are lines at 0, 15 and 31 on both axes.
                const bool line = x == 0 || x == 15 || x == 31 || y == 0 || y == 15 || y == 31;
                const bool chosen = x >= left && x <= left + 15 && y >= top && y <= top + 15;
                QCOMPARE(at(image, x, y), (line || chosen) ? kBlack : kWhite);
            }
    }

    // --- the menu bar ----------------------------------------------------------------

    void menuBarMenus()
    {
        // Built from a registry alone, with no window and no run.
        const ActionRegistry actions;
        MenuBar bar(actions);
        QStringList menus;
        // Each top-level item is listed as objectName=text.
        for (const QAction* item : bar.actions())
            menus << item->objectName() + "=" + item->text();
        QCOMPARE(menus, (QStringList{"FileMenu=&File", "EditMenu=&Edit", "TileMenu=&Tile", "ViewMenu=&View"}));
        QCOMPARE(itemNames(bar.findChild<QMenu*>("FileMenu")),
                 (QStringList{"FileOpen", "FileOpenRecent", "", "FileSave", "FileSaveAs", "", "FileExportImage",
                              "FileImportImage", "FileImportScreen", "", "FileCreatePatch", "FileApplyPatch", "",
                              "ApplePrefs", "FileQuit"}));
        QCOMPARE(itemNames(bar.findChild<QMenu*>("EditMenu")), (QStringList{"EditUndo",
                                                                            "EditRedo",
                                                                            "UntitledMenu0",
                                                                            "EditCut",
                                                                            "EditCopy",
                                                                            "EditPaste",
                                                                            "EditClear",
                                                                            "",
                                                                            "EditCopyBlock",
                                                                            "EditPasteBlock",
                                                                            "",
                                                                            "EditSelectAll",
                                                                            "EditSelectNone",
                                                                            "",
                                                                            "EditFindTile",
                                                                            "EditFindNext",
                                                                            "EditFindPrevious",
                                                                            "EditSelectDuplicates",
                                                                            "EditMatchFlips",
                                                                            "",
                                                                            "EditFillSelection"}));
        // This separator carries a name instead of an empty one.
        QVERIFY(bar.findChild<QAction*>("UntitledMenu0")->isSeparator());
        QCOMPARE(itemNames(bar.findChild<QMenu*>("ViewMenu")), (QStringList{"ViewGrid",
                                                                            "ViewPaletteMenu",
                                                                            "ViewLoadMaster",
                                                                            "ViewResetMaster",
                                                                            "ViewLoadSets",
                                                                            "ViewSaveSets",
                                                                            "ViewRegionSeparator",
                                                                            "ViewGoToOffset",
                                                                            "ViewOffsetBackByte",
                                                                            "ViewOffsetForwardByte",
                                                                            "ViewOffsetBackTile",
                                                                            "ViewOffsetForwardTile",
                                                                            "ViewWholeFile",
                                                                            "ViewNumbersMenu",
                                                                            "View8x16",
                                                                            "ViewPickerColumnsMenu",
                                                                            "ViewPickerZoomMenu",
                                                                            "",
                                                                            "ViewArrangements",
                                                                            "ViewArrangeSelection",
                                                                            "",
                                                                            "AppleAbout"}));
        QCOMPARE(itemNames(bar.findChild<QMenu*>("ViewPickerColumnsMenu")),
                 (QStringList{"ViewColumns8", "ViewColumns16", "ViewColumns32"}));
        QCOMPARE(itemNames(bar.findChild<QMenu*>("ViewPickerZoomMenu")),
                 (QStringList{"ViewZoom1", "ViewZoom2", "ViewZoom3", "ViewZoom4"}));
        QCOMPARE(itemNames(bar.findChild<QMenu*>("ViewNumbersMenu")),
                 (QStringList{"ViewNumbersDecimal", "ViewNumbersHex"}));
        QStringList sets = itemNames(bar.findChild<QMenu*>("ViewPaletteMenu"));
        // removeOne is true only if an empty entry was there, and taking it out leaves the eight
        // sets.
        QVERIFY(sets.removeOne(QString())); // the separator between background and sprite sets
        QCOMPARE(sets, (QStringList{"ViewPalette1", "ViewPalette2", "ViewPalette3", "ViewPalette4", "ViewPalette5",
                                    "ViewPalette6", "ViewPalette7", "ViewPalette8"}));
        QStringList tileItems;
        // Separators are skipped here, so only the order of the Tile commands is fixed.
        for (const QAction* item : bar.findChild<QMenu*>("TileMenu")->actions())
            if (!item->isSeparator())
                tileItems << item->objectName();
        QCOMPARE(tileItems, (QStringList{"TileFlipH", "TileFlipV", "TileRotateCW", "TileRotateCCW",
                                         "TileFlipSelectionH", "TileFlipSelectionV", "TileShiftLeft", "TileShiftRight",
                                         "TileShiftUp", "TileShiftDown", "TileSwapColors", "TileWholeBlock", "TilePen",
                                         "TileFill", "TilePick", "TileBoxUL", "TileBoxUR", "TileBoxLL", "TileBoxLR"}));
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<int>("role");
        // NoRole keeps an item in its menu; the Preferences, Quit and About roles let Qt move
        // those items to the platform's application menu where it has one.
        const int plain = QAction::NoRole;
        QTest::newRow("Save") << "FileSave"
                              << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S) << plain;
        QTest::newRow("Open") << "FileOpen"
                              << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O) << plain;
        QTest::newRow("Save As") << "FileSaveAs"
                                 << "Save &As..." << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << plain;
        QTest::newRow("Preferences") << "ApplePrefs"
                                     << "Preferences..." << QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                     << int(QAction::PreferencesRole);
        QTest::newRow("Quit") << "FileQuit"
                              << "Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q) << int(QAction::QuitRole);
        QTest::newRow("Undo") << "EditUndo"
                              << "&Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z) << plain;
        QTest::newRow("Redo") << "EditRedo"
                              << "&Redo" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << plain;
        QTest::newRow("Cut") << "EditCut"
                             << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X) << plain;
        QTest::newRow("Copy") << "EditCopy"
                              << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C) << plain;
        QTest::newRow("Paste") << "EditPaste"
                               << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V) << plain;
        QTest::newRow("Clear") << "EditClear"
                               << "Clear" << QKeySequence() << plain;
        QTest::newRow("Show Grid") << "ViewGrid"
                                   << "Show &Grid" << QKeySequence(Qt::CTRL | Qt::Key_G) << plain;
        QTest::newRow("Load Master Palette") << "ViewLoadMaster"
                                             << "Load &Master Palette..." << QKeySequence() << plain;
        QTest::newRow("Reset Master Palette") << "ViewResetMaster"
                                              << "&Reset Master Palette" << QKeySequence() << plain;
        QTest::newRow("Load Palette Sets") << "ViewLoadSets"
                                           << "&Load Palette Sets..." << QKeySequence() << plain;
        QTest::newRow("Save Palette Sets") << "ViewSaveSets"
                                           << "Sa&ve Palette Sets..." << QKeySequence() << plain;
        QTest::newRow("About") << "AppleAbout"
                               << "About Pixelwren..." << QKeySequence() << int(QAction::AboutRole);
        QTest::newRow("Export") << "FileExportImage"
                                << "&Export Tiles as PNG..." << QKeySequence() << plain;
        QTest::newRow("Import") << "FileImportImage"
                                << "&Import Tiles from PNG..." << QKeySequence() << plain;
        QTest::newRow("Copy Block") << "EditCopyBlock"
                                    << "Copy &Block" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << plain;
        QTest::newRow("Paste Block") << "EditPasteBlock"
                                     << "Paste B&lock" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V) << plain;
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QFETCH(int, role);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // The command action with this object name.
        QAction* item = commandNamed(name);
        // One menu bar serves the application and the window.
        QVERIFY(std::ranges::any_of(app()->menuBar()->findChildren<QMenu*>(),
                                    [item](const QMenu* menu) { return menu->actions().contains(item); }));
        QCOMPARE(item->text(), text);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(int(item->menuRole()), role);
        // Only Show Grid can be checked, and nothing starts checked, since the grid starts hidden.
        QCOMPARE(item->isCheckable(), name == "ViewGrid");
        QVERIFY(!item->isChecked());
    }

    void menusAreBroughtUpToDate()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        const QStringList names{"AppleAbout", "FileSave", "ViewGrid"};
        // Switches off items from both the File and the View menus.
        for (const QString& name : names)
            commandNamed(name)->setEnabled(false);
        // Showing the View menu alone turns all three back on, FileSave from the File menu
        // included.
        emit app()->menuBar()->findChild<QMenu*>("ViewMenu")->aboutToShow();
        for (const QString& name : names)
            QVERIFY2(commandNamed(name)->isEnabled(), qPrintable(name));
    }

    // With nothing to undo and nothing on the clipboard, those items are off and
    // change nothing.
    void editItemsWithNothingToActOnChangeNothing()
    {
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // With the clipboard empty, Paste has nothing to act on.
        QGuiApplication::clipboard()->clear();
        const TilePixels box0 = w->document().box(0).pixels;
        const TileBank bank = w->document().core().bank();
        // Each item is switched off, and triggering it leaves box 0 and the bank unchanged.
        for (const char* name : {"EditUndo", "EditRedo", "EditPaste"}) {
            QVERIFY2(!commandNamed(name)->isEnabled(), name);
            commandNamed(name)->trigger();
        }
        QCOMPARE(w->document().box(0).pixels, box0);
        QVERIFY(w->document().core().bank() == bank);
    }

    // Closing the window through the window system is Quit: the run ends and the
    // file's stream is closed, whichever way it was asked for.
    void quitEndsTheRun_data()
    {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("File > Quit") << false;
        QTest::newRow("window closed by the window system") << true;
    }
    void quitEndsTheRun()
    {
        QFETCH(bool, byClose);
        MainWindow* w = startWith(512);
        QVERIFY(w);
        // The canonical path, because the links in /proc/self/fd point to resolved paths.
        const QString file = QFileInfo(path("tiles.chr")).canonicalFilePath();
        // Looks through this process's open descriptors on Linux for one that points at the file.
        auto fileIsOpen = [&file] {
            const QDir fds("/proc/self/fd");
            for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                if (QFile::symLinkTarget(fds.filePath(fd)) == file)
                    return true;
            return false;
        };
        // The run keeps the file open while it is loaded.
        QVERIFY(fileIsOpen());

        // A zero timer runs the quit or close inside the event loop started below.
        QTimer::singleShot(0, w, [w, byClose] {
            if (byClose)
                w->close();
            else
                w->action(ActionId::FileQuit)->trigger();
        });
        // Should the run not end, fail instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the run has not ended after 5000 ms, the watchdog ends the loop with 1, failing the
        // compare instead of hanging.
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        // exec returns 0 only when the run ends by itself.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!fileIsOpen());
        // The document is unmodified, so no question about saving is asked.
        QVERIFY(m_dialogs->saveChoiceQuestions.isEmpty());
    }

    // --- the named pictures ----------------------------------------------------------

    void missingPicturesLeaveButtonsBare()
    {
        // There is no resources folder beside the test program.
        QVERIFY(resourcesFolder().isEmpty());
        // With no folder, all five pictures come back null.
        QVERIFY(icon().isNull());
        QVERIFY(disk().isNull());
        QVERIFY(folder().isNull());
        QVERIFY(copy().isNull());
        QVERIFY(paste().isNull());
        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        QVERIFY(w.control<QPushButton>("ULSave")->icon().isNull());
        QVERIFY(w.control<QPushButton>("LRPaste")->icon().isNull());
        // The window still builds and paints without any pictures.
        QVERIFY(!w.grab().isNull());
    }

    void picturesLoadOnceWithWhiteTransparent()
    {
        QTemporaryDir resources;
        setResourcesFolder(resources.path());
        // A folder without the file: nothing yet, and nothing remembered.
        QVERIFY(disk().isNull());

        // White all over, with one blue pixel and one almost-white pixel.
        QImage drawn(16, 16, QImage::Format_RGB32);
        drawn.fill(kWhite);
        drawn.setPixelColor(3, 4, QColor(40, 80, 200));
        drawn.setPixelColor(5, 5, QColor(254, 255, 255));
        QVERIFY(drawn.save(resources.filePath("disk.png")));
        const QPixmap first = disk();
        QVERIFY(!first.isNull());
        const QImage loaded = first.toImage();
        // Only exact white turns transparent; (254, 255, 255) stays opaque with its colour.
        QCOMPARE(loaded.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(loaded.pixelColor(3, 4), QColor(40, 80, 200));
        QCOMPARE(loaded.pixelColor(5, 5), QColor(254, 255, 255));

        // Kept: the second request does not go back to the file.
        QVERIFY(QFile::remove(resources.filePath("disk.png")));
        // The same cache key shows the same pixmap is returned after its file is gone.
        QCOMPARE(disk().cacheKey(), first.cacheKey());

        // Not a picture at all: no picture, no crash.
        writeFile(resources.filePath("copy.png"), "not a png");
        // A file that is not a PNG gives a null picture.
        QVERIFY(copy().isNull());

        TileDocument document;
        ActionRegistry actions;
        MainWindow w(document, actions);
        // A window built now shows the disk picture on URSave and no picture on URCopy.
        QVERIFY(!w.control<QPushButton>("URSave")->icon().isNull());
        QVERIFY(w.control<QPushButton>("URCopy")->icon().isNull());
    }

    void picturesReadAheadAreTheSame()
    {
        QTemporaryDir resources;
        setResourcesFolder(resources.path());
        QImage drawn(16, 16, QImage::Format_RGB32);
        drawn.fill(kWhite);
        drawn.setPixelColor(3, 4, QColor(40, 80, 200));
        QVERIFY(drawn.save(resources.filePath("disk.png")));
        // Reads the folder's pictures before any is asked for.
        LoadPicturesAhead();
        // Read ahead: taken as read, white drawn transparent.
        const QImage loaded = disk().toImage();
        QCOMPARE(loaded.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(loaded.pixelColor(3, 4), QColor(40, 80, 200));
        // Missing when read ahead: tried again on each request, as always.
        QVERIFY(copy().isNull());
        // A picture missing when read ahead is not remembered as missing, so saving the file later
        // makes it available.
        QVERIFY(drawn.save(resources.filePath("copy.png")));
        QVERIFY(!copy().isNull());

        // Another folder drops what was read ahead from the first.
        LoadPicturesAhead();
        // Reads ahead again, then switches to an empty folder, after which disk is no longer
        // returned.
        QTemporaryDir empty;
        setResourcesFolder(empty.path());
        QVERIFY(paste().isNull());
        QVERIFY(disk().isNull());
    }

    void ourArtworkFits()
    {
        // Locates the project's resources folder next to the test data.
        const QString found = QFINDTESTDATA("../resources/icon.png");
        QVERIFY(!found.isEmpty());
        setResourcesFolder(QFileInfo(found).absolutePath());
        QCOMPARE(icon().size(), QSize(128, 128));
        for (const QPixmap& picture : {disk(), pw::folder(), copy(), paste()}) {
            QVERIFY(!picture.isNull());
            // Each button picture fits within the 22 × 20 buttons.
            QVERIFY(picture.width() <= 22 && picture.height() <= 20);
        }
        for (const QPixmap& picture : {icon(), disk(), pw::folder(), copy(), paste()}) {
            // A white background, drawn transparent, around something opaque.
            const QImage image = picture.toImage();
            // A transparent corner, from the white background, and an opaque middle.
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        }
    }
};

PW_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
