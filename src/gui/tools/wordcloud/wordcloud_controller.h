// The Wordcloud tool's controller: source and column choice, Start and Stop, the layout options, and the
// appearance panel ("Scratchpad", "Mask settings", "Color settings", "Font settings").
#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class SettingsIO;
class WordcloudMaskPanel;
struct WordcloudControllers;
struct WordcloudPreferences;

// Lives on the GUI thread, owned by the tool. Every editable widget is named after its Controllers setting
// and bound by one SettingsIO (bindSettings); the colour swatches are stored by their "Choose" buttons.
class WordcloudController : public QWidget {
    Q_OBJECT
public:
    WordcloudController(WordcloudControllers &controllers, const WordcloudPreferences &preferences,
                        QWidget *parent = nullptr);

    // Binds the widgets to Controllers (once) and shows the stored values.
    void bindSettings();
    // Refills the colour-map list: the maps of the families ticked in Preferences that have a preview image
    // in the resource folder "colormaps", each with its image as a 200 x 20 icon; selects colormap_type.
    void refillColorMaps();
    // Start disabled and Stop enabled while a cloud is being made.
    void setRunning(bool running);
    // Opens one expander (closing any other), or closes it.
    void setExpanded(int index, bool open);
    // The enable rules of the colour radio buttons.
    void updateColorControls();

    QComboBox *comboBoxSource = nullptr;
    QComboBox *comboBoxLabel = nullptr;
    QComboBox *comboBoxValue = nullptr;
    QPushButton *pushButtonStart = nullptr;
    QPushButton *pushButtonStop = nullptr;
    QSpinBox *spinBoxWidth = nullptr;
    QSpinBox *spinBoxHeight = nullptr;
    QSpinBox *spinBoxMaxWords = nullptr;
    QCheckBox *checkBoxUseRepeat = nullptr;
    QComboBox *comboBoxScalingFactor = nullptr;
    QCheckBox *checkBoxUseLogScaling = nullptr;
    QDoubleSpinBox *doubleSpinBoxHVRatio = nullptr;
    QCheckBox *checkBoxAllowSqueezing = nullptr;
    QLineEdit *lineEdit = nullptr;

    QList<QToolButton *> expanders; // "Scratchpad", "Mask settings", "Color settings", "Font settings"
    QList<QWidget *> sections;
    QPlainTextEdit *textEditScratchPad = nullptr;
    WordcloudMaskPanel *maskPanel = nullptr;
    QRadioButton *radioButtonUseThemeColors = nullptr;
    QRadioButton *radioButtonUseTextColors = nullptr;
    QRadioButton *radioButtonUseMaskColors = nullptr;
    QComboBox *comboBoxColorTheme = nullptr;
    QComboBox *comboBoxColorRange = nullptr;
    QLabel *labelTextColorSetting = nullptr;
    QLabel *labelBackgroundColorSetting = nullptr;
    QPushButton *pushButtonTextColor = nullptr;
    QPushButton *pushButtonBackgroundColor = nullptr;
    QCheckBox *checkBoxIsTransparent = nullptr;
    QFontComboBox *fontComboBox = nullptr;
    QSpinBox *spinBoxFontMinSize = nullptr;
    QSpinBox *spinBoxFontMaxSize = nullptr;

Q_SIGNALS:
    void signalStart();
    void signalStop();
    // A bound widget changed and its setting was updated.
    void valueChanged(QWidget *widget);
    // An expander opened or closed.
    void signalSectionsChanged();

private:
    // "Choose": a colour dialog with alpha; the colour is stored as #RRGGBBAA and shown on the swatch.
    void chooseColor(QLabel *swatch, QString &setting);
    void showSwatch(QLabel *swatch, const QString &color);

    WordcloudControllers &m_controllers;
    const WordcloudPreferences &m_preferences;
    SettingsIO *m_io = nullptr;
    bool m_maskListFilled = false;
};
