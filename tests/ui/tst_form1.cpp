/*
 * Checks one receiver window against its table of controls: its starting state, the place, text
 * and font of its controls, its Tab order, the painting of its lamps and how it closes. Qt Test
 * calls init() and cleanup() around each data row, so a row starts on a freshly shown window and
 * no state passes from one row to the next. Expected places are kept in twips and go through
 * twipsToPixels() at the screen's dpi(), while a few pixel values written out by hand check that
 * conversion itself. The port is never opened here; lamps are set directly through their fill
 * style.
 */
#include "AtTheScreensDpi.h"
#include "FormAccess.h"
#include "FormTable.h"
#include "ProgramIcon.h"
#include "ReceptionWindow.h"
#include "ShownWindow.h"
#include "SuitePorts.h"
#include "Twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace {

// Needs the QApplication to exist, since primaryScreen() has no screen to give before that. The
// result scales the expected places and also decides which rows of drawnAtTheScreensOwnScale run.
qreal dpi()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch();
}

// Compared with grabbed pixels exactly, without tolerance. Orange is the window's own background,
// so it also stands for "nothing painted here".
const QColor kOrange(255, 128, 0), kRed(255, 0, 0), kGreen(0, 192, 0), kBlack(0, 0, 0);

// How the user closes the window.
enum class Closing { Esci, CloseBox };

} // namespace

// Lets addColumn() and QFETCH carry the two enums. The macro specialises a Qt template, so it has
// to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(Lamp)
Q_DECLARE_METATYPE(Closing)

class TestForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When a check fails here, Qt Test does not run the row's test function, which is why the
    // tests use m_form without testing it for null.
    void init()
    {
        QVERIFY(m_window.show());
        m_form = m_window.form;
    }
    void cleanup()
    {
        // Cleared before the window closes, so that no pointer to the form is kept beyond it.
        m_form = nullptr;
        m_window.close();
    }

    void startsReady()
    {
        FormAccess ui{*m_form};
        QCOMPARE(m_form->windowTitle(), "Sorvane  300 bit/s");
        QVERIFY(ui.option("Option1")->isChecked());
        QVERIFY(!ui.option("Option2")->isChecked());
        QVERIFY(ui.text9()->text().isEmpty());
        // Asks the form for its focus widget, not the application: this answer holds even while
        // the window is not the active one.
        QCOMPARE(m_form->focusWidget(), ui.text9());
        for (const char* lamp : {"Shape1", "Shape4", "Shape5", "Shape6", "Shape7"})
            QCOMPARE(ui.lamp(lamp)->fillStyle(), LampWidget::kTransparent);
        QVERIFY(ui.get<QTimer>("Timer1")->isActive());
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
        QCOMPARE(ui.get<SerialComponent>("MSComm1")->settings(), "300,N,8,1");
        // The mask drops the vertical bits, so the comparison is about the horizontal alignment
        // alone.
        QCOMPARE(ui.text9()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(m_form->windowIcon().availableSizes().size(),
                 programIcon().availableSizes().size());
        // Two icons without pictures would pass the comparison above as equal, so the icon must
        // also hold at least one size.
        QVERIFY(!m_form->windowIcon().availableSizes().isEmpty());
    }

    // Every control of the form's table in its place, with its text.
    void controlsStandWhereDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        for (const form::Control& control : form::kControls) {
            const form::Place& p = control.place;
            // Zero width marks a row without a place on the form; there is no widget geometry to
            // compare for it.
            if (p.width == 0)
                continue; // a timer, a group, the serial component
            QTest::newRow(control.name) << control.name << QRect(p.left, p.top, p.width, p.height)
                                        << QString::fromUtf8(control.text);
        }
    }
    // Finds the widget by its object name, which must therefore equal the name in the table. Text
    // is compared for labels and buttons; a control of another kind has its place and font checked
    // only.
    void controlsStandWhereDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        auto* control = m_form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), twipsToPixels(twips, dpi()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        }
        // pointSizeF() is -1 for a font set in pixels, so this also demands a size given in
        // points, which follows the screen's scale.
        QCOMPARE(control->font().pointSizeF(), 7.8);
        QCOMPARE(control->font().weight(), QFont::Normal);

        // Whatever the window's size, the controls stay put.
        const QRect before = control->geometry();
        // Tried both ways: 200 x 150 is smaller and 1400 x 1000 larger than the window at 96 dots
        // per inch (617 x 349) and at 144 (925 x 523). A layout or an anchored control would move
        // in one of them.
        m_form->resize(200, 150);
        QCOMPARE(control->geometry(), before);
        m_form->resize(1400, 1000);
        QCOMPARE(control->geometry(), before);
    }

    // The table itself, checked against the form as drawn up: a few controls
    // written out here, each text with its blanks.
    void tableHoldsTheForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        QTest::newRow("Text9") << "Text9" << QRect(240, 480, 8892, 288) << "";
        QTest::newRow("Command1") << "Command1" << QRect(360, 2760, 1572, 732)
                                  << "Blocca  la ricezione";
        QTest::newRow("Option2") << "Option2" << QRect(1080, 4560, 972, 372) << "COM 2";
        QTest::newRow("Label11") << "Label11" << QRect(960, 3720, 1692, 252)
                                 << "Porta seriale del PC";
        QTest::newRow("Shape7") << "Shape7" << QRect(6000, 2160, 372, 372) << "";
    }
    // controlsStandWhereDrawn takes its expectations from the same table as it checks, so a wrong
    // number in the table could pass there. These literals are the independent reference; a
    // deliberate change to one of these controls has to be made here too.
    void tableHoldsTheForm()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        const auto row = std::find_if(form::kControls.begin(), form::kControls.end(),
                                      [&](const form::Control& c) { return name == c.name; });
        // A failed QVERIFY returns from the function, so the end iterator is not dereferenced
        // below.
        QVERIFY(row != form::kControls.end());
        const form::Place& p = row->place;
        QCOMPARE(QRect(p.left, p.top, p.width, p.height), twips);
        QCOMPARE(QString::fromUtf8(row->text), text);
    }

    // Places and text at the screen's own dots per inch, rounded once: the
    // suite runs this at 96 and again at 144 (a desktop at 150 %). Qt draws a
    // point size at the nearest whole pixel size: 7.8 points are 10.4 pixels
    // at 96 dots per inch, drawn at 10, and 15.6 at 144, drawn at 16.
    void drawnAtTheScreensOwnScale_data()
    {
        QTest::addColumn<int>("dotsPerInch");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<int>("textPixels");
        QTest::newRow("Ricevi i dati at 96") << 96 << "Command2" << QRect(224, 184, 105, 49) << 10;
        QTest::newRow("Ricevi i dati at 144")
            << 144 << "Command2" << QRect(336, 276, 157, 73) << 16;
        // An inch has 1440 twips, hence 15 to a pixel at 96. Text9's 240, 480, 8892 and 288 twips
        // become 16, 32, 592.8 and 19.2, rounded to 593 and 19.
        QTest::newRow("the received text at 96") << 96 << "Text9" << QRect(16, 32, 593, 19) << 10;
        // Ten twips to a pixel: 8892 gives 889.2, so 889. Scaling the rounded 593 by 1.5 would
        // give 889.5 and then 890, which is how this row shows a second rounding.
        QTest::newRow("the received text at 144") << 144 << "Text9" << QRect(24, 48, 889, 29) << 16;
        QTest::newRow("the window at 96") << 96 << "Form1" << QRect(13, 57, 617, 349) << 10;
        QTest::newRow("the window at 144") << 144 << "Form1" << QRect(19, 85, 925, 523) << 16;
    }
    void drawnAtTheScreensOwnScale()
    {
        QFETCH(int, dotsPerInch);
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QFETCH(int, textPixels);
        // A run has one screen scale, so the rows for the other are skipped, not failed. At a
        // scale other than 96 or 144 all six are skipped.
        if (qRound(dpi()) != dotsPerInch)
            QSKIP("another screen's row");
        // findChild() searches descendants and would not find the form itself.
        QWidget* control = name == "Form1" ? m_form : m_form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), pixels);
#ifndef Q_OS_WIN // Windows' offscreen platform has no fonts to draw with
        // QFontInfo tells the font really matched for drawing, QFont merely the one asked for; the
        // rounding to whole pixels shows in the former.
        if (control != m_form)
            QCOMPARE(QFontInfo(control->font()).pixelSize(), textPixels);
#else
        Q_UNUSED(textPixels);
