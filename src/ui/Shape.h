#pragma once

#include <QColor>
#include <QWidget>

// A lamp: a circle or a rounded square, with a border, a back that is painted
// or left to the window, and a fill that is either on (lit) or off.
class Shape : public QWidget {
    Q_OBJECT

public:
    enum class Figure { Circle, RoundedSquare };
    static constexpr int kFilled = 0;      // fill setting of a lit lamp
    static constexpr int kTransparent = 1; // fill setting of a lamp that is out

    struct Looks {
        Figure figure = Figure::Circle;
        int borderWidth = 0; // pixels; 0 draws no border
        QColor borderColor = Qt::black;
        QColor backColor = Qt::white;
        bool opaque = false;
        QColor fillColor = Qt::black;
    };

    explicit Shape(const Looks& looks, QWidget* parent = nullptr);

    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    bool isLit() const { return m_fillStyle == kFilled; }

Q_SIGNALS:
    void fillStyleChanged(int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Looks m_looks;
    int m_fillStyle = kTransparent;
};
