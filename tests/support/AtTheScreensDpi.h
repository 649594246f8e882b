#pragma once

#include "ScreenScale.h"

#include <QApplication>
#include <QTest>

// The main of a test of the window's looks, which lays itself out as the
// program does: at the screen's own dots per inch (QTEST_MAIN would hold it
// at 96, whatever the screen).
#define SORVANE_TEST_MAIN_AT_THE_SCREENS_DPI(TestObject)                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        layOutAtTheScreensDpi();                                                                   \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
