// How the host tells the terminal about a problem at start-up.
#pragma once

#include <ostream>
#include <string_view>

namespace ferrowyn {

// Writes "error while running Ferrowyn Desktop: " and `description` as one line.
inline void report_start_up_problem(std::ostream& out, std::string_view description) {
    out << "error while running Ferrowyn Desktop: " << description << '\n';
}

}  // namespace ferrowyn
