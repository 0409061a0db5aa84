// Wires the tools of the main window to one another and to the main window's status bar.
#pragma once

#include <QObject>

class MainWindow;

// Created by the main window after all tools exist and owned by it; GUI thread only.
// Routes every tool's status text to the status label and gives the keyboard focus to the
// tool whose tab becomes current. The shared search options and the jumps between tools
// join here when the tools offer their controllers and viewers.
class Connections : public QObject {
    Q_OBJECT
public:
    explicit Connections(MainWindow *main_window);

    // Makes the connections, once.
    void setupConnections();
    // The current tab's tool takes the keyboard focus.
    void setFocus();
    // Sets every participating tool's search box to the global search text (after a settings load).
    void setupToolInterfaces();

private:
    MainWindow *m_mainWindow;
};
