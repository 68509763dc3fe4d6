#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a coroutine to its end in a nested event loop and gives back its value, rethrowing its
// failure. QCoro::waitFor alone never returns when the awaited task throws.
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        auto guarded = [&failure](QCoro::Task<> inner) -> QCoro::Task<> {
            try {
                co_await std::move(inner);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        QCoro::waitFor(guarded(std::move(task)));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        auto guarded = [&failure](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await std::move(inner);
            } catch (...) {
                failure = std::current_exception();
                co_return std::nullopt;
            }
        };
        std::optional<T> result = QCoro::waitFor(guarded(std::move(task)));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}
