#include "Mosquitto.h"

#include <dlfcn.h>

namespace {

// The library that libmosquitto-dev links, by its run-time name.
constexpr const char* kLibrary = "libmosquitto.so.1";

struct Loaded {
    Mosquitto calls;
    QString why; // empty once loaded
};

Loaded load()
{
    Loaded loaded;
    void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.why = QString::fromLocal8Bit(::dlerror());
        return loaded;
    }
    bool whole = true;
#define SORVANE_MOSQUITTO_FIND(name)                                                               \
    loaded.calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));               \
    whole = whole && loaded.calls.name;
    SORVANE_MOSQUITTO_CALLS(SORVANE_MOSQUITTO_FIND)
#undef SORVANE_MOSQUITTO_FIND
    if (!whole)
        loaded.why = QStringLiteral("%1 lacks a call this program makes: it is older than "
                                    "libmosquitto 2.0")
                         .arg(QString::fromLatin1(kLibrary));
    // Kept for the process's life: its threads may still be inside it at the end.
    return loaded;
}

} // namespace

const Mosquitto* Mosquitto::library(QString* why)
{
    static const Loaded loaded = load();
    if (why)
        *why = loaded.why;
    return loaded.why.isEmpty() ? &loaded.calls : nullptr;
}
