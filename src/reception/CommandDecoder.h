#pragma once

#include "Lamp.h"
#include "ReceptionView.h"
#include "Telegram.h"

#include <QString>

#include <array>

// One row of the command table: the lamp lit first, then the three put out.
struct CommandRow {
    char16_t code;
    Lamp lit;
    std::array<Lamp, 3> unlit;
};

inline constexpr std::array<CommandRow, 4> kCommandTable{{
    {u'F', Lamp::Device1On, {Lamp::Device1Off, Lamp::Device2Off, Lamp::Device2On}},
    {u'P', Lamp::Device1Off, {Lamp::Device1On, Lamp::Device2Off, Lamp::Device2On}},
    {u'Z', Lamp::Device2On, {Lamp::Device1Off, Lamp::Device1On, Lamp::Device2Off}},
    {u'd', Lamp::Device2Off, {Lamp::Device1Off, Lamp::Device1On, Lamp::Device2On}},
}};

// A code that no command has: what a telegram cut after its SYN decodes as.
inline constexpr int kNoCommand = -1;

// The code of the character behind the first SYN of the text, or of the first
// character when there is no SYN; kNoCommand for an empty text or a SYN at its end.
int commandCode(const QString& text);

// Sets the device lamps as the command table says for this code; true when
// that lights one.
bool showCommand(int code, ReceptionView& lamps);

// Puts the four device lamps out, device 1 first.
void putDeviceLampsOut(ReceptionView& lamps);
