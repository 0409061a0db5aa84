// Status and Result<T>: how core functions report failure without exceptions.
#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

// An error with a machine-readable code and the user-facing text.
struct Error {
    int code = 1; // 0 is never an error code
    QString text; // the message shown to the user (exact texts where the product fixes them)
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
        return R(Error{1, QString::fromUtf8(e.what())});
    } catch (...) {
        return R(Error{1, QString::fromUtf8(failure)});
    }
}
