// A process that saves the largest file in a loop is killed with SIGKILL at
// random moments: after every kill the file must be exactly the old or the new
// one, never a mix.
#include "fixtures.h"
#include "recovery.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace pw::fixtures;

class TestSaveKill : public QObject {
    Q_OBJECT
private slots:
    void fileIsOldOrNewAfterEveryKill()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("largest.nes");
        // 255 PRG and 255 CHR banks: the largest iNES file, 130,560 tiles.
        const QByteArray original = ines(255, 255);
        QByteArray flipped = original;
        const qsizetype location = 16 + 255 * 16384;
        for (qsizetype i = location; i < flipped.size(); ++i)
            flipped[i] = char(~flipped[i]);
        writeFile(file, original);

        QRandomGenerator random(20261213);
        constexpr int kRounds = 40;
        int saves = 0;
        for (int round = 0; round < kRounds; ++round) {
            QProcess saver;
            saver.start(QCoreApplication::applicationDirPath() + "/savekill", {file});
            QVERIFY(saver.waitForStarted());
            // Let it finish a few saves at times, and cut the first one short at others.
            QThread::msleep(random.bounded(20, 400));
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished());
            saves += saver.readAllStandardOutput().count('\n');
            const QByteArray now = readFile(file);
            QVERIFY2(now == original || now == flipped,
                     qPrintable(QStringLiteral("round %1: a torn file of %2 bytes").arg(round).arg(now.size())));
        }
        qInfo("%d kills, %d completed saves between them", kRounds, saves);
    }

    // Two instances on the same file, one of them saving now and then, are
    // killed at random moments: each leaves its own recovery, whole, and the
    // one's saves never remove the other's.
    void twoInstancesKeepTheirOwnRecovery()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("tiles.chr");
        writeFile(file, pattern(8192));
        const QString state = dir.filePath("state");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        const QDir folder(state + "/pixelwren/recovery");

        QRandomGenerator random(20261214);
        constexpr int kRounds = 12;
        int kept = 0;
        for (int round = 0; round < kRounds; ++round) {
            QProcess editing;
            QProcess saving;
            editing.start(QCoreApplication::applicationDirPath() + "/savekill", {file, "--recovery"});
            saving.start(QCoreApplication::applicationDirPath() + "/savekill", {file, "--recovery-and-save"});
            QVERIFY(editing.waitForStarted() && saving.waitForStarted());
            QThread::msleep(random.bounded(100, 500));
            const qint64 pids[2] = {editing.processId(), saving.processId()};
            ::kill(pid_t(pids[0]), SIGKILL);
            ::kill(pid_t(pids[1]), SIGKILL);
            QVERIFY(editing.waitForFinished() && saving.waitForFinished());

            for (QProcess* instance : {&editing, &saving}) {
                const qint64 pid = pids[instance == &editing ? 0 : 1];
                const QStringList own = folder.entryList({QStringLiteral("*-%1.recovery").arg(pid)}, QDir::Files);
                QVERIFY(own.size() <= 1);
                if (instance == &editing && editing.readAllStandardOutput().count('\n') > 0)
                    QVERIFY2(own.size() == 1, qPrintable(QStringLiteral("round %1: the editing instance's "
                                                                        "recovery is gone")
                                                             .arg(round)));
                if (own.isEmpty())
                    continue;
                const QByteArray text = readFile(folder.filePath(own[0]));
                QVERIFY2(pw::ParseRecovery(std::string_view(text.constData(), std::size_t(text.size()))),
                         qPrintable(QStringLiteral("round %1: a torn recovery").arg(round)));
                ++kept;
            }
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                QFile::remove(folder.filePath(name));
        }
        qInfo("%d kills of two instances, %d whole recoveries left", kRounds, kept);
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "test_savekill.moc"
