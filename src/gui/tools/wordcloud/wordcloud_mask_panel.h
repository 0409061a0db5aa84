// The Wordcloud tool's "Mask settings": the masks of the resource folder with one ticked, search, add, delete.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
struct WordcloudControllers;
struct WordcloudPreferences;

// Lives on the GUI thread inside the tool's controller. The list holds, for every offered category (the
// Preferences' "default", "regular", "brands", "solid" boxes, and always "custom"), each ".svg" and ".png"
// file below the category's folder in "masks", shown as category/file name with the image as icon. The
// ticked item is the Controllers setting comboBoxMaskName and is shown as "Current setting".
class WordcloudMaskPanel : public QWidget {
    Q_OBJECT
public:
    WordcloudMaskPanel(WordcloudControllers &controllers, const WordcloudPreferences &preferences,
                       QWidget *parent = nullptr);

    // Refills the list from the folders and the Preferences, ticking Preferences' mask_type.
    void refill();
    // The file of a mask name (category/file name) in the resource folder.
    static QString maskPath(const QString &name);

    // "Add Mask": copies the chosen files into "masks/custom"; the failures in one scrolling warning.
    void addMasks(const QStringList &files);
    // "Delete Mask": the question (Yes/No, No by default), then the file and its item go.
    void deleteMask();
    // "Mask Search": hides every item whose text does not contain `text` (exact case); empty shows all.
    void filter(const QString &text);

    QCheckBox *checkBoxUseMask = nullptr;
    QLineEdit *lineEditSearch = nullptr;
    QListWidget *listWidgetMasks = nullptr;
    QLabel *labelCurrentMask = nullptr;
    QPushButton *pushButtonAddMask = nullptr;
    QPushButton *pushButtonDeleteMask = nullptr;

private:
    void tick(QListWidgetItem *item);
    void setCurrent(const QString &name);

    WordcloudControllers &m_controllers;
    const WordcloudPreferences &m_preferences;
};
