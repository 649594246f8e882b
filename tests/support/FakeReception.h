#pragma once

#include "ReceivePort.h"
#include "ReceiveView.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// A port whose arrivals the test makes; every open and read goes in the log.
class FakePort : public ReceivePort {
public:
    explicit FakePort(QStringList& log) : m_log(log) {}

    void arrive(const QString& characters) { m_waiting += characters; }
    void setOpen(bool open) { m_open = open; }
    // The device is missing or busy: opening it leaves the port closed.
    void setOpenFails(bool fails) { m_openFails = fails; }

    bool portOpen() const override { return m_open; }
    void setPortOpen(bool open) override
    {
        m_log << (open ? "open" : "close");
        m_open = open && !m_openFails;
    }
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

// The window's text box and lamps; every lamp write goes in the log as
// "Shape5 on" or "Shape5 off".
class FakeView : public ReceiveView {
public:
    explicit FakeView(QStringList& log) : m_log(log) {}

    QString text;
    std::array<bool, 5> lit{};

    bool isLit(Lamp lamp) const { return lit[static_cast<int>(lamp)]; }
    QString receivedText() const override { return text; }
    void setReceivedText(const QString& newText) override { text = newText; }
    void setLampLit(Lamp lamp, bool on) override
    {
        lit[static_cast<int>(lamp)] = on;
        m_log << QString::fromLatin1(lampName(lamp)) + (on ? " on" : " off");
    }

private:
    QStringList& m_log;
};
