#pragma once

#include <QCoreApplication>
#include <QString>

#include <utility>
#include <variant>

// How a long operation ended: done (with a value), failed (with the text to show), or
// cancelled by the user. A cancelled run did nothing and is never shown as a failure.
template <typename T = std::monostate>
class [[nodiscard]] Outcome
{
public:
    enum class Kind { Done, Failed, Cancelled };

    static Outcome done(T value = T()) { return Outcome(Kind::Done, std::move(value), QString()); }
    static Outcome failed(QString error) { return Outcome(Kind::Failed, T(), std::move(error)); }
    static Outcome cancelled() { return Outcome(Kind::Cancelled, T(), QString()); }

    // An ended run of another value type carried over: its error or its cancel.
    template <typename U>
    static Outcome endedAs(const Outcome<U> &other)
    {
        return other.isCancelled() ? cancelled() : failed(other.error());
    }

    // The same ending without the value.
    Outcome<std::monostate> withoutValue() const
    {
        return isDone() ? Outcome<std::monostate>::done() : Outcome<std::monostate>::endedAs(*this);
    }

    Kind kind() const { return m_kind; }
    bool isDone() const { return m_kind == Kind::Done; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    bool isCancelled() const { return m_kind == Kind::Cancelled; }
    const T &value() const { return m_value; }
    const QString &error() const { return m_error; }

private:
    Outcome(Kind kind, T value, QString error) : m_kind(kind), m_value(std::move(value)), m_error(std::move(error)) {}

    Kind m_kind;
    T m_value;
    QString m_error;
};

// The neutral notice of a cancelled run.
inline QString CancelledText()
{
    return QCoreApplication::translate("Outcome", "已取消");
}

// For callers that report through a flag and a text: true when the run was done; the error of a
// failed run goes into error.
template <typename T>
bool TakeOutcome(const Outcome<T> &outcome, QString &error)
{
    if (outcome.isFailed())
        error = outcome.error();
    return outcome.isDone();
}
