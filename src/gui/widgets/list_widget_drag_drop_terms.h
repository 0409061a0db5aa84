// A list of search terms: unique, in natural order, fed by the owner, by paste and by dropped text.
#pragma once

#include <QListWidget>

// Row i shows term i. Copy puts the selected terms on the clipboard, one per line; paste and dropped text add the
// terms of their text (query/term_list.h); Delete removes the selected rows, or every row when none is selected;
// the context menu offers "Remove Item" or "Remove Items". GUI thread only.
class ListWidgetDragDropTerms : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidgetDragDropTerms(QWidget *parent = nullptr);

    QStringList getTerms() const { return m_terms; }

public Q_SLOTS:
    // Appends the terms, drops repeats (the first occurrence wins), sorts in natural order, redisplays, announces.
    void addTerms(const QStringList &terms);
    // Removes the selected rows; with nothing selected every term; announces.
    void removeTerms();
    void removeAllTerms();

Q_SIGNALS:
    // The term list after every add or remove (the settings binder stores it).
    void signalFileListChanged(const QStringList &terms);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QStringList mimeTypes() const override;

private:
    void setTerms(QStringList terms);
    QStringList m_terms;
};
