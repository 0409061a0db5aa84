// Implements the Wordcloud tool: sources and columns, the start of a run, showing, copying and saving the cloud.
#include "tools/wordcloud/wordcloud.h"

#include "settings/manager_settings.h"
#include "settings/settings_store.h"
#include "tokens/get_regex.h"
#include "tools/wordcloud/wordcloud_controller.h"
#include "tools/wordcloud/wordcloud_mask_panel.h"
#include "tools/wordcloud/wordcloud_settings_viewer.h"
#include "tools/wordcloud/wordcloud_viewer.h"
#include "widgets/worker_launcher.h"
#include "wordcloud/color_funcs.h"
#include "wordcloud/font_files.h"
#include "wordcloud/mask_image.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Turns the text of a chosen source into a word cloud on a worker thread and shows the result. A
// run goes from findHits, which fetches the data and font, through buildJob, which gathers the
// settings, to a generator started by the launcher; its result returns to showCloud and its end to
// threadFinished. The settings store is shared with the controller, whose widgets edit it, while
// the job is built from the store and not from the widgets. The columns last chosen for each
// source are remembered here, because switching the source rebuilds both column boxes.
WordcloudSettings &store() { return settings_store().wordcloud; }

} // namespace

Wordcloud::Wordcloud(QWidget *parent) : Tool(QStringLiteral("Wordcloud"), parent)
{
    m_viewer = new WordcloudViewer(this);
    m_controller = new WordcloudController(store().controllers, store().preferences, this);
    m_controllerArea = new QScrollArea(this);
    m_controllerArea->setWidgetResizable(true);
    m_controllerArea->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the controller and, being resizable, stretches it to its
    // own width.
    m_controllerArea->setWidget(m_controller);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 against 0 gives spare height to the viewer; the controls get what updateSizing
    // asks for.
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_controllerArea, 0);

    m_launcher = new WorkerLauncher(this);
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &Wordcloud::threadFinished);
    connect(m_controller, &WordcloudController::signalStart, this, &Wordcloud::findHits);
    connect(m_controller, &WordcloudController::signalStop, this, &Wordcloud::cancel);
    connect(m_controller, &WordcloudController::signalSectionsChanged, this, &Wordcloud::updateSizing);
    // A new source needs other columns, while a new column is filed under the current source so
    // that refillColumns can restore it later.
    connect(m_controller, &WordcloudController::valueChanged, this, [this](QWidget *widget) {
        if (widget == m_controller->comboBoxSource) {
            refillColumns();
        } else if (widget == m_controller->comboBoxLabel || widget == m_controller->comboBoxValue) {
            m_columns.insert(m_controller->comboBoxSource->currentText(),
                             {m_controller->comboBoxLabel->currentText(), m_controller->comboBoxValue->currentText()});
        }
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to focus inside this tool, so pressing it in another tab does not cancel the
    // run.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &Wordcloud::cancel);
}

// The launcher (a child) then waits for the cancelled run and deletes its thread.
Wordcloud::~Wordcloud()
{
    // The pointer is a QPointer, so it is null once the worker has been deleted.
    if (m_worker)
        m_worker->cancel();
}

QList<SettingsGroup *> Wordcloud::getSettings() { return {&store().controllers, &store().preferences}; }

ToolSettingsPage *Wordcloud::createSettingsPage(QWidget *parent)
{
    return new WordcloudSettingsViewer(store().preferences, parent);
}

void Wordcloud::setupInterface()
{
    {
        // Clearing and filling the box would otherwise emit change signals for intermediate
        // selections. The block ends with this scope, before the settings are bound.
        const QSignalBlocker blocker(m_controller->comboBoxSource);
        m_controller->comboBoxSource->clear();
        m_controller->comboBoxSource->addItem(QStringLiteral("Scratchpad"));
        for (const WordcloudSource &source : kWordcloudSources)
            m_controller->comboBoxSource->addItem(QLatin1String(source.label));
    }
    // The colour box is filled before the binding so that its entries exist by then. refillColumns
    // comes after the binding because it reads the source box's current text.
    m_controller->refillColorMaps();
    m_controller->bindSettings();
    refillColumns();
    updateSizing();
}

void Wordcloud::apply_preferences() { m_controller->refillColorMaps(); }

void Wordcloud::updateSizing()
{
    // Reserves room for a horizontal scroll bar so that it does not cover the controls. With a
    // hint of 300 and a bar of 15 the minimum is 321; a hint of 600 is capped at 520 and the area
    // scrolls.
    const int bar = m_controllerArea->horizontalScrollBar()->sizeHint().height();
    m_controllerArea->setMinimumHeight(std::min(m_controller->sizeHint().height() + bar + 6, 520));
}

void Wordcloud::showEvent(QShowEvent *event)
{
    Tool::showEvent(event);
    refillColumns(); // the source's headers may have changed since
}

Tool *Wordcloud::sourceTool(const QString &label) const
{
    // Climbs one ancestor at a time and searches all its descendants by object name, which for a
    // tool is its label. The nearest ancestor that contains the tool ends the search.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *tool = w->findChild<Tool *>(label); tool && tool != this)
            return tool;
    }
    return nullptr;
}

