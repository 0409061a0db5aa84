// Workers that run the word-list corpus creators on their own thread and report through signals.
#pragma once

#include "creator/word_list_creator.h"

#include <QObject>
#include <QString>
#include <atomic>

// Created per build without a parent and run by a WorkerLauncher: `create_corpus` runs when its thread starts,
// signalFinished ends the thread. Every signal is emitted on the worker's thread, so receivers in the GUI thread
// get them queued. Signal order: progress values, then (on failure) one warning, progress 100,
// signalFinished(success) and signalResult with the database path, or the empty text when nothing was written. A
// failed or stopped build leaves an existing database of the same name untouched.
class WordListCorpusCreator : public QObject {
    Q_OBJECT
public:
    // Runs the whole build (on the worker's thread).
    void create_corpus();
    // Asks a running build to stop; safe to call from any thread. A stopped build warns of nothing.
    void cancel() { m_cancel.store(true); }

Q_SIGNALS:
    void signalProgress(int percent);
    void signalWarning(const QString &message);
    void signalWarningScroll(const QString &message, const QString &details);
    void signalFinished(bool success);
    // The absolute path of the database written, or the empty text after a failure.
    void signalResult(const QString &dbPath);

protected:
    virtual Result<WordListBuildReport> build(Progress &progress, const WordListCreatorEvents &events) const = 0;

private:
    std::atomic_bool m_cancel{false};
};

// Builds from one list file.
class CorpusCreatorFromSimpleWordList final : public WordListCorpusCreator {
public:
    explicit CorpusCreatorFromSimpleWordList(SimpleWordListParams params) : m_params(std::move(params)) {}
    const SimpleWordListParams &params() const { return m_params; }

private:
    Result<WordListBuildReport> build(Progress &progress, const WordListCreatorEvents &events) const override
    {
        return run_simple_word_list_creator(m_params, progress, events);
    }
    SimpleWordListParams m_params;
};

// Builds from a corpus description, a list description and a list.
class CorpusCreatorFromComplexWordList final : public WordListCorpusCreator {
public:
    explicit CorpusCreatorFromComplexWordList(ComplexWordListParams params) : m_params(std::move(params)) {}
    const ComplexWordListParams &params() const { return m_params; }

private:
    Result<WordListBuildReport> build(Progress &progress, const WordListCreatorEvents &events) const override
    {
        return run_complex_word_list_creator(m_params, progress, events);
    }
    ComplexWordListParams m_params;
};
