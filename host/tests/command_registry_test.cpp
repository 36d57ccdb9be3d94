// Argument checking of the command registry: which calls reach the handler and which error text
// a rejected call gets.
#include "bridge/command_registry.h"

#include <gtest/gtest.h>

namespace ferrowyn {
namespace {

using nlohmann::json;

struct Call {
    const char* label;
    json args;
    const char* error;  // nullptr: the handler runs
};

class CommandRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.add("sign_in",
                     {{"expectedState", ArgType::String}, {"allowedOrigin", ArgType::String}},
                     [this](const json& args) -> CommandResult {
                         ++runs;
                         return nlohmann::ordered_json(args.at("expectedState"));
                     });
        registry.add("set_level", {{"paused", ArgType::Boolean}, {"level", ArgType::Number}},
                     [this](const json&) -> CommandResult {
                         ++runs;
                         return nlohmann::ordered_json(nullptr);
                     });
    }
    CommandRegistry registry;
    int runs = 0;
};

TEST_F(CommandRegistryTest, ChecksArgumentsInTableOrderBeforeTheHandlerRuns) {
    const Call calls[] = {
        {"all present", json{{"expectedState", "s"}, {"allowedOrigin", "o"}}, nullptr},
        {"extras ignored", json{{"expectedState", "s"}, {"allowedOrigin", "o"}, {"x", 1}}, nullptr},
        {"first missing", json{{"allowedOrigin", "o"}},
         "command sign_in is missing its argument `expectedState`"},
        {"second missing", json{{"expectedState", "s"}},
         "command sign_in is missing its argument `allowedOrigin`"},
        {"both missing names the first", json::object(),
         "command sign_in is missing its argument `expectedState`"},
        {"null counts as no arguments", json(nullptr),
         "command sign_in is missing its argument `expectedState`"},
        {"wrong type", json{{"expectedState", 5}, {"allowedOrigin", "o"}},
         "command sign_in needs its argument `expectedState` to be a string"},
        {"first problem wins", json{{"expectedState", "s"}, {"allowedOrigin", false}},
         "command sign_in needs its argument `allowedOrigin` to be a string"},
        {"not an object", json::array({"s", "o"}), "command sign_in needs an object of arguments"},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.label);
        runs = 0;
        const CommandResult result = registry.dispatch("sign_in", call.args);
        if (call.error == nullptr) {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.value(), "s");
            EXPECT_EQ(runs, 1);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().message, call.error);
            EXPECT_EQ(runs, 0);
        }
    }
}

TEST_F(CommandRegistryTest, TypesAreJsonTypesWithoutConversion) {
    const Call calls[] = {
        {"bool and integer", json{{"paused", true}, {"level", 3}}, nullptr},
        {"float is a number", json{{"paused", false}, {"level", 0.5}}, nullptr},
        {"string is no boolean", json{{"paused", "true"}, {"level", 1}},
         "command set_level needs its argument `paused` to be a boolean"},
        {"number is no boolean", json{{"paused", 1}, {"level", 1}},
         "command set_level needs its argument `paused` to be a boolean"},
        {"string is no number", json{{"paused", true}, {"level", "1"}},
         "command set_level needs its argument `level` to be a number"},
        {"null is missing a value", json{{"paused", nullptr}, {"level", 1}},
         "command set_level needs its argument `paused` to be a boolean"},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.label);
        runs = 0;
        const CommandResult result = registry.dispatch("set_level", call.args);
        if (call.error == nullptr) {
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(runs, 1);
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().message, call.error);
            EXPECT_EQ(runs, 0);
        }
    }
}

TEST_F(CommandRegistryTest, UnknownCommandsAndThrowingHandlersAnswerErrors) {
    const CommandResult unknown = registry.dispatch("format_disk", json::object());
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message, "unknown command format_disk");

    registry.add("explode", {},
                 [](const json&) -> CommandResult { throw std::runtime_error("boom"); });
    const CommandResult thrown = registry.dispatch("explode", json::object());
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.error().message, "command explode failed: boom");
}

TEST_F(CommandRegistryTest, AddingANameAgainReplacesTheHandler) {
    registry.add("set_level", {},
                 [](const json&) -> CommandResult { return nlohmann::ordered_json("new"); });
    const CommandResult result = registry.dispatch("set_level", json::object());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), "new");
}

}  // namespace
}  // namespace ferrowyn
