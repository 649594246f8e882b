#pragma once

#include "AbstractSerialComponent.h"
#include "PortFailure.h"
#include "PortReason.h"
#include "ReceptionView.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>

// A port whose arrivals the test makes; every open, close and read goes in
// the log ("open", "close", "count", "input"). It tells of an open by the
// serial component's own signals; the test tells the rest by them too.
class FakePort : public AbstractSerialComponent {
public:
    explicit FakePort(QStringList& log) : m_log(log) {}

    // The device that a failure names.
    static constexpr const char* kDevice = "/dev/ttyFAKE0";

    void arrive(const QString& characters) { m_waiting += characters; }
    void setOpen(bool open) { m_open = open; }
    // The device is missing or busy: opening it leaves the port closed.
    void setOpenFails(bool fails) { m_openFails = fails; }

    int commPort = 0;
    QString settings;
    int inputLen = -1;

    bool setCommPort(int port) override
    {
        m_log << QStringLiteral("port %1").arg(port);
        commPort = port;
        return true;
    }
    void setSettings(const SerialSettings& typed) override
    {
        settings = serialSettingsText(typed);
        m_log << "settings " + settings;
    }
    void setInputLen(int length) override
    {
        m_log << QStringLiteral("input length %1").arg(length);
        inputLen = length;
    }
    bool portOpen() const override { return m_open; }
    void setPortOpen(bool open) override
    {
        m_log << (open ? "open" : "close");
        m_open = open && !m_openFails;
        opening = false;
        if (!open)
            return;
        if (m_open)
            Q_EMIT opened();
        else
            Q_EMIT failed(PortFailure(PortFailure::Missing{}, kDevice));
    }
    // An open under way, that has not completed yet.
    bool opening = false;
    bool isOpening() const override { return opening; }
    int inBufferCount() const override
    {
        m_log << "count";
        return m_open ? int(m_waiting.size()) : 0;
    }
    QString input() override
    {
        m_log << "input";
        return std::exchange(m_waiting, QString());
    }

private:
    QStringList& m_log;
    QString m_waiting;
    bool m_open = false;
    bool m_openFails = false;
};

// A lamp as the log names it.
inline QString lampWords(Lamp lamp)
{
    switch (lamp) {
    case Lamp::PortOpen: return "port";
    case Lamp::Device1Off: return "device 1 off";
    case Lamp::Device1On: return "device 1 on";
    case Lamp::Device2Off: return "device 2 off";
    case Lamp::Device2On: return "device 2 on";
    }
    return {};
}

// The device that a failure or a warning is about.
inline QString deviceOf(const PortReason& reason)
{
    return std::visit([](const auto& told) { return told.device; }, reason);
}

// The window's box and lamps; every lamp write goes in the log, as
// "device 1 on: lit" or "device 1 on: out", and every word of the port, as
// "port: open", "port: closed", or "port: closed, why: /dev/ttyUSB0" with the
// device that the reason is about.
class FakeView : public ReceptionView {
public:
    explicit FakeView(QStringList& log) : m_log(log) {}

    QString shown; // the text last shown
    std::array<bool, 5> lit{};
    std::optional<PortReason> reason; // the port's reason last told

    bool isLit(Lamp lamp) const { return lit[static_cast<int>(lamp)]; }
    void showReceivedText(const QString& text) override { shown = text; }
    void setLampLit(Lamp lamp, bool on) override
    {
        lit[static_cast<int>(lamp)] = on;
        m_log << lampWords(lamp) + (on ? ": lit" : ": out");
    }
    void showPort(bool open, const std::optional<PortReason>& why) override
    {
        lit[static_cast<int>(Lamp::PortOpen)] = open;
        reason = why;
        m_log << QString("port: ") + (open ? "open" : "closed") +
                     (why ? ", why: " + deviceOf(*why) : QString());
    }

private:
    QStringList& m_log;
};
