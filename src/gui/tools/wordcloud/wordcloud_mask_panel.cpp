// Implements the Wordcloud tool's mask panel.
#include "tools/wordcloud/wordcloud_mask_panel.h"

#include "settings/get_base_names.h"
#include "settings/tool_settings.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

// Builds the mask library list and keeps three things in step: the ticked item, the setting
// comboBoxMaskName and the "Current setting" label. tick(), refill() and deleteMask() change the
// choice through setCurrent(), which writes setting and label together. An item's text doubles as
// the mask's name, and maskPath() turns it back into a file, so refill() and addMasks() must build
// it in the same form. The list stays empty until refill() is called.
WordcloudMaskPanel::WordcloudMaskPanel(WordcloudControllers &controllers, const WordcloudPreferences &preferences,
                                       QWidget *parent)
    : QWidget(parent), m_controllers(controllers), m_preferences(preferences)
{
    auto *grid = new QGridLayout(this);
    checkBoxUseMask = new QCheckBox(QStringLiteral("Use mask"), this);
    checkBoxUseMask->setObjectName(QStringLiteral("checkBoxUseMask"));
    grid->addWidget(checkBoxUseMask, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Mask Search"), this), 0, 1);
    lineEditSearch = new QLineEdit(this);
    lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    grid->addWidget(lineEditSearch, 0, 2);
    listWidgetMasks = new QListWidget(this);
    listWidgetMasks->setObjectName(QStringLiteral("listWidgetMasks"));
    listWidgetMasks->setIconSize(QSize(32, 32));
    listWidgetMasks->setMinimumHeight(140);
    grid->addWidget(listWidgetMasks, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Current setting"), this), 2, 0);
    labelCurrentMask = new QLabel(this);
    labelCurrentMask->setObjectName(QStringLiteral("labelCurrentMask"));
    grid->addWidget(labelCurrentMask, 2, 1, 1, 2);
    pushButtonAddMask = new QPushButton(QStringLiteral("Add Mask"), this);
    pushButtonAddMask->setObjectName(QStringLiteral("pushButtonAddMask"));
    pushButtonDeleteMask = new QPushButton(QStringLiteral("Delete Mask"), this);
    pushButtonDeleteMask->setObjectName(QStringLiteral("pushButtonDeleteMask"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pushButtonAddMask);
    buttons->addWidget(pushButtonDeleteMask);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // A click anywhere on a row ticks it. Clicking the box of the ticked mask first unticks it,
    // which the itemChanged handler ignores, and itemClicked then ticks it again, so a click
    // cannot leave the list without a tick.
    connect(listWidgetMasks, &QListWidget::itemClicked, this, &WordcloudMaskPanel::tick);
    connect(listWidgetMasks, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item->checkState() == Qt::Checked)
            tick(item);
    });
    connect(pushButtonAddMask, &QPushButton::clicked, this, [this] {
        const QStringList files =
            QFileDialog::getOpenFileNames(this, QStringLiteral("Choose masks to add to the library."), QString(),
                                          QStringLiteral("Mask images (*.png *.svg)"));
        if (files.isEmpty()) {
            open_warning(this, QStringLiteral("No file have been chosen"));
            return;
        }
        addMasks(files);
    });
    connect(pushButtonDeleteMask, &QPushButton::clicked, this, &WordcloudMaskPanel::deleteMask);
}

// Takes a bare category as well as a full mask name: refill() and addMasks() pass "custom" to get
// the folder, deleteMask() passes "custom/cat.svg" to get the file. The slash in the second test
// keeps a name that merely begins with the same letters, such as "customs/cat.svg", in the
// resource folder.
QString WordcloudMaskPanel::maskPath(const QString &name)
{
    // The user's own masks live in the user folder, the shipped ones in the resource folder.
    if (name == QLatin1String("custom") || name.startsWith(QLatin1String("custom/")))
        return GetBaseNames::get_user_path(QStringLiteral("masks/") + name);
    return GetBaseNames::get_resource_path(QStringLiteral("masks/") + name);
}

void WordcloudMaskPanel::refill()
{
    // The check states set below would otherwise reach tick() through itemChanged while the list
    // is still being built.
    const QSignalBlocker blocker(listWidgetMasks);
    listWidgetMasks->clear();
    const struct {
        const char *category;
        bool offered;
    } categories[] = {{"default", m_preferences.checkBoxShowMasksDefault},
                      {"regular", m_preferences.checkBoxShowMasksRegular},
                      {"brands", m_preferences.checkBoxShowMasksBrands},
                      {"solid", m_preferences.checkBoxShowMasksSolid},
                      {"custom", true}};
    for (const auto &c : categories) {
        if (!c.offered)
            continue;
        const QString folder = maskPath(QLatin1String(c.category));
        QStringList names;
        // Subfolders are searched too and stay part of the name: "animals/cat.svg" below "regular"
        // is listed as "regular/animals/cat.svg", which maskPath() resolves to the same file
        // again.
        QDirIterator it(folder, {QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(folder).relativeFilePath(it.next());
        // The iterator promises no order, so each category is sorted by itself; the categories
        // keep the order of the table above.
        names.sort(Qt::CaseInsensitive);
        for (const QString &name : names) {
            // Passing the list as parent appends the item and makes the list its owner, so clear()
            // deletes it on the next refill.
            auto *item = new QListWidgetItem(QIcon(QDir(folder).filePath(name)),
                                             QLatin1String(c.category) + QLatin1Char('/') + name, listWidgetMasks);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The choice comes from the Preferences and not from the mask ticked before the refill; when
    // it is found, setCurrent() overwrites the Controllers setting with it.
    const QString wanted = m_preferences.mask_type;
    for (int i = 0; i < listWidgetMasks->count(); ++i) {
        if (listWidgetMasks->item(i)->text() == wanted) {
            listWidgetMasks->item(i)->setCheckState(Qt::Checked);
            setCurrent(wanted);
        }
    }
    // New items start visible, so the search text still standing in the box has to be applied
    // again.
    filter(lineEditSearch->text());
}

// Makes the given item the only ticked one. Without the blocker, setCheckState() would emit
// itemChanged and call this method again from inside the loop.
void WordcloudMaskPanel::tick(QListWidgetItem *item)
{
    const QSignalBlocker blocker(listWidgetMasks);
    for (int i = 0; i < listWidgetMasks->count(); ++i)
        listWidgetMasks->item(i)->setCheckState(listWidgetMasks->item(i) == item ? Qt::Checked : Qt::Unchecked);
    setCurrent(item->text());
}

void WordcloudMaskPanel::setCurrent(const QString &name)
{
    m_controllers.comboBoxMaskName = name;
    labelCurrentMask->setText(name);
}

void WordcloudMaskPanel::filter(const QString &typed)
{
    for (int i = 0; i < listWidgetMasks->count(); ++i) {
        QListWidgetItem *item = listWidgetMasks->item(i);
        // Only the visibility changes: a ticked mask that the search hides stays ticked and stays
        // the current setting.
        item->setHidden(!typed.isEmpty() && !item->text().contains(typed, Qt::CaseSensitive));
    }
}

void WordcloudMaskPanel::addMasks(const QStringList &files)
{
    const QString custom = maskPath(QStringLiteral("custom"));
    QStringList failures;
    // mkpath() also succeeds when the folder is already there, so this fails only if the folder
    // cannot be made.
    if (!QDir().mkpath(custom)) {
        failures << custom + QLatin1Char('\n') + QStringLiteral("The folder could not be created.");
    } else {
        for (const QString &file : files) {
            // Only the file name is kept, so two chosen files called "cat.png" from different
            // folders collide: the first is copied, the second is reported as already in the
            // library. One failure does not stop the remaining files.
            const QString name = QFileInfo(file).fileName();
            const QString target = QDir(custom).filePath(name);
            QFile source(file);
            if (QFileInfo(target).exists()) {
                failures << file + QLatin1Char('\n') + QStringLiteral("A mask of this name is already in the library.");
            } else if (!source.copy(target)) {
                failures << file + QLatin1Char('\n') + source.errorString();
            } else {
                // The item goes to the end of the list and takes its sorted place at the next
                // refill. It starts unticked, so the itemChanged signals sent here pass the
                // handler without changing the current mask.
                auto *item = new QListWidgetItem(QIcon(target), QStringLiteral("custom/") + name, listWidgetMasks);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
    if (!failures.isEmpty())
        open_warning(this,
                     QStringLiteral("The following masks could not be added to the library. See the error report "
                                    "below."),
                     failures.join(QLatin1Char('\n')));
}

void WordcloudMaskPanel::deleteMask()
{
    // The file is found through the setting and the row through its tick; both must be there
    // before anything is deleted. With an empty name maskPath() gives the "masks" folder itself,
    // which the isFile() test refuses as well.
    const QString name = m_controllers.comboBoxMaskName;
    QListWidgetItem *ticked = nullptr;
    for (int i = 0; i < listWidgetMasks->count(); ++i) {
        if (listWidgetMasks->item(i)->checkState() == Qt::Checked)
            ticked = listWidgetMasks->item(i);
    }
    const QString path = maskPath(name);
    if (!ticked || name.isEmpty() || !QFileInfo(path).isFile()) {
        open_warning(this, QStringLiteral("The mask does not exist"));
        return;
    }
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Delete Mask"),
                    QStringLiteral("Are you sure you want to delete the following mask?\n%1\n\nThis action cannot be "
                                   "undone.")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return;
    QFile file(path);
    // The file goes first: if it cannot be removed, the row, its tick and the setting stay as they
    // were.
    if (!file.remove()) {
        open_warning(this,
                     QStringLiteral("The mask could not be deleted. See the error below:\n\n") + file.errorString());
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list. No other mask is ticked in its
    // place, so the setting and the label are emptied.
    delete ticked;
    setCurrent(QString());
}
