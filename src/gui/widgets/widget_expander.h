// A collapsible section: a header button with an arrow and the title, and content shown or hidden below it.
#pragma once

#include <QWidget>

class QFrame;
class QToolButton;
class QVBoxLayout;

// Starts closed. Clicking the header toggles the content at once, turns the arrow (right: closed, down: open),
// emits signalState and sets the section's maximum height to the header's height plus, when open, the content's
// preferred height. GUI thread only.
class WidgetExpander : public QWidget {
    Q_OBJECT
public:
    explicit WidgetExpander(const QString &title, QWidget *parent = nullptr);

    // Puts `content` (reparented) below the header, hidden while the section is closed.
    void addWidget(QWidget *content);
    bool isOpen() const;
    void setOpen(bool open);
    QToolButton *header() const { return m_header; }

Q_SIGNALS:
    void signalState(bool open);
    // Every resize of the section.
    void signalToggled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(bool open);
    QFrame *m_frame = nullptr;
    QToolButton *m_header = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QList<QWidget *> m_contents;
};
