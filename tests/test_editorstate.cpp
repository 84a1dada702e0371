// The editor state and the tools, run against a bare document with no window.
#include "blockedits.h"
#include "editgeometry.h"
#include "editorstate.h"
#include "testmain.h"
#include "tiledocument.h"
#include "tools.h"

#include <QRegion>
#include <QSignalSpy>

#include <climits>
#include <functional>

using namespace pw;

namespace {

using Points = QList<QPoint>;

// Where the centre of a block pixel lies on the upper-left canvas, counting on
// past its edges into the neighbours, as a drag reports it.
QPoint onUpperLeft(QPoint block)
{
    // Each block pixel is a 16-unit square on its canvas. The /8 picks which of the two canvases
    // across or down it lies on, and +8 aims at the square's centre, so block pixel (10, 1) gives
    // (kEditCanvasStride + 40, 24).
    return {(block.x() / 8) * kEditCanvasStride + (block.x() % 8) * 16 + 8,
            (block.y() / 8) * kEditCanvasStride + (block.y() % 8) * 16 + 8};
}

// A block of 0 with a wall of 1 down column 3, through the two left boxes.
PixelPicture walled()
{
    PixelPicture block(kBlockSide, kBlockSide);
    // Column 3 has x below 8, so the wall splits each left box in two and leaves both right boxes
    // open.
    for (int y = 0; y < kBlockSide; ++y)
        block.set(3, y, 1);
    return block;
}

// One way of reading and changing a property of the state, by its number.
struct Property {
    // A SIGNAL() string, the form QSignalSpy takes, so each row's spy listens to that property's
    // own notifier.
    const char* signal;
    // Setter and getter both go through int so that boolean and enum properties fit one table; 0
    // stands for false.
    std::function<void(EditorState&, int)> set;
    std::function<int(const EditorState&)> get;
};

// Any name not matched below falls through to box 2's switch. There, 7 is routed to box 7 to try a
// box that does not exist, and any other value sets box 2 on when nonzero, so 0 turns it off.
Property propertyNamed(const QString& name)
{
    if (name == "pen")
        return {SIGNAL(penChanged(int)), &EditorState::setPen, &EditorState::pen};
    if (name == "next box")
        return {SIGNAL(nextBoxChanged(int)), &EditorState::setNextBox, &EditorState::nextBox};
    if (name == "active box")
        return {SIGNAL(activeBoxChanged(int)), &EditorState::setActiveBox, &EditorState::activeBox};
    if (name == "tool")
        return {SIGNAL(toolChanged(pw::EditorState::Tool)),
                [](EditorState& s, int v) { s.setTool(static_cast<EditorState::Tool>(v)); },
                [](const EditorState& s) { return int(s.tool()); }};
    if (name == "whole block")
        return {SIGNAL(wholeBlockChanged(bool)), [](EditorState& s, int v) { s.setWholeBlock(v != 0); },
                [](const EditorState& s) { return int(s.wholeBlock()); }};
    if (name == "grid")
        return {SIGNAL(gridShownChanged(bool)), [](EditorState& s, int v) { s.setGridShown(v != 0); },
                [](const EditorState& s) { return int(s.gridShown()); }};
    // Box 2's switch; box 7 does not exist.
    return {SIGNAL(boxEnabledChanged(int, bool)),
            [](EditorState& s, int v) { s.setBoxEnabled(v == 7 ? 7 : 2, v != 0); },
            [](const EditorState& s) { return int(s.boxEnabled(2)); }};
}

} // namespace

// Builds a fresh document, state and tool set before each test and destroys them after it, so no
// test sees another's pixels or undo steps.
class TestEditorState : public QObject {
    Q_OBJECT

    TileDocument* m_doc = nullptr;
    EditorState* m_state = nullptr;
    Tools* m_tools = nullptr;

