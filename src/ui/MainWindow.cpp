#include "MainWindow.h"

#include "Announcer.h"
#include "CommandButton.h"
#include "ControlGroup.h"
#include "FailureText.h"
#include "FocusMark.h"
#include "FormTable.h"
#include "LampWidget.h"
#include "PortToolTip.h"
#include "ProgramIcon.h"
#include "ReceivedTextBox.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

QFont controlFont()
{
    QFont font(QString::fromLatin1(form::kFontFamily));
    font.setStyleHint(QFont::SansSerif); // where the form's own face is missing
    font.setPointSizeF(form::kFontPoints);
    font.setWeight(QFont::Normal);
    return font;
}

qreal screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// The control of that name on the window; the table and the code name the
// same controls, so a missing one is a fault in the program itself.
template <typename T> T* named(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("Form1 has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

// One control of the table, made in its holder with the looks of its kind.
// The timer and the serial component are reception's, which puts them on the
// form's object tree under their names: none here.
QObject* make(const form::Control& control, QWidget* holder)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case form::Kind::Timer:
    case form::Kind::SerialComponent: return nullptr;
    case form::Kind::Group: return new ControlGroup(holder);
    case form::Kind::OptionButton: {
        auto* option = new QRadioButton(text, holder);
        QPalette palette = option->palette();
        palette.setColor(QPalette::WindowText, QColor(form::kBlack));
        option->setPalette(palette);
        return option;
    }
    case form::Kind::CommandButton: return new CommandButton(text, holder);
    case form::Kind::TextBox: {
        auto* box = new QLineEdit(text, holder);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }
    case form::Kind::Label: {
        auto* label = new QLabel(text, holder);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case form::Kind::Lamp: {
        auto* lamp = new LampWidget(control.lamp, holder);
        lamp->setStateTexts(
            {QString::fromUtf8(control.words.lit), QString::fromUtf8(control.words.out)});
        return lamp;
    }
    }
    Q_UNREACHABLE();
}

// Puts a control in its place, in the form's font. A group stands at the
// window's corner, so a member's place is the same on both.
void place(QWidget* widget, const form::Control& control, qreal dpi)
{
    const form::Place& place = control.place;
    widget->setGeometry(
        twipsToPixels(QRect(place.left, place.top, place.width, place.height), dpi));
    QFont font = controlFont();
    if (control.kind == form::Kind::TextBox) {
        // The received text is laid out anew with every character; Latin
        // text reads the same without kerning and ligatures, and is laid out
        // more cheaply so. The face has every received byte's letter, and a
        // SYN has one in no face at all: searching other faces only costs.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
    }
    widget->setFont(font);
}

// Why, without the device: a screen reader says which port.
QString spokenWhy(const PortReason& reason)
{
    if (const auto* warning = std::get_if<PortWarning>(&reason))
        return warningText(*warning);
    return failureText(std::get<PortFailure>(reason));
}

} // namespace

MainWindow::MainWindow(const PortConfiguration& ports, QWidget* parent) : QWidget(parent)
{
    build();
    bind();
    wire(ports);
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    const qreal dpi = screenDpi();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(form::kCaption));
    setGeometry(twipsToPixels(QRect(form::kLeft, form::kTop, form::kWidth, form::kHeight), dpi));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(form::kBackColor));
    setPalette(palette);
    setAutoFillBackground(true);
    QFont windowFont = controlFont();
    windowFont.setPointSizeF(form::kWindowFontPoints);
    windowFont.setWeight(QFont::Bold);
    setFont(windowFont);
    setWindowIcon(programIcon());
    new FocusMark(*this, QColor(form::kBlack));
    m_announcer = new Announcer(this);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const form::Control& control : form::kControls) {
        QWidget* holder = this;
        if (control.group)
            holder = named<ControlGroup>(*this, control.group);
        QObject* made = make(control, holder);
        if (!made)
            continue;
        made->setObjectName(QString::fromLatin1(control.name));
        auto* widget = qobject_cast<QWidget*>(made);
        if (!widget || control.kind == form::Kind::Group)
            continue;
        place(widget, control, dpi);
        if (auto* lamp = qobject_cast<LampWidget*>(widget); lamp && holder == this)
            lamp->setBackdrop(palette.color(QPalette::Window)); // nothing else beneath
        if (widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(control.tabIndex, widget);
    }
    for (ControlGroup* group : findChildren<ControlGroup*>()) {
        group->fitToMembers();
        group->stopTabAtSelected();
    }
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    nameForScreenReaders();
}

