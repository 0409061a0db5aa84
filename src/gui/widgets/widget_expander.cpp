// Implements the collapsible section.
#include "widgets/widget_expander.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a framed header button above a layout of content widgets and shows or hides that content
// as one. The button's checked state is the only record of being open: a click or setOpen()
// changes it, then apply() brings arrow, visibility and maximum height into line before
// signalState goes out.
WidgetExpander::WidgetExpander(const QString &title, QWidget *parent) : QWidget(parent)
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frameExpander"));
    // The selector names the frame, so the border does not spread to frames inside it.
    m_frame->setStyleSheet(QStringLiteral("QFrame#frameExpander { border: 1px solid lightgrey; }"));
    m_header = new QToolButton(m_frame);
    m_header->setText(title);
    m_header->setCheckable(true);
    m_header->setAutoRaise(true);
    m_header->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_header);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_frame);
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_contentLayout);
    connect(m_header, &QToolButton::clicked, this, [this](bool open) {
        apply(open);
        Q_EMIT signalState(open);
    });
    apply(false);
}

void WidgetExpander::addWidget(QWidget *content)
{
    content->setParent(this);
    m_contentLayout->addWidget(content);
    m_contents << content;
    // New content takes the current state, and the maximum height is worked out again.
    apply(isOpen());
}

bool WidgetExpander::isOpen() const { return m_header->isChecked(); }

void WidgetExpander::setOpen(bool open)
{
    if (open == isOpen())
        return;
    // setChecked() does not emit clicked, so the constructor's lambda stays out and signalState is
    // sent once.
    m_header->setChecked(open);
    apply(open);
    Q_EMIT signalState(open);
}

void WidgetExpander::apply(bool open)
{
    m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // A header of 25 with contents of 100 and 40 gives 165 when open and 25 when closed.
    int height = m_frame->sizeHint().height();
    for (QWidget *content : std::as_const(m_contents)) {
        content->setVisible(open);
        if (open)
            height += content->sizeHint().height();
    }
    setMaximumHeight(height);
}

void WidgetExpander::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT signalToggled();
}
