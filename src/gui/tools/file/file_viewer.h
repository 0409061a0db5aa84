// The File View viewer: the counts of the shown document above its rendered text.
#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;
struct FileResult;

// Owned by the File View tool; GUI thread only. Shows "File Hits", "File Types", "File Tokens" and
// "File Name" in a header row and the rendered tokens in a read-only rich-text area that keeps the
// document's own spaces and line breaks. Links are never followed: a double click on a hit's anchor
// is reported by its index instead.
class FileViewer : public QWidget {
    Q_OBJECT
public:
    explicit FileViewer(QWidget *parent = nullptr);

    // Labels and text of a result record.
    void show_result(const FileResult &result);
    // Labels back to "0", an empty file name, an empty text area.
    void clear_view();
    // Scrolls the text area so that the anchor of hit `index` comes into view.
    void scroll_to_hit(int index);
    // The text runs right to left (aligned right, the scroll bar on the left) or left to right.
    void setRightToLeft(bool right_to_left);

    QTextBrowser *textBrowser() const { return m_text; }
    QString hitsText() const;
    QString typesText() const;
    QString tokensText() const;
    QString fileNameText() const;

Q_SIGNALS:
    // A hit's anchor was double-clicked: the hit's index.
    void hitDoubleClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_hits;
    QLabel *m_types;
    QLabel *m_tokens;
    QLabel *m_fileName;
    QTextBrowser *m_text;
};
