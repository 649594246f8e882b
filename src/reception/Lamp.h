#pragma once

#include <array>

// The five lamps of the panel, named as on the window.
enum class Lamp {
    Shape1, // port open
    Shape4, // device 1 switched off
    Shape5, // device 1 switched on
    Shape6, // device 2 switched off
    Shape7, // device 2 switched on
};

inline constexpr std::array<Lamp, 5> kLamps{Lamp::Shape1, Lamp::Shape4, Lamp::Shape5, Lamp::Shape6,
                                            Lamp::Shape7};
// The four that show a device, in the order they are put out.
inline constexpr std::array<Lamp, 4> kDeviceLamps{Lamp::Shape4, Lamp::Shape5, Lamp::Shape6,
                                                  Lamp::Shape7};

// The lamp's control name on the window.
constexpr const char* lampName(Lamp lamp)
{
    switch (lamp) {
    case Lamp::Shape1: return "Shape1";
    case Lamp::Shape4: return "Shape4";
    case Lamp::Shape5: return "Shape5";
    case Lamp::Shape6: return "Shape6";
    case Lamp::Shape7: return "Shape7";
    }
    return "";
}
