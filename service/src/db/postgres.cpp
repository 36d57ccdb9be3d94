// libpq wrappers: ?N placeholders become $N, every value travels as a bound parameter (text, or
// bytes in binary form).
#include "db/postgres.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace fw::db {
namespace {

// libpq's messages span lines; the log wants one line per event.
std::string oneLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\t' || c == ' ';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out.push_back(space ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string dollarPlaceholders(std::string_view sql) {
    std::string out(sql);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '?' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '$';
    }
    return out;
}

class PgCursor : public Cursor {
  public:
    PgCursor(PostgresDatabase& database, std::string sql)
        : database_(database), sql_(std::move(sql)) {}

    void bind(int index, Value value) override {
        const auto slot = static_cast<std::size_t>(index - 1);
        if (params_.size() <= slot) params_.resize(slot + 1);
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            params_[slot] = {std::to_string(*number)};
        } else if (auto* text = std::get_if<std::string>(&value)) {
            params_[slot] = {std::move(*text)};
        } else if (auto* blob = std::get_if<Blob>(&value)) {
            params_[slot] = {std::move(blob->bytes), true};
        } else {
            params_[slot] = {};
        }
    }

    bool step() override {
        if (!result_) {
            result_ = database_.run(sql_, params_);
            row_ = -1;
        }
        return ++row_ < PQntuples(result_.get());
    }

    bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column); }

    std::int64_t integer(int column) const override {
        const char* value = PQgetvalue(result_.get(), row_, column);
        if (std::strcmp(value, "t") == 0) return 1;
        std::int64_t number = 0;
        std::from_chars(value, value + std::strlen(value), number);
        return number;
    }

    std::string text(int column) const override {
        return std::string(PQgetvalue(result_.get(), row_, column),
                           static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
    }

    // Results come as text, where bytea is written in hex.
    std::string blob(int column) const override {
        std::size_t length = 0;
        const auto* value =
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row_, column));
        const std::unique_ptr<unsigned char, decltype(&PQfreemem)> bytes(
            PQunescapeBytea(value, &length), &PQfreemem);
        if (!bytes) throw Error("PostgreSQL: out of memory reading bytes");
        return std::string(reinterpret_cast<const char*>(bytes.get()), length);
    }

  private:
    PostgresDatabase& database_;
    std::string sql_;
    std::vector<PostgresDatabase::Param> params_;
    PostgresDatabase::Result result_;
    int row_ = -1;
};

}  // namespace

bool isPostgresUrl(std::string_view location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::optional<std::string> postgresUrlProblem(const std::string& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (!options) {
        std::string reason = error ? oneLine(error) : "unreadable";
        PQfreemem(error);
        return "--database: " + reason;
    }
    bool hasPassword = false;
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::strcmp(option->keyword, "password") == 0 && option->val && *option->val) {
            hasPassword = true;
        }
    }
    PQconninfoFree(options);
    if (hasPassword) {
        return "--database must not hold the password; give it with --database-password-file "
               "or FERROWYN_DATABASE_PASSWORD";
    }
    return std::nullopt;
}

PgConnection connectPostgres(const PostgresTarget& target) {
    // Defaults first, so that the URL's own settings win; keepalives notice a server that
    // vanished without closing the connection (the listening one waits on it indefinitely).
    std::vector<const char*> keywords{"connect_timeout", "application_name",    "keepalives",
                                      "keepalives_idle", "keepalives_interval", "keepalives_count",
                                      "dbname"};
    std::vector<const char*> values{"5", "ferrowyn-service", "1", "30", "10",
                                    "3", target.url.c_str()};
    if (!target.password.empty()) {
        keywords.push_back("password");
        values.push_back(target.password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PgConnection connection(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (!connection) throw Unavailable("PostgreSQL: out of memory");
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        throw Unavailable("PostgreSQL: " + oneLine(PQerrorMessage(connection.get())));
    }
    // Notices ("already exists, skipping") are not the operator's business.
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);
    return connection;
}

PostgresDatabase::PostgresDatabase(const PostgresTarget& target)
    : connection_(connectPostgres(target)) {}

Statement PostgresDatabase::prepare(std::string_view sql) {
    return Statement(std::make_unique<PgCursor>(*this, dollarPlaceholders(sql)));
}

PostgresDatabase::Result PostgresDatabase::checked(PGresult* raw) {
    Result result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char* count = PQcmdTuples(result.get());
        changes_ = 0;
        std::from_chars(count, count + std::strlen(count), changes_);
        return result;
    }
    const std::string message = oneLine(PQerrorMessage(connection_.get()));
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view code = state ? state : "";
    if (PQstatus(connection_.get()) != CONNECTION_OK || code.rfind("08", 0) == 0 ||
        code.rfind("57P", 0) == 0) {
        throw Unavailable("PostgreSQL: " + message);
    }
    if (code == "40001" || code == "40P01") throw Conflict("PostgreSQL: " + message);
    throw Error("PostgreSQL: " + message);
}

PostgresDatabase::Result PostgresDatabase::run(const std::string& sql,
                                               const std::vector<Param>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const auto& param : params) {
        values.push_back(param.value ? param.value->c_str() : nullptr);
        lengths.push_back(param.value ? static_cast<int>(param.value->size()) : 0);
        formats.push_back(param.binary ? 1 : 0);
    }
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "fw" + std::to_string(prepared_.size());
        checked(PQprepare(connection_.get(), name.c_str(), sql.c_str(),
                          static_cast<int>(values.size()), nullptr));
        found = prepared_.emplace(sql, std::move(name)).first;
    }
    return checked(PQexecPrepared(connection_.get(), found->second.c_str(),
                                  static_cast<int>(values.size()), values.data(), lengths.data(),
                                  formats.data(), 0));
}

void PostgresDatabase::execute(const std::string& sql) {
    checked(PQexec(connection_.get(), sql.c_str()));
}

}  // namespace fw::db
