#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QTest>

// A test program that can also be the other program of a test (one that
// holds the line, say): started with `variable` set, it plays that part under
// a plain QCoreApplication, given the variable's value, instead of running
// its tests.
template <typename Test, typename Application>
int runTestsOrHelper(int argc, char* argv[], const char* variable,
                     int (*helper)(const QByteArray& mode))
{
    if (qEnvironmentVariableIsSet(variable)) {
        QCoreApplication app(argc, argv);
        return helper(qgetenv(variable));
    }
    Application app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
