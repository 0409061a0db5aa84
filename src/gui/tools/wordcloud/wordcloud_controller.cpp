// Implements the Wordcloud tool's controller and its appearance panel.
#include "tools/wordcloud/wordcloud_controller.h"

#include "settings/get_base_names.h"
#include "settings/tool_settings.h"
#include "shell/settings_io.h"
#include "tools/wordcloud/wordcloud_mask_panel.h"
#include "widgets/caption_label.h"
#include "wordcloud/colormaps.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the controls of the word cloud tool and ties them to the stored settings. The constructor
// only creates and arranges widgets; refillColorMaps then fills the colour themes and bindSettings
// connects the widgets to the store and shows its values. Colours are kept as #RRGGBBAA text and
// pass through two converters on their way to and from QColor. The four expanders and their
// sections are parallel lists, and setExpanded is the one place that changes which is open. Code
// that changes a widget with its signals blocked must write the matching setting itself.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// "#RRGGBBAA" to a colour and back.
QColor fromRgba(const QString &text)
{
    bool ok = false;
    // Drops the leading "#" and reads the rest as one hexadecimal number.
    const uint v = text.mid(1).toUInt(&ok, 16);
    // Anything but nine characters, such as "#ffffff" or "black", is left to QColor. Eight digits
    // are not, because QColor reads those as #AARRGGBB and would take red for the alpha.
    if (!ok || text.size() != 9)
        return QColor(text);
    // Takes one byte per channel from the top: "#ff000080" gives red 255, green 0, blue 0, alpha
    // 128.
    return QColor(int(v >> 24) & 0xff, int(v >> 16) & 0xff, int(v >> 8) & 0xff, int(v) & 0xff);
}

QString toRgba(const QColor &c)
{
    // Each channel is padded to two digits, so 5 becomes "05" and the text keeps the nine
    // characters fromRgba requires. Red 255 with alpha 128 gives "#ff000080".
    return QStringLiteral("#%1%2%3%4")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.alpha(), 2, 16, QLatin1Char('0'));
}

} // namespace

