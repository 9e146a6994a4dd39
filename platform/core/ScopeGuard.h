#pragma once
// platform::ScopeGuard and platform::FailureGuard: a cleanup written once, run
// when the scope it is declared in is left, instead of once in a
// `catch (...) { cleanup; throw; }` and once more after the try.
//
//   focusing = true;
//   platform::ScopeGuard done([&] { focusing = false; });              // however the scope ends
//
//   loading.insert(name);
//   platform::FailureGuard forget([&] { loading.erase(name); });       // only when it ends by an exception
//
// A ScopeGuard runs its cleanup however the scope is left; a FailureGuard
// only when an exception leaves it (it undoes a step that is kept when the
// rest succeeds). Guards run in reverse order of declaration, as destructors do.
//
// A cleanup that throws: on a normal exit its exception goes on to the
// caller, as if the cleanup had been written after the scope. While another
// exception is already leaving the scope, the cleanup's own is dropped (two
// cannot travel at once): the caller hears of the first failure.

#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {

template <class Cleanup, bool onFailureOnly>
class BasicScopeGuard {
public:
    explicit BasicScopeGuard(Cleanup cleanup) noexcept(std::is_nothrow_move_constructible_v<Cleanup>)
        : m_cleanup(std::move(cleanup)) {}
    BasicScopeGuard(const BasicScopeGuard&) = delete;
    BasicScopeGuard& operator=(const BasicScopeGuard&) = delete;

    ~BasicScopeGuard() noexcept(false) {
        const bool unwinding = std::uncaught_exceptions() > m_uncaught;
        if (!unwinding) {
            if (!onFailureOnly) m_cleanup();
            return;
        }
        try {
            m_cleanup();
        } catch (...) {
            // The exception under way is the one the caller hears of.
        }
    }

private:
    Cleanup m_cleanup;
    // Exceptions already in flight when the guard was made: a guard made
    // inside a destructor or catch block counts only those thrown after it.
    int m_uncaught = std::uncaught_exceptions();
};

}  // namespace detail

template <class Cleanup>
class ScopeGuard : public detail::BasicScopeGuard<Cleanup, false> {
public:
    using detail::BasicScopeGuard<Cleanup, false>::BasicScopeGuard;
};
template <class Cleanup>
ScopeGuard(Cleanup) -> ScopeGuard<Cleanup>;

template <class Cleanup>
class FailureGuard : public detail::BasicScopeGuard<Cleanup, true> {
public:
    using detail::BasicScopeGuard<Cleanup, true>::BasicScopeGuard;
};
template <class Cleanup>
FailureGuard(Cleanup) -> FailureGuard<Cleanup>;

}  // namespace platform
