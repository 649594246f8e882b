/*
 * Presses one key per row on the shown window and checks which buttons emit clicked. init() shows
 * and activates the window before a row and cleanup() closes it, so m_form may be used only
 * between the two. A row names the control that takes the focus, the key with its modifiers and
 * the one button expected to answer, an empty name meaning none.
 */
#include "FormAccess.h"
#include "ShownWindow.h"

#include <QApplication>
#include <QSignalSpy>

#include <memory>
#include <vector>

// Keys pressed on the shown window, as a user presses them: they reach the
// control that has the focus.
class TestEnterKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_window.show());
        m_form = m_window.form;
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // rows' focus check depends on this step.
        QVERIFY(m_window.activate());
    }
    void cleanup()
    {
        // Dropped before the window closes, so that no pointer to its form outlives it.
        m_form = nullptr;
        m_window.close();
    }

    void pressesTheFocusedButtonOnly_data()
    {
        QTest::addColumn<QString>("control"); // the one with the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("pressed"); // none: empty
        // Typed as the column is: QTest matches a streamed value's type against the column's, and
        // a bare Qt::NoModifier would be an enumerator, not Qt::KeyboardModifiers.
        const Qt::KeyboardModifiers plain = Qt::NoModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("Esci, Enter") << "Command3" << int(Qt::Key_Return) << plain << "Command3";
        QTest::newRow("Esci, keypad Enter")
            << "Command3" << int(Qt::Key_Enter) << keypad << "Command3";
        QTest::newRow("Esci, Space") << "Command3" << int(Qt::Key_Space) << plain << "Command3";
        QTest::newRow("Ricevi i dati, Enter")
            << "Command2" << int(Qt::Key_Return) << plain << "Command2";
        QTest::newRow("Blocca  la ricezione, keypad Enter")
            << "Command1" << int(Qt::Key_Enter) << keypad << "Command1";
        QTest::newRow("Esci, Escape") << "Command3" << int(Qt::Key_Escape) << plain << "";
        QTest::newRow("box, Enter") << "Text9" << int(Qt::Key_Return) << plain << "";
        QTest::newRow("box, keypad Enter") << "Text9" << int(Qt::Key_Enter) << keypad << "";
        // An option button tells the keys apart: either Enter must leave it alone, while Space
        // clicks it.
        QTest::newRow("COM 1, Enter") << "Option1" << int(Qt::Key_Return) << plain << "";
        QTest::newRow("COM 1, keypad Enter") << "Option1" << int(Qt::Key_Enter) << keypad << "";
        QTest::newRow("COM 1, Space") << "Option1" << int(Qt::Key_Space) << plain << "Option1";
    }
    void pressesTheFocusedButtonOnly()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, pressed);
        FormAccess ui{*m_form};
        // QSignalSpy can be neither copied nor moved, so the growing vector holds pointers. The
        // spies exist before the focus moves, so a click caused by that move would count too.
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        for (const char* name : {"Command1", "Command2", "Command3", "Option1", "Option2"})
            spies.emplace_back(name, std::make_unique<QSignalSpy>(ui.get<QAbstractButton>(name),
                                                                  &QAbstractButton::clicked));
        // A button that had the focus before does not become the default.
        ui.button("Command2")->setFocus();
        ui.get<QWidget>(qPrintable(control))->setFocus();
        QCOMPARE(QApplication::focusWidget()->objectName(), control);

        // Sent to the window rather than to the control, so the focus decides who gets the key.
        QTest::keyClick(m_form->windowHandle(), Qt::Key(key), modifiers);
        QStringList seen;
        for (const auto& [name, spy] : spies)
            if (!spy->isEmpty())
                seen << name;
        // A second button answering fails the row as well: the list would then hold two names
        // against one.
        QCOMPARE(seen, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        for (QPushButton* button : m_form->findChildren<QPushButton*>())
            QVERIFY(!button->isDefault());
    }

private:
    ShownWindow m_window;
    MainWindow* m_form = nullptr; // the window's form
};

QTEST_MAIN(TestEnterKey)
#include "tst_enterkey.moc"
