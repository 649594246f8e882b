#pragma once

#include <QPushButton>

// A command button of the form. Enter and keypad Enter press it while it has
// the focus, as Space does; it never becomes a default button, so Enter
// anywhere else presses nothing.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool isEnter(const QKeyEvent& event);
    // Enter handed on as Space: the button goes down on the press and is
    // pressed on the release, and a held key presses it once.
    static QKeyEvent asSpace(const QKeyEvent& event);
};
