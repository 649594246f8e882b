#pragma once

#include "Lamp.h"
#include "LampLooks.h"

#include <QRgb>

#include <array>
#include <string_view>

// The main window as it is drawn up: every control in the order it is
// created, with its place and size in twips, and the words that a screen
// reader says of it.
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

enum class Kind {
    Timer,
    Group,
    OptionButton,
    CommandButton,
    TextBox,
    SerialComponent,
    Label,
    Lamp
};
using Figure = LampLooks::Figure;

// The control that shows each lamp.
constexpr const char* lampName(Lamp lamp)
{
    switch (lamp) {
    case Lamp::PortOpen: return "Shape1";
    case Lamp::Device1Off: return "Shape4";
    case Lamp::Device1On: return "Shape5";
    case Lamp::Device2Off: return "Shape6";
    case Lamp::Device2On: return "Shape7";
    }
    return "";
}

struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

// A lamp's state as a screen reader says it.
struct StateWords {
    const char* lit = "";
    const char* out = "";
};
inline constexpr StateWords kDeviceWords{"acceso", "spento"};
inline constexpr StateWords kPortWords{"aperta", "chiusa"};

struct Control {
    Kind kind;
    const char* name;
    Place place = {};
    const char* text = "";
    int tabIndex = -1;           // -1: not in the tab order
    const char* group = nullptr; // the group it stands in; none: the window itself
    // The labels whose captions name it to a screen reader: the one caption of
    // a box or a group, or a lamp's column and row.
    std::array<const char*, 2> captions = {};
    LampLooks lamp = {};
    StateWords words = {};
};

// clang-format off
inline constexpr std::array<Control, 20> kControls{{
    {.kind = Kind::Timer, .name = "Timer1"},
    // The two option buttons as one group, named by their caption; it draws nothing.
    {.kind = Kind::Group, .name = "PortOptions", .captions = {"Label11"}},
    {.kind = Kind::OptionButton, .name = "Option1", .place = {1080, 4080, 1332, 348}, .text = "COM 1",
     .tabIndex = 7, .group = "PortOptions"},
    {.kind = Kind::CommandButton, .name = "Command3", .place = {7440, 2760, 1572, 732}, .text = "Esci",
     .tabIndex = 6},
    {.kind = Kind::OptionButton, .name = "Option2", .place = {1080, 4560, 972, 372}, .text = "COM 2",
     .tabIndex = 3, .group = "PortOptions"},
    {.kind = Kind::CommandButton, .name = "Command2", .place = {3360, 2760, 1572, 732},
     .text = "Ricevi i dati", .tabIndex = 2},
    {.kind = Kind::CommandButton, .name = "Command1", .place = {360, 2760, 1572, 732},
     .text = "Blocca  la ricezione", .tabIndex = 1},
    {.kind = Kind::TextBox, .name = "Text9", .place = {240, 480, 8892, 288}, .tabIndex = 0,
     .captions = {"Label10"}},
    {.kind = Kind::SerialComponent, .name = "MSComm1"},
    {.kind = Kind::Label, .name = "Label4", .place = {4680, 2160, 732, 252}, .text = "Accende", .tabIndex = 11},
    {.kind = Kind::Label, .name = "Label3", .place = {4560, 1680, 852, 252}, .text = "Spegne", .tabIndex = 10},
    {.kind = Kind::Label, .name = "Label2", .place = {5760, 960, 1092, 252}, .text = "Dispositivo 2",
     .tabIndex = 9},
    {.kind = Kind::Label, .name = "Label1", .place = {3120, 960, 1332, 252}, .text = "Dispositivo 1",
     .tabIndex = 8},
    {.kind = Kind::Lamp, .name = lampName(Lamp::Device2On), .place = {6000, 2160, 372, 372},
     .captions = {"Label2", "Label4"}, .lamp = {Figure::RoundedSquare, 3, kBlack, kGreen, false, kRed},
     .words = kDeviceWords},
    {.kind = Kind::Lamp, .name = lampName(Lamp::Device2Off), .place = {6000, 1560, 372, 372},
     .captions = {"Label2", "Label3"}, .lamp = {Figure::RoundedSquare, 3, kBlack, kOrange, true, kRed},
     .words = kDeviceWords},
    {.kind = Kind::Lamp, .name = lampName(Lamp::Device1On), .place = {3480, 2160, 492, 372},
     .captions = {"Label1", "Label4"}, .lamp = {Figure::RoundedSquare, 3, kBlack, kGreen, false, kGreen},
     .words = kDeviceWords},
    {.kind = Kind::Lamp, .name = lampName(Lamp::Device1Off), .place = {3480, 1560, 492, 372},
     .captions = {"Label1", "Label3"}, .lamp = {Figure::RoundedSquare, 3, kBlack, kOrange, true, kRed},
     .words = kDeviceWords},
    {.kind = Kind::Label, .name = "Label10", .place = {4200, 120, 1212, 252}, .text = "Dati ricevuti",
     .tabIndex = 5},
    {.kind = Kind::Label, .name = "Label11", .place = {960, 3720, 1692, 252},
     .text = "Porta seriale del PC", .tabIndex = 4},
    // Its border colour is never drawn: the border has no width.
    {.kind = Kind::Lamp, .name = lampName(Lamp::PortOpen), .place = {2280, 2760, 732, 852},
     .captions = {"Label11"}, .lamp = {Figure::Circle, 0, kRed, kRed, true, kGreen},
     .words = kPortWords},
}};
// clang-format on

// The place in the table of a control, or kControls.size() when there is none.
// The checks below go by places, not addresses, which a constant expression
// may compare only within one array.
constexpr size_t indexOf(std::string_view name)
{
    for (size_t i = 0; i < kControls.size(); ++i)
        if (name == kControls[i].name)
            return i;
    return kControls.size();
}

constexpr bool isKind(std::string_view name, Kind kind)
{
    const size_t i = indexOf(name);
    return i < kControls.size() && kControls[i].kind == kind;
}

constexpr bool everyCaptionIsALabel()
{
    for (const Control& control : kControls)
        for (const char* caption : control.captions)
            if (caption && !isKind(caption, Kind::Label))
                return false;
    return true;
}
static_assert(everyCaptionIsALabel());

// A label is the buddy of one box or group at most; lamps only take their
// names from captions.
constexpr bool everyLabelCaptionsOneControl()
{
    for (size_t i = 0; i < kControls.size(); ++i)
        for (size_t j = i + 1; j < kControls.size(); ++j) {
            const Control& one = kControls[i];
            const Control& other = kControls[j];
            if (one.kind != Kind::Lamp && other.kind != Kind::Lamp && one.captions[0] &&
                other.captions[0] && std::string_view(one.captions[0]) == other.captions[0])
                return false;
        }
    return true;
}
static_assert(everyLabelCaptionsOneControl());

// A group is made before its members, so that they are made in it.
constexpr bool everyGroupComesBeforeItsMembers()
{
    for (size_t i = 0; i < kControls.size(); ++i) {
        const char* group = kControls[i].group;
        if (group && (!isKind(group, Kind::Group) || indexOf(group) > i))
            return false;
    }
    return true;
}
static_assert(everyGroupComesBeforeItsMembers());

constexpr bool everyLampIsDrawn()
{
    for (const Lamp lamp : kLamps)
        if (!isKind(lampName(lamp), Kind::Lamp))
            return false;
    return true;
}
static_assert(everyLampIsDrawn());

} // namespace form