WordcloudController::WordcloudController(WordcloudControllers &controllers, const WordcloudPreferences &preferences,
                                         QWidget *parent)
    : QWidget(parent), m_controllers(controllers), m_preferences(preferences)
{
    // Both settings objects are held by reference and must outlive this widget. The controllers
    // are written to, the preferences only read.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // The source, its columns and the two buttons.
    auto *top = new QGridLayout;
    top->addWidget(caption_label(QStringLiteral("Source"), this), 0, 0);
    comboBoxSource = named(new QComboBox(this), "comboBoxSource");
    top->addWidget(comboBoxSource, 0, 1);
    top->addWidget(caption_label(QStringLiteral("Output label"), this), 0, 2);
    comboBoxLabel = named(new QComboBox(this), "comboBoxLabel");
    top->addWidget(comboBoxLabel, 0, 3);
    top->addWidget(caption_label(QStringLiteral("Output value"), this), 0, 4);
    comboBoxValue = named(new QComboBox(this), "comboBoxValue");
    top->addWidget(comboBoxValue, 0, 5);
    // These boxes are refilled while the program runs, so their width has to follow their entries.
    for (QComboBox *box : {comboBoxSource, comboBoxLabel, comboBoxValue})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pushButtonStart = named(new QPushButton(QStringLiteral("Start"), this), "pushButtonStart");
    pushButtonStop = named(new QPushButton(QStringLiteral("Stop"), this), "pushButtonStop");
    // The idle state, the same as after setRunning(false).
    pushButtonStop->setEnabled(false);
    top->addWidget(pushButtonStart, 0, 6);
    top->addWidget(pushButtonStop, 1, 6);

    // The layout options.
    top->addWidget(caption_label(QStringLiteral("Image size"), this), 1, 0);
    auto *size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Width"), this));
    spinBoxWidth = named(new QSpinBox(this), "spinBoxWidth");
    spinBoxWidth->setRange(0, 9999);
    size->addWidget(spinBoxWidth);
    size->addWidget(new QLabel(QStringLiteral("Height"), this));
    spinBoxHeight = named(new QSpinBox(this), "spinBoxHeight");
    spinBoxHeight->setRange(0, 9999);
    size->addWidget(spinBoxHeight);
    top->addLayout(size, 1, 1);
    top->addWidget(caption_label(QStringLiteral("Max. Words"), this), 1, 2);
    spinBoxMaxWords = named(new QSpinBox(this), "spinBoxMaxWords");
    spinBoxMaxWords->setRange(0, 9999);
    top->addWidget(spinBoxMaxWords, 1, 3);
    checkBoxUseRepeat = named(new QCheckBox(QStringLiteral("Repeat words"), this), "checkBoxUseRepeat");
    top->addWidget(checkBoxUseRepeat, 1, 4);
    checkBoxAllowSqueezing = named(new QCheckBox(QStringLiteral("Allow squeezing"), this), "checkBoxAllowSqueezing");
    top->addWidget(checkBoxAllowSqueezing, 1, 5);
    top->addWidget(caption_label(QStringLiteral("Scaling Factor"), this), 2, 0);
    comboBoxScalingFactor = named(new QComboBox(this), "comboBoxScalingFactor");
    // The chosen text itself is what the tool later hands to scaling_factor, so a reworded entry
    // has to stay readable to that function and to match values already stored.
    comboBoxScalingFactor->addItems({QStringLiteral("Frequency (1.0)"), QStringLiteral("Balanced Freq/Rank (0.75)"),
                                     QStringLiteral("Balanced Freq/Rank (0.5)"),
                                     QStringLiteral("Balanced Freq/Rank (0.25)"), QStringLiteral("Rank (0.0)")});
    top->addWidget(comboBoxScalingFactor, 2, 1);
    checkBoxUseLogScaling = named(new QCheckBox(QStringLiteral("Log"), this), "checkBoxUseLogScaling");
    top->addWidget(checkBoxUseLogScaling, 2, 2);
    top->addWidget(caption_label(QStringLiteral("H/V Direction Ratio"), this), 2, 3);
    doubleSpinBoxHVRatio = named(new QDoubleSpinBox(this), "doubleSpinBoxHVRatio");
    // One decimal and a step of 0.1 give eleven settings from 0.0 to 1.0.
    doubleSpinBoxHVRatio->setRange(0.0, 1.0);
    doubleSpinBoxHVRatio->setSingleStep(0.1);
    doubleSpinBoxHVRatio->setDecimals(1);
    top->addWidget(doubleSpinBoxHVRatio, 2, 4);
    lineEdit = named(new QLineEdit(this), "lineEdit");
    lineEdit->hide();
    top->setColumnStretch(7, 1);
    layout->addLayout(top);

    // The appearance panel: four expanders, at most one open.
    const QStringList titles = {QStringLiteral("Scratchpad"), QStringLiteral("Mask settings"),
                                QStringLiteral("Color settings"), QStringLiteral("Font settings")};
    // Position is the identity of a section: the code below fills sections[0] to sections[3] in
    // this order, and setExpanded treats index 1 as the masks. Reordering the titles means
    // changing those places too.
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("toolButtonSection%1").arg(i));
        button->setText(titles[i]);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setArrowType(Qt::RightArrow);
        button->setAutoRaise(true);
        auto *section = new QWidget(this);
        section->setVisible(false);
        expanders << button;
        sections << section;
        layout->addWidget(button);
        layout->addWidget(section);
        // The index is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(button, &QToolButton::toggled, this, [this, i](bool open) { setExpanded(i, open); });
    }

    // Scratchpad.
    auto *scratch = new QVBoxLayout(sections[0]);
    textEditScratchPad = named(new QPlainTextEdit(sections[0]), "textEditScratchPad");
    textEditScratchPad->setMinimumHeight(100);
    scratch->addWidget(textEditScratchPad);

    // Mask settings.
    auto *masks = new QVBoxLayout(sections[1]);
    // Works on the same settings objects as this controller. Its list stays unfilled until the
    // section is first opened.
    maskPanel = new WordcloudMaskPanel(controllers, preferences, sections[1]);
    masks->addWidget(maskPanel);

    // Color settings.
    auto *colors = new QGridLayout(sections[2]);
    // The three radio buttons share one parent, which makes them exclusive: checking one unchecks
    // the others.
    radioButtonUseThemeColors =
        named(new QRadioButton(QStringLiteral("Color theme"), sections[2]), "radioButtonUseThemeColors");
    radioButtonUseTextColors =
        named(new QRadioButton(QStringLiteral("Text color"), sections[2]), "radioButtonUseTextColors");
    radioButtonUseMaskColors =
        named(new QRadioButton(QStringLiteral("Mask color (if available)"), sections[2]), "radioButtonUseMaskColors");
    comboBoxColorTheme = named(new QComboBox(sections[2]), "comboBoxColorTheme");
    // Sized for the wide colour strips that refillColorMaps loads as icons.
    comboBoxColorTheme->setIconSize(QSize(200, 20));
    comboBoxColorRange = named(new QComboBox(sections[2]), "comboBoxColorRange");
    comboBoxColorRange->addItems({QStringLiteral("Random"), QStringLiteral("Max-0"), QStringLiteral("Max-Min"),
                                  QStringLiteral("0-Max"), QStringLiteral("Min-Max")});
    labelTextColorSetting = named(new QLabel(sections[2]), "labelTextColorSetting");
    labelBackgroundColorSetting = named(new QLabel(sections[2]), "labelBackgroundColorSetting");
    for (QLabel *swatch : {labelTextColorSetting, labelBackgroundColorSetting})
        swatch->setFixedSize(60, 20);
    pushButtonTextColor = named(new QPushButton(QStringLiteral("Choose"), sections[2]), "pushButtonTextColor");
    pushButtonBackgroundColor =
        named(new QPushButton(QStringLiteral("Choose"), sections[2]), "pushButtonBackgroundColor");
    checkBoxIsTransparent = named(new QCheckBox(QStringLiteral("Transparent"), sections[2]), "checkBoxIsTransparent");
    colors->addWidget(radioButtonUseThemeColors, 0, 0);
    colors->addWidget(comboBoxColorTheme, 0, 1);
    colors->addWidget(new QLabel(QStringLiteral("Range"), sections[2]), 0, 2);
    colors->addWidget(comboBoxColorRange, 0, 3);
    colors->addWidget(radioButtonUseTextColors, 1, 0);
    colors->addWidget(labelTextColorSetting, 1, 1);
    colors->addWidget(pushButtonTextColor, 1, 2);
    colors->addWidget(radioButtonUseMaskColors, 2, 0);
    colors->addWidget(new QLabel(QStringLiteral("Background color"), sections[2]), 3, 0);
    colors->addWidget(labelBackgroundColorSetting, 3, 1);
    colors->addWidget(pushButtonBackgroundColor, 3, 2);
    colors->addWidget(checkBoxIsTransparent, 3, 3);
    colors->setColumnStretch(4, 1);
    // A swatch is a label and takes no input, so chooseColor gets both the label to repaint and
    // the setting to change.
    connect(pushButtonTextColor, &QPushButton::clicked, this,
            [this] { chooseColor(labelTextColorSetting, m_controllers.labelTextColorSetting); });
    connect(pushButtonBackgroundColor, &QPushButton::clicked, this,
            [this] { chooseColor(labelBackgroundColorSetting, m_controllers.labelBackgroundColorSetting); });

    // Font settings.
    auto *fonts = new QFormLayout(sections[3]);
    fontComboBox = named(new QFontComboBox(sections[3]), "fontComboBox");
    // Restricts the choice to scalable fonts, as words are drawn at many sizes.
    fontComboBox->setFontFilters(QFontComboBox::ScalableFonts);
    fontComboBox->setEditable(false);
    fonts->addRow(QStringLiteral("Font name"), fontComboBox);
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Min."), sections[3]));
    spinBoxFontMinSize = named(new QSpinBox(sections[3]), "spinBoxFontMinSize");
    // Narrower than the range of the maximum size: at most 99 against 9999.
    spinBoxFontMinSize->setRange(0, 99);
    sizes->addWidget(spinBoxFontMinSize);
    sizes->addWidget(new QLabel(QStringLiteral("Max."), sections[3]));
    spinBoxFontMaxSize = named(new QSpinBox(sections[3]), "spinBoxFontMaxSize");
    spinBoxFontMaxSize->setRange(0, 9999);
    sizes->addWidget(spinBoxFontMaxSize);
    sizes->addStretch(1);
    fonts->addRow(QStringLiteral("Font Size"), sizes);

    connect(pushButtonStart, &QPushButton::clicked, this, &WordcloudController::signalStart);
    connect(pushButtonStop, &QPushButton::clicked, this, &WordcloudController::signalStop);
}

