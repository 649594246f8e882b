/*
 * Builds the window from the form table, makes the objects that receive, and passes events between
 * them. build creates the widgets, the timer and the serial component; the constructor hands that
 * component and this window, as a view, to m_loop and m_portControl, and wire then connects
 * signals that use both. From there timer ticks and arriving data each run a cycle of m_loop,
 * while the buttons lead to m_portControl, receive or end. The methods at the end read and set the
 * text and the lamps. "Esci" and the close box both go through end.
 */
#include "Form1.h"

#include "FormTable.h"
#include "MSComm.h"
#include "PortToolTip.h"
#include "RepaintLimiter.h"
#include "Shape.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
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
    // With no screen, 96 dots per inch serve: a twip is 1/1440 inch, so 15 twips make a pixel and
    // the form's 9252 come to about 617.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// The value indexes the five slots of m_lamps, so it must lie between 0 and 4.
int lampIndex(Lamp lamp)
{
    return static_cast<int>(lamp);
}

// Another name gives nullopt, and create then makes the shape without entering it in m_lamps.
std::optional<Lamp> lampNamed(const QString& name)
{
    static constexpr std::array<std::pair<const char*, Lamp>, 5> kNames{{
        {"Shape1", Lamp::Shape1},
        {"Shape4", Lamp::Shape4},
        {"Shape5", Lamp::Shape5},
        {"Shape6", Lamp::Shape6},
        {"Shape7", Lamp::Shape7},
    }};
    for (const auto& [lampName, lamp] : kNames)
        if (name == QLatin1String(lampName))
            return lamp;
    return std::nullopt;
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    build();
    ReceiveView& view = *this;
    m_loop = std::make_unique<ReceiveLoop>(*m_comm1, view, m_idle);
    m_portControl = std::make_unique<PortControl>(*m_comm1, view);
    wire();
    load();
}

Form1::~Form1() = default;

void Form1::build()
{
    const qreal dpi = screenDpi();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(form::kCaption));
    setGeometry(twipsToPixels(QRect(form::kLeft, form::kTop, form::kWidth, form::kHeight), dpi));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(form::kBackColor));
    setPalette(palette);
    setAutoFillBackground(true);
    // Child widgets would inherit this bold font; create sets a font on each, so it does not reach
    // them.
    QFont windowFont = controlFont();
    windowFont.setPointSizeF(form::kWindowFontPoints);
    windowFont.setWeight(QFont::Bold);
    setFont(windowFont);
    QIcon icon;
    for (const char* image :
         {":/icons/sorvane-32-mono.xpm", ":/icons/sorvane-32.xpm", ":/icons/sorvane-16.xpm"})
        icon.addFile(QString::fromLatin1(image));
    setWindowIcon(icon);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const form::Control& control : form::kControls) {
        QWidget* widget = create(control);
        if (!widget)
            continue;
        widget->setGeometry(
            twipsToPixels(QRect(control.left, control.top, control.width, control.height), dpi));
        if (widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(control.tabIndex, widget);
    }
    // Labels carry tab indexes too but take no focus, so they are missing here and gaps do not
    // matter: 0, 1, 2, 3, 6, 7 chain Text9, Command1, Command2, Option2, Command3, Option1.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// Makes the object of one table row with the window as its parent. Null means there is nothing to
// place: the timer and the serial component are kept in their members and get no geometry, font or
// tab stop.
QWidget* Form1::create(const form::Control& control)
{
    const QString name = QString::fromLatin1(control.name);
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case form::Kind::Timer:
        m_timer1 = new QTimer(this);
        m_timer1->setObjectName(name);
        return nullptr;
    case form::Kind::SerialComponent:
        m_comm1 = new MSComm(this);
        m_comm1->setObjectName(name);
        return nullptr;
    case form::Kind::OptionButton: {
        auto* option = new QRadioButton(text, this);
        QPalette palette = option->palette();
        palette.setColor(QPalette::WindowText, QColor(form::kBlack));
        option->setPalette(palette);
        widget = option;
        break;
    }
    case form::Kind::CommandButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false); // Enter and Esc press no button
        button->setDefault(false);
        widget = button;
        break;
    }
    case form::Kind::TextBox:
        m_text9 = new QLineEdit(text, this);
        m_text9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_text9Repaint = new RepaintLimiter(m_text9);
        widget = m_text9;
        break;
    case form::Kind::Label: {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        widget = label;
        break;
    }
    case form::Kind::Lamp: {
        const form::LampLooks& looks = control.lamp;
        auto* lamp = new Shape({looks.figure, looks.borderWidth, QColor(form::kLampBorderColor),
                                QColor(looks.backColor), looks.opaque, QColor(looks.fillColor)},
                               this);
        if (const auto which = lampNamed(name))
            m_lamps[lampIndex(*which)] = lamp;
        widget = lamp;
        break;
    }
    }
    widget->setObjectName(name);
    QFont font = controlFont();
    if (control.kind == form::Kind::TextBox) {
        // The received text is laid out anew with every character; Latin
        // text reads the same without kerning and ligatures, at a fraction
        // of the cost.
        font.setStyleStrategy(QFont::PreferNoShaping);
    }
    widget->setFont(font);
    return widget;
}

