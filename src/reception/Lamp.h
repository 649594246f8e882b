#pragma once

// The five lamps of the panel, named as on the window.
enum class Lamp {
    Shape1, // port open
    Shape4, // device 1 switched off
    Shape5, // device 1 switched on
    Shape6, // device 2 switched off
    Shape7, // device 2 switched on
};

// Where lamps are lit and put out; the window draws them.
class LampPanel {
public:
    virtual ~LampPanel() = default;
    virtual void setLampLit(Lamp lamp, bool lit) = 0;
};
