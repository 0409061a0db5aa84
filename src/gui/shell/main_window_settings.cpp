// The main window's settings commands: applying global and tool settings, restore, import and export.
#include "shell/main_window.h"

#include "corpus_manager/tree_widget_corpus_library.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "corpus_manager/widget_word_list_corpus_builder.h"
#include "dialogs/global_settings.h"
#include "dialogs/tool_settings.h"

#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "settings/settings_stream.h"
#include "shell/connections.h"
#include "shell/corpus_list_viewer.h"
#include "tools/tool.h"
#include "tools/tool_table.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Keeps a settings file that could not be loaded, before anything replaces or removes it: renamed beside itself
// to "<name>.damaged-<date>-<time>.ini" (a number added when that is taken). The new file name, or empty when
// it could not be renamed.
QString keepDamagedFile(const QString &path)
{
    // completeBaseName drops only the last suffix, so "a.b.ini" gives a stem that begins with
    // "a.b.damaged-", in the same folder as the original.
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged-")
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString kept = stem + QStringLiteral(".ini");
    // The time has a resolution of one second, so a second file kept within that second finds the
    // name taken and gets "-2", the next one "-3".
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + QStringLiteral("-%1.ini").arg(n);
    // QFile::rename does not overwrite an existing file. If the name is taken after the check
    // above, the rename fails, and the empty result tells restoreSettings to word its message
    // accordingly.
    return QFile::rename(path, kept) ? QFileInfo(kept).fileName() : QString();
}

} // namespace

// The reference leads straight into the shared store, so callers see freshly loaded values at
// once, and a change made through it changes the store although the method is const.
GlobalSettings &MainWindow::settings() const { return settings_store().global; }

// Builds the font rule from the stored texts: with bold off, size "10" and family "Arial" it gives
// font: 10pt 'Arial'. The main window, the corpus manager and the dialogs opened here take the
// same rule.
QString MainWindow::globalFontStyleSheet() const
{
    const FontsSettings &fonts = settings().fonts;
    return (fonts.checkBoxFontBold ? QStringLiteral("font: bold ") : QStringLiteral("font: ")) + fonts.comboBoxFontSize
           + QStringLiteral("pt '") + fonts.comboBoxFontType + QLatin1Char('\'');
}

// Pushes the global settings from the store into the widgets. It reads nothing but the store, so a
// file must have been loaded before the call. With the flag false the corpus manager is left as it
// is.
void MainWindow::applyGlobalSettings(bool update_corpus_manager)
{
    // The loop below makes each tool the current tab in turn, so the user's tab is remembered here
    // and put back afterwards.
    const int current = m_tabWidgetTools->currentIndex();
    setStyleSheet(globalFontStyleSheet());
    const QString family = settings().fonts.comboBoxFontType;
    // The size is stored as text; toInt gives 0 when it is not a whole number.
    const int size = settings().fonts.comboBoxFontSize.toInt();
    for (Tool *t : std::as_const(m_tools)) {
        if (tool_has(t, ToolFlag::ViewerFollowsGlobalFont))
            t->updateViewerSizing(family, size);
        // Realises the tool's layout before its controller measures itself.
        m_tabWidgetTools->setCurrentWidget(t);
        // The zero timer fires only when control is back in the event loop, after the tab loop has
        // ended. With the tool as context object, the call is dropped if the tool is destroyed
        // first.
        QTimer::singleShot(0, t, &Tool::updateSizing);
    }
    m_tabWidgetTools->setCurrentIndex(current);
    // The panes' file lists follow the path view.
    for (CorpusListViewer *pane : {m_tarCorpusViewer, m_refCorpusViewer}) {
        // A pane that already shows names the chosen way is skipped, which spares it a needless
        // addFiles.
        if (pane->showsFullPath() == settings().files.radioButtonFullPath)
            continue;
        pane->setShowFullPath(settings().files.radioButtonFullPath);
        if (pane->getRange() > 0)
            pane->addFiles();
    }
    // The pointer is tested because this can run while there is no corpus manager.
    if (update_corpus_manager && m_corpusManager) {
        m_corpusManager->setStyleSheet(globalFontStyleSheet());
        m_corpusManager->set_valid_extensions(settings().files.validExtensions);
        m_corpusManager->widgetPreBuiltCorpusBuilder->treeWidgetCorpusLibrary->set_colors(settings().colors);
        m_corpusManager->widgetPreBuiltCorpusBuilder->treeWidgetCorpusLibrary->set_strict_decoding(
            settings().files.radioButtonShowEncodingErrors);
        m_corpusManager->widgetRawFilesCorpusBuilder->set_show_full_path(settings().files.radioButtonFullPath);
        m_corpusManager->widgetRawFilesCorpusBuilder->set_strict_decoding(
            settings().files.radioButtonShowEncodingErrors);
        m_corpusManager->widgetWordListCorpusBuilder->set_strict_decoding(
            settings().files.radioButtonShowEncodingErrors);
    }
}

// Runs after the tool settings dialog reports an update and after an import. The three flags are
// tested independently, so a tool with several of them gets its interface set up first, then its
// sort options, then its preferences.
void MainWindow::applyToolSettings()
{
    for (Tool *t : std::as_const(m_tools)) {
        if (tool_has(t, ToolFlag::SetUpAfterToolSettings))
            t->setupInterface();
        if (tool_has(t, ToolFlag::HasSortByOptions))
            t->set_sort_by_options();
        if (tool_has(t, ToolFlag::AppliesPreferences))
            t->apply_preferences();
    }
}

