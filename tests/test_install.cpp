/*
 * Checks picturesFolderFor against a throwaway prefix. Each row creates bin and, as asked, a
 * resources folder beside it and the folder that installedPicturesFromBinary() names relative to
 * bin. It then compares the returned path with the expected one under the prefix, or with an empty
 * string when neither folder exists.
 */
#include "installpaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pw;

/// Where the binary finds its pictures, in the build tree and once installed.
class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void picturesFolder_data()
    {
        QTest::addColumn<bool>("besideBinary");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree") << true << false << "bin/resources";
        QTest::newRow("installed") << false << true << "share/pixelwren/resources";
        // When both folders exist, the one beside the binary is preferred.
        QTest::newRow("both: the build tree wins") << true << true << "bin/resources";
        QTest::newRow("neither") << false << false << "";
    }
    void picturesFolder()
    {
        QFETCH(bool, besideBinary);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir bin(prefix.filePath("bin"));
        QVERIFY(QDir().mkpath(bin.path()));
        if (besideBinary)
            QVERIFY(QDir().mkpath(bin.filePath("resources")));
        // mkpath creates every missing level of the relative path, so the installed layout exists
        // even though only bin was made before.
        if (installed)
            QVERIFY(QDir().mkpath(bin.filePath(installedPicturesFromBinary())));
        // An empty expected value means no folder is found, so want is a null QString rather than
        // a path joined under the prefix.
        const QString want = expected.isEmpty() ? QString() : QDir(prefix.path()).filePath(expected);
        QCOMPARE(picturesFolderFor(bin.path()), want);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
