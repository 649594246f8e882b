#include "ReceivedTextBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

namespace {

// Where the box draws its text and cursor: inside the frame.
QRect textAreaOf(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    return box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
}

// What the user does to the box, which must act on the whole text.
bool isUserTouch(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // copy, paste, select all, ahead of the key
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    default: return false;
    }
}

} // namespace

ReceivedTextBox::ReceivedTextBox(QLineEdit* box, std::chrono::milliseconds interval, Clock clock)
    : QObject(box), m_box(box), m_style(box->style()->name()), m_interval(interval),
      m_clock(std::move(clock))
{
    m_box->setStyle(&m_style);
    m_box->setAttribute(Qt::WA_OpaquePaintEvent); // the style's panel covers it all
    m_box->installEventFilter(this);
    m_lateShow.setSingleShot(true);
    connect(&m_lateShow, &QTimer::timeout, this, &ReceivedTextBox::showNow);
    QAccessible::installActivationObserver(this);
}

ReceivedTextBox::~ReceivedTextBox()
{
    QAccessible::removeActivationObserver(this);
}

void ReceivedTextBox::accessibilityActiveChanged(bool active)
{
    if (active)
        putWholeIntoBox();
}

void ReceivedTextBox::show(const QString& text)
{
    m_waiting = text;

    const auto now = m_clock();
    const auto sinceShown =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_shownAt.value_or(now));
    if (!m_shownAt || sinceShown >= m_interval)
        showNow();
    else if (!m_lateShow.isActive())
        m_lateShow.start(m_interval - sinceShown + kLate);
}

void ReceivedTextBox::close()
{
    m_lateShow.stop();
    m_waiting.reset();
}

bool ReceivedTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box)
        return false;
    if (isUserTouch(event->type()))
        putWholeIntoBox();
    if (event->type() == QEvent::Paint && m_ownHints) {
        if (FrontPainter::paints(*m_box) && m_box->style() == &m_style) {
            m_painter.paint(*m_box, m_box->text());
            return true;
        }
        leaveFrontPainter(); // and the box paints itself now
    }
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        m_textArea.reset();
        m_front.reset();
        break;
    default: break;
    }
    return false;
}

QRect ReceivedTextBox::textArea()
{
    if (!m_textArea || m_textArea->first != m_box->size())
        m_textArea.emplace(m_box->size(), textAreaOf(*m_box));
    return m_textArea->second;
}

void ReceivedTextBox::showNow()
{
    m_lateShow.stop();
    m_shownAt = m_clock();
    putIntoBox(false);
    m_box->repaint(textArea()); // now: no wake-up of its own
}

void ReceivedTextBox::putWholeIntoBox()
{
    if (!m_waiting && m_partOf)
        m_waiting = std::move(m_partOf);
    putIntoBox(true);
}

void ReceivedTextBox::putIntoBox(bool boxRepaints)
{
    if (!m_waiting)
        return;
    QString text = *std::exchange(m_waiting, std::nullopt);
    m_partOf.reset();
    // Only what can be seen, unless someone may act on the text or read it.
    if (!boxRepaints && !QAccessible::isActive() && !m_box->hasFocus()) {
        if (!m_front)
            m_front.emplace(m_box->font());
        const qsizetype seen = m_front->reaching(text, textArea().width());
        // The box centres its line by how tall the glyphs of all it holds
        // stand: a front whose glyphs stand otherwise than the whole text's
        // would sit a pixel off.
        if (seen < text.size() &&
            m_painter.lineHeight(*m_box, text.first(seen)) == m_painter.lineHeight(*m_box, text)) {
            m_partOf = text;
            text.truncate(seen);
        }
    }
    // Taking a text, the box asks to repaint itself whole, which is what the
    // user's touch needs; otherwise showNow() repaints, and only the text area.
    const bool hold = !boxRepaints && m_box->updatesEnabled();
    if (hold)
        m_box->setAttribute(Qt::WA_UpdatesDisabled, true);
    // A front only is painted by m_painter: the box need not lay it out.
    const bool painted = m_partOf && m_box->style() == &m_style;
    if (painted && !m_ownHints) {
        m_ownHints = m_box->inputMethodHints();
        m_box->setEchoMode(QLineEdit::NoEcho);
    }
    m_teller.put(text);
    const bool left = m_ownHints && !(painted && FrontPainter::paints(*m_box));
    if (left)
        leaveFrontPainter();
    if (hold)
        m_box->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (left && boxRepaints) {
        // The box places its line where it paints it, and a click or an
        // input method finds the characters by that place: paint it now,
        // out of sight, as it would have painted the front itself.
        QPixmap unseen(1, 1);
        m_box->render(&unseen, {}, QRegion(0, 0, 1, 1));
    }
}

void ReceivedTextBox::leaveFrontPainter()
{
    m_box->setEchoMode(QLineEdit::Normal);
    m_box->setInputMethodHints(*std::exchange(m_ownHints, std::nullopt));
}
