/*
 * Splits a command line into Qt's options and the rest, and works out the environment those
 * options amount to. Both methods look arguments up through qtOption() and its table, so they
 * agree on which options take the next argument as a value. asQtSees() expects a list like the one
 * separate() leaves in qt, each option followed by its value.
 */
#include "QtOptions.h"

#include <array>
#include <string_view>

namespace {

// The options that QCoreApplication, QGuiApplication, QApplication and the X11
// platform take, one dash or two.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool takesAttachedValue = false; // as -style=fusion; -qmljsdebugger only so
};
constexpr std::array kQtOptions{
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},
    QtOption{"session", true},
    QtOption{"style", true, true},
    QtOption{"stylesheet", true, true},
    QtOption{"widgetcount", false},
    QtOption{"qmljsdebugger", false, true},
    QtOption{"testability", false},
    // X11's, which the xcb platform takes
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"title", true},
    QtOption{"icon", true},
    QtOption{"name", true},
    QtOption{"visual", true},
};

// The option that the argument is, when it is one of Qt's.
const QtOption* qtOption(const QString& argument)
{
    // A lone "--" marks the end of the options and is not one itself; a single "-" matches no name
    // in the table.
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
        return nullptr;
    const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const QtOption& option : kQtOptions) {
        const auto name = QLatin1String(option.name.data(), qsizetype(option.name.size()));
        // Lets through -platform and -reverse, but not a bare -qmljsdebugger, whose value comes
        // only attached.
        if (word == name && (option.takesValue || !option.takesAttachedValue))
            return &option;
        // The "=" must follow the name directly, so -stylesheet=a.qss is not mistaken for -style.
        if (option.takesAttachedValue && word.startsWith(name + QLatin1Char('=')))
            return &option;
    }
    return nullptr;
}

} // namespace

QtOptions QtOptions::separate(const QStringList& arguments, const QStringList& valued)
{
    QtOptions result;
    result.rest = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            // The "--" is kept along with what follows it, so that whoever parses rest still sees
            // where the options end.
            result.rest << arguments.mid(i);
            break;
        }
        // Comes before Qt's table, so that in "--record -style" the second word stays the value of
        // --record. The comparison is exact, so valued must hold the options with their dashes. At
        // the end of the list mid() gives the option alone, and its missing value is not reported
        // here.
        if (valued.contains(argument)) {
            result.rest << arguments.mid(i, 2);
            ++i;
            continue;
        }
        const QtOption* option = qtOption(argument);
        if (!option) {
            result.rest << argument;
            continue;
        }
        result.qt << argument;
        // -style=fusion is already complete, while -style goes on to take the next argument.
        if (!option->takesValue || argument.contains(QLatin1Char('=')))
            continue;
        // The option itself is already in qt when its value turns out to be missing.
        if (++i == arguments.size()) {
            result.error = QStringLiteral("Missing value after '%1'.").arg(argument);
            break;
        }
        result.qt << arguments.at(i);
    }
    return result;
}

QProcessEnvironment QtOptions::asQtSees(const QStringList& qtOptions,
                                        QProcessEnvironment environment)
{
    for (qsizetype i = 0; i < qtOptions.size(); ++i) {
        const QString& argument = qtOptions.at(i);
        const QtOption* option = qtOption(argument);
        if (!option || !option->takesValue || argument.contains(QLatin1Char('=')) ||
            i + 1 == qtOptions.size())
            continue;
        // Stepping over the value keeps one that looks like an option from being read as such.
        // Given twice, an option's last value stands, since insert() replaces the earlier one.
        const QString& value = qtOptions.at(++i);
        if (option->name == "platform")
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), value);
        else if (option->name == "display")
            environment.insert(QStringLiteral("DISPLAY"), value);
    }
    return environment;
}
