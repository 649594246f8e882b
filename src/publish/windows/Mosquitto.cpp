#include "Mosquitto.h"

namespace {

// On Windows the program is linked with the libmosquitto it is built with.
Mosquitto linked()
{
    Mosquitto calls;
#define SORVANE_MOSQUITTO_LINKED(name) calls.name = &::name;
    SORVANE_MOSQUITTO_CALLS(SORVANE_MOSQUITTO_LINKED)
#undef SORVANE_MOSQUITTO_LINKED
    return calls;
}

} // namespace

const Mosquitto* Mosquitto::library(QString* why)
{
    static const Mosquitto calls = linked();
    if (why)
        why->clear();
    return &calls;
}
