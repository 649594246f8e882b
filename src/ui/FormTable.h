#pragma once

#include "Shape.h"

#include <QRgb>

#include <array>

// The main window as it is drawn up: every control in the order it is
// created, with its place and size in twips.
namespace form {

inline constexpr QRgb kOrange = qRgb(255, 128, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kGreen = qRgb(0, 192, 0);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);

inline constexpr const char* kCaption = "Sorvane  300 bit/s";
inline constexpr int kLeft = 192, kTop = 852, kWidth = 9252, kHeight = 5232; // client area
inline constexpr QRgb kBackColor = kOrange;

// Every text on the form.
inline constexpr const char* kFontFamily = "MS Sans Serif";
inline constexpr double kFontPoints = 7.8;
// The window's own font; it would serve only text drawn on the window itself.
inline constexpr double kWindowFontPoints = 13.8;

enum class Kind { Timer, OptionButton, CommandButton, TextBox, SerialComponent, Label, Lamp };
using Figure = Shape::Figure;

struct LampLooks {
    Figure figure = Figure::Circle;
    int borderWidth = 0; // pixels; 0 for none
    QRgb backColor = 0;
    bool opaque = false;
    QRgb fillColor = 0;
};

struct Control {
    Kind kind;
    const char* name;
    int left = 0, top = 0, width = 0, height = 0;
    const char* text = "";
    int tabIndex = -1; // -1: not in the tab order
    LampLooks lamp = {};
};

// clang-format off
inline constexpr std::array<Control, 19> kControls{{
    {Kind::Timer, "Timer1"},
    {Kind::OptionButton, "Option1", 1080, 4080, 1332, 348, "COM 1", 7},
    {Kind::CommandButton, "Command3", 7440, 2760, 1572, 732, "Esci", 6},
    {Kind::OptionButton, "Option2", 1080, 4560, 972, 372, "COM 2", 3},
    {Kind::CommandButton, "Command2", 3360, 2760, 1572, 732, "Ricevi i dati", 2},
    {Kind::CommandButton, "Command1", 360, 2760, 1572, 732, "Blocca  la ricezione", 1},
    {Kind::TextBox, "Text9", 240, 480, 8892, 288, "", 0},
    {Kind::SerialComponent, "MSComm1"},
    {Kind::Label, "Label4", 4680, 2160, 732, 252, "Accende", 11},
    {Kind::Label, "Label3", 4560, 1680, 852, 252, "Spegne", 10},
    {Kind::Label, "Label2", 5760, 960, 1092, 252, "Dispositivo 2", 9},
    {Kind::Label, "Label1", 3120, 960, 1332, 252, "Dispositivo 1", 8},
    {Kind::Lamp, "Shape7", 6000, 2160, 372, 372, "", -1,
     {Figure::RoundedSquare, 3, kGreen, false, kRed}},
    {Kind::Lamp, "Shape6", 6000, 1560, 372, 372, "", -1,
     {Figure::RoundedSquare, 3, kOrange, true, kRed}},
    {Kind::Lamp, "Shape5", 3480, 2160, 492, 372, "", -1,
     {Figure::RoundedSquare, 3, kGreen, false, kGreen}},
    {Kind::Lamp, "Shape4", 3480, 1560, 492, 372, "", -1,
     {Figure::RoundedSquare, 3, kOrange, true, kRed}},
    {Kind::Label, "Label10", 4200, 120, 1212, 252, "Dati ricevuti", 5},
    {Kind::Label, "Label11", 960, 3720, 1692, 252, "Porta seriale del PC", 4},
    {Kind::Lamp, "Shape1", 2280, 2760, 732, 852, "", -1, {Figure::Circle, 0, kRed, true, kGreen}},
}};
// clang-format on

// Device lamps have a solid black border; the port lamp's border is never drawn.
inline constexpr QRgb kLampBorderColor = kBlack;

} // namespace form