WordSourceKind Wordcloud::sourceKind(const QString &source) const
{
    for (const WordcloudSource &s : kWordcloudSources) {
        if (source == QLatin1String(s.label))
            return s.kind;
    }
    return WordSourceKind::Text; // "Scratchpad"
}

void Wordcloud::refillColumns()
{
    const QString source = m_controller->comboBoxSource->currentText();
    const WordSourceKind kind = sourceKind(source);
    QStringList headers;
    if (kind == WordSourceKind::Table) {
        if (const Tool *tool = sourceTool(source))
            headers = tool->get_headers();
    } else {
        // Text and KWIC sources have no table headers to choose from, so their columns are fixed.
        headers = {QStringLiteral("Word"), QStringLiteral("Freq")};
    }
    // A list with fewer than two defaults is allowed: value() then yields an empty string.
    const QStringList defaults = default_label_and_value(kind, headers);
    QPair<QString, QString> chosen{defaults.value(0), defaults.value(1)};
    // Remembered columns are used only as a pair. If the table has lost either header since, both
    // fall back to the defaults.
    if (const auto it = m_columns.constFind(source);
        it != m_columns.constEnd() && headers.contains(it->first) && headers.contains(it->second))
        chosen = *it;
    const QStringList labels = kind == WordSourceKind::Table ? headers : QStringList{QStringLiteral("Word")};
    const QStringList values = kind == WordSourceKind::Table ? headers : QStringList{QStringLiteral("Freq")};
    WordcloudControllers &c = store().controllers;
    // Handles both boxes alike; the last tuple element points at the setting that belongs to the
    // box.
    for (auto [box, items, current, setting] :
         {std::tuple{m_controller->comboBoxLabel, labels, chosen.first, &c.comboBoxLabel},
          std::tuple{m_controller->comboBoxValue, values, chosen.second, &c.comboBoxValue}}) {
        // The block also hides the change from the settings binding, which is why the setting is
        // written by hand below.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(items);
        // A name that is not in the list gives index -1: the box shows no selection and the
        // setting becomes empty.
        box->setCurrentIndex(box->findText(current));
        *setting = box->currentText();
    }
}

bool Wordcloud::isRunning() const { return m_launcher->isRunning(); }

void Wordcloud::cancel()
{
    if (isRunning() && m_worker)
        m_worker->cancel();
}

WordCloudJob Wordcloud::buildJob(const QString &data)
{
    const WordcloudControllers &c = store().controllers;
    WordCloudJob job;
    job.data = data;
    job.kind = sourceKind(c.comboBoxSource);
    job.label = c.comboBoxLabel;
    job.value = c.comboBoxValue;
    job.filters = settings_store().global.filters;
    job.log_scaling = c.checkBoxUseLogScaling;
    // A token definition that does not compile leaves the job's default token in place.
    if (auto token = compileTokenDefinition(manager_settings().tokens.tokenDefinition))
        job.token = *token;

    WordCloudParams &p = job.params;
    p.width = c.spinBoxWidth;
    p.height = c.spinBoxHeight;
    p.prefer_horizontal = c.doubleSpinBoxHVRatio;
    // A mask that cannot be loaded leaves p.mask null and the run goes on without one.
    if (c.checkBoxUseMask) {
        if (auto mask = load_mask(WordcloudMaskPanel::maskPath(c.comboBoxMaskName), c.spinBoxWidth, c.spinBoxHeight))
            p.mask = *mask;
    }
    p.contour_width = 0;
    p.contour_color = QStringLiteral("black");
    p.scale = 1;
    p.min_font_size = c.spinBoxFontMinSize;
    p.max_font_size = c.spinBoxFontMaxSize;
    p.font_step = 1;
    p.max_words = c.spinBoxMaxWords;
    // Transparent overrides the chosen background. The last two digits are the alpha, so this is
    // white with alpha 0, in the same #RRGGBBAA order the controller stores.
    p.background_color = c.checkBoxIsTransparent ? QStringLiteral("#ffffff00") : c.labelBackgroundColorSetting;
    p.mode = QStringLiteral("RGBA");
    p.relative_scaling = scaling_factor(c.comboBoxScalingFactor);
    p.colormap = c.comboBoxColorTheme;
    p.repeat = c.checkBoxUseRepeat;
    p.allow_squeezing = c.checkBoxAllowSqueezing;
    p.color_range = c.comboBoxColorRange;
    p.direction = settings_store().global.direction.radioButtonRTL ? Qt::RightToLeft : Qt::LeftToRight;
    // Mask colours need a loaded mask; without one color_func keeps its default. The generator is
    // captured by value, so it lives as long as the function. For text colours, a setting that
    // does not parse becomes black.
    if (c.radioButtonUseMaskColors && !p.mask.isNull())
        p.color_func = [generator = ImageColorGenerator(p.mask)](const ColorRequest &r) { return generator(r); };
    else if (c.radioButtonUseTextColors)
        p.color_func = constant_color_func(parse_color(c.labelTextColorSetting).isOk()
                                               ? parse_color(c.labelTextColorSetting).value()
                                               : QColor(Qt::black));
    return job;
}

