// Implements the File View viewer: header labels, the rendered document and hit double clicks.
#include "tools/file/file_viewer.h"

#include "engines/file/file_params.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

// Shows a rendered document under a row of labels and reports double-clicks on its hits.
// show_result fills both parts from one record and clear_view empties them. A hit is known by its
// index, written as a number in the text's anchors: scroll_to_hit looks for the anchor of that
// name, and eventFilter reads the number back from the link under the mouse.
FileViewer::FileViewer(QWidget *parent) : QWidget(parent)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 4, 4, 0);
    // Builds a bold caption with its value label and returns the value label, the only one that
    // changes later.
    auto addPair = [this, header](const QString &caption, const char *name) {
        auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(caption), this);
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        header->addWidget(label);
        header->addWidget(value);
        header->addSpacing(12);
        return value;
    };
    m_hits = addPair(QStringLiteral("File Hits"), "labelFileHits");
    m_types = addPair(QStringLiteral("File Types"), "labelFileTypes");
    m_tokens = addPair(QStringLiteral("File Tokens"), "labelFileTokens");
    m_fileName = addPair(QStringLiteral("File Name"), "labelFileName");
    // File names are shown as they are; with automatic detection a name containing tags could be
    // drawn as rich text.
    m_fileName->setTextFormat(Qt::PlainText);
    header->addStretch(1);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("textBrowserFile"));
    m_text->setReadOnly(true);
    // Otherwise a click on a hit would make the browser load the anchor's number as a page and
    // replace the document.
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);
    // Mouse events of a scroll area arrive at its viewport, so a filter on m_text itself would
    // miss the double-clicks.
    m_text->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_text, 1);
    // Needs the labels and the text area, so it comes after they are made.
    clear_view();
}

void FileViewer::show_result(const FileResult &result)
{
    m_hits->setText(QString::number(result.hit_count));
    m_types->setText(QString::number(result.doc_type_count));
    m_tokens->setText(QString::number(result.doc_token_count));
    m_fileName->setText(result.doc_file_name);
    // The tokens are joined with nothing between them, so all spacing has to be in the tokens
    // themselves. HTML would fold runs of blanks and line breaks into one blank; pre-wrap keeps
    // them and still wraps long lines.
    m_text->setHtml(QStringLiteral("<span style=\"white-space: pre-wrap\">") + result.file_contents.join(QString())
                    + QStringLiteral("</span>"));
}

void FileViewer::clear_view()
{
    for (QLabel *label : {m_hits, m_types, m_tokens})
        label->setText(QStringLiteral("0"));
    m_fileName->clear();
    m_text->clear();
}

void FileViewer::setRightToLeft(bool right_to_left)
{
    const Qt::LayoutDirection direction = right_to_left ? Qt::RightToLeft : Qt::LeftToRight;
    // The widget's direction places the scroll bar, the document's option below sets the direction
    // of the text; both are needed.
    m_text->setLayoutDirection(direction);
    // The option is a copy: it is changed in one point and set back, so its other values survive.
    QTextOption option = m_text->document()->defaultTextOption();
    option.setTextDirection(direction);
    m_text->document()->setDefaultTextOption(option);
}

void FileViewer::scroll_to_hit(int index) { m_text->scrollToAnchor(QString::number(index)); }

QString FileViewer::hitsText() const { return m_hits->text(); }
QString FileViewer::typesText() const { return m_types->text(); }
QString FileViewer::tokensText() const { return m_tokens->text(); }
QString FileViewer::fileNameText() const { return m_fileName->text(); }

bool FileViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        bool ok = false;
        // An empty or non-numeric link leaves ok false. The check is needed because toInt returns
        // 0 on failure, which would pass for the first hit.
        const int index = m_text->anchorAt(mouse->position().toPoint()).toInt(&ok);
        if (ok && index >= 0) {
            Q_EMIT hitDoubleClicked(index);
            // Ends the event here, so the browser does not also select the word under the mouse.
            // Double-clicks beside a hit go on and select as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