// A lamp is named by the captions of its column and its row ("Dispositivo 1,
// Spegne"); any other control that a caption names is that label's buddy,
// which a screen reader reads as the control's label.
void MainWindow::nameForScreenReaders()
{
    for (const form::Control& control : form::kControls) {
        if (!control.captions[0])
            continue;
        auto* widget = named<QWidget>(*this, control.name);
        if (control.kind != form::Kind::Lamp) {
            named<QLabel>(*this, control.captions[0])->setBuddy(widget);
            continue;
        }
        QStringList captions;
        for (const char* label : control.captions)
            if (label)
                captions << named<QLabel>(*this, label)->text();
        widget->setAccessibleName(captions.join(QStringLiteral(", ")));
    }
}

void MainWindow::bind()
{
    m_text9 = named<QLineEdit>(*this, "Text9");
    m_text9Box = new ReceivedTextBox(m_text9);
    m_option1 = named<QRadioButton>(*this, "Option1");
    m_option2 = named<QRadioButton>(*this, "Option2");
    m_command1 = named<QPushButton>(*this, "Command1");
    m_command2 = named<QPushButton>(*this, "Command2");
    m_command3 = named<QPushButton>(*this, "Command3");
    for (const Lamp which : kLamps)
        m_lamps[static_cast<int>(which)] = named<LampWidget>(*this, form::lampName(which));
}

void MainWindow::wire(const PortConfiguration& ports)
{
    connect(m_text9, &QLineEdit::textEdited, this, &MainWindow::textEdited);
    m_option1->setChecked(true);
    new PortToolTip(m_option1, 1, ports);
    new PortToolTip(m_option2, 2, ports);
    connect(m_option1, &QRadioButton::clicked, this, [this] { Q_EMIT portChosen(1); });
    connect(m_option2, &QRadioButton::clicked, this, [this] { Q_EMIT portChosen(2); });
    connect(m_command1, &QPushButton::clicked, this, &MainWindow::stopPressed);
    connect(m_command2, &QPushButton::clicked, this, &MainWindow::receivePressed);
    connect(m_command3, &QPushButton::clicked, this, &QWidget::close);

    m_text9->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Nothing waiting shows once the window has closed.
    m_text9Box->close();
    event->accept();
    Q_EMIT closed();
}

void MainWindow::showReceivedText(const QString& text)
{
    m_text9Box->show(text);
}

void MainWindow::setLampLit(Lamp which, bool lit)
{
    lamp(which)->setFillStyle(lit ? LampWidget::kFilled : LampWidget::kTransparent);
}

void MainWindow::deviceLampsSet(LampsSetBy)
{
    DeviceLamps now{};
    for (size_t i = 0; i < kDeviceLamps.size(); ++i)
        now[i] = lamp(kDeviceLamps[i])->isLit();
    const QString news = deviceNews(m_lampsSaid, now);
    m_lampsSaid = now;
    if (!news.isEmpty())
        m_announcer->say(news);
}

void MainWindow::showPort(bool open, const std::optional<PortReason>& reason)
{
    LampWidget* portLamp = lamp(Lamp::PortOpen);
    portLamp->setFillStyle(open ? LampWidget::kFilled : LampWidget::kTransparent);
    m_portReason = reason ? reasonText(*reason) : QString();
    showPortToolTip();
    // A choice of the other port closes the one that opened.
    if (open && !m_portSaidOpen)
        m_openPort = chosenPort();
    const QString news = portNews({.port = m_portSaidOpen || open ? m_openPort : chosenPort(),
                                   .wasOpen = m_portSaidOpen,
                                   .open = open,
                                   .why = reason ? spokenWhy(*reason) : QString()});
    m_portSaidOpen = open;
    // The same failure again changes nothing on the panel: it is not said again.
    if (!news.isEmpty() && news != m_portNews)
        m_announcer->say(news);
    if (!news.isEmpty())
        m_portNews = news;
}

void MainWindow::showRecordFailure(const QString& why)
{
    m_recordFailure = why;
    showPortToolTip();
}

void MainWindow::showBrokerTrouble(const QString& why)
{
    m_brokerTrouble = why;
    showPortToolTip();
}

// The record's failure and the broker's trouble hold whatever the port does.
void MainWindow::showPortToolTip()
{
    QStringList lines{m_portReason, m_recordFailure, m_brokerTrouble};
    lines.removeAll(QString());
    lamp(Lamp::PortOpen)->setToolTip(lines.join(u'\n'));
}

int MainWindow::chosenPort() const
{
    return m_option2->isChecked() ? 2 : 1;
}

LampWidget* MainWindow::lamp(Lamp which) const
{
    return m_lamps[static_cast<int>(which)];
}
