// The storage connection every store function speaks to: prepared statements with bound
// parameters only, written with ?1 … ?N placeholders, over SQLite or PostgreSQL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace fw::db {

// Thrown for failures that are the service's own fault (disk full, broken schema); the HTTP
// layer turns it into a 500, never into a crash.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The database server went away; a new connection may be opened and the work repeated.
class Unavailable : public Error {
  public:
    using Error::Error;
};

// The server gave up this transaction (a deadlock or a serialisation conflict); repeating the
// work may succeed.
class Conflict : public Error {
  public:
    using Error::Error;
};

// Text that may hold any byte, NUL included; PostgreSQL keeps it in a bytea column, since its
// text cannot hold a NUL.
struct Blob {
    std::string bytes;
};

using Value = std::variant<std::nullptr_t, std::int64_t, std::string, Blob>;

enum class Dialect { Sqlite, Postgres };

// One prepared statement of one backend.
class Cursor {
  public:
    virtual ~Cursor() = default;
    virtual void bind(int index, Value value) = 0;
    virtual bool step() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    // A column bound with Blob values (a bytea column on PostgreSQL).
    virtual std::string blob(int column) const = 0;
};

// A prepared statement; binds by 1-based index. Every failure throws Error.
class Statement {
  public:
    explicit Statement(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

    Statement& bind(int index, std::int64_t value) {
        cursor_->bind(index, value);
        return *this;
    }
    Statement& bind(int index, std::string_view value) {
        cursor_->bind(index, std::string(value));
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        return bind(index, std::string_view(value));
    }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, std::nullptr_t) {
        cursor_->bind(index, nullptr);
        return *this;
    }
    Statement& bind(int index, const std::optional<std::string>& value) {
        return value ? bind(index, std::string_view(*value)) : bind(index, nullptr);
    }
    Statement& bindBool(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& bindBlob(int index, std::string_view value) {
        cursor_->bind(index, Blob{std::string(value)});
        return *this;
    }

    // Advances to the next row; false when there is none.
    bool step() { return cursor_->step(); }
    // Runs a statement that returns no rows.
    void run() {
        while (step()) {
        }
    }

    bool isNull(int column) const { return cursor_->isNull(column); }
    std::int64_t integer(int column) const { return cursor_->integer(column); }
    std::string text(int column) const { return cursor_->text(column); }
    std::string blob(int column) const { return cursor_->blob(column); }
    std::optional<std::string> optionalText(int column) const {
        if (isNull(column)) return std::nullopt;
        return text(column);
    }

  private:
    std::unique_ptr<Cursor> cursor_;
};

class Database {
  public:
    virtual ~Database() = default;

    virtual Dialect dialect() const = 0;
    virtual Statement prepare(std::string_view sql) = 0;
    // Runs SQL without parameters (several statements allowed).
    virtual void execute(const std::string& sql) = 0;
    // Rows changed by the last statement run.
    virtual int changes() const = 0;
    // Opens a write transaction.
    virtual void begin() = 0;
};

// Commits on commit(); rolls back when left without it (an exception or an early return).
class Transaction {
  public:
    explicit Transaction(Database& database) : database_(database) { database_.begin(); }
    ~Transaction() {
        if (done_) return;
        try {
            database_.execute("ROLLBACK");
        } catch (const Error&) {
            // Nothing more can be done from a destructor; the connection reports it next time.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        database_.execute("COMMIT");
        done_ = true;
    }

  private:
    Database& database_;
    bool done_ = false;
};

}  // namespace fw::db
