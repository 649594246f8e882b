#pragma once

#include "CommPort.h"
#include "ReceptionView.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// A port whose arrivals the test makes; every open, close and read goes in
// the log ("open", "close", "count", "input").
class FakePort : public CommPort {
public:
    explicit FakePort(QStringList& log) : m_log(log) {}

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
    bool setSettings(const QString& text) override
    {
        m_log << "settings " + text;
        settings = text;
        return true;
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

// The window's box and lamps; every lamp write goes in the log as
// "Shape5 on" or "Shape5 off".
class FakeView : public ReceptionView {
public:
    explicit FakeView(QStringList& log) : m_log(log) {}

    QString shown; // the text last shown
    std::array<bool, 5> lit{};

    bool isLit(Lamp lamp) const { return lit[static_cast<int>(lamp)]; }
    void showReceivedText(const QString& text) override { shown = text; }
    void setLampLit(Lamp lamp, bool on) override
    {
        lit[static_cast<int>(lamp)] = on;
        m_log << QString::fromLatin1(lampName(lamp)) + (on ? " on" : " off");
    }

private:
    QStringList& m_log;
};
