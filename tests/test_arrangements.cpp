#include "app.h"
#include "arrangements.h"
#include "editing.h"
#include "fixtures.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace pw;
using namespace pw::fixtures;

namespace {

TileDocument& doc()
{
    return mainWindow()->document();
}

Arrangements& arrangements()
{
    return doc().arrangements();
}

// A sprite of four cells, the last two flipped, and a screen.
Project sampleProject()
{
    Project project;
    Arrangement sprite = MakeFreeArrangement("hero", 2, 2);
    sprite.cell(0, 0) = {1, false, false, 0};
    sprite.cell(1, 0) = {2, false, false, 1};
    sprite.cell(0, 1) = {1, true, false, 2};
    sprite.cell(1, 1) = {2, false, true, 3};
    project.arrangements.push_back(sprite);
    project.arrangements.push_back(MakeNametable("title", 256));
    return project;
}

QByteArray projectText(const Project& project)
{
    return QByteArray::fromStdString(FormatProject(project));
}

} // namespace

class TestArrangements : public EditingTest {
    Q_OBJECT

    QString rom() const { return path("game.nes"); }
    QString projectPath() const { return path("game.pixelwren"); }

private slots:
    void cleanup()
    {
        endRun();
        emptyFolder();
    }

    // --- kept with the file ----------------------------------------------------

    void projectOpensSavesAndGoesWithSaveAs()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        QCOMPARE(arrangements().project(), sampleProject());
        QVERIFY(!doc().isModified());
        QVERIFY(m_dialogs->alerts.isEmpty());

        Arrangement added = MakeFreeArrangement("door", 3, 1);
        added.cell(2, 0) = {7, true, true, 5};
        QVERIFY(arrangements().add(added));
        QVERIFY(!arrangements().add(MakeFreeArrangement("door", 1, 1))); // names are unique
        QVERIFY(doc().isModified());
        QVERIFY(mainWindow()->isWindowModified());
        QCOMPARE(readFile(projectPath()), projectText(sampleProject())); // untouched until Save

        save();
        Project expected = sampleProject();
        expected.arrangements.push_back(added);
        QCOMPARE(readFile(projectPath()), projectText(expected));
        QVERIFY(!doc().isModified());
        QVERIFY(!mainWindow()->isWindowModified());
        QCOMPARE(readFile(rom()), ines(1, 1));

        saveAs(path("copy.nes"));
        QCOMPARE(readFile(path("copy.pixelwren")), projectText(expected));

        // Opened again, the file brings its arrangements back.
        QVERIFY(startWith(path("copy.nes")));
        QCOMPARE(arrangements().project(), expected);
    }

    void noProjectFileUntilThereAreArrangements()
    {
        writeFile(rom(), ines(1, 1));
        QVERIFY(startWith(rom()));
        commit(3, stripes());
        save();
        QVERIFY(!QFileInfo::exists(projectPath()));

        // A project file that is there follows deletions: deleted stays deleted.
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        arrangements().remove(0);
        arrangements().remove(0);
        save();
        QCOMPARE(readFile(projectPath()), projectText(Project{}));
    }

    void damagedProjectFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not json") << QByteArray("{\"pixelwren\": 1,\n  oops") << "not JSON text (line 2)";
        QTest::newRow("newer version") << projectText({}).replace("\"version\": 1", "\"version\": 99")
                                       << "newer Pixelwren (project version 99)";
        QTest::newRow("not a project") << QByteArray("[1, 2, 3]\n") << "not a Pixelwren project";
        QByteArray doubled = projectText(sampleProject());
        doubled.replace("\"title\"", "\"hero\"");
        QTest::newRow("two arrangements with one name") << doubled << "two arrangements are named \"hero\"";
    }
    void damagedProjectFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), content);
        QVERIFY(startWith(rom()));
        QCOMPARE(mainWindow()->TheROM(), rom()); // the file opens all the same
        QCOMPARE(arrangements().count(), 0);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        const QString alert = m_dialogs->alerts.first();
        QVERIFY2(alert.contains("\"game.pixelwren\"") && alert.contains(reason), qPrintable(alert));

        // Edits and undo leave it alone; Save replaces it with what is there now.
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        doc().undo();
        QCOMPARE(readFile(projectPath()), content);
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        QCOMPARE(readFile(projectPath()), content);
        save();
        QCOMPARE(readFile(projectPath()), projectText({{MakeFreeArrangement("new", 1, 1)}}));
    }

    void unreadableProjectFileIsToldAndKept()
    {
        writeFile(rom(), ines(1, 1));
        QVERIFY(QDir().mkdir(projectPath())); // a folder where the file should be
        QVERIFY(startWith(rom()));
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY(m_dialogs->alerts.first().contains("\"game.pixelwren\""));
        // Saving the tiles still works; the arrangements are told to be unsaved.
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        m_dialogs->alerts.clear();
        save();
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains("arrangements could not be saved"),
                 qPrintable(m_dialogs->alerts.first()));
        QVERIFY(doc().isModified());
    }

    void arrangementEditsAreUndoStepsAndUnsavedWork()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        const Arrangements::Id hero = arrangements().idAt(0);
        QVERIFY(arrangements().rename(0, "heroine"));
        QCOMPARE(arrangements().duplicate(0), 1);
        QCOMPARE(QString::fromStdString(arrangements().at(1).name), QString("heroine copy"));
        arrangements().remove(2);
        Arrangement changed = arrangements().at(0);
        changed.cell(0, 0).flipV = true;
        arrangements().change(0, changed, "Flip Cell");
        QVERIFY(doc().isModified());
        QCOMPARE(doc().undoStack()->count(), 4);

        // Asked before quitting, with the arrangements the only change.
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Cancel};
        mainWindow()->action(ActionId::FileQuit)->trigger();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);

        for (int step = 0; step < 4; ++step)
            doc().undo();
        QCOMPARE(arrangements().project(), sampleProject());
        QCOMPARE(arrangements().idAt(0), hero); // a window on it follows it through
        QVERIFY(!doc().isModified());
        QVERIFY(!mainWindow()->isWindowModified());
        doc().redo();
        QCOMPARE(QString::fromStdString(arrangements().at(0).name), QString("heroine"));
        QVERIFY(doc().isModified());
    }
};

PW_TEST_MAIN(TestArrangements)
#include "test_arrangements.moc"
