#pragma once

#include <array>

// The five lamps of the panel, by what each one shows.
enum class Lamp {
    PortOpen,
    Device1Off, // device 1 switched off
    Device1On,  // device 1 switched on
    Device2Off, // device 2 switched off
    Device2On,  // device 2 switched on
};

inline constexpr std::array<Lamp, 5> kLamps{Lamp::PortOpen, Lamp::Device1Off, Lamp::Device1On,
                                            Lamp::Device2Off, Lamp::Device2On};
// The four that show a device, in the order they are put out.
inline constexpr std::array<Lamp, 4> kDeviceLamps{Lamp::Device1Off, Lamp::Device1On,
                                                  Lamp::Device2Off, Lamp::Device2On};
