/*
 * Finds the command character in the received text and sets the device lamps from its row in
 * kCommandTable.
 */
#include "CommandDecoder.h"

#include <algorithm>

int commandCode(const QString& text)
{
    const qsizetype sync = text.indexOf(QChar(kSyncCharacter));
    const qsizetype command = sync + 1; // the first character when there is no SYN
    // Empty text gives -1 + 1 = 0, not below size 0, so this covers it too.
    if (command >= text.size())
        return kNoCommand;
    return text.at(command).unicode();
}

bool showCommand(int code, ReceptionView& lamps)
{
    const auto row = std::find_if(kCommandTable.begin(), kCommandTable.end(),
                                  [code](const CommandRow& r) { return r.code == code; });
    if (row == kCommandTable.end()) {
        // An unknown code clears the lamps, so the previous command does not stay lit.
        putDeviceLampsOut(lamps);
        return false;
    }
    lamps.setLampLit(row->lit, true);
    for (const Lamp lamp : row->unlit)
        lamps.setLampLit(lamp, false);
    return true;
}

void putDeviceLampsOut(ReceptionView& lamps)
{
    for (const Lamp lamp : kDeviceLamps)
        lamps.setLampLit(lamp, false);
}
