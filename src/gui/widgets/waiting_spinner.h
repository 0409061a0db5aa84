// The busy indicator of the main window's start-up: lines turning in a circle over the window.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A child of the widget it covers, on the GUI thread. start() shows it centred on its parent, disables the parent
// (so no input reaches the window) and turns the lines; stop() hides it and enables the parent again. It turns only
// while events are processed, which the start-up does after each step.
class QtWaitingSpinner : public QWidget {
    Q_OBJECT
public:
    // centre_on_parent: kept centred on the parent; disable_parent: the parent is disabled while it turns.
    explicit QtWaitingSpinner(QWidget *parent, bool centre_on_parent = true, bool disable_parent = true);

    void start();
    void stop();
    bool isSpinning() const;

    void setLineLength(int length);
    void setInnerRadius(int radius);
    void setNumberOfLines(int lines);
    void setLineWidth(int width);
    void setColor(const QColor &color) { m_color = color; }
    // Turns per second.
    void setRevolutionsPerSecond(double revolutions);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rotate();
    void updateSize();
    void updatePosition();

    QTimer *m_timer = nullptr;
    QColor m_color = Qt::black;
    int m_lines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    int m_current = 0;
    double m_revolutions = 1.57;
    bool m_centre = true;
    bool m_disableParent = true;
};
