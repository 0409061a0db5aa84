// Wires the tools of the main window to one another and to the main window's status bar.
#include "shell/connections.h"

#include "shell/main_window.h"
#include "tools/tool.h"

#include <QLabel>
#include <QTabWidget>

Connections::Connections(MainWindow *main_window) : QObject(main_window), m_mainWindow(main_window)
{
    setupConnections();
    setFocus();
}

void Connections::setupConnections()
{
    connect(m_mainWindow->tabWidgetTools(), &QTabWidget::currentChanged, this, &Connections::setFocus);
    QLabel *status = m_mainWindow->statusWidget();
    for (Tool *t : m_mainWindow->tools())
        connect(t, &Tool::signalStatus, status, &QLabel::setText);
}

void Connections::setFocus()
{
    if (Tool *t = m_mainWindow->currentTool())
        t->setFocus();
}

void Connections::setupToolInterfaces()
{
    // The tools' search boxes take the global search text here once the tools have controllers.
}
