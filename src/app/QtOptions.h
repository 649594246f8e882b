#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Qt's own options (-platform, -display, -style, -reverse, ...), which
// QApplication reads from the same command line as we do.
struct QtOptions {
    QStringList qt;   // Qt's options with their values, as given
    QStringList rest; // everything else, the program's name first
    QString error;    // one line, when a Qt option lacks its value

    // Parts the arguments (the program's name first). Our own options in
    // `valued` take the next argument as their value, which is never Qt's;
    // after "--" nothing is an option.
    static QtOptions separate(const QStringList& arguments, const QStringList& valued);

    // The environment as Qt reads it with these options of its own:
    // -platform NAME stands for QT_QPA_PLATFORM, -display NAME for DISPLAY.
    static QProcessEnvironment asQtSees(const QStringList& qtOptions,
                                        QProcessEnvironment environment);
};