void WordcloudController::bindSettings()
{
    // The binding is created once. Later calls only load the values again; connecting anew would
    // run the handler several times per change.
    if (!m_io) {
        m_io = new SettingsIO(this, m_controllers);
        // Handles the changes that affect other widgets: a new colour mode enables other controls,
        // and search text filters the masks.
        connect(m_io, &SettingsIO::valueChanged, this, [this](QWidget *widget) {
            if (widget == radioButtonUseThemeColors || widget == radioButtonUseTextColors
                || widget == radioButtonUseMaskColors)
                updateColorControls();
            else if (widget == maskPanel->lineEditSearch)
                maskPanel->filter(maskPanel->lineEditSearch->text());
        });
    }
    m_io->setValues();
    // The swatches and the mask name are labels that show a stored value, so they are brought up
    // to date by hand.
    showSwatch(labelTextColorSetting, m_controllers.labelTextColorSetting);
    showSwatch(labelBackgroundColorSetting, m_controllers.labelBackgroundColorSetting);
    maskPanel->labelCurrentMask->setText(m_controllers.comboBoxMaskName);
    // Called explicitly after the values are loaded, because a radio button whose state did not
    // change emits no signal.
    updateColorControls();
}

void WordcloudController::refillColorMaps()
{
    const QString wanted = m_preferences.colormap_type;
    // Keeps the emptied and half-filled box from reporting selections that nobody made.
    const QSignalBlocker blocker(comboBoxColorTheme);
    comboBoxColorTheme->clear();
    // Pairs each colormap family with the preference that offers it; the order here is the order
    // in the box.
    const struct {
        const char *family;
        bool offered;
    } families[] = {{"Perceptually Uniform Sequential", m_preferences.checkBoxShowColorPerceptionallySequential},
                    {"Sequential", m_preferences.checkBoxShowColorSequential},
                    {"Qualitative", m_preferences.checkBoxShowColorQualitative}};
    for (const auto &f : families) {
        if (!f.offered)
            continue;
        for (const QString &name : colormap_names(QLatin1String(f.family))) {
            // The preview image decides whether a colormap is listed: a name without its PNG is
            // left out.
            const QString preview = GetBaseNames::get_resource_path(QStringLiteral("colormaps/%1.png").arg(name));
            if (QFile::exists(preview))
                comboBoxColorTheme->addItem(QIcon(preview), name);
        }
    }
    // The preferred colormap may belong to a family that is switched off. findText then gives -1
    // and the first entry is taken.
    const int index = comboBoxColorTheme->findText(wanted);
    comboBoxColorTheme->setCurrentIndex(index >= 0 ? index : 0);
    // Written by hand because the signals are blocked. A refill thus replaces a theme picked in
    // the box with the preferred one, while an empty box leaves the stored name alone.
    if (comboBoxColorTheme->count() > 0)
        m_controllers.comboBoxColorTheme = comboBoxColorTheme->currentText();
    // A mask list that was never opened needs no refill, as it is read when first shown.
    if (m_maskListFilled)
        maskPanel->refill();
}

