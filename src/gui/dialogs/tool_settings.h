// The tool settings dialog: a category list of the tools beside a stack of their settings pages.
#pragma once

#include <QDialog>

class QListWidget;
class QSplitter;
class QStackedWidget;
class Tool;

// Modal, created by the main window for one opening and discarded afterwards; GUI thread only. Each
// page binds its widgets to its tool's Preferences group, so edits reach the group at once; the dialog
// only hosts the pages, passes their updateSettings on, and keeps the row last shown in the General
// setting currentToolSettingIndex. A tool whose row in the tool table has no settings key gets a page
// saying that it has no settings.
class ToolSettings : public QDialog {
    Q_OBJECT
public:
    // One page per tool, in the given (tab) order.
    explicit ToolSettings(const QList<Tool *> &tools, QWidget *parent = nullptr);
    ~ToolSettings() override;

    QListWidget *listWidgetCategory() const { return m_list; }
    QStackedWidget *stackedWidgetPages() const { return m_stack; }

public Q_SLOTS:
    // Emits signalCloseDialog with the current size and accepts the dialog.
    void close_dialog();

Q_SIGNALS:
    // A page's "Apply" was pressed; the text is the tool's key.
    void updateSettings(const QString &key);
    // A page closed the dialog at this size.
    void signalCloseDialog(const QSize &size);

private:
    void showPage(int row);

    QSplitter *m_splitter = nullptr;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
};
