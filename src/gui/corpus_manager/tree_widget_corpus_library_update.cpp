// The library tree's "Update": the questions, the update or list download on a worker thread, and the rebuild.
#include "corpus_manager/tree_widget_corpus_library.h"

#include "library/library_update.h"
#include "widgets/message_box.h"
#include "widgets/worker_launcher.h"

#include <QMessageBox>

// The No button is the default, so pressing Enter by reflex declines the question. Closing the box
// also yields something other than Yes, so callers may treat false as "change nothing".
bool TreeWidgetCorpusLibrary::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The launcher's running state is the sole test for a job in progress; m_worker alone does not
// decide it.
bool TreeWidgetCorpusLibrary::is_updating() const { return m_launcher->isRunning(); }

void TreeWidgetCorpusLibrary::stop_update()
{
    // The stop flag is set only while a job runs, because jobFinished reads it to choose its
    // message. The cancel call merely sets an atomic in the worker, so it returns at once and the
    // job ends later on its own thread.
    if (m_worker && is_updating()) {
        m_stopRequested = true;
        m_worker->cancel();
    }
}

// Every refusal returns before clear_pending, so answering No to any question keeps the marks for
// a later attempt. With two deletions, one download and the connection allowed, the user sees two
// questions: the one about multiple corpora, then the one about the new corpus.
void TreeWidgetCorpusLibrary::update_corpus_library()
{
    if (is_updating()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    // Both lists are taken as local copies, since clear_pending empties the model before the
    // worker's parameters are built from them.
    const QStringList deletions = m_model.to_delete();
    const QStringList downloads = m_model.to_download();
    if (deletions.isEmpty() && downloads.isEmpty()) {
        if (!m_connectToInternet)
            open_warning(this, QStringLiteral("No changes to make."));
        else if (ask(QStringLiteral(
                     "The list of available corpora will now be updated from the Internet. Are you sure?")))
            download_network_corpora_list();
        return;
    }
    if (!deletions.isEmpty()
        && !ask(deletions.size() == 1
                    ? QStringLiteral("You are about to delete a corpus. Do you want to continue?")
                    : QStringLiteral("You are about to delete multiple corpora. Do you want to continue?")))
        return;
    // This question and the next exclude each other through m_connectToInternet, so a set of
    // downloads raises exactly one of them.
    if (!downloads.isEmpty() && !m_connectToInternet
        && !ask(QStringLiteral("To download %1, check the box on the left to allow Lexoria to connect to the "
                               "Internet. Do you want to continue?")
                    .arg(downloads.size() == 1 ? QStringLiteral("the new corpus") : QStringLiteral("the new corpora"))))
        return;
    if (!downloads.isEmpty() && m_connectToInternet
        && !ask(downloads.size() == 1
                    ? QStringLiteral("The new corpus will now be downloaded from the Internet. Are you sure?")
                    : QStringLiteral("The new corpora will now be downloaded from the Internet. Are you sure?")))
        return;
    m_model.clear_pending();
    // The braces fill UpdateLibraryParams by position. Deletions and downloads have the same type,
    // so exchanging them or reordering those fields would still compile and would delete the wrong
    // corpora.
    launch({deletions, downloads, m_library, m_connectToInternet, m_availableListName, m_server, m_strictDecoding},
           false);
}

void TreeWidgetCorpusLibrary::download_network_corpora_list()
{
    // Without permission to connect, the request ends silently. The confirmation is asked in
    // update_corpus_library, so a direct caller gets no question here.
    if (!m_connectToInternet)
        return;
    if (is_updating()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    launch({{}, {}, m_library, true, m_availableListName, m_server, m_strictDecoding}, true);
}

void TreeWidgetCorpusLibrary::launch(UpdateLibraryParams params, bool listDownload)
{
    // The outcome fields describe one job only and are reset before the worker can signal;
    // otherwise jobFinished would judge this job by the previous one's counts.
    m_listJob = listDownload;
    m_listReplaced = false;
    m_stopRequested = false;
    m_changes = 0;
    m_warnings = 0;
    auto *worker = new UpdateLibrary(std::move(params));
    m_worker = worker;
    // The connections are queued because the worker emits on its own thread. The slots then run on
    // the GUI thread, where message boxes are allowed and the counters need no lock.
    connect(worker, &UpdateLibrary::signalProgress, this, &TreeWidgetCorpusLibrary::signalProgress,
            Qt::QueuedConnection);
    connect(worker, &UpdateLibrary::signalStatus, this, &TreeWidgetCorpusLibrary::signalStatus, Qt::QueuedConnection);
    connect(worker, &UpdateLibrary::signalBytes, this, &TreeWidgetCorpusLibrary::signalBytes, Qt::QueuedConnection);
    connect(
        worker, &UpdateLibrary::signalWarning, this,
        [this](const QString &text) {
            ++m_warnings;
            open_warning(this, text);
        },
        Qt::QueuedConnection);
    // Both signals share one signature, which lets a braced list of member pointers drive a single
    // loop. The path argument is dropped, as only the number of changes matters.
    for (auto changed : {&UpdateLibrary::signalDeletedCorpus, &UpdateLibrary::signalAddedNetworkCorpus})
        connect(
            worker, changed, this, [this] { ++m_changes; }, Qt::QueuedConnection);
    connect(
        worker, &UpdateLibrary::signalListDownloaded, this, [this] { m_listReplaced = true; }, Qt::QueuedConnection);
    Q_EMIT signalProgressWait(true);
    m_launcher->launch(worker, listDownload ? &UpdateLibrary::download_network_corpora_list : &UpdateLibrary::start,
                       &UpdateLibrary::signalFinished);
}

// For an update, success is reported if anything changed or nothing was warned about: two
// deletions and one warning still count as updated, while no change and one warning shows no
// closing message. A list download is reported only if the list was really replaced. A requested
// stop takes precedence over both.
void TreeWidgetCorpusLibrary::jobFinished()
{
    Q_EMIT signalProgressWait(false);
    // A job that changed nothing and said why in its warnings is not reported as a success.
    if (m_stopRequested)
        open_information(this, QStringLiteral("The update was stopped."));
    else if (m_listJob && m_listReplaced)
        open_information(this, QStringLiteral("The list of available corpora has been updated."));
    else if (!m_listJob && (m_changes > 0 || m_warnings == 0))
        open_information(this, QStringLiteral("The corpus library has been updated."));
    // Emptied folders go before build_tree, so that the rebuilt tree reflects what is left.
    // signalUpdateFinished comes last because its listeners expect a tree that is already current.
    if (!m_listJob)
        remove_empty_library_folders(m_library);
    build_tree();
    Q_EMIT signalStatusUpdate(m_model.has_pending());
    Q_EMIT signalUpdateFinished();
}