void WordcloudController::setRunning(bool running)
{
    pushButtonStart->setEnabled(!running);
    pushButtonStop->setEnabled(running);
}

void WordcloudController::setExpanded(int index, bool open)
{
    // One pass serves opening and closing. Opening 2 while 0 is open hides 0 and shows 2; closing
    // 2 makes `show` false for every index, so all end up closed.
    for (int i = 0; i < expanders.size(); ++i) {
        const bool show = open && i == index;
        // Without the block, setChecked would emit toggled and re-enter this method from inside
        // the loop.
        const QSignalBlocker blocker(expanders[i]);
        expanders[i]->setChecked(show);
        expanders[i]->setArrowType(show ? Qt::DownArrow : Qt::RightArrow);
        sections[i]->setVisible(show);
    }
    // Fills the mask list on first opening only. From then on the flag also lets refillColorMaps
    // refresh it.
    if (open && index == 1 && !m_maskListFilled) {
        m_maskListFilled = true;
        maskPanel->refill();
    }
    // Comes after all visibility changes, since the tool answers by measuring this widget's new
    // size hint.
    Q_EMIT signalSectionsChanged();
}

void WordcloudController::updateColorControls()
{
    // Only the controls of the chosen colour mode can be used. The range and background controls
    // are not affected by the mode.
    pushButtonTextColor->setEnabled(radioButtonUseTextColors->isChecked());
    labelTextColorSetting->setEnabled(radioButtonUseTextColors->isChecked());
    comboBoxColorTheme->setEnabled(radioButtonUseThemeColors->isChecked());
}

void WordcloudController::chooseColor(QLabel *swatch, QString &setting)
{
    // The dialog starts at the stored colour and offers the alpha channel, which the stored text
    // can hold.
    const QColor chosen = QColorDialog::getColor(fromRgba(setting), this, QString(), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return; // cancelled: the colour stays
    // The setting is updated before valueChanged goes out, so that a listener reading the store
    // finds the new colour.
    setting = toRgba(chosen);
    showSwatch(swatch, toRgba(chosen));
    Q_EMIT valueChanged(swatch);
}

void WordcloudController::showSwatch(QLabel *swatch, const QString &color)
{
    // Going through QColor lets names and six-digit colours be shown as well. "#ff000080" becomes
    // rgba(255, 0, 0, 128), as Qt style sheets accept alpha from 0 to 255.
    const QColor c = fromRgba(color);
    swatch->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4); border: 1px solid gray;")
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue())
                              .arg(c.alpha()));
}
