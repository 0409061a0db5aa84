// Implements the frame of the settings dialogs: the category list, the page stack, the remembered row and closing.
#include "dialogs/settings_dialog.h"

#include "dialogs/settings_page.h"
#include "settings/get_base_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// Keeps a category list and a widget stack in step by row number: addPage appends to both, so row
// n of the list names widget n of the stack, and page() and showPage() rely on that. A derived
// dialog adds its pages first and then calls showRememberedPage, which connects the list and
// selects a row. From then on showPage follows the list and writes the row back to the caller's
// index setting.
SettingsDialog::SettingsDialog(const QString &title, int &currentIndex, QWidget *parent)
    : QDialog(parent), m_currentIndex(currentIndex)
{
    setWindowTitle(title);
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
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::addPage(const QString &category, QWidget *page)
{
    m_list->addItem(category);
    m_stack->addWidget(page);
    // A plain widget, such as a label, still takes its row but has no signal to pass on.
    if (auto *settingsPage = qobject_cast<SettingsPage *>(page))
        connect(settingsPage, &SettingsPage::updateSettings, this, &SettingsDialog::updateSettings);
}

SettingsPage *SettingsDialog::page(const QString &category) const
{
    const QList<QListWidgetItem *> items = m_list->findItems(category, Qt::MatchExactly);
    // When two categories have the same text, the first one added is found.
    return items.isEmpty() ? nullptr : qobject_cast<SettingsPage *>(m_stack->widget(m_list->row(items.first())));
}

void SettingsDialog::showRememberedPage()
{
    resize(800, 600);
    // Connected before the selection below, so that moving from no row to the remembered one
    // already runs showPage.
    connect(m_list, &QListWidget::currentRowChanged, this, &SettingsDialog::showPage);
    // With three pages, a stored 5 or -1 selects row 0, and showPage then overwrites the stored
    // value with 0.
    m_list->setCurrentRow(m_currentIndex >= 0 && m_currentIndex < m_list->count() ? m_currentIndex : 0);
}

void SettingsDialog::showPage(int row)
{
    // The list reports row -1 when it has no current item; the remembered row then stays as it
    // was.
    if (row < 0 || row >= m_stack->count())
        return;
    m_stack->setCurrentIndex(row);
    if (auto *shown = qobject_cast<SettingsPage *>(m_stack->widget(row))) {
        pageShown(shown);
        shown->pushButtonApply->setFocus();
    }
    m_currentIndex = row;
}

void SettingsDialog::close_dialog()
{
    Q_EMIT signalCloseDialog(size());
    accept();
}
