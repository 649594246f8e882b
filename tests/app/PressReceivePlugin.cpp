// A user who presses "Ricevi i dati" as soon as the window shows, as a Qt input
// plugin (QT_QPA_GENERIC_PLUGINS=pressreceive, found through QT_PLUGIN_PATH):
// the suite starts reception in the built program this way, since the program
// takes no input but its window's.

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QTest>
#include <QTimer>

namespace {

class PressReceive : public QObject {
public:
    PressReceive()
    {
        m_look.callOnTimeout(this, &PressReceive::look);
        m_look.start(20);
    }

private:
    // Once, when the button can be pressed.
    void look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* button = window->findChild<QAbstractButton*>(QStringLiteral("Command2"));
            if (button && button->isVisible() && button->isEnabled()) {
                m_look.stop();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }

    QTimer m_look;
};

} // namespace

class PressReceivePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pressreceive.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        return key.compare(QLatin1String("pressreceive"), Qt::CaseInsensitive) == 0
                   ? new PressReceive
                   : nullptr;
    }
};

#include "PressReceivePlugin.moc"
