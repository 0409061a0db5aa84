// Implements the pages of the global settings dialog.
#include "dialogs/global_settings_pages.h"

#include "db/list_types.h"
#include "dialogs/filter_preview_dialog.h"
#include "shell/settings_io.h"
#include "text/filter_words.h"
#include "widgets/list_widget_checkable.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>

namespace global_prefs {

namespace {

// Builds the settings pages, each working directly on a settings group held by reference. Widgets
// get object names equal to the group's field names, and that name is what ties a widget to its
// setting, so renaming one side alone breaks the link. Lists that name matching cannot fill are
// loaded in loadChoices(), with signals blocked so that loading is not taken for an edit. Where a
// page writes to its group itself, it refreshes the widgets if needed and then emits valueChanged
// with the widget concerned.
template<typename W>
W *named(W *widget, const char *name)
{
    // Handing the widget back with its own type lets callers create, name and lay it out in a
    // single expression.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A group of the page with these radio buttons, one per row (they are siblings, so exclusive).
void addRadioGroup(SettingsPage *page, const QString &title,
                   std::initializer_list<std::pair<const char *, const char *>> buttons)
{
    QFormLayout *rows = page->addGroup(title);
    for (const auto &[name, text] : buttons)
        rows->addRow(named(new QRadioButton(QString::fromLatin1(text), page), name));
}

} // namespace

// Each row is made from a setting name and a caption. The setting name serves three times: as the
// swatch's object name, as its key in m_swatches and as the key used to read and write the colour
// in the group.
ColorSettings::ColorSettings(ColorsSettings &colors, QWidget *parent)
    : SettingsPage(QStringLiteral("colors"), colors, parent)
{
    setTitle(QStringLiteral("Color Settings"));
    const auto addRows = [this](QFormLayout *rows, std::initializer_list<std::pair<const char *, const char *>> list) {
        for (const auto &[setting, text] : list) {
            const QString name = QString::fromLatin1(setting);
            auto *swatch = new QLabel(this);
            swatch->setObjectName(name);
            swatch->setFixedSize(60, 20);
            auto *edit = new QPushButton(QStringLiteral("Edit"), this);
            // The button's name is derived from the swatch's: "labelMainColor" gives
            // "pushButtonMainColor". A setting name without "label" would leave both widgets with
            // the same name.
            edit->setObjectName(QString(name).replace(QLatin1String("label"), QLatin1String("pushButton")));
            auto *row = new QHBoxLayout;
            row->addWidget(swatch);
            row->addWidget(edit);
            row->addStretch(1);
            rows->addRow(QString::fromLatin1(text), row);
            m_swatches.insert(name, swatch);
            // The name is captured by copy, as the loop variable is gone by the time the button is
            // clicked.
            connect(edit, &QPushButton::clicked, this, [this, name] { editColor(name); });
        }
    };
    addRows(addGroup(QStringLiteral("Main Search")), {{"labelMainColor", "Search hit color"}});
    addRows(addGroup(QStringLiteral("Corpus Manager")), {{"labelTarColor", "Target corpus indicator"},
                                                         {"labelRefColor", "Reference corpus indicator"},
                                                         {"labelReadyParentColor", "Ready parent indicator"},
                                                         {"labelReadyColor", "Ready indicator"},
                                                         {"labelDownloadColor", "Download indicator"},
                                                         {"labelAvailableColor", "Available indicator"},
                                                         {"labelDeleteColor", "Delete indicator"},
                                                         {"labelTriStateColor", "Tri-state indicator"}});
}

// Lets the user pick a colour for one setting, stores it in the group, repaints the swatches and
// then tells listeners.
void ColorSettings::editColor(const QString &setting)
{
    const QColor current(settingToText(group().value(setting).value_or(QString())));
    const QColor chosen = QColorDialog::getColor(current, this, QStringLiteral("Select Color"));
    // A cancelled colour dialog returns an invalid colour, in which case the current one is kept.
    // The steps below run in that case too, so valueChanged does not prove that the colour
    // differs.
    const QColor kept = chosen.isValid() ? chosen : current;
    // HexRgb stores the form "#rrggbb", so pure red becomes "#ff0000" and any transparency is
    // dropped.
    group().assign(setting, kept.name(QColor::HexRgb));
    updateInterface();
    Q_EMIT valueChanged(m_swatches.value(setting));
}

// Repaints the swatches from the group, which holds the colours; the labels keep no value of their
// own. A setting the group does not know yields an empty text instead of an error.
void ColorSettings::updateInterface()
{
    for (auto it = m_swatches.cbegin(); it != m_swatches.cend(); ++it) {
        const QString color = settingToText(group().value(it.key()).value_or(QString()));
        it.value()->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(color));
        it.value()->setToolTip(color);
    }
}

// The page keeps its own typed reference to the group because the ticked extensions are a list,
// which it reads and writes itself in the handler below and in loadChoices().
FileSettings::FileSettings(FilesSettings &files, QWidget *parent)
    : SettingsPage(QStringLiteral("files"), files, parent), m_files(files)
{
    setTitle(QStringLiteral("File Settings"));
    addRadioGroup(this, QStringLiteral("Path View"),
                  {{"radioButtonFullPath", "Full path"}, {"radioButtonNameOnly", "Name only"}});
    QFormLayout *types = addGroup(QStringLiteral("Corpus File Types (Default/Drag-Drop)"));
    validExtensions = named(new ListWidgetCheckable(this), "validExtensions");
    // The rows come from a default-constructed group, not from the current one. An extension the
    // user has unticked therefore stays in the list and can be ticked again.
    validExtensions->addItems(FilesSettings{}.validExtensions);
    types->addRow(validExtensions);
    addRadioGroup(
        this, QStringLiteral("Corpus File Encoding Errors"),
        {{"radioButtonShowEncodingErrors", "Show errors"}, {"radioButtonIgnoreEncodingErrors", "Ignore errors"}});
    // Rebuilds the stored list from the ticked rows on a change, so its order follows the rows and
    // not the order of clicking: ticking row 2 and then row 0 stores row 0's text first.
    connect(validExtensions, &ListWidgetCheckable::checkedSignal, this, [this] {
        QStringList ticked;
        for (int row : validExtensions->getCheckedRows())
            ticked << validExtensions->item(row)->text();
        m_files.validExtensions = ticked;
        Q_EMIT valueChanged(validExtensions);
    });
}

void FileSettings::loadChoices()
{
    // Without the blocker, unticking the rows could run the handler from the constructor, which
    // would overwrite m_files.validExtensions before the next lines have read it.
    const QSignalBlocker block(validExtensions);
    validExtensions->uncheckAllItems();
    validExtensions->checkItems(m_files.validExtensions);
}

FontSettings::FontSettings(FontsSettings &fonts, QWidget *parent)
    : SettingsPage(QStringLiteral("fonts"), fonts, parent), m_fonts(fonts)
{
    setTitle(QStringLiteral("Font Settings"));
    QFormLayout *rows = addGroup(QStringLiteral("Interface Font"));
    comboBoxFontType = named(new QFontComboBox(this), "comboBoxFontType");
    rows->addRow(QStringLiteral("Name"), comboBoxFontType);
    comboBoxFontSize = named(new QComboBox(this), "comboBoxFontSize");
    // The sizes are texts, as is the setting; renderSample() converts the stored text to a number.
    comboBoxFontSize->addItems({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                                QStringLiteral("18"), QStringLiteral("20")});
    rows->addRow(QStringLiteral("Size"), comboBoxFontSize);
    checkBoxFontBold = addCheckBox(rows, QStringLiteral("Bold"), QStringLiteral("checkBoxFontBold"));
    textEditFontExample = named(new QTextEdit(this), "textEditFontExample");
    textEditFontExample->setAcceptRichText(false);
    textEditFontExample->setMaximumHeight(120);
    rows->addRow(QStringLiteral("Sample"), textEditFontExample);
    // Listens to the page's own change signal, so a new name, size or weight redraws the sample.
    // The sample box is left out because typing in it changes no font setting.
    connect(this, &SettingsPage::valueChanged, this, [this](QWidget *widget) {
        if (widget != textEditFontExample)
            renderSample();
    });
}

void FontSettings::renderSample()
{
    // The sample's own style sheet, since the dialog's font style sheet would override a plain font.
    bool ok = false;
    // The size is stored as text, so it may not be a number. "12" gives 12 points, while an empty
    // text, "abc" or "0" falls back to 9 below.
    const int size = m_fonts.comboBoxFontSize.toInt(&ok);
    textEditFontExample->setStyleSheet(
        QStringLiteral("QTextEdit { font-family: '%1'; font-size: %2pt; "
                       "font-weight: %3; }")
            .arg(m_fonts.comboBoxFontType)
            .arg(ok && size > 0 ? size : 9)
            .arg(m_fonts.checkBoxFontBold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

// The :: in the parameter type names the settings group; without it the name would mean this page
// class. RestoreSettings below needs the same.
DirectionSettings::DirectionSettings(::DirectionSettings &direction, QWidget *parent)
    : SettingsPage(QStringLiteral("direction"), direction, parent)
{
    setTitle(QStringLiteral("Language Settings"));
    QFormLayout *rows = addGroup(QStringLiteral("Language Direction"));
    rows->addRow(named(new QRadioButton(QStringLiteral("Left-to-right"), this), "radioButtonLTR"));
    rows->addRow(named(new QRadioButton(QStringLiteral("Right-to-left"), this), "radioButtonRTL"));
    addCheckBox(rows, QStringLiteral("Arabic"), QStringLiteral("checkBoxArabic"));
}

RestoreSettings::RestoreSettings(::RestoreSettings &restore, QWidget *parent)
    : SettingsPage(QStringLiteral("restore"), restore, parent)
{
    setTitle(QStringLiteral("Restore Settings"));
    addRadioGroup(this, QStringLiteral("Restore Previous Session"),
                  {{"radioButtonRestoreYes", "Yes"}, {"radioButtonRestoreNo", "No"}});
}

SearchSettings::SearchSettings(WildcardsSettings &wildcards, QWidget *parent)
    : SettingsPage(QStringLiteral("searches"), wildcards, parent)
{
    setTitle(QStringLiteral("Search Settings"));
    // The fields are read-only: they show which characters the searches use and do not let the
    // user change them here.
    const auto addRows = [this](QFormLayout *rows, std::initializer_list<std::pair<const char *, const char *>> list) {
        for (const auto &[name, text] : list) {
            auto *field = named(new QLineEdit(this), name);
            field->setReadOnly(true);
            field->setAlignment(Qt::AlignCenter);
            field->setMaximumWidth(120);
            rows->addRow(QString::fromLatin1(text), field);
        }
    };
    addRows(addGroup(QStringLiteral("Wildcards")),
            {{"lineEditAnyOneChar", "Any one character"},
             {"lineEditZeroMoreChars", "Zero or more characters"},
             {"lineEditOneMoreChars", "One or more characters"},
             {"lineEditAlternatives", "Alternatives (comma separated in brackets)"},
             {"lineEditOr", "Search term 'OR'"}});
    addRows(addGroup(QStringLiteral("Other characters")),
            {{"lineEditEscape", "Escape for wildcard characters, e.g., \\?, \\*,. \\+"},
             {"lineEditHeadword", "Lemma/Headword search, e.g., {be}"}});
    // Out of the button box, which shows the buttons it lays out.
    buttonBox->removeButton(pushButtonReset);
    // removeButton() leaves the button without a parent. Making the page its parent again gives it
    // an owner that deletes it, and the explicit hide() keeps it from appearing along with the
    // page.
    pushButtonReset->setParent(this);
    pushButtonReset->hide();
}

StatSettings::StatSettings(StatisticsSettings &statistics, QWidget *parent)
    : SettingsPage(QStringLiteral("statistics"), statistics, parent)
{
    setTitle(QStringLiteral("Statistics Settings"));
    QFormLayout *rows = addGroup(QStringLiteral("Values"));
    auto *norm = named(new QSpinBox(this), "spinBoxNormFreq");
    // A spin box clamps what it is given, so a value of 50 would become 100. The arrows move in
    // steps of 100 across the range up to ten million.
    norm->setRange(100, 10000000);
    norm->setSingleStep(100);
    norm->setGroupSeparatorShown(true);
    rows->addRow(QStringLiteral("Normalized frequency multiplier"), norm);
    auto *precision = named(new QSpinBox(this), "spinBoxFloatPrecision");
    precision->setRange(0, 7);
    rows->addRow(QStringLiteral("Floating-point precision"), precision);
}

TagSettings::TagSettings(TagsSettings &tags, QWidget *parent)
    : SettingsPage(QStringLiteral("tags"), tags, parent), m_tags(tags)
{
    setTitle(QStringLiteral("Tag Settings"));
    QFormLayout *rows = addGroup(QStringLiteral("Display Type"));
    comboBoxListType = named(new QComboBox(this), "comboBoxListType");
    pushButtonChangeTagDisplay =
        named(new QPushButton(QStringLiteral("Set for all tools"), this), "pushButtonChangeTagDisplay");
    auto *row = new QHBoxLayout;
    row->addWidget(comboBoxListType, 1);
    row->addWidget(pushButtonChangeTagDisplay);
    rows->addRow(row);
    // Sends the value stored in the group at the time of the click, not the combo box's text, so
    // it relies on the selection having been written to the group already.
    connect(pushButtonChangeTagDisplay, &QPushButton::clicked, this,
            [this] { Q_EMIT changeTagDisplay(m_tags.comboBoxListType); });
}

// Refills the combo box from the group's list of types and gives an empty setting a default. It
// does not select the stored entry.
void TagSettings::loadChoices()
{
    // Clearing and refilling moves the current row, and the signals for that could replace the
    // stored choice with an empty text or the first entry.
    const QSignalBlocker block(comboBoxListType);
    comboBoxListType->clear();
    for (const QString &type : std::as_const(m_tags.comboBoxListTypes))
        comboBoxListType->addItem(list_type_display(type));
    // The default is written straight to the group, since the blocked combo box reports nothing.
    // What gets stored is the display text, not the type's own name. With no types to offer, the
    // setting stays empty.
    if (m_tags.comboBoxListType.isEmpty() && comboBoxListType->count() > 0)
        m_tags.comboBoxListType = comboBoxListType->itemText(0);
}

// Takes the file settings as a read-only second group, because loading a filter list depends on
// the decoding mode and path view chosen on the "Files" page.
FilterSettings::FilterSettings(FiltersSettings &filters, const FilesSettings &files, QWidget *parent)
    : SettingsPage(QStringLiteral("filters"), filters, parent), m_filters(filters), m_files(files)
{
    setTitle(QStringLiteral("Tool Filters"));
    groupBoxUseFilterWords = named(new QGroupBox(QStringLiteral("Cluster/N-Gram/Collocate/Word/Keyword/Wordcloud "
                                                                "Results"),
                                                 this),
                                   "groupBoxUseFilterWords");
    // Unticking a checkable group box disables the widgets inside it, so the radio buttons and
    // file buttons are usable only while the filter is on.
    groupBoxUseFilterWords->setCheckable(true);
    auto *rows = new QFormLayout(groupBoxUseFilterWords);
    rows->addRow(named(new QRadioButton(QStringLiteral("Use words in file"), groupBoxUseFilterWords),
                       "radioButtonUseFilterWords"));
    rows->addRow(named(new QRadioButton(QStringLiteral("Hide words in file"), groupBoxUseFilterWords),
                       "radioButtonHideFilterWords"));
    lineEditFilterWordsPath = named(new QLineEdit(groupBoxUseFilterWords), "lineEditFilterWordsPath");
    // Read-only because the path must describe words already loaded; it changes through
    // addFilterFile() and clear(), which update the words as well.
    lineEditFilterWordsPath->setReadOnly(true);
    rows->addRow(lineEditFilterWordsPath);
    auto *buttons = new QHBoxLayout;
    // The three handlers share one member-pointer type, which lets the names, captions and slots
    // sit in one list of equal tuples.
    for (const auto &[name, text, slot] :
         {std::tuple{"pushButtonAddFilterFile", "Add File", &FilterSettings::addFile},
          std::tuple{"pushButtonPreviewFilterWords", "Preview", &FilterSettings::preview},
          std::tuple{"pushButtonClearFilterWords", "Clear", &FilterSettings::clear}}) {
        auto *button = named(new QPushButton(QString::fromLatin1(text), groupBoxUseFilterWords), name);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    rows->addRow(buttons);
    form()->addRow(groupBoxUseFilterWords);
}

void FilterSettings::addFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose a filter list"), QString(),
                                                      QStringLiteral("Text Documents (*.txt *.TXT);;All Files (*.*)"));
    // Cancelling the file dialog gives an empty path. The user is told, and words loaded earlier
    // stay in place.
    if (path.isEmpty()) {
        open_warning(this, QStringLiteral("No file was selected"));
        return;
    }
    addFilterFile(path);
}

// Loads a word list from a known path without opening a file dialog. The file is read completely
// before the group is touched, so a failed read adds no partial list.
void FilterSettings::addFilterFile(const QString &path)
{
    const Result<QStringList> words =
        read_filter_words(path, m_files.radioButtonShowEncodingErrors ? DecodeErrors::Strict : DecodeErrors::Ignore);
    if (!words) {
        // A failed read also drops the words loaded earlier, so the page shows an empty filter and
        // not the old one beside an error. This happens before the warning opens.
        clear();
        open_warning(this, QStringLiteral("The file could not be read. Check that your file is UTF-8 encoded. See the "
                                          "error report below.\n")
                               + words.error().text);
        return;
    }
    // The words are added to those already there: a file with "a" and "b" followed by one with "b"
    // and "c" leaves "a", "b" and "c". Starting afresh takes clear() first.
    for (const QString &word : words.value())
        m_filters.filterWords.insert(word);
    // The path view decides what is stored, not just what is shown: with "Name only",
    // "/lists/stop.txt" is kept as "stop.txt". The filter itself rests on the stored words, so the
    // folder is not needed again. After several files, the last one is named.
    m_filters.lineEditFilterWordsPath = m_files.radioButtonFullPath ? path : QFileInfo(path).fileName();
    // The group was changed directly, so the widgets have to be brought into line with it before
    // listeners hear of the change.
    settingsIO()->setValues();
    Q_EMIT valueChanged(lineEditFilterWordsPath);
}

void FilterSettings::preview()
{
    FilterPreviewDialog dialog(m_filters.filterWords, this);
    // exec() blocks until the preview is closed, so the dialog can live on the stack and the words
    // cannot be edited from this page meanwhile.
    dialog.exec();
}

// Empties the words and the path together, so the page never names a file whose words are gone. It
// serves both the "Clear" button and the failure branch of addFilterFile().
void FilterSettings::clear()
{
    m_filters.filterWords.clear();
    m_filters.lineEditFilterWordsPath.clear();
    settingsIO()->setValues();
    Q_EMIT valueChanged(lineEditFilterWordsPath);
}

} // namespace global_prefs