#endif
    }

    void windowIsDrawnToScale()
    {
        // The client area's place on the screen and its size.
        QCOMPARE(m_form->geometry(), twipsToPixels(QRect(192, 852, 9252, 5232), dpi()));
        // This is the palette's colour; that it reaches the screen is seen in lampsLookLitAndOut,
        // which reads orange pixels from the painted window.
        QCOMPARE(m_form->palette().color(QPalette::Window), kOrange);
    }

    // Tab goes round in the form's order; of the two option buttons only the
    // selected one is a stop, in its own place. Real key presses, as a user's.
    void tabGoesRoundInFormOrder_data()
    {
        QTest::addColumn<QList<int>>("arrows"); // pressed on the selected port first
        QTest::addColumn<int>("port");          // COM n chosen by them
        QTest::addColumn<QStringList>("stops");
        // The list opens with the box that has the focus at start and ends with it again, so five
        // Tabs must close the full circle.
        QTest::newRow("at start") << QList<int>{} << 1
                                  << QStringList{"Text9",    "Command1", "Command2",
                                                 "Command3", "Option1",  "Text9"};
        // Option2 has its stop between Command2 and Command3, Option1 after Command3. Choosing the
        // other port therefore moves the stop as well as changing its name.
        QTest::newRow("COM 2 chosen with an arrow key")
            << QList<int>{Qt::Key_Down} << 2
            << QStringList{"Text9", "Command1", "Command2", "Option2", "Command3", "Text9"};
        QTest::newRow("back to COM 1 with an arrow key")
            << QList<int>{Qt::Key_Down, Qt::Key_Up} << 1
            << QStringList{"Text9", "Command1", "Command2", "Command3", "Option1", "Text9"};
    }
    void tabGoesRoundInFormOrder()
    {
        QFETCH(QList<int>, arrows);
        QFETCH(int, port);
        QFETCH(QStringList, stops);
        FormAccess ui{*m_form};
        // Without an active window QApplication::focusWidget() is null, and the key presses below
        // would have no receiver.
        QVERIFY(m_window.activate());
        if (!arrows.isEmpty()) {
            ui.option("Option1")->setFocus();
            // The focus widget is asked for anew before each key, because an arrow moves the focus
            // along with the selection: in Down, Up the second key goes to Option2.
            for (const int key : arrows)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(ui.option(port == 1 ? "Option1" : "Option2")->isChecked(), true);
            QCOMPARE(ui.get<SerialComponent>("MSComm1")->commPort(), port);
            // Back to the box where the Tab round starts, as in the row without arrows.
            ui.text9()->setFocus();
        }
        // The starting widget is noted without a key press, so the loop begins at 1 and presses
        // Tab once less than there are names.
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, stops);
    }

    // Also feeds lampsLookAsDrawnOverTheWindow, which fetches just the lamp and lit columns. The
    // port lamp is a filled disc in both states, its rim coloured like its inside; a device lamp
    // that is out shows the window through a black rim.
    void lampsLookLitAndOut_data()
    {
        QTest::addColumn<Lamp>("lamp");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QColor>("inside");
        QTest::addColumn<QColor>("rim"); // just inside the figure's top edge
        QTest::newRow("port out: red disc") << Lamp::PortOpen << false << kRed << kRed;
        QTest::newRow("port lit: green disc") << Lamp::PortOpen << true << kGreen << kGreen;
        QTest::newRow("device 1 off out") << Lamp::Device1Off << false << kOrange << kBlack;
        QTest::newRow("device 1 off lit: red") << Lamp::Device1Off << true << kRed << kBlack;
        QTest::newRow("device 1 on out") << Lamp::Device1On << false << kOrange << kBlack;
        QTest::newRow("device 1 on lit: green") << Lamp::Device1On << true << kGreen << kBlack;
        QTest::newRow("device 2 off out") << Lamp::Device2Off << false << kOrange << kBlack;
        QTest::newRow("device 2 off lit: red") << Lamp::Device2Off << true << kRed << kBlack;
        QTest::newRow("device 2 on out") << Lamp::Device2On << false << kOrange << kBlack;
        QTest::newRow("device 2 on lit: red") << Lamp::Device2On << true << kRed << kBlack;
    }
    void lampsLookLitAndOut()
    {
        QFETCH(Lamp, lamp);
        QFETCH(bool, lit);
        QFETCH(QColor, inside);
        QFETCH(QColor, rim);
        LampWidget* shape = FormAccess{*m_form}.lamp(form::lampName(lamp));
        // Set directly on the lamp, so the look is tested without a port or a telegram.
        shape->setFillStyle(lit ? LampWidget::kFilled : LampWidget::kTransparent);
        const QImage image = m_form->grab().toImage();
        // The box is in the parent's coordinates and is used to index the picture of the whole
        // form, which fits as long as the lamp sits directly on the form.
        const QRect box = shape->geometry();
        const int side = qMin(box.width(), box.height());
        const QPoint centre = box.center();
        // The figure is as wide and high as the box's shorter side and centred in it; one pixel
        // below its top edge lies the rim. Shape7 at 96 dots per inch is 25 x 25 pixels with its
        // top at 144, so the point is at y = 144 + 0 + 1 = 145.
        const QPoint rimPoint(centre.x(), box.top() + (box.height() - side) / 2 + 1);
        QCOMPARE(image.pixelColor(centre), inside);
        QCOMPARE(image.pixelColor(rimPoint), rim);
        // Beside the figure the window shows through.
        if (box.width() > side)
            QCOMPARE(image.pixelColor(box.left(), centre.y()), kOrange);
    }

    // Copied from its pictures, a lamp looks exactly as one drawn over a
    // plain window of the form's colour.
    void lampsLookAsDrawnOverTheWindow_data() { lampsLookLitAndOut_data(); }
    void lampsLookAsDrawnOverTheWindow()
    {
        QFETCH(Lamp, lamp);
        QFETCH(bool, lit);
        LampWidget* shape = FormAccess{*m_form}.lamp(form::lampName(lamp));
        const auto control = std::find_if(
            std::begin(form::kControls), std::end(form::kControls), [&](const form::Control& c) {
                // Through string_view the characters are compared, not the addresses of two C
                // strings.
                return std::string_view(c.name) == form::lampName(lamp);
            });
        QWidget plain;
        QPalette palette = plain.palette();
        palette.setColor(QPalette::Window, QColor(form::kBackColor));
        plain.setPalette(palette);
        plain.setAutoFillBackground(true);
        plain.resize(shape->size());
        // Declared after its parent, so it is destroyed first and takes itself off plain's list of
        // children. In the opposite order plain would delete an object on the stack.
        LampWidget drawn(control->lamp, &plain);
        // rect() starts at 0, 0, so the lamp fills plain exactly and the two grabs cover the same
        // area.
        drawn.setGeometry(shape->rect());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        for (const bool state : {lit, !lit, lit}) { // a picture made, another, the first again
            const int style = state ? LampWidget::kFilled : LampWidget::kTransparent;
            shape->setFillStyle(style);
            drawn.setFillStyle(style);
            // QImage counts images of different formats as unequal, whatever their pixels. One
            // common format without alpha leaves just the colours to compare.
            QCOMPARE(
                m_form->grab(shape->geometry()).toImage().convertToFormat(QImage::Format_RGB32),
                plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }

    void enterAndEscapePressNothing()
    {
        FormAccess ui{*m_form};
        QList<QSignalSpy*> spies;
        for (const char* name : {"Command1", "Command2", "Command3"})
            spies << new QSignalSpy(ui.button(name), &QPushButton::clicked);
        // Return is the main key and Enter the one on the number pad; Qt reports them as different
        // keys, so both are tried.
        QTest::keyClick(ui.text9(), Qt::Key_Return);
        QTest::keyClick(ui.text9(), Qt::Key_Enter);
        QTest::keyClick(m_form, Qt::Key_Escape);
        for (QSignalSpy* spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
        // No click was counted, and this rules out that a key started reception by some other way.
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
    }

    // Before the first "Ricevi i dati" the timer ticks from the window's
    // creation and no lamp changes.
    void ticksChangeNoLampBeforeTheFirstClick()
    {
        // A window of its own, since the ticks are to be counted from its creation; the one from
        // init() has already been running.
        ReceptionWindow window(suitePorts());
        FormAccess ui{window.form()};
        int ticks = 0;
        connect(ui.get<QTimer>("Timer1"), &QTimer::timeout, this, [&] { ++ticks; });
        QList<QSignalSpy*> lampChanges;
        for (const char* name : {"Shape1", "Shape4", "Shape5", "Shape6", "Shape7"})
            lampChanges << new QSignalSpy(ui.lamp(name), &LampWidget::fillStyleChanged);
        // Deletes the spies on the early return of a failed check too, and before the window they
        // watch is destroyed.
        const auto deleteSpies = qScopeGuard([&] { qDeleteAll(lampChanges); });
        // At the timer's 55 ms, 45 ticks take about 2.5 seconds, so the 10 seconds leave room for
        // a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 45, 10000);
        for (QSignalSpy* spy : lampChanges)
            QCOMPARE(spy->count(), 0);
    }

    // "Esci" and the close box close the window, and with it reception: the
    // timer stops.
    void esciClosesTheWindow_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("Esci") << Closing::Esci;
        QTest::newRow("close box") << Closing::CloseBox;
    }
    // The form and its timer are still read after closing, so closing must hide the form and not
    // delete it. cleanup() then closes a window that is closed already.
    void esciClosesTheWindow()
    {
        QFETCH(Closing, closing);
        FormAccess ui{*m_form};
        // close() sends the form the same close event as a click on the close box.
        if (closing == Closing::CloseBox)
            m_form->close();
        else
            ui.press("Esci");
        QVERIFY(!m_form->isVisible());
        QVERIFY(!ui.get<QTimer>("Timer1")->isActive());
    }

private:
    // One object for the whole run, shown and closed again for each row.
    ShownWindow m_window;
    // Borrowed from m_window, not owned: set in init(), null again after cleanup().
    MainWindow* m_form = nullptr; // the window's form
};

SORVANE_TEST_MAIN_AT_THE_SCREENS_DPI(TestForm1)
#include "tst_form1.moc"
