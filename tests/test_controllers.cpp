// The controllers against a bare document, editor state and scripted dialogs:
// no window.
#include "actionregistry.h"
#include "colorkeys.h"
#include "documentcaptions.h"
#include "editingcontroller.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "recoverykeeper.h"
#include "regioncontroller.h"
#include "scripteddialogs.h"
#include "statemenuitems.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

using namespace pw;
using namespace pw::fixtures;

class TestControllers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_parent;
    std::unique_ptr<TileDocument> m_doc;
    std::unique_ptr<EditorState> m_state;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    FileController* m_files = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    /// Tile 7 painted with stripes and put in the bank, as a box's Save does.
    void editTile()
    {
        m_doc->pickTile(0, 7);
        m_doc->setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        m_doc->commitBox(0);
    }
    static QByteArray edited(const QByteArray& bytes) { return withTile(bytes, 6 * kTileBytes, stripes()); }

    bool waitForSave()
    {
        return QTest::qWaitFor([this] { return !m_files->isSaving(); }, 30000);
    }

private slots:
    void init()
    {
        m_parent = std::make_unique<QWidget>();
        m_doc = std::make_unique<TileDocument>();
        m_state = std::make_unique<EditorState>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_files = new FileController(*m_doc, *m_state, *m_dialogs, m_parent.get());
        writeFile(path("a.chr"), pattern(8192));
        writeFile(path("b.chr"), pattern(8192, 1));
        QVERIFY(m_files->openFromUser(path("a.chr")));
    }
    void cleanup()
    {
        m_parent.reset(); // and with it the controller, which waits for its save
        m_doc.reset();
        for (const char* name : {"a.chr", "b.chr", "copy.chr"})
            QFile::remove(path(name));
    }

    // The file is written while the event loop runs on; until it is whole,
    // nothing else touches the document and input is held back.
    void saveRunsBesideTheEventLoop()
    {
        editTile();
        QVERIFY(m_doc->isModified());
        m_files->save();
        QVERIFY(m_files->isSaving());
        QVERIFY(!m_files->openFromUser(path("b.chr")));
        m_files->saveAs();
        m_files->quit();
        QVERIFY(waitForSave());
        QCOMPARE(readFile(path("a.chr")), edited(pattern(8192)));
        QVERIFY(!m_doc->isModified());
        QCOMPARE(m_doc->path(), path("a.chr"));
        QVERIFY(!m_files->isQuitting());
        QVERIFY(m_dialogs->saveChoiceQuestions.isEmpty() && m_dialogs->saveSuggestions.isEmpty());
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // What the unsaved question's answer does to opening another file: the
    // save, when asked for, comes first and the file opens once it is done.
    void unsavedQuestionBeforeOpening_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Cancel") << int(Dialogs::SaveChoice::Cancel) << false << false;
        QTest::newRow("Don't Save") << int(Dialogs::SaveChoice::Discard) << true << false;
        QTest::newRow("Save") << int(Dialogs::SaveChoice::Save) << true << true;
    }
    void unsavedQuestionBeforeOpening()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        editTile();
        m_doc->setBoxPixels(1, filled(3), QStringLiteral("Paste")); // painted, not committed
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice(answer)};
        m_files->openFromUser(path("b.chr"));
        QVERIFY(waitForSave());
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        QVERIFY2(m_dialogs->saveChoiceQuestions[0].contains("Upper Right"),
                 qPrintable(m_dialogs->saveChoiceQuestions[0]));
        QCOMPARE(m_doc->path(), path(opened ? "b.chr" : "a.chr"));
        const QByteArray savedBytes = withTile(edited(pattern(8192)), kTileBytes, filled(3));
        QCOMPARE(readFile(path("a.chr")), saved ? savedBytes : pattern(8192));
        QCOMPARE(m_doc->isModified(), !opened);
    }

    // A file opened read-only is saved only by asking where; the copy is
    // the open file from then on, and the original is left as it was.
    void readOnlySaveGoesToACopy()
    {
        QVERIFY(QFile::setPermissions(path("b.chr"), QFileDevice::ReadOwner));
        if (QFile(path("b.chr")).open(QIODevice::WriteOnly))
            QSKIP("Running with rights that write any file");
        m_dialogs->choiceAnswers = {0}; // open read-only
        QVERIFY(m_files->openFromUser(path("b.chr")));
        QVERIFY(m_doc->isReadOnly());
        editTile();
        m_dialogs->saveAnswers = {path("copy.chr")};
        m_files->save();
        QVERIFY(!m_files->isSaving());
        QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
        QCOMPARE(readFile(path("copy.chr")), edited(pattern(8192, 1)));
        QCOMPARE(readFile(path("b.chr")), pattern(8192, 1));
        QCOMPARE(m_doc->path(), path("copy.chr"));
        QVERIFY(!m_doc->isReadOnly() && !m_doc->isModified());
        QFile::setPermissions(path("b.chr"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A file that cannot be opened leaves the open one, and its work, as they were.
    void refusalKeepsTheOpenFile()
    {
        editTile();
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        QVERIFY(!m_files->openFromUser(path("missing.chr")));
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].contains("missing.chr"), qPrintable(m_dialogs->alerts[0]));
        QCOMPARE(m_doc->path(), path("a.chr"));
        QVERIFY(m_doc->isModified());
    }

    // Quit with Save ends the run once the file is whole, and keeps no recovery.
    void quitSavesFirst()
    {
        editTile();
        QVERIFY(m_files->recovery().writeNow());
        const QString kept = m_files->recovery().keptAt();
        QVERIFY(QFile::exists(kept));
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Save};
        m_files->quit();
        QVERIFY(waitForSave());
        QVERIFY(m_files->isQuitting());
        QCOMPARE(readFile(path("a.chr")), edited(pattern(8192)));
        QVERIFY(!QFile::exists(kept));
    }

    // Showing other tiles after the answer Save waits for the file to be written.
    void regionMovesOnceSaved()
    {
        ActionRegistry actions;
        RegionController region(*m_doc, *m_files, actions, *m_dialogs, m_parent.get());
        editTile();
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Save};
        region.moveRegionTo(32);
        QVERIFY(waitForSave());
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        QCOMPARE(readFile(path("a.chr")), edited(pattern(8192)));
        QCOMPARE(m_doc->core().location(), std::int64_t(32));
        QVERIFY(actions.action(ActionId::ViewWholeFile)->isChecked());
    }

    // A tile picked in the browser goes into the next box, which moves on;
    // in 8x16 mode the pair goes into the next box's column.
    void pickingIntoTheNextBox_data()
    {
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QList<int>>("tiles"); // the four boxes' tiles after
        QTest::addColumn<int>("nextAfter");
        QTest::newRow("8x8 into the lower right, then round") << false << 3 << 9 << QList<int>{1, 2, 3, 9} << 0;
        QTest::newRow("8x16, an even tile: its odd partner above") << true << 1 << 6 << QList<int>{1, 5, 3, 6} << 0;
        QTest::newRow("8x16, an odd tile into the left column") << true << 2 << 7 << QList<int>{7, 2, 8, 4} << 1;
    }
    void pickingIntoTheNextBox()
    {
        QFETCH(bool, pairs);
        QFETCH(int, next);
        QFETCH(int, picked);
        QFETCH(QList<int>, tiles);
        QFETCH(int, nextAfter);
        ActionRegistry actions;
        EditingController editing(*m_doc, *m_state, actions, *m_dialogs, m_parent.get());
        m_doc->viewOptions().setSpritePairs(pairs);
        m_state->setNextBox(next);
        editing.pickIntoNextBox(picked);
        QList<int> shown;
        for (int box = 0; box < kBoxCount; ++box)
            shown << m_doc->box(box).tile;
        QCOMPARE(shown, tiles);
        QCOMPARE(m_state->nextBox(), nextAfter);
    }

    // A transform that would move pixels into or out of a switched-off box is
    // refused with a beep and leaves no undo step.
    void transformRefusedOnASwitchedOffBox()
    {
        ActionRegistry actions;
        EditingController editing(*m_doc, *m_state, actions, *m_dialogs, m_parent.get());
        m_state->setBoxEnabled(1, false);
        m_state->setWholeBlock(true);
        const int steps = m_doc->undoStack()->count();
        editing.transform(TileTransform::FlipHorizontal);
        QCOMPARE(m_dialogs->beeps, 1);
        QCOMPARE(m_doc->undoStack()->count(), steps);
    }

    // The window's words follow the document without a window around them:
    // the title, each box's caption with its uncommitted mark, and the Undo
    // and Redo items, through a paint, a commit and an undo.
    void captionsFollowTheDocument()
    {
        QWidget window;
        std::array<QGroupBox*, kBoxCount> boxes{};
        for (QGroupBox*& box : boxes)
            box = new QGroupBox(&window);
        QAction undo, redo;
        DocumentCaptions captions(*m_doc, window, boxes, undo, redo);
        captions.showAll();
        QCOMPARE(window.windowTitle(), QStringLiteral("a.chr[*] \u2014 Pixelwren"));
        QCOMPARE(boxes[1]->title(), QStringLiteral("Upper Right: #2"));
        QVERIFY(!undo.isEnabled());
        QCOMPARE(undo.text(), QStringLiteral("&Undo"));

        m_doc->pickTile(0, 7);
        m_doc->setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        QCOMPARE(boxes[0]->title(), QStringLiteral("Upper Left: #7*"));
        QCOMPARE(undo.text(), QStringLiteral("&Undo Paste"));
        m_doc->commitBox(0);
        QCOMPARE(boxes[0]->title(), QStringLiteral("Upper Left: #7"));
        QVERIFY(window.isWindowModified());

        m_doc->undo();
        QCOMPARE(boxes[0]->title(), QStringLiteral("Upper Left: #7*"));
        QVERIFY(redo.isEnabled());
        QVERIFY(redo.text().startsWith(QStringLiteral("&Redo ")));
        m_doc->viewOptions().setNumberStyle(NumberStyle::Hex);
        QVERIFY(boxes[0]->title().startsWith(QStringLiteral("Upper Left: $")));
        QVERIFY(boxes[0]->title().endsWith(QLatin1Char('*')));

        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        QVERIFY(m_files->openFromUser(path("b.chr")));
        QCOMPARE(window.windowTitle(), QStringLiteral("b.chr[*] \u2014 Pixelwren"));
        QCOMPARE(boxes[0]->title(), QStringLiteral("Upper Left: $00"));
    }

    // Another program's change to a file with nothing unsaved is read at once,
    // so that a later save writes onto what that program wrote.
    void changeOnDiskIsReadAgain()
    {
        writeFile(path("a.chr"), pattern(8192, 2));
        QTRY_VERIFY_WITH_TIMEOUT(m_doc->undoStack()->count() == 1, 5000);
        QVERIFY(m_dialogs->choiceTexts.isEmpty());
        editTile();
        m_files->save();
        QVERIFY(waitForSave());
        QCOMPARE(readFile(path("a.chr")), edited(pattern(8192, 2)));
    }

    // A key the user set chooses its colour as the pen, whatever its case;
    // anything else leaves the pen.
    void colorKeysChooseThePen_data()
    {
        QTest::addColumn<QStringList>("keys"); // empty: the keys before the preferences give theirs
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("pen");
        const QStringList defaults{"z", "x", "c", "v"};
        QTest::newRow("z before the preferences") << QStringList() << "z" << 0 << 0;
        QTest::newRow("v before the preferences") << QStringList() << "v" << 0 << 3;
        QTest::newRow("x") << defaults << "x" << 0 << 1;
        QTest::newRow("upper case X") << defaults << "X" << 0 << 1;
        QTest::newRow("unmatched q leaves the pen") << defaults << "q" << 0 << 2;
        QTest::newRow("a key without text leaves the pen") << defaults << "" << 0 << 2;
        QTest::newRow("Ctrl+x is a command") << defaults << "x" << int(Qt::ControlModifier) << 2;
        QTest::newRow("Alt+x is a command") << defaults << "x" << int(Qt::AltModifier) << 2;
        QTest::newRow("Shift+x is a colour key") << defaults << "X" << int(Qt::ShiftModifier) << 1;
        QTest::newRow("duplicated key: the lower index wins") << QStringList{"z", "x", "c", "x"} << "x" << 0 << 1;
        QTest::newRow("upper-case entry, lower-case key") << QStringList{"Z", "x", "c", "v"} << "z" << 0 << 0;
        QTest::newRow("empty entry matches no key") << QStringList{"", "x", "c", "v"} << "" << 0 << 2;
        QTest::newRow("empty entry, then a match") << QStringList{"", "q", "c", "q"} << "Q" << 0 << 1;
    }
    void colorKeysChooseThePen()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(int, pen);
        ColorKeys colorKeys(*m_state);
        std::array<QString, 4> set;
        if (!keys.isEmpty()) {
            std::copy(keys.begin(), keys.end(), set.begin());
            colorKeys.setKeys(&set);
        }
        m_state->setPen(2);
        int seen = 0;
        connect(&colorKeys, &ColorKeys::keyTyped, &colorKeys, [&seen] { ++seen; });
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::KeyboardModifiers(modifiers), typed);
        colorKeys.takeUnclaimed(key);
        QCOMPARE(m_state->pen(), pen);
        // The swatches show every key that is not a command, matched or not.
        QCOMPARE(seen, modifiers & (Qt::ControlModifier | Qt::AltModifier) ? 0 : 1);
    }

    // Each checkable item changes its choice through the choice's owner, and its
    // check mark follows the owner, whoever changed it.
    void menuItemsFollowTheChoices()
    {
        ActionRegistry actions;
        ViewOptions& options = m_doc->viewOptions();
        const StateMenuItems items(*m_state, options, actions);
        const auto checked = [&actions](ActionId id) { return actions.action(id)->isChecked(); };
        QVERIFY(checked(ActionId::TilePen) && checked(ActionId::TileBoxUL) && checked(ActionId::ViewNumbersDecimal));

        actions.action(ActionId::TileFill)->trigger();
        QCOMPARE(m_state->tool(), EditorState::Tool::Fill);
        m_state->setTool(EditorState::Tool::Pick);
        QVERIFY(checked(ActionId::TilePick) && !checked(ActionId::TileFill));

        actions.action(ActionId::TileBoxLR)->trigger();
        QCOMPARE(m_state->activeBox(), 3);
        m_state->setActiveBox(1);
        QVERIFY(checked(ActionId::TileBoxUR) && !checked(ActionId::TileBoxLR));

        for (const auto& [id, on] : {std::pair{ActionId::TileWholeBlock, &EditorState::wholeBlock},
                                     std::pair{ActionId::ViewGrid, &EditorState::gridShown}}) {
            actions.action(id)->trigger();
            QVERIFY((m_state.get()->*on)());
            actions.action(id)->trigger();
            QVERIFY(!(m_state.get()->*on)());
        }
        m_state->setWholeBlock(true);
        m_state->setGridShown(true);
        QVERIFY(checked(ActionId::TileWholeBlock) && checked(ActionId::ViewGrid));

        actions.action(ActionId::View8x16)->trigger();
        QVERIFY(options.spritePairs());
        options.setSpritePairs(false);
        QVERIFY(!checked(ActionId::View8x16));
        actions.action(ActionId::ViewNumbersHex)->trigger();
        QCOMPARE(options.numberStyle(), NumberStyle::Hex);
        actions.action(ActionId::ViewNumbersHex)->trigger(); // the style shown again
        QVERIFY(checked(ActionId::ViewNumbersHex));
        options.setNumberStyle(NumberStyle::Decimal);
        QVERIFY(checked(ActionId::ViewNumbersDecimal) && !checked(ActionId::ViewNumbersHex));
    }
};

PW_TEST_MAIN(TestControllers)
#include "test_controllers.moc"