    QUndoStack* undoStack() const { return m_doc->undoStack(); }
    // Tests that call this read the undo count afterwards, so they compare only the steps their
    // own action adds.
    void setBlock(const PixelPicture& picture) { SetBlockPicture(*m_doc, picture, QStringLiteral("Set Up")); }
    // A press, drags and the release on the upper-left canvas, positions
    // translated as the window translates them.
    void dragFromUpperLeft(const Points& through, Qt::KeyboardModifiers keys = {})
    {
        // Turns a block pixel into its upper-left canvas position, then back through StrokePixelAt
        // for canvas 0 with the current whole-block flag, so a point past that canvas's edge is
        // resolved the way a stroke resolves it.
        const auto at = [this](QPoint block) {
            const QPoint p = onUpperLeft(block);
            return StrokePixelAt(0, p.x(), p.y(), m_state->wholeBlock());
        };
        // A refused press, as on a disabled box, gets no drags and no release, so the stroke
        // leaves neither pixels nor an undo step.
        if (m_tools->press(0, at(through.first()), keys)) {
            for (const QPoint& p : through.mid(1))
                m_tools->drag(at(p));
            m_tools->release();
        }
    }
    void clickBlockPixel(QPoint pixel, Qt::KeyboardModifiers keys = {})
    {
        // The press names the box that holds the pixel, given in block coordinates, and is
        // released only if it was accepted.
        if (m_tools->press(BoxOfBlockPixel(pixel), pixel, keys))
            m_tools->release();
    }

private slots:
    void init()
    {
        m_doc = new TileDocument;
        m_state = new EditorState;
        // Tools is built on the document and the state, so cleanup deletes it before either of
        // them.
        m_tools = new Tools(*m_doc, *m_state);
    }
    void cleanup()
    {
        delete m_tools;
        delete m_state;
        delete m_doc;
    }

    // Each setter announces a real change once, and nothing for the value it
    // already holds or for one out of range.
    void signalOncePerChange_data()
    {
        // Pen and next box must refuse 4, pen and active box must refuse -1, and the box row tries
        // the absent box 7.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("invalid"); // INT_MIN: none
        QTest::newRow("pen") << "pen" << 0 << 3 << 4;
        QTest::newRow("pen, below range") << "pen" << 0 << 2 << -1;
        QTest::newRow("next box") << "next box" << 0 << 3 << 4;
        QTest::newRow("active box") << "active box" << 0 << 2 << -1;
        QTest::newRow("tool") << "tool" << 0 << int(EditorState::Tool::Fill) << INT_MIN;
        QTest::newRow("whole block") << "whole block" << 0 << 1 << INT_MIN;
        QTest::newRow("grid") << "grid" << 0 << 1 << INT_MIN;
        // For the box switch, start 1 means box 2 begins enabled, and value 0 turns it off.
        QTest::newRow("box enabled") << "box" << 1 << 0 << 7;
    }
    void signalOncePerChange()
    {
        QFETCH(QString, name);
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, invalid);
        const Property p = propertyNamed(name);
        QCOMPARE(p.get(*m_state), start);
        // The spy is attached after the start value is checked, so only the changes below are
        // counted.
        QSignalSpy spy(m_state, p.signal);

        p.set(*m_state, value);
        QCOMPARE(p.get(*m_state), value);
        QCOMPARE(spy.count(), 1);
        // The box switch's first signal argument is the box number, 2, not the new value.
        QCOMPARE(spy.first().first().toInt(), name == "box" ? 2 : value);

