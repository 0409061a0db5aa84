// The global settings dialog: a category list beside the nine pages of the Global settings groups.
#pragma once

#include <QDialog>

class QListWidget;
class QSplitter;
class QStackedWidget;
class SettingsPage;

namespace global_prefs {

class TagSettings;

// Modal, created by the main window for one opening and discarded afterwards; GUI thread only. Every page binds its
// widgets to its group of the process's settings store, so edits take effect in the groups at once; "Apply" on any
// page asks the main window to re-apply the global settings (updateSettings) and closes the dialog. Closing it by
// its frame leaves the edited values in the groups without re-applying them. The row last shown is kept in the
// General setting currentGlobalSettingIndex.
class GlobalSettings : public QDialog {
    Q_OBJECT
public:
    explicit GlobalSettings(QWidget *parent = nullptr);
    ~GlobalSettings() override;

    QListWidget *listWidgetCategory() const { return m_list; }
    QStackedWidget *stackedWidgetPages() const { return m_stack; }
    // The page of the category with this text ("Colors", ...); nullptr for an unknown text.
    SettingsPage *page(const QString &category) const;

public Q_SLOTS:
    // Emits signalCloseDialog with the current size and accepts the dialog.
    void close_dialog();

Q_SIGNALS:
    // A page's "Apply" was pressed; the text is the page's key.
    void updateSettings(const QString &key);
    // "Apply" closed the dialog at this size.
    void signalCloseDialog(const QSize &size);
    // "Set for all tools" on the "Tags" page: the chosen display type.
    void changeTagDisplay(const QString &value);

private:
    void showPage(int row);

    QSplitter *m_splitter = nullptr;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
};

} // namespace global_prefs
