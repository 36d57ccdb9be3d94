// Expected failures as values: a Result<T> holds a value or an error, a Status only success or an
// error. Both must be looked at; a caller that drops one on purpose casts it to void and says why.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace ferrowyn {

// What went wrong, in words fit for the page or the terminal.
struct Error {
    std::string message;
};

template <typename T, typename E = Error>
class [[nodiscard]] Result {
    static_assert(!std::is_same_v<T, E>, "a value and an error of one type cannot be told apart");

  public:
    // Implicit, so that a function answers with `return value;` or `return Error{"…"};`.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; asking a failed result for it is a broken invariant and throws.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }

    // The error; asking a successful result for it throws.
    const E& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    Result(E error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The error; asking a successful status for it throws.
    const E& error() const { return error_.value(); }

  private:
    std::optional<E> error_;
};

// Success or an error, for operations without a value.
using Status = Result<void>;

}  // namespace ferrowyn
