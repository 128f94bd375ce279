#pragma once

#include "base/outcome.h"
#include "store/catalog_connection.h"

#include <functional>
#include <type_traits>
#include <utility>

// The store reports a failed statement by throwing, so that a unit of work unwinds at once;
// its callers outside the store see that failure only as a value. AttemptStore runs store
// work and returns its result as an Outcome: done with the work's value, or failed with the
// store's text. Work that already returns an Outcome comes back as it is.
template <typename T>
struct IsOutcome : std::false_type
{
};
template <typename T>
struct IsOutcome<Outcome<T>> : std::true_type
{
};

template <typename Work>
auto AttemptStore(Work &&work)
{
    using Value = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Value>) {
        try {
            std::forward<Work>(work)();
            return Outcome<>::done();
        } catch (const StoreError &e) {
            return Outcome<>::failed(e.message());
        }
    } else if constexpr (IsOutcome<Value>::value) {
        try {
            return std::forward<Work>(work)();
        } catch (const StoreError &e) {
            return Value::failed(e.message());
        }
    } else {
        try {
            return Outcome<Value>::done(std::forward<Work>(work)());
        } catch (const StoreError &e) {
            return Outcome<Value>::failed(e.message());
        }
    }
}

// Store work that reports through a flag and an error text, as many steps do: a failed
// statement comes back as false with the store's text in error.
template <typename Work>
bool AttemptStoreStep(QString &error, Work &&work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const StoreError &e) {
        error = e.message();
        return false;
    }
}

class CatalogConnection;

// Runs work as one unit of work (nested in the caller's, if any): committed when the work is
// done, rolled back when it fails, is cancelled or a statement fails.
Outcome<> RunStoreWork(CatalogConnection &dm, const std::function<Outcome<>()> &work);
