/*
 * Writes the text that shows the machine's serial ports, the device that COM 1 and COM 2 each
 * stand for and why, and lines ready to paste into a ports file. Ports and choices come from the
 * arguments, but the search for a stable name reads the file system. One loop over the two COM
 * numbers builds both the report and the pasteable lines, which are added at the end only if a
 * folder for the file is known.
 */
#include "PortListing.h"

#include "Configuration.h"
#include "MessageLanguage.h"
#include "PortList.h"
#include "PortName.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isConsole(const PortListingSources& sources, const QString& device)
{
    // consoleOf may be left unset; then no device counts as the console.
    return sources.consoleOf && !sources.consoleOf(device).isEmpty();
}

QString consoleMark(const PortListingSources& sources, const QString& device)
{
    return isConsole(sources, device)
               ? translate("PortListing", " (the kernel's console: not opened)")
               : QString();
}

QString section(const QString& title, const QList<PortRecord>& ports,
                const PortListingSources& sources)
{
    QString text = title + QLatin1Char(':');
    if (ports.isEmpty())
        return text + translate("PortListing", " none\n");
    text += QLatin1Char('\n');
    for (const PortRecord& port : ports)
        text += QStringLiteral("  ") + describedPath(port.path, port.description) +
                consoleMark(sources, port.path) + QLatin1Char('\n');
    return text;
}

// Why COM n stands for its device.
QString origin(int port, const PortConfiguration& ports, const QList<PortRecord>& machine)
{
    // A choice made by the user names its own source; without one the device came from the
    // machine's list, which then explains it.
    if (const auto choice = ports.choiceFor(port)) {
        switch (choice->origin) {
        case PortChoice::Origin::CommandLine:
            return translate("PortListing", "from --com%1").arg(port);
        case PortChoice::Origin::Environment:
            return translate("PortListing", "from SORVANE_COM%1").arg(port);
        case PortChoice::Origin::File:
            return translate("PortListing", "from %1, line %2").arg(choice->file).arg(choice->line);
        }
    }
    return PortListingSources::machineOrigin(port, machine);
}

// The link that names the same device by the adapter itself, where there is one.
QString stableName(const QString& device, const QString& links)
{
    // The slash keeps a sibling folder from matching: with links in /a/b, /a/b/x is already a
    // stable name but /a/bc/x is not.
    if (links.isEmpty() || device.startsWith(links + QLatin1Char('/')))
        return device;
    const QString target = QFileInfo(device).canonicalFilePath();
    // The canonical path is empty for a device that does not exist. Going on would match it with a
    // dangling link, whose canonical path is empty too.
    if (target.isEmpty())
        return device;
    // QDir::System is needed to list links to device nodes, which are not regular files. Sorting
    // by name makes the choice repeatable when several links lead to one device.
    for (const QFileInfo& link : QDir(links).entryInfoList(QDir::System | QDir::Files, QDir::Name))
        if (link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return device;
}

} // namespace

QString portListing(const Configuration& configuration, const PortListingSources& sources)
{
    const QList<PortRecord>& ports = sources.machine;
    QList<PortRecord> others = ports;
    others.removeIf([](const PortRecord& port) { return port.kind != PortRecord::Kind::Other; });

    QString text =
        section(translate("PortListing", "Serial ports, in COM order"), inComOrder(ports), sources);
    if (!others.isEmpty())
        text += section(translate("PortListing", "Other serial ports, without a COM number"),
                        others, sources);
    QString fileLines;
    for (const int port : {1, 2}) {
        const QString device = deviceForPort(port, configuration.ports, ports);
        const bool there = sources.exists(device);
        const bool console = there && isConsole(sources, device);
        // The last three texts go in with a single arg() call, so a percent sign and digit inside
        // a device's description is not taken for a place to fill.
        text += QStringLiteral("COM %1: %2%3\n  %4\n")
                    .arg(port)
                    .arg(describedDeviceForPort(port, configuration.ports, ports),
                         there ? consoleMark(sources, device)
                               : translate("PortListing", " (missing: no such device)"),
                         origin(port, configuration.ports, ports));
        // Three outcomes for the ports file: the console's device gets only a remark, since it is
        // not opened; a missing one gets its line commented out, as in "# COM2 = /dev/ttyUSB1";
        // one that is there gets a live line under its stable name, where it has one.
        if (console)
            fileLines +=
                translate("PortListing", "  # COM%1: %2 is the kernel's console; name another "
                                         "line here\n")
                    .arg(port)
                    .arg(device);
        else
            fileLines += QStringLiteral("  %1COM%2 = %3\n")
                             .arg(there ? QString() : QStringLiteral("# "))
                             .arg(port)
                             .arg(stableName(device, sources.stableLinks));
    }
    const PortsFolders& folders = configuration.folders;
    QStringList places;
    if (!folders.user.isEmpty())
        places << translate("PortListing", "%1 for this user").arg(folders.userFile());
    if (!folders.system.isEmpty())
        places << translate("PortListing", "%1 for every user").arg(folders.systemFile());
    // With no folder known there is no file to suggest, and the lines gathered above are dropped.
    if (places.isEmpty())
        return text;
    return text +
           translate("PortListing", "\nTo keep this choice, put these lines in a ports file,\n") +
           places.join(translate("PortListing", " or ")) + QStringLiteral(":\n") + fileLines;
}
