#pragma once
// What a remote database operation gives back: its value, or a failure that
// says what went wrong in words a status line can show. Nothing in the remote
// client throws for a server that is away, refuses the login, takes too long
// or answers something unreadable; nothing in it shows a message box. The
// message never holds the password.
//
//   auto c = remote::Connection::open(settings);
//   if (!c) return show_status(c.failure().message);

#include <string>
#include <utility>
#include <variant>

namespace remote {

enum class Fault {
    not_configured,  // the settings name no server, or cannot be read
    unreachable,     // no answer at the address and port, or the link broke
    login_refused,   // the server turned the login or the catalogue down
    timed_out,       // no answer within the time-out setting
    bad_answer,      // the server refused the statement or its reply cannot be read
};

struct Failure {
    Fault fault = Fault::bad_answer;
    std::string message;
};

// A value or a failure. Reading value() of a failure (or failure() of a
// value) is a programming error and throws std::bad_variant_access.
template <typename T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Failure f) : v_(std::move(f)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Failure& failure() const { return std::get<1>(v_); }

private:
    std::variant<T, Failure> v_;
};

struct Done {};
// The result of an operation that gives no value.
using Status = Result<Done>;
inline Status done() { return Done{}; }

}  // namespace remote
