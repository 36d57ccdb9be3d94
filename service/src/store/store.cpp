// Opens the database and brings its schema up to date.
#include "store/store.h"

#include "db/schema.h"
#include "util/clock.h"

namespace fw {

Store::Store(const std::string& path) : Store(path, SystemClock().nowMillis()) {}

Store::Store(const std::string& path, std::int64_t nowMillis) : database_(path) {
    db::migrate(database_, nowMillis);
}

}  // namespace fw
