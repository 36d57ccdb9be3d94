// Collections of one user.
#pragma once

#include "db/database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace fw {

std::vector<nlohmann::ordered_json> listCollections(db::Database& database,
                                                    std::string_view userId);
nlohmann::ordered_json addCollection(db::Database& database, std::string_view userId,
                                     std::string_view name, const std::optional<std::string>& color,
                                     std::int64_t nowMillis);

}  // namespace fw