        // Setting the same value again, then trying the invalid one, must both stay silent and
        // leave the value in place, so the count stays at one.
        p.set(*m_state, value);
        if (invalid != INT_MIN)
            p.set(*m_state, invalid);
        QCOMPARE(p.get(*m_state), value);
        QCOMPARE(spy.count(), 1);
    }

    // --- tools -----------------------------------------------------------------------

    void penStroke_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("disabled"); // -1: none
        QTest::addColumn<Points>("through");
        QTest::addColumn<Points>("painted");
        // (0,0)–(7,7) lies in box 0 and (8,8)–(15,15) in box 3. Joined by lines, the points give
        // the whole 16-pixel diagonal; kept to box 0, only its first 8 pixels are painted.
        const Points corner{{0, 0}, {7, 7}, {8, 8}, {15, 15}};
        Points diagonal;
        for (int i = 0; i < kBlockSide; ++i)
            diagonal << QPoint(i, i);
        QTest::newRow("whole block: gaps joined, across boxes") << true << -1 << corner << diagonal;
        QTest::newRow("one box: the stroke stays in its tile") << false << -1 << corner << diagonal.mid(0, 8);
        // (0,8) and the run along row 8 up to x 7 lie in box 2, so with box 2 off, only (0,7) in
        // box 0 and (8,8) in box 3 take paint.
        QTest::newRow("whole block: a disabled box is passed over")
            << true << 2 << Points{{0, 7}, {0, 8}, {8, 8}} << Points{{0, 7}, {8, 8}};
        QTest::newRow("the pressed box disabled: nothing") << true << 0 << corner << Points{};
    }
    void penStroke()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(Points, through);
        QFETCH(Points, painted);
        m_state->setWholeBlock(wholeBlock);
        // The rows with -1 rely on the state ignoring a box number outside 0 to 3, so no box is
        // switched off.
        m_state->setBoxEnabled(disabled, false);
        m_state->setPen(3);

        dragFromUpperLeft(through);

        PixelPicture expected(kBlockSide, kBlockSide);
        for (const QPoint& p : painted)
            expected.set(p.x(), p.y(), 3);
        QCOMPARE(BlockPicture(*m_doc), expected);
        // However many pixels it touches, a stroke must make one undo step named Paint, and the
        // active box must follow the last pixel painted, e.g. box 3 after the whole diagonal.
        QCOMPARE(undoStack()->count(), painted.isEmpty() ? 0 : 1);
        if (!painted.isEmpty()) {
            QCOMPARE(undoStack()->undoText(), QStringLiteral("Paint"));
            QCOMPARE(m_state->activeBox(), BoxOfBlockPixel(painted.last()));
        }
    }

    // Shift draws from the last pixel painted, across boxes only on the whole block.
    void line_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("painted"); // pixels of value 2 after both presses
        QTest::addColumn<QString>("text");
        // From (1,1) to (6,1) paints 6 pixels, and to (10,10) the diagonal has 10. On one box,
        // (10,10) lies in another box, so only that pixel is painted as an ordinary Paint, which
        // makes 2 pixels in all.
        QTest::newRow("within a box") << false << QPoint(6, 1) << 6 << "Line";
        QTest::newRow("whole block, into another box") << true << QPoint(10, 10) << 10 << "Line";
        QTest::newRow("one box: from another box, only the pixel") << false << QPoint(10, 10) << 2 << "Paint";
    }
    void line()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(QPoint, to);
        QFETCH(int, painted);
        QFETCH(QString, text);
        m_state->setWholeBlock(wholeBlock);
        m_state->setPen(2);
        // This click paints (1,1), the pixel the Shift press then draws from.
        clickBlockPixel({1, 1});

        clickBlockPixel(to, Qt::ShiftModifier);

        const PixelPicture block = BlockPicture(*m_doc);
        QCOMPARE(int(std::count(block.values.begin(), block.values.end(), 2)), painted);
        QCOMPARE(block.at(to.x(), to.y()), std::uint8_t(2));
        // Each press is its own undo step, whether the second made a line or a single pixel.
        QCOMPARE(undoStack()->count(), 2);
        QCOMPARE(undoStack()->undoText(), text);
    }

    void fill_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("disabled"); // -1: none
        QTest::addColumn<QRegion>("filled");
        // The fill starts at (12,12) in box 3. On one box it covers just that 8x8 box. On the
        // whole block it spreads into the other boxes and stops at the wall in column 3, so it
        // covers x 4 to 15 on all 16 rows.
        QTest::newRow("one box") << false << -1 << QRegion(8, 8, 8, 8);
        QTest::newRow("whole block: across boxes, up to the wall") << true << -1 << QRegion(4, 0, 12, 16);
        // With box 1 off, the fill still reaches the upper left through box 2: x 4 to 7 in both
        // left boxes, plus box 3.
        QTest::newRow("whole block: a disabled box untouched")
            << true << 1 << (QRegion(4, 0, 4, 16) + QRegion(8, 8, 8, 8));
        // With box 3 off on one box, the press in box 3 fills nothing and adds no step.
        QTest::newRow("one box, disabled: nothing") << false << 3 << QRegion();
    }
    void fill()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(QRegion, filled);
        setBlock(walled());
        const int steps = undoStack()->count();
        m_state->setWholeBlock(wholeBlock);
        m_state->setBoxEnabled(disabled, false);
        m_state->setTool(EditorState::Tool::Fill);
        m_state->setPen(2);

        clickBlockPixel({12, 12});

        PixelPicture expected = walled();
        for (int y = 0; y < kBlockSide; ++y)
            for (int x = 0; x < kBlockSide; ++x)
                if (filled.contains(QPoint(x, y)))
                    expected.set(x, y, 2);
        QCOMPARE(BlockPicture(*m_doc), expected);
        // A fill that changes pixels must add one Fill step on top of the setup; one that changes
        // none adds nothing.
        QCOMPARE(undoStack()->count(), steps + (filled.isEmpty() ? 0 : 1));
        if (!filled.isEmpty())
            QCOMPARE(undoStack()->undoText(), QStringLiteral("Fill"));
    }

    void pickSetsThePen_data()
    {
        QTest::addColumn<bool>("byTool");
        QTest::newRow("Ctrl+press") << false;
        QTest::newRow("the pick tool") << true;
    }
    void pickSetsThePen()
    {
        QFETCH(bool, byTool);
        PixelPicture marked(kBlockSide, kBlockSide);
        marked.set(11, 4, 3);
        setBlock(marked);
        const int steps = undoStack()->count();
        if (byTool)
            m_state->setTool(EditorState::Tool::Pick);
        // The pen starts at 1, so ending at 3 shows the value was taken from (11, 4). Without the
        // pick tool, Ctrl is what turns the press into a pick.
        m_state->setPen(1);

        clickBlockPixel({11, 4}, byTool ? Qt::NoModifier : Qt::ControlModifier);

        QCOMPARE(m_state->pen(), 3);
        // A pick must make the pixel's box active but leave both the picture and the undo stack as
        // they were.
        QCOMPARE(m_state->activeBox(), 1);
        QCOMPARE(BlockPicture(*m_doc), marked);
        QCOMPARE(undoStack()->count(), steps);
    }

    // On the whole block every box must be on; alone, the active box.
    void transformRefusedOverADisabledBox_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<bool>("done");
        // The active box stays at its start, 0, in every row. So "active box off" disables box 0,
        // while "another box off" disables box 3, which a one-box shift ignores.
        QTest::newRow("whole block, all on") << true << -1 << true;
        QTest::newRow("whole block, one off") << true << 3 << false;
        QTest::newRow("active box off") << false << 0 << false;
        QTest::newRow("another box off") << false << 3 << true;
    }
    void transformRefusedOverADisabledBox()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(bool, done);
        setBlock(walled());
        m_state->setWholeBlock(wholeBlock);
        m_state->setBoxEnabled(disabled, false);

        // TransformBoxes reports whether it ran, and a refusal must leave the set-up picture as it
        // was.
        QCOMPARE(TransformBoxes(*m_doc, *m_state, TileTransform::ShiftLeft, QStringLiteral("Shift Left")), done);

        std::array<TilePixels, kBlockTiles> tiles = BlockFromPicture(walled());
        // When done on the whole block, the shift treats the 16x16 picture as one, carrying pixels
        // across box edges; when done on one box, only tile 0 is shifted, on its own.
        if (done && wholeBlock)
            tiles = BlockFromPicture(ApplyTransform(walled(), TileTransform::ShiftLeft));
        else if (done)
            tiles[0] = TileFromPicture(ApplyTransform(PictureFromTile(tiles[0]), TileTransform::ShiftLeft), 0, 0);
        const PixelPicture expected = PictureFromBlock(tiles);
        QCOMPARE(BlockPicture(*m_doc), expected);
    }
};

PW_TEST_MAIN(TestEditorState)
#include "test_editorstate.moc"
