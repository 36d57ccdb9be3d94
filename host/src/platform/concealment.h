// The clipboard formats by which password managers mark content that clipboard histories must
// skip; the watcher honours them and the writer sets the first for revealed secrets.
#pragma once

namespace ferrowyn {

inline constexpr char kPasswordManagerHintFormat[] = "x-kde-passwordManagerHint";
inline constexpr char kPasswordManagerHintSecret[] = "secret";
inline constexpr char kConcealedTypeFormat[] = "application/x-nspasteboard-concealed-type";

}  // namespace ferrowyn
