// What a new password must not be: shorter than six characters, only white space, the account's
// own address, or one of the passwords guessed first.
#pragma once

#include "util/email.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Why `password` may not become the password of the account at `email`, in words for the person
// choosing it; nullopt when it may. Existing passwords are never judged: sign-in ignores this.
std::optional<std::string> passwordProblem(std::string_view password, const EmailAddress& email);

}  // namespace fw
