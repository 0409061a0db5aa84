// Implements the global settings dialog: the nine pages in category order, the remembered page and the closing size.
#include "dialogs/global_settings.h"

#include "dialogs/global_settings_pages.h"
#include "settings/get_base_names.h"
#include "settings/settings_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace global_prefs {

GlobalSettings::GlobalSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GlobalSettings"));
    setWindowTitle(QStringLiteral("Lexoria - Global Settings"));
    setWindowIcon(QIcon(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Category")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listWidgetCategory"));
    m_list->setMinimumWidth(150);
    leftLayout->addWidget(m_list);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("stackedWidgetPages"));
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_stack);
    m_splitter->setSizes({100, 400});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_splitter);

    ::GlobalSettings &global = settings_store().global;
    auto *tags = new TagSettings(global.tags, m_stack);
    connect(tags, &TagSettings::changeTagDisplay, this, &GlobalSettings::changeTagDisplay);
    const QList<std::pair<QString, SettingsPage *>> pages = {
        {QStringLiteral("Colors"), new ColorSettings(global.colors, m_stack)},
        {QStringLiteral("Files"), new FileSettings(global.files, m_stack)},
        {QStringLiteral("Fonts"), new FontSettings(global.fonts, m_stack)},
        {QStringLiteral("Language Direction"), new DirectionSettings(global.direction, m_stack)},
        {QStringLiteral("Restore Settings"), new RestoreSettings(global.restore, m_stack)},
        {QStringLiteral("Searches"), new SearchSettings(global.wildcards, m_stack)},
        {QStringLiteral("Statistics"), new StatSettings(global.statistics, m_stack)},
        {QStringLiteral("Tags"), tags},
        {QStringLiteral("Tool Filters"), new FilterSettings(global.filters, global.files, m_stack)},
    };
    for (const auto &[category, page] : pages) {
        m_list->addItem(category);
        m_stack->addWidget(page);
        page->setupInterface();
        connect(page, &SettingsPage::updateSettings, this, &GlobalSettings::updateSettings);
    }
    resize(800, 600);

    connect(m_list, &QListWidget::currentRowChanged, this, &GlobalSettings::showPage);
    int row = global.general.currentGlobalSettingIndex;
    if (row < 0 || row >= m_list->count())
        row = 0;
    m_list->setCurrentRow(row);
}

GlobalSettings::~GlobalSettings() = default;

SettingsPage *GlobalSettings::page(const QString &category) const
{
    const QList<QListWidgetItem *> items = m_list->findItems(category, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : qobject_cast<SettingsPage *>(m_stack->widget(m_list->row(items.first())));
}

void GlobalSettings::showPage(int row)
{
    if (row < 0 || row >= m_stack->count())
        return;
    m_stack->setCurrentIndex(row);
    if (auto *shown = qobject_cast<SettingsPage *>(m_stack->widget(row)))
        shown->pushButtonApply->setFocus();
    settings_store().global.general.currentGlobalSettingIndex = row;
}

void GlobalSettings::close_dialog()
{
    Q_EMIT signalCloseDialog(size());
    accept();
}

} // namespace global_prefs