void Form1::wire()
{
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setInterval(kTickMs);
    connect(m_timer1, &QTimer::timeout, this, &Form1::tick);
    m_timer1->start();

    connect(m_comm1, &MSComm::dataArrived, this, [this] { m_loop->cycle(); });
    connect(m_comm1, &MSComm::closedOnError, this, &Form1::portLost);

    // Found by the names that create set from the table; a name changed there alone would give
    // null here.
    auto* option1 = findChild<QRadioButton*>(QStringLiteral("Option1"));
    auto* option2 = findChild<QRadioButton*>(QStringLiteral("Option2"));
    // setChecked emits no clicked signal, so marking COM 1 does not call choosePort; a click does,
    // even on the option already chosen.
    option1->setChecked(true);
    new PortToolTip(option1, 1);
    new PortToolTip(option2, 2);
    connect(option1, &QRadioButton::clicked, this, [this] { m_portControl->choosePort(1); });
    connect(option2, &QRadioButton::clicked, this, [this] { m_portControl->choosePort(2); });

    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { m_portControl->stop(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &Form1::receive);
    connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &Form1::end);

    m_text9->setFocus();
}

void Form1::load()
{
    m_portControl->setUp();
}

// Only a timer tick advances m_idle; arriving data runs a cycle without it.
void Form1::tick()
{
    m_idle.tick();
    m_loop->cycle();
}

void Form1::receive()
{
    m_loop->start();
    Shape* portLamp = lamp(Lamp::Shape1);
    // An open port clears the reason of an earlier failure; a port closed without an error leaves
    // the tool tip as it was.
    if (m_comm1->portOpen())
        portLamp->setToolTip(QString());
    else if (!m_comm1->openError().isEmpty())
        tellFailure(tr("Impossibile aprire %1: %2").arg(m_comm1->device(), m_comm1->openError()));
}

void Form1::portLost(const QString& reason)
{
    setLampLit(Lamp::Shape1, false);
    // Both values go in by one arg call, so a "%2" within the device name is not taken for a
    // placeholder.
    tellFailure(tr("Collegamento perso su %1: %2").arg(m_comm1->device(), reason));
}

void Form1::tellFailure(const QString& why)
{
    lamp(Lamp::Shape1)->setToolTip(why);
    // For a user who started the program from a terminal.
    std::fprintf(stderr, "sorvane: %s\n", why.toLocal8Bit().constData());
}

void Form1::end()
{
    // Nothing of the program runs after "Esci": no further tick, no chunk.
    m_timer1->stop();
    m_loop->end();
    // exit only asks the event loop to return, so end comes back to its caller and closeEvent can
    // still accept.
    QCoreApplication::exit(0);
}

void Form1::closeEvent(QCloseEvent* event)
{
    end(); // the close box ends the program as "Esci" does
    event->accept();
}

QString Form1::receivedText() const
{
    return m_text9->text();
}

void Form1::setReceivedText(const QString& text)
{
    m_text9Repaint->hold();
    // setText leaves the cursor at the end, and a long text would show its tail, so the cursor is
    // moved afterwards.
    m_text9->setText(text);
    m_text9->setCursorPosition(0); // the newest characters stand in front
}

void Form1::setLampLit(Lamp which, bool lit)
{
    lamp(which)->setFillStyle(lit ? Shape::kFilled : Shape::kTransparent);
}

// A slot is null until create has met that lamp's row, so callers count on the table holding all
// five names.
Shape* Form1::lamp(Lamp which) const
{
    return m_lamps[lampIndex(which)];
}
