// Implements the busy indicator: a ring of lines whose brightness runs round.
#include "widgets/waiting_spinner.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

// Draws a ring of rounded lines and moves the most opaque one a step per timer tick, so that the
// ring seems to turn. start() places and shows the widget and runs the timer; each timeout reaches
// rotate(), which advances m_current and asks for a repaint, and paintEvent() works out the
// opacity of a line from its distance to m_current.
QtWaitingSpinner::QtWaitingSpinner(QWidget *parent, bool centre_on_parent, bool disable_parent)
    : QWidget(parent), m_centre(centre_on_parent), m_disableParent(disable_parent)
{
    setObjectName(QStringLiteral("waitingSpinner"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &QtWaitingSpinner::rotate);
    setRevolutionsPerSecond(m_revolutions);
    updateSize();
    // An explicit hide keeps the spinner from appearing along with its parent when that is shown.
    hide();
}

void QtWaitingSpinner::start()
{
    updatePosition();
    show();
    raise();
    if (m_disableParent && parentWidget())
        parentWidget()->setEnabled(false);
    m_timer->start();
    m_current = 0;
}

void QtWaitingSpinner::stop()
{
    hide();
    m_timer->stop();
    if (m_disableParent && parentWidget())
        parentWidget()->setEnabled(true);
}

bool QtWaitingSpinner::isSpinning() const { return m_timer->isActive(); }

void QtWaitingSpinner::setLineLength(int length)
{
    m_lineLength = length;
    updateSize();
}

void QtWaitingSpinner::setInnerRadius(int radius)
{
    m_innerRadius = radius;
    updateSize();
}

void QtWaitingSpinner::setNumberOfLines(int lines)
{
    // rotate() and paintEvent() divide by m_lines, so it stays at 1 or more; m_current restarts to
    // stay below the new count.
    m_lines = std::max(lines, 1);
    m_current = 0;
}

void QtWaitingSpinner::setLineWidth(int width)
{
    m_lineWidth = width;
    updateSize();
}

void QtWaitingSpinner::setRevolutionsPerSecond(double revolutions)
{
    m_revolutions = revolutions;
    // One tick moves one line: 20 lines at 1.57 turns a second give 1000 / 31.4 = 31.8, cut to 31
    // ms.
    m_timer->setInterval(std::max(1, int(1000 / (m_lines * m_revolutions))));
}

void QtWaitingSpinner::rotate()
{
    m_current = (m_current + 1) % m_lines;
    // Centring again on each tick follows a parent that is resized meanwhile.
    if (m_centre)
        updatePosition();
    update();
}

void QtWaitingSpinner::updateSize()
{
    const int side = (m_innerRadius + m_lineLength) * 2;
    setFixedSize(side, side);
}

void QtWaitingSpinner::updatePosition()
{
    if (m_centre && parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
}

void QtWaitingSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_lines; ++i) {
        painter.save();
        // The origin goes to the centre first, so that the rotation turns about it.
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * i / m_lines);
        painter.translate(m_innerRadius, 0);
        // The line at the current position is darkest; the trail behind it fades out.
        const int distance = (m_current - i + m_lines) % m_lines;
        QColor color = m_color;
        color.setAlphaF(std::max(0.15, 1.0 - double(distance) / m_lines));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(0, -m_lineWidth / 2.0, m_lineLength, m_lineWidth), m_lineWidth / 2.0,
                                m_lineWidth / 2.0);
        painter.restore();
    }
}
