// The Wordcloud tool's viewer: the cloud image on a canvas with "Home", "Pan" and "Zoom".
#pragma once

#include <QImage>
#include <QWidget>

class QAction;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QToolBar;

// Lives on the GUI thread, owned by the tool. Shows one image, smoothed (bilinear) when scaled. "Home" shows
// it whole again, "Pan" drags it with the mouse, "Zoom" zooms into the rectangle drawn with the mouse (the
// wheel zooms in either mode).
class WordcloudViewer : public QWidget {
    Q_OBJECT
public:
    explicit WordcloudViewer(QWidget *parent = nullptr);

    void showImage(const QImage &image);
    // Empties the figure.
    void clear();
    QImage image() const { return m_image; }
    bool isEmpty() const { return m_image.isNull(); }

    QAction *actionHome = nullptr;
    QAction *actionPan = nullptr;
    QAction *actionZoom = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void home();

    QToolBar *m_toolbar = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QGraphicsPixmapItem *m_item = nullptr;
    QImage m_image;
    QRectF m_band;        // the zoom rectangle being drawn, in scene coordinates
    bool m_moved = false; // zoomed by the user since the last "Home"
};
