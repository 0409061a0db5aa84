// Status and Result<T>: how core functions report failure without exceptions.
#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

// The kind of a failure, for callers that act on it; the text says it to the user.
enum class ErrorCode : int {
    Failed = 1,    // a failure without a kind of its own
    Cancelled,     // the job stopped because it was asked to (Progress::cancel, RunControl)
    Database,      // SQLite refused a step; Error::sqlite_code holds its result code
    FileRead,      // a file could not be opened or read, or is not a regular file
    FileWrite,     // a file could not be created or written
    FileTruncated, // a file ends before its content does
    FileDamaged,   // a file's content is malformed
    NoFiles,       // a corpus build was given no files
    FolderFailed,  // the folder of a file to write could not be created
};

// An error with its kind and the user-facing text.
struct Error {
    ErrorCode code = ErrorCode::Failed;
    QString text;        // the message shown to the user (exact texts where the product fixes them)
    int sqlite_code = 0; // SQLite's result code of a Database error, else 0
};

// Success or an Error.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_error(std::move(error)) {}
    static Status ok() { return {}; }

    bool isOk() const { return !m_error.has_value(); }
    explicit operator bool() const { return isOk(); }
    const Error &error() const { return *m_error; }
    QString errorText() const { return m_error ? m_error->text : QString(); }

private:
    std::optional<Error> m_error;
};

// A value or an Error.
template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_data(std::in_place_index<1>, std::move(error)) {}

    bool isOk() const { return m_data.index() == 0; }
    explicit operator bool() const { return isOk(); }

    T &value() & { return std::get<0>(m_data); }
    const T &value() const & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

    const Error &error() const { return std::get<1>(m_data); }
    QString errorText() const { return isOk() ? QString() : error().text; }
    Status status() const { return isOk() ? Status() : Status(error()); }

private:
    std::variant<T, Error> m_data;
};

// Runs the work of a thread of its own: an exception becomes an error of the result (R, a Status or a Result),
// with the exception's text or else `failure`, since none may cross the thread.
template<class R, class F>
R without_throwing(F &&work, const char *failure)
{
    try {
        return work();
    } catch (const std::exception &e) {
        return R(Error{ErrorCode::Failed, QString::fromUtf8(e.what())});
    } catch (...) {
        return R(Error{ErrorCode::Failed, QString::fromUtf8(failure)});
    }
}
