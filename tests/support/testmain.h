#pragma once

#include "app.h"

#include <QStandardPaths>
#include <QTest>

/// A test main that runs under the real application object, with the test
/// mode of QStandardPaths on so that nothing touches the real home folder.
#define PW_TEST_MAIN(TestClass)                                                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        pw::App app(argc, argv);                                                                                       \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
