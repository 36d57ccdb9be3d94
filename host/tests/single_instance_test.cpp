// The single-instance channel's rules: one socket per data folder, in a private place, and only
// the same user's requests run.
#include <gtest/gtest.h>

#include <string>

#include "app/instance_protocol.h"
#include "platform/fake/fake_environment.h"

namespace ferrowyn {
namespace {

TEST(InstanceSocket, OnePerDataFolderInTheRuntimeFolderElseTheDataFolder) {
    const auto runtime = fake_environment({{"XDG_RUNTIME_DIR", "/run/user/1000"}});
    const auto a = instance_socket_path(runtime, "/home/a/.local/share/ferrowyn-desktop");
    const auto b = instance_socket_path(runtime, "/tmp/second/ferrowyn-desktop");
    const auto a_again = instance_socket_path(runtime, "/home/a/.local/share/./ferrowyn-desktop");
    ASSERT_TRUE(a && b && a_again);
    EXPECT_EQ(a.value().parent_path(), "/run/user/1000");
    EXPECT_EQ(a.value().filename().string().rfind("ferrowyn-desktop-", 0), 0U);
    EXPECT_NE(a.value(), b.value());
    EXPECT_EQ(a.value(), a_again.value());

    // Never a shared folder such as /tmp: without a runtime folder the private data folder.
    for (const auto& env : {fake_environment({}), fake_environment({{"XDG_RUNTIME_DIR", "run"}})}) {
        const auto fallback = instance_socket_path(env, "/home/a/.local/share/ferrowyn-desktop");
        ASSERT_TRUE(fallback);
        EXPECT_EQ(fallback.value(), "/home/a/.local/share/ferrowyn-desktop/instance.sock");
    }
    const auto too_long = instance_socket_path(fake_environment({}), "/" + std::string(120, 'd'));
    ASSERT_FALSE(too_long);
    EXPECT_NE(too_long.error().message.find("too long"), std::string::npos);
}

TEST(InstanceRequests, OnlyTheSameUsersKnownRequestsRun) {
    constexpr uid_t own = 1000;
    struct Case {
        const char* label;
        std::optional<uid_t> peer;
        std::string line;
        std::optional<InstanceRequest> run;
        std::string_view reply;
    };
    const Case cases[] = {
        {"toggle", own, request_line(InstanceRequest::TogglePicker), InstanceRequest::TogglePicker,
         reply_ok},
        {"show", own, request_line(InstanceRequest::ShowPicker), InstanceRequest::ShowPicker,
         reply_ok},
        {"another user", 1001, request_line(InstanceRequest::TogglePicker), std::nullopt,
         reply_refused},
        {"root is another user too", 0, request_line(InstanceRequest::ShowPicker), std::nullopt,
         reply_refused},
        {"a peer of unknown user", std::nullopt, request_line(InstanceRequest::ShowPicker),
         std::nullopt, reply_refused},
        {"without its line break", own, "toggle-picker", std::nullopt, reply_unknown},
        {"unknown", own, "quit\n", std::nullopt, reply_unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const InstanceAnswer answer = answer_instance_request(c.peer, own, c.line);
        EXPECT_EQ(answer.run, c.run);
        EXPECT_EQ(answer.reply, c.reply);
    }
}

}  // namespace
}  // namespace ferrowyn
