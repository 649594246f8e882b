/*
 * Reads the main window through Qt's accessibility interfaces, not its widgets, and checks names,
 * roles, descriptions, relations, geometry and the events that changes raise. The accessible
 * factory is installed once, then init() shows the window before each row and cleanup() closes it.
 * Two listeners take events through setAnnounce, one from chosen lamps and one from the form's
 * announcer, and keep them as text in order of arrival. Rows that receive point COM 1 at a
 * pseudo-terminal and send pairs of SYN and a letter. They compare the whole list heard, so a
 * repeated announcement fails as surely as a missing one.
 */
#include "AccessibleFactory.h"
#include "Announcer.h"
#include "FormAccess.h"
#include "FormTable.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "ShownWindow.h"

#include <QAccessible>
#include <QLabel>

namespace {

// Sent before each command letter: ten pairs of SYN and a letter make the 20 bytes the receiving
// rows wait for.
const QByteArray SYN("\x16");

// Qt owns and caches the interface, so callers must not delete it. The result is never null, since
// qFatal ends the program first; callers can chain calls on it without a check.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

QString description(QObject* object)
{
    return accessible(object)->text(QAccessible::Description);
}

// What a screen reader hears from the lamps: one line per accessibility
// event, with the lamp's name and its description as they read when the
// event comes.
struct Listener {
    // Entries read "name: description", in order of arrival. An event of another type is kept as
    // "name: event N", so that an unexpected one breaks the comparison instead of passing
    // unnoticed.
    QStringList heard;

    void listenTo(LampWidget* lamp)
    {
        // The lambda keeps a pointer to this listener, so a listener must not be copied or moved
        // once it listens.
        lamp->setAnnounce([this](QAccessibleEvent* event) {
            // The description is read inside the event, as a screen reader would: a lamp that
            // raised the event before changing its words would be caught here with the old ones.
            const QString what = event->type() == QAccessible::DescriptionChanged
                                     ? event->accessibleInterface()->text(QAccessible::Description)
                                     : QStringLiteral("event %1").arg(int(event->type()));
            heard << event->accessibleInterface()->text(QAccessible::Name) + ": " + what;
        });
    }
};

// What a screen reader says whatever has the focus: the notice's name at
// each showing of it.
struct NoticeListener {
    QStringList said;

    explicit NoticeListener(MainWindow& form)
    {
        // The announcer is found by its type alone, without an object name.
        form.findChild<Announcer*>()->setAnnounce([this](QAccessibleEvent* event) {
            if (event->type() == QAccessible::ObjectShow)
                said << event->accessibleInterface()->text(QAccessible::Name);
        });
    }
};

} // namespace