// An empty text means success; restoreSettings and importSettings branch on exactly that.
QString MainWindow::loadSettingsFile(const QString &path)
{
    return init_load_settings(settings_store(), path).errorText();
}

QString MainWindow::writeSettingsFile(const QString &path)
{
    return init_save_settings(settings_store(), path).errorText();
}

// Loads the named file and rebuilds the interface from it. A custom file that fails leads to one
// further call with the factory file; a factory file that fails ends the chain, so the recursion
// is at most one level deep.
void MainWindow::restoreSettings(const QString &relative_path, const QString &notice)
{
    // The factory file ships with the program; the custom one is the user's.
    const bool factory = relative_path == QLatin1String("default_settings.ini");
    const QString path = factory ? GetBaseNames::get_resource_path(relative_path)
                                 : GetBaseNames::get_user_path(relative_path, GetBaseNames::UserFolder::Config);
    const QString error = loadSettingsFile(path);
    if (!error.isEmpty()) {
        // The user's own file is kept: the exit steps would replace or remove it.
        QString kept;
        // Only a file that exists is set aside. When the custom file is simply missing, kept stays
        // empty and the message says nothing about a kept file.
        if (!factory && QFileInfo(path).isFile()) {
            const QString name = keepDamagedFile(path);
            kept = name.isEmpty() ? QStringLiteral(
                       "\n\nThe file could not be kept aside: it will be replaced or "
                       "removed when Lexoria closes.")
                                  : QStringLiteral("\n\nThe file has been kept as \"%1\".").arg(name);
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                        (factory ? QStringLiteral("The default settings file could not be loaded. The internal "
                                                  "settings will now be used. See the error below.")
                                 : QStringLiteral("The custom settings file could not be loaded. The default "
                                                  "settings will now be used. See the error below."))
                            + QStringLiteral("\n\n") + error + kept,
                        QMessageBox::Ok, this);
        box.setStyleSheet(globalFontStyleSheet());
        box.exec();
        // The inner call does the interface work, hence the return below. Its notice "new" matches
        // neither message at the end, so the fallback finishes without a second announcement.
        if (!factory)
            restoreSettings(QStringLiteral("default_settings.ini"), QStringLiteral("new"));
        return;
    }
    // The tools take up the loaded store first; only then are their connections set up and the
    // global settings applied to them.
    for (Tool *t : std::as_const(m_tools))
        t->setupInterface();
    m_connections->setupToolInterfaces();
    applyGlobalSettings();
    if (notice == QLatin1String("restore"))
        showInfoMessage(QStringLiteral("The default settings have been restored."));
    else if (notice == QLatin1String("previous"))
        showInfoMessage(QStringLiteral("The previous settings have been restored."));
}

void MainWindow::importSettings()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose the settings file"), QString(),
                                                      QStringLiteral("Settings files (*.ini *.INI)"));
    // Cancelling the file dialog gives an empty path, which ends the import silently.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    // Unlike restoreSettings, a failed import neither renames the chosen file nor loads the
    // factory settings.
    if (!loadSettingsFile(path).isEmpty()) {
        showErrorWarning(QStringLiteral("The settings file could not be loaded."));
        return;
    }
    applyGlobalSettings();
    applyToolSettings();
    // applyToolSettings sets up only the tools flagged for it, so this loop covers the rest.
    for (Tool *t : std::as_const(m_tools))
        t->setupInterface();
    m_connections->setupToolInterfaces();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                    QStringLiteral("The settings have been imported."), QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::exportSettings()
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Settings"), QStringLiteral("lexoria_settings.ini"),
                                     QStringLiteral("Settings files (*.ini *.INI)"));
    if (path.isEmpty())
        return;
    // Writes the store as it stands now; a cancelled dialog has already returned above.
    const QString error = writeSettingsFile(path);
    if (!error.isEmpty()) {
        showErrorWarning(QStringLiteral("The settings could not be saved. See the error below:\n\n") + error);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                    QStringLiteral("The settings have been saved."), QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::openGlobalSettings()
{
    // The qualified name is the dialog class; the unqualified GlobalSettings is the record that
    // settings() returns.
    global_prefs::GlobalSettings dialog(this);
    dialog.setStyleSheet(globalFontStyleSheet());
    // Opens at the size the dialog reported when it last closed, which the signalCloseDialog
    // handler below records.
    dialog.resize(m_globalSettingsSize);
    center(this, &dialog);
    connect(&dialog, &global_prefs::GlobalSettings::changeTagDisplay, this, &MainWindow::update_tool_list_type);
    // The lambda lets the default argument of applyGlobalSettings apply, which a direct connection
    // to the member could not supply.
    connect(&dialog, &global_prefs::GlobalSettings::updateSettings, this, [this] { applyGlobalSettings(); });
    // Apply closes the dialog right after updateSettings, whose re-application has restyled the corpus manager and
    // given it the file types.
    connect(&dialog, &global_prefs::GlobalSettings::signalCloseDialog, this,
            [this](const QSize &size) { m_globalSettingsSize = size; });
    dialog.exec();
}

void MainWindow::openToolSettings()
{
    // The dialog lives on the stack and exec blocks until it closes, so its connections end with
    // this function.
    ToolSettings dialog(m_tools, this);
    dialog.setStyleSheet(globalFontStyleSheet());
    dialog.resize(m_toolSettingsSize);
    center(this, &dialog);
    connect(&dialog, &ToolSettings::updateSettings, this, &MainWindow::applyToolSettings);
    connect(&dialog, &ToolSettings::signalCloseDialog, this, [this](const QSize &size) { m_toolSettingsSize = size; });
    dialog.exec();
}
