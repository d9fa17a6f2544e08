// A window's first screen painted the way a user sees it: the window system maps the window
// first (until then Qt paints nothing, and a repaint is dropped), then it is painted. Every side
// of a line that shows something paints through here and checks that something was painted.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

/// Counts the paint events a widget receives.
class TContaDipinti : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

/// Shows `w` if hidden and lets its window be mapped; the mapping paints the window, else `w` is
/// painted at once. How many paint events `w` received: 0 means nothing was painted.
inline int Dipingi(QWidget& w) {
    TContaDipinti conta;
    w.installEventFilter(&conta);
    if (!w.isVisible())
        w.show();
    QWidget* finestra = w.window();
    QElapsedTimer attesa;
    attesa.start();
    while (!finestra->testAttribute(Qt::WA_Mapped) && attesa.elapsed() < 5000)
        QApplication::processEvents();
    if (conta.n == 0)
        w.repaint();
    w.removeEventFilter(&conta);
    return conta.n;
}
