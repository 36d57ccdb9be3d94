// SQLite connection and statement wrappers.
#include "db/sqlite.h"

namespace fw::db {
namespace {

[[noreturn]] void fail(sqlite3* connection, std::string_view what) {
    throw Error(std::string(what) + ": " + sqlite3_errmsg(connection));
}

// A statement borrowed from its database's cache; returned, reset, when it goes away.
class SqliteCursor : public Cursor {
  public:
    SqliteCursor(SqliteDatabase& database, std::string sql, sqlite3_stmt* statement)
        : database_(database), sql_(std::move(sql)), statement_(statement) {}
    ~SqliteCursor() override { database_.giveBack(std::move(sql_), statement_); }
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    void bind(int index, Value value) override {
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            result = sqlite3_bind_int64(statement_, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            result = sqlite3_bind_text64(statement_, index, text->data(), text->size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const auto* blob = std::get_if<Blob>(&value)) {
            // Stored as text, like the rows written before; SQLite text keeps a NUL.
            result = sqlite3_bind_text64(statement_, index, blob->bytes.data(), blob->bytes.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_null(statement_, index);
        }
        if (result != SQLITE_OK) fail(sqlite3_db_handle(statement_), "bind");
    }

    bool step() override {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        fail(sqlite3_db_handle(statement_), "step");
    }

    bool isNull(int column) const override {
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    }

    std::int64_t integer(int column) const override {
        return sqlite3_column_int64(statement_, column);
    }

    std::string text(int column) const override {
        const auto* data = sqlite3_column_text(statement_, column);
        const int size = sqlite3_column_bytes(statement_, column);
        return data ? std::string(reinterpret_cast<const char*>(data),
                                  static_cast<std::size_t>(size))
                    : std::string();
    }

    std::string blob(int column) const override { return text(column); }

  private:
    SqliteDatabase& database_;
    std::string sql_;
    sqlite3_stmt* statement_;
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    connection_.reset(raw);
    if (result != SQLITE_OK) fail(raw, "open " + path);
    sqlite3_busy_timeout(raw, 5000);
    execute("PRAGMA foreign_keys = ON");
    if (path != ":memory:") {
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA synchronous = NORMAL");
    }
}

SqliteDatabase::~SqliteDatabase() {
    for (auto& [sql, statements] : cache_) {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    }
}

Statement SqliteDatabase::prepare(std::string_view sql) {
    std::string text(sql);
    if (auto found = cache_.find(text); found != cache_.end() && !found->second.empty()) {
        sqlite3_stmt* statement = found->second.back();
        found->second.pop_back();
        return Statement(std::make_unique<SqliteCursor>(*this, std::move(text), statement));
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), text.data(), static_cast<int>(text.size()), &raw,
                           nullptr) != SQLITE_OK) {
        fail(connection_.get(), "prepare");
    }
    return Statement(std::make_unique<SqliteCursor>(*this, std::move(text), raw));
}

void SqliteDatabase::giveBack(std::string sql, sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    cache_[std::move(sql)].push_back(statement);
}

void SqliteDatabase::execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw Error("execute: " + text);
    }
}

}  // namespace fw::db
