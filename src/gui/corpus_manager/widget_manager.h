// The corpus manager dialog: three corpus sources on the left, the target and reference viewers on the right.
#pragma once

#include <QDialog>

class QRadioButton;
class SettingsIO;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class WidgetActiveCorpusViewer;
class WidgetPreBuiltCorpusBuilder;
class WidgetRawFilesCorpusBuilder;
class WidgetWordListCorpusBuilder;

// Created once by the main window and kept for the run; shown modally. The library tree owns
// the active assignment; the viewers validate and show what it announces and tell the main
// window through signal_corpus_activated.
class WidgetManager : public QDialog {
    Q_OBJECT
public:
    explicit WidgetManager(QWidget *parent = nullptr);

    // Returns false when the raw-files builder is busy (it has warned).
    bool create_quick_corpus(const QStringList &file_paths);
    void swap_corpora();
    void clear_corpora();
    void set_valid_extensions(const QStringList &extensions);

    WidgetActiveCorpusViewer *widgetActiveCorpusViewerTar = nullptr;
    WidgetActiveCorpusViewer *widgetActiveCorpusViewerRef = nullptr;
    WidgetPreBuiltCorpusBuilder *widgetPreBuiltCorpusBuilder = nullptr;
    WidgetRawFilesCorpusBuilder *widgetRawFilesCorpusBuilder = nullptr;
    WidgetWordListCorpusBuilder *widgetWordListCorpusBuilder = nullptr;
    QRadioButton *radioButtonTypePrebuilt = nullptr;
    QRadioButton *radioButtonTypeRawFiles = nullptr;
    QRadioButton *radioButtonTypeWordList = nullptr;
    QStackedWidget *stackedWidgetSources = nullptr;
    QTabWidget *tabWidgetActiveCorpora = nullptr;
    // Keeps the source buttons and the GeneralPreferences group equal (created once, with the dialog).
    SettingsIO *settingsBinder() const { return m_binder; }

Q_SIGNALS:
    void quickCorpusProg(int value);
    void signalCloseDialog(const QSize &size);

public Q_SLOTS:
    // Closing by the button, the frame or Escape: announces the size, then hides the dialog.
    void reject() override;

private:
    QString currentRole() const;
    void on_chosen_corpus(const QString &path, const QString &role);
    void on_corpus_created(const QString &path);
    void on_source_toggled();

    SettingsIO *m_binder = nullptr;
};
