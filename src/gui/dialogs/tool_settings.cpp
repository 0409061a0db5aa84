// Implements the tool settings dialog: pages in tab order, the remembered page and the closing size.
#include "dialogs/tool_settings.h"

#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "tools/tool.h"
#include "tools/tool_settings_page.h"
#include "tools/tool_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

ToolSettings::ToolSettings(const QList<Tool *> &tools, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lexoria - Tool Settings"));
    setWindowIcon(QIcon(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Category")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listWidgetCategory"));
    leftLayout->addWidget(m_list);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("stackedWidgetPages"));
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_stack);
    m_splitter->setSizes({100, 400});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_splitter);

    for (Tool *tool : tools) {
        m_list->addItem(tool->label());
        const ToolRow *row = tool_row(tool->label());
        ToolSettingsPage *page = row && row->hasSettingsPage() ? tool->createSettingsPage(m_stack) : nullptr;
        if (page) {
            connect(page, &ToolSettingsPage::updateSettings, this, &ToolSettings::updateSettings);
            m_stack->addWidget(page);
        } else {
            auto *none = new QLabel(QStringLiteral("This tool has no settings."), m_stack);
            none->setAlignment(Qt::AlignCenter);
            m_stack->addWidget(none);
        }
    }
    resize(800, 600);

    connect(m_list, &QListWidget::currentRowChanged, this, &ToolSettings::showPage);
    int row = settings_store().global.general.currentToolSettingIndex;
    if (row < 0 || row >= m_list->count())
        row = 0;
    m_list->setCurrentRow(row);
}

ToolSettings::~ToolSettings() = default;

void ToolSettings::showPage(int row)
{
    if (row < 0 || row >= m_stack->count())
        return;
    m_stack->setCurrentIndex(row);
    if (auto *page = qobject_cast<ToolSettingsPage *>(m_stack->widget(row))) {
        page->setupInterface();
        page->pushButtonApply->setFocus();
    }
    settings_store().global.general.currentToolSettingIndex = row;
}

void ToolSettings::close_dialog()
{
    Q_EMIT signalCloseDialog(size());
    accept();
}