// The window as a screen reader finds it, through Qt's accessibility layer.
class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Once is enough, since Qt keeps factories for the whole process. It comes before the first
    // window because Qt caches an object's interface once it is made.
    void initTestCase() { installAccessibleFactory(); } // as the program does
    void init()
    {
        // When this fails, init() returns with m_form still null, and Qt Test does not run the
        // row.
        QVERIFY(m_window.show());
        m_form = m_window.form;
    }
    void cleanup()
    {
        // Cleared first, so that m_form does not outlast the form it points to.
        m_form = nullptr;
        m_window.close();
    }

    void everyObjectHasAName()
    {
        // A walk in breadth: the first object is taken off the list and its children are added at
        // the end, until none is left.
        QList<QAccessibleInterface*> pending{accessible(m_form)};
        // Counted because the name check cannot miss what is absent: an object that dropped out of
        // the tree would leave it passing, but the total would fall short of 21.
        int seen = 0;
        while (!pending.isEmpty()) {
            QAccessibleInterface* object = pending.takeFirst();
            QVERIFY2(!object->text(QAccessible::Name).isEmpty(),
                     qPrintable(object->object()->objectName()));
            for (int i = 0; i < object->childCount(); ++i)
                pending << object->child(i);
            ++seen;
        }
        // The window, the port options' group, the 17 controls that show, and
        // the notices in their status bar, which never show.
        QCOMPARE(seen, 1 + 18 + 2);
    }

    void windowIsNamedByItsTitle()
    {
        QAccessibleInterface* window = accessible(m_form);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "Sorvane  300 bit/s");
    }

    void receivedTextIsLabelledByItsCaption()
    {
        QAccessibleInterface* box = accessible(FormAccess{*m_form}.text9());
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), "Dati ricevuti");
        // Each relation is a pair of the other object's interface and the kind of relation, so
        // `first` is the label itself.
        const auto labels = box->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object()->objectName(), "Label10");
    }

    void lampsAreNamedByTheirCaptions_data()
    {
        QTest::addColumn<Lamp>("lamp");
        QTest::addColumn<QString>("name");
        QTest::newRow("port") << Lamp::PortOpen << "Porta seriale del PC";
        QTest::newRow("device 1 off") << Lamp::Device1Off << "Dispositivo 1, Spegne";
        QTest::newRow("device 1 on") << Lamp::Device1On << "Dispositivo 1, Accende";
        QTest::newRow("device 2 off") << Lamp::Device2Off << "Dispositivo 2, Spegne";
        QTest::newRow("device 2 on") << Lamp::Device2On << "Dispositivo 2, Accende";
    }
    void lampsAreNamedByTheirCaptions()
    {
        QFETCH(Lamp, lamp);
        QFETCH(QString, name);
        QAccessibleInterface* shape = accessible(FormAccess{*m_form}.lamp(form::lampName(lamp)));
        QCOMPARE(shape->text(QAccessible::Name), name);
        QCOMPARE(shape->role(), QAccessible::StatusBar);
        QVERIFY(shape->isValid());
    }

    void lampStateReadsInWords_data()
    {
        QTest::addColumn<Lamp>("lamp");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QString>("state");
        QTest::newRow("port lit") << Lamp::PortOpen << true << "aperta";
        QTest::newRow("port out") << Lamp::PortOpen << false << "chiusa";
        QTest::newRow("device 1 off lit") << Lamp::Device1Off << true << "acceso";
        QTest::newRow("device 1 off out") << Lamp::Device1Off << false << "spento";
        QTest::newRow("device 2 on lit") << Lamp::Device2On << true << "acceso";
        QTest::newRow("device 2 on out") << Lamp::Device2On << false << "spento";
    }
    void lampStateReadsInWords()
    {
        QFETCH(Lamp, lamp);
        QFETCH(bool, lit);
        QFETCH(QString, state);
        LampWidget* shape = FormAccess{*m_form}.lamp(form::lampName(lamp));
        // The fill alone decides the words, no port being opened here: the same setting reads
        // "aperta" on the port lamp and "acceso" on a device lamp.
        shape->setFillStyle(lit ? LampWidget::kFilled : LampWidget::kTransparent);
        QCOMPARE(description(shape), state);
    }

    void eachChangeIsAnnouncedOnce_data()
    {
        QTest::addColumn<Lamp>("lamp");
        QTest::addColumn<QList<int>>("fillSettings");
        QTest::addColumn<QStringList>("heard");
        constexpr int lit = LampWidget::kFilled, out = LampWidget::kTransparent;
        // The lamp starts out, so the first setting is silent. The first of the three lit settings
        // gives "acceso", the next out gives "spento", and the last repeats it: six settings, two
        // lines.
        QTest::newRow("device lamp")
            << Lamp::Device1On << QList<int>{out, lit, lit, lit, out, out}
            << QStringList{"Dispositivo 1, Accende: acceso", "Dispositivo 1, Accende: spento"};
        // Lit, out and lit again are changes; the second out and the last lit are repeats. Five
        // settings give three lines.
        QTest::newRow("port lamp")
            << Lamp::PortOpen << QList<int>{lit, out, out, lit, lit}
            << QStringList{"Porta seriale del PC: aperta", "Porta seriale del PC: chiusa",
                           "Porta seriale del PC: aperta"};
    }
    void eachChangeIsAnnouncedOnce()
    {
        QFETCH(Lamp, lamp);
        QFETCH(QList<int>, fillSettings);
        QFETCH(QStringList, heard);
        LampWidget* shape = FormAccess{*m_form}.lamp(form::lampName(lamp));
        Listener listener;
        listener.listenTo(shape);
        for (const int setting : fillSettings)
            shape->setFillStyle(setting);
        QCOMPARE(listener.heard, heard);
    }

    // Every decoding sets all four device lamps: only the changes are heard.
    void receivingAnnouncesOnlyChanges()
    {
        PtyPair com1;
        FormAccess ui{*m_form};
        ui.pointPortAt(1, com1.device());
        Listener listener;
        // kLamps has the port lamp in it too, which is why its opening is among the lines expected
        // below.
        for (const Lamp lamp : kLamps)
            listener.listenTo(ui.lamp(form::lampName(lamp)));
        // Receiving starts after the listeners are in place, because opening the port is already
        // the first change to hear.
        ui.receive();
        PacedLine line(com1);
        line.send((SYN + "F").repeated(10));
        // Waits for all ten pairs to be sent and shown, not just the first, so that the nine
        // repeats have had their chance to announce something.
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() == 20 && ui.receivedBox()->text().size() == 20, 5000);
        QCOMPARE(listener.heard,
                 (QStringList{"Porta seriale del PC: aperta", "Dispositivo 1, Accende: acceso"}));
    }

    void portLampGivesTheReasonOfAFailedOpen()
    {
        // COM 1 names a device that does not exist.
        FormAccess ui{*m_form};
        LampWidget* portLamp = ui.lampCalled(FormAccess::kPortLamp);
        Listener listener;
        listener.listenTo(portLamp);
        ui.receive();
        QVERIFY(!portLamp->toolTip().isEmpty());
        // The lamp was out and stays out, yet its description gains the reason after the state.
        // That change of words is what raises the one event.
        const QString said = "chiusa. " + portLamp->toolTip();
        QCOMPARE(description(portLamp), said);
        QCOMPARE(listener.heard, QStringList{"Porta seriale del PC: " + said});

        ui.receive(); // the same failure again: nothing new to hear
        QCOMPARE(listener.heard.size(), 1);
    }

    // The notices are what a screen reader says without the focus; a sighted
    // user sees nothing of them.
    void noticesStandInAStatusBarThatNeverShows()
    {
        auto* announcer = m_form->findChild<Announcer*>();
        QAccessibleInterface* bar = accessible(announcer);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->parent()->object(), m_form);
        QCOMPARE(bar->childCount(), 1);
        QCOMPARE(bar->child(0)->role(), QAccessible::Notification);
        // Bar and notice are both asked, since each interface reports a state of its own.
        QVERIFY(bar->state().invisible);
        QVERIFY(bar->child(0)->state().invisible);
        QVERIFY(!announcer->isVisible());
    }

    // Lamps and port, told whatever has the focus, once per change, in the
    // words a user wants to hear.
    void changesAreSaidWhateverHasTheFocus()
    {
        PtyPair com1;
        FormAccess ui{*m_form};
        ui.pointPortAt(1, com1.device());
        NoticeListener listener(*m_form);
        ui.receive();
        PacedLine line(com1);
        line.send((SYN + "F").repeated(10));
        // The lamp must be seen lit first, while pairs still arrive. Once all 20 bytes are sent it
        // goes out with no further input, and that gives "Nessun comando" before the next letter
        // comes.
        QTRY_VERIFY_WITH_TIMEOUT(ui.litDeviceLamps() == QStringList{FormAccess::kDevice1On}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() == 20 && ui.litDeviceLamps().isEmpty(), 5000);
        line.send((SYN + "Z").repeated(10));
        QTRY_VERIFY_WITH_TIMEOUT(ui.litDeviceLamps() == QStringList{FormAccess::kDevice2On}, 5000);
        // Pressed while device 2's lamp is lit: the list expected ends with the port's closing,
        // with no second "Nessun comando" before it.
        ui.press("Blocca  la ricezione");
        QCOMPARE(listener.said,
                 (QStringList{"COM 1 aperta", "Dispositivo 1 acceso", "Nessun comando",
                              "Dispositivo 2 acceso", "COM 1 chiusa"}));

        // COM 2 chosen while COM 1 is open closes COM 1; COM 2 then fails.
        listener.said.clear();
        ui.receive();
        ui.press("COM 2");
        ui.receive();
        // The size is checked first because a shorter list would make the index 2 below run past
        // its end.
        QCOMPARE(listener.said.size(), 3);
        QCOMPARE(listener.said.mid(0, 2), (QStringList{"COM 1 aperta", "COM 1 chiusa"}));
        QVERIFY2(listener.said[2].startsWith("COM 2 non aperta, il dispositivo non esiste"),
                 qPrintable(listener.said[2]));
        ui.receive(); // the same failure again: nothing new to hear
        QCOMPARE(listener.said.size(), 3);
    }

    void portOptionsStandInTheirGroup()
    {
        FormAccess ui{*m_form};
        QAccessibleInterface* option1 = accessible(ui.option("Option1"));
        QAccessibleInterface* option2 = accessible(ui.option("Option2"));
        // The group is reached through its member, then compared by object with the parent of the
        // other option, so both must stand in the same one.
        QAccessibleInterface* group = option1->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), "Porta seriale del PC");
        QCOMPARE(group->childCount(), 2);
        const auto labels = group->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object()->objectName(), "Label11");
        QCOMPARE(option2->parent()->object(), group->object());
        // Accessible rectangles are in screen coordinates, so the widget's corner is mapped to the
        // screen before comparing.
        const auto onScreen = [](QWidget* widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        // The group covers just the rectangle around its two options: 80 by 20 at (10, 10) and the
        // same size at (10, 40) would give 80 by 50 at (10, 10).
        QCOMPARE(group->rect(),
                 onScreen(ui.option("Option1")).united(onScreen(ui.option("Option2"))));

        // The group takes no one else's place: what lies beside its members
        // is found as before, by a screen reader's pointer and the mouse alike.
        auto* label = ui.get<QLabel>("Label11");
        const QPoint onLabel = label->mapToGlobal(label->rect().center());
        // The label names the group but is not inside it: its centre must still find the label and
        // not the group.
        QCOMPARE(accessible(m_form)->childAt(onLabel.x(), onLabel.y())->object(), label);
        // Two pixels up and left of the button lies bare form, where childAt() finds no widget. A
        // group widget spread beyond its options could turn up here.
        const QPoint corner = ui.button("Command1")->geometry().topLeft() - QPoint(2, 2);
        QCOMPARE(m_form->childAt(corner), nullptr);
    }

private:
    ShownWindow m_window;
    // Borrowed from m_window, and set only between init() and cleanup().
    MainWindow* m_form = nullptr; // the window's form
};

// Makes a main() with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
