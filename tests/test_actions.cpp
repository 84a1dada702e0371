#include "actionregistry.h"
#include "app.h"
#include "editing.h"
#include "fixtures.h"
#include "mainwindow.h"
#include "menubar.h"
#include "testmain.h"

#include <QAction>
#include <QMenu>
#include <QSet>

using namespace pw;
using namespace pw::fixtures;

namespace {

/// The menus of the application's menu bar that show item.
int menusShowing(QAction* item)
{
    int count = 0;
    for (const QMenu* menu : app()->menuBar()->findChildren<QMenu*>())
        count += int(menu->actions().count(item));
    return count;
}

} // namespace

class TestActions : public EditingTest {
    Q_OBJECT

private slots:
    // The table has a row for every id, in the ids' order, and each names its
    // item once: an id without a row would be a command nobody can reach.
    void everyIdHasItsAction()
    {
        const std::vector<ActionSpec>& table = actionTable();
        QCOMPARE(int(table.size()), kActionCount);
        const ActionRegistry actions;
        QSet<QString> names;
        for (int i = 0; i < kActionCount; ++i) {
            QCOMPARE(int(table[std::size_t(i)].id), i);
            QAction* item = actions.find(ActionId(i));
            QVERIFY2(item, table[std::size_t(i)].name);
            QCOMPARE(actions.action(ActionId(i)), item);
            QCOMPARE(item->objectName(), QString::fromLatin1(table[std::size_t(i)].name));
            QVERIFY2(!names.contains(item->objectName()), table[std::size_t(i)].name);
            names.insert(item->objectName());
        }
        QCOMPARE(int(actions.all().size()), kActionCount);
    }

    // A registry from a table that lacks a row has no action for that id, and
    // none for a number outside the ids; asking for it is a fault that says so.
    void unknownIdFails()
    {
        std::vector<ActionSpec> table = actionTable();
        table.erase(table.begin() + int(ActionId::TileFill));
        const ActionRegistry actions(table);
        QVERIFY(!actions.find(ActionId::TileFill));
        QVERIFY(actions.find(ActionId::TilePen));
        QVERIFY(!actions.find(ActionId::Count));
        QVERIFY(!actions.find(ActionId(-1)));
        QVERIFY(!actions.hasHandler(ActionId::Count));
#ifdef QT_NO_DEBUG
        const QByteArray told = "ActionRegistry: no action has the id " + QByteArray::number(int(ActionId::TileFill));
        QTest::ignoreMessage(QtCriticalMsg, told.constData());
        QVERIFY(!actions.action(ActionId::TileFill));
#else
        QSKIP("A debug build stops at the look-up's assertion");
#endif
    }

    // What the registry counts as a handler is a live connection: one whose
    // receiver has gone is no handler any more.
    void handlersAreCountedWhileConnected()
    {
        ActionRegistry actions;
        QVERIFY(!actions.hasHandler(ActionId::FileSave));
        int runs = 0;
        auto* receiver = new QObject;
        actions.onTriggered(ActionId::FileSave, receiver, [&runs] { ++runs; });
        QVERIFY(actions.hasHandler(ActionId::FileSave));
        QVERIFY(!actions.hasHandler(ActionId::FileSaveAs));
        actions.action(ActionId::FileSave)->trigger();
        QCOMPARE(runs, 1);
        delete receiver;
        QVERIFY(!actions.hasHandler(ActionId::FileSave));
        actions.action(ActionId::FileSave)->trigger();
        QCOMPARE(runs, 1);
    }

    // Once the program is up, every command does something and sits in exactly
    // one menu of the menu bar.
    void everyActionHasAHandlerAndAMenu()
    {
        const QString file = path("tiles.chr");
        writeFile(file, pattern(512 * kTileBytes));
        QVERIFY(startWith(file));
        ActionRegistry* actions = app()->actions();
        for (int i = 0; i < kActionCount; ++i) {
            QAction* item = actions->action(ActionId(i));
            QVERIFY2(actions->hasHandler(ActionId(i)), qPrintable(item->objectName()));
            QVERIFY2(menusShowing(item) == 1, qPrintable(item->objectName()));
        }
    }

    // Every key works from any of the program's windows, one item to a key;
    // each carries Ctrl, Alt or Meta or is a function key, so that no colour key and none of the
    // browser's scrolling keys is ever taken from the user.
    void shortcutsAreUniqueAndCarryAModifier()
    {
        const ActionRegistry actions;
        QSet<QKeySequence> seen;
        for (const QAction* item : actions.all()) {
            const QString name = item->objectName();
            for (const QKeySequence& keys : item->shortcuts()) {
                QVERIFY2(!keys.isEmpty(), qPrintable(name)); // a key the table misspelt
                QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut);
                QVERIFY2(!seen.contains(keys), qPrintable(name + " shares " + keys.toString()));
                seen.insert(keys);
                // A function key is neither a character nor a scrolling key.
                const QKeyCombination first = keys[0];
                const bool functionKey = first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35;
                QVERIFY2(functionKey
                             || first.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
                         qPrintable(name));
            }
        }
        for (const char* keys : {"Ctrl+S", "Ctrl+Shift+Z", "Ctrl+Y", "Alt+8", "Ctrl+,"})
            QVERIFY2(seen.contains(QKeySequence(QString::fromLatin1(keys))), keys);
    }
};

PW_TEST_MAIN(TestActions)
#include "test_actions.moc"
