#include "FirstDrawn.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Hears the window's events until its first paint; lives as long as the
// window does at most.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, QObject* context, std::function<void()> then)
        : QObject(&window), m_context(context), m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // Later in the event loop: the paint, then its flush to the
            // screen, come first.
            QTimer::singleShot(0, this, [this] {
                if (m_context)
                    m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
};

} // namespace

void afterFirstDrawn(QWidget& window, QObject* context, std::function<void()> then)
{
    new FirstPaint(window, context, std::move(then));
}
