// Implements the Wordcloud tool's viewer.
#include "tools/wordcloud/wordcloud_viewer.h"

#include <QActionGroup>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

// Shows one image in a graphics view and lets the user move and scale it without touching the
// image itself. Pan and Zoom only switch the view's drag mode, while the wheel is caught by an
// event filter on the viewport. m_moved links the parts: a zoom sets it, home() clears it, and
// while it is false each resize of the view calls home() again.
WordcloudViewer::WordcloudViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolBarNavigation"));
    actionHome = m_toolbar->addAction(QStringLiteral("Home"), this, &WordcloudViewer::home);
    actionPan = m_toolbar->addAction(QStringLiteral("Pan"));
    actionZoom = m_toolbar->addAction(QStringLiteral("Zoom"));
    actionPan->setCheckable(true);
    actionZoom->setCheckable(true);
    auto *modes = new QActionGroup(this);
    // ExclusiveOptional allows at most one mode and lets the active one be switched off, which
    // brings back NoDrag.
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    modes->addAction(actionPan);
    modes->addAction(actionZoom);
    layout->addWidget(m_toolbar);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("graphicsViewCloud"));
    m_view->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setBackgroundBrush(palette().window());
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view, 1);
    connect(actionPan, &QAction::toggled, this,
            [this](bool on) { m_view->setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag); });
    connect(actionZoom, &QAction::toggled, this,
            [this](bool on) { m_view->setDragMode(on ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag); });
    connect(m_view, &QGraphicsView::rubberBandChanged, this, [this](QRect rect, QPointF from, QPointF to) {
        // The band is empty once the mouse is released: zoom into the last one drawn.
        if (!rect.isNull()) {
            // A band drawn up or to the left has negative sides: from (50, 40) to (10, 10) the
            // width is -40. Normalized it is 40 x 30 and passes the size test below, which drops
            // tiny bands.
            m_band = QRectF(from, to).normalized();
        } else if (actionZoom->isChecked() && m_band.width() > 2 && m_band.height() > 2) {
            m_view->fitInView(m_band, Qt::KeepAspectRatio);
            m_band = QRectF();
            m_moved = true;
        }
    });
}

void WordcloudViewer::showImage(const QImage &image)
{
    clear();
    m_image = image;
    m_item = m_scene->addPixmap(QPixmap::fromImage(image));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    // Left to itself, a scene's rectangle grows but never shrinks, so a smaller image would keep
    // the scroll area of a larger one before it.
    m_scene->setSceneRect(m_item->boundingRect());
    home();
}

void WordcloudViewer::clear()
{
    m_scene->clear();
    // The scene has just deleted the item, so the pointer must not outlive it; home() and the
    // wheel test it for null.
    m_item = nullptr;
    m_image = QImage();
}

// The image at its own size, or shrunk to fit the view when it is larger.
void WordcloudViewer::home()
{
    m_moved = false;
    m_view->resetTransform();
    // A 1600 x 900 image in an 800 x 600 viewport is scaled by about 0.5, the smaller of the two
    // ratios; a 400 x 300 one keeps its size.
    if (m_item
        && (m_item->boundingRect().width() > m_view->viewport()->width()
            || m_item->boundingRect().height() > m_view->viewport()->height()))
        m_view->fitInView(m_item, Qt::KeepAspectRatio);
}

bool WordcloudViewer::eventFilter(QObject *watched, QEvent *event)
{
    // A new view size shows the image whole again, unless the user has zoomed.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && !m_moved)
        home();
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel && m_item) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // The factors are inverse (1.25 x 0.8 = 1), so a step in and a step out restore the scale.
        // Returning true keeps the view from scrolling as well.
        const double factor = wheel->angleDelta().y() > 0 ? 1.25 : 0.8;
        m_view->scale(factor, factor);
        m_moved = true;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