void Wordcloud::findHits()
{
    // 1: one run at a time.
    if (isRunning()) {
        showWarning(QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    // 2: the data.
    const WordcloudControllers &c = store().controllers;
    QString data;
    if (c.comboBoxSource == QLatin1String("Scratchpad")) {
        data = c.textEditScratchPad;
    } else if (Tool *tool = sourceTool(c.comboBoxSource)) {
        // Asks the other tool for what it would save, so the cloud reflects its present contents.
        data = tool->save_contents().text;
    }
    // A table source's text with only its header row holds no data either.
    if (data.trimmed().isEmpty()
        || (sourceKind(c.comboBoxSource) != WordSourceKind::Text && !data.trimmed().contains(QLatin1Char('\n')))) {
        // Reached for blank data, and for KWIC or table sources whose trimmed text has no line
        // break. A header line "Type Freq" alone stops here, while a single line from the
        // scratchpad or File View passes.
        showWarning(QStringLiteral("No data is available to plot."));
        return;
    }
    // The font: the first installed family containing the chosen text, else the fixed-pitch default, which
    // then becomes the chosen family.
    const auto font = choose_font_file(c.fontComboBox);
    if (!font) {
        showWarning(font.errorText());
        return;
    }
    // Stores the substitute and shows it in the box. The signals are blocked because the setting
    // is already written.
    if (font->fallback) {
        store().controllers.fontComboBox = font->family;
        const QSignalBlocker blocker(m_controller->fontComboBox);
        m_controller->fontComboBox->setCurrentIndex(m_controller->fontComboBox->findText(font->family));
    }
    WordCloudJob job = buildJob(data);
    job.params.font_path = font->path;

    // 3: the worker on a new thread.
    m_started.start();
    m_controller->setRunning(true);
    // Created without a parent, since a QObject with a parent cannot be moved to another thread.
    auto *worker = new WordCloudGenerator(std::move(job));
    m_worker = worker;
    // Queued delivery runs these slots in the GUI thread's event loop, where they may touch
    // widgets.
    connect(worker, &WordCloudGenerator::signalProgress, this, &Wordcloud::signalProgress, Qt::QueuedConnection);
    connect(worker, &WordCloudGenerator::signalTime, this, &Wordcloud::signalTime, Qt::QueuedConnection);
    connect(worker, &WordCloudGenerator::signalStatus, this, &Wordcloud::signalStatus, Qt::QueuedConnection);
    connect(worker, &WordCloudGenerator::signalWarning, this, &Wordcloud::showWarning, Qt::QueuedConnection);
    connect(worker, &WordCloudGenerator::signalResult, this, &Wordcloud::showCloud, Qt::QueuedConnection);
    // Launched last, so that no signal of the worker is emitted before its connection exists.
    m_launcher->launch(worker, &WordCloudGenerator::start, &WordCloudGenerator::signalFinished);
}

void Wordcloud::threadFinished()
{
    // Start must stay disabled while a newer run is active.
    if (isRunning())
        return; // a finished signal of an earlier thread
    m_controller->setRunning(false);
}

void Wordcloud::showCloud(const QVariant &result)
{
    // A variant holding another type yields an empty pointer, and the previous cloud stays.
    const auto cloud = result.value<WordCloudPtr>();
    if (!cloud)
        return;
    // Encoding comes before the members are replaced, so a failure keeps the old cloud and image,
    // and the two members always belong together.
    const auto png = cloud->to_png();
    if (!png) {
        showWarning(png.errorText());
        return;
    }
    m_cloud = cloud;
    m_image = QImage::fromData(png.value(), "PNG");
    m_viewer->showImage(m_image);
    Q_EMIT signalCloudShown();
}

void Wordcloud::clear_tool() { m_viewer->clear(); }

ToolContents Wordcloud::save_contents() { return {QStringLiteral(".png"), QString(), m_image}; }

void Wordcloud::copy_contents()
{
    // Before the first cloud the image is null and the clipboard keeps its contents.
    if (!m_image.isNull())
        QApplication::clipboard()->setImage(m_image);
}
