#pragma once

#include "translations.h"

#include <QCoreApplication>
#include <QTest>

/// A test main for programs that check the messages' words without a window:
/// an application object with no display, for the English plural forms to be
/// installed on as the command line installs them.
#define PW_MESSAGES_TEST_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        pw::installTranslations();                                                                                     \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
