// The frame both settings dialogs share: a category list beside a stack of settings pages.
#pragma once

#include <QDialog>

class QListWidget;
class QSplitter;
class QStackedWidget;
class SettingsPage;

// Modal, created by the main window for one opening and discarded afterwards; GUI thread only. The dialog only
// hosts its pages: it passes their updateSettings on and keeps the row last shown in a General setting (given by
// reference, which outlives the dialog), so that it reopens there.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Title, the program icon, no context-help button, a maximise button; the splitter at 100 and 400.
    SettingsDialog(const QString &title, int &currentIndex, QWidget *parent = nullptr);
    ~SettingsDialog() override;

    QListWidget *listWidgetCategory() const { return m_list; }
    QStackedWidget *stackedWidgetPages() const { return m_stack; }
    // The page of the category with this text; nullptr for an unknown text or a row without a settings page.
    SettingsPage *page(const QString &category) const;

public Q_SLOTS:
    // Emits signalCloseDialog with the current size and accepts the dialog.
    void close_dialog();

Q_SIGNALS:
    // A page's "Apply" was pressed; the text is the page's key.
    void updateSettings(const QString &key);
    // A page closed the dialog at this size.
    void signalCloseDialog(const QSize &size);

protected:
    // Adds a category and its widget (a SettingsPage passes its updateSettings on).
    void addPage(const QString &category, QWidget *page);
    // Sizes the dialog 800 by 600 and selects the remembered row (the first when it does not exist); selecting a
    // row from then on shows its page, runs pageShown, gives the focus to its "Apply" and remembers the row.
    void showRememberedPage();
    // A settings page has just been shown.
    virtual void pageShown(SettingsPage *page) { Q_UNUSED(page); }

private:
    void showPage(int row);

    int &m_currentIndex;
    QSplitter *m_splitter = nullptr;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
};
