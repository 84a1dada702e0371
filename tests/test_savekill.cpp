// A process that saves the largest file in a loop is killed with SIGKILL at
// random moments: after every kill the file must be exactly the old or the new
// one, never a mix.
#include "fixtures.h"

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
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "test_savekill.moc"
