#pragma once
// Failures as values: what went wrong and where (a path, a file, a field).

#include <optional>
#include <string>
#include <utility>

namespace iaido {

struct Error {
  std::string where;   // the path or thing concerned
  std::string reason;  // what went wrong, in words
  std::string Message() const { return where.empty() ? reason : where + ": " + reason; }
};

// A value or an Error.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : error_(std::move(error)) {}  // NOLINT
  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Only when Ok().
  T& Value() & { return *value_; }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  // Only when !Ok().
  const Error& GetError() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_;
};

// Success or an Error.
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT
  static Status Success() { return {}; }
  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const Error& GetError() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace iaido
