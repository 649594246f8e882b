#pragma once

#include <QString>

#include <mosquitto.h>

// The calls of libmosquitto that publishing makes, through one table. On
// Linux the library is loaded only once a broker is asked for: a program
// that publishes nothing neither loads it and the TLS libraries it brings
// at its start, nor keeps them in its memory.
struct Mosquitto {
    // clang-format off
#define SORVANE_MOSQUITTO_CALLS(call) \
    call(mosquitto_lib_init) \
    call(mosquitto_lib_cleanup) \
    call(mosquitto_new) \
    call(mosquitto_destroy) \
    call(mosquitto_connect_callback_set) \
    call(mosquitto_publish_callback_set) \
    call(mosquitto_log_callback_set) \
    call(mosquitto_will_set) \
    call(mosquitto_username_pw_set) \
    call(mosquitto_int_option) \
    call(mosquitto_tls_set) \
    call(mosquitto_connect_async) \
    call(mosquitto_disconnect) \
    call(mosquitto_publish) \
    call(mosquitto_socket) \
    call(mosquitto_loop_read) \
    call(mosquitto_loop_write) \
    call(mosquitto_loop_misc) \
    call(mosquitto_want_write) \
    call(mosquitto_connack_string) \
    call(mosquitto_strerror)
    // clang-format on
#define SORVANE_MOSQUITTO_MEMBER(name) decltype(&::name) name = nullptr;
    SORVANE_MOSQUITTO_CALLS(SORVANE_MOSQUITTO_MEMBER)
#undef SORVANE_MOSQUITTO_MEMBER

    // The library, loaded at the first call and kept; nothing where it
    // cannot be loaded, and then why, in one line, in `why`.
    static const Mosquitto* library(QString* why = nullptr);
};
