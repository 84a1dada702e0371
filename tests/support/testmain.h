#pragma once

#include "app.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

/// A test main that runs under the real application object with a home folder
/// of its own (test programs run in parallel, and none may touch the real one),
/// and the test mode of QStandardPaths on.
#define PW_TEST_MAIN(TestClass)                                                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir home;                                                                                            \
        if (!home.isValid())                                                                                           \
            return 1;                                                                                                  \
        qputenv("HOME", home.path().toLocal8Bit());                                                                    \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());                                           \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        pw::App app(argc, argv);                                                                                       \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
